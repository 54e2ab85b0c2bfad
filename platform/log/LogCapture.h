#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/log/LogLine.h"

namespace platform {

/// Records console lines for as long as it lives (test helper). By default it also mutes the
/// terminal sink, restoring the previous setting when destroyed.
class LogCapture {
public:
    /// Attaches a recording sink; with muteTerminal the terminal sink is off meanwhile.
    explicit LogCapture(bool muteTerminal = true);
    /// Detaches the sink and restores the terminal setting.
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Every line logged since construction or the last Clear(), in order.
    const std::vector<LogLine>& Lines() const { return lines_; }
    /// True when a line of this level contains substring.
    bool Contains(LogLevel level, std::string_view substring) const;
    /// Number of recorded lines of this level.
    std::size_t Count(LogLevel level) const;
    /// Forgets the recorded lines.
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int sinkId_ = 0;
    bool restoreTerminal_ = false;
    bool previousTerminal_ = true;
};

}  // namespace platform
