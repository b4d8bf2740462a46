// The built-in player knows the street only by how things look: each
// template a mission places must be taken for what it is. A template whose
// look changes without the look book following makes the bot blind to it
// (or worse, take a citizen for an enemy), and this test says which.
#include <gtest/gtest.h>

#include <string>

#include "app/bot/BotLookBook.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/core/World.h"

namespace hc::test {
namespace {

// The object at `path` inside template `name` ("" for its first root).
const SceneObject* part(World& world, const std::string& name, const std::string& path) {
    const auto* roots = world.templates().roots(name);
    if (!roots || roots->empty()) return nullptr;
    const SceneObject* root = roots->front();
    return path.empty() ? root : root->find(path);
}

TEST(BotLookBook, EveryFigureTheMissionsPlaceIsTakenForWhatItIs) {
    struct Case {
        const char* templ;
        const char* path;
        FigureKind kind;
    };
    const Case cases[] = {
        {"Hero", "", FigureKind::Hero},
        {"Enemy", "", FigureKind::Enemy},
        {"BEnemy", "", FigureKind::Enemy},
        {"Police", "", FigureKind::Enemy},
        {"EnemyDead", "", FigureKind::Unknown},
        {"CitizenOnRoute", "Citizen", FigureKind::Citizen},
        {"StagedClipActor", "", FigureKind::Citizen},
        {"StagedActor", "", FigureKind::Enemy},
        {"TrafficCarOnRoute", "TrafficCar", FigureKind::Traffic},
        {"PoliceCar", "", FigureKind::Traffic},
        {"Cash", "", FigureKind::Cash},
    };
    World world;
    const BotLookBook& book = BotLookBook::standard();
    for (const Case& c : cases) {
        const SceneObject* o = part(world, c.templ, c.path);
        ASSERT_NE(o, nullptr) << c.templ << "/" << c.path;
        ASSERT_TRUE(o->visual.has_value()) << c.templ << " draws nothing";
        const VisualHint& v = *o->visual;
        EXPECT_EQ(kindName(book.classify(v.shape, v.size * o->localScale(), v.color)), std::string(kindName(c.kind)))
            << c.templ << ": its look (colour " << v.color.r << ", " << v.color.g << ", " << v.color.b
            << ") is not in app/bot/BotLookBook.cpp as that";
    }
}

TEST(BotLookBook, UnknownPeopleAreTakenForCitizensAndBigBlocksForBuildings) {
    const BotLookBook& book = BotLookBook::standard();
    using S = VisualHint::Shape;
    EXPECT_EQ(book.classify(S::Capsule, {0.7f, 1.8f, 0.7f}, {0.3f, 0.9f, 0.3f, 1}), FigureKind::Citizen)
        << "nobody unknown is ever shot at";
    EXPECT_EQ(book.classify(S::Box, {12, 20, 14}, {0.9f, 0.5f, 0.4f, 1}), FigureKind::Building);
    EXPECT_EQ(book.classify(S::Box, {1, 1, 1}, {0.6f, 0.45f, 0.25f, 1}), FigureKind::Unknown) << "a crate";
}

}  // namespace
}  // namespace hc::test
