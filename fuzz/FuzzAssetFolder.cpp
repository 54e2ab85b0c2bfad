// A whole asset folder in one input, so references across files are fuzzed too:
//   @@scenes/Main
//   {"objects": [{"template": "templates/T"}]}
//   @@templates/T
//   {"object": {...}}
// Each "@@path" line starts a file; paths are kept to the asset folders and plain names.
// The scene "scenes/Main" (or else the first scene in the input) is loaded and played.
#include "FuzzSupport.h"

#include <filesystem>
#include <vector>

namespace {

bool CleanPath(std::string_view raw, std::string& path) {
    static constexpr std::string_view kFolders[] = {"scenes/",    "templates/", "settings/",
                                                    "resources/", "materials/", "meshes/"};
    bool known = false;
    for (std::string_view f : kFolders)
        known = known || raw.substr(0, f.size()) == f;
    if (!known || raw.size() > 80 || raw.find("..") != std::string_view::npos) return false;
    for (char c : raw) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '/' || c == '-';
        if (!plain) return false;
    }
    path = std::string(raw) + ".json";
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string root = fuzz::ScratchRoot() + "/folder";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/scenes");

    std::string_view text = fuzz::Text(data, size);
    std::string firstScene;
    bool hasMain = false;
    int files = 0;
    while (!text.empty() && files < 64) {
        if (text.substr(0, 2) != "@@") {
            const size_t next = text.find("\n@@");
            text = next == std::string_view::npos ? std::string_view{} : text.substr(next + 1);
            continue;
        }
        const size_t eol = text.find('\n');
        const std::string_view name =
            text.substr(2, eol == std::string_view::npos ? text.npos : eol - 2);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        const size_t end = text.find("\n@@");
        const std::string_view body = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::string path;
        if (!CleanPath(name, path)) continue;
        fuzz::WriteFile(root, path, body);
        ++files;
        if (path == "scenes/Main.json") hasMain = true;
        if (firstScene.empty() && path.substr(0, 7) == "scenes/") firstScene = path;
    }
    if (hasMain) firstScene = "scenes/Main.json";
    if (!firstScene.empty()) fuzz::PlayScene(root, firstScene.substr(7, firstScene.size() - 12), 3);
    return 0;
}
