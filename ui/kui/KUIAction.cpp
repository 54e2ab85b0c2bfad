/*
 * Writes one "ui" trace record per call; KUIAction::Record picks the overload, sending an enum
 * argument as its name and a number as int32_t.
 */
#include "ui/kui/KUIAction.h"

namespace KUI::detail {

void TraceAction(std::string_view name, size_t listeners) {
    // The count is cast to int64_t because size_t differs between platforms.
    platform::Trace::Emit("ui", {{"action", name}, {"listeners", static_cast<int64_t>(listeners)}});
}

void TraceAction(std::string_view name, int32_t arg, size_t listeners) {
    platform::Trace::Emit(
        "ui", {{"action", name}, {"arg", arg}, {"listeners", static_cast<int64_t>(listeners)}});
}

void TraceAction(std::string_view name, std::string_view arg, size_t listeners) {
    platform::Trace::Emit(
        "ui", {{"action", name}, {"arg", arg}, {"listeners", static_cast<int64_t>(listeners)}});
}

}  // namespace KUI::detail
