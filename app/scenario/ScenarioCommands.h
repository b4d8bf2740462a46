#pragma once
// The commands of the scenario language, each written once: its word, the
// number of arguments, its usage and help text, and the runner's handler.
// The parser checks lines against this table, the runner dispatches through
// it, and the command table of docs/scenario-language.md is made from it.
#include <span>
#include <string>
#include <string_view>

#include "app/scenario/ScenarioLexer.h"

namespace hc {

class ScenarioRunner;

// One line being run.
struct ScenarioLine {
    std::span<const ScenarioToken> args;  // after the command word, $NAME already replaced
    std::string where;                    // "FILE:LINE: ", the prefix of every output line
    std::string written;                  // the arguments as written (normalised), $NAME replaced
};

struct ScenarioCommand {
    const char* name;
    int min, max;       // argument tokens after the word (max -1: any number)
    const char* usage;  // "load INDEX"; the forms of a command are separated by " | "
    const char* help;   // what it does (one paragraph of markdown)
    void (ScenarioRunner::*run)(const ScenarioLine&);
    // Further checks of the arguments before the line runs: "" or why (null: none).
    std::string (*check)(std::span<const ScenarioToken> args, const ScenarioCommand& self) = nullptr;
};

// Every command, in the order the documentation lists them.
[[nodiscard]] std::span<const ScenarioCommand> scenarioCommands();
// The command spelled by `word`, or null.
[[nodiscard]] const ScenarioCommand* findScenarioCommand(std::string_view word);
// The documentation's command table (markdown, a header row and one row per command).
[[nodiscard]] std::string scenarioCommandTable();

}  // namespace hc
