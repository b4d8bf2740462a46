/*
 * Turns the command line into one run of a subcommand and an exit status. runCli() binds options
 * to local variables, lets CLI11 parse and validate them, makes the checks that involve several
 * options, and then hands over to the runner of the chosen command. For the game itself, play()
 * settles the preference store, the platform and window or headless before it builds the World,
 * since the World is constructed from those choices. Misuse of the command line gives status 2,
 * while 1 stands for work that was started and failed. Results go to standard output and
 * complaints to standard error.
 */
#include "app/Cli.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/HeadlessPlay.h"
#include "app/Replay.h"
#include "app/SceneMap.h"
#include "app/check/ClassList.h"
#include "app/check/ContentCheck.h"
#include "app/check/ContentCheckFormat.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/session/PlayOptions.h"
#include "app/session/Record.h"
#include "flow/SceneTraits.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneCatalogue.h"
#include "platform/core/World.h"
#include "platform/services/PrefStore.h"

// The window front-end defines this when it is linked in; null otherwise.
namespace hc {
// Being weak, the function has a null address when nothing defines it, so compare it with nullptr
// before each call. A returned number is the exit status of a finished window run; an empty
// optional means no window came up, with the reason in whyNot.
extern std::optional<int> runWindow(World& world, const PlayOptions& options, std::string& whyNot)
    __attribute__((weak));
}

namespace hc {

namespace {

// A number option that must be finite and within [lo, hi] (CLI11's range lets NaN through).
CLI::Validator finiteIn(double lo, double hi) {
    // Prints a limit without needless zeros for the help and error texts. std::to_string writes
    // six decimals, so 0.0001 comes as "0.000100" and leaves as "0.0001", while "86400.000000"
    // loses its zeros and then the point. Zeros before the point stay, because trimming ends
    // there.
    const auto text = [](double v) {
        std::string t = std::to_string(v);
        while (t.find('.') != std::string::npos && (t.back() == '0' || t.back() == '.')) {
            const bool dot = t.back() == '.';
            t.pop_back();
            if (dot) break;
        }
        return t;
    };
    const std::string range = text(lo) + " to " + text(hi);
    // CLI11 takes an empty returned string as acceptance and other text as the error. The lambda
    // copies the limits and the range text, because the validator is used after this function has
    // returned.
    return CLI::Validator(
        [=](std::string& in) -> std::string {
            double v = 0;
            if (!CLI::detail::lexical_cast(in, v) || !std::isfinite(v) || v < lo || v > hi)
                return "must be a number from " + range + ", got \"" + in + "\"";
            return {};
        },
        "NUMBER in " + range);
}

// A seed: a whole number from 0 to 2^32 - 1 (CLI11 alone only says it "could not convert" -5).
CLI::Validator seedRange() {
    return CLI::Validator(
        [](std::string& in) -> std::string {
            long long v = 0;
            const char* end = in.data() + in.size();
            // The parse must use up the whole text: "12x" and "1e3" stop early and are refused,
            // and so is "+5", since from_chars takes no plus sign. The wide signed type lets -5
            // and 4294967296 parse and then fail the range test, and a number too long even for
            // that type sets ec.
            const auto [at, ec] = std::from_chars(in.data(), end, v);
            if (in.empty() || ec != std::errc() || at != end || v < 0 || v > 4294967295LL)
                return "must be a whole number from 0 to 4294967295, got \"" + in + "\"";
            return {};
        },
        "SEED in 0 to 4294967295");
}

// Where a session record may be written: a regular file or nothing yet, in a folder that exists.
const CLI::Validator kRecordPath([](std::string& in) -> std::string { return SessionRecord::destinationProblem(in); },
                                 "FILE");

// A preference store path: a regular file or nothing yet, never a directory or device.
const CLI::Validator kStorePath([](std::string& in) -> std::string { return PrefStore::refusal(in); }, "FILE");

// One runner serves the files in the order given and the counts are summed: 5 passed, then 3
// passed and 1 failed, prints "8 passed, 1 failed" and returns 1.
int runScripts(const std::vector<std::string>& files, const ScenarioOptions& options) {
    ScenarioRunner runner(options, std::cout);
    ScenarioResult total;
    for (const std::string& f : files) {
        const ScenarioResult r = runner.runFile(f);
        total.passed += r.passed;
        total.failed += r.failed;
        // Flushing after each file shows its results at once and keeps them if a later file ends
        // the program.
        std::cout.flush();
    }
    std::cout << total.passed << " passed, " << total.failed << " failed\n";
    std::cout.flush();
    return total.failed == 0 ? 0 : 1;
}

// Prints the scenes that could be read even when others had errors. The errors go to the other
// stream, so the list can still be piped, and they turn the status into 1.
int listScenes() {
    std::vector<ContentError> errors;
    const SceneCatalogue catalogue = SceneCatalogue::load(HEROCITY_CONTENT_DIR, errors);
    for (const ContentError& e : errors) std::cerr << "herocity scenes: " << e.toString() << "\n";
    for (const SceneEntry& e : catalogue.entries()) {
        const std::string traits = SceneTraits::from(e).text();
        std::cout << e.index << " " << e.name << " " << e.file << (traits.empty() ? "" : "  " + traits) << "\n";
    }
    return errors.empty() ? 0 : 1;
}

// Exit status of `play --window` when no window can be opened.
constexpr int kNoWindow = 3;

// Takes the options by value because it completes them on the way: the default store, the platform
// and the starting preferences. The status is 2 for a scene outside the catalogue, 1 for one that
// does not load and kNoWindow when a window was demanded but none opened; otherwise it comes from
// the window or the headless run.
int play(PlayOptions options, bool windowOnly) {
    {
        std::vector<ContentError> errors;
        // Looking the scene up before a World exists tells a mistyped index (status 2) from a
        // scene that fails to load (status 1). Catalogue errors are printed but do not stop the
        // run as long as the wanted scene is listed.
        const SceneCatalogue catalogue = SceneCatalogue::load(HEROCITY_CONTENT_DIR, errors);
        for (const ContentError& e : errors) std::cerr << "herocity play: " << e.toString() << "\n";
        if (!catalogue.byIndex(options.scene)) {
            std::cerr << "herocity play: --scene " << options.scene << " is not in the catalogue (0.."
                      << catalogue.size() - 1 << "; see `herocity scenes`)\n";
            return 2;
        }
    }
    // The built-in player plays on a store of its own (removed afterwards): its
    // runs never touch the player's saved progress, and one seed is one game.
    if (options.prefsPath.empty() && !options.bot && !options.botAfter) options.prefsPath = PrefStore::defaultPath();
    // The story runs headless; the built-in player too unless the window is asked for.
    const bool windowAsked = windowOnly || options.frames > 0 || !options.screenshot.empty() || options.fps ||
                             !options.record.empty();
    // --headless and --story rule the window out. With the built-in player it is tried only if
    // some option asks for it: --bot alone runs headless, while --bot with --frames 600 tries a
    // window.
    const bool tryWindow = !options.headless && !options.story && ((!options.bot && !options.botAfter) || windowAsked);
    // The window presents the game as the phone does.
    if (tryWindow && !options.platformGiven && runWindow != nullptr) options.android = true;
    // The store path and the platform must be final here; changing the options later would not
    // reach the World.
    WorldOptions wo;
    wo.prefsPath = options.prefsPath;
    wo.seed = options.seed;
    wo.android = options.android;
    World world(wo);
    // Copied before the scene loads, so that the record holds the preferences as they were before
    // any scene code could change them.
    if (!options.record.empty()) options.startPrefs = world.prefs().all();
    // The index is compared too, so a load that reports success but ends up in a different scene
    // also counts as failed.
    if (!world.loadScene(options.scene) || world.sceneIndex() != options.scene) {
        std::cerr << "herocity play: scene " << options.scene << " could not be loaded:\n";
        for (const std::string& e : world.loadErrors()) std::cerr << "  " << e << "\n";
        return 1;
    }
    if (tryWindow) {
        // This text stands when no front-end is linked in; otherwise runWindow() receives it by
        // reference and can put its own reason there.
        std::string whyNot = "this build has no window front-end";
        if (runWindow != nullptr)
            if (const std::optional<int> status = runWindow(world, options, whyNot)) return *status;
        // Said in one line, then the game runs on without a window.
        std::cerr << "herocity play: no window (" << whyNot << ")" << (windowOnly ? "\n" : ": running headless\n");
        if (windowOnly) return kNoWindow;
    }
    return HeadlessPlay::run(world, options, std::cout);
}

}  // namespace

// The options hold references to the local variables declared here, which therefore have to
// outlive the parse. A new subcommand needs its definition, its name in the list of known commands
// and a branch after the parse.
int runCli(int argc, char** argv) {
    CLI::App app{"Hero City: the game, its scenario runner and content checks"};
    // Exactly one subcommand is required, so a bare call is a parse error.
    app.require_subcommand(1);

    ScenarioOptions script;
    std::vector<std::string> files;
    std::string scriptPrefs;
    double dt = 1.0 / 60.0;
    CLI::App* scriptCmd = app.add_subcommand("script", "Run scenario scripts (headless game tests)");
    // A missing file is reported in its turn and the others still run.
    scriptCmd->add_option("FILE", files, "Scenario files to run, each from a fresh program start")->required();
    scriptCmd->add_option("--prefs", scriptPrefs, "Preference store to use (default: a temporary one per file)")
        ->check(kStorePath);
    scriptCmd->add_option("--seed", script.seed, "Seed of every random range (default 1)")->check(seedRange());
    scriptCmd->add_option("--dt", dt, "Fixed frame step in seconds (default 1/60)")->check(finiteIn(1e-4, 1.0));
    scriptCmd->add_flag("--log", script.log, "Also print the game's debug log lines");

    app.add_subcommand("scenes", "List the scene catalogue: index, name, file and the scene's traits");

    std::string contentDir;
    CLI::App* checkCmd = app.add_subcommand("check",
                                            "Load every scene, template and animator controller; list problems");
    checkCmd->add_option("--content", contentDir, "Content directory (default: the built-in one)")
        ->check(CLI::ExistingDirectory);
    bool formatContent = false;
    std::vector<std::string> formatFiles;
    checkCmd->add_flag("--format", formatContent,
                       "Rewrite content files in the house style instead of checking them (all of them, or FILES)");
    checkCmd->add_option("FILES", formatFiles, "With --format: the files to rewrite")->check(CLI::ExistingFile);

    std::string className;
    CLI::App* classesCmd = app.add_subcommand("classes",
                                              "List component classes: fields, operations, sequences, flags");
    classesCmd->add_option("NAME", className, "One class to show (default: every class)");

    PlayOptions playOptions;
    std::string playPrefs;
    std::string platform = "desktop";
    CLI::App* playCmd = app.add_subcommand("play", "Play the game (a window when there is a display)");
    playCmd->add_option("--scene", playOptions.scene, "Build index of the first scene (default 0)");
    CLI::Option* headless = playCmd->add_flag("--headless", playOptions.headless,
                                              "Run without a window and print the outcome");
    // The option itself is kept because the number cannot tell a typed value from the default. Its
    // count later sets secondsGiven, without which a run of the built-in player gets its own,
    // longer limit.
    CLI::Option* secondsOption = playCmd
                                     ->add_option("--seconds", playOptions.seconds,
                                                  "Headless: seconds to run at most (default 30; 3600 with --bot)")
                                     ->check(finiteIn(0.0, 86400.0));
    CLI::Option* botOption = playCmd->add_flag("--bot", playOptions.bot,
                                               "Headless: the built-in player plays the scene");
    // Parsed into a plain number and copied to the optional only if the option was given, because
    // 0 is a valid value: the built-in player then takes over after the first frame.
    double botAfter = 0;
    CLI::Option* botAfterOption = playCmd
                                      ->add_option(
                                          "--bot-after", botAfter,
                                          "The built-in player takes over after S seconds (as \"Show me\" does)")
                                      ->check(finiteIn(0.0, 86400.0))
                                      ->excludes(botOption);
    playCmd->add_flag("--story", playOptions.story, "Headless: tell the game as a story, a line per event");
    playCmd->add_option("--prefs", playPrefs, "Preference store (default: the player's own; a fresh one with --bot)")
        ->check(kStorePath);
    bool windowOnly = false;
    playCmd
        ->add_flag("--window", windowOnly,
                   "A window or nothing: exit with status 3 instead of running headless when none can open")
        ->excludes(headless);
    playCmd->add_option("--seed", playOptions.seed, "Seed of every random range (default 1)")->check(seedRange());
    // Kept so that play() can tell a chosen platform from the default; an explicit desktop must
    // survive even in the window.
    CLI::Option* platformOption =
        playCmd
            ->add_option("--platform", platform,
                         "The device the game believes it runs on (default: android in the window, desktop headless)")
            ->check(CLI::IsMember({"android", "desktop"}));
    // Zero is refused because play() reads a frame count above 0 as a request for the window.
    CLI::Option* framesOption = playCmd
                                    ->add_option("--frames", playOptions.frames,
                                                 "Window: close after this many frames of 1/60 s")
                                    ->check(CLI::Range(1LL, 100000000LL));
    CLI::Option* screenshotOption = playCmd->add_option("--screenshot", playOptions.screenshot,
                                                        "Window: write the last frame as a PNG when closing");
    CLI::Option* fpsOption = playCmd->add_flag("--fps", playOptions.fps,
                                               "Window: print the frames per second when closing");
    playCmd
        ->add_option("--record", playOptions.record,
                     "Record every input to FILE (see `replay`); headless, the seed, the scene and the frames")
        ->check(kRecordPath);
    std::vector<std::string> keyPresses;
    CLI::Option* keyOption =
        playCmd
            ->add_option("--key", keyPresses,
                         "Window: press KEY before frame FRAME, as the player would (KEY@FRAME; repeatable)")
            ->check([](const std::string& text) -> std::string {
                // Splits at the last @, so the key part may contain one itself. "u@1190" passes,
                // while "@5", "u@", "u" and "u@-1" are refused, as there must be a name before the
                // sign and nothing but digits after it.
                const std::size_t at = text.rfind('@');
                if (at == 0 || at == std::string::npos || at + 1 == text.size() ||
                    text.find_first_not_of("0123456789", at + 1) != std::string::npos)
                    return "--key " + text + ": write KEY@FRAME, a key name and a frame number (for example u@1190)";
                return "";
            });
    std::string replayFile;
    CLI::App* replayCmd = app.add_subcommand("replay", "Replay a recorded session headless and print its digest");
    replayCmd->add_option("FILE", replayFile, "A file written by `play --record FILE`")->required();
    double replayBotAfter = 0;
    CLI::Option* replayBotAfterOption = replayCmd
                                            ->add_option(
                                                "--bot-after", replayBotAfter,
                                                "Replay S seconds of the record, then the built-in player takes over")
                                            ->check(finiteIn(0.0, 86400.0));
    bool playLog = false;
    playCmd->add_flag("--log", playLog, "Also print the game's debug log lines to stderr");

    MapOptions mapOptions;
    CLI::App* mapCmd = app.add_subcommand(
        "map", "Draw a scene from above as SVG (buildings, navigation mesh, routes, places)");
    mapCmd->add_option("--scene", mapOptions.scene, "Build index of the scene to draw")->required();
    mapCmd->add_option("--out", mapOptions.out, "The SVG file to write")->required();
    mapCmd->add_flag("--bot", mapOptions.bot, "Also draw the trail of a run of the built-in player");
    mapCmd->add_option("--seed", mapOptions.seed, "Seed of the bot run (default 1)")->check(seedRange());
    mapCmd->add_option("--seconds", mapOptions.seconds, "Longest bot run in seconds (default 3600)")
        ->check(finiteIn(0.0, 86400.0));

    const std::string first = argc >= 2 ? argv[1] : "";
    // Catches a mistyped command before CLI11 sees it, so the message can name the valid ones.
    // Words starting with a dash go on to the parser, which keeps --help working. A command
    // missing from this list would be refused even though it is defined above.
    if (!first.empty() && first[0] != '-' && first != "script" && first != "scenes" && first != "check" &&
        first != "play" && first != "classes" && first != "map" && first != "replay") {
        std::cerr << "herocity: unknown command \"" << argv[1]
                  << "\" (commands: script, scenes, check, classes, play, map, replay; see herocity --help)\n";
        return 2;
    }
    try {
        // CLI11 reports a help request as an exception derived from ParseError, so the help
        // handlers must come before the general one; otherwise asking for help would return 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Called for the message it prints; its own code is dropped so that each kind of misuse
        // gives the same status 2.
        app.exit(e);
        return 2;
    }

    if (scriptCmd->parsed()) {
        script.prefsPath = scriptPrefs;
        // The step is parsed as a double and narrowed only here, after its range has been checked.
        script.frameStep = static_cast<float>(dt);
        return runScripts(files, script);
    }
    if (app.got_subcommand("scenes")) return listScenes();
    if (checkCmd->parsed()) {
        const std::filesystem::path dir = contentDir.empty() ? std::filesystem::path(HEROCITY_CONTENT_DIR)
                                                             : std::filesystem::path(contentDir);
        if (!formatFiles.empty() && !formatContent) {
            std::cerr << "herocity check: files are given only with --format (herocity check --format FILE...)\n";
            return 2;
        }
        if (formatContent) {
            // This list is separate from the scenario files of the same name above. Left empty, it
            // is filled with the content files of the chosen directory, so --content also decides
            // what a bare --format rewrites.
            std::vector<std::filesystem::path> files(formatFiles.begin(), formatFiles.end());
            if (files.empty()) files = ContentFormat::contentFiles(dir);
            return ContentFormat::rewrite(files, std::cout);
        }
        return ContentCheck(dir, contentDir.empty() ? "content" : contentDir).run(std::cout);
    }
    if (classesCmd->parsed()) return ClassList::run(className, std::cout, std::cerr);
    if (mapCmd->parsed()) return SceneMap::command(mapOptions, std::cerr);
    if (replayCmd->parsed()) {
        // Tests the count and not the value, so --bot-after 0 still hands over instead of being a
        // plain replay.
        if (replayBotAfterOption->count() > 0)
            return Replay::runThenBot(replayFile, replayBotAfter, std::cout, std::cerr);
        return Replay::run(replayFile, std::cout, std::cerr);
    }
    if (playCmd->parsed()) {
        // What only the window does is refused headless, not silently dropped.
        for (const CLI::Option* o : {framesOption, screenshotOption, fpsOption, keyOption})
            if (playOptions.headless && o->count() > 0) {
                std::cerr << "herocity play: " << o->get_name() << " needs the window, which --headless turns off "
                          << "(drop one of them)\n";
                return 2;
            }
        if (playOptions.headless && botAfterOption->count() > 0 && !playOptions.record.empty()) {
            std::cerr << "herocity play: a headless --record holds no hand-over, so it would not replay a "
                      << "--bot-after run (record without --bot-after; `replay FILE --bot-after S` hands over)\n";
            return 2;
        }
        // An empty path is passed on as it is; play() then picks the player's own store, unless
        // the built-in player is to play.
        playOptions.prefsPath = playPrefs;
        playOptions.secondsGiven = secondsOption->count() > 0;
        if (botAfterOption->count() > 0) playOptions.botAfter = botAfter;
        // The headless case has already returned above with its own message, so this one answers
        // for the rest. The optional is true whenever it holds a value, even 0, and has to be
        // filled before this test.
        if (playOptions.botAfter && !playOptions.record.empty()) {
            std::cerr << "herocity play: --bot-after cannot be recorded (a replay would not hand over); "
                      << "record the session and replay it with `herocity replay FILE --bot-after S`\n";
            return 2;
        }
        playOptions.android = platform == "android";
        playOptions.platformGiven = platformOption->count() > 0;
        for (const std::string& k : keyPresses) {
            // The same split as in the validator of --key: "u@1190" becomes the key "u" and the
            // frame 1190.
            const std::size_t at = k.rfind('@');
            playOptions.keys.emplace_back(k.substr(0, at), std::stoll(k.substr(at + 1)));
        }
        // Set before play() builds the World, so log lines written while the scene loads are
        // echoed too.
        gameLog().setEcho(playLog);
        return play(playOptions, windowOnly);
    }
    // Each subcommand has a branch above that returns, so a successful parse does not get this
    // far.
    return 2;
}

}  // namespace hc
