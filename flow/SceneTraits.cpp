/*
 * Turns the named, loosely typed trait values of a scene catalogue entry into a SceneTraits
 * struct, and reports or prints them. One table pairs a trait's name, kind and meaning with the
 * struct member that stores it; reading, checking and printing all go through that table. A lookup
 * by world or scene ends either at a catalogue entry, whose traits are worked out on first use and
 * kept in the entry, or at a blank set of defaults. Values that do not fit are skipped when
 * reading and reported by the check.
 */
#include "flow/SceneTraits.h"

#include <algorithm>
#include <variant>

#include "flow/flags/TimeControllerFlags.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneCatalogue.h"
#include "platform/core/World.h"

namespace hc {

namespace {

using Member = std::variant<bool SceneTraits::*, std::optional<int> SceneTraits::*, std::string SceneTraits::*,
                            std::vector<int> SceneTraits::*>;

// The kind in `info` and the type of `member` must agree: fits() tests a value against the kind,
// and read() then extracts it by the member's type without a second test.
struct Trait {
    SceneTraitInfo info;
    Member member;
};

// A new trait needs a field in SceneTraits and a row here. Row order is also the order of text()
// and sceneTraitList().
const std::vector<Trait>& traits() {
    // Built on the first call, so the table is ready even for a caller that runs during static
    // initialisation.
    static const std::vector<Trait> all = {
        {{"killTarget", FieldKind::Int, "enemies to kill to complete the mission"}, &SceneTraits::killTarget},
        {{"brief", FieldKind::String, "the typed brief of the mission card"}, &SceneTraits::brief},
        {{"opening", FieldKind::String, "the opening script the director plays"}, &SceneTraits::opening},
        {{"mission", FieldKind::Bool, "a story-1 mission: the play button starts the enemy waves"},
         &SceneTraits::mission},
        {{"duel", FieldKind::Bool, "the one-button melee duel"}, &SceneTraits::duel},
        {{"fireArea", FieldKind::Bool, "the fire-area counter shows the hits"}, &SceneTraits::fireArea},
        {{"markersForced", FieldKind::Bool, "the destination markers show while the hero points"},
         &SceneTraits::markersForced},
        {{"dummyMarkerFollowsProgress", FieldKind::Bool, "the parked dummy's marker shows until the first stop"},
         &SceneTraits::dummyMarkerFollowsProgress},
        {{"taxiChain", FieldKind::Bool, "\"destination\" runs the three-stop DriveCar chain"}, &SceneTraits::taxiChain},
        {{"enemyCarChase", FieldKind::Bool, "the enemy-car chase"}, &SceneTraits::enemyCarChase},
        {{"carcount", FieldKind::Int, "what the dialogs set HeroController.carcount to"}, &SceneTraits::carcount},
        {{"alarmWakes", FieldKind::IntArray, "the enemies (Enemy1...) the alarm wakes"}, &SceneTraits::alarmWakes},
        {{"alarmBoxRemoved", FieldKind::Bool, "the alarm takes its box away"}, &SceneTraits::alarmBoxRemoved},
        {{"roofStart", FieldKind::Bool, "the hero starts up on the roof"}, &SceneTraits::roofStart},
        {{"flyingStrikeCues", FieldKind::Bool, "a flying strike cues the follow camera"},
         &SceneTraits::flyingStrikeCues},
        {{"helicopterPad", FieldKind::Bool, "landing on the pad completes the level"}, &SceneTraits::helicopterPad},
        {{"enemyKeptHidden", FieldKind::Bool, "the camera intro keeps Enemy1 hidden"}, &SceneTraits::enemyKeptHidden},
        {{"noUpperCamera", FieldKind::Bool, "the camera switch takes no upper camera"}, &SceneTraits::noUpperCamera},
        {{"airTarget", FieldKind::Int, "kills that complete an air battle"}, &SceneTraits::airTarget},
    };
    return all;
}

// Linear search comparing the text of the names. Null means the name is unknown, which read()
// skips and check() reports.
const Trait* traitNamed(std::string_view name) {
    for (const Trait& t : traits())
        if (name == t.info.name) return &t;
    return nullptr;
}

bool fits(const Value& v, FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return v.is<bool>();
        case FieldKind::Int: return v.is<int>();
        case FieldKind::String: return v.is<std::string>();
        case FieldKind::IntArray:
            // The elements are looked at only once the value is known to be a list. An empty list
            // fits, because all_of is true for no elements; [1, "3"] does not.
            if (!v.is<ValueList>()) return false;
            return std::all_of(v.as<ValueList>().begin(), v.as<ValueList>().end(),
                               [](const Value& x) { return x.is<int>(); });
        default: return false;
    }
}

// The wording completes both sentences of check(): "is ..., not a whole number" and "write a whole
// number".
const char* kindText(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "true or false";
        case FieldKind::Int: return "a whole number";
        case FieldKind::String: return "a text";
        case FieldKind::IntArray: return "a list of whole numbers";
        default: return "?";
    }
}

// The value of `t` in `traits`, as `herocity scenes` prints it ("" when the trait has its default).
std::string shown(const SceneTraits& traits, const Trait& t) {
    // The variant holds a pointer to member, so visit runs the lambda with the exact field type
    // and `if constexpr` keeps just the branch for that type.
    return std::visit(
        [&](auto member) -> std::string {
            const auto& v = traits.*member;
            using V = std::decay_t<decltype(v)>;
            // A set optional is printed even when it holds 0; an empty result is reserved for one
            // that was left out.
            if constexpr (std::is_same_v<V, bool>) return v ? "yes" : "";
            else if constexpr (std::is_same_v<V, std::optional<int>>)
                return v ? std::to_string(*v) : "";
            else if constexpr (std::is_same_v<V, std::string>)
                return v.empty() ? "" : "\"" + v + "\"";
            else {
                std::string out;
                // The comma goes before every number but the first, so {1, 3} becomes "1,3".
                for (int x : v) out += (out.empty() ? "" : ",") + std::to_string(x);
                return out;
            }
        },
        t.member);
}

// The traits of `entry`, read from its values.
SceneTraits read(const SceneEntry& entry) {
    SceneTraits s;
    s.index = entry.index;
    s.name = entry.name;
    for (const auto& trait : entry.traits) {
        // Named, not a structured binding: clang 14 (the sanitizer build) cannot capture one.
        const std::string& name = trait.first;
        const Value& value = trait.second;
        const Trait* t = traitNamed(name);
        // A skipped trait leaves its field at the default, so one bad value does not stop the
        // others from being read.
        if (!t || !fits(value, t->info.kind)) continue;  // `check` reports it
        // fits() has already matched the value to the kind, so each branch can extract its type
        // directly. List elements are appended to a field that starts out empty.
        std::visit(
            [&](auto member) {
                auto& field = s.*member;
                using V = std::decay_t<decltype(field)>;
                if constexpr (std::is_same_v<V, bool>) field = value.as<bool>();
                else if constexpr (std::is_same_v<V, std::optional<int>>)
                    field = value.as<int>();
                else if constexpr (std::is_same_v<V, std::string>)
                    field = value.as<std::string>();
                else
                    for (const Value& x : value.as<ValueList>()) field.push_back(x.as<int>());
            },
            t->member);
    }
    return s;
}

// All defaults, for a scene outside the build list.
const SceneTraits& none(int index) {
    // One blank per thread, reused by each call: the returned reference shows the new index after
    // the next call on the same thread, so copy the struct to keep it.
    thread_local SceneTraits blank;
    blank = SceneTraits{};
    blank.index = index;
    return blank;
}

}  // namespace

const std::vector<SceneTraitInfo>& sceneTraitList() {
    // Copied from the table once, without the member pointers, which stay private to this file.
    static const std::vector<SceneTraitInfo> list = [] {
        std::vector<SceneTraitInfo> out;
        for (const Trait& t : traits()) out.push_back(t.info);
        return out;
    }();
    return list;
}

// The bounds test covers index -1 and scenes past the end of the table, which count as untimed.
// Index 3 gives 200 with the initial table, index 22 gives 0.
int SceneTraits::timeLimit() const {
    const auto& limits = TimeControllerFlags::timeToCompleteLevels;
    return index >= 0 && index < static_cast<int>(limits.size()) ? limits[static_cast<std::size_t>(index)] : 0;
}

const SceneTraits& SceneTraits::from(const SceneEntry& entry) {
    // The pointer form of any_cast yields null when nothing of this type is stored yet, which
    // marks the first request. Later changes to the entry's trait values are not picked up once a
    // result is kept.
    if (const auto* kept = std::any_cast<SceneTraits>(&entry.derived)) return *kept;
    entry.derived = read(entry);
    return *std::any_cast<SceneTraits>(&entry.derived);
}

const SceneTraits& SceneTraits::at(const World& world, int index) {
    // An index without a catalogue entry gets defaults that still carry the index asked for, so
    // timeLimit() works on them too.
    if (const SceneEntry* e = world.catalogue().byIndex(index)) return from(*e);
    return none(index);
}

const SceneTraits& SceneTraits::of(const World& world) { return at(world, world.sceneIndex()); }

const SceneTraits& SceneTraits::of(const Scene& scene) {
    // A scene that belongs to no world has no catalogue to look in, so it gets the defaults.
    if (const World* world = scene.world()) return at(*world, scene.buildIndex());
    return none(scene.buildIndex());
}

std::vector<ContentError> SceneTraits::check(const SceneCatalogue& catalogue) {
    std::vector<ContentError> out;
    std::vector<std::string> known;
    // The valid names, handed to suggestionFix() for the hint on an unknown trait.
    for (const Trait& t : traits()) known.emplace_back(t.info.name);
    for (std::size_t i = 0; i < catalogue.entries().size(); ++i) {
        const SceneEntry& e = catalogue.entries()[i];
        // Path of the traits within the catalogue file, such as "/scenes/3/traits/" before the
        // name is added. It uses the entry's own index, not its position `i`.
        const std::string at = "/scenes/" + std::to_string(e.index) + "/traits/";
        for (const auto& [name, value] : e.traits) {
            const Trait* t = traitNamed(name);
            if (!t)
                out.push_back(
                    {SceneCatalogue::kFile, at + name, "", "", "",
                     "scene " + std::to_string(e.index) + " (" + e.name + ") names an unknown trait \"" + name + "\"",
                     suggestionFix(name, known, "traits")});
            else if (!fits(value, t->info.kind))
                out.push_back({SceneCatalogue::kFile, at + name, "", "", "",
                               "trait \"" + name + "\" of scene " + std::to_string(e.index) + " is " +
                                   (value.is<std::string>() ? "\"" + value.toString() + "\"" : value.toString()) +
                                   ", not " + kindText(t->info.kind),
                               std::string("write ") + kindText(t->info.kind) + " (" + t->info.meaning + ")"});
        }
    }
    return out;
}

std::string SceneTraits::text() const {
    std::string out;
    // Drops empty values, which is how shown() marks a default, and puts a space before every pair
    // but the first.
    const auto add = [&](const std::string& name, const std::string& value) {
        if (!value.empty()) out += (out.empty() ? "" : " ") + name + "=" + value;
    };
    // The time limit has no table row because it comes from the timer's flag, so it is added by
    // hand and comes first: "timeLimit=200 killTarget=10".
    add("timeLimit", timeLimit() ? std::to_string(timeLimit()) : "");
    for (const Trait& t : traits()) add(t.info.name, shown(*this, t));
    return out;
}

namespace {

// Shared by both overloads below. The cast reads a bool as its value and an optional as whether it
// is set, so a target of 0 still meets the condition.
template <class Trait>
SceneCondition traitCondition(std::string text, Trait SceneTraits::*trait) {
    return {std::move(text), [trait](const Component& c) {
                // A component whose object is in no scene fails the condition instead of being
                // dereferenced through null.
                const Scene* scene = c.object().scene();
                return scene && static_cast<bool>(SceneTraits::of(*scene).*trait);
            }};
}

}  // namespace

SceneCondition inScenesWhere(std::string text, bool SceneTraits::*trait) {
    return traitCondition(std::move(text), trait);
}

SceneCondition inScenesWhere(std::string text, std::optional<int> SceneTraits::*trait) {
    return traitCondition(std::move(text), trait);
}

}  // namespace hc
