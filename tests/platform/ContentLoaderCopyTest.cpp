// Copies made while the game runs (a spawned enemy, a fired missile): what a
// copy keeps of its original and what starts afresh, as docs/content.md says.
#include "platform/core/ObjectCopier.h"
#include "platform/core/TemplateLibrary.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

class RunningCopies : public WorldFixture {};

TEST_F(RunningCopies, CopyTakesTheValuesOfTheMomentAndStartsAfresh) {
    SceneObject& enemy = recorded("enemy");
    Holder& h = enemy.add<Holder>();
    SceneObject& marker = recorded("marker", &enemy);
    marker.setActive(false);
    Holder& second = enemy.add<Holder>();
    second.setEnabled(false);
    frames(2);
    ASSERT_TRUE(enemy.get<Recorder>()->started());
    // State as the running game left it: a field changed after the start.
    h.i = 42;
    h.v = Vec3(1, 2, 3);
    enemy.get<Recorder>()->label = "copy";
    Recorder::journal.clear();

    SceneObject* copy = world->instantiate(enemy, {5, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(copy);
    const auto holders = copy->getAll<Holder>();
    ASSERT_EQ(holders.size(), 2u);
    EXPECT_EQ(holders[0]->i, 42) << "reflected fields as they are at the time of copying";
    EXPECT_EQ(holders[0]->v, Vec3(1, 2, 3));
    EXPECT_FALSE(holders[1]->enabled()) << "a disabled component stays disabled";
    ASSERT_EQ(copy->childCount(), 1u);
    EXPECT_FALSE(copy->child(0)->activeSelf()) << "an inactive child stays inactive";
    Recorder* r = copy->get<Recorder>();
    EXPECT_FALSE(r->started()) << "whether the original started is not copied";
    frames(1);
    EXPECT_TRUE(r->started());
    EXPECT_NE(std::find(Recorder::journal.begin(), Recorder::journal.end(), "copy:start"), Recorder::journal.end());
}

TEST_F(RunningCopies, CopiesAreNumberedInSceneOrder) {
    // Component ids order physics and subscriptions; they must follow the
    // original's scene order, not where objects happen to sit in memory.
    SceneObject& root = recorded("r0", nullptr, false);
    SceneObject* parent = &root;
    for (int k = 1; k < 24; ++k) {
        SceneObject& c = recorded("r" + std::to_string(k), k % 3 == 0 ? &root : parent, false);
        parent = &c;
    }
    scene().enter(root);
    SceneObject* copy = world->instantiate(root, {0, 0, 0}, Quat(1, 0, 0, 0));
    std::vector<std::pair<std::string, std::uint64_t>> seen;
    std::vector<const SceneObject*> todo{copy};
    while (!todo.empty()) {  // depth first, children in order
        const SceneObject* o = todo.back();
        todo.pop_back();
        seen.emplace_back(o->name(), o->get<Recorder>()->id());
        for (std::size_t k = o->childCount(); k-- > 0;) todo.push_back(o->child(k));
    }
    ASSERT_EQ(seen.size(), 24u);
    for (std::size_t k = 1; k < seen.size(); ++k)
        EXPECT_LT(seen[k - 1].second, seen[k].second) << seen[k - 1].first << " before " << seen[k].first;
}

TEST_F(RunningCopies, TemplateCopiesAreIndependentAndPointIntoThemselves) {
    // tests/content/templates/TestRig.json: the first holder points at Rig/Arm and Rig/Arm/Hand.
    SceneObject* a = world->instantiate(TemplateRef{"TestRig"}, {0, 0, 0}, Quat(1, 0, 0, 0));
    SceneObject* b = world->instantiate(TemplateRef{"TestRig"}, {3, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    Holder* ha = a->get<Holder>();
    Holder* hb = b->get<Holder>();
    EXPECT_EQ(ha->target.get(), a->find("Arm"));
    EXPECT_EQ(hb->target.get(), b->find("Arm"));
    EXPECT_EQ(hb->recorder.get(), b->find("Arm/Hand")->get<Recorder>());
    ha->i = 99;
    EXPECT_EQ(hb->i, 1);
    const SceneObject* stored = world->templates().roots("TestRig")->front();
    EXPECT_EQ(stored->get<Holder>()->i, 1) << "the template itself never changes";
    EXPECT_EQ(world->instantiate(TemplateRef{"NoSuchTemplate"}, {0, 0, 0}, Quat(1, 0, 0, 0)), nullptr);
}

}  // namespace
}  // namespace hc::test
