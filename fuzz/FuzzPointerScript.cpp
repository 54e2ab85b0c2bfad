// A pointer script: parsed, then played into the input state of a world.
#include "FuzzSupport.h"

#include "platform/input/PointerScript.h"
#include "platform/input/PointerScriptPlayer.h"
#include "platform/testing/World.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::PointerScript script;
    std::string error;
    if (!platform::PointerScript::Parse(fuzz::Text(data, size), "fuzz.json", 540, 960, script,
                                        error)) {
        fuzz::CheckOneLine(error);
        return 0;
    }
    platform::testing::World world;
    platform::PointerScriptPlayer player(std::move(script));
    // A bounded number of frames, whatever the script's duration.
    for (int frame = 1; frame <= 60 && !player.Finished(); ++frame) {
        player.Advance(frame / 60.0);
        world.Step(1);
    }
    return 0;
}
