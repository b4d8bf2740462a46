// Lifecycle order, deferred removal, copies, searches and messages.
#include <algorithm>
#include <functional>

#include "platform/core/ObjectPool.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

using Journal = std::vector<std::string>;

// These tests mostly compare Recorder::journal, one list shared by all Recorders, with entries of
// the form "label:hook". The order across objects is thus checked as well as the order within one.
// Tests clear it after set-up when they want later entries alone.
class Lifecycle : public WorldFixture {};

TEST_F(Lifecycle, HooksRunInOrderAndStartWaitsForTheNextFrame) {
    recorded("a");
    // Create and enable have run before any frame; start has not.
    EXPECT_EQ(Recorder::journal, (Journal{"a:create", "a:enable"}));
    frames(2);
    // The first frame gives start, frame and after; the second gives just frame and after, as
    // start is not repeated.
    EXPECT_EQ(Recorder::journal,
              (Journal{"a:create", "a:enable", "a:start", "a:frame", "a:after", "a:frame", "a:after"}));
}

TEST_F(Lifecycle, DisabledComponentIsCreatedButNotStartedUntilEnabled) {
    SceneObject& o = scene().createObject("a");
    Recorder& r = o.add<Recorder>();
    r.label = "a";
    // Disabled before the object enters the scene, which is why the object is put together by hand
    // here.
    r.setEnabled(false);
    scene().enter(o);
    frames(2);
    EXPECT_EQ(Recorder::journal, (Journal{"a:create"}));
    r.setEnabled(true);
    frames(1);
    EXPECT_EQ(Recorder::journal, (Journal{"a:create", "a:enable", "a:start", "a:frame", "a:after"}));
}

TEST_F(Lifecycle, EnabledThenDisabledBeforeItsStartItStartsOnlyWhenEnabledAgainAndOnce) {
    SceneObject& o = recorded("a");
    Recorder& r = *o.get<Recorder>();
    r.setEnabled(false);  // before the frame that would start it
    frames(2);
    EXPECT_EQ(Recorder::journal, (Journal{"a:create", "a:enable", "a:disable"})) << "no start, no frame";
    EXPECT_FALSE(r.started());
    o.setActive(false);
    // Enabled while the object is inactive, then the object is switched on and off again with no
    // frame between. Neither step may leave a start behind for the next frame to run.
    r.setEnabled(true);
    o.setActive(true);
    o.setActive(false);
    frames(1);
    EXPECT_FALSE(r.started()) << "enabled but inactive: still not started";
    o.setActive(true);
    frames(1);
    r.setEnabled(false);
    r.setEnabled(true);
    frames(1);
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "a:start"), 1);
    // One for each of the last two frames(1) calls. The earlier frames passed while the component
    // was disabled or its object inactive.
    EXPECT_EQ(r.frames, 2);
}

TEST_F(Lifecycle, ReparentingUnderItselfOrItsOwnDescendantIsRefused) {
    SceneObject& a = recorded("a");
    SceneObject& b = recorded("b", &a);
    SceneObject& c = recorded("c", &b);
    a.setLocalPosition({1, 2, 3});
    // c is a grandchild of a, so accepting this would close the loop a, c, b, a. The next two
    // calls try the object itself and a direct child.
    a.setParent(&c);
    a.setParent(&a);
    b.setParent(&c, false);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(c.parent(), &b);
    // path() and root() depend on a parent chain that ends at a root, which a loop would take
    // away.
    EXPECT_EQ(c.path(), "a/b/c") << "the parent chain ends";
    EXPECT_EQ(c.root(), &a);
    EXPECT_NEAR(glm::distance(c.position(), Vec3(1, 2, 3)), 0, 1e-5) << "and nothing moved";
    EXPECT_EQ(scene().roots().size(), 1u);
    a.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    // Once detached, c is a root of its own and no longer inherits the inactive state of a.
    c.setParent(nullptr);  // the other way round is fine
    EXPECT_EQ(scene().roots().size(), 2u);
    EXPECT_TRUE(c.activeInHierarchy());
}

TEST_F(Lifecycle, InactiveObjectIsCreatedOnFirstActivationOnly) {
    SceneObject& o = scene().createObject("a");
    o.add<Recorder>().label = "a";
    // Inactive before it enters, so even the create hook has to wait.
    o.setActive(false);
    scene().enter(o);
    frames(1);
    EXPECT_TRUE(Recorder::journal.empty());
    o.setActive(true);
    o.setActive(false);
    o.setActive(true);
    // Two activations but a single create: the second one brings enable alone.
    EXPECT_EQ(Recorder::journal, (Journal{"a:create", "a:enable", "a:disable", "a:enable"}));
}

TEST_F(Lifecycle, ParentDeactivationReachesChildren) {
    SceneObject& p = recorded("p");
    SceneObject& c = recorded("c", &p);
    frames(1);
    Recorder::journal.clear();
    p.setActive(false);
    EXPECT_FALSE(c.activeInHierarchy());
    // The child's own flag is untouched; its effective state comes from the parent.
    EXPECT_TRUE(c.activeSelf());
    EXPECT_EQ(Recorder::journal, (Journal{"p:disable", "c:disable"}));
    frames(1);
    EXPECT_EQ(Recorder::journal.size(), 2u);  // neither runs while inactive
}

TEST_F(Lifecycle, ObjectsAddedDuringAFrameStartOnTheNextFrame) {
    class Spawner : public Component {
    public:
        void onFrame() override {
            // The hook runs every frame, so this flag limits it to one new object.
            if (done) return;
            done = true;
            SceneObject& o = scene().createObject("late");
            o.add<Recorder>().label = "late";
            scene().enter(o);
        }
        bool done = false;
    };
    // Static, so the class is registered once even if the test body runs again in the same
    // process.
    static const Registration<Spawner> reg("TestSpawner", nullptr);
    scene().createObject("s").add<Spawner>();
    // The search already finds the object although it has been created and not yet entered.
    scene().enter(*scene().findByName("s"));
    frames(1);
    EXPECT_EQ(Recorder::journal, (Journal{"late:create", "late:enable"}))
        << "created mid-frame: no per-frame hook runs before it has started";
    Recorder::journal.clear();
    frames(1);
    EXPECT_EQ(Recorder::journal, (Journal{"late:start", "late:frame", "late:after"}));
}

TEST_F(Lifecycle, RemovalIsDeferredToTheEndOfTheFrame) {
    SceneObject& o = recorded("a");
    recorded("child", &o);
    frames(1);
    // Both handles are taken before the removal, because o itself must not be used once the frame
    // has ended.
    const ObjectRef ref = o.ref();
    const ObjectRef child = o.child(0)->ref();
    world->destroy(&o);
    EXPECT_TRUE(ref.get() != nullptr) << "still there until the frame ends";
    Recorder::journal.clear();
    frames(1);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(child.get(), nullptr);
    // Doomed objects still take part in the whole frame. Afterwards all disables come before the
    // first destroy, with the parent ahead of the child in each group.
    EXPECT_EQ(Recorder::journal, (Journal{"a:frame", "child:frame", "a:after", "child:after", "a:disable",
                                          "child:disable", "a:destroy", "child:destroy"}));
}

TEST_F(Lifecycle, DelayedRemovalUsesScaledTime) {
    SceneObject& o = recorded("a");
    const ObjectRef ref = o.ref();
    world->destroy(&o, 0.5f);
    // 29 frames fall short of the half second and the two at the end go past it. The 60 in
    // between, at time scale 0, must add nothing.
    frames(29);
    EXPECT_TRUE(ref.get());
    world->setTimeScale(0);
    frames(60);
    EXPECT_TRUE(ref.get()) << "time scale 0 holds a delayed removal";
    world->setTimeScale(1);
    frames(2);
    EXPECT_FALSE(ref.get());
}

TEST_F(Lifecycle, TagSearchSeesActiveObjectsInSceneOrder) {
    SceneObject& a = scene().createObject("a");
    SceneObject& b = scene().createObject("b");
    SceneObject& c = scene().createObject("c");
    for (SceneObject* o : {&a, &b, &c}) o->setTag("Enemy");
    for (SceneObject* o : {&a, &b, &c}) scene().enter(*o);
    EXPECT_EQ(scene().findWithTag("Enemy"), &a);
    a.setActive(false);
    EXPECT_EQ(scene().findWithTag("Enemy"), &b);
    EXPECT_EQ(scene().findAllWithTag("Enemy"), (std::vector<SceneObject*>{&b, &c}));
    c.setTag("Player");
    EXPECT_EQ(scene().findAllWithTag("Enemy"), (std::vector<SceneObject*>{&b}));
    EXPECT_EQ(scene().findWithTag("Player"), &c);
    world->destroy(&b);
    frames(1);
    EXPECT_EQ(scene().findWithTag("Enemy"), nullptr);
}

TEST_F(Lifecycle, PathsAndNames) {
    SceneObject& gui = scene().createObject("GUI");
    SceneObject& heart = scene().createObject("Heart", &gui);
    SceneObject& pause = scene().createObject("PauseLiL", &heart);
    EXPECT_EQ(scene().findByPath("GUI/Heart/PauseLiL"), &pause);
    // A leading slash is accepted and changes nothing.
    EXPECT_EQ(scene().findByPath("/GUI/Heart/PauseLiL"), &pause);
    EXPECT_EQ(scene().findByPath("GUI/Heart/Missing"), nullptr);
    EXPECT_EQ(scene().findByName("Heart"), &heart);
    EXPECT_EQ(pause.path(), "GUI/Heart/PauseLiL");
}

TEST_F(Lifecycle, TransformFollowsTheParent) {
    SceneObject& p = scene().createObject("p");
    SceneObject& c = scene().createObject("c", &p);
    p.setPosition({10, 0, 0});
    p.setEulerAngles({0, 90, 0});
    c.setLocalPosition({0, 0, 1});
    // Turned by 90 degrees about y, the child's offset (0,0,1) becomes (1,0,0); added to the
    // parent at x = 10 this gives x = 11, z = 0.
    const Vec3 w = c.position();
    EXPECT_NEAR(w.x, 11, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    c.setParent(nullptr);
    EXPECT_NEAR(c.position().x, 11, 1e-4) << "re-parenting keeps the world position";
    EXPECT_NEAR(c.eulerAngles().y, 90, 1e-3);
    SceneObject& t = scene().createObject("t");
    // An unturned object faces +z, so looking at a point on -z is a half turn about y.
    t.lookAt({0, 0, -5});
    EXPECT_NEAR(t.forward().z, -1, 1e-4);
    EXPECT_NEAR(t.eulerAngles().y, 180, 1e-3);
}

TEST_F(Lifecycle, MessagesGoUpTheParentsAndAreRecorded) {
    SceneObject& p = recorded("p");
    SceneObject& c = recorded("c", &p);
    // The sender hears its own message first of all the chain's levels: both c and its parent p
    // must have it in the journal.
    c.sendMessageUpwards("Ping");
    c.sendMessageUpwards("NobodyListens");
    EXPECT_NE(std::find(Recorder::journal.begin(), Recorder::journal.end(), "c:Ping"), Recorder::journal.end());
    EXPECT_NE(std::find(Recorder::journal.begin(), Recorder::journal.end(), "p:Ping"), Recorder::journal.end());
    // There is one record per message sent, not per receiver: "Ping" reached two objects and
    // counts once, and a message without a listener is recorded too.
    ASSERT_EQ(world->cues().size(), 2u);
    EXPECT_EQ(world->cues()[1].message, "NobodyListens");
}

TEST_F(Lifecycle, RecordedMessagesKeepOnlyTheLatestOnes) {
    SceneObject& o = scene().createObject("speaker");
    // Ten more than are kept, so m0 to m9 drop out and m10 becomes the oldest.
    const std::size_t sent = World::kCueLimit + 10;
    for (std::size_t i = 0; i < sent; ++i) o.sendMessageUpwards("m" + std::to_string(i));
    ASSERT_EQ(world->cues().size(), World::kCueLimit);
    EXPECT_EQ(world->cues().front().message, "m10") << "the oldest are let go";
    EXPECT_EQ(world->cues().back().message, "m" + std::to_string(sent - 1));
    // This counter goes by messages sent, not by messages kept, until a scene load resets it.
    EXPECT_EQ(world->cuesRecorded(), sent);
    ASSERT_TRUE(world->loadScene(1));
    EXPECT_TRUE(world->cues().empty()) << "a new scene starts afresh";
    EXPECT_EQ(world->cuesRecorded(), 0u);
}

class Copies : public WorldFixture {};

TEST_F(Copies, CopyCarriesFieldValuesAndRemapsInternalReferences) {
    SceneObject& outside = scene().createObject("outside");
    SceneObject& root = scene().createObject("root");
    SceneObject& inner = recorded("inner", &root, false);
    Holder& h = root.add<Holder>();
    h.i = 7;
    h.s = "seven";
    h.target = &inner;
    h.recorder = &inner;
    // One reference inside the copied tree and one outside, so the list shows both remapping and
    // keeping.
    h.targets = {ObjectRef(&inner), ObjectRef(&outside)};
    root.setTag("Thing");
    scene().enter(outside);
    scene().enter(root);
    // Called after the fields are filled, since the copy takes the values they hold at this
    // moment.
    SceneObject* copy = world->instantiate(root, {1, 2, 3}, quatFromEuler({0, 45, 0}));
    ASSERT_TRUE(copy);
    Holder* hc = copy->get<Holder>();
    ASSERT_TRUE(hc);
    EXPECT_NE(hc, &h) << "a fresh instance";
    EXPECT_EQ(hc->i, 7);
    EXPECT_EQ(hc->s, "seven");
    EXPECT_EQ(copy->tag(), "Thing");
    EXPECT_EQ(hc->target.get(), copy->child(0)) << "reference inside the copy points at the copy";
    EXPECT_EQ(hc->recorder.object(), copy->child(0));
    EXPECT_EQ(hc->targets[0].get(), copy->child(0));
    EXPECT_EQ(hc->targets[1].get(), &outside) << "reference outside the copied tree is kept";
    EXPECT_NEAR(copy->position().y, 2, 1e-5);
    // Changes the source after copying, to show that the copy keeps its 7.
    h.i = 9;
    EXPECT_EQ(hc->i, 7) << "copies do not share state";
}

TEST_F(Copies, HandlesToDestroyedObjectsReadAsNull) {
    SceneObject& a = scene().createObject("a");
    scene().enter(a);
    ObjectRef r = &a;
    world->destroy(&a);
    frames(1);
    EXPECT_FALSE(r);
    SceneObject& b = scene().createObject("b");  // may reuse the slot
    EXPECT_FALSE(r) << "generation check: a new object in the same slot is not the old one";
    // A handle made now does read the new object, so the null above comes from the age of the old
    // handle.
    EXPECT_TRUE(ObjectRef(&b));
}

// Makes a new root object with a Recorder when it is destroyed; `always`
// makes one carrying another Heir, so every unload round has a new one.
class Heir : public Component {
public:
    bool always = false;
    // Creates objects while others are being destroyed. During a scene load this means that a
    // single pass over the objects is not enough.
    void onDestroy() override {
        SceneObject& o = scene().createObject(always ? "heir" : "orphan");
        o.add<Recorder>().label = always ? "heir" : "orphan";
        // The new Heir gets the flag as well, so the chain never ends by itself and the unload has
        // to put a stop to it.
        if (always) o.add<Heir>().always = true;
        scene().enter(o);
    }
};
const Registration<Heir> heirReg("TestHeir", nullptr);

class Unload : public WorldFixture {};

TEST_F(Unload, ALoadThatCannotBeDoneKeepsTheSceneAndSaysWhy) {
    // Loads a known scene first, so that the index and the text "staying in scene 1" can be
    // checked after each failure.
    ASSERT_TRUE(world->loadScene(1));
    const struct {
        const char* what;
        // Wrapped in a function so that the load happens in the loop below and not while the table
        // is being built. The asynchronous variant reports failure by a null pointer, which is
        // turned into a bool.
        std::function<bool()> load;
        const char* says;
    } cases[] = {
        {"index past the list", [&] { return world->loadScene(99); }, "Scene index 99 is not in the build list"},
        {"negative index", [&] { return world->loadSceneNow(-1); }, "Scene index -1 is not in the build list"},
        {"unknown name", [&] { return world->loadScene("level99"); }, "\"level99\" is not in the build list"},
        {"unknown name, asynchronous", [&] { return world->loadSceneAsync("nowhere") != nullptr; }, "\"nowhere\""},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(c.load()) << c.what;
        EXPECT_EQ(world->sceneIndex(), 1) << c.what;
        // Still one entry after the second, third and fourth failure: a new attempt replaces the
        // previous message instead of adding to it.
        ASSERT_EQ(world->loadErrors().size(), 1u) << c.what;
        EXPECT_NE(world->loadErrors()[0].find(c.says), std::string::npos) << c.what << ": " << world->loadErrors()[0];
        EXPECT_NE(world->loadErrors()[0].find("staying in scene 1"), std::string::npos) << c.what;
    }
    ASSERT_TRUE(world->loadScene(0));
    EXPECT_TRUE(world->loadErrors().empty()) << "a load that works clears them";
}

TEST_F(Unload, EveryComponentSeesItsEndOnceAndEveryObjectIsFreed) {
    // The pool is shared beyond this test, so the final check compares against this starting count
    // and not against zero.
    const std::size_t before = ObjectPool::instance().liveCount();
    SceneObject& a = recorded("a");
    recorded("b", &a);
    // Without the always flag this leaves one "orphan" behind when a is destroyed.
    a.add<Heir>();
    SceneObject& c = recorded("c");
    c.add<Heir>().always = true;  // would go on for ever
    SceneObject& d = recorded("d");
    frames(1);
    Recorder::journal.clear();
    // The journal was cleared just before, so the disable caused by this removal is counted below,
    // and a second one during the unload would show up.
    d.removeComponent(*d.get<Recorder>());  // removed alone, not yet freed
    const ObjectRef ra = &a;
    ASSERT_TRUE(world->loadScene(1));
    EXPECT_FALSE(ra) << "handles to the old scene read null at once";
    // The orphan is born during the unload itself and must still get its destroy hook, exactly
    // once like the others.
    for (const char* label : {"a", "b", "c", "d", "orphan"})
        EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), std::string(label) + ":destroy"), 1)
            << label;
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "a:disable"), 1);
    EXPECT_EQ(std::count(Recorder::journal.begin(), Recorder::journal.end(), "d:disable"), 1)
        << "a component removed alone was disabled once, when it was removed";
    frames(1);
    // Objects that belong to the newly loaded scene are added to the expected count, so any
    // surplus would be left over from the old one.
    EXPECT_EQ(ObjectPool::instance().liveCount(), before + scene().allObjects().size())
        << "nothing of the old scene is left, the endless heirs included";
}

}  // namespace
}  // namespace hc::test
