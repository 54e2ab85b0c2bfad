#pragma once

#include <string>
#include <string_view>

namespace platform {

/// Façade over the running engine's persistent key-value store (a KeyValueStore system).
/// Values are 32-bit integers under string keys of up to 256 bytes. Until the host opens a
/// file the store lives in memory only, so a test engine never touches the player's data.
class Store {
public:
    /// The value under `key`, or `defaultValue` when it is absent.
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// Stores `value` under `key`; on return it is on disk when a file is open.
    static void SetInt(std::string_view key, int value);
    /// Whether a value is stored under `key`.
    static bool HasKey(std::string_view key);
    /// Removes `key` and its value; absent keys are ignored.
    static void DeleteKey(std::string_view key);
    /// Removes every key (tests, "reset progress").
    static void DeleteAll();

    /// For hosts: loads the store from `path` and saves every change there (see
    /// KeyValueStore::Open for damaged files); values set before are dropped. True when the
    /// file loaded or did not exist.
    static bool Open(const std::string& path);
    /// The file the store saves to; empty while in memory only.
    static std::string Path();
    /// "$XDG_DATA_HOME/crew-runner/store.json", falling back to
    /// "$HOME/.local/share/crew-runner/store.json"; empty when neither is known.
    static std::string DefaultPath();
};

}  // namespace platform
