#pragma once
// The queries of the scenario language (what `expect`, `until`, `print` and
// `let` read from the running game) and the comparison of their answers with
// written values.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "app/scenario/ScenarioParser.h"
#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"

namespace hc {

class World;
class Scene;
class Button;
class ShowMe;
struct Value;

// The value of one query.
struct Answer {
    enum class Kind { Bool, Number, String, Vector, Reference };
    Kind kind = Kind::Bool;
    bool truth = false;
    double number = 0;
    bool single = false;  // came from a 32-bit float: == compares at that precision
    std::string text;
    Vec3 vector{0};
    ObjectRef ref;

    [[nodiscard]] static Answer ofBool(bool b);
    [[nodiscard]] static Answer ofNumber(double x, bool single = false);
    [[nodiscard]] static Answer ofString(std::string s);
    [[nodiscard]] static Answer ofVector(const Vec3& v);
    [[nodiscard]] static Answer ofReference(const SceneObject* o);
    // A reflected field or flag value as an answer (colours and lists become their text).
    [[nodiscard]] static Answer fromValue(const Value& v);
    // As shown in FAIL lines and by `print` (strings in quotes).
    [[nodiscard]] std::string shown() const;
    // As substituted for $NAME (strings bare, vectors "x y z").
    [[nodiscard]] std::string raw() const;
};

class Queries {
public:
    // Reads `world`; `framesRun` answers the `frame` query. Both must outlive this object.
    // `showMe` (may be null) answers `playing` and `banner`.
    Queries(World& world, std::uint64_t framesRun, const ShowMe* showMe = nullptr)
        : world_(world), framesRun_(framesRun), showMe_(showMe) {}

    // The answer of a query; throws ScenarioError when it cannot be answered.
    [[nodiscard]] Answer evaluate(std::span<const ScenarioToken> query) const;
    // Whether `e` holds; `actual` receives the query's answer as shown. Throws on errors.
    [[nodiscard]] bool holds(const Expression& e, std::string& actual) const;
    // Compares an answer with a written value (tokens after the operator). Throws on mismatched kinds.
    [[nodiscard]] bool compare(const Answer& a, CompareOp op, std::span<const ScenarioToken> value) const;

    // The first active, interactable button in scene order bound to `op` with `args`; null when none.
    [[nodiscard]] static Button* pressableButton(const Scene& scene, const std::string& op,
                                                 const std::vector<std::string>& args);
    // "Btn_Play, button 3, ..." for every pressable button (a hint for failed presses).
    [[nodiscard]] static std::string pressableList(const Scene& scene);

private:
    [[nodiscard]] Answer keyword(const std::string& word, std::span<const ScenarioToken> rest, bool& handled) const;
    World& world_;
    std::uint64_t framesRun_;
    const ShowMe* showMe_;
};

}  // namespace hc
