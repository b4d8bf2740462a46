// Session records: a record written and read back is the same session, and a
// damaged file is refused with its line and what to do, never half-replayed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>
#include <sys/stat.h>

#include "app/session/Record.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

// The temporary stream is destroyed at the end of its statement, which flushes and closes the file
// before the path is returned. Writing the same name again replaces the earlier text, so the cases
// of a loop can share one file.
fs::path writeFile(const std::string& name, const std::string& text) {
    const fs::path p = fs::temp_directory_path() / ("herocity-replaytest-" + name);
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
    // None of these has an exact short decimal form, so a writer that rounded them would fail the
    // exact comparison below.
    r.steps = {1.f / 60, 0.0123456789f, 0.1f};
    // Frames count from 0, so the three steps are frames 0 to 2. The Back event at frame 3 comes
    // after the last step and must survive too.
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
        // Counted from 1. For a missing end line it is the last line present: a lone header gives
        // 1.
        int line;
        const char* says;
    };
    // Inputs stand before the frame line of their own number, so "0 back" after "0 frame" is too
    // late. The number after "end" must match the frames read: one frame line followed by "end 5"
    // counts as cut.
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
        // Cut short: every prefix of a record lacks its end line.
        {"herocity-record 1\n0 frame 0x1.111112p-6\n", 2, "without its end line"},
        {"herocity-record 1\n", 1, "without its end line"},
        // A value cut mid-number is not another time step.
        {"herocity-record 1\n0 frame 0x1\nend 1 00\n", 2, "malformed or cut short"},
        {"herocity-record 1\n0 pointer 0x1p+4 1.5 1\nend 0 00\n", 2, "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const fs::path file = writeFile("damaged", c.text);
        std::string error;
        EXPECT_FALSE(SessionRecord::read(file, error));
        EXPECT_NE(error.find(file.string() + ":" + std::to_string(c.line) + ":"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // A file that cannot be opened has no line to name, so only the reason is checked.
    std::string error;
    EXPECT_FALSE(SessionRecord::read("/nonexistent/record", error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// Only a regular file is a record: anything else is refused at once, saying what it is.
TEST(ReplayTest, ARecordIsARegularFile) {
    const fs::path dir = fs::temp_directory_path() / "herocity-replaytest-dir";
    fs::create_directories(dir);
    const fs::path fifo = fs::temp_directory_path() / "herocity-replaytest-fifo";
    // mkfifo fails if the path exists, so a pipe left by an interrupted run has to go first.
    fs::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nothing ever writes to the pipe and /dev/zero has no end, so a reader that simply opened and
    // read them would hang the test instead of failing it.
    for (const auto& [path, kind] : {std::pair<fs::path, const char*>{dir, "is a directory"},
                                     {fifo, "is a named pipe"},  // never waits for a writer
                                     {"/dev/zero", "is a character device"}}) {
        std::string error;
        EXPECT_FALSE(SessionRecord::read(path, error));
        EXPECT_NE(error.find("'" + path.string() + "' " + kind + "; a session record must be a regular file"),
                  std::string::npos)
            << error;
    }
    fs::remove(fifo);
}

// A record is written in full or the writer says it is not.
TEST(ReplayTest, SavingSaysWhenTheRecordCannotBeWrittenInFull) {
    SessionRecord r;
    // Each step takes a frame line, so a thousand of them come to well over the 4096 bytes allowed
    // below and the write must break off part-way.
    r.steps.assign(1000, 1.f / 60);
    r.digest = "0123456789abcdef";
    struct Case {
        fs::path file;
        const char* says;
    };
    const Case cases[] = {
        {"/dev/full", "is a character device"},
        {fs::temp_directory_path() / "herocity-replaytest-nowhere" / "r.txt", "does not exist"},
        {fs::temp_directory_path(), "is a directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(r.save(c.file, error)) << c.file;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // A disk that fills half-way (a file size limit, as a full disk fails the writes).
    const fs::path cut = fs::temp_directory_path() / "herocity-replaytest-cut";
    // Runs only in the child process of EXPECT_EXIT, so the ignored signal and the lowered limit
    // end with it and the later save here is unaffected.
    const auto saveOnAFullDisk = [&] {
        // By default this signal kills the process at the limit; ignored, the write fails with an
        // error that save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::string e;
        const bool saved = r.save(cut, e);
        // EXPECT_EXIT matches its pattern against the child's stderr, so the message has to be
        // printed there.
        std::fprintf(stderr, "%s\n", e.c_str());
        // Exit code 3 means save reported failure; a false claim of success exits with 0 and fails
        // the test.
        std::_Exit(saved ? 0 : 3);
    };
    EXPECT_EXIT(saveOnAFullDisk(), ::testing::ExitedWithCode(3), "could not be written in full");
    std::string error;
    const fs::path good = fs::temp_directory_path() / "herocity-replaytest-saved";
    // The same record without the limit: shows that the failures above came from the targets, not
    // from the record.
    ASSERT_TRUE(r.save(good, error)) << error;
    const std::optional<SessionRecord> back = SessionRecord::read(good, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->steps.size(), 1000u);
}

}  // namespace
}  // namespace hc
