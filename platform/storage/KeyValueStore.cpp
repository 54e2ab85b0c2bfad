/*
 * Keeps integers in a map and mirrors changes to disk by rewriting the whole file. Open decides
 * the mode: with path_ set Commit writes, with path_ empty changes stay in memory. The mutators
 * alter the map, trace, then hand the serialised text to Commit; a failed write does not undo the
 * change.
 */
#include "platform/storage/KeyValueStore.h"

#include "platform/log/Console.h"
#include "platform/log/Trace.h"
#include "platform/storage/DurableFile.h"

namespace platform {

bool KeyValueStore::Open(std::string path) {
    values_.clear();
    // Stays empty until the file is known to be loaded, absent or moved aside, so the other
    // returns leave the store in memory mode.
    path_.clear();
    writeFailing_ = false;

    std::string text;
    std::string error;
    const DurableFile::ReadStatus status =
        DurableFile::Read(path, StoreFormat::kMaxFileBytes, text, error);
    switch (status) {
        case DurableFile::ReadStatus::Missing:
            // A first save cut short can leave a temp file with no store file beside it.
            DurableFile::RemoveStrayTemps(path);
            path_ = std::move(path);
            return true;
        case DurableFile::ReadStatus::Failed:
            // Writing would replace a file we could not look at: keep it untouched.
            Console::Error("Store: cannot read '" + path + "' (" + error +
                           "); changes stay in memory for this run");
            return false;
        case DurableFile::ReadStatus::Ok:
            if (StoreFormat::Parse(text, values_, error)) {
                DurableFile::RemoveStrayTemps(path);
                path_ = std::move(path);
                return true;
            }
            break;
        case DurableFile::ReadStatus::TooLarge:
            break;
    }

    std::string moveError;
    // Malformed and oversized files both arrive here. The old file must be out of the way before
    // path_ is set, or the next save would replace it.
    const std::string aside = DurableFile::MoveAside(path, "corrupt", moveError);
    if (aside.empty()) {
        Console::Error("Store: '" + path + "' is not a valid store file (" + error +
                       "); it could not be moved aside (" + moveError +
                       "), so it is left as it is and changes stay in memory for this run");
        return false;
    }
    Console::Error("Store: '" + path + "' is not a valid store file (" + error +
                   "); moved it to '" + aside + "' and started with an empty store");
    // False here reports that the old content was not loaded; later changes are still saved under
    // the original path.
    path_ = std::move(path);
    return false;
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
    // The size is known only with the new value in place, so the change is made first and rolled
    // back here. Text of exactly the limit is accepted, as it is by Open.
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
    // Traced after the limit check and before the write, so a refused change leaves no record but
    // a failed save does.
    Trace::Emit("store", {{"key", key}, {"value", value}});
    return Commit(text);
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return true;
    values_.erase(it);
    Trace::Emit("store", {{"key", key}, {"deleted", true}});
    return Commit(StoreFormat::Serialize(values_));
}

bool KeyValueStore::DeleteAll() {
    values_.clear();
    Trace::Emit("store", {{"all", true}, {"deleted", true}});
    return Commit(StoreFormat::Serialize(values_));
}

bool KeyValueStore::Commit(const std::string& text) {
    // In memory mode there is nothing to write, which counts as success.
    if (path_.empty()) return true;
    std::string error;
    if (!DurableFile::Replace(path_, text, error)) {
        // One line per run of failures; the values stay readable in memory meanwhile.
        if (!writeFailing_) {
            Console::Error("Store: cannot save '" + path_ + "' (" + error +
                           "); changes are kept in memory until a save succeeds");
        }
        writeFailing_ = true;
        return false;
    }
    // Re-arms the error line: fail, fail, succeed, fail logs two errors.
    writeFailing_ = false;
    if (afterSave_) afterSave_();
    return true;
}

}  // namespace platform
