/*
 * Holds the scenario commands as one table, the argument checks that some of its rows carry, and
 * two readers of the table. A command word is looked up with findScenarioCommand;
 * ScenarioParser::checkCommand then compares the argument count with the row's min and max, and
 * only afterwards calls the row's check. The checks depend on that order, since they index
 * arguments without testing that they exist. The documentation table is built from the same rows,
 * so a command's usage text appears there and in the error messages without a second copy.
 */
#include "app/scenario/ScenarioCommands.h"

#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioRunner.h"

namespace hc {

namespace {

using Args = std::span<const ScenarioToken>;

// The usage comes from the row that was passed in, so the message follows the table when a row
// changes. The result is never empty, which is how a check reports a refusal.
std::string badUsage(const char* what, const ScenarioCommand& self) {
    return std::string("bad ") + what + " command (usage: " + self.usage + ")";
}

// The row admits two or three arguments, but the right number depends on the first word: set needs
// a key and a value, delete only a key. So "prefs set coins" passes the count with two arguments
// and is refused here. Whether the value is a number is not tested at this point.
std::string checkPrefs(Args a, const ScenarioCommand& self) {
    if (a[0].text == "set" && a.size() == 3) return {};
    if (a[0].text == "delete" && a.size() == 2) return {};
    return badUsage("prefs", self);
}

// The row demands exactly one argument, so a[0] exists. Only the text is compared, so a quoted
// "back" passes too.
std::string checkKey(Args a, const ScenarioCommand&) {
    if (a[0].text == "back" || a[0].text == "showme") return {};
    return "unknown key \"" + a[0].text + "\" (the keys are: back, showme)";
}

// a[1] can be read without a size test because the row's minimum is two.
std::string checkAds(Args a, const ScenarioCommand& self) {
    if (a[0].text == "fill" && (a[1].text == "yes" || a[1].text == "no")) return {};
    return badUsage("ads", self);
}

// The comparison is exact, so "Android" with a capital is refused.
std::string checkPlatform(Args a, const ScenarioCommand&) {
    if (a[0].text == "android" || a[0].text == "desktop") return {};
    return "unknown platform \"" + a[0].text + "\" (write android or desktop)";
}

// The row's range of four to six lets five arguments through, which fits neither form: "spawn Coin
// 1 2 3 Bob" is refused here. The size is tested before a[4] is read, so that access happens only
// when six arguments are present.
std::string checkSpawn(Args a, const ScenarioCommand& self) {
    if (a.size() == 4 || (a.size() == 6 && a[4].text == "as")) return {};
    return badUsage("spawn", self);
}

// A quoted name is refused even when its letters would do. isIdentifier also rejects a leading
// digit, so "a1" is accepted and "1a" is not.
std::string checkLet(Args a, const ScenarioCommand&) {
    if (!a[0].quoted && ScenarioParser::isIdentifier(a[0].text)) return {};
    return "\"" + a[0].text + "\" is not a name for let (letters, digits and '_')";
}

}  // namespace

// The table is made inside a friend of the runner: it names the runner's private handlers.
std::span<const ScenarioCommand> scenarioCommands() {
    using R = ScenarioRunner;
    // Built on the first call and kept for the rest of the program, so pointers and spans into it
    // stay valid. Row order is also the order of the documentation and of the list in the "unknown
    // command" message. In a usage text a bar with spaces around it separates two forms, while a
    // bar without spaces, as in "key back|showme", offers a choice inside one form;
    // scenarioCommandTable relies on that difference. A row that ends after its handler gets a
    // null check.
    static const ScenarioCommand commands[] = {
        {"platform", 1, 1, "platform android|desktop", "the device the game believes it runs on (default desktop)",
         &R::cmdPlatform, checkPlatform},
        {"screen", 2, 2, "screen W H", "screen size in pixels (default 1280 720)", &R::cmdScreen},
        {"prefs", 2, 3, "prefs set KEY INT | prefs delete KEY", "write or remove a saved preference", &R::cmdPrefs,
         checkPrefs},
        {"load", 1, 1, "load INDEX",
         "load the scene at that build index, as the game does; the next frame is its first", &R::cmdLoad},
        {"frames", 1, 1, "frames N", "run N frames", &R::cmdFrames},
        {"seconds", 1, 1, "seconds S", "run frames until S seconds of unscaled time have passed", &R::cmdSeconds},
        {"until", 1, -1, "until EXPR [within S]",
         "run frames until EXPR holds, checked after each frame; a frame that ends in a scene load is followed by "
         "the new scene's first frame before the check, so `until scene == N` returns once scene N has run a frame; "
         "a failure if EXPR does not hold within S seconds of unscaled time (default 600)",
         &R::cmdUntil},
        {"press", 1, -1, "press OPERATION [ARG...]",
         "click the active, interactable on-screen button whose binding calls that operation with those arguments "
         "(`press Btn_Play`, `press button 3`, `press Dia_Paused true`; `Class.operation` where a name alone is "
         "ambiguous); the first such button in scene order; no such button is an error. The operation runs at "
         "once, between frames; a scene load it asks for happens at the end of the next frame",
         &R::cmdPress},
        {"call", 1, -1, "call [TARGET] Class.operation [ARG...]",
         "call a public operation directly, at once (a scene load it asks for happens at the end of the next frame)",
         &R::cmdCall},
        {"start", 1, 3, "start [TARGET] Class.sequence", "start a timed sequence by name, as scene content does",
         &R::cmdStart},
        {"joystick", 3, 3, "joystick NAME X Y",
         "hold the named touch joystick at axes (X, Y): a move event every frame, and the kit drives what it is "
         "configured for, until `release`",
         &R::cmdJoystick},
        {"release", 1, 1, "release NAME", "let the joystick go (one move-end event)", &R::cmdRelease},
        {"key", 1, 1, "key back|showme",
         "`back`: the back key goes down and is released in the next frame; `showme`: the \"Show me\" key "
         "(F1 in the window), at once: while the built-in player plays it takes the game back, else it presses "
         "the pause dialog's \"Show me\" button when that is shown. A press of that button hands the game to the "
         "built-in player after the next frame; while it plays, `press`, `tap`, `touch`, `joystick`, `release`, "
         "`tilt` and `key back` are the player's inputs and do nothing",
         &R::cmdKey, checkKey},
        {"tap", 1, 2, "tap X Y | tap TARGET",
         "the primary pointer goes down at screen pixel (X, Y) (origin bottom-left) in the next frame, up in the "
         "one after; with a TARGET, at the centre of an on-screen element or where the main camera sees the "
         "object's centre. Unlike `press`, nothing happens before the next frame runs",
         &R::cmdTap},
        {"touch", 4, 4, "touch ID began|moved|stationary|ended X Y", "a raw touch for the next frame", &R::cmdTouch},
        {"tilt", 3, 3, "tilt X Y Z", "the accelerometer reading from the next frame on", &R::cmdTilt},
        {"set", 2, -1,
         "set flag Owner.field VALUE | set [TARGET] Class.field VALUE | set TARGET position X Y Z | "
         "set TARGET rotation X Y Z | set TARGET active true|false | set [TARGET] Class enabled true|false | "
         "set timescale V",
         "write a class-level flag; write a component field (numbers, booleans, strings, vectors \"X Y Z\", `none` "
         "for a reference); place an object (world position; Euler angles in degrees); activate an object; enable "
         "a component; set the global time scale",
         &R::cmdSet},
        {"ads", 2, 2, "ads fill yes|no",
         "whether the advertising service fills requests (default yes: a requested advert is loaded on the next "
         "frame)",
         &R::cmdAds, checkAds},
        {"let", 2, -1, "let NAME QUERY",
         "remember the query's current value; `$NAME`, `$NAME+N` and `$NAME-N` can then stand for a value (FAIL "
         "lines show the value, not the name)",
         &R::cmdLet, checkLet},
        {"spawn", 4, 6, "spawn TEMPLATE X Y Z [as NAME]",
         "create a copy of a named template at that point (at most 100 spawns in one scenario)", &R::cmdSpawn,
         checkSpawn},
        {"contact", 2, 2, "contact A B",
         "a physical contact between the colliders of A and B begins, reported to both as the physics engine "
         "would",
         &R::cmdContact},
        {"uncontact", 2, 2, "uncontact A B", "that contact ends", &R::cmdUncontact},
        {"trigger", 2, 2, "trigger A B", "A enters the trigger collider of B", &R::cmdTrigger},
        {"hit", 2, 2, "hit A B", "the character controller of A touches the collider of B", &R::cmdHit},
        {"expect", 1, -1, "expect EXPR", "count a pass if EXPR holds, else a failure", &R::cmdExpect},
        {"print", 1, -1, "print EXPR", "print the query's value (or, with an operator, whether EXPR holds)",
         &R::cmdPrint},
        {"hash", 0, 0, "hash", "print a digest of the whole world state (objects, transforms, fields, flags, timers)",
         &R::cmdHash},
        {"content", 1, 1, "content DIR",
         "use the scenes and templates in DIR (relative to the script) instead of the game's; it must come before "
         "the first `load`, and keeps what `prefs` and `platform` set before it",
         &R::cmdContent},
    };
    // The span refers to the static array and copies nothing.
    return commands;
}

// Scans the rows in order and compares whole words with case, so if two rows shared a name the
// later one could not be reached. The pointer leads into the static table, so the caller must not
// free it.
const ScenarioCommand* findScenarioCommand(std::string_view word) {
    for (const ScenarioCommand& c : scenarioCommands())
        if (word == c.name) return &c;
    return nullptr;
}

// Each row's usage is cut into its forms, and each form becomes its own code span, joined by a
// slash: the two forms of prefs end up as two spans in one cell.
std::string scenarioCommandTable() {
    std::string out = "| Command | Effect |\n|---|---|\n";
    for (const ScenarioCommand& c : scenarioCommands()) {
        std::string usage;
        const std::string_view all = c.usage;
        // The loop normally ends at the break after the last form. The bound includes the size
        // itself, so an empty usage would still produce one cell.
        for (std::size_t from = 0; from <= all.size();) {
            const std::size_t bar = all.find(" | ", from);
            const std::string_view form = all.substr(from, bar == std::string_view::npos ? all.npos : bar - from);
            std::string cell;  // a '|' inside a table cell is written \|
            // Unescaped, the bar in "key back|showme" would end the markdown cell early and shift
            // the help text into another column.
            for (char ch : form) cell += ch == '|' ? std::string("\\|") : std::string(1, ch);
            usage += (usage.empty() ? "`" : " / `") + cell + "`";
            if (bar == std::string_view::npos) break;
            // Three is the length of the separator. In "prefs set KEY INT | prefs delete KEY" the
            // bar is found at 17, so the next form starts at 20.
            from = bar + 3;
        }
        // Unlike the usage, the help text goes in unescaped because it is already markdown, so it
        // must contain no bar and no line break.
        out += "| " + usage + " | " + c.help + " |\n";
    }
    return out;
}

}  // namespace hc
