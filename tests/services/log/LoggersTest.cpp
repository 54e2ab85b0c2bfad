/*
 * Checks the exact level and text of the lines written by the two loggers. The print handler is
 * run through a table that varies its static switch, the line type and the colour, including
 * values outside the enums. The coloured logger is checked for its colour pair at each severity
 * and for the title it derives from an object. A log capture collects the lines in these tests, so
 * it has to exist before the call under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/log/LogCapture.h"
#include "platform/testing/World.h"
#include "services/log/ColoredLog.h"
#include "services/log/PrintMachineHandler.h"
#include "ui/kui/KUISettings.h"

namespace {

using platform::LogLevel;
using platform::LogLine;
using PMH = PrintMachineHandler;

// An empty expected list means that the call must write nothing.
struct PrintCase {
    bool on;
    PMH::TYPE type;
    PMH::COLOR color;
    std::vector<LogLine> expected;
};

TEST(PrintMachineHandler, SwitchTypeAndColour) {
    // With the switch off even errors are dropped. Errors come out without colour tags although
    // red is asked for. An unknown colour falls back to plain text, while an unknown type prints
    // nothing.
    const PrintCase cases[] = {
        {false, PMH::TYPE::DEBUG, PMH::COLOR::YELLOW, {}},
        {false, PMH::TYPE::ERROR, PMH::COLOR::RED, {}},
        {true, PMH::TYPE::ERROR, PMH::COLOR::RED, {{LogLevel::Error, "msg"}}},
        {true, PMH::TYPE::DEBUG, PMH::COLOR::NONE, {{LogLevel::Info, "msg"}}},
        {true,
         PMH::TYPE::DEBUG,
         PMH::COLOR::YELLOW,
         {{LogLevel::Info, "<color=yellow>msg</color>"}}},
        {true, PMH::TYPE::DEBUG, PMH::COLOR::GREEN, {{LogLevel::Info, "<color=green>msg</color>"}}},
        {true, PMH::TYPE::DEBUG, PMH::COLOR::RED, {{LogLevel::Info, "<color=red>msg</color>"}}},
        {true, PMH::TYPE::DEBUG, static_cast<PMH::COLOR>(9), {{LogLevel::Info, "msg"}}},
        {true, static_cast<PMH::TYPE>(2), PMH::COLOR::YELLOW, {}},
    };
    for (const PrintCase& c : cases) {
        // A new capture for each case keeps the lines of earlier cases out of the count.
        platform::LogCapture log;
        PMH::printON = c.on;
        PMH::Print("msg", c.type, c.color);
        // Reset before the ASSERT, which returns on failure and would leave the static switch on
        // for later tests.
        PMH::printON = false;
        // The sizes must match before the loop, which indexes the captured lines by the expected
        // count.
        ASSERT_EQ(log.Lines().size(), c.expected.size())
            << c.on << " " << int(c.type) << " " << int(c.color);
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ(log.Lines()[i].level, c.expected[i].level);
            EXPECT_EQ(log.Lines()[i].text, c.expected[i].text);
        }
    }
}

TEST(ColoredLog, OneLinePerSeverityInItsScheme) {
    using Korvane::ColoredLog;
    platform::LogCapture log;
    ColoredLog::LogMessage("T", "c");
    ColoredLog::LogWarning("T", "c");
    // Empty title and text still produce the whole markup, with both colour pairs and the colon.
    ColoredLog::LogError("", "");
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "<color=#12916b>T</color>: <color=#fff7e9>c</color>");
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[1].text, "<color=#fff34f>T</color>: <color=#e97b21>c</color>");
    EXPECT_EQ(log.Lines()[2].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[2].text, "<color=#a21839></color>: <color=#d44b49></color>");
}

// The virtual destructor makes the type polymorphic, so the real type can be found through a
// reference to the base.
struct Plain {
    virtual ~Plain() = default;
};
namespace inner {
struct Derived : Plain {};
}  // namespace inner

TEST(ColoredLog, LogObjectTitlesAndDispatch) {
    using Korvane::ColoredLog;
    platform::testing::World world;
    PMH& onObject = world.Add<PMH>("Haptics");
    KUI::KUISettings asset;
    inner::Derived derived;
    const Plain& plain = derived;
    platform::LogCapture log;
    // Type 7 is not a known one and is logged as a plain message. The title of a component adds
    // its object's name in brackets, here "PrintMachineHandler (Haptics)"; the settings asset
    // below gets its type name alone.
    ColoredLog::LogObject(onObject, "x", static_cast<ColoredLog::LogType>(7));
    ColoredLog::LogObject(asset, "y", ColoredLog::LogType::WARNING);
    // Passed as a Plain reference but titled "Derived": the name comes from the object's real
    // type, with the namespace left off.
    ColoredLog::LogObject(plain, "z", ColoredLog::LogType::ERROR);
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text,
              "<color=#12916b>PrintMachineHandler (Haptics)</color>: <color=#fff7e9>x</color>");
    EXPECT_EQ(log.Lines()[1].level, LogLevel::Warning);
    EXPECT_EQ(log.Lines()[1].text, "<color=#fff34f>KUISettings</color>: <color=#e97b21>y</color>");
    EXPECT_EQ(log.Lines()[2].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[2].text, "<color=#a21839>Derived</color>: <color=#d44b49>z</color>");
}

}  // namespace
