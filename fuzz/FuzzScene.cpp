// A scene file: loaded with everything it refers to in the scratch root, then played.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& root = fuzz::ScratchRoot();
    fuzz::WriteFile(root, "scenes/Fuzz.json", fuzz::Text(data, size));
    fuzz::PlayScene(root, "Fuzz", 3);
    return 0;
}
