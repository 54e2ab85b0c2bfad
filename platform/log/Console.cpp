/*
 * Passes each log line through one global hub: first the terminal, then the registered sinks in
 * order, then a single trace hook. A recursive mutex guards the sink list and stays locked for the
 * whole dispatch, so a callback may log, add or remove sinks on its own thread while other threads
 * wait. Because of that re-entry, removing a sink during a dispatch marks its entry, and the
 * outermost dispatch erases it at the end. The terminal switches, the error count and the hook are
 * atomics that are accessed without the lock.
 */
#include "platform/log/Console.h"

#include <unistd.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/log/RichTextAnsi.h"

namespace platform {

namespace {

// A sink that logs from its own callback would otherwise recurse without end.
constexpr int kMaxDispatchDepth = 4;

struct SinkEntry {
    int id = 0;
    Console::Sink fn;
    bool removed = false;
};

struct Hub {
    std::recursive_mutex mutex;
    // Entries are heap-held so a sink added mid-dispatch cannot move the one being called.
    std::vector<std::unique_ptr<SinkEntry>> sinks;
    int nextId = 1;
    // Dispatches now on the stack. While it is above zero a caller further up may be using an
    // entry, so none may be erased.
    int depth = 0;
    bool pendingRemoval = false;
};

// Never destroyed: objects torn down at exit may still log.
Hub& TheHub() {
    static Hub& hub = *new Hub;
    return hub;
}

std::atomic<bool> gTerminalEnabled{true};
std::atomic<LogLevel> gTerminalLevel{LogLevel::Info};
std::atomic<int> gErrors{0};
std::atomic<Console::TraceHook> gTraceHook{nullptr};

#ifdef __EMSCRIPTEN__
// Under Node the emulated stderr always claims to be a terminal; ask Node itself. In a page
// there is no terminal at all.
// clang-format off (it would split the script's operators)
EM_JS(int, NodeStderrIsTty, (), {
    return (typeof process != 'undefined' && process.stderr && process.stderr.isTTY) ? 1 : 0;
});
// clang-format on
#endif

// The answer is worked out once and kept, so redirecting stderr later does not change it.
bool StderrIsTerminal() {
#ifdef __EMSCRIPTEN__
    static const bool tty = NodeStderrIsTty() == 1;
#else
    static const bool tty = isatty(fileno(stderr)) == 1;
#endif
    return tty;
}

void WriteTerminal(const LogLine& line) {
    const bool tty = StderrIsTerminal();
    std::string out;
    if (line.level == LogLevel::Warning) out = tty ? "\x1b[33mwarning:\x1b[0m " : "warning: ";
    if (line.level == LogLevel::Error) out = tty ? "\x1b[31merror:\x1b[0m " : "error: ";
    out += tty ? RenderRichTextAnsi(line.text) : RenderRichTextPlain(line.text);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
}

// Prints directly instead of calling Write, which would hand the report to the failing sink again.
void ReportSinkFailure(int id, const char* what) {
    std::fprintf(stderr, "console: sink %d threw while handling a line: %s\n", id, what);
}

void CompactSinks(Hub& hub) {
    std::erase_if(hub.sinks, [](const std::unique_ptr<SinkEntry>& e) { return e->removed; });
    hub.pendingRemoval = false;
}

}  // namespace

void Console::Write(LogLevel level, std::string_view text) {
    const TraceHook hook = gTraceHook.load(std::memory_order_acquire);
    // Counted before the filters and the depth limit, so an error that reaches no output still
    // counts.
    if (level == LogLevel::Error) gErrors.fetch_add(1, std::memory_order_relaxed);
    const bool terminal = gTerminalEnabled.load(std::memory_order_relaxed) &&
                          level >= gTerminalLevel.load(std::memory_order_relaxed);
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    if (!terminal && hub.sinks.empty() && hook == nullptr) return;
    // A sink that logs on every line runs at depths 1 to 4; the call it makes at depth 4 is
    // dropped here.
    if (hub.depth >= kMaxDispatchDepth) return;

    const LogLine line{level, std::string(text)};
    ++hub.depth;
    if (terminal) WriteTerminal(line);
    // Fixed before the loop: a sink added by a callback lands past this count and misses the
    // current line. Nothing is erased while depth is above zero, so the indexes stay valid.
    const std::size_t count = hub.sinks.size();
    for (std::size_t i = 0; i < count; ++i) {
        SinkEntry* entry = hub.sinks[i].get();
        if (entry->removed) continue;
        // Exceptions end here so that the other sinks still get the line and depth is lowered
        // again; a depth left too high would block compaction and, in time, all dispatch.
        try {
            entry->fn(line);
        } catch (const std::exception& e) {
            ReportSinkFailure(entry->id, e.what());
        } catch (...) {
            ReportSinkFailure(entry->id, "unknown exception");
        }
    }
    if (hook != nullptr) {
        try {
            hook(line);
        } catch (...) {
            std::fputs("console: trace hook threw while handling a line\n", stderr);
        }
    }
    --hub.depth;
    if (hub.depth == 0 && hub.pendingRemoval) CompactSinks(hub);
}

int Console::AddSink(Sink sink) {
    if (!sink) return 0;
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    auto entry = std::make_unique<SinkEntry>();
    // Ids start at 1 and are not reused after a removal, which leaves 0 free to mean that nothing
    // was added.
    entry->id = hub.nextId++;
    entry->fn = std::move(sink);
    hub.sinks.push_back(std::move(entry));
    return hub.sinks.back()->id;
}

void Console::RemoveSink(int id) {
    Hub& hub = TheHub();
    std::lock_guard lock(hub.mutex);
    for (auto& entry : hub.sinks) {
        if (entry->id != id || entry->removed) continue;
        // Mid-dispatch the entry may be the one running; it is erased once dispatch ends.
        entry->removed = true;
        hub.pendingRemoval = true;
        break;
    }
    if (hub.depth == 0 && hub.pendingRemoval) CompactSinks(hub);
}

void Console::SetTerminalEnabled(bool enabled) {
    gTerminalEnabled.store(enabled, std::memory_order_relaxed);
}

bool Console::TerminalEnabled() {
    return gTerminalEnabled.load(std::memory_order_relaxed);
}

void Console::SetTerminalLevel(LogLevel lowest) {
    gTerminalLevel.store(lowest, std::memory_order_relaxed);
}

LogLevel Console::TerminalLevel() {
    return gTerminalLevel.load(std::memory_order_relaxed);
}

int Console::ErrorCount() {
    return gErrors.load(std::memory_order_relaxed);
}

void Console::ResetErrorCount() {
    gErrors.store(0, std::memory_order_relaxed);
}

void Console::SetTraceHook(TraceHook hook) {
    // Pairs with the acquire load in Write, so data prepared before the hook was set is visible
    // when it is called. A dispatch already under way keeps the hook it loaded.
    gTraceHook.store(hook, std::memory_order_release);
}

}  // namespace platform
