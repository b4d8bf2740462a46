// Fuzzes the scenario language: tokenizer, parser and runner on arbitrary
// script text. Any input must end in passes, FAILs or an error line; never a
// crash, a hang or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/scenario/ScenarioLexer.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The grammar on every line, without running it.
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string error;
        const auto tokens = hc::ScenarioLexer::tokenize(line, error);
        if (!tokens) continue;
        (void)hc::ScenarioParser::checkCommand(*tokens);
        (void)hc::ScenarioParser::parseTarget(*tokens, error);
        (void)hc::ScenarioParser::parseExpression(*tokens, error);
    }

    // The whole script against the built-in content, with a small frame budget.
    hc::ScenarioOptions options;
    options.maxFrames = 600;
    std::ostringstream out;
    hc::ScenarioRunner runner(options, out);
    // Anchored like the scenarios under tests/scenarios/engine, so seeds that
    // begin with "content ../../content" play the engine's test scenes.
    (void)runner.runText(text, "fuzz.hcs", HEROCITY_TEST_DIR "/scenarios/engine");
    return 0;
}
