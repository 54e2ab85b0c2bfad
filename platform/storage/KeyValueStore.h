#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/EngineSystem.h"
#include "platform/storage/StoreFormat.h"

namespace platform {

/// The persistent store of integers under string keys behind platform::Store. Values live in
/// memory until a file is opened; from then on every change is in the file before the call
/// returns (atomic replace, so a crash leaves the old or the new content, never a mix).
/// Usable on its own, without an engine.
class KeyValueStore final : public EngineSystem {
public:
    static constexpr SystemPhase kPhase = SystemPhase::Scenes;
    /// Loads `path` (a missing file is an empty store) and writes every later change to it.
    /// A file that is malformed or too large is moved aside to "<path>.corrupt-<timestamp>"
    /// with one error line, and the store starts empty. A file whose only faults are some
    /// members (a value that is not a 32-bit integer, a bad key) is moved aside the same way,
    /// but its good values are kept and written back, and the error names what was dropped.
    /// A file that cannot be read or moved aside is left alone and changes stay in memory.
    /// Returns true when the file's content (or its good part) was loaded or the file did not
    /// exist. Values held before the call are dropped.
    /// Several processes may open the same file: each save merges its own changes into what
    /// the file holds at that moment, under an advisory lock (FileLock), so no saved key of
    /// either is lost; for one key the later save wins.
    bool Open(std::string path);
    /// The file changes are written to; empty while in memory only.
    const std::string& Path() const { return path_; }

    /// The value under `key`, or `defaultValue` when absent.
    int GetInt(std::string_view key, int defaultValue) const;
    /// Whether a value is stored under `key`.
    bool HasKey(std::string_view key) const;
    /// Every stored value (a session recording keeps what a run started from).
    const StoreValues& Values() const { return values_; }
    /// Number of stored keys.
    size_t Count() const { return values_.size(); }

    /// Sets `key` to `value` and emits a "store" trace record. A bad key (too long, not UTF-8)
    /// or a store that would outgrow its file limit is refused with an error. Returns true when the
    /// value is stored and, with a file, on disk; a failed write keeps the value in memory and logs
    /// one error.
    bool SetInt(std::string_view key, int value);
    /// Removes `key` (a "store" record with "deleted": true); absent keys are no change.
    bool DeleteKey(std::string_view key);
    /// Removes every key (a "store" record with "all" and "deleted" true).
    bool DeleteAll();
    /// Called after every change that reached the file (the browser host copies the file to
    /// the page's persistent storage from there); empty: nothing.
    void AfterSave(std::function<void()> hook) { afterSave_ = std::move(hook); }

private:
    bool Commit();
    bool KeepGoodValues(std::string path, const std::vector<std::string>& dropped);

    StoreValues values_;
    // Changes not yet in the file (nullopt: deleted), and whether everything was deleted
    // before them: what a commit lays over the file's current content.
    std::map<std::string, std::optional<int>, std::less<>> pending_;
    bool clearedAll_ = false;
    std::string path_;
    bool writeFailing_ = false;
    std::function<void()> afterSave_;
};

}  // namespace platform
