#include "platform/storage/KeyValueStore.h"

#include <filesystem>
#include <vector>

#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "platform/storage/DurableFile.h"
#include "platform/storage/FileLock.h"

namespace platform {

bool KeyValueStore::Open(std::string path) {
    values_.clear();
    pending_.clear();
    clearedAll_ = false;
    path_.clear();
    writeFailing_ = false;

    // Under the lock: a temp file seen then is a dead writer's, never a live one's mid-save.
    FileLock lock(path);
    std::string text;
    std::string error;
    const DurableFile::ReadStatus status =
        DurableFile::Read(path, StoreFormat::kMaxFileBytes, text, error);
    switch (status) {
        case DurableFile::ReadStatus::Missing:
            DurableFile::RemoveStrayTemps(path);
            path_ = std::move(path);
            return true;
        case DurableFile::ReadStatus::Failed:
            // Writing would replace a file we could not look at: keep it untouched.
            Console::Error("Store: cannot read '" + path + "' (" + error +
                           "); changes stay in memory for this run");
            return false;
        case DurableFile::ReadStatus::Ok: {
            std::vector<std::string> dropped;
            if (!StoreFormat::Parse(text, values_, error, &dropped)) break;
            DurableFile::RemoveStrayTemps(path);
            if (dropped.empty()) {
                path_ = std::move(path);
                return true;
            }
            lock.Release();  // the save below takes it again
            return KeepGoodValues(std::move(path), dropped);
        }
        case DurableFile::ReadStatus::TooLarge:
            break;
    }

    std::string moveError;
    const std::string aside = DurableFile::MoveAside(path, "corrupt", moveError);
    if (aside.empty()) {
        Console::Error("Store: '" + path + "' is not a valid store file (" + error +
                       "); it could not be moved aside (" + moveError +
                       "), so it is left as it is and changes stay in memory for this run");
        return false;
    }
    Console::Error("Store: '" + path + "' is not a valid store file (" + error +
                   "); moved it to '" + aside + "' and started with an empty store");
    path_ = std::move(path);
    return false;
}

// Bad members are dropped, not the store: the file as it was goes aside for a look, and the
// good values are written back at once.
bool KeyValueStore::KeepGoodValues(std::string path, const std::vector<std::string>& dropped) {
    std::string list;
    for (const std::string& d : dropped)
        list.append(list.empty() ? "" : "; ").append(d);
    std::string moveError;
    const std::string aside = DurableFile::MoveAside(path, "corrupt", moveError);
    if (aside.empty()) {
        Console::Error("Store: '" + path + "' holds bad values (" + list +
                       "); it could not be moved aside (" + moveError +
                       "), so it is left as it is and changes stay in memory for this run");
        return false;
    }
    Console::Error("Store: '" + path + "': dropped " + std::to_string(dropped.size()) +
                   (dropped.size() == 1 ? " bad value (" : " bad values (") + list + "), kept " +
                   std::to_string(values_.size()) + "; the file as it was is in '" + aside + "'");
    path_ = std::move(path);
    for (const auto& [key, value] : values_)
        pending_[key] = value;
    Commit();
    return true;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
    std::string problem;
    if (!StoreFormat::CheckKey(key, problem)) {
        Console::Error("Store: refused to set " + problem);
        return false;
    }
    auto it = values_.find(key);
    const bool added = it == values_.end();
    const int previous = added ? 0 : it->second;
    if (added) {
        it = values_.emplace(std::string(key), value).first;
    } else {
        it->second = value;
    }
    const std::string text = StoreFormat::Serialize(values_);
    if (text.size() > StoreFormat::kMaxFileBytes) {
        if (added) {
            values_.erase(it);
        } else {
            it->second = previous;
        }
        Console::Error("Store: refused to set " + StoreFormat::Quote(key) +
                       ": the store would pass its limit of " +
                       std::to_string(StoreFormat::kMaxFileBytes) + " bytes");
        return false;
    }
    Trace::Emit("store", {{"key", key}, {"value", value}});
    pending_[it->first] = value;
    return Commit();
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return true;
    pending_[it->first] = std::nullopt;
    values_.erase(it);
    Trace::Emit("store", {{"key", key}, {"deleted", true}});
    return Commit();
}

bool KeyValueStore::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearedAll_ = true;
    Trace::Emit("store", {{"all", true}, {"deleted", true}});
    return Commit();
}

// Another process may share the file: under its lock, this store's changes since its last
// save go onto what the file holds now, so neither process loses the other's keys (the
// later write of one key wins). The merged values become this store's own.
bool KeyValueStore::Commit() {
    if (path_.empty()) {
        pending_.clear();
        clearedAll_ = false;
        return true;
    }
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path_).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const FileLock lock(path_);
    StoreValues merged;
    std::string onDisk, error;
    switch (DurableFile::Read(path_, StoreFormat::kMaxFileBytes, onDisk, error)) {
        case DurableFile::ReadStatus::Missing:
            break;
        case DurableFile::ReadStatus::Ok: {
            std::vector<std::string> dropped;
            if (StoreFormat::Parse(onDisk, merged, error, &dropped)) break;
            [[fallthrough]];
        }
        default:
            merged = values_;  // unreadable now: this store's own view is the best there is
            break;
    }
    if (clearedAll_) merged.clear();
    for (const auto& [key, value] : pending_) {
        if (value) {
            merged[key] = *value;
        } else {
            merged.erase(key);
        }
    }
    const std::string text = StoreFormat::Serialize(merged);
    if (!DurableFile::Replace(path_, text, error)) {
        // One line per run of failures; the values stay readable in memory meanwhile.
        if (!writeFailing_) {
            Console::Error("Store: cannot save '" + path_ + "' (" + error +
                           "); changes are kept in memory until a save succeeds");
        }
        writeFailing_ = true;
        return false;
    }
    writeFailing_ = false;
    values_ = std::move(merged);
    pending_.clear();
    clearedAll_ = false;
    if (afterSave_) afterSave_();
    return true;
}

}  // namespace platform
