/*
 * Forwards the static Store calls to the KeyValueStore system of the current engine and works out
 * a default file path. Backend looks the system up on each call, so a call acts on whichever
 * engine is current at that moment and nothing is cached here. DefaultPath just builds a string
 * and opens nothing.
 */
#include "platform/storage/Store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/runtime/Engine.h"
#include "platform/storage/KeyValueStore.h"

namespace platform {
namespace {

KeyValueStore& Backend() {
    return Engine::Current().System<KeyValueStore>();
}

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
    // Reached when HOME is unset or relative, such as "data". getpwuid returns null when it finds
    // no entry, hence the checks before pw_dir is read.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/')
        return pw->pw_dir;
    return {};
}

}  // namespace

int Store::GetInt(std::string_view key, int defaultValue) {
    return Backend().GetInt(key, defaultValue);
}
void Store::SetInt(std::string_view key, int value) {
    Backend().SetInt(key, value);
}
bool Store::HasKey(std::string_view key) {
    return Backend().HasKey(key);
}
void Store::DeleteKey(std::string_view key) {
    Backend().DeleteKey(key);
}
void Store::DeleteAll() {
    Backend().DeleteAll();
}
bool Store::Open(const std::string& path) {
    return Backend().Open(path);
}
std::string Store::Path() {
    return Backend().Path();
}

std::string Store::DefaultPath() {
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/crew-runner/store.json";
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return home + "/.local/share/crew-runner/store.json";
}

}  // namespace platform
