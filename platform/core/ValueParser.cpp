/*
 * Turns written values, either JSON from content or plain words from buttons and scripts, into a
 * Value of a declared kind, or explains the refusal in a ValueProblem. JSON enters through
 * fromJson, which walks lists itself and gives each entry to jsonScalar; text enters through
 * fromText, which picks a reader such as integer, vector or colour. The two routes meet in
 * fitsFloat, hexColour and colourParts, so ranges and colours follow the same limits in both.
 * convertArguments runs fromText over an operation's argument list and hands the results over only
 * when each one fits. No state is kept between calls, and a refused value leaves the caller's
 * output as it was.
 */
#include "platform/core/ValueParser.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc::values {

using nlohmann::json;

namespace {

// The limits are rounded for the reader. The test itself is fitsFloat, which compares with
// FLT_MAX, so 3.402e38 is still accepted.
constexpr const char* kFloatRange = "write a number between -3.4e38 and 3.4e38";
constexpr const char* kIntRange = "write a whole number in the 32-bit range, -2147483648 to 2147483647";

// Sizes are counted in bytes. A text of 40 passes whole; one of 41 becomes its first 37 plus three
// dots, 40 again.
std::string shortText(std::string_view t) {
    // Long words are cut so a message stays one readable line.
    if (t.size() <= 40) return std::string(t);
    return std::string(t.substr(0, 37)) + "...";
}

std::string numberText(double d) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", d);
    return buf;
}

std::string jsonText(const json& j) {
    std::string s = j.dump();
    return shortText(s);
}

// Only picks the wording of the hint in fromJson; the reading of references is chosen by the
// switches over the kind.
bool isRefKind(FieldKind k) { return k == FieldKind::Object || k == FieldKind::ComponentRef; }

bool hexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Expects a character that hexDigit has accepted. Anything that is neither a digit nor a small
// letter is taken for a capital A to F.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Reads "#rrggbb" or "#rrggbbaa"; without the last pair alpha stays 1. "#ff8000" gives 255/255 =
// 1, 128/255 = about 0.502 and 0.
std::optional<Color> hexColour(std::string_view s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
    float c[4] = {1, 1, 1, 1};
    // Pair k sits at positions 1 + 2k and 2 + 2k. With 7 characters the loop ends at k = 3, since
    // 1 + 6 is no longer below 7; with 9 it also fills alpha. The size check above makes the
    // second index of a pair valid.
    for (std::size_t k = 0; 1 + 2 * k < s.size(); ++k) {
        const char hi = s[1 + 2 * k], lo = s[2 + 2 * k];
        if (!hexDigit(hi) || !hexDigit(lo)) return std::nullopt;
        c[k] = static_cast<float>(hexValue(hi) * 16 + hexValue(lo)) / 255.f;
    }
    return Color{c[0], c[1], c[2], c[3]};
}

const char* axisName(std::size_t i) {
    static const char* names[] = {"x", "y", "z", "w"};
    return i < 4 ? names[i] : "?";
}

const char* colourName(std::size_t i) {
    static const char* names[] = {"red", "green", "blue", "alpha"};
    return i < 4 ? names[i] : "?";
}

// One JSON number as a float, refusing what would turn infinite.
bool jsonFloat(const json& j, float& out, ValueProblem& p, const std::string& what) {
    if (!j.is_number()) {
        p.message = what + " is " + std::string(jsonTypeName(j)) + ", not a number";
        p.fix = "write a number such as 1.5";
        return false;
    }
    const double d = j.get<double>();
    // The range is tested on the double, before the cast: converting a double beyond a float's
    // range is undefined in C++. 1e39 is a fine double but is refused here.
    if (!fitsFloat(d)) {
        p.message = what + " " + jsonText(j) + " is beyond the range of a number";
        p.fix = kFloatRange;
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Besides a list of three, a lone number is accepted and passed to the one-number constructor of
// Vec3. On failure the vector may be partly written, so jsonScalar passes a local one and copies
// it only on success.
bool jsonVector(const json& j, Vec3& out, ValueProblem& p) {
    if (j.is_number()) {
        float f = 0;
        if (!jsonFloat(j, f, p, "the value")) return false;
        out = Vec3(f);
        return true;
    }
    if (!j.is_array() || j.size() != 3) {
        p.message = j.is_array() ? "a vector has three numbers, this list has " + std::to_string(j.size())
                                 : "expected a vector [x, y, z], found " + std::string(jsonTypeName(j));
        p.fix = "write [x, y, z], for example [0, 1, 0]";
        return false;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        if (!jsonFloat(j[k], out[static_cast<int>(k)], p, std::string(axisName(k)))) {
            // Names the bad component by its index: in [0, "a", 0] the place is "/1" and the
            // message speaks of y.
            p.where = "/" + std::to_string(k);
            return false;
        }
    }
    return true;
}

// Shared by the JSON and the text route. Callers must have limited the list to three or four
// parts, because the array has four slots; with three, alpha stays 1.
bool colourParts(const std::vector<double>& parts, Color& out, ValueProblem& p) {
    float c[4] = {1, 1, 1, 1};
    for (std::size_t k = 0; k < parts.size(); ++k) {
        // Written as a negated "inside" test so that a NaN, for which both comparisons are false,
        // is refused too.
        if (!(parts[k] >= 0 && parts[k] <= 1)) {
            p.message = std::string("colour ") + colourName(k) + " " + numberText(parts[k]) + " is outside 0..1";
            p.fix = "write each colour part from 0 to 1 (255 is 1), or \"#rrggbb\"";
            p.where = "/" + std::to_string(k);
            return false;
        }
        c[k] = static_cast<float>(parts[k]);
    }
    out = Color{c[0], c[1], c[2], c[3]};
    return true;
}

bool jsonColour(const json& j, Color& out, ValueProblem& p) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Once the value is a string only the hex form counts; a string such as "1 0 0" is refused
        // here, though the text route accepts it as a colour.
        if (auto c = hexColour(s)) {
            out = *c;
            return true;
        }
        p.message = "colour \"" + shortText(s) + "\" is not \"#rrggbb\" or \"#rrggbbaa\"";
        p.fix = "write # and six or eight hex digits (0-9, a-f), or [r, g, b, a] from 0 to 1";
        return false;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        p.message = "expected a colour [r, g, b, a], found " + std::string(jsonTypeName(j)) +
                    (j.is_array() ? " of " + std::to_string(j.size()) : "");
        p.fix = "write [r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb\"";
        return false;
    }
    // The parts are collected as doubles first, so that colourParts can apply the same 0 to 1 test
    // it applies to text.
    std::vector<double> parts;
    for (std::size_t k = 0; k < j.size(); ++k) {
        if (!j[k].is_number()) {
            p.message = std::string("colour ") + colourName(k) + " is " + jsonTypeName(j[k]) + ", not a number";
            p.fix = "write each colour part as a number from 0 to 1";
            p.where = "/" + std::to_string(k);
            return false;
        }
        parts.push_back(j[k].get<double>());
    }
    return colourParts(parts, out, p);
}

// Takes only numbers that JSON holds as integers. 3.0 is stored as a floating number and ends in
// the refusal at the bottom, just like 3.5.
bool jsonInteger(const json& j, int& out, ValueProblem& p) {
    // The unsigned case comes first because is_number_integer is also true for unsigned numbers,
    // and a value above the signed 64-bit maximum would come out wrong when read as int64_t.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) {
            p.message = std::to_string(u) + " is beyond the 32-bit integer range";
            p.fix = kIntRange;
            return false;
        }
        out = static_cast<int>(u);
        return true;
    }
    // What arrives here is held as signed, so both ends of the range are checked: -2147483648
    // passes and -2147483649 does not.
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) {
            p.message = std::to_string(i) + " is beyond the 32-bit integer range";
            p.fix = kIntRange;
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    p.message = j.is_number() ? jsonText(j) + " is not a whole number"
                              : "expected an integer, found " + std::string(jsonTypeName(j));
    p.fix = "write a whole number such as 3";
    return false;
}

// Returns false on every call, so that a caller can fill the problem and leave in one statement.
bool wrongType(const json& j, FieldKind kind, ValueProblem& p) {
    p.message = "expected " + withArticle(kindName(kind)) + ", found " + jsonTypeName(j);
    p.fix = "write " + withArticle(kindName(kind));
    return false;
}

// Null is a valid answer, the empty reference, and needs no resolver. A path needs one, and the
// resolver also supplies the message when it finds nothing.
bool jsonReference(const json& j, Value& out, ValueProblem& p, const ReferenceResolver* refs) {
    if (j.is_null()) {
        out = Value(ObjectRef());
        return true;
    }
    if (!j.is_string()) {
        p.message = "a reference is the object's path, found " + std::string(jsonTypeName(j));
        p.fix = "write the object's path as a string (\"GUI/Heart\"), or null";
        return false;
    }
    // Both a missing resolver and an empty std::function are refused, since calling an empty one
    // would throw.
    if (!refs || !*refs) {
        p.message = "a reference cannot be read here";
        p.fix = "set the reference where the object's scene is known";
        return false;
    }
    SceneObject* target = (*refs)(j.get<std::string>(), p);
    if (!target) return false;
    out = Value(ObjectRef(target));
    return true;
}

// One JSON scalar (not a list) of `kind`.
bool jsonScalar(const json& j, FieldKind kind, Value& out, ValueProblem& p, const ReferenceResolver* refs) {
    // Each case reads into a local and assigns the output only after success, so a refused value
    // leaves the caller's Value unchanged.
    switch (kind) {
        case FieldKind::Bool:
            if (!j.is_boolean()) return wrongType(j, kind, p);
            out = Value(j.get<bool>());
            return true;
        case FieldKind::Int: {
            int i = 0;
            if (!jsonInteger(j, i, p)) return false;
            out = Value(i);
            return true;
        }
        case FieldKind::Float: {
            float f = 0;
            if (!jsonFloat(j, f, p, "the value")) return false;
            out = Value(f);
            return true;
        }
        case FieldKind::String:
            if (!j.is_string()) return wrongType(j, kind, p);
            out = Value(j.get<std::string>());
            return true;
        case FieldKind::Vec3: {
            Vec3 v(0);
            if (!jsonVector(j, v, p)) return false;
            out = Value(v);
            return true;
        }
        case FieldKind::Color: {
            Color c;
            if (!jsonColour(j, c, p)) return false;
            out = Value(c);
            return true;
        }
        // Null is accepted as the empty clip, and likewise as the empty template further down.
        // Material and String have no such case, so null is a wrong type for them.
        case FieldKind::Sound:
            if (j.is_null()) {
                out = Value(SoundClip{});
                return true;
            }
            if (!j.is_string()) return wrongType(j, kind, p);
            out = Value(SoundClip{j.get<std::string>()});
            return true;
        case FieldKind::Material:
            if (!j.is_string()) return wrongType(j, kind, p);
            out = Value(MaterialName{j.get<std::string>()});
            return true;
        case FieldKind::Template:
            if (j.is_null()) {
                out = Value(TemplateRef{});
                return true;
            }
            if (!j.is_string()) return wrongType(j, kind, p);
            out = Value(TemplateRef{j.get<std::string>()});
            return true;
        case FieldKind::Object:
        case FieldKind::ComponentRef: return jsonReference(j, out, p, refs);
        // fromJson handles the list kinds before it gets here, so these are reached only when the
        // declared entry kind is itself a list.
        case FieldKind::IntArray:
        case FieldKind::List: break;
    }
    p.message = "a list cannot hold lists";
    p.fix = "write a flat list";
    return false;
}

}  // namespace

// Strict on purpose of meaning: the whole text must be one finite number. Spaces, a lone sign and
// trailing characters give no value.
std::optional<double> number(std::string_view t) {
    if (t.empty()) return std::nullopt;
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    const char* first = t.data() + (t.front() == '+' ? 1 : 0);
    const char* last = t.data() + t.size();
    if (first == last || *first == '+') return std::nullopt;
    // Digits, sign, point and exponent only: the library also reads "inf" and "nan".
    for (const char* c = first; c != last; ++c)
        if (!((*c >= '0' && *c <= '9') || *c == '.' || *c == '-' || *c == '+' || *c == 'e' || *c == 'E'))
            return std::nullopt;
    double d = 0;
    const auto [end, ec] = std::from_chars(first, last, d);
    // from_chars stops at the first character it cannot use, so the end must match: "1.5.2" stops
    // after 1.5 and is refused. 1e999 is reported as out of range through ec.
    if (ec != std::errc{} || end != last || !std::isfinite(d)) return std::nullopt;
    return d;
}

// NaN and infinity fail the first test. Callers must ask this before casting to float.
bool fitsFloat(double d) { return std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX); }

std::optional<long long> wholeNumber(std::string_view t) {
    if (t.empty()) return std::nullopt;
    const char* first = t.data() + (t.front() == '+' ? 1 : 0);
    const char* last = t.data() + t.size();
    // After a skipped plus, from_chars would read "-5" by itself, so "+-5" has to be refused here.
    if (first == last || *first == '+' || (*first == '-' && t.front() == '+')) return std::nullopt;
    long long i = 0;
    const auto [end, ec] = std::from_chars(first, last, i);
    // "3.0" stops at the point, so it is not a whole number in this reader, although number
    // accepts it.
    if (ec != std::errc{} || end != last) return std::nullopt;
    return i;
}

// Reading in 64 bits first lets the range be compared plainly: 3000000000 is read in full and then
// refused for being above INT_MAX.
std::optional<int> integer(std::string_view t) {
    const auto i = wholeNumber(t);
    if (!i || *i < INT_MIN || *i > INT_MAX) return std::nullopt;
    return static_cast<int>(*i);
}

std::optional<bool> boolean(std::string_view t) {
    if (t == "true") return true;
    if (t == "false") return false;
    return std::nullopt;
}

// Splits at separators and reads each word with number. Runs of separators count as one, so "1,,2"
// gives two numbers, and empty text gives an empty list, not a refusal. Callers therefore check
// the count themselves.
std::optional<std::vector<double>> numbers(std::string_view text) {
    std::vector<double> out;
    std::size_t i = 0;
    const auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '(' || c == ')'; };
    while (i < text.size()) {
        while (i < text.size() && separator(text[i])) ++i;
        std::size_t j = i;
        while (j < text.size() && !separator(text[j])) ++j;
        // Trailing separators leave an empty word, which must be skipped, since number refuses
        // empty text. In "(1, 2)" the words are found at positions 1 and 4; after the closing
        // bracket i and j are both 6 and nothing is read.
        if (j > i) {
            const auto d = number(text.substr(i, j - i));
            if (!d) return std::nullopt;
            out.push_back(*d);
        }
        i = j;
    }
    return out;
}

// number only promises a finite double, so each part is tested again for float range before the
// casts.
std::optional<Vec3> vector(std::string_view text) {
    const auto xs = numbers(text);
    if (!xs || xs->size() != 3) return std::nullopt;
    for (double d : *xs)
        if (!fitsFloat(d)) return std::nullopt;
    return Vec3(static_cast<float>((*xs)[0]), static_cast<float>((*xs)[1]), static_cast<float>((*xs)[2]));
}

std::optional<Color> colour(std::string_view text) {
    // A leading # settles the form: a malformed hex colour is not tried again as a list of
    // numbers.
    if (!text.empty() && text.front() == '#') return hexColour(text);
    const auto xs = numbers(text);
    if (!xs || (xs->size() != 3 && xs->size() != 4)) return std::nullopt;
    Color c;
    // The detailed reason is dropped because this function can only say "no colour"; fromText
    // writes its own message.
    ValueProblem ignored;
    if (!colourParts(*xs, c, ignored)) return std::nullopt;
    return c;
}

// Dispatches on the kind and assigns the output only on success. String, template, sound and
// material take the text as it stands, even when empty, and do not check that such a thing exists.
bool fromText(std::string_view text, FieldKind kind, Value& out, ValueProblem& p, const ReferenceResolver* refs) {
    const std::string shown = "\"" + shortText(text) + "\"";
    switch (kind) {
        case FieldKind::Bool:
            if (auto b = boolean(text)) {
                out = Value(*b);
                return true;
            }
            p.message = shown + " is not true or false";
            p.fix = "write true or false";
            return false;
        case FieldKind::Int:
            if (auto i = integer(text)) {
                out = Value(*i);
                return true;
            }
            // The text is read a second time only to choose the wording: "3000000000" and "3.5"
            // are numbers and get the range message, "abc" does not. convertArguments looks for
            // the word "range" in it.
            p.message = shown +
                        (number(text) ? " is not a whole number in the 32-bit range" : " is not a whole number");
            p.fix = kIntRange;
            return false;
        case FieldKind::Float:
            // Two conditions can fail here: "abc" is no number, while "1e39" is one that a float
            // cannot hold. The message below tells them apart.
            if (auto d = number(text); d && fitsFloat(*d)) {
                out = Value(static_cast<float>(*d));
                return true;
            }
            p.message = shown + (number(text) ? " is beyond the range of a number" : " is not a number");
            p.fix = kFloatRange;
            return false;
        case FieldKind::String: out = Value(std::string(text)); return true;
        case FieldKind::Template: out = Value(TemplateRef{std::string(text)}); return true;
        case FieldKind::Sound: out = Value(SoundClip{std::string(text)}); return true;
        case FieldKind::Material: out = Value(MaterialName{std::string(text)}); return true;
        case FieldKind::Vec3:
            if (auto v = vector(text)) {
                out = Value(*v);
                return true;
            }
            p.message = shown + " is not a vector of three numbers";
            p.fix = "write \"x y z\" with numbers between -3.4e38 and 3.4e38";
            return false;
        case FieldKind::Color:
            if (auto c = colour(text)) {
                out = Value(*c);
                return true;
            }
            p.message = shown + " is not a colour";
            p.fix = "write \"r g b a\" from 0 to 1, or \"#rrggbb\"";
            return false;
        case FieldKind::Object:
        case FieldKind::ComponentRef: {
            // The word "none" is taken before any lookup, so an object whose whole path is "none"
            // cannot be reached by it.
            if (text.empty() || text == "none") {
                out = Value(ObjectRef());
                return true;
            }
            if (!refs || !*refs) {
                p.message = "the reference " + shown + " cannot be looked up here";
                p.fix = "use it where a scene is running";
                return false;
            }
            // On failure the resolver has the last word on the message; nothing is added here.
            SceneObject* o = (*refs)(text, p);
            if (!o) return false;
            out = Value(ObjectRef(o));
            return true;
        }
        case FieldKind::IntArray:
        case FieldKind::List: break;
    }
    p.message = std::string("a ") + kindName(kind) + " cannot be written as one word";
    p.fix = "set it in content instead";
    return false;
}

// `element` matters only for the two list kinds; other kinds go straight to jsonScalar. Both list
// kinds produce a ValueList, and an empty JSON list gives an empty one.
bool fromJson(const json& j, FieldKind kind, FieldKind element, Value& out, ValueProblem& p,
              const ReferenceResolver* refs) {
    if (kind != FieldKind::List && kind != FieldKind::IntArray) return jsonScalar(j, kind, out, p, refs);
    if (!j.is_array()) {
        p.message = "expected a list of " + std::string(kindName(element)) + ", found " + jsonTypeName(j);
        p.fix = isRefKind(element) ? "write [\"Path/To/A\", \"Path/To/B\"]" : "write [ ... ] with one entry each";
        return false;
    }
    ValueList list;
    list.reserve(j.size());
    bool ok = true;
    for (std::size_t i = 0; i < j.size(); ++i) {
        Value e;
        // A fresh problem for each entry keeps a later failure from overwriting the first one
        // reported.
        ValueProblem ep;
        if (!jsonScalar(j[i], element, e, ep, refs)) {
            // The first bad entry is reported; the others are checked no further.
            if (ok) {
                p = ep;
                // Puts the entry's index before the place inside it: a bad y in the third vector
                // of a list gives "/2" + "/1" = "/2/1".
                p.where = "/" + std::to_string(i) + ep.where;
            }
            ok = false;
            // Later entries are still read, which includes calls to the resolver, but the list can
            // no longer be returned.
            continue;
        }
        list.push_back(std::move(e));
    }
    if (!ok) return false;
    out = Value(std::move(list));
    return true;
}

// The words carry their own article because messages append them directly after "found" or "is".
const char* jsonTypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "an integer";
        case json::value_t::number_float: return "a number";
        case json::value_t::string: return "a string";
        case json::value_t::array: return "a list";
        case json::value_t::object: return "an object";
        default: return "something else";
    }
}

// Goes by the spelling of the first letter, lower case only: "integer" gets "an", "vector" gets
// "a", and an empty noun stays empty.
std::string withArticle(const std::string& noun) {
    if (noun.empty()) return noun;
    const bool vowel = std::string_view("aeiou").find(noun.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + noun;
}

// The order decides the type: integer is tried before number, or "3" would become a float.
// "3000000000" does not fit an int and becomes a float, while "1e39" fits neither and stays text.
Value untyped(std::string_view text) {
    if (auto b = boolean(text)) return Value(*b);
    if (auto i = integer(text)) return Value(*i);
    if (auto d = number(text); d && fitsFloat(*d)) return Value(static_cast<float>(*d));
    return Value(std::string(text));
}

// Tries exact text, then numbers, then booleans. Letter case is ignored only for booleans, so
// "Heart" and "heart" differ, and "1" is not the same as "true".
bool sameText(std::string_view a, std::string_view b) {
    if (a == b) return true;
    const auto x = number(a), y = number(b);
    // When both are numbers this result is final. "3" and "3.0" both read as 3 and match.
    if (x && y) return *x == *y;
    const auto lower = [](std::string_view t) {
        std::string s;
        // std::tolower is defined only for values of unsigned char and EOF, so a negative char
        // must be cast first.
        for (char c : t) s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    const auto p = boolean(lower(a)), q = boolean(lower(b));
    return p && q && *p == *q;
}

}  // namespace hc::values

namespace hc {

bool convertArguments(const std::vector<std::string>& texts, const std::vector<FieldKind>& kinds, ValueList& out,
                      std::string& error, const std::string& operationLabel) {
    // Supplies a resolver bound to the running scene and leaves the work to the overload below.
    const ReferenceResolver inScene = [](std::string_view path, ValueProblem& p) -> SceneObject* {
        // Must be asked first, because World::current ends the program when no World is running.
        if (!World::exists()) {
            p.message = "no scene to look it up in";
            return nullptr;
        }
        const Scene& scene = World::current().scene();
        SceneObject* o = scene.findByPath(path);
        // The path wins; the search among active objects is used only when no object has that
        // path.
        if (!o) o = scene.findActive(path);
        if (!o) p.message = "no such object in the scene";
        return o;
    };
    return convertArguments(texts, kinds, out, error, operationLabel, inScene);
}

bool convertArguments(const std::vector<std::string>& texts, const std::vector<FieldKind>& kinds, ValueList& out,
                      std::string& error, const std::string& operationLabel, const ReferenceResolver& inScene) {
    const std::string of = operationLabel.empty() ? std::string() : " of " + operationLabel;
    // The counts must match before the loop, which uses one index for both lists. There are no
    // optional arguments.
    if (texts.size() != kinds.size()) {
        error = (operationLabel.empty() ? std::string("the operation") : operationLabel) + " takes " +
                std::to_string(kinds.size()) + " argument(s), got " + std::to_string(texts.size());
        return false;
    }
    // Results gather here and move to the output at the end, so a failure at the third argument
    // does not leave two converted ones behind.
    ValueList converted;
    converted.reserve(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Value v;
        ValueProblem p;
        if (!values::fromText(texts[i], kinds[i], v, p, &inScene)) {
            std::string shown = texts[i].size() > 40 ? texts[i].substr(0, 37) + "..." : texts[i];
            // Arguments are counted from one for the reader: index 0 is reported as "argument 1".
            error = "argument " + std::to_string(i + 1) + of + " must be " + values::withArticle(kindName(kinds[i])) +
                    ", got \"" + shown + "\"";
            // A failed reference adds the resolver's reason. For other kinds the reason is added
            // only when it speaks of a range, since "must be an integer" already says the rest.
            // Rewording the range messages in fromText changes what appears here.
            if (kinds[i] == FieldKind::Object || kinds[i] == FieldKind::ComponentRef) error += " (" + p.message + ")";
            else if (!p.message.empty() && p.message.find("range") != std::string::npos)
                error += " (" + p.message + ")";
            return false;
        }
        converted.push_back(std::move(v));
    }
    out = std::move(converted);
    return true;
}

}  // namespace hc
