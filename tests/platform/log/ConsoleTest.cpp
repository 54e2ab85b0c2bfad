/*
 * Exercises the static Console log and the LogCapture recorder: order and level of captured lines,
 * muting of the terminal, sinks, the trace hook and the text that reaches stderr. Console state
 * outlives a single test, so the fixture mutes the terminal first and removes sinks, hook and mute
 * setting afterwards. Tests send lines through Console and then look at a capture, at containers
 * filled by sink lambdas, or at stderr as gtest recorded it.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/log/Console.h"
#include "platform/log/LogCapture.h"

namespace {

using platform::Console;
using platform::LogCapture;
using platform::LogLevel;
using platform::LogLine;

// Keeps the terminal quiet and restores its setting after each test.
class ConsoleTest : public testing::Test {
protected:
    void SetUp() override {
        wasEnabled_ = Console::TerminalEnabled();
        Console::SetTerminalEnabled(false);
    }
    void TearDown() override {
        // The sinks hold references to locals of the test body, which are gone by now, so a sink
        // left registered would touch dead objects on the next line logged. Ids that a test has
        // already removed are removed again here, so removal must tolerate repeats.
        for (int id : sinks_)
            Console::RemoveSink(id);
        Console::SetTraceHook(nullptr);
        Console::SetTerminalEnabled(wasEnabled_);
    }
    // Hands the id back unchanged, so a registration can be wrapped in place.
    int Track(int id) {
        sinks_.push_back(id);
        return id;
    }

    std::vector<int> sinks_;
    bool wasEnabled_ = true;
};

TEST_F(ConsoleTest, CaptureKeepsLevelsOrderAndTags) {
    LogCapture capture;
    Console::Info("<color=yellow>VIBRATION:SOFT</color>");
    Console::Warning("careful");
    Console::Error("broken");
    // Empty text still counts as a line, which makes the fourth entry below.
    Console::Write(LogLevel::Info, "");

    ASSERT_EQ(capture.Lines().size(), 4u);
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(capture.Lines()[0].text, "<color=yellow>VIBRATION:SOFT</color>");
    EXPECT_EQ(capture.Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(capture.Lines()[2].level, LogLevel::Error);
    EXPECT_EQ(capture.Lines()[3].text, "");
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "VIBRATION"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "broke"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "broken"));  // wrong level
    EXPECT_EQ(capture.Count(LogLevel::Warning), 1u);

    capture.Clear();
    EXPECT_TRUE(capture.Lines().empty());
    Console::Info("after clear");
    // One line, not five: Clear drops what was recorded but leaves the capture listening.
    EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST_F(ConsoleTest, CaptureStopsAtDestructionAndCapturesNest) {
    LogCapture outer;
    {
        LogCapture inner;
        Console::Info("both");
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    Console::Info("outer only");
    EXPECT_EQ(outer.Lines().size(), 2u);
}

TEST_F(ConsoleTest, CaptureMutesTheTerminalAndRestoresIt) {
    // SetUp switched the terminal off, so it has to be on here or restoring could not be told from
    // staying muted.
    Console::SetTerminalEnabled(true);
    {
        LogCapture capture;
        EXPECT_FALSE(Console::TerminalEnabled());
        {
            // The outer mute has to hold while a second capture made with false lives, and after
            // it is gone.
            LogCapture loud(false);
            EXPECT_FALSE(Console::TerminalEnabled());
        }
        EXPECT_FALSE(Console::TerminalEnabled());
    }
    EXPECT_TRUE(Console::TerminalEnabled());
}

TEST_F(ConsoleTest, SinksRunInOrderAndStopWhenRemoved) {
    std::string order;
    const int a = Track(Console::AddSink([&](const LogLine&) { order += 'a'; }));
    const int b = Track(Console::AddSink([&](const LogLine&) { order += 'b'; }));
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    Console::Info("1");
    Console::RemoveSink(a);
    Console::RemoveSink(a);      // twice is harmless
    Console::RemoveSink(12345);  // unknown is ignored
    Console::Info("2");
    // Line "1" reaches both sinks and gives "ab"; after a is removed, line "2" adds only "b".
    EXPECT_EQ(order, "abb");
    EXPECT_EQ(Console::AddSink(nullptr), 0);
}

TEST_F(ConsoleTest, SinksMayAddAndRemoveSinksWhileALineIsDispatched) {
    std::vector<std::string> late, victim, self;
    int selfId = 0, victimId = 0;
    bool added = false;
    // selfId is captured by reference because AddSink returns the id only after the lambda has
    // been built.
    selfId = Track(Console::AddSink([&](const LogLine& line) {
        self.push_back(line.text);
        // The lambda goes on using its captures after removing itself, so the callable must stay
        // alive until the call returns.
        Console::RemoveSink(selfId);
        Console::RemoveSink(victimId);
        if (!added) {
            added = true;
            Track(Console::AddSink([&](const LogLine& l) { late.push_back(l.text); }));
        }
    }));
    victimId = Track(Console::AddSink([&](const LogLine& line) { victim.push_back(line.text); }));

    Console::Info("first");
    Console::Info("second");
    EXPECT_EQ(self, std::vector<std::string>{"first"});
    EXPECT_TRUE(victim.empty());  // removed before its turn came
    // A sink added during dispatch misses the line in progress and starts with the next one.
    EXPECT_EQ(late, std::vector<std::string>{"second"});
}

TEST_F(ConsoleTest, AThrowingSinkDoesNotStopTheOthers) {
    // Registered before the capture, so the exception comes before the capture's turn.
    Track(Console::AddSink([](const LogLine&) { throw std::runtime_error("sink broke"); }));
    LogCapture capture;
    testing::internal::CaptureStderr();
    Console::Info("still delivered");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "still delivered"));
    EXPECT_NE(err.find("sink broke"), std::string::npos);
}

TEST_F(ConsoleTest, ASinkThatLogsCannotRecurseForever) {
    int calls = 0;
    Track(Console::AddSink([&](const LogLine& line) {
        ++calls;
        // Logs from inside the dispatch of a line. Without a limit on nesting this would go on
        // until the stack runs out.
        Console::Info(line.text + "+");
    }));
    Console::Info("x");
    EXPECT_GT(calls, 1);
    EXPECT_LE(calls, 8);
}

// Shared by the sink and the hook, so that one list shows which of them ran first.
std::vector<std::string> gTraced;
void Trace(const LogLine& line) {
    gTraced.push_back("trace:" + line.text);
}

TEST_F(ConsoleTest, TraceHookSeesEveryLineAfterTheSinks) {
    gTraced.clear();
    Track(Console::AddSink([](const LogLine& line) { gTraced.push_back("sink:" + line.text); }));
    Console::SetTraceHook(&Trace);
    Console::Warning("w");
    Console::SetTraceHook(nullptr);
    Console::Info("i");
    EXPECT_EQ(gTraced, (std::vector<std::string>{"sink:w", "trace:w", "sink:i"}));
}

TEST_F(ConsoleTest, TerminalDropsTagsWhenNotATtyAndKeepsToItsLevel) {
    if (isatty(fileno(stderr))) GTEST_SKIP() << "stderr is a terminal here";
    Console::SetTerminalEnabled(true);
    testing::internal::CaptureStderr();
    Console::Info("<color=red>plain</color> <b>bold</b> <blink>kept</blink>");
    Console::Debug("hidden by default");
    Console::Warning("w");
    Console::Error("e");
    Console::SetTerminalLevel(LogLevel::Debug);
    Console::Debug("d");
    Console::SetTerminalLevel(LogLevel::Warning);
    Console::Info("below warning");
    Console::Warning("w2");
    // The fixture restores only the on/off switch, so the level is put back here by hand.
    Console::SetTerminalLevel(LogLevel::Info);
    Console::SetTerminalEnabled(false);
    Console::Info("muted");
    // Known tags vanish while blink stays as typed, and warnings and errors get a prefix. "hidden
    // by default", "below warning" and "muted" must be absent.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "plain bold <blink>kept</blink>\nwarning: w\nerror: e\nd\nwarning: w2\n");
}

}  // namespace
