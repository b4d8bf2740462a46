// The police of the yard are street enemies in every rule: the same objects,
// tags, components and values as the enemy template. Only their look differs
// (the uniform's colour and the radar dot's sprite), and their name dresses
// them as police in the window.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/Value.h"
#include "platform/core/World.h"

namespace hc::test {
namespace {

// The fields that only say how a thing looks.
bool lookOnly(const std::string& className, const std::string& field) {
    // Both names must match, so any other field of MapMarker is still held to the enemy's value.
    // The figure's colour needs no entry here, because the walk below reads components and never
    // the visual.
    return className == "MapMarker" && field == "markerSprite";
}

// Where a reference points inside its own copy ("" for nothing).
std::string pointsAt(const Value& v, const SceneObject& root) {
    const auto* ref = std::get_if<ObjectRef>(&v.v);
    // A value of another kind ends up as a null target, just like an empty reference, and both
    // give "".
    const SceneObject* target = ref ? ref->get() : nullptr;
    if (!target) return "";
    std::string path;
    // Climbing from the target puts each parent's name in front: Gun under Hand under the root
    // gives "/Hand/Gun". The root itself leaves the path empty, hence "(root)", which keeps it
    // apart from no reference at all.
    for (const SceneObject* o = target; o && o != &root; o = o->parent()) path = "/" + o->name() + path;
    return path.empty() ? "(root)" : path;
}

// Two values of a field alike (lists entry by entry; references are compared apart).
bool same(const Value& a, const Value& b) {
    // Values of different kinds are never alike, and this check keeps std::get<T> below from
    // throwing.
    if (a.v.index() != b.v.index()) return false;
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b.v);
            if constexpr (std::is_same_v<T, ValueList>) {
                // The lengths come first so that y[i] stays in range.
                if (x.size() != y.size()) return false;
                for (std::size_t i = 0; i < x.size(); ++i)
                    if (!same(x[i], y[i])) return false;
                return true;
            } else if constexpr (std::is_same_v<T, ObjectRef> || std::is_same_v<T, std::monostate>) {
                // Each copy refers to its own objects, so comparing the references directly would
                // fail even for matching templates.
                return true;
            } else {
                return x == y;
            }
        },
        a.v);
}

// Walks both trees in step, pairing components and children by position. The two roots go down
// unchanged because references are measured from the top of each copy, while the path grows to say
// where a mismatch lies.
void expectSameRules(const SceneObject& police, const SceneObject& enemy, const SceneObject& policeRoot,
                     const SceneObject& enemyRoot, const std::string& at) {
    EXPECT_EQ(police.tag(), enemy.tag()) << at;
    EXPECT_EQ(police.activeSelf(), enemy.activeSelf()) << at;
    // A failed ASSERT leaves this call only. It has to stop here, since the loop runs to the
    // enemy's count and would read past a shorter police list.
    ASSERT_EQ(police.components().size(), enemy.components().size()) << at;
    for (std::size_t i = 0; i < enemy.components().size(); ++i) {
        const Component& p = *police.components()[i];
        const Component& e = *enemy.components()[i];
        // The enemy's class description reads the fields of both components, so their classes must
        // agree first.
        ASSERT_EQ(p.className(), e.className()) << at;
        EXPECT_EQ(p.enabled(), e.enabled()) << at << " " << e.className();
        const ClassInfo* info = ClassRegistry::instance().find(e.className());
        ASSERT_TRUE(info) << e.className();
        for (const FieldInfo& f : info->fields) {
            if (lookOnly(e.className(), f.name)) continue;
            const Value pv = f.get(p), ev = f.get(e);
            const std::string where = at + " " + e.className() + "." + f.name;
            // Object references compare by their place in the copy, component references are
            // passed over, and the other kinds compare by value.
            if (f.kind == FieldKind::Object) EXPECT_EQ(pointsAt(pv, policeRoot), pointsAt(ev, enemyRoot)) << where;
            else if (f.kind != FieldKind::ComponentRef)
                EXPECT_TRUE(same(pv, ev)) << where;
        }
    }
    ASSERT_EQ(police.childCount(), enemy.childCount()) << at;
    for (std::size_t i = 0; i < enemy.childCount(); ++i) {
        const SceneObject& pc = *police.child(i);
        const SceneObject& ec = *enemy.child(i);
        EXPECT_EQ(pc.name(), ec.name()) << at;
        expectSameRules(pc, ec, policeRoot, enemyRoot, at + "/" + ec.name());
    }
}

TEST(PoliceTemplate, FightsAsAStreetEnemyAndLooksItsOwn) {
    World world;
    const auto* police = world.templates().roots("Police");
    const auto* enemy = world.templates().roots("Enemy");
    ASSERT_TRUE(police && !police->empty() && enemy && !enemy->empty());
    const SceneObject& p = *police->front();
    const SceneObject& e = *enemy->front();
    expectSameRules(p, e, p, e, "Police");

    ASSERT_TRUE(p.visual && e.visual);
    EXPECT_FALSE(p.visual->color == e.visual->color) << "the police look as the street enemies do";
    // Leaving out the first letter accepts both "Police" and "police".
    EXPECT_NE(p.name().find("olice"), std::string::npos) << "the window dresses figures named so as police";
    const Component* dot = p.find("MapDot") ? p.find("MapDot")->components().front().get() : nullptr;
    ASSERT_TRUE(dot);
    const Value sprite = ClassRegistry::instance().find("MapMarker")->field("markerSprite")->get(*dot);
    EXPECT_TRUE(same(sprite, Value("policedot"))) << "the police show as street enemies on the radar";
}

}  // namespace
}  // namespace hc::test
