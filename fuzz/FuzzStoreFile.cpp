// A store file: parsed, and what parses must write back to the same values; opened from
// disk, it must either load or be moved aside with the store still usable.
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/log/LogCapture.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/StoreFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    platform::StoreValues values;
    std::string problem;
    if (platform::StoreFormat::Parse(text, values, problem)) {
        platform::StoreValues again;
        if (!platform::StoreFormat::Parse(platform::StoreFormat::Serialize(values), again,
                                          problem) ||
            again != values) {
            std::fprintf(stderr, "store text does not survive a round trip: %s\n", problem.c_str());
            std::abort();
        }
    } else {
        fuzz::CheckOneLine(problem);
    }

    const std::string folder = fuzz::ScratchRoot() + "/store";
    std::filesystem::remove_all(folder);
    fuzz::WriteFile(fuzz::ScratchRoot(), "store/store.json", text);
    platform::LogCapture log;
    platform::KeyValueStore store;
    store.Open(folder + "/store.json");
    store.SetInt("coins", store.GetInt("coins", 0) / 2);
    for (const platform::LogLine& line : log.Lines())
        fuzz::CheckOneLine(line.text);
    return 0;
}
