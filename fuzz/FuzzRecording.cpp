// A session recording (a bug report from someone else): parsed, and what parses writes out
// and reads back the same.
#include "FuzzSupport.h"

#include <cstdlib>

#include "app/crewrun/SessionRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    crewrun::SessionRecording recording;
    std::string error;
    if (!crewrun::SessionRecording::Parse(fuzz::Text(data, size), "fuzz.json", recording, error)) {
        fuzz::CheckOneLine(error);
        return 0;
    }
    crewrun::SessionRecording again;
    if (!crewrun::SessionRecording::Parse(recording.ToJson(), "again.json", again, error) ||
        again.ToJson() != recording.ToJson()) {
        std::abort();
    }
    return 0;
}
