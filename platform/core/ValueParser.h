#pragma once
// The one reader of written values: content JSON, button arguments and
// scenario words all turn into a Value of a declared kind here, so a number,
// a vector, a colour or a reference means the same wherever it is written and
// is refused for the same reasons (out of range, not finite, malformed).
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Value.h"

namespace hc {

class SceneObject;

// Why a written value was refused, and what to write instead.
struct ValueProblem {
    std::string message;  // "1e+39 is beyond the range of a number"
    std::string fix;      // "write a number between -3.4e38 and 3.4e38"
    std::string where;    // place inside the value ("/2" for a list entry), may be empty
};

// Looks up a written reference ("GUI/Heart/PauseLiL"); null with `problem`
// filled when nothing fits. Each caller knows where its paths are rooted.
using ReferenceResolver = std::function<SceneObject*(std::string_view path, ValueProblem& problem)>;

namespace values {

// A decimal number (optional sign, fraction, exponent) that is finite; no
// "inf", "nan", hex or surrounding spaces.
[[nodiscard]] std::optional<double> number(std::string_view text);
// Whether `d` is finite and fits a float without becoming infinite.
[[nodiscard]] bool fitsFloat(double d);
// A whole number (optional sign) in the 64-bit range.
[[nodiscard]] std::optional<long long> wholeNumber(std::string_view text);
// A whole number (optional sign) in the 32-bit range.
[[nodiscard]] std::optional<int> integer(std::string_view text);
// "true" or "false" exactly.
[[nodiscard]] std::optional<bool> boolean(std::string_view text);
// Three numbers: "x y z", "x,y,z" or "(x, y, z)"; each must fit a float.
[[nodiscard]] std::optional<Vec3> vector(std::string_view text);
// The numbers of a written list ("x y z", "x, y", "(1 2 3 4)"); none when one is not a number.
[[nodiscard]] std::optional<std::vector<double>> numbers(std::string_view text);
// "#rrggbb" or "#rrggbbaa" (hex digits only), or three or four numbers 0..1.
[[nodiscard]] std::optional<Color> colour(std::string_view text);

// Reads `text` as a value of `kind`. References go through `refs` ("none"
// or "" is the empty reference); without a resolver a reference is refused.
// Lists are not written as one text and are refused.
[[nodiscard]] bool fromText(std::string_view text, FieldKind kind, Value& out, ValueProblem& problem,
                            const ReferenceResolver* refs = nullptr);
// Reads a JSON value of `kind` (`element` is the kind of a list's entries).
// References are path strings (null is the empty reference) through `refs`.
[[nodiscard]] bool fromJson(const nlohmann::json& j, FieldKind kind, FieldKind element, Value& out,
                            ValueProblem& problem, const ReferenceResolver* refs = nullptr);

// "a boolean", "an integer", "a list": the JSON type as a reader says it.
[[nodiscard]] const char* jsonTypeName(const nlohmann::json& j);
// "a"/"an" and the kind's name: "an integer", "a vector [x, y, z]".
[[nodiscard]] std::string withArticle(const std::string& noun);

// A value written without a declared kind: "true"/"false" a bool, a whole
// number an int, a decimal a float, anything else the text itself.
[[nodiscard]] Value untyped(std::string_view text);
// Whether two argument texts mean the same argument: equal texts, equal
// numbers ("3" and "3.0") or equal booleans in any letter case ("true", "True").
[[nodiscard]] bool sameText(std::string_view a, std::string_view b);

}  // namespace values

// Converts argument texts to the kinds an operation takes; false (with a
// message) when one does not fit. `operationLabel` ("GameDialogs.Dia_Paused")
// names the operation in messages and may be empty. Object arguments are
// looked up in the running scene, by path and then by name of an active object.
bool convertArguments(const std::vector<std::string>& texts, const std::vector<FieldKind>& kinds, ValueList& out,
                      std::string& error, const std::string& operationLabel = {});
// The same with object arguments looked up through `refs` (a scene being checked, not run).
bool convertArguments(const std::vector<std::string>& texts, const std::vector<FieldKind>& kinds, ValueList& out,
                      std::string& error, const std::string& operationLabel, const ReferenceResolver& refs);
// Shorthands kept for callers that predate `values`.
[[nodiscard]] inline Value argumentFromText(const std::string& text) { return values::untyped(text); }
[[nodiscard]] inline bool sameArgument(const std::string& a, const std::string& b) { return values::sameText(a, b); }

}  // namespace hc
