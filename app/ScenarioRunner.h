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

#include "app/Queries.h"
#include "app/ScenarioLexer.h"

namespace hc {

class World;
class SceneObject;
struct FieldInfo;
struct Value;

struct ScenarioOptions {
    std::filesystem::path prefsPath;  // empty: a temporary store per file, removed afterwards
    std::uint32_t seed = 1;
    float frameStep = 1.0f / 60.0f;   // seconds per frame, > 0
    bool log = false;                 // echo the game's debug log to stderr
    std::uint64_t maxFrames = 100000000;  // most frames one command may run (a guard for fuzzing)
};

struct ScenarioResult {
    int passed = 0;
    int failed = 0;  // failed expectations plus the error that ended the file, if any
};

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
    // Program start: flags at their load values, empty log, a new World.
    void freshStart(const std::filesystem::path& contentDir);
    // A new World on `contentDir` (empty: the built-in content), keeping flags and log.
    void makeWorld(const std::filesystem::path& contentDir);
    void runLine(std::vector<ScenarioToken> tokens, const std::string& where);
    void substitute(std::vector<ScenarioToken>& tokens) const;
    void step();
    void runFrames(std::uint64_t n);
    [[nodiscard]] std::uint64_t framesFor(double seconds) const;
    [[nodiscard]] Queries queries() const;

    void commandSet(std::span<const ScenarioToken> args);
    void commandCall(std::span<const ScenarioToken> args, bool sequence);
    void commandTap(std::span<const ScenarioToken> args);
    void commandUntil(std::span<const ScenarioToken> args, const std::string& where, const std::string& asWritten);
    void commandSpawn(std::span<const ScenarioToken> args);
    void commandContact(const std::string& kind, std::span<const ScenarioToken> args);
    void commandContent(const std::string& dir);
    [[nodiscard]] SceneObject& objectAt(std::span<const ScenarioToken> tokens) const;
    [[nodiscard]] Value fieldValue(const FieldInfo& f, std::span<const ScenarioToken> value) const;

    ScenarioOptions options_;
    std::ostream& out_;
    std::unique_ptr<World> world_;
    std::filesystem::path baseDir_;
    std::filesystem::path contentDir_;
    std::map<std::string, Answer> vars_;
    std::uint64_t frames_ = 0;
    bool loaded_ = false;
    ScenarioResult result_;
};

}  // namespace hc
