/*
 * Records console lines through a sink that appends to this object's own vector, and searches or
 * counts them on request.
 */
#include "platform/log/LogCapture.h"

#include "platform/log/Console.h"

namespace platform {

// The old terminal setting is read before muting, so nested captures restore it correctly when
// destroyed in reverse order.
LogCapture::LogCapture(bool muteTerminal)
    : restoreTerminal_(muteTerminal), previousTerminal_(Console::TerminalEnabled()) {
    if (muteTerminal) Console::SetTerminalEnabled(false);
    sinkId_ = Console::AddSink([this](const LogLine& line) { lines_.push_back(line); });
}

LogCapture::~LogCapture() {
    // Detached first, because the sink holds this and must not run once lines_ is gone.
    Console::RemoveSink(sinkId_);
    if (restoreTerminal_) Console::SetTerminalEnabled(previousTerminal_);
}

bool LogCapture::Contains(LogLevel level, std::string_view substring) const {
    for (const LogLine& line : lines_) {
        if (line.level == level && line.text.find(substring) != std::string::npos) return true;
    }
    return false;
}

std::size_t LogCapture::Count(LogLevel level) const {
    std::size_t n = 0;
    for (const LogLine& line : lines_)
        n += line.level == level ? 1 : 0;
    return n;
}

}  // namespace platform
