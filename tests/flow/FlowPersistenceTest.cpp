// Saved progress survives the end of the program: a success in one run opens
// the next level in the next run on the same preference store.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "flow/GameDialogs.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Button.h"
#include "tests/EngineTestSupport.h"

extern char** environ;

namespace hc::test {
namespace {

namespace fs = std::filesystem;

// A private directory for one test, removed afterwards.
struct TempDir {
    fs::path path;
    TempDir() {
        std::string t = (fs::temp_directory_path() / "herocity-flow-XXXXXX").string();
        if (::mkdtemp(t.data())) path = t;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// One program run: a world on the real content and the given store.
std::unique_ptr<World> openWorld(const fs::path& prefs) {
    WorldOptions o;
    o.prefsPath = prefs;
    return freshWorld(o);
}

TEST(FlowPersistence, SuccessInOneRunOpensTheNextLevelInTheNext) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path prefs = dir.path / "prefs.sqlite";
    {
        auto world = openWorld(prefs);
        world->loadScene(3);  // level 1
        world->frame();
        ASSERT_EQ(world->sceneIndex(), 3);
        GameDialogs* dialogs = world->scene().findFirst<GameDialogs>();
        ASSERT_NE(dialogs, nullptr);
        dialogs->Dia_Success();  // what the end of a mission does
        world->frame();
    }
    {
        auto world = openWorld(prefs);
        EXPECT_EQ(world->prefs().getInt("LevelOpen"), 2);
        world->loadScene(2);
        world->frame();
        world->frame();
        SceneObject* level2 = world->scene().findByPath("Canvas/Levels/Level2");
        ASSERT_NE(level2, nullptr);
        EXPECT_TRUE(level2->get<Button>()->interactable);
        EXPECT_FALSE(world->scene().findByPath("Canvas/Levels/Level3")->get<Button>()->interactable);
    }
}

// Runs the program with fixed arguments (no shell); returns its exit status.
int runProgram(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p);
    out << text;
}

TEST(FlowPersistence, ScenarioRunsShareProgressThroughThePrefsOption) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const fs::path prefs = dir.path / "prefs.sqlite";
    const fs::path first = dir.path / "first.hcs";
    const fs::path second = dir.path / "second.hcs";
    writeFile(first,
              "expect prefs LevelOpen == 0\n"
              "load 3\nframes 2\ncall GameDialogs.Dia_Success\nexpect prefs LevelOpen == 2\n");
    writeFile(second,
              "expect prefs LevelOpen == 2\n"
              "load 2\nframes 2\n"
              "expect /Canvas/Levels/Level2 Button.interactable == true\n"
              "expect /Canvas/Levels/Level3 Button.interactable == false\n");
    const std::string binary = HEROCITY_BINARY;
    EXPECT_EQ(runProgram({binary, "script", first.string(), "--prefs", prefs.string()}), 0);
    EXPECT_EQ(runProgram({binary, "script", second.string(), "--prefs", prefs.string()}), 0);
}

}  // namespace
}  // namespace hc::test
