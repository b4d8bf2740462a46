// What the scene keeps up to date so that nothing walks every object: the
// name, tag and class indexes behind the searches, the cached world
// transforms, and component handles.
#include <functional>

#include "platform/core/ComponentRef.h"
#include "platform/physics/Collider.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Checks that searches, world transforms and component handles answer correctly straight after the
// state behind them changes. The tests build a few objects, query them, then change a name, tag,
// parent, active flag or component and query again, mostly with no frame in between, so an update
// put off to the frame would fail here. Frames are run where a destroyed object has to be really
// gone. World transforms are compared with a pose recomputed from local values up the parent
// chain, so the cache is never its own witness.
class SceneIndex : public WorldFixture {};

TEST_F(SceneIndex, NameSearchesFollowRenamesRemovalsAndActivation) {
    SceneObject& a = recorded("Door");
    SceneObject& b = recorded("Door");
    SceneObject& c = recorded("Gate");
    EXPECT_EQ(scene().findByName("Door"), &a) << "the first in scene order";
    a.setActive(false);
    EXPECT_EQ(scene().findByName("Door"), &a) << "inactive objects are found by name";
    EXPECT_EQ(scene().findActive("Door"), &b) << "but not by the active search";
    c.setName("Door");
    // With a inactive and b renamed, c is the one active "Door" left, although it was created last
    // and under another name.
    b.setName("Window");
    EXPECT_EQ(scene().findActive("Door"), &c) << "renames are seen at once";
    EXPECT_EQ(scene().findActive("Window"), &b);
    EXPECT_EQ(scene().findByName("Gate"), nullptr);
    // No frame runs before the next check, so c is still waiting for removal, and a is inactive;
    // null is therefore the right answer.
    world->destroy(&c);
    EXPECT_EQ(scene().findActive("Door"), nullptr) << "an object being destroyed is not found";
    frames(1);
    a.setActive(true);
    EXPECT_EQ(scene().findActive("Door"), &a);
    // d is created behind a, so it becomes the first "Door" once a is removed.
    SceneObject& d = recorded("Door");
    world->destroy(&a);
    frames(1);
    EXPECT_EQ(scene().findByName("Door"), &d) << "after the removal the next one is first";
}

TEST_F(SceneIndex, PathSearchesStartAtRootsOfThatName) {
    SceneObject& r1 = recorded("Panel");
    SceneObject& r2 = recorded("Panel");
    SceneObject& inner = recorded("Panel", &r1);  // a child of the same name is no root
    SceneObject& ok = recorded("Ok", &r2);
    EXPECT_EQ(scene().findByPath("Panel/Ok"), &ok) << "the second root of that name has the child";
    EXPECT_EQ(scene().findByPath("Panel/Panel"), &inner);
    EXPECT_EQ(scene().findActive("Panel/Ok"), &ok);
    // ok keeps its own active flag; the active path search must drop it because its parent is off.
    r2.setActive(false);
    EXPECT_EQ(scene().findActive("Panel/Ok"), nullptr);
}

// Two component classes of one base, for the class index.
class Shape2 : public Component {};
// Shape2 has no registration of its own, so a search for it has to be answered through these two
// derived classes.
class Round : public Shape2 {};
class Square : public Shape2 {};
const Registration<Round> roundReg("TestRound", nullptr);
const Registration<Square> squareReg("TestSquare", nullptr);

TEST_F(SceneIndex, ClassSearchesFindDerivedClassesInSceneOrderAndForgetRemovedOnes) {
    SceneObject& a = scene().createObject("a");
    SceneObject& b = scene().createObject("b");
    // Created last but placed under a, so creation order (a, b, c) differs from a walk down the
    // tree (a, c, b). The expected lists below tell the two apart.
    SceneObject& c = scene().createObject("c", &a);
    Square& s1 = b.add<Square>();
    Round& r1 = a.add<Round>();
    Round& r2 = c.add<Round>();
    Square& s2 = a.add<Square>();  // added after r1 on the same object
    c.setActive(false);
    // c is not entered by itself, as it hangs below a.
    for (SceneObject* o : {&a, &b}) scene().enter(*o);
    const std::vector<Shape2*> all = scene().findAll<Shape2>();
    EXPECT_EQ(all, (std::vector<Shape2*>{&r1, &s2, &s1, &r2})) << "objects in creation order, components in order";
    EXPECT_EQ(scene().findAll<Round>(), (std::vector<Round*>{&r1, &r2})) << "inactive objects included";
    EXPECT_EQ(scene().findFirst<Shape2>(), &r1);
    EXPECT_EQ(scene().findFirst<Square>(), &s2);
    // No Recorder was added in this test: a class without instances gives null.
    EXPECT_EQ(scene().findFirst<Recorder>(), nullptr);
    // By the registered name: that class exactly, not its relatives.
    EXPECT_EQ(scene().componentsOfClass("TestRound"), (std::vector<Component*>{&r1, &r2}));
    EXPECT_EQ(scene().componentsOfClass("TestSquare"), (std::vector<Component*>{&s2, &s1}))
        << "objects in creation order";
    EXPECT_TRUE(scene().componentsOfClass("NoSuchClass").empty());

    // The searches that follow run before any frame, so the index has to drop r1 at the moment of
    // removal.
    a.removeComponent(r1);
    EXPECT_EQ(scene().findFirst<Round>(), &r2) << "a component being removed is not found";
    EXPECT_EQ(scene().componentsOfClass("TestRound"), (std::vector<Component*>{&r2}));
    // b takes s1 with it, which leaves s2 on a and r2 on c.
    world->destroy(&b);
    frames(1);
    EXPECT_EQ(scene().findAll<Shape2>(), (std::vector<Shape2*>{&s2, &r2}));
    // Added to an object that is already in the scene and inactive; it must still be indexed,
    // after r2 on the same object.
    Round& late = c.add<Round>();
    EXPECT_EQ(scene().findAll<Round>(), (std::vector<Round*>{&r2, &late}));
}

TEST_F(SceneIndex, TagSearchesFollowRetagging) {
    SceneObject& a = recorded("a");
    SceneObject& b = recorded("b");
    // b is tagged before a on purpose: an index that merely appended would return b first.
    b.setTag("Enemy");
    a.setTag("Enemy");
    EXPECT_EQ(scene().findWithTag("Enemy"), &a) << "scene order, not tagging order";
    a.setTag("Player");
    EXPECT_EQ(scene().findAllWithTag("Enemy"), (std::vector<SceneObject*>{&b}));
    EXPECT_EQ(scene().findWithTag("Player"), &a);
    SceneObject& hidden = recorded("hidden");
    hidden.setTag("Enemy");
    hidden.setActive(false);
    EXPECT_EQ(scene().findAllWithTag("Enemy"), (std::vector<SceneObject*>{&b}));
    EXPECT_EQ(scene().taggedObjects("Enemy"), (std::vector<SceneObject*>{&b, &hidden})) << "inactive ones too";
    world->destroy(&b);
    EXPECT_EQ(scene().taggedObjects("Enemy"), (std::vector<SceneObject*>{&hidden})) << "not those being destroyed";
}

// The world transform computed from scratch, as a reference for the cache.
struct Pose {
    glm::mat4 world;
    // Kept beside the matrix because the matrix also contains scale, from which the rotation could
    // not be read directly.
    Quat rotation;
};
// Recurses to the root, then multiplies each parent's world matrix onto the local one on the way
// back. With a root at (1,0,0), unturned and unscaled, a child at local (0,2,0) comes out at
// (1,2,0). It reads local values and parent links, never the cached world values.
Pose reference(const SceneObject& o) {
    Pose p{glm::translate(glm::mat4(1), o.localPosition()) * glm::mat4_cast(o.localRotation()) *
               glm::scale(glm::mat4(1), o.localScale()),
           o.localRotation()};
    if (const SceneObject* parent = o.parent()) {
        const Pose up = reference(*parent);
        p.world = up.world * p.world;
        // Normalising at each level keeps rounding errors from growing with the depth of the
        // chain.
        p.rotation = glm::normalize(up.rotation * p.rotation);
    }
    return p;
}

void expectNear(const Vec3& a, const Vec3& b, const std::string& what) {
    EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-4f)
        << what << ": " << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

// One row of the table below. All rows take the same four objects so that one loop can run them;
// other serves as the alternative parent.
struct Change {
    const char* what;
    std::function<void(SceneObject& root, SceneObject& mid, SceneObject& leaf, SceneObject& other)> apply;
};

TEST_F(SceneIndex, EveryChangeAboveAnObjectRefreshesItsCachedWorldTransform) {
    // The rows build on each other: the objects are not reset between them, so the order matters.
    // Changes to root come first, while mid still hangs below it.
    const std::vector<Change> changes = {
        {"root moved",
         [](auto& r, auto&, auto&, auto&) {
             r.setLocalPosition({5, 0, -2});
         }},
        {"root turned",
         [](auto& r, auto&, auto&, auto&) {
             r.setLocalEulerAngles({0, 90, 0});
         }},
        {"root scaled",
         [](auto& r, auto&, auto&, auto&) {
             // Unequal scales above a turned child shear its world matrix, which is why points are
             // compared through the full matrix and not just through position and rotation.
             r.setLocalScale({2, 1, 3});
         }},
        {"middle moved in world space",
         [](auto&, auto& m, auto&, auto&) {
             m.setPosition({1, 2, 3});
         }},
        {"middle turned in world space",
         [](auto&, auto& m, auto&, auto&) {
             m.setRotation(quatFromEuler({10, 0, 30}));
         }},
        {"middle translated",
         [](auto&, auto& m, auto&, auto&) {
             m.translate({0, 0, 4});
         }},
        {"middle rotated about its own axes",
         [](auto&, auto& m, auto&, auto&) {
             m.rotate({0, 45, 0});
         }},
        {"middle rotated about world axes",
         [](auto&, auto& m, auto&, auto&) {
             m.rotate({0, 45, 0}, Space::World);
         }},
        {"middle looks at a point",
         [](auto&, auto& m, auto&, auto&) {
             m.lookAt({10, 0, 10});
         }},
        {"middle moved under another parent", [](auto&, auto& m, auto&, auto& o) { m.setParent(&o); }},
        {"middle moved under another parent, local kept",
         [](auto&, auto& m, auto&, auto& o) { m.setParent(&o, false); }},
        {"middle made a root", [](auto&, auto& m, auto&, auto&) { m.setParent(nullptr, false); }},
        {"leaf moved",
         [](auto&, auto&, auto& l, auto&) {
             // By now mid is a root, and this row changes the leaf itself instead of something
             // above it.
             l.setLocalPosition({0, -1, 0});
         }},
    };
    SceneObject& root = scene().createObject("root");
    SceneObject& mid = scene().createObject("mid", &root);
    SceneObject& leaf = scene().createObject("leaf", &mid);
    SceneObject& other = scene().createObject("other");
    root.setLocalPosition({1, 0, 0});
    mid.setLocalPosition({0, 2, 0});
    mid.setLocalEulerAngles({0, 30, 0});
    leaf.setLocalPosition({0, 0, 3});
    leaf.setLocalScale({0.5f, 0.5f, 0.5f});
    other.setLocalPosition({-4, 1, 0});
    other.setLocalEulerAngles({0, -60, 0});
    other.setLocalScale({2, 2, 2});
    for (const Change& c : changes) {
        (void)leaf.position();  // fill the cache, then change something above the leaf
        (void)leaf.inverseTransformPoint(Vec3(0));
        c.apply(root, mid, leaf, other);
        // Computed after the change, from the local values as they now stand.
        const Pose want = reference(leaf);
        expectNear(leaf.position(), Vec3(want.world[3]), c.what);
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(std::fabs(glm::dot(leaf.rotation(), want.rotation)), 1.0f, 1e-5f) << c.what;
        expectNear(leaf.transformPoint({1, 1, 1}), Vec3(want.world * glm::vec4(1, 1, 1, 1)), c.what);
        // Sends (1,2,3) out through the reference matrix and expects it back, which fails if the
        // cached inverse is out of date.
        expectNear(leaf.inverseTransformPoint(Vec3(want.world * glm::vec4(1, 2, 3, 1))), {1, 2, 3}, c.what);
    }
}

TEST_F(SceneIndex, TransformVersionChangesOnlyWhenTheWorldTransformDoes) {
    SceneObject& root = scene().createObject("root");
    SceneObject& leaf = scene().createObject("leaf", &root);
    (void)leaf.position();
    const std::uint32_t v0 = leaf.transformVersion();
    (void)leaf.position();
    (void)root.rotation();
    EXPECT_EQ(leaf.transformVersion(), v0) << "reading does not change it";
    // Nothing reads the leaf between this move and the check, so the version has to show the
    // change without a position query first.
    root.setLocalPosition({0, 1, 0});
    EXPECT_NE(leaf.transformVersion(), v0) << "a parent's move changes it";
}

TEST_F(SceneIndex, ComponentHandlesReadNullOnceTheComponentOrItsObjectIsGone) {
    SceneObject& a = recorded("a");
    SceneObject& b = recorded("b");
    ComponentRef<Recorder> onA = a.get<Recorder>();
    ComponentRef<Recorder> onB = b.get<Recorder>();
    ComponentRef<Recorder> none;
    EXPECT_EQ(onA.get(), a.get<Recorder>());
    EXPECT_TRUE(none.empty());
    // A handle that was never set is both empty and false; one whose target has gone is false but
    // not empty.
    EXPECT_FALSE(none);

    a.removeComponent(*a.get<Recorder>());
    EXPECT_FALSE(onA) << "removed: reads null at once";
    EXPECT_FALSE(onA.empty()) << "but was set";
    frames(1);
    // A new component on the same object may take the freed address: the old handle must not see it.
    Recorder& again = a.add<Recorder>();
    EXPECT_FALSE(onA.get());
    // A handle made from the new component does see it, so the null above belongs to the old
    // handle and not to the component.
    EXPECT_EQ(ComponentRef<Recorder>(&again).get(), &again);

    world->destroy(&b);
    // Unlike removeComponent, which cuts the handle off at once, destroying the object leaves its
    // components readable until the frame ends.
    EXPECT_TRUE(onB) << "until its object is removed at the end of the frame";
    frames(1);
    EXPECT_FALSE(onB);
    EXPECT_EQ(onB.object(), nullptr);
}

}  // namespace
}  // namespace hc::test
