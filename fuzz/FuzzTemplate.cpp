// An object template: referenced from a scene twice (one instance with overrides), so both
// the template reader and copying meet the input.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = fuzz::ScratchRoot();
    fuzz::WriteFile(root, "templates/Fuzz.json", fuzz::Text(data, size));
    static bool sceneWritten = false;
    if (!sceneWritten) {
        fuzz::WriteFile(root, "scenes/FuzzTemplateHost.json",
                        R"({"objects": [{"template": "templates/Fuzz"},
                            {"template": "templates/Fuzz", "name": "Second",
                             "transform": {"position": [1, 2, 3]}}]})");
        sceneWritten = true;
    }
    fuzz::PlayScene(root, "FuzzTemplateHost", 2);
    return 0;
}
