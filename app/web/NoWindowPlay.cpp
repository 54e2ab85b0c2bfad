#include <ostream>

#include "app/crewrun/PlayRunner.h"
#include "platform/log/Console.h"

// The wasm crewrun runs under Node, which has no window; the page under out/web plays.
namespace crewrun {

int RunPlay(const PlayOptions&, std::ostream&) {
    platform::Console::Error(
        "crewrun play: no window in the browser build; scripts/web serves the page that plays");
    return 1;
}

}  // namespace crewrun
