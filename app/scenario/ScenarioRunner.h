#pragma once
// Runs scenario scripts (the game's headless test and inspection language)
// against a fresh World per file and reports expectations, failures and errors.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "app/scenario/Queries.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioLexer.h"

namespace hc {

class World;
class SceneObject;
struct FieldInfo;
struct Value;

struct ScenarioOptions {
    std::filesystem::path prefsPath;  // empty: a temporary store per file, removed afterwards
    std::uint32_t seed = 1;
    float frameStep = 1.0f / 60.0f;       // seconds per frame, > 0
    bool log = false;                     // echo the game's debug log to stderr
    std::uint64_t maxFrames = 100000000;  // most frames one command may run (a guard for fuzzing)
    // Most `spawn` commands one scenario may run: copies made at one point
    // touch one another, and the physics' work grows with the square of them.
    int maxSpawns = 100;
};

struct ScenarioResult {
    int passed = 0;
    int failed = 0;  // failed expectations plus the error that ended the file, if any
};

class ShowMe;

class ScenarioRunner {
public:
    // Writes FAIL, error and print lines to `out`, which must outlive the runner.
    ScenarioRunner(ScenarioOptions options, std::ostream& out);
    ~ScenarioRunner();

    // Runs one script file from a fresh program start.
    ScenarioResult runFile(const std::filesystem::path& file);
    // Runs script text; `label` names it in messages, `baseDir` anchors `content DIR`.
    ScenarioResult runText(const std::string& text, const std::string& label, const std::filesystem::path& baseDir);

private:
    friend std::span<const ScenarioCommand> scenarioCommands();

    // Program start: flags at their load values, empty log, a new World.
    void freshStart(const std::filesystem::path& contentDir);
    // A new World on `contentDir` (empty: the built-in content), keeping flags and log.
    void makeWorld(const std::filesystem::path& contentDir);
    void runLine(std::vector<ScenarioToken> tokens, const std::string& where);
    void substitute(std::vector<ScenarioToken>& tokens) const;
    // One frame; true when it ended by loading another scene.
    bool step();
    void runFrames(std::uint64_t n);
    [[nodiscard]] std::uint64_t framesFor(double seconds) const;
    [[nodiscard]] Queries queries() const;

    // The commands' handlers (see ScenarioCommands.cpp for what each does).
    void cmdContent(const ScenarioLine& line);
    void cmdPlatform(const ScenarioLine& line);
    void cmdScreen(const ScenarioLine& line);
    void cmdPrefs(const ScenarioLine& line);
    void cmdLoad(const ScenarioLine& line);
    void cmdFrames(const ScenarioLine& line);
    void cmdSeconds(const ScenarioLine& line);
    void cmdUntil(const ScenarioLine& line);
    void cmdPress(const ScenarioLine& line);
    void cmdCall(const ScenarioLine& line);
    void cmdStart(const ScenarioLine& line);
    void cmdJoystick(const ScenarioLine& line);
    void cmdRelease(const ScenarioLine& line);
    void cmdKey(const ScenarioLine& line);
    void cmdTap(const ScenarioLine& line);
    void cmdTouch(const ScenarioLine& line);
    void cmdTilt(const ScenarioLine& line);
    void cmdSet(const ScenarioLine& line);
    void cmdAds(const ScenarioLine& line);
    void cmdLet(const ScenarioLine& line);
    void cmdSpawn(const ScenarioLine& line);
    void cmdContact(const ScenarioLine& line);
    void cmdUncontact(const ScenarioLine& line);
    void cmdTrigger(const ScenarioLine& line);
    void cmdHit(const ScenarioLine& line);
    void cmdExpect(const ScenarioLine& line);
    void cmdPrint(const ScenarioLine& line);
    void cmdHash(const ScenarioLine& line);

    void callOrStart(std::span<const ScenarioToken> args, bool sequence);
    [[nodiscard]] SceneObject& objectAt(std::span<const ScenarioToken> tokens) const;
    [[nodiscard]] Value fieldValue(const FieldInfo& f, std::span<const ScenarioToken> value) const;

    ScenarioOptions options_;
    std::ostream& out_;
    std::unique_ptr<World> world_;
    // "Show me": a press of the pause dialog's button hands the game to the
    // built-in player, as the window does; while it plays, the scenario's
    // player inputs (press, tap, touch, joystick, release, key back, tilt)
    // are ignored until `key showme` takes the game back.
    std::unique_ptr<ShowMe> showMe_;
    [[nodiscard]] bool botPlays() const;
    std::filesystem::path baseDir_;
    std::filesystem::path contentDir_;
    std::map<std::string, Answer> vars_;
    std::uint64_t frames_ = 0;
    bool loaded_ = false;
    bool ranCommand_ = false;  // the file has at least one command
    int spawns_ = 0;           // spawn commands run so far in this file
    ScenarioResult result_;
};

}  // namespace hc
