// Session records: a record written and read back is the same session, and a
// damaged file is refused with its line and what to do, never half-replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Record.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

// Writes into the system temp directory under a fixed prefix, so calls with the same name share
// one path and the later text replaces the earlier.
fs::path writeFile(const std::string& name, const std::string& text) {
    const fs::path p = fs::temp_directory_path() / ("herocity-replaytest-" + name);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a caller opens the path.
    std::ofstream(p) << text;
    return p;
}

TEST(ReplayTest, RecordRoundTripsBitForBit) {
    SessionRecord r;
    r.seed = 7;
    r.scene = 3;
    r.android = true;
    r.bot = true;
    r.prefs = {{"LevelOpen", 4}, {"myCash", -12}};
    // These steps have no exact short decimal form: 0.0123456789f printed at a stream's default
    // six digits gives 0.0123457, which reads back as a different float.
    r.steps = {1.f / 60, 0.0123456789f, 0.1f};
    // Three steps make frames 0 to 2, so the Back event at frame 3 covers input that arrives after
    // the last completed frame. Frame 2 holds two events, whose order must survive too.
    r.events = {{0, {InputEvent::Kind::Size, 0, 0, 1280, 720, {}}},
                {0, {InputEvent::Kind::Pointer, 10.25f, 700.1f, 1, 0, {}}},
                {1, {InputEvent::Kind::Hold, 0.70710678f, -0.70710678f, 0, 0, "Move_Turn_Joystick"}},
                {2, {InputEvent::Kind::Touch, 5, 5, 2, 3, {}}},
                {2, {InputEvent::Kind::Press, 0, 0, 153, 0, {}}},
                {3, {InputEvent::Kind::Back, 0, 0, 0, 0, {}}}};
    r.digest = "0123456789abcdef";
    std::ostringstream text;
    r.write(text);
    std::string error;
    const std::optional<SessionRecord> back = SessionRecord::read(writeFile("roundtrip", text.str()), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, 7u);
    EXPECT_EQ(back->scene, 3);
    EXPECT_TRUE(back->android && back->bot);
    EXPECT_EQ(back->prefs, r.prefs);
    EXPECT_EQ(back->steps, r.steps);  // exact floats
    // Fatal on a mismatch, because the loop indexes both vectors by the original's size.
    ASSERT_EQ(back->events.size(), r.events.size());
    for (std::size_t i = 0; i < r.events.size(); ++i) {
        const InputEvent &a = r.events[i].event, &b = back->events[i].event;
        EXPECT_EQ(back->events[i].frame, r.events[i].frame);
        EXPECT_TRUE(a.kind == b.kind && a.x == b.x && a.y == b.y && a.a == b.a && a.b == b.b && a.name == b.name)
            << "event " << i;
    }
    EXPECT_EQ(back->digest, r.digest);
}

TEST(ReplayTest, DamagedRecordsAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"something else\n", 1, "not a session record"},
        {"herocity-record 1\nseed x\n", 2, "whole number"},
        {"herocity-record 1\n0 frame 0x1p-6\n2 frame 0x1p-6\n", 3, "frame 1 was expected"},
        {"herocity-record 1\n0 frame 0x1p-6\n0 back\n", 3, "inputs precede the frame line"},
        {"herocity-record 1\n0 wiggle\n", 2, "unknown input"},
        {"herocity-record 1\n0 touch 1 9 0 0\n", 2, "malformed"},
        {"herocity-record 1\n0 frame nan\n", 2, "time step"},
        {"herocity-record 1\n0 frame 0x1p-6\nend 5 00\n", 3, "the file was cut"},
        {"herocity-record 1\nend 0 00\n0 back\n", 3, "nothing may follow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path file = writeFile("damaged", c.text);
        std::string error;
        EXPECT_FALSE(SessionRecord::read(file, error));
        EXPECT_NE(error.find(file.string() + ":" + std::to_string(c.line) + ":"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(SessionRecord::read("/nonexistent/record", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
}  // namespace hc
