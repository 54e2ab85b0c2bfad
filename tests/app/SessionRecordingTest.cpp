/*
 * Checks that a session recording survives being written and read back, that damaged recordings
 * are refused with an error naming the place, and that replay arguments exclude settings the
 * recording already holds. Recordings are parsed from text held in memory; the file name given to
 * Parse shows up as the prefix of the error. The last test covers argument parsing only and plays
 * nothing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunCrewrun.h"
#include "app/crewrun/SessionRecording.h"
#include "app/crewrun/SimArgs.h"

namespace {

using crewrun::SessionRecording;
using platform::HostEvent;

TEST(SessionRecording, KeepsClockReadingsAndEventsExactly) {
    SessionRecording r;
    r.host = "web";
    r.scene = "Start";
    // The largest unsigned 64-bit value, which a double cannot hold: passing through one would
    // turn it into 2^64.
    r.seed = 18446744073709551615u;
    r.width = 540;
    r.height = 960;
    r.safeArea = {44, 0, 34, 0};
    r.store = {{"coins", 3}};
    r.frames = 2;
    // Doubles near 12345 lie about 1.8e-12 apart, so adding 1e-12 gives the very next one after
    // 12345.1; writing too few digits would merge the two. There is one reading more than there
    // are frames.
    r.clock = {12345.000000001, 12345.016666667, 12345.1 + 1e-12};
    HostEvent down;
    down.kind = HostEvent::Kind::Pointer;
    // Both coordinates have exact binary forms, so the equality check on 900.5 needs no tolerance.
    down.pointer = {platform::PointerAction::Down, {10.25f, 900.5f}};
    HostEvent resize;
    resize.kind = HostEvent::Kind::Resize;
    resize.width = 600;
    resize.height = 1000;
    HostEvent quit;
    quit.kind = HostEvent::Kind::Quit;
    // An event's frame may equal the frame count, here 2; a row of the next test shows that one
    // beyond it is refused.
    r.events = {{0, down}, {1, resize}, {2, quit}};

    SessionRecording back;
    std::string error;
    ASSERT_TRUE(SessionRecording::Parse(r.ToJson(), "s.json", back, error)) << error;
    EXPECT_EQ(back.host, "web");
    EXPECT_EQ(back.scene, r.scene);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.store, r.store);
    EXPECT_EQ(back.safeArea, r.safeArea);
    EXPECT_EQ(back.clock, r.clock) << "readings survive to the last bit";
    ASSERT_EQ(back.events.size(), 3u);
    EXPECT_EQ(back.events[0].event.pointer.position.y, 900.5f);
    EXPECT_EQ(back.events[1].event.width, 600);
    EXPECT_EQ(back.events[2].event.kind, HostEvent::Kind::Quit);
}

TEST(SessionRecording, DamagedFilesNameTheMember) {
    // Leaves the object open; a row that uses it supplies the remaining members and the closing
    // brace.
    const std::string head = R"({"recording":1,"scene":"Start","seed":1,"size":[540,960],)";
    const struct {
        std::string text;
        // Null where the test does not fix the wording: the row must still be refused, with a
        // message that opens with the file name.
        const char* error;
    } rows[] = {
        {"[]", "r.json: not a session recording (expected an object with \"recording\": 1)"},
        // A fuzz finding: a version of the wrong kind was read as a number and threw.
        {R"({"clocs":3,"host":"wi@ndow","recording":{"coins":2}})",
         "r.json: not a session recording (expected an object with \"recording\": 1)"},
        {R"({"recording":"1"})",
         "r.json: not a session recording (expected an object with \"recording\": 1)"},
        {head +
             R"("frames":1,"clock":[1,2],"events":[{"frame":0,"pointer":"move","x":3.4e118,"y":1}]})",
         "r.json: /events/0/x: expected a number from -1000000 to 1000000 (pixels)"},
        {R"({"recording":1,"host":"phone"})", "r.json: /host: expected \"window\" or \"web\""},
        {head + R"("frames":1,"clock":[]})",
         "r.json: /clock: expected the engine's clock readings, at least one"},
        {head + R"("frames":1,"clock":[2,1]})",
         "r.json: /clock/1: expected a number no smaller than the one before"},
        {head + R"("frames":2,"clock":[1,2]})",
         "r.json: /frames: expected the number of frames, fewer than the clock readings"},
        {head + R"("frames":1,"clock":[1,2],"events":[{"frame":2,"app":"pause"}]})",
         "r.json: /events/0/frame: expected a whole number from 0 to 1"},
        {head + R"("frames":1,"clock":[1,2],"events":[{"frame":0,"pointer":"tap","x":1,"y":1}]})",
         "r.json: /events/0/pointer: expected \"down\", \"move\" or \"up\""},
        {head + R"("frames":1,"clock":[1,2],"store":{"coins":1.5}})", nullptr},
        {head + R"("frames":1,"frames":2,"clock":[1,2,3]})",
         "r.json: at /frames: the key \"frames\" is given twice in one object"},
        {R"({"recording":1,"events":[{"resize":[[[1]]]}]})", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        // A fresh recording and error for each row, so a message left by one row cannot satisfy
        // the next.
        SessionRecording r;
        std::string error;
        EXPECT_FALSE(SessionRecording::Parse(row.text, "r.json", r, error));
        if (row.error) {
            EXPECT_EQ(error, row.error);
        } else {
            EXPECT_EQ(error.rfind("r.json: ", 0), 0u) << error;
        }
    }
}

TEST(SimArgs, ReplayRefusesWhatTheRecordingSets) {
    crewrun::SimOptions o;
    std::string error;
    const std::string file = crewtest::TestData("sim_probe.json");  // any file that is there
    const std::vector<std::string_view> ok = {"--replay", file, "--trace", "t.jsonl"};
    ASSERT_TRUE(crewrun::ParseSimArgs(ok, o, error)) << error;
    EXPECT_EQ(o.replay, file);
    // The clash is refused on either side of --replay, and in the --seed=3 form as well as with
    // separate values.
    for (const std::vector<std::string_view>& args :
         {std::vector<std::string_view>{"--replay", file, "--scene", "Start"},
          {"--replay", file, "--seed=3"},
          {"--size", "10x10", "--replay", file}}) {
        EXPECT_FALSE(crewrun::ParseSimArgs(args, o, error));
        EXPECT_NE(error.find("cannot be given with --replay"), std::string::npos) << error;
    }
}

}  // namespace
