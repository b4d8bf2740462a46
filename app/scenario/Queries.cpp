/*
 * Answers a scenario's questions about the running world and checks the answers against expected
 * values. holds() has evaluate() turn the query into an Answer, then takes a boolean as the
 * verdict or passes the Answer to compare() with the written value. evaluate() tries the first
 * word as a keyword and otherwise reads the tokens as a component field, converted by
 * Answer::fromValue(). The kind of the Answer decides which operators and values compare() accepts
 * and how the Answer prints. Queries that make no sense end in a ScenarioError, so they are never
 * mistaken for a false condition.
 */
#include "app/scenario/Queries.h"

#include "app/ShowMe.h"
#include "app/session/WorldDigest.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/scenario/ScenarioError.h"
#include "app/scenario/ServiceAccess.h"
#include "app/scenario/TargetResolver.h"
#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/ValueParser.h"
#include "platform/core/World.h"
#include "platform/services/AdService.h"
#include "platform/services/Audio.h"
#include "platform/services/Device.h"
#include "platform/services/NativeBridge.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/WorldText.h"

namespace hc {

namespace {

// `exact`: enough digits to read the same double back ($NAME substitution).
std::string formatNumber(double x, bool single, bool exact = false) {
    // `single` marks a number that began as a float and prints it with float precision. A float
    // 0.1 is really 0.10000000149 as a double; it shows as 0.1, and as 0.100000001 when `exact`.
    char buf[64];
    // Whole numbers below 1e15 skip the long formats. A double such as 12345678901 then prints in
    // full through "%.0f", where "%.10g" would give 1.23456789e+10.
    if (exact && !(x == std::floor(x) && std::fabs(x) < 1e15))
        std::snprintf(buf, sizeof buf, single ? "%.9g" : "%.17g",
                      single ? static_cast<double>(static_cast<float>(x)) : x);
    else if (single)
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(static_cast<float>(x)));
    else if (std::isfinite(x) && x == std::floor(x) && std::fabs(x) < 1e15)
        std::snprintf(buf, sizeof buf, "%.0f", x);
    else
        std::snprintf(buf, sizeof buf, "%.10g", x);
    return buf;
}

bool parseDouble(const std::string& t, double& out) {
    const auto d = values::number(t);
    if (d) out = *d;
    return d.has_value();
}

// Exactly one token is accepted, so `3 4` is refused instead of being read as 3.
double numberValue(std::span<const ScenarioToken> value) {
    double d = 0;
    if (value.size() != 1 || !parseDouble(value[0].text, d))
        throw ScenarioError("\"" + ScenarioParser::written(value) + "\" is not a number");
    return d;
}

Vec3 vectorValue(std::span<const ScenarioToken> value) {
    // Tokens are joined and commas and brackets become spaces, so 1 2 3, "1 2 3" and "(1, 2, 3)"
    // all read as the same vector.
    std::string joined;
    for (const ScenarioToken& t : value) joined += t.text + " ";
    for (char& c : joined)
        if (c == ',' || c == '(' || c == ')') c = ' ';
    std::istringstream in(joined);
    std::vector<double> xs;
    std::string word;
    while (in >> word) {
        double d = 0;
        // A bad word keeps its place as NAN. If it were dropped, `1 x 2 3` would pass as the
        // vector 1 2 3.
        if (!parseDouble(word, d)) xs.push_back(NAN);
        else
            xs.push_back(d);
    }
    if (xs.size() != 3 || std::isnan(xs[0]) || std::isnan(xs[1]) || std::isnan(xs[2]))
        throw ScenarioError("\"" + ScenarioParser::written(value) + "\" is not a vector (write X Y Z or \"X Y Z\")");
    return Vec3(static_cast<float>(xs[0]), static_cast<float>(xs[1]), static_cast<float>(xs[2]));
}

// Turns the parser's error string into an exception, so the query code below can use the result
// without checking it.
TargetForm targetOf(std::span<const ScenarioToken> tokens) {
    std::string error;
    auto form = ScenarioParser::parseTarget(tokens, error);
    if (!form) throw ScenarioError(error);
    return *form;
}

const char* kindText(Answer::Kind k) {
    switch (k) {
        case Answer::Kind::Bool: return "a boolean";
        case Answer::Kind::Number: return "a number";
        case Answer::Kind::String: return "a text";
        case Answer::Kind::Vector: return "a vector";
        case Answer::Kind::Reference: return "an object reference";
    }
    return "?";
}

// `className` serves only the error message; the lookup goes by the template type, so the two must
// be kept in step by hand.
template <class C>
C& componentOf(SceneObject& o, const char* className) {
    C* c = o.get<C>();
    if (!c) throw ScenarioError("object \"" + o.path() + "\" has no " + className + " component");
    return *c;
}

}  // namespace

Answer Answer::ofBool(bool b) {
    Answer a;
    a.kind = Kind::Bool;
    a.truth = b;
    return a;
}
// `single` travels with the value because it changes both how the number prints and how compare()
// tests it for equality.
Answer Answer::ofNumber(double x, bool single) {
    Answer a;
    a.kind = Kind::Number;
    a.number = x;
    a.single = single;
    return a;
}
Answer Answer::ofString(std::string s) {
    Answer a;
    a.kind = Kind::String;
    a.text = std::move(s);
    return a;
}
Answer Answer::ofVector(const Vec3& v) {
    Answer a;
    a.kind = Kind::Vector;
    a.vector = v;
    return a;
}
// `o` may be null, which stands for "no object"; raw() prints it as none.
Answer Answer::ofReference(const SceneObject* o) {
    Answer a;
    a.kind = Kind::Reference;
    a.ref = ObjectRef(o);
    return a;
}

// Maps a reflected field value or a flag to one of the five kinds. Floats are marked single.
// Templates, sounds and materials become their names, so a scenario compares them as text, and a
// type not listed falls back to its toString() text.
Answer Answer::fromValue(const Value& v) {
    if (v.is<bool>()) return ofBool(v.as<bool>());
    if (v.is<int>()) return ofNumber(v.as<int>());
    if (v.is<float>()) return ofNumber(v.as<float>(), true);
    if (v.is<std::string>()) return ofString(v.as<std::string>());
    if (v.is<Vec3>()) return ofVector(v.as<Vec3>());
    if (v.is<ObjectRef>()) return ofReference(v.as<ObjectRef>().get());
    if (v.isNone()) return ofReference(nullptr);
    if (v.is<TemplateRef>()) return ofString(v.as<TemplateRef>().name);
    if (v.is<SoundClip>()) return ofString(v.as<SoundClip>().name);
    if (v.is<MaterialName>()) return ofString(v.as<MaterialName>().name);
    return ofString(v.toString());
}

// The plain form, without quotes or escapes. holds() also uses it to suggest a comparison in its
// error message.
std::string Answer::raw() const {
    switch (kind) {
        case Kind::Bool: return truth ? "true" : "false";
        case Kind::Number: return formatNumber(number, single, true);
        case Kind::String: return text;
        case Kind::Vector:
            // Three numbers with spaces between them, a form that vectorValue() can read back.
            return formatNumber(vector.x, true) + " " + formatNumber(vector.y, true) + " " +
                   formatNumber(vector.z, true);
        case Kind::Reference: {
            const SceneObject* o = ref.get();
            return o ? o->path() : "none";
        }
    }
    return {};
}

// The form for reports: numbers are short and texts are quoted, so an empty text shows as "" and a
// line break as \n, keeping the report on one line.
std::string Answer::shown() const {
    if (kind == Kind::Number) return formatNumber(number, single);
    if (kind != Kind::String) return raw();
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Gives the first match in the scene's object order, or null. A button that is bound to the
// operation but not pressable now does not count.
Button* Queries::pressableButton(const Scene& scene, const std::string& op, const std::vector<std::string>& args) {
    for (SceneObject* o : scene.allObjects())
        for (Button* b : o->getAll<Button>())
            if (b->pressable() && b->boundTo(op, args)) return b;
    return nullptr;
}

std::string Queries::pressableList(const Scene& scene) {
    std::string out;
    for (SceneObject* o : scene.allObjects())
        for (Button* b : o->getAll<Button>()) {
            if (!b->pressable()) continue;
            std::string call = b->operation;
            // Arguments are quoted by the lexer's own rules, so that one with a space in it still
            // reads as a single argument.
            for (const std::string& a : b->args) call += " " + ScenarioLexer::quote(a);
            out += (out.empty() ? "" : ", ") + call;
        }
    return out.empty() ? "none" : out;
}

Answer Queries::evaluate(std::span<const ScenarioToken> query) const {
    if (query.empty()) throw ScenarioError("a query is missing");
    // A quoted first word skips the keywords. That way an object whose name is also a keyword,
    // such as "text", can still be the target of a field query.
    if (!query[0].quoted) {
        // A default Answer looks like a real one, so this flag is what tells "not a keyword" from
        // an answer.
        bool handled = false;
        Answer a = keyword(query[0].text, query.subspan(1), handled);
        if (handled) return a;
    }
    // [TARGET] Class.field
    const TargetForm form = targetOf(query);
    // What remains must end in a component class with a field; an object or a tag alone has no
    // value to compare.
    if (form.main.kind != TargetAtom::Kind::Class || form.main.field.empty())
        throw ScenarioError("\"" + form.written +
                            "\" is not a query (a query is a keyword such as scene, active, "
                            "text, or a component field written [TARGET] Class.field)");
    const TargetResolver resolver(world_.scene());
    const TargetResolver::Field f = resolver.field(form);
    return Answer::fromValue(f.info->get(*f.component));
}

// `handled` is cleared only on the last lines. A known word with bad arguments therefore throws,
// and is not tried again as a component field. A new keyword has to return or throw inside its own
// branch.
Answer Queries::keyword(const std::string& word, std::span<const ScenarioToken> rest, bool& handled) const {
    handled = true;
    const TargetResolver resolver(world_.scene());
    // Keywords without arguments call this first, so stray words after them are an error and are
    // not silently ignored.
    const auto none = [&] {
        if (!rest.empty()) throw ScenarioError("\"" + word + "\" takes no arguments");
    };
    const auto object = [&](std::span<const ScenarioToken> t) -> SceneObject& { return resolver.object(targetOf(t)); };
    if (word == "scene") {
        none();
        return Answer::ofNumber(world_.sceneIndex());
    }
    if (word == "timescale") {
        none();
        return Answer::ofNumber(world_.time().timeScale, true);
    }
    if (word == "volume") {
        none();
        return Answer::ofNumber(requireService<Audio>(world_, "volume").listenerVolume(), true);
    }
    if (word == "frame") {
        none();
        return Answer::ofNumber(static_cast<double>(framesRun_));
    }
    if (word == "time") {
        none();
        return Answer::ofNumber(world_.time().time);
    }
    if (word == "quit") {
        none();
        return Answer::ofBool(world_.quitRequested());
    }
    if (word == "playing") {
        none();
        // Without a ShowMe object the answer is "player", and the banner below is empty, so both
        // queries work in either setup.
        return Answer::ofString(showMe_ && showMe_->botPlaying() ? "built-in player" : "player");
    }
    if (word == "banner") {
        none();
        return Answer::ofString(showMe_ ? showMe_->banner() : "");
    }
    if (word == "digest") {
        none();
        // The frame count is passed in along with the world, so the digest is computed for a given
        // frame.
        return Answer::ofString(WorldDigest::hex(WorldDigest::compute(world_, framesRun_)));
    }
    if (word == "log") {
        none();
        return Answer::ofString(gameLog().sinceSceneLoad());
    }
    if (word == "opened") {
        none();
        return Answer::ofString(requireService<Device>(world_, "opened").lastOpened());
    }
    if (word == "mail") {
        none();
        return Answer::ofString(requireService<NativeBridge>(world_, "mail").lastMail());
    }
    if (word == "vibrations") {
        none();
        return Answer::ofNumber(requireService<Device>(world_, "vibrations").vibrations());
    }
    if (word == "flag") {
        if (rest.size() != 1) throw ScenarioError("usage: flag Owner.field");
        const FlagInfo* f = FlagRegistry::instance().find(rest[0].text);
        if (!f) {
            std::string known;
            // Suggests flags with the same owner, the part before the first dot. Without a dot the
            // whole word is taken as the owner, so `flag Player` lists the flags of Player.
            for (const FlagInfo* i : FlagRegistry::instance().all())
                if (i->name.substr(0, i->name.find('.')) == rest[0].text.substr(0, rest[0].text.find('.')))
                    known += (known.empty() ? "" : ", ") + i->name;
            throw ScenarioError("unknown flag \"" + rest[0].text + "\"" +
                                (known.empty() ? "" : " (flags of that class: " + known + ")"));
        }
        return Answer::fromValue(f->get());
    }
    if (word == "prefs") {
        if (rest.size() != 1) throw ScenarioError("usage: prefs KEY");
        // A key that was never stored reads as 0, the same as a stored 0.
        return Answer::ofNumber(world_.prefs().getInt(rest[0].text, 0));
    }
    if (word == "ads") {
        if (rest.size() != 1) throw ScenarioError("usage: ads requested|shown|banners|interstitials");
        AdService& ads = requireService<AdService>(world_, "ads");
        const std::string& what = rest[0].text;
        if (what == "requested") return Answer::ofNumber(ads.interstitialsRequested());
        if (what == "shown") return Answer::ofNumber(ads.interstitialsShown());
        if (what == "banners") return Answer::ofNumber(ads.bannerCount());
        if (what == "interstitials") return Answer::ofNumber(ads.interstitialCount());
        throw ScenarioError("unknown ads query \"" + what + "\" (requested, shown, banners or interstitials)");
    }
    // Without a target the messages of all cues are joined, with one only those sent to that
    // object. They keep the order of the world's list and are separated by a space, which suits a
    // `contains` test.
    if (word == "cues") {
        std::string out;
        const SceneObject* only = rest.empty() ? nullptr : &object(rest);
        for (const World::Cue& c : world_.cues()) {
            if (only && !(c.target == only->ref())) continue;
            out += (out.empty() ? "" : " ") + c.message;
        }
        return Answer::ofString(out);
    }
    if (word == "active") {
        const TargetForm form = targetOf(rest);
        std::string why;
        SceneObject* o = resolver.findObject(form, why);
        // A missing object counts as inactive only when it was asked for by tag or with a field.
        // For other targets it is an error, so a misspelt name cannot satisfy `active X == false`.
        if (!o && form.main.kind != TargetAtom::Kind::Tag && form.main.field.empty()) throw ScenarioError(why);
        return Answer::ofBool(o && o->activeInHierarchy());
    }
    // Unlike `active`, a target that is not found is a plain false here. One that cannot be parsed
    // still throws, from targetOf().
    if (word == "exists") {
        std::string why;
        SceneObject* o = resolver.findObject(targetOf(rest), why);
        return Answer::ofBool(o && !o->destroyed());
    }
    if (word == "enabled") return Answer::ofBool(resolver.component(targetOf(rest)).enabled());
    if (word == "text") {
        SceneObject& o = object(rest);
        // Label is tried first, so it wins on an object that has both components.
        if (const Label* l = o.get<Label>()) return Answer::ofString(l->text);
        if (const WorldText* t = o.get<WorldText>()) return Answer::ofString(t->text);
        throw ScenarioError("object \"" + o.path() + "\" has no Label or WorldText component");
    }
    if (word == "fill") return Answer::ofNumber(componentOf<Image>(object(rest), "Image").fillAmount, true);
    if (word == "colour") {
        const SceneObject& o = object(rest);
        if (!o.visual || o.visual->shape == VisualHint::Shape::None)
            throw ScenarioError("object \"" + o.path() + "\" draws nothing (it has no visual)");
        const Color c = o.visual->color;
        // Only red, green and blue are given; the three-part vector has no room for alpha.
        return Answer::ofVector(Vec3(c.r, c.g, c.b));
    }
    if (word == "position") {
        int axis = -1;
        // A last word x, y or z is an axis only if something stands before it and it is not
        // quoted. `position Ball y` gives one number, while `position x` asks for the object x and
        // gives a vector.
        if (rest.size() >= 2 && !rest.back().quoted) {
            const std::string& a = rest.back().text;
            if (a == "x") axis = 0;
            if (a == "y") axis = 1;
            if (a == "z") axis = 2;
        }
        const Vec3 p = object(axis >= 0 ? rest.first(rest.size() - 1) : rest).position();
        return axis < 0 ? Answer::ofVector(p) : Answer::ofNumber(p[axis], true);
    }
    if (word == "yaw") {
        float y = std::fmod(object(rest).eulerAngles().y, 360.0f);
        // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here; 450 has already
        // been reduced to 90.
        if (y < 0) y += 360.0f;
        return Answer::ofNumber(y, true);
    }
    if (word == "tag") return Answer::ofString(object(rest).tag());
    if (word == "name") return Answer::ofString(object(rest).name());
    if (word == "parent") return Answer::ofReference(object(rest).parent());
    if (word == "count") {
        if (rest.size() != 1) throw ScenarioError("usage: count @Tag | count Class");
        std::string error;
        const auto atom = ScenarioParser::parseAtom(rest[0], error);
        if (!atom) throw ScenarioError(error);
        // An atom with an index, or a class with a field, matches neither branch and ends in the
        // usage error.
        if (atom->kind == TargetAtom::Kind::Tag && atom->index < 0)
            return Answer::ofNumber(static_cast<double>(world_.scene().findAllWithTag(atom->text).size()));
        if (atom->kind == TargetAtom::Kind::Class && atom->index < 0 && atom->field.empty())
            return Answer::ofNumber(
                static_cast<double>(resolver.componentsOf(TargetResolver::classNamed(atom->text)).size()));
        throw ScenarioError("usage: count @Tag | count Class");
    }
    if (word == "pressable") {
        if (rest.empty()) throw ScenarioError("usage: pressable OPERATION [ARG...]");
        std::vector<std::string> args;
        for (std::size_t i = 1; i < rest.size(); ++i) args.push_back(rest[i].text);
        return Answer::ofBool(pressableButton(world_.scene(), rest[0].text, args) != nullptr);
    }
    if (word == "state") return Answer::ofString(componentOf<Animator>(object(rest), "Animator").currentState());
    if (word == "statetag") return Answer::ofString(componentOf<Animator>(object(rest), "Animator").currentTag());
    if (word == "animbool") {
        // The last word is the parameter name and everything before it is the target, which may
        // take several tokens. `played` splits its words the same way.
        if (rest.size() < 2) throw ScenarioError("usage: animbool TARGET NAME");
        return Answer::ofBool(
            componentOf<Animator>(object(rest.first(rest.size() - 1)), "Animator").getBool(rest.back().text));
    }
    if (word == "clip") return Answer::ofString(componentOf<ClipPlayer>(object(rest), "ClipPlayer").currentClip());
    if (word == "played") {
        if (rest.size() < 2) throw ScenarioError("usage: played TARGET CLIP");
        SceneObject& o = object(rest.first(rest.size() - 1));
        return Answer::ofNumber(requireService<Audio>(world_, "played").played(o.ref(), rest.back().text));
    }
    // Reached only when no word matched; the empty Answer is ignored by evaluate().
    handled = false;
    return {};
}

// The Answer's kind picks the rules and the written value must fit them. An operator that makes no
// sense for the kind throws, since a plain false would look like a failed check and not like a
// mistake in the scenario.
bool Queries::compare(const Answer& a, CompareOp op, std::span<const ScenarioToken> value) const {
    const std::string opText = ScenarioParser::operatorText(op);
    // Always throws; the bool return type only lets the cases write `return unsupported()`.
    const auto unsupported = [&]() -> bool {
        throw ScenarioError(std::string("\"") + opText + "\" does not apply to " + kindText(a.kind));
    };
    switch (a.kind) {
        case Answer::Kind::Bool: {
            if (value.size() != 1 || (value[0].text != "true" && value[0].text != "false"))
                throw ScenarioError("the query is a boolean: compare it with true or false, not \"" +
                                    ScenarioParser::written(value) + "\"");
            const bool b = value[0].text == "true";
            if (op == CompareOp::Eq) return a.truth == b;
            if (op == CompareOp::Ne) return a.truth != b;
            return unsupported();
        }
        case Answer::Kind::Number: {
            const double x = numberValue(value);
            const double y = a.number;
            switch (op) {
                // A scenario's 0.1 is parsed as a double, while a float field holds 0.10000000149.
                // Narrowing both sides to float makes them equal; compared as doubles they would
                // differ.
                case CompareOp::Eq: return a.single ? static_cast<float>(y) == static_cast<float>(x) : y == x;
                case CompareOp::Ne: return a.single ? static_cast<float>(y) != static_cast<float>(x) : y != x;
                case CompareOp::Lt: return y < x;
                case CompareOp::Le: return y <= x;
                case CompareOp::Gt: return y > x;
                case CompareOp::Ge: return y >= x;
                case CompareOp::Approx: return std::fabs(y - x) <= 0.001;
                default: return unsupported();
            }
        }
        case Answer::Kind::String: {
            std::string s;
            // Unquoted words are joined by single spaces, so Game Over and "Game Over" compare
            // alike. Runs of spaces in the expected text need quotes.
            for (std::size_t i = 0; i < value.size(); ++i) s += (i ? " " : "") + value[i].text;
            if (op == CompareOp::Eq) return a.text == s;
            if (op == CompareOp::Ne) return a.text != s;
            if (op == CompareOp::Contains) return a.text.find(s) != std::string::npos;
            return unsupported();
        }
        case Answer::Kind::Vector: {
            const Vec3 v = vectorValue(value);
            const bool equal = a.vector == v;
            if (op == CompareOp::Eq) return equal;
            if (op == CompareOp::Ne) return !equal;
            // The tolerance applies to each axis separately, not to the distance between the
            // points.
            if (op == CompareOp::Approx)
                return std::fabs(a.vector.x - v.x) <= 0.001f && std::fabs(a.vector.y - v.y) <= 0.001f &&
                       std::fabs(a.vector.z - v.z) <= 0.001f;
            return unsupported();
        }
        case Answer::Kind::Reference: {
            const SceneObject* other = nullptr;
            // Only a bare none means "no object"; a quoted "none" is resolved as a target.
            if (!(value.size() == 1 && !value[0].quoted && value[0].text == "none"))
                other = &TargetResolver(world_.scene()).object(targetOf(value));
            // Compares identity, so two objects with the same name are still different.
            const bool same = a.ref.get() == other;
            if (op == CompareOp::Eq) return same;
            if (op == CompareOp::Ne) return !same;
            return unsupported();
        }
    }
    return false;
}

bool Queries::holds(const Expression& e, std::string& actual) const {
    const Answer a = evaluate(e.query);
    // Set before the verdict, so the caller can report the value found even if the comparison
    // fails or throws.
    actual = a.shown();
    if (e.op == CompareOp::None) {
        // With no operator the query itself must be a boolean; numbers and texts are not read as
        // true or false.
        if (a.kind != Answer::Kind::Bool)
            throw ScenarioError("\"" + ScenarioParser::written(e.query) + "\" is " + kindText(a.kind) +
                                ", not true or false (compare it, e.g. == " + a.raw() + ")");
        return a.truth;
    }
    return compare(a, e.op, e.value);
}

}  // namespace hc
