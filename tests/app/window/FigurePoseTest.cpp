// The pose the window draws a person in: each strike, the flight and the
// death move the limbs they should, walking swings the legs in turn with a
// foot on the ground, and every state and clip the shipped content plays has
// a pose of its own kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "app/window/FigurePose.h"

namespace hc {
namespace {

constexpr float kHeight = 1.8f;

FigurePose pose(FigureAction action, float time = 0, float speed = 0, float stride = 0) {
    return poseFigure(FigureMotion{action, time, speed, stride}, kHeight);
}

// Every drawn point of a pose, for "something moved" checks.
std::vector<Vec3> points(const FigurePose& p) {
    std::vector<Vec3> out{p.pelvis, p.neck, p.head};
    for (const FigureLimb* l : {&p.leftArm, &p.rightArm, &p.leftLeg, &p.rightLeg})
        out.insert(out.end(), {l->root, l->joint, l->end});
    return out;
}

float largestMove(const FigurePose& a, const FigurePose& b) {
    const std::vector<Vec3> pa = points(a), pb = points(b);
    float most = 0;
    for (std::size_t i = 0; i < pa.size(); ++i) most = std::max(most, glm::length(pa[i] - pb[i]));
    return most;
}

TEST(FigurePoseTest, StrikesFlightAndDeathMoveTheLimbsTheyShould) {
    const FigurePose idle = pose(FigureAction::Idle);
    // Figure axes: +z ahead of him, +y up, +x to his left.
    struct Case {
        const char* name;
        FigureAction action;
        float time;  // seconds into the action: the blow at full reach, the fall over
        float speed = 0;
        std::function<bool(const FigurePose& idle, const FigurePose& now)> shows;
    };
    const Case cases[] = {
        {"punch: the right fist out ahead at shoulder height", FigureAction::Punch, 0.15f, 0,
         [](const FigurePose& i, const FigurePose& p) {
             return p.rightArm.end.z > i.rightArm.end.z + 0.4f && p.rightArm.end.y > 1.2f &&
                    p.rightArm.end.z > p.leftArm.end.z + 0.15f;
         }},
        {"second punch: the left fist instead", FigureAction::LeftPunch, 0.15f, 0,
         [](const FigurePose& i, const FigurePose& p) {
             return p.leftArm.end.z > i.leftArm.end.z + 0.4f && p.leftArm.end.z > p.rightArm.end.z + 0.15f;
         }},
        {"kick: the right foot up and ahead", FigureAction::Kick, 0.25f, 0,
         [](const FigurePose& i, const FigurePose& p) {
             return p.rightLeg.end.y > i.rightLeg.end.y + 0.5f && p.rightLeg.end.z > 0.5f && p.leftLeg.end.y < 0.15f;
         }},
        {"second kick: the left foot", FigureAction::LeftKick, 0.25f, 0,
         [](const FigurePose&, const FigurePose& p) { return p.leftLeg.end.y > 0.5f && p.rightLeg.end.y < 0.15f; }},
        {"flight: laid along the way he flies, a fist ahead of his head", FigureAction::Flight, 0, 8,
         [](const FigurePose&, const FigurePose& p) {
             const Vec3 spine = p.neck - p.pelvis;
             return spine.z > std::fabs(spine.y) && p.rightArm.end.z > p.head.z;
         }},
        {"flying strike: diving, both fists ahead", FigureAction::FlyingStrike, 0.3f, 0,
         [](const FigurePose&, const FigurePose& p) {
             return p.neck.z - p.pelvis.z > 0.3f && p.leftArm.end.z > p.head.z && p.rightArm.end.z > p.head.z;
         }},
        {"death: on his back on the ground", FigureAction::Death, 2, 0,
         [](const FigurePose&, const FigurePose& p) { return p.head.y < 0.4f && p.head.z < -1.2f; }},
        {"fall forward: on his face", FigureAction::FallForward, 2, 0,
         [](const FigurePose&, const FigurePose& p) { return p.head.y < 0.4f && p.head.z > 1.2f; }},
        {"hit: thrown back", FigureAction::Hit, 0.2f, 0,
         [](const FigurePose& i, const FigurePose& p) { return p.head.z < i.head.z - 0.2f; }},
        {"climb: hands above the head", FigureAction::Climb, 0, 0,
         [](const FigurePose&, const FigurePose& p) {
             return p.leftArm.end.y > p.head.y && p.rightArm.end.y > p.head.y;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FigurePose now = pose(c.action, c.time, c.speed);
        EXPECT_GT(largestMove(idle, now), 0.3f);
        EXPECT_TRUE(c.shows(idle, now));
    }
}

TEST(FigurePoseTest, BlowsGoBackToTheGuardWhenDone) {
    // A punch pulled back, a kick set down: the figure is nowhere near its full reach.
    EXPECT_LT(pose(FigureAction::Punch, 0.6f).rightArm.end.z, pose(FigureAction::Punch, 0.15f).rightArm.end.z - 0.3f);
    EXPECT_LT(pose(FigureAction::Kick, 0.7f).rightLeg.end.y, 0.15f);
    // The death fall takes its time: half way down after a few tenths, then lying still.
    const float start = pose(FigureAction::Death, 0).head.y, mid = pose(FigureAction::Death, 0.45f).head.y;
    EXPECT_GT(start, 1.6f);
    EXPECT_LT(mid, start - 0.2f);
    EXPECT_GT(mid, 0.4f);
    EXPECT_LT(largestMove(pose(FigureAction::Death, 1.5f), pose(FigureAction::Death, 3)), 1e-4f);
}

TEST(FigurePoseTest, WalkingSwingsTheLegsInTurnWithAFootOnTheGround) {
    struct Gait {
        FigureAction action;
        float speed;
    };
    float walkReach = 0;
    for (const Gait g : {Gait{FigureAction::Walk, 1.5f}, Gait{FigureAction::Run, 6}}) {
        SCOPED_TRACE(g.action == FigureAction::Walk ? "walk" : "run");
        const FigurePose a = pose(g.action, 0, g.speed, 0.25f), b = pose(g.action, 0, g.speed, 0.75f);
        // Half a cycle apart the feet have changed places.
        const float reach = a.leftLeg.end.z - a.rightLeg.end.z;
        EXPECT_GT(reach, 0.3f);
        EXPECT_LT(b.leftLeg.end.z - b.rightLeg.end.z, -0.3f);
        // The arms swing against the legs.
        EXPECT_LT(a.leftArm.end.z, a.rightArm.end.z);
        // Through the cycle one foot is always on the ground.
        for (float s = 0; s < 1; s += 0.05f) {
            const FigurePose p = pose(g.action, 0, g.speed, s);
            EXPECT_LT(std::min(p.leftLeg.end.y, p.rightLeg.end.y), 0.08f) << "stride " << s;
        }
        if (g.action == FigureAction::Walk) walkReach = reach;
        else
            EXPECT_GT(reach, walkReach) << "running strides longer";
    }
    // Standing, the feet are together under him.
    const FigurePose idle = pose(FigureAction::Idle);
    EXPECT_NEAR(idle.leftLeg.end.z, idle.rightLeg.end.z, 1e-3f);
}

TEST(FigurePoseTest, ATallerFigureIsTheSamePoseScaled) {
    const FigurePose a = poseFigure({FigureAction::Kick, 0.25f, 0, 0}, kHeight);
    const FigurePose b = poseFigure({FigureAction::Kick, 0.25f, 0, 0}, kHeight * 1.5f);
    const std::vector<Vec3> pa = points(a), pb = points(b);
    for (std::size_t i = 0; i < pa.size(); ++i) EXPECT_LT(glm::length(pa[i] * 1.5f - pb[i]), 1e-4f) << i;
}

// The state and clip names a file of content plays, gathered from its JSON.
void gatherClips(const nlohmann::json& j, std::set<std::string>& clips) {
    if (j.is_object()) {
        if (auto c = j.find("clips"); c != j.end() && c->is_array())
            for (const auto& name : *c)
                if (name.is_string()) clips.insert(name.get<std::string>());
        for (const auto& [key, value] : j.items()) gatherClips(value, clips);
    } else if (j.is_array()) {
        for (const auto& value : j) gatherClips(value, clips);
    }
}

TEST(FigurePoseTest, EveryStateAndClipOfTheShippedContentHasAPose) {
    namespace fs = std::filesystem;
    const fs::path content = HEROCITY_CONTENT_DIR;
    std::set<std::string> states, clips;
    for (const auto& file : fs::directory_iterator(content / "animators")) {
        std::ifstream in(file.path());
        const nlohmann::json controller = nlohmann::json::parse(in);
        for (const auto& state : controller.at("states")) states.insert(state.at("name").get<std::string>());
    }
    for (const char* dir : {"scenes", "templates"})
        for (const auto& file : fs::directory_iterator(content / dir)) {
            std::ifstream in(file.path());
            gatherClips(nlohmann::json::parse(in), clips);
        }
    ASSERT_FALSE(states.empty());
    ASSERT_FALSE(clips.empty());
    for (const std::string& s : states) EXPECT_TRUE(actionOfState(s)) << "animator state \"" << s << "\"";
    for (const std::string& c : clips) EXPECT_TRUE(actionOfClip(c)) << "clip \"" << c << "\"";
    // The same name can mean two things: the hero's state "attack2" is a kick,
    // the duel's clip "attack2" a punch.
    EXPECT_EQ(actionOfState("attack2"), FigureAction::Kick);
    EXPECT_EQ(actionOfClip("attack2"), FigureAction::DuelPunch);
    EXPECT_FALSE(actionOfState("no such state"));
}

}  // namespace
}  // namespace hc
