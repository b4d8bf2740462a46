/*
 * Turns JSON controller files into read-only state graphs and plays them, one running state per
 * Animator. ControllerReader checks a file and gathers its problems, readController releases a
 * graph only when there are none, and cachedController shares that graph between animators.
 * ensureLoaded connects the two halves: onCreate, onFrame, play and setBool call it first, so a
 * changed `controller` name takes effect at the next of these calls. After that onFrame advances
 * the state time and takes the first transition that fits.
 */
#include "platform/animation/Animator.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/RegularFile.h"
#include "platform/core/World.h"

namespace hc {

// One parsed graph is shared as const by the animators that use the same file, so anything that
// changes during play must live in Animator. Transitions and defaultState are positions in
// `states`, so that list must keep its order once it has been read.
struct AnimatorController {
    struct State {
        std::string name;
        std::string tag;
        float length = 1;  // seconds
        bool loop = false;
    };
    struct Transition {
        int from = -1;  // state index; -1 = any state
        int to = 0;
        // All pairs must match for the transition to fire; an empty list always matches.
        std::vector<std::pair<std::string, bool>> when;
        bool atEnd = false;
    };
    int defaultState = 0;
    std::vector<std::string> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
};

namespace {

using nlohmann::json;

// Collects the problems of one controller file while it is read.
class ControllerReader {
public:
    explicit ControllerReader(std::string file) : file_(std::move(file)) {}

    // Records the problem and lets reading go on, so one pass can report several. `location` is a
    // path into the JSON such as "/states/2/name", or empty when the whole file is meant.
    void error(std::string location, std::string message, std::string fix) {
        ContentError e;
        e.file = file_;
        e.location = std::move(location);
        e.message = std::move(message);
        e.fix = std::move(fix);
        errors_.push_back(std::move(e));
    }

    // Reports keys of `o` outside `allowed` (typos would otherwise be ignored).
    void onlyKeys(const json& o, const std::string& at, std::initializer_list<const char*> allowed) {
        const std::vector<std::string> names(allowed.begin(), allowed.end());
        // An unknown key counts as a full error, so a single misspelt key makes the whole
        // controller unusable.
        for (const auto& [key, _] : o.items())
            if (std::find(names.begin(), names.end(), key) == names.end())
                error(at + "/" + key, "unknown key \"" + key + "\"", suggestionFix(key, names, "keys here"));
    }

    // The order matters: transitions are resolved against the parameters and states read before
    // them. After an error the result may be only partly filled, so it must not be used unless
    // errors() is empty.
    AnimatorController read(const json& root) {
        AnimatorController ctl;
        if (!root.is_object()) {
            error("", "the controller must be a JSON object", "write {\"default\": ..., \"states\": [...]}");
            return ctl;
        }
        onlyKeys(root, "", {"default", "parameters", "states", "transitions"});
        readParameters(root, ctl);
        readStates(root, ctl);
        std::map<std::string, int, std::less<>> index;
        // Positions are those in ctl.states, not in the JSON list, since invalid entries are
        // skipped. For a duplicate name emplace keeps the first position.
        for (std::size_t i = 0; i < ctl.states.size(); ++i) index.emplace(ctl.states[i].name, static_cast<int>(i));
        const auto def = root.find("default");
        if (def == root.end() || !def->is_string()) {
            error("/default", "missing the default state name", "add \"default\": \"<state name>\"");
        } else if (auto it = index.find(def->get<std::string>()); it == index.end()) {
            error("/default", "default state \"" + def->get<std::string>() + "\" is not a state",
                  "name one of the states listed in \"states\"");
        } else {
            ctl.defaultState = it->second;
        }
        readTransitions(root, ctl, index);
        return ctl;
    }

    [[nodiscard]] std::vector<ContentError>& errors() { return errors_; }

private:
    void readParameters(const json& root, AnimatorController& ctl) {
        const auto ps = root.find("parameters");
        // The list is optional, but without it every name in a "when" is reported as unknown.
        if (ps == root.end()) return;
        if (!ps->is_array()) {
            error("/parameters", "\"parameters\" must be a list of names", "write [\"isWalking\", ...]");
            return;
        }
        for (std::size_t i = 0; i < ps->size(); ++i) {
            const json& p = (*ps)[i];
            const std::string at = "/parameters/" + std::to_string(i);
            if (!p.is_string() || p.get<std::string>().empty())
                error(at, "a parameter must be a non-empty name", "write the flag name as a text");
            else
                ctl.parameters.push_back(p.get<std::string>());
        }
    }

    void readStates(const json& root, AnimatorController& ctl) {
        const auto ss = root.find("states");
        // An empty list is refused, so a controller that loads has at least one state to start in.
        if (ss == root.end() || !ss->is_array() || ss->empty()) {
            error("/states", "missing the list of states", "add \"states\": [{\"name\": \"idle\"}, ...]");
            return;
        }
        std::set<std::string> seen;
        for (std::size_t i = 0; i < ss->size(); ++i) {
            const json& s = (*ss)[i];
            const std::string at = "/states/" + std::to_string(i);
            if (!s.is_object()) {
                error(at, "a state must be an object", "write {\"name\": \"idle\", \"length\": 1}");
                continue;
            }
            onlyKeys(s, at, {"name", "tag", "length", "loop"});
            AnimatorController::State st;
            const auto name = s.find("name");
            if (name == s.end() || !name->is_string() || name->get<std::string>().empty()) {
                error(at + "/name", "a state needs a non-empty name", "add \"name\": \"<state name>\"");
                continue;
            }
            st.name = name->get<std::string>();
            // A duplicate is reported but still added; the error alone is enough to reject the
            // file.
            if (!seen.insert(st.name).second)
                error(at + "/name", "state \"" + st.name + "\" is listed twice", "rename or remove one of them");
            if (const auto t = s.find("tag"); t != s.end()) {
                if (t->is_string()) st.tag = t->get<std::string>();
                else
                    error(at + "/tag", "\"tag\" must be a text", "write \"tag\": \"attack\"");
            }
            if (const auto l = s.find("length"); l != s.end()) {
                // Zero and negative lengths are refused because normalizedTime and onFrame divide
                // by the length.
                if (l->is_number() && l->get<double>() > 0) st.length = l->get<float>();
                else
                    error(at + "/length", "\"length\" must be a number of seconds above 0",
                          "write e.g. \"length\": 1.0");
            }
            if (const auto lp = s.find("loop"); lp != s.end()) {
                if (lp->is_boolean()) st.loop = lp->get<bool>();
                else
                    error(at + "/loop", "\"loop\" must be true or false", "write \"loop\": true");
            }
            // A state with a bad tag, length or loop is kept, so that transitions naming it do not
            // raise follow-on errors.
            ctl.states.push_back(std::move(st));
        }
    }

    void readTransitions(const json& root, AnimatorController& ctl,
                         const std::map<std::string, int, std::less<>>& index) {
        const auto ts = root.find("transitions");
        if (ts == root.end()) return;
        if (!ts->is_array()) {
            error("/transitions", "\"transitions\" must be a list", "write [{\"from\": ..., \"to\": ...}, ...]");
            return;
        }
        for (std::size_t i = 0; i < ts->size(); ++i) {
            const json& t = (*ts)[i];
            const std::string at = "/transitions/" + std::to_string(i);
            if (!t.is_object()) {
                error(at, "a transition must be an object", "write {\"from\": \"idle\", \"to\": \"walk\", ...}");
                continue;
            }
            onlyKeys(t, at, {"from", "to", "when", "atEnd"});
            AnimatorController::Transition tr;
            // Cleared by any problem below, while the remaining keys are still checked so that all
            // faults of this transition are reported together.
            bool ok = true;
            // The word "any" leaves tr.from at -1 and is tested before the state names, so a state
            // called "any" could not be named here as a source.
            const auto from = t.find("from");
            if (from == t.end() || !from->is_string()) {
                error(at + "/from", "missing the state the transition leaves", "add \"from\": \"<state>\" or \"any\"");
                ok = false;
            } else if (from->get<std::string>() != "any") {
                const auto it = index.find(from->get<std::string>());
                if (it == index.end()) {
                    error(at + "/from", "\"" + from->get<std::string>() + "\" is not a state",
                          "name one of the states or \"any\"");
                    ok = false;
                } else {
                    tr.from = it->second;
                }
            }
            const auto to = t.find("to");
            // A missing key, a value that is not text and an unknown name all end up as
            // index.end(), so one message covers the three cases.
            const auto toIt = to != t.end() && to->is_string() ? index.find(to->get<std::string>()) : index.end();
            if (toIt == index.end()) {
                error(at + "/to", "missing or unknown target state", "add \"to\": \"<one of the states>\"");
                ok = false;
            } else {
                tr.to = toIt->second;
            }
            if (const auto w = t.find("when"); w != t.end()) {
                if (!w->is_object()) {
                    error(at + "/when", "\"when\" must map parameter names to true or false",
                          "write \"when\": {\"isWalking\": true}");
                    ok = false;
                } else {
                    for (const auto& [key, v] : w->items()) {
                        const bool known = std::find(ctl.parameters.begin(), ctl.parameters.end(), key) !=
                                           ctl.parameters.end();
                        if (!known) {
                            const std::string guess = closestName(key, ctl.parameters);
                            error(at + "/when/" + key, "\"" + key + "\" is not a parameter",
                                  guess.empty() ? "add it to \"parameters\" or correct the name"
                                                : "did you mean \"" + guess + "\"? (or add it to \"parameters\")");
                            ok = false;
                        } else if (!v.is_boolean()) {
                            error(at + "/when/" + key, "a condition must be true or false",
                                  "write \"" + key + "\": true");
                            ok = false;
                        } else {
                            tr.when.emplace_back(key, v.get<bool>());
                        }
                    }
                }
            }
            if (const auto e = t.find("atEnd"); e != t.end()) {
                if (e->is_boolean()) tr.atEnd = e->get<bool>();
                else {
                    error(at + "/atEnd", "\"atEnd\" must be true or false", "write \"atEnd\": true");
                    ok = false;
                }
            }
            // Testing `ok` first avoids a misleading second message: "when": {"typo": true} leaves
            // tr.when empty, but its own error has already been reported.
            if (ok && tr.when.empty() && !tr.atEnd) {
                error(at, "the transition has no condition and would fire every frame",
                      "add \"when\": {...} or \"atEnd\": true");
                ok = false;
            }
            if (ok) ctl.transitions.push_back(std::move(tr));
        }
    }

    std::string file_;
    std::vector<ContentError> errors_;
};

// Holds either a controller or at least one error, never both.
struct Loaded {
    std::shared_ptr<const AnimatorController> controller;  // null when the file is unusable
    std::vector<ContentError> errors;
};

// Goes through existence, reading, parsing and checking in turn; a failure in one of the first
// three returns at once, as the later stages would have nothing to work on.
Loaded readController(const std::filesystem::path& path) {
    Loaded out;
    ControllerReader reader(path.string());
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        reader.error("", "controller file not found",
                     "create " + path.filename().string() +
                         " under content/animators or correct the Animator's "
                         "\"controller\" name");
        out.errors = std::move(reader.errors());
        return out;
    }
    std::string problem;
    const std::optional<std::string> read = RegularFile::read(path, "an animator controller", problem);
    if (!read) {
        reader.error("", "cannot read the controller: " + problem, "put a readable .json file there");
        out.errors = std::move(reader.errors());
        return out;
    }
    const std::string& s = *read;
    json root;
    try {
        root = json::parse(s);
    } catch (const json::parse_error& e) {
        // Line and column of the byte where parsing stopped.
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i + 1 < e.byte && i < s.size(); ++i) {
            if (s[i] == '\n') {
                ++line;
                column = 1;
            } else
                ++column;
        }
        reader.error("line " + std::to_string(line) + ", column " + std::to_string(column), "not valid JSON",
                     "correct the JSON syntax there");
        out.errors = std::move(reader.errors());
        return out;
    }
    AnimatorController ctl = reader.read(root);
    out.errors = std::move(reader.errors());
    // All or nothing: one error anywhere withholds the controller, which lets Animator use its
    // indices without checking them again.
    if (out.errors.empty()) out.controller = std::make_shared<const AnimatorController>(std::move(ctl));
    return out;
}

// Parsed controllers by file, reread only when the file changes.
const Loaded& cachedController(const std::filesystem::path& path) {
    struct Entry {
        std::filesystem::file_time_type stamp;
        Loaded loaded;
    };
    // Lives for the whole program. Map entries stay in place when others are added, so the
    // returned reference remains valid, but rereading the same path overwrites what it refers to.
    static std::map<std::string, Entry> cache;
    std::error_code ec;
    const auto stamp = std::filesystem::last_write_time(path, ec);
    const auto key = path.string();
    auto it = cache.find(key);
    if (it == cache.end() || it->second.stamp != stamp) {
        // On failure last_write_time returns the minimum time, while the entry stores the zero
        // time. The two never match, so a missing file is tried again at each lookup, whereas a
        // broken but existing file is reread only after it changes.
        Entry e{ec ? std::filesystem::file_time_type{} : stamp, readController(path)};
        it = cache.insert_or_assign(key, std::move(e)).first;
    }
    return it->second.loaded;
}

}  // namespace

// Bypasses the cache, so each call reads the file afresh.
std::vector<ContentError> Animator::validateController(const std::filesystem::path& path) {
    return readController(path).errors;
}

void Animator::ensureLoaded() {
    // The name is remembered even when loading fails, so the errors are logged once instead of
    // every frame. It also means that an edited file does not reach an Animator already holding
    // that name.
    if (loadAttempted_ && loadedName_ == controller) return;
    loadAttempted_ = true;
    loadedName_ = controller;
    // A new name drops everything from the old controller, including flags set earlier; they start
    // as false again.
    ctl_.reset();
    state_.clear();
    stateTime_ = 0;
    bools_.clear();
    if (controller.empty()) return;
    const Loaded& loaded = cachedController(world().contentDir() / "animators" / (controller + ".json"));
    if (!loaded.controller) {
        for (const ContentError& e : loaded.errors)
            debugLog("Animator on \"" + object().path() + "\": controller \"" + controller +
                     "\" unusable: " + e.toString());
        return;
    }
    // Shared ownership keeps this graph alive when the cache later replaces its entry.
    ctl_ = loaded.controller;
    for (const std::string& p : ctl_->parameters) bools_.emplace_back(p, false);
    state_ = ctl_->states[static_cast<std::size_t>(ctl_->defaultState)].name;
}

// Returns -1 both for an unknown name and when no controller is loaded, so callers need only one
// test.
int Animator::stateIndex(const std::string& name) const {
    if (!ctl_) return -1;
    for (std::size_t i = 0; i < ctl_->states.size(); ++i)
        if (ctl_->states[i].name == name) return static_cast<int>(i);
    return -1;
}

float Animator::stateLength() const {
    const int i = stateIndex(state_);
    // The fallback of 1 second gives normalizedTime a usable divisor when there is no current
    // state.
    return i < 0 ? 1.0f : ctl_->states[static_cast<std::size_t>(i)].length;
}

void Animator::play(const std::string& name) {
    // Loading comes first, since a pending load would otherwise replace the requested state with
    // the default one on the next frame.
    ensureLoaded();
    if (stateIndex(name) < 0) {
        debugLog("Animator on \"" + object().path() + "\": no state \"" + name + "\" in controller \"" + controller +
                 "\"" + (ctl_ ? "" : " (the controller did not load)"));
        return;
    }
    // Playing the state that is already current restarts it from time 0.
    state_ = name;
    stateTime_ = 0;
}

void Animator::setBool(const std::string& name, bool value) {
    // Must precede the search: a load that is still due clears bools_ and would lose the value.
    ensureLoaded();
    for (auto& [n, v] : bools_)
        if (n == name) {
            v = value;
            return;
        }
    // Without a controller its load failure has been logged already.
    if (ctl_)
        debugLog("Animator on \"" + object().path() + "\": no parameter \"" + name + "\" in controller \"" +
                 controller + "\"; ignored");
}

// Being const, this cannot trigger a load: after `controller` changes it answers from the old
// flags until a loading call runs. An unknown name gives false without a log entry.
bool Animator::getBool(const std::string& name) const {
    for (const auto& [n, v] : bools_)
        if (n == name) return v;
    return false;
}

// The check for an empty state makes hasTag("") false when nothing is loaded, although currentTag
// would return an equal empty text.
bool Animator::hasTag(const std::string& tag) const { return !state_.empty() && currentTag() == tag; }

std::string Animator::currentTag() const {
    const int i = stateIndex(state_);
    return i < 0 ? std::string() : ctl_->states[static_cast<std::size_t>(i)].tag;
}

// The time is not wrapped for looping states: 2.5 seconds into a looping state of length 1 gives
// 2.5.
float Animator::normalizedTime() const { return state_.empty() ? 0.0f : stateTime_ / stateLength(); }

void Animator::onCreate() { ensureLoaded(); }

void Animator::onFrame() {
    ensureLoaded();
    const float dt = world().time().deltaTime;
    // Skipping zero time also skips the transitions, so a flag set while time stands still takes
    // effect once it moves again.
    if (!ctl_ || dt <= 0) return;
    stateTime_ += dt * speed;
    const int current = stateIndex(state_);
    if (current < 0) return;
    const AnimatorController::State& st = ctl_->states[static_cast<std::size_t>(current)];
    // A looping state never counts as ended, so an "atEnd" transition cannot leave it. With length
    // 0.5, speed 2 and frames of 0.1 s, the time goes 0.2, 0.4, 0.6 and the end is seen on the
    // third frame.
    const bool atEnd = !st.loop && stateTime_ / st.length >= 1;
    for (const AnimatorController::Transition& t : ctl_->transitions) {
        // An "any" transition is skipped when its target is already current; otherwise a flag that
        // stays true, such as "dead", would restart the death state each frame. A transition that
        // names its own state as source may still restart it.
        const bool fromHere = t.from == current || (t.from < 0 && t.to != current);
        if (!fromHere || (t.atEnd && !atEnd)) continue;
        bool hold = true;
        for (const auto& [name, want] : t.when) hold = hold && getBool(name) == want;
        if (!hold) continue;
        state_ = ctl_->states[static_cast<std::size_t>(t.to)].name;
        // Time beyond the end is dropped, not carried over: leaving a 0.5 s state at 0.6 starts
        // the next one at 0. Returning here makes file order the priority when several transitions
        // fit.
        stateTime_ = 0;
        return;
    }
}

static const Registration<Animator> registration("Animator", [](ClassBuilder<Animator>& c) {
    c.field("controller", &Animator::controller);
    c.field("speed", &Animator::speed);
    c.op("play", &Animator::play);
    c.op("setBool", &Animator::setBool);
});

}  // namespace hc
