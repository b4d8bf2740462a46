/*
 * Runs a scenario script line by line against a live game world and writes failures, errors and
 * requested output to a stream. runText resets the shared state, builds a world and tokenizes the
 * text; runLine then checks the command's shape, puts in variable values and calls the command's
 * method. The commands work on the same world_, showMe_, vars_, frames_ and result_, and frames
 * advance only through step(). A ScenarioError ends the script, while an expect or until that does
 * not hold is counted and the script goes on. Argument errors are thrown by small helpers, so
 * commands can read their words without passing error codes around.
 */
#include "app/scenario/ScenarioRunner.h"

#include "app/ShowMe.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ServiceAccess.h"
#include "app/scenario/TargetResolver.h"
#include "app/session/WorldDigest.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/ValueParser.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickKit.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/services/AdService.h"
#include "platform/services/Input.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRect.h"

namespace hc {

namespace {

// The result is a double; callers that store a float go through singleNumber for its range check.
// `what` starts the message, so it should read as the subject of "must be a number".
double number(const ScenarioToken& t, const char* what) {
    const auto d = values::number(t.text);
    if (!d) throw ScenarioError(std::string(what) + " must be a number, got \"" + t.text + "\"");
    return *d;
}

// A number for a float setting: refused where it would become infinite.
float singleNumber(const ScenarioToken& t, const char* what) {
    const double d = number(t, what);
    if (!values::fitsFloat(d))
        throw ScenarioError(std::string(what) + " is beyond the range of a number, got \"" + t.text + "\"");
    return static_cast<float>(d);
}

// Both bounds are inclusive. Callers that cast the result to int pass bounds that fit an int,
// which is what makes their cast lossless; keep that in mind when widening a range.
long long integer(const ScenarioToken& t, const char* what, long long min, long long max) {
    const auto i = values::wholeNumber(t.text);
    if (!i || *i < min || *i > max)
        throw ScenarioError(std::string(what) + " must be a whole number from " + std::to_string(min) + " to " +
                            std::to_string(max) + ", got \"" + t.text + "\"");
    return *i;
}

// Only the exact lower-case words count: "True", "1" or "yes" is an error, not false.
bool boolean(const ScenarioToken& t, const char* what) {
    if (t.text == "true") return true;
    if (t.text == "false") return false;
    throw ScenarioError(std::string(what) + " must be true or false, got \"" + t.text + "\"");
}

// Turns the parser's error string into the exception that ends the script, so callers get a
// complete form or do not continue.
TargetForm targetOf(std::span<const ScenarioToken> tokens) {
    std::string error;
    auto form = ScenarioParser::parseTarget(tokens, error);
    if (!form) throw ScenarioError(error);
    return *form;
}

// Drops the quoted flags and keeps the bare words, which is the form button lookup and argument
// conversion take.
std::vector<std::string> texts(std::span<const ScenarioToken> tokens) {
    std::vector<std::string> out;
    for (const ScenarioToken& t : tokens) out.push_back(t.text);
    return out;
}

// Wants three separate tokens. A quoted "1 2 3" is one token and is refused here, while numbers()
// below would split it.
Vec3 vector3(std::span<const ScenarioToken> t, const char* what) {
    if (t.size() != 3) throw ScenarioError(std::string(what) + " needs three numbers X Y Z");
    return Vec3(singleNumber(t[0], what), singleNumber(t[1], what), singleNumber(t[2], what));
}

// Numbers from one token "x y z" / "x,y,z" or from several tokens.
std::vector<float> numbers(std::span<const ScenarioToken> tokens) {
    // The space after each token keeps neighbours apart: without it the words 1 and 2 would read
    // as 12. Commas and parentheses become spaces too, so "(1,2,3)" is read as 1, 2 and 3.
    std::string joined;
    for (const ScenarioToken& t : tokens) joined += t.text + " ";
    for (char& c : joined)
        if (c == ',' || c == '(' || c == ')') c = ' ';
    std::istringstream in(joined);
    std::vector<float> out;
    // Each word is wrapped in a token again so that singleNumber checks it. Empty input gives an
    // empty list, and the callers check the count they need.
    std::string w;
    while (in >> w) out.push_back(singleNumber(ScenarioToken{w}, "each component"));
    return out;
}

}  // namespace

// Only stores its arguments: there is no world until runText builds one. The stream is held by
// reference and must outlive the runner.
ScenarioRunner::ScenarioRunner(ScenarioOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {}

// Defined here, where World and ShowMe are complete types, as the smart pointers that hold them
// need for deletion.
ScenarioRunner::~ScenarioRunner() = default;

// The old world goes before the flags are restored and the log is cleared, so nothing done during
// its destruction can leave a trace in the new run.
void ScenarioRunner::freshStart(const std::filesystem::path& contentDir) {
    world_.reset();
    FlagRegistry::instance().restoreAll();
    gameLog().clear();
    gameLog().setEcho(options_.log);
    makeWorld(contentDir);
}

// Replaces the world and its ShowMe together, dropping ShowMe first. References into the old world
// are dead afterwards. Flags, variables, the frame count and the spawn count are left alone;
// runText and freshStart reset those, which is why `content` can call this in the middle of a
// script.
void ScenarioRunner::makeWorld(const std::filesystem::path& contentDir) {
    showMe_.reset();
    world_.reset();
    WorldOptions o;
    o.contentDir = contentDir;
    o.prefsPath = options_.prefsPath;
    o.frameStep = options_.frameStep;
    o.seed = options_.seed;
    world_ = std::make_unique<World>(o);
    world_->setDeferLoads(true);  // presses and calls between frames load as the game would
    showMe_ = std::make_unique<ShowMe>(options_.seed);
    contentDir_ = contentDir;
}

// Made anew for each use, because it takes the frame count as it is now and refers to a world that
// makeWorld may replace. Do not keep one across a `content` command.
Queries ScenarioRunner::queries() const { return Queries(*world_, frames_, showMe_.get()); }

// While this is true, press, joystick, release, touch, tilt, tap and the keys other than showme
// return at once, without an error and without checking their values. Commands that act on the
// world directly, such as set, call or spawn, still work.
bool ScenarioRunner::botPlays() const { return showMe_ && showMe_->botPlaying(); }

// Advances the game by one frame and returns true when the scene object was replaced during it.
// Only cmdUntil uses the answer.
bool ScenarioRunner::step() {
    // A load replaces the scene object while the old one still exists, so the
    // address tells whether this frame ended in a load.
    const Scene* before = &world_->scene();
    // ShowMe acts on the finished frame. The scene is compared after that, so a replacement made
    // in either call is noticed.
    world_->frame();
    ++frames_;
    showMe_->afterFrame(*world_);
    return &world_->scene() != before;
}

// Ignores whether a frame ended in a load, so the count is exact: `frames 10` runs ten world
// frames, loads included.
void ScenarioRunner::runFrames(std::uint64_t n) {
    for (std::uint64_t i = 0; i < n; ++i) step();
}

// Rounds up to whole frames, so a started frame is run in full. With a step of 0.25, 1.1 seconds
// are 4.4 steps and give 5 frames.
std::uint64_t ScenarioRunner::framesFor(double seconds) const {
    if (seconds < 0) throw ScenarioError("seconds must not be negative");
    // The small subtraction keeps a quotient that rounding left a hair above a whole number from
    // costing one more frame. With a step of 0.25, 1 second becomes 4 - 1e-9 and rounds up to 4; 0
    // seconds give 0.
    const double n = std::ceil(seconds / static_cast<double>(options_.frameStep) - 1e-9);
    // Compared as a double, before the cast: converting a value too large for the integer type
    // would be undefined.
    if (n > static_cast<double>(options_.maxFrames))
        throw ScenarioError("too many frames (at most " + std::to_string(options_.maxFrames) + " per command)");
    return n <= 0 ? 0 : static_cast<std::uint64_t>(n);
}

ScenarioResult ScenarioRunner::runFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(file, ec);
    std::string problem = !std::filesystem::exists(st)        ? "no such scenario file (check the path)"
                          : std::filesystem::is_directory(st) ? "is a directory, not a scenario file (name a .hcs file)"
                                                              : "";
    // Stays empty when the checks above already found a problem, so the one test below covers both
    // that case and a failed read.
    std::optional<std::string> text;
    if (problem.empty()) text = RegularFile::read(file, "a scenario file (a .hcs file)", problem);
    if (!text) {
        out_ << file.string() << ":1: error: " << problem << "\n";
        return {0, 1};
    }
    // The script's own directory becomes the base for the relative path in a `content` command.
    return runText(*text, file.string(), file.parent_path());
}

// Everything a script can change in the runner is reset first, so one runner can run several
// scripts in turn. The result counts expectations that held and those that did not; an error adds
// one failure and ends the run.
ScenarioResult ScenarioRunner::runText(const std::string& text, const std::string& label,
                                       const std::filesystem::path& baseDir) {
    result_ = {};
    vars_.clear();
    frames_ = 0;
    loaded_ = false;
    ranCommand_ = false;
    spawns_ = 0;
    baseDir_ = baseDir;
    // The first world has an empty content directory. It exists before the first line so that
    // commands can use world_ without a check; `content` replaces it.
    freshStart({});
    // An editor's UTF-8 byte-order mark is not part of the first command.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // Only a mark at the very start is removed, by its length of three bytes. In the loop below,
    // "a\rb" becomes two lines.
    std::string lines = text.compare(0, kBom.size(), kBom) == 0 ? text.substr(kBom.size()) : text;
    // Lines end with LF, CR LF or a lone CR (old editors): each is one line end.
    for (std::size_t at = lines.find('\r'); at != std::string::npos; at = lines.find('\r', at + 1))
        if (at + 1 == lines.size() || lines[at + 1] != '\n') lines[at] = '\n';
    // The CR of a CR LF pair was left in place, so it is still at the end of the line that reaches
    // the lexer.
    std::istringstream in(lines);
    std::string line;
    int number = 0;
    bool ended = false;
    while (!ended && std::getline(in, line)) {
        // Counted before anything can skip the line, so blank lines are included and the number
        // matches what an editor shows.
        ++number;
        const std::string where = label + ":" + std::to_string(number) + ": ";
        try {
            std::string error;
            auto tokens = ScenarioLexer::tokenize(line, error);
            if (!tokens) throw ScenarioError(error);
            // A line without tokens does not set ranCommand_, so a script made only of such lines
            // ends up in the "empty" error below.
            if (tokens->empty()) continue;
            ranCommand_ = true;
            runLine(std::move(*tokens), where);
        } catch (const ScenarioError& e) {
            out_ << where << "error: " << ScenarioParser::clipped(e.what()) << "\n";
            ++result_.failed;
            // Later lines were written for a state this line failed to reach, so their results
            // would mean nothing.
            ended = true;
        } catch (const std::exception& e) {
            out_ << where << "error: the game failed while running this line: " << ScenarioParser::clipped(e.what())
                 << "\n";
            ++result_.failed;
            ended = true;
        }
    }
    // A run that ended in an error is excluded, so it gets one error line and not two.
    if (!ended && !ranCommand_) {
        out_ << label << ":1: error: the scenario is empty: it has no commands, so it checks nothing "
             << "(write at least one `expect`)\n";
        ++result_.failed;
    }
    world_.reset();
    gameLog().setEcho(false);
    return result_;
}

// Replaces each unquoted $NAME, $NAME+N or $NAME-N in place, one token for one token, so the
// argument count checked earlier still holds. Each token is visited once: a value that itself
// starts with '$' is not expanded again. A lone "$" is left as it is.
void ScenarioRunner::substitute(std::vector<ScenarioToken>& tokens) const {
    // The command word is not replaced, and for `let` neither is the name being set; otherwise
    // `let $a ...` would use the old value of a as the new name.
    const std::size_t from = (!tokens.empty() && tokens[0].text == "let") ? 2 : 1;
    for (std::size_t i = from; i < tokens.size(); ++i) {
        ScenarioToken& t = tokens[i];
        if (t.quoted || t.text.size() < 2 || t.text[0] != '$') continue;
        std::string name = t.text.substr(1);
        double delta = 0;
        // The first sign splits the word. With coins at 10, "$coins+5" gives the name coins and
        // the offset 5, so the token becomes 15; "$coins-5" gives 5.
        const auto sign = name.find_first_of("+-");
        if (sign != std::string::npos) {
            delta = number(ScenarioToken{name.substr(sign + 1)}, "the offset after $NAME");
            if (name[sign] == '-') delta = -delta;
            name = name.substr(0, sign);
        }
        const auto it = vars_.find(name);
        if (it == vars_.end()) throw ScenarioError("$" + name + " is not set (set it first: let " + name + " QUERY)");
        const Answer& a = it->second;
        if (sign != std::string::npos) {
            if (a.kind != Answer::Kind::Number)
                throw ScenarioError("$" + name + " is not a number: no offset possible");
            // The `single` mark of the stored answer is passed on with the sum, so the result is
            // written as the same sort of number as the original.
            t.text = Answer::ofNumber(a.number + delta, a.single).raw();
            t.quoted = false;
            continue;
        }
        t.text = a.raw();
        // Quoted tokens are not taken as operators or keywords, so a stored string that happens to
        // read "==" or "none" stays plain data. Numbers and empty references stay unquoted.
        t.quoted = a.kind == Answer::Kind::String || a.kind == Answer::Kind::Vector ||
                   (a.kind == Answer::Kind::Reference && a.ref.get());
    }
}

// Takes the tokens by value because they are changed in place. line.args points into this local
// vector, so a command must not keep the span after it returns.
void ScenarioRunner::runLine(std::vector<ScenarioToken> tokens, const std::string& where) {
    // The shape is checked on the words as written, before substitution. Commands index their
    // arguments without checking and rely on this step, so a new command needs its argument count
    // known to checkCommand.
    const std::string problem = ScenarioParser::checkCommand(tokens);
    if (!problem.empty()) throw ScenarioError(problem);
    // The pointer is used below without a null test, because checkCommand has already accepted the
    // command word.
    const ScenarioCommand* command = findScenarioCommand(tokens[0].text);
    substitute(tokens);
    ScenarioLine line;
    line.args = std::span<const ScenarioToken>(tokens).subspan(1);
    line.where = where;
    // FAIL lines show the expectation with each $NAME replaced by its value.
    line.written = ScenarioParser::written(line.args);
    (this->*command->run)(line);
}

// An expectation that does not hold is counted and the script continues; a malformed expression or
// a query that cannot be answered throws and ends it.
void ScenarioRunner::cmdExpect(const ScenarioLine& line) {
    std::string error;
    auto e = ScenarioParser::parseExpression(line.args, error);
    if (!e) throw ScenarioError(error);
    std::string actual;
    if (queries().holds(*e, actual)) {
        ++result_.passed;
        return;
    }
    ++result_.failed;
    out_ << line.where << "FAIL: " << ScenarioParser::clipped(line.written)
         << " (actual: " << ScenarioParser::clipped(actual) << ")\n";
}

// Leaves result_ alone: a comparison that is false is only shown, not counted as a failure. A bad
// query is still an error.
void ScenarioRunner::cmdPrint(const ScenarioLine& line) {
    std::string error;
    auto e = ScenarioParser::parseExpression(line.args, error);
    if (!e) throw ScenarioError(error);
    // The answer first: a query that fails prints only its error line.
    if (e->op == CompareOp::None) {
        const std::string shown = queries().evaluate(e->query).shown();
        out_ << line.where << line.written << " = " << shown << "\n";
        return;
    }
    std::string actual;
    // Evaluated before any output, for the same reason as above: if it throws, no half-written
    // line is left.
    const bool ok = queries().holds(*e, actual);
    out_ << line.where << line.written << " is " << (ok ? "true" : "false") << " (actual: " << actual << ")\n";
}

void ScenarioRunner::cmdFrames(const ScenarioLine& line) {
    runFrames(static_cast<std::uint64_t>(
        integer(line.args[0], "the frame count", 0, static_cast<long long>(options_.maxFrames))));
}

void ScenarioRunner::cmdSeconds(const ScenarioLine& line) { runFrames(framesFor(number(line.args[0], "the seconds"))); }

// Loads at once, without running a frame or changing the frame count.
void ScenarioRunner::cmdLoad(const ScenarioLine& line) {
    World& w = *world_;
    // The upper bound only keeps the cast to int lossless; whether the scene exists is decided by
    // the catalogue lookup that follows.
    const int index = static_cast<int>(integer(line.args[0], "the scene index", 0, 1000000));
    if (!w.catalogue().byIndex(index))
        throw ScenarioError("scene index " + std::to_string(index) + " is not in the catalogue (0.." +
                            std::to_string(w.catalogue().size() - 1) + ")");
    w.loadSceneNow(index);
    if (!w.loadErrors().empty()) {
        std::string all;
        for (const std::string& e : w.loadErrors()) all += "\n  " + e;
        throw ScenarioError("scene " + std::to_string(index) + " has content errors:" + all);
    }
    // From here on `content` is refused, because it would throw away the world this scene was
    // loaded into.
    loaded_ = true;
}

// The first word names what the button is bound to and the rest are the arguments of that binding.
// Finding no match is an error that lists what could be pressed, so a script cannot go on past a
// press that did nothing.
void ScenarioRunner::cmdPress(const ScenarioLine& line) {
    if (botPlays()) return;
    const std::span<const ScenarioToken> args = line.args;
    const std::vector<std::string> callArgs = texts(args.subspan(1));
    Button* b = Queries::pressableButton(world_->scene(), args[0].text, callArgs);
    if (!b)
        throw ScenarioError("no active, interactable button bound to \"" + ScenarioParser::written(args) +
                            "\" (pressable now: " + Queries::pressableList(world_->scene()) + ")");
    std::string error;
    // A button that was found can still refuse the press; its reason ends the script.
    if (!b->press(&error)) throw ScenarioError(error);
}

void ScenarioRunner::cmdCall(const ScenarioLine& line) { callOrStart(line.args, false); }
void ScenarioRunner::cmdStart(const ScenarioLine& line) { callOrStart(line.args, true); }

// Stores the answer, not the query, so a number keeps its value when the game changes later.
// Setting the same name again replaces it.
void ScenarioRunner::cmdLet(const ScenarioLine& line) {
    vars_[line.args[0].text] = queries().evaluate(line.args.subspan(1));
}

void ScenarioRunner::cmdJoystick(const ScenarioLine& line) {
    if (botPlays()) return;
    const auto& a = line.args;
    requireService<JoystickKit>(*world_, "joystick")
        .hold(a[0].text, Vec2(singleNumber(a[1], "X"), singleNumber(a[2], "Y")));
}

void ScenarioRunner::cmdRelease(const ScenarioLine& line) {
    if (botPlays()) return;
    requireService<JoystickKit>(*world_, "release").release(line.args[0].text);
}

void ScenarioRunner::cmdKey(const ScenarioLine& line) {
    // Handled before the botPlays() test below, since this key has to work while the built-in
    // player has the game.
    if (line.args[0].text == "showme") {
        // The "Show me" key: takes the game back from the built-in player, else
        // presses the pause dialog's "Show me" button when it is shown.
        if (botPlays()) {
            showMe_->takeBack(*world_);
            return;
        }
        // A missing button, or one that cannot be pressed now, makes the key do nothing. This
        // differs from cmdPress, where it is an error.
        SceneObject* o = world_->scene().findByName(ShowMe::kButtonName);
        Button* b = o ? o->get<Button>() : nullptr;
        std::string error;
        if (b && b->pressable() && !b->press(&error)) throw ScenarioError(error);
        return;
    }
    if (botPlays()) return;
    // Any argument other than showme that gets this far queues the back key.
    requireService<Input>(*world_, "key").queueBackKey();
}

// Takes ID PHASE X Y. The touch is put together completely before it is queued, so a bad phase or
// coordinate queues nothing.
void ScenarioRunner::cmdTouch(const ScenarioLine& line) {
    if (botPlays()) return;
    const auto& a = line.args;
    Touch t;
    t.id = static_cast<int>(integer(a[0], "the touch id", 0, 1000));
    const std::string& p = a[1].text;
    if (p == "began") t.phase = TouchPhase::Began;
    else if (p == "moved")
        t.phase = TouchPhase::Moved;
    else if (p == "stationary")
        t.phase = TouchPhase::Stationary;
    else if (p == "ended")
        t.phase = TouchPhase::Ended;
    else
        throw ScenarioError("unknown touch phase \"" + p + "\" (began, moved, stationary or ended)");
    t.position = Vec2(singleNumber(a[2], "X"), singleNumber(a[3], "Y"));
    requireService<Input>(*world_, "touch").queueTouch(t);
}

void ScenarioRunner::cmdTilt(const ScenarioLine& line) {
    if (botPlays()) return;
    requireService<Input>(*world_, "tilt").setAcceleration(vector3(line.args, "tilt"));
}

// Both sizes start at 1, so a zero or negative screen is refused. Unlike the input commands, this
// works while the built-in player has the game.
void ScenarioRunner::cmdScreen(const ScenarioLine& line) {
    requireService<Screen>(*world_, "screen")
        .setSize(static_cast<int>(integer(line.args[0], "the width", 1, 100000)),
                 static_cast<int>(integer(line.args[1], "the height", 1, 100000)));
}

// Any word other than android switches Android off.
void ScenarioRunner::cmdPlatform(const ScenarioLine& line) { world_->setAndroid(line.args[0].text == "android"); }

// A first word other than `set` deletes the key. A write the store refuses ends the script, so
// later lines do not run on a preference that was not saved.
void ScenarioRunner::cmdPrefs(const ScenarioLine& line) {
    const auto& a = line.args;
    PrefStore& prefs = world_->prefs();
    const bool ok = a[0].text == "set"
                        ? prefs.setInt(a[1].text,
                                       static_cast<int>(integer(a[2], "the preference value", INT32_MIN, INT32_MAX)))
                        : prefs.deleteKey(a[1].text);
    if (!ok) throw ScenarioError("the preference store refused the write: " + prefs.lastError());
}

// Only the second word is read: `yes` turns fill on and anything else turns it off.
void ScenarioRunner::cmdAds(const ScenarioLine& line) {
    requireService<AdService>(*world_, "ads").setFill(line.args[1].text == "yes");
}

// Each object is named by exactly one word here, unlike in `set` or `call`, where the target may
// take two. The final `true` begins the contact; cmdUncontact makes the same call with `false`.
void ScenarioRunner::cmdContact(const ScenarioLine& line) {
    world_->scene().physics().simulateContact(objectAt(line.args.first(1)), objectAt(line.args.subspan(1, 1)), true);
}

void ScenarioRunner::cmdUncontact(const ScenarioLine& line) {
    world_->scene().physics().simulateContact(objectAt(line.args.first(1)), objectAt(line.args.subspan(1, 1)), false);
}

void ScenarioRunner::cmdTrigger(const ScenarioLine& line) {
    world_->scene().physics().simulateTrigger(objectAt(line.args.first(1)), objectAt(line.args.subspan(1, 1)));
}

void ScenarioRunner::cmdHit(const ScenarioLine& line) {
    world_->scene().physics().simulateControllerHit(objectAt(line.args.first(1)), objectAt(line.args.subspan(1, 1)));
}

// The frame count goes into the call along with the world, so hashes are best compared at the same
// frame of two runs.
void ScenarioRunner::cmdHash(const ScenarioLine& line) {
    out_ << line.where << "hash " << WorldDigest::hex(WorldDigest::compute(*world_, frames_)) << "\n";
}

// Runs frames until the expression holds, and counts as one expectation, passed or failed. The
// check comes after a frame, so a condition that is already true still costs at least one.
void ScenarioRunner::cmdUntil(const ScenarioLine& line) {
    const std::span<const ScenarioToken> args = line.args;
    double limit = 600;
    std::span<const ScenarioToken> expr = args;
    // Needs at least one query word before `within`, and a quoted "within" is part of the query.
    // `until QUERY within 5` leaves QUERY as the expression and 5 as the limit in seconds; without
    // it the limit is 600.
    if (args.size() >= 3 && !args[args.size() - 2].quoted && args[args.size() - 2].text == "within") {
        limit = number(args.back(), "the time after within");
        expr = args.first(args.size() - 2);
    }
    std::string error;
    auto e = ScenarioParser::parseExpression(expr, error);
    if (!e) throw ScenarioError(error);
    // The limit is subject to the per-command frame cap, so one that is too long is an error
    // before any frame runs. A limit of 0 gives no frames and a FAIL with "not checked".
    const std::uint64_t maxFrames = framesFor(limit);
    std::string actual = "not checked";
    std::string lastError;
    for (std::uint64_t i = 0; i < maxFrames; ++i) {
        // A frame that ends in a load is followed by the new scene's first frame before the check.
        if (step() && i + 1 < maxFrames) continue;
        try {
            if (queries().holds(*e, actual)) {
                ++result_.passed;
                return;
            }
            // Only the latest check matters at the end: if it could be answered, running out of
            // time is a counted FAIL; if it threw, it is an error that ends the script.
            lastError.clear();
        } catch (const ScenarioError& err) {
            lastError = err.what();  // the target may appear later: keep running
        }
    }
    if (!lastError.empty()) throw ScenarioError("until " + line.written + ": " + lastError);
    ++result_.failed;
    out_ << line.where << "FAIL: until " << ScenarioParser::clipped(line.written)
         << " (actual: " << ScenarioParser::clipped(actual) << ")\n";
}

// Resolved in the scene as it is now. The reference is meant for immediate use, since a frame or a
// load may remove the object.
SceneObject& ScenarioRunner::objectAt(std::span<const ScenarioToken> tokens) const {
    return TargetResolver(world_->scene()).object(targetOf(tokens));
}

// Handles [TARGET] Class.member [ARGS]. It finds the member word first, takes the words before it
// as the target and those after it as arguments, then settles which component to use. Operations
// and sequences share all of this but the last step.
void ScenarioRunner::callOrStart(std::span<const ScenarioToken> args, bool sequence) {
    const char* what = sequence ? "sequence" : "operation";
    // The Class.member word: at most two target words come before it.
    std::size_t at = args.size();
    const ClassInfo* info = nullptr;
    std::string member;
    // In `call @Player SoundSource.play`, word 0 has no dot and is passed over; word 1 names the
    // class and its operation, so at becomes 1, the target is @Player and no arguments remain.
    // Setting info ends the loop.
    for (std::size_t i = 0; i < args.size() && i < 3 && !info; ++i) {
        if (args[i].quoted) continue;
        const std::string& t = args[i].text;
        const auto dot = t.find('.');
        // Words starting with '@', '=' or '/' are targets whatever dots they contain. A dotted
        // word whose front part is not a registered class is also passed over, as it may be part
        // of a path.
        if (dot == std::string::npos || t[0] == '@' || t[0] == '=' || t[0] == '/') continue;
        const ClassInfo* c = ClassRegistry::instance().find(t.substr(0, dot));
        if (!c) continue;
        member = t.substr(dot + 1);
        const bool has = sequence ? c->sequence(member) != nullptr : c->operation(member) != nullptr;
        if (!has) {
            std::string names;
            if (sequence)
                for (const SequenceInfo& s : c->sequences) names += (names.empty() ? "" : ", ") + s.name;
            else
                for (const OperationInfo& o : c->operations) names += (names.empty() ? "" : ", ") + o.name;
            // A Class.field target word for the object comes first: keep looking after it.
            if (c->field(member) && i + 1 < args.size()) continue;
            throw ScenarioError("class " + c->name + " has no " + what + " \"" + member + "\" (" + what +
                                "s: " + (names.empty() ? "none" : names) + ")");
        }
        info = c;
        at = i;
    }
    if (!info)
        throw ScenarioError(std::string("no Class.") + what + " word in \"" + ScenarioParser::written(args) +
                            "\" (like " + (sequence ? "GameDialogs.ShowLater" : "SoundSource.play") +
                            "; the class must be registered)");
    const std::span<const ScenarioToken> target = args.first(at);
    const std::span<const ScenarioToken> rest = args.subspan(at + 1);
    // Null for a sequence, which therefore needs a component below. For an operation it was
    // already found in the loop.
    const OperationInfo* op = sequence ? nullptr : info->operation(member);
    Component* self = nullptr;
    // A static operation is called with a null component, and words before it are not resolved.
    if (!op || !op->isStatic) {
        if (!target.empty()) {
            SceneObject& o = objectAt(target);
            // Compares the address of the class record, so only a component of exactly this class
            // matches. If the object has several, the last one is used.
            for (const auto& c : o.components())
                if (&c->classInfo() == info) self = c.get();
            if (!self) throw ScenarioError("object \"" + o.path() + "\" has no " + info->name + " component");
        } else {
            // Without a target, a Class target is built by hand. Its index stays at -1, which for
            // a class means the only one, and `written` is filled in as the parser would do it.
            TargetForm form;
            form.main.kind = TargetAtom::Kind::Class;
            form.main.text = info->name;
            form.written = info->name;
            self = &TargetResolver(world_->scene()).component(form);
        }
    }
    if (sequence) {
        if (!rest.empty()) throw ScenarioError("a sequence takes no arguments");
        if (!self->startSequence(member)) throw ScenarioError(info->name + "." + member + " did not start");
        return;
    }
    ValueList values;
    std::string error;
    // Words are converted to the declared parameter types before the call, so a wrong count or
    // type is reported without the operation having run.
    if (!convertArguments(texts(rest), op->params, values, error, info->name + "." + member))
        throw ScenarioError(error);
    if (!op->call(self, values, error)) throw ScenarioError(info->name + "." + member + ": " + error);
}

// Turns the words after a field or flag name into a value of its kind. Scalars take exactly one
// word; vectors and colours may be one quoted word or several; references take a target.
Value ScenarioRunner::fieldValue(const FieldInfo& f, std::span<const ScenarioToken> value) const {
    const std::string label = "the value of " + f.name;
    const auto one = [&]() -> const ScenarioToken& {
        if (value.size() != 1) throw ScenarioError(label + " is one word (quote it if it has spaces)");
        return value[0];
    };
    switch (f.kind) {
        case FieldKind::Bool: return Value(boolean(one(), label.c_str()));
        case FieldKind::Int: return Value(static_cast<int>(integer(one(), label.c_str(), INT32_MIN, INT32_MAX)));
        case FieldKind::Float: return Value(singleNumber(one(), label.c_str()));
        case FieldKind::String: return Value(one().text);
        case FieldKind::Template: return Value(TemplateRef{one().text});
        case FieldKind::Sound: return Value(SoundClip{one().text});
        case FieldKind::Material: return Value(MaterialName{one().text});
        case FieldKind::Vec3: {
            const std::vector<float> n = numbers(value);
            if (n.size() != 3) throw ScenarioError(label + " is a vector: write \"X Y Z\"");
            return Value(Vec3(n[0], n[1], n[2]));
        }
        case FieldKind::Color: {
            // All four components are required: there is no default for the last one.
            const std::vector<float> n = numbers(value);
            if (n.size() != 4) throw ScenarioError(label + " is a colour: write \"R G B A\"");
            return Value(Color{n[0], n[1], n[2], n[3]});
        }
        case FieldKind::Object:
        case FieldKind::ComponentRef: {
            // The bare word none clears the reference; a quoted "none" is looked up as a target
            // like any other word.
            if (value.size() == 1 && !value[0].quoted && value[0].text == "none") return Value(ObjectRef{});
            SceneObject& o = objectAt(value);
            // A component reference is stored as its object, so this is where an object lacking
            // the needed component is turned down. A field without an `accepts` function takes any
            // object.
            if (f.kind == FieldKind::ComponentRef && f.accepts && !f.accepts(o))
                throw ScenarioError("object \"" + o.path() + "\" has no " + (f.refClass ? f.refClass() : "") +
                                    " component for " + f.name);
            return Value(ObjectRef(&o));
        }
        case FieldKind::IntArray:
        case FieldKind::List: break;
    }
    throw ScenarioError(f.name + " is a " + kindName(f.kind) + ": lists cannot be set from a scenario");
}

// The forms are tried in a fixed order, with the fixed keywords before Class.field. Apart from
// timescale and flag, keywords are found by counting back from the end, because the target in
// front may have one word or more.
void ScenarioRunner::cmdSet(const ScenarioLine& line) {
    const std::span<const ScenarioToken> args = line.args;
    World& w = *world_;
    const std::size_t n = args.size();
    // A quoted word reads as empty here, so it cannot be mistaken for a keyword such as flag or
    // active.
    const auto word = [&](std::size_t i) -> std::string { return args[i].quoted ? "" : args[i].text; };
    if (word(0) == "timescale" && n == 2) {
        w.setTimeScale(singleNumber(args[1], "the time scale"));
        return;
    }
    if (word(0) == "flag") {
        if (n != 3) throw ScenarioError("usage: set flag Owner.field VALUE");
        const FlagInfo* f = FlagRegistry::instance().find(args[1].text);
        if (!f) throw ScenarioError("unknown flag \"" + args[1].text + "\"");
        // A stand-alone field description with just a name and a kind lets flags use the same
        // conversion as component fields.
        FieldInfo shape;
        shape.name = f->name;
        shape.kind = f->kind;
        if (!f->set(fieldValue(shape, args.subspan(2))))
            throw ScenarioError("flag " + f->name + " takes a " + kindName(f->kind));
        return;
    }
    // In `set @Player position 1 2 3` n is 5, so word 1 is the keyword, the one word before it is
    // the target and the last three are the vector. Requiring 5 leaves at least one word for the
    // target.
    if (n >= 5 && (word(n - 4) == "position" || word(n - 4) == "rotation")) {
        SceneObject& o = objectAt(args.first(n - 4));
        // The temporary string behind c_str() lives until the end of this statement, long enough
        // for vector3 to use it in a message.
        const Vec3 v = vector3(args.subspan(n - 3), word(n - 4).c_str());
        if (word(n - 4) == "position") o.setPosition(v);
        else
            o.setEulerAngles(v);
        return;
    }
    if (n >= 3 && word(n - 2) == "active") {
        objectAt(args.first(n - 2)).setActive(boolean(args[n - 1], "active"));
        return;
    }
    if (n >= 2 && word(n - 2) == "enabled") {
        const bool on = boolean(args[n - 1], "enabled");
        // Resolves to a component, while `active` above works on the whole object.
        TargetResolver(w.scene()).component(targetOf(args.first(n - 2))).setEnabled(on);
        return;
    }
    // [TARGET] Class.field VALUE...: the field written is the last Class.field word naming a
    // registered field with a value after it, so a target may itself be Class.field
    // (`set CarController.destinationpoint MapMarker.isActive true`).
    std::optional<std::size_t> at;
    // There is no break, so a later match replaces an earlier one. With
    // CarController.destinationpoint, MapMarker.isActive and true, words 0 and 1 both match and at
    // ends as 1. Word 2 is not tried, since a value must follow the field.
    for (std::size_t i = 0; i + 1 < n && i < 4; ++i) {
        std::string error;
        const auto atom = ScenarioParser::parseAtom(args[i], error);
        if (!atom || atom->kind != TargetAtom::Kind::Class || atom->field.empty()) continue;
        const ClassInfo* info = ClassRegistry::instance().find(atom->text);
        if (info && info->field(atom->field)) at = i;
    }
    if (at) {
        const std::size_t i = *at;
        // The target includes the field word itself, so the resolver returns both the component
        // and the field's description; everything after that word is the value.
        const TargetResolver::Field f = TargetResolver(w.scene()).field(targetOf(args.first(i + 1)));
        if (!f.info->set(*f.component, fieldValue(*f.info, args.subspan(i + 1))))
            throw ScenarioError(f.component->className() + "." + f.info->name + " does not take that value (it is a " +
                                kindName(f.info->kind) + ")");
        return;
    }
    throw ScenarioError("cannot tell what to set in \"set " + ScenarioParser::written(args) +
                        "\" (usage: set [TARGET] Class.field VALUE, set TARGET position|rotation X Y Z, "
                        "set TARGET active true|false, set [TARGET] Class enabled true|false, set flag Owner.field "
                        "VALUE, set timescale V)");
}

// Takes either X Y or a target, and turns a target into a screen point by its rectangle or through
// the main camera.
void ScenarioRunner::cmdTap(const ScenarioLine& line) {
    if (botPlays()) return;
    const std::span<const ScenarioToken> args = line.args;
    Input& input = requireService<Input>(*world_, "tap");
    double x = 0, y = 0;
    if (args.size() == 2 && !args[0].quoted && !args[1].quoted) {
        bool numeric = true;
        // Two unquoted words may also be a two-word target, so a failed number is not an error
        // here: it only sends the words on to the target lookup.
        try {
            x = number(args[0], "X");
            y = number(args[1], "Y");
        } catch (const ScenarioError&) {
            numeric = false;
        }
        if (numeric) {
            input.queueTap(Vec2(static_cast<float>(x), static_cast<float>(y)));
            return;
        }
    }
    SceneObject& o = objectAt(args);
    // An on-screen element is tapped at the centre of its rectangle.
    if (const ScreenRect* rect = o.get<ScreenRect>()) {
        Vec2 centre(0);
        // A quarter of each of the four corners adds up to their average: (0,0), (100,0), (100,40)
        // and (0,40) give (50,20). This also holds for a rotated rectangle.
        for (const Vec2& c : rect->screenCorners()) centre += c * 0.25f;
        input.queueTap(centre);
        return;
    }
    Camera* cam = Camera::main();
    if (!cam)
        throw ScenarioError("tap " + ScenarioParser::written(args) +
                            ": no main camera (an active object tagged MainCamera with a Camera)");
    const Vec3 p = cam->worldToScreenPoint(o.position());
    // A point behind the camera would still project to some screen position, and the tap would
    // land on something unrelated.
    if (p.z <= 0) throw ScenarioError("object \"" + o.path() + "\" is behind the main camera: it cannot be tapped");
    input.queueTap(Vec2(p.x, p.y));
}

// Takes NAME X Y Z and, with six arguments, a new name for the copy in the last one.
void ScenarioRunner::cmdSpawn(const ScenarioLine& line) {
    const std::span<const ScenarioToken> args = line.args;
    // A dot or a slash is refused too, so the name cannot carry a path or an extension of its own.
    const std::string& name = args[0].text;
    // Template names become file names: letters, digits, '_', '-' and spaces only.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' '))
            throw ScenarioError("\"" + name + "\" is not a template name (letters, digits, '_', '-' and spaces)");
    const Vec3 at = vector3(args.subspan(1, 3), "the spawn point");
    // The count is raised before the test: with a maximum of 3, the third spawn runs and the
    // fourth is refused. It covers the whole script and is not reset by `content`.
    if (++spawns_ > options_.maxSpawns)
        throw ScenarioError("more than " + std::to_string(options_.maxSpawns) +
                            " spawns in one scenario (a scenario checks behaviour with a few copies; spawn fewer, "
                            "or split it into several scenarios)");
    SceneObject* o = world_->instantiate(TemplateRef{name}, at, Quat(1, 0, 0, 0));
    // No object means the template is missing or has errors. The library's error list tells the
    // two apart: when it is empty, the message says which file to add.
    if (!o) {
        std::string why;
        for (const ContentError& e : world_->templates().errors(name)) why += "\n  " + e.toString();
        throw ScenarioError("no template \"" + name + "\" in " + world_->templates().directory().string() +
                            (why.empty() ? " (add " + name + ".json there)" : ":" + why));
    }
    // The copy is renamed after it is made, so later lines can tell it from other copies of the
    // same template.
    if (args.size() == 6) o->setName(args[5].text);
}

// Builds a new world over another content directory. Only the platform and the preferences are
// carried over; other settings made on the old world, such as the time scale or the screen size,
// have to be made after this line.
void ScenarioRunner::cmdContent(const ScenarioLine& line) {
    const std::string& dir = line.args[0].text;
    if (loaded_) throw ScenarioError("content must come before the first load (the content directory is fixed then)");
    // An absolute path replaces the base directory when joined. Normalising works on the text
    // alone: "scripts/../content" becomes "content".
    const std::filesystem::path path = (baseDir_ / dir).lexically_normal();
    std::error_code ec;
    if (!std::filesystem::is_directory(path, ec))
        throw ScenarioError("content directory \"" + path.string() +
                            "\" does not exist (it is relative to the script)");
    // Keep what the script already wrote to a temporary store.
    const auto prefs = world_->prefs().all();
    // Read before makeWorld, which destroys the world it comes from.
    const bool android = world_->android();
    makeWorld(path);
    world_->setAndroid(android);
    // With a preference path, the old and the new world are given the same one, so copying is
    // needed only when the path is empty.
    if (options_.prefsPath.empty())
        for (const auto& [k, v] : prefs) world_->prefs().setInt(k, v);
}

}  // namespace hc
