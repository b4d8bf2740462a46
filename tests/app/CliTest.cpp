// The `herocity` program as a user runs it: exit statuses, the FAIL, error
// and summary lines of `script`, argument errors, and the scene list.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// The status is the exit status of a normal end, -1 if the program could not be started or was
// ended by a signal, and -2 for a hang.
struct ProgramRun {
    int status = -1;
    std::string output;  // stdout and stderr together
    // The last non-empty line of the output.
    [[nodiscard]] std::string lastLine() const {
        // Works on a copy, so output keeps its line ends: "a\nb\n\n" gives "b", and output without
        // a line break is returned whole.
        std::string s = output;
        while (!s.empty() && s.back() == '\n') s.pop_back();
        const auto nl = s.rfind('\n');
        return nl == std::string::npos ? s : s.substr(nl + 1);
    }
    [[nodiscard]] bool has(const std::string& text) const { return output.find(text) != std::string::npos; }
};

// Runs the program with exactly these arguments (no shell in between), with
// `env` changes ("NAME=value" sets, "NAME" unsets). A run still going after
// `limitSeconds` is killed and reported as status -2 (a hang, not a slow run).
ProgramRun herocity(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
                    int limitSeconds = 240) {
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = false;
        // A change without "=" is compared whole, because find() gives npos and substr() then
        // takes everything. Both kinds of change therefore drop the inherited entry; the loop
        // below adds back those that carry a value.
        for (const std::string& change : env) replaced = replaced || change.substr(0, change.find('=')) == name;
        if (!replaced) envStrings.push_back(entry);
    }
    for (const std::string& change : env)
        if (change.find('=') != std::string::npos) envStrings.push_back(change);
    // The pointers lead into envStrings, so that vector must be complete before this point and
    // stay unchanged until the program is started; growing it could move the strings. The same
    // holds for argv and cargv.
    std::vector<char*> cenv;
    for (std::string& e : envStrings) cenv.push_back(e.data());
    cenv.push_back(nullptr);
    // The path of the program doubles as its argument 0, as is usual; the caller's arguments
    // follow.
    std::vector<std::string> argv{HEROCITY_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (std::string& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    int pipefd[2];
    if (::pipe(pipefd) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and standard error share one pipe, so their lines arrive in the order in
    // which the program writes them.
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    pid_t pid = 0;
    // posix_spawn returns the error number itself, with 0 for success. It does not search PATH, so
    // cargv[0] has to be a usable path.
    const int rc = posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipefd[1]);
    // The write end in this process is closed by now. If it stayed open, read() would never report
    // the end of the output, even after the program had exited.
    ProgramRun r;
    if (rc != 0) {
        ::close(pipefd[0]);
        return r;
    }
    char buf[4096];
    bool hung = false;
    // The output is read to its end before waitpid(): a program that fills the pipe blocks until
    // someone reads, so waiting for its exit first could wait forever.
    for (;;) {
        pollfd p{pipefd[0], POLLIN, 0};
        // The wait starts anew after each piece of output, so the limit applies to a stretch of
        // silence. A result of 0 means that nothing came in that time.
        if (::poll(&p, 1, limitSeconds * 1000) == 0) {
            hung = true;
            ::kill(pid, SIGKILL);
            break;
        }
        const ssize_t n = ::read(pipefd[0], buf, sizeof buf);
        // A read interrupted by a signal is tried again; 0 is the end of the output, and any other
        // error ends the loop too.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        r.output.append(buf, static_cast<std::size_t>(n));
    }
    ::close(pipefd[0]);
    // Waiting is needed after a kill as well, or the ended process would stay behind as a zombie.
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The hang is tested first, because a killed program did not exit normally and would otherwise
    // be reported as -1.
    r.status = hung ? -2 : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Gives each test a new folder of its own for scripts, preferences and records, and removes it
// with its contents afterwards.
class CliTest : public ::testing::Test {
protected:
    fs::path dir;
    void SetUp() override {
        // mkdtemp() replaces the six X in place with a unique ending, so it needs a string it can
        // write to, and t holds the real name afterwards.
        std::string t = (fs::temp_directory_path() / "herocity-cli-XXXXXX").string();
        ASSERT_NE(::mkdtemp(t.data()), nullptr);
        dir = t;
    }
    void TearDown() override {
        // With an error code, remove_all() reports a failed clean-up without throwing, so it
        // cannot fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Writes a scenario that first switches to the engine test scenes.
    std::string script(const std::string& name, const std::string& body) {
        const fs::path p = dir / name;
        std::ofstream(p) << "content " << HEROCITY_TEST_DIR "/content\n" << body;
        return p.string();
    }
};

TEST_F(CliTest, PassingScriptExitsZero) {
    const std::string f = script("ok.hcs",
                                 "load 0\nframes 1\nexpect scene == 0\nexpect text =Title == \"Hero City\"\n");
    const ProgramRun r = herocity({"script", f});
    EXPECT_EQ(r.status, 0) << r.output;
    // The two expect lines are counted; load and frames are not.
    EXPECT_EQ(r.lastLine(), "2 passed, 0 failed");
}

TEST_F(CliTest, FailedExpectationPrintsItAsWrittenWithTheActualValue) {
    const std::string f = script("fail.hcs",
                                 "load 0\n"
                                 "let n frame\n"
                                 "expect   text   =Title ==  \"Hero Town\"  # comment\n"
                                 "expect frame == $n+5\n"
                                 "until time > 5 within 0.1\n"
                                 "expect scene == 0\n");
    const ProgramRun r = herocity({"script", f});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.has(f + ":4: FAIL: text =Title == \"Hero Town\" (actual: \"Hero City\")\n")) << r.output;
    // n was taken at frame 0, so $n+5 is shown as 5.
    EXPECT_TRUE(r.has(f + ":5: FAIL: frame == 5 (actual: 0)\n")) << r.output;  // the value, not "$n+5"
    // The text stops before the closing bracket, so the time may have more digits than 0.1.
    EXPECT_TRUE(r.has(f + ":6: FAIL: until time > 5 within 0.1 (actual: 0.1")) << r.output;
    // A failed expectation does not end the file: the last line still runs and is the one that
    // passes.
    EXPECT_EQ(r.lastLine(), "1 passed, 3 failed");
}

TEST_F(CliTest, ErrorEndsTheFileAndCountsAsFailed) {
    struct Case {
        const char* body;
        const char* error;  // expected after "FILE:4: error: " (line 1 is the content line)
    };
    const Case cases[] = {
        {"load 0\njump 3\nexpect scene == 0\n", "unknown command \"jump\""},
        {"load 0\nprint \"open\nexpect scene == 0\n", "column 7: unterminated quote"},
        {"load 0\nexpect name Button.target == Speaker\n", "3 Button components in the scene"},
        {"load 0\nexpect text =Nobody == x\n", "no object named \"Nobody\""},
        {"load 0\nexpect Nonesuch.field == 1\n", "unknown class \"Nonesuch\""},
        {"load 0\npress Sparks.explode\n",
         "no active, interactable button bound to \"Sparks.explode\" (pressable now: "
         "SoundSource.play, crossFade run 0.5)"},
        {"load 0\nload 42\n", "scene index 42 is not in the catalogue (0..21)"},
        {"load 0\ncontent ../elsewhere\n", "content must come before the first load"},
        {"load 0\nspawn ../../etc 0 0 0\n", "\"../../etc\" is not a template name"},
        {"load 0\nexpect scene\n", "\"scene\" is a number, not true or false"},
        {"load 0\nset =Title Label.text\n", "cannot tell what to set"},
        {"load 0\ncall =Runner ClipPlayer.jump\n", "class ClipPlayer has no operation \"jump\""},
    };
    for (const Case& c : cases) {
        const std::string f = script("err.hcs", std::string("expect frame == 0\n") + c.body + "expect scene == 0\n");
        const ProgramRun r = herocity({"script", f});
        EXPECT_EQ(r.status, 1) << c.body;
        EXPECT_TRUE(r.has(f + ":4: error: " + c.error)) << c.body << "\n" << r.output;
        EXPECT_EQ(r.lastLine(), "1 passed, 1 failed") << c.body << "\n" << r.output;
    }
}

// Copies spawned at one point touch one another: a scenario may spawn a hundred, not thousands.
TEST_F(CliTest, SpawnsAreCappedWithAClearError) {
    std::string body = "load 0\n";
    for (int i = 0; i < 101; ++i) body += "spawn ScenarioCrate 0 0 0\n";
    const std::string f = script("spawns.hcs", body + "expect scene == 0\n");
    const ProgramRun r = herocity({"script", f});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(r.has(f + ":103: error: more than 100 spawns in one scenario")) << r.output;
}

TEST_F(CliTest, EachFileStartsFresh) {
    const std::string a = script("a.hcs",
                                 "prefs set Cash 5\nset flag TimeController.isGamePaused true\n"
                                 "load 0\nset timescale 0\nexpect prefs Cash == 5\n");
    // Checks the preference, the flag and the time scale that the first file changed, and that the
    // frame count starts at 0. With the one expectation in the first file that makes 5.
    const std::string b = script("b.hcs",
                                 "expect prefs Cash == 0\nexpect timescale == 1\nexpect frame == 0\n"
                                 "expect flag TimeController.isGamePaused == false\n");
    const ProgramRun r = herocity({"script", a, b});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.lastLine(), "5 passed, 0 failed");
}

TEST_F(CliTest, GivenPreferenceStoreIsKept) {
    const std::string prefs = (dir / "prefs.sqlite").string();
    const std::string a = script("a.hcs", "prefs set LevelOpen 4\n");
    const std::string b = script("b.hcs", "expect prefs LevelOpen == 4\n");
    // The two runs are separate processes, so the value can reach the second one through the file
    // alone.
    EXPECT_EQ(herocity({"script", a, "--prefs", prefs}).status, 0);
    const ProgramRun r = herocity({"script", b, "--prefs", prefs});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.lastLine(), "1 passed, 0 failed");
}

TEST_F(CliTest, ContentErrorsOfALoadAreShown) {
    fs::create_directories(dir / "broken" / "scenes");
    std::ofstream(dir / "broken" / "scenes" / "mainmenu.json") << R"({"objects": [{"name": 3}]})";
    const fs::path f = dir / "broken.hcs";
    std::ofstream(f) << "content broken\nload 0\n";
    const ProgramRun r = herocity({"script", f.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.has(f.string() + ":2: error: scene 0 has content errors:")) << r.output;
    EXPECT_TRUE(r.has("scenes/mainmenu.json")) << r.output;
}

TEST_F(CliTest, HashIsTheSameForTheSameRunAndChangesWithTheWorld) {
    const std::string f = script("h.hcs", "load 0\nframes 5\nhash\nset =Speaker position 0 0 1\nhash\n");
    const ProgramRun first = herocity({"script", f, "--seed", "7"});
    const ProgramRun second = herocity({"script", f, "--seed", "7"});
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(first.output, second.output);
    const auto hashes = [&](const std::string& out) {
        std::vector<std::string> h;
        // The marker " hash " is 6 characters long, so the 16 digits begin at at + 6.
        for (std::size_t at = out.find(" hash "); at != std::string::npos; at = out.find(" hash ", at + 1))
            h.push_back(out.substr(at + 6, 16));
        return h;
    };
    const auto h = hashes(first.output);
    ASSERT_EQ(h.size(), 2u) << first.output;
    // Between the two hash lines no frame runs and just the Speaker object is moved, so the
    // position must be part of the hash.
    EXPECT_NE(h[0], h[1]);
    EXPECT_EQ(h[0].find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(CliTest, BadArgumentsExitTwoNamingTheArgument) {
    const std::string f = script("ok.hcs", "expect frame == 0\n");
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // Several pairs sit on either side of a limit: 4294967295 is the largest seed, the largest
    // value of 32 unsigned bits, so 4294967296 is refused. "nan" and "inf" can be parsed as
    // numbers and need a refusal of their own.
    const Case cases[] = {
        {{}, "subcommand"},
        {{"fly"}, "unknown command \"fly\""},
        {{"script"}, "FILE"},
        {{"script", f, "--dt", "abc"}, "--dt"},
        {{"script", f, "--dt", "0"}, "--dt"},
        {{"script", f, "--dt", "nan"}, "--dt: must be a number from 0.0001 to 1, got \"nan\""},
        {{"script", f, "--prefs", dir.string()},
         "--prefs: The preferences path '" + dir.string() + "' is a directory, not a preferences file"},
        {{"play", "--headless", "--seconds", "nan"}, "--seconds: must be a number from 0 to 86400, got \"nan\""},
        {{"play", "--headless", "--seconds", "inf"}, "--seconds"},
        {{"play", "--headless", "--prefs", dir.string()},
         "name a file instead (for example '" + (dir / "prefs.sqlite").string() + "')"},
        {{"play", "--headless", "--window"}, "--headless excludes --window"},
        {{"script", f, "--seed", "-1"}, "--seed"},
        {{"play", "--headless", "--scene", "99"}, "--scene 99 is not in the catalogue"},
        {{"play", "--platform", "ios"}, "--platform"},
        {{"check", "--content", (dir / "nowhere").string()}, "--content"},
        {{"scenes", "--bogus"}, "--bogus"},
        {{"play", "--seed", "-5"}, "--seed: must be a whole number from 0 to 4294967295, got \"-5\""},
        {{"script", f, "--seed", "4294967296"}, "--seed: must be a whole number from 0 to 4294967295"},
        // What only the window does, and records that cannot be written, are refused before playing.
        {{"play", "--headless", "--screenshot", (dir / "s.png").string()}, "--screenshot needs the window"},
        {{"play", "--headless", "--fps"}, "--fps needs the window"},
        {{"play", "--headless", "--record", "/dev/full"}, "'/dev/full' is a character device"},
        {{"play", "--headless", "--record", (dir / "nowhere" / "r.txt").string()}, "does not exist"},
        {{"replay", dir.string()}, "'" + dir.string() + "' is a directory"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = herocity(c.args);
        // Status 2 keeps a wrong call apart from status 1, which a scenario that ran and failed
        // gives.
        EXPECT_EQ(r.status, 2) << testing::PrintToString(c.args) << "\n" << r.output;
        EXPECT_TRUE(r.has(c.message)) << testing::PrintToString(c.args) << "\n" << r.output;
    }
    EXPECT_EQ(herocity({"--help"}).status, 0);
    EXPECT_EQ(herocity({"script", "--help"}).status, 0);
}

TEST_F(CliTest, ScenesListsTheCatalogue) {
    const ProgramRun r = herocity({"scenes"});
    EXPECT_EQ(r.status, 0);
    int lines = 0;
    for (char c : r.output) lines += c == '\n';
    // One line for each scene, with indices 0 to 21, the same range that the load error in the
    // scenarios names.
    EXPECT_EQ(lines, 22);
    // Each line: index, name, file, then the traits the scene's rules differ by.
    EXPECT_TRUE(
        r.has("\n3 level1 scenes/level1.json  timeLimit=200 killTarget=10 brief=\"Gangsters are causing "
              "trouble in the city. Take care of it.\" opening=\"lvlstart001\" mission=yes duel=yes "))
        << r.output;
    // The line break in front ties the index to the start of a line, so "11 ..." could not match.
    // The one at the end shows that a scene without traits has nothing after its file name.
    EXPECT_TRUE(r.has("\n1 selection scenes/selection.json\n")) << r.output;
    EXPECT_TRUE(r.has("0 mainmenu scenes/mainmenu.json  timeLimit=180\n")) << r.output;
}

TEST_F(CliTest, CheckReportsMissingSceneFiles) {
    const ProgramRun r = herocity({"check", "--content", HEROCITY_TEST_DIR "/content"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(
        r.has("no content file for scene 5 (level3): create " HEROCITY_TEST_DIR "/content/scenes/level3.json\n"))
        << r.output;
    // The test content does have a file for scene 0, so it must not be mentioned.
    EXPECT_FALSE(r.has("scene 0 (mainmenu)")) << r.output;
}

TEST_F(CliTest, HeadlessPlayEndsWithTheOutcome) {
    const ProgramRun r = herocity({"play", "--headless", "--seconds", "0.5", "--prefs", (dir / "p.sqlite").string()});
    EXPECT_EQ(r.status, 0) << r.output;
    // rfind() with position 0 looks at the start of the line alone, so this asks whether the line
    // begins with the text; which outcome follows is left open.
    EXPECT_EQ(r.lastLine().rfind("outcome: ", 0), 0u) << r.output;
}

}  // namespace

namespace {

TEST_F(CliTest, MissingScenarioFileIsReportedAndTheOthersStillRun) {
    const std::string ok = script("ok.hcs", "expect frame == 0\n");
    const std::string missing = (dir / "missing.hcs").string();
    const ProgramRun r = herocity({"script", missing, ok, dir.string()});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(r.has(missing + ":1: error: no such scenario file (check the path)\n")) << r.output;
    EXPECT_TRUE(r.has(dir.string() + ":1: error: is a directory, not a scenario file")) << r.output;
    // The missing file and the folder count as one failure each, and the good file between them
    // still runs.
    EXPECT_EQ(r.lastLine(), "1 passed, 2 failed") << r.output;
}

// A display that no X server answers: the game does not hang in an unseen
// window but says why in one line and runs headless (or, with --window, stops).
TEST_F(CliTest, DisplayThatDoesNotAnswerFallsBackToHeadless) {
    // The last two entries have no value and are removed, so that neither a Wayland session nor a
    // chosen SDL driver can provide a window in place of the dead display.
    const std::vector<std::string> env{"DISPLAY=:4093", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    const std::string prefs = (dir / "p.sqlite").string();
    const ProgramRun r = herocity({"play", "--seconds", "0.2", "--prefs", prefs}, env, 60);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(r.has("herocity play: no window (")) << r.output;
    EXPECT_TRUE(r.has("): running headless\n")) << r.output;
    EXPECT_EQ(r.lastLine().rfind("outcome: ", 0), 0u) << r.output;

    const ProgramRun strict = herocity({"play", "--window", "--prefs", prefs}, env, 60);
    // Status 3 tells a window that cannot be had from wrong arguments, which give 2.
    EXPECT_EQ(strict.status, 3) << strict.output;
    EXPECT_TRUE(strict.has("herocity play: no window (")) << strict.output;
    EXPECT_FALSE(strict.has("outcome:")) << strict.output;
}

// Headless, --record writes the session (the seed, the scene, the frames) and
// `replay` plays it to the same digest; a record cut short is refused.
TEST_F(CliTest, HeadlessRecordReplaysToTheSameDigest) {
    const std::string record = (dir / "session.txt").string();
    const ProgramRun played = herocity({"play", "--headless", "--scene", "2", "--seconds", "0.3", "--prefs",
                                        (dir / "p.sqlite").string(), "--record", record});
    ASSERT_EQ(played.status, 0) << played.output;
    const auto digestOf = [](const ProgramRun& r) {
        // The label "digest: " has 8 characters and 16 digits follow, which makes 24.
        const auto at = r.output.find("digest: ");
        return at == std::string::npos ? std::string() : r.output.substr(at, 24);
    };
    // Without this check, two runs that print no digest at all would compare as equal below.
    ASSERT_NE(digestOf(played), "") << played.output;
    const ProgramRun replayed = herocity({"replay", record});
    EXPECT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_EQ(digestOf(replayed), digestOf(played)) << replayed.output;

    std::ifstream in(record);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(text.size(), 2u);
    // Takes off the final line break first, so that rfind() finds the one before the last line:
    // "a\nend\n" becomes "a\nend" and then "a\n".
    text.pop_back();
    text.erase(text.rfind('\n') + 1);  // the end line gone
    std::ofstream(dir / "cut.txt") << text;
    const ProgramRun cut = herocity({"replay", (dir / "cut.txt").string()});
    EXPECT_EQ(cut.status, 2) << cut.output;
    EXPECT_TRUE(cut.has("without its end line")) << cut.output;
}

// Scenarios, scenes and records are regular files: a pipe or a device is
// refused at once with its path and what it is, never waited on or read without end.
TEST_F(CliTest, FilesThatAreNotRegularAreRefusedAtOnce) {
    const fs::path fifo = dir / "pipe.hcs";
    // Nothing ever writes to this pipe, so a program that simply opened it for reading would
    // block; the limit of 60 seconds turns that into status -2.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const auto& [file, kind] : {std::pair<std::string, std::string>{"/dev/zero", "is a character device"},
                                     {fifo.string(), "is a named pipe"}}) {
        const ProgramRun r = herocity({"script", file}, {}, 60);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_TRUE(r.has(file + ":1: error: '" + file + "' " + kind + "; a scenario file")) << r.output;
    }
    // A content folder whose first scene is a pipe, and one whose scene links to a device.
    for (const auto& [make, kind] : {std::pair<int, std::string>{0, "is a named pipe"}, {1, "is a character device"}}) {
        const fs::path content = dir / ("content" + std::to_string(make));
        fs::create_directories(content / "scenes");
        const fs::path scene = content / "scenes" / "mainmenu.json";
        if (make == 0) ASSERT_EQ(::mkfifo(scene.c_str(), 0600), 0);
        else
            fs::create_symlink("/dev/zero", scene);
        const ProgramRun check = herocity({"check", "--content", content.string()}, {}, 60);
        // For the link, the message gives the path of the link itself but the kind of what it
        // points to.
        EXPECT_TRUE(check.has("scene 0 (mainmenu): '" + scene.string() + "' " + kind)) << check.output;
        EXPECT_FALSE(check.has("no content file for scene 0")) << check.output;
        // script() is not used here, as its content line would choose the test scenes over this
        // folder.
        std::ofstream(dir / "play.hcs") << "content " << content.string() << "\nload 0\nexpect scene == 0\n";
        const ProgramRun play = herocity({"script", (dir / "play.hcs").string()}, {}, 60);
        EXPECT_EQ(play.status, 1) << play.output;
        EXPECT_TRUE(play.has(kind)) << play.output;
    }
}

// A lone carriage return ends a line; a NUL byte is named, not cut off in the message.
TEST_F(CliTest, ScenarioLineEndsAndNulBytes) {
    const ProgramRun cr = herocity({"script", script("cr.hcs", "load 0\rframes 1\rexpect scene == 0\r")});
    EXPECT_EQ(cr.status, 0) << cr.output;
    EXPECT_EQ(cr.lastLine(), "1 passed, 0 failed") << cr.output;
    // The length is given because a string made from the bare literal would end at the NUL byte: 7
    // characters for the first line, 12 up to the NUL, the NUL itself and 6 after it make 26.
    const ProgramRun nul = herocity({"script", script("nul.hcs", std::string("load 0\nexpect scene\0 == 0\n", 26))});
    EXPECT_EQ(nul.status, 1) << nul.output;
    // "expect scene" fills columns 1 to 12, so the NUL byte is in column 13.
    EXPECT_TRUE(nul.has(":3: error: column 13: a NUL byte, which a scenario cannot hold")) << nul.output;
}

// `check --format` on a link rewrites the file it points to; the link stays a link.
TEST_F(CliTest, FormatWritesThroughALink) {
    fs::create_directories(dir / "real");
    const fs::path real = dir / "real" / "t.json";
    const std::string messy = "{\"objects\":[{\"name\":\"A\"}]}";
    std::ofstream(real) << messy;
    const fs::path link = dir / "t.json";
    fs::create_symlink(real, link);
    const ProgramRun r = herocity({"check", "--format", link.string()});
    EXPECT_EQ(r.status, 0) << r.output;
    // Writing a new file and renaming it over the link would leave a regular file here and the
    // real one unchanged, so both are checked.
    EXPECT_TRUE(fs::is_symlink(link));
    std::ifstream in(real);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(now, messy);
    // The space after the colon is missing in the messy text, so finding it shows that the file
    // was laid out anew with its data kept.
    EXPECT_NE(now.find("\"name\": \"A\""), std::string::npos) << now;
}

}  // namespace
