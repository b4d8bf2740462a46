// The built-in player on a small district of its own (tests/content/bot):
// stand-in mission components give it a card with a typed brief, thugs that
// come at the hero, a citizen crossing the line of fire, cash and outcome
// panels, so its eyes, hands and decisions are tried end to end before the
// real missions exist. The bot itself only sees and taps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessPlay.h"
#include "app/SceneMap.h"
#include "app/bot/Bot.h"
#include "app/bot/BotHands.h"
#include "app/bot/BotPerception.h"
#include "app/scenario/ScenarioRunner.h"
#include "flow/AdManager.h"
#include "flow/GameDialogs.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/AdService.h"
#include "platform/services/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenRect.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {

// --- stand-in mission components ---------------------------------------------

// A chase camera: trails the target at a distance and height, turning after it.
class BotTestFollow : public Component {
public:
    ObjectRef target;
    float distance = 7, height = 3.5f, damping = 3;
    void onAfterFrame() override {
        SceneObject* t = target.get();
        if (!t) return;
        const float k = std::clamp(damping * world().time().deltaTime, 0.0f, 1.0f);
        yaw_ += wrapAngle(t->eulerAngles().y - yaw_) * k;
        const Vec3 back = quatFromEuler({0, yaw_, 0}) * Vec3(0, 0, 1);
        object().setPosition(t->position() - back * distance + Vec3(0, height, 0));
        object().lookAt(t->position() + Vec3(0, 1, 0));
    }

private:
    float yaw_ = 0;
};

class BotTestMission;

// A thug: walks at the hero once he is within 30 m, dies below 1 hit point.
class BotTestEnemy : public Component {
public:
    int life = 6;
    float speed = 1.5f;
    void onFrame() override;
};

// A citizen walking back and forth between the first two waypoints of its route.
class BotTestCitizen : public Component {
public:
    ObjectRef pathsGiven;
    float speed = 1;
    bool shot = false;
    void onFrame() override {
        const SceneObject* route = pathsGiven.get();
        if (shot || !route || route->childCount() < 2) return;
        const Vec3 goal = route->child(back_ ? 0 : 1)->position();
        object().setPosition(moveTowards(object().position(), goal, speed * world().time().deltaTime));
        if (glm::distance(object().position(), goal) < 0.05f) back_ = !back_;
    }

private:
    bool back_ = false;
};

// A coin the hero picks up by walking over it.
class BotTestCash : public Component {
public:
    static inline int collected = 0;
    void onFrame() override {
        const SceneObject* hero = scene().findWithTag("Player");
        if (hero && glm::distance(hero->position(), object().position() - Vec3(0, 0.5f, 0)) < 1.0f) {
            ++collected;
            world().destroy(&object());
        }
    }
};

// Types `text` into the Label of its object, a letter every 0.1 s.
class BotTestTypewriter : public Component {
public:
    std::string text;
    void onFrame() override {
        clock_ += world().time().deltaTime;
        const auto n = std::min(text.size(), static_cast<std::size_t>(clock_ / 0.1f));
        if (Label* l = get<Label>()) l->text = text.substr(0, n);
    }

private:
    float clock_ = 0;
};

// The mission on the hero: the card's play button, strikes and a laser that
// last a second, the kill counter and the outcome on the real dialogs.
class BotTestMission : public Component {
public:
    int killTarget = 4;
    ObjectRef counter, card, controls, enemies;
    int kills = 0, punches = 0, lasers = 0;
    bool won = false, citizenShot = false;

    void Play() {
        if (SceneObject* c = card.get()) c->setActive(false);
        if (SceneObject* c = controls.get()) c->setActive(true);
        if (SceneObject* e = enemies.get()) e->setActive(true);
    }
    void Punch() {
        ++punches;
        for (BotTestEnemy* e : scene().findAll<BotTestEnemy>())
            if (e->object().activeInHierarchy() && glm::distance(e->object().position(), object().position()) < 2.2f)
                e->life -= 2;
    }
    void Laser() {
        ++lasers;
        laserLeft_ = 1;
    }
    void onFrame() override {
        if (laserLeft_ > 0) {
            laserLeft_ -= world().time().deltaTime;
            beam();
        }
        if (Label* l = counter.get() ? counter.get()->get<Label>() : nullptr) l->text = std::to_string(kills);
        if (!won && !citizenShot && kills >= killTarget) {
            won = true;
            end(true);
        }
    }

private:
    // The first enemy or citizen within 0.45 m of the beam, up to 50 m, is hit.
    void beam() {
        const Vec3 origin = object().position();
        const Vec3 dir = object().forward();
        Component* first = nullptr;
        float nearest = 50;
        auto consider = [&](Component* c) {
            if (!c->object().activeInHierarchy()) return;
            const Vec3 d = c->object().position() - origin;
            const float along = glm::dot(d, dir);
            if (along <= 0 || along >= nearest) return;
            const Vec3 side = d - dir * along;
            if (std::hypot(side.x, side.z) <= 0.45f) {
                nearest = along;
                first = c;
            }
        };
        for (BotTestEnemy* e : scene().findAll<BotTestEnemy>()) consider(e);
        for (BotTestCitizen* c : scene().findAll<BotTestCitizen>()) consider(c);
        if (auto* e = dynamic_cast<BotTestEnemy*>(first)) e->life -= 1;
        if (auto* c = dynamic_cast<BotTestCitizen*>(first); c && !citizenShot) {
            c->shot = citizenShot = true;
            end(false);
        }
    }
    void end(bool success) {
        SceneObject* camera = scene().findWithTag("MainCamera");
        auto* dialogs = camera ? camera->get<GameDialogs>() : nullptr;
        if (!dialogs) return;
        if (success) dialogs->Dia_Success();
        else
            dialogs->Dia_Failed();
        world().setTimeScale(0);
    }
    float laserLeft_ = 0;
};

void BotTestEnemy::onFrame() {
    if (life < 1) {
        if (auto* m = scene().findFirst<BotTestMission>()) ++m->kills;
        world().destroy(&object());
        life = 100;  // counted once
        return;
    }
    const SceneObject* hero = scene().findWithTag("Player");
    if (!hero) return;
    const Vec3 to = hero->position() - object().position();
    const float d = glm::length(Vec3(to.x, 0, to.z));
    if (d < 30 && d > 1.2f) {
        object().setPosition(moveTowards(object().position(), hero->position(), speed * world().time().deltaTime));
        object().lookAt(Vec3(hero->position().x, object().position().y, hero->position().z));
    }
}

namespace {

const Registration<BotTestFollow> followReg("BotTestFollow", [](ClassBuilder<BotTestFollow>& c) {
    c.field("target", &BotTestFollow::target);
    c.field("distance", &BotTestFollow::distance);
    c.field("height", &BotTestFollow::height);
});
const Registration<BotTestEnemy> enemyReg("BotTestEnemy", [](ClassBuilder<BotTestEnemy>& c) {
    c.field("life", &BotTestEnemy::life);
    c.field("speed", &BotTestEnemy::speed);
});
const Registration<BotTestCitizen> citizenReg("BotTestCitizen", [](ClassBuilder<BotTestCitizen>& c) {
    c.field("pathsGiven", &BotTestCitizen::pathsGiven);
    c.field("speed", &BotTestCitizen::speed);
});
const Registration<BotTestCash> cashReg("BotTestCash", [](ClassBuilder<BotTestCash>&) {});
const Registration<BotTestTypewriter> typeReg("BotTestTypewriter", [](ClassBuilder<BotTestTypewriter>& c) {
    c.field("text", &BotTestTypewriter::text);
});
const Registration<BotTestMission> missionReg("BotTestMission", [](ClassBuilder<BotTestMission>& c) {
    c.field("killTarget", &BotTestMission::killTarget);
    c.field("counter", &BotTestMission::counter);
    c.field("card", &BotTestMission::card);
    c.field("controls", &BotTestMission::controls);
    c.field("enemies", &BotTestMission::enemies);
    c.field("kills", &BotTestMission::kills);
    c.op("Play", &BotTestMission::Play);
    c.op("Punch", &BotTestMission::Punch);
    c.op("Laser", &BotTestMission::Laser);
});

const char* const kDistrict = HEROCITY_TEST_DIR "/content/bot";
constexpr int kDistrictScene = 3;

// A world on the bot's test district, every flag at its load value.
class BotDistrict : public WorldFixture {
protected:
    [[nodiscard]] WorldOptions options() const override {
        WorldOptions o;
        o.contentDir = kDistrict;
        return o;
    }
    void SetUp() override {
        BotTestCash::collected = 0;
        WorldFixture::SetUp();
        ASSERT_TRUE(world->loadScene(kDistrictScene));
        ASSERT_TRUE(world->loadErrors().empty()) << world->loadErrors().front();
    }
    BotTestMission& mission() { return *world->scene().findFirst<BotTestMission>(); }
    SceneObject& byPath(const char* path) { return *world->scene().findByPath(path); }
};

// --- the eyes ----------------------------------------------------------------

TEST_F(BotDistrict, SeesTheCardTheHeroAndTheStreetAsDrawn) {
    frames(2);
    BotPerception eyes;
    const BotView view = eyes.look(*world);

    const SeenElement* play = view.pressable({"play"});
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->label, "Play");
    EXPECT_TRUE(play->box.contains(Vec2(640, 270))) << "the card's play button sits below the screen centre";
    EXPECT_EQ(view.pressable({"laser"}), nullptr) << "the controls are hidden until play";

    const SeenFigure* hero = view.hero();
    ASSERT_NE(hero, nullptr);
    EXPECT_NEAR(hero->place.x, 0, 0.05);
    EXPECT_NEAR(hero->place.z, 0, 0.05);
    EXPECT_NEAR(hero->place.y, 0.9, 0.05) << "depth perception puts the figure where it stands";
    EXPECT_EQ(view.all(FigureKind::Enemy).size(), 0u) << "the thugs are not out yet";
    EXPECT_EQ(view.all(FigureKind::Citizen).size(), 1u);
    EXPECT_EQ(view.all(FigureKind::Cash).size(), 1u);
    EXPECT_EQ(view.all(FigureKind::Building).size(), 2u);
}

TEST_F(BotDistrict, AFigureBehindAHouseIsNotSeen) {
    frames(2);
    SceneObject& walker = byPath("Street/Walker");
    BotPerception eyes;
    // In the open in front of the camera, then straight behind Block A (seen from the start).
    walker.get<BotTestCitizen>()->setEnabled(false);
    walker.setPosition({8, 0, 12});
    frames(1);
    EXPECT_EQ(eyes.look(*world).all(FigureKind::Citizen).size(), 1u);
    walker.setPosition({8, 0, 26});
    frames(1);
    EXPECT_EQ(eyes.look(*world).all(FigureKind::Citizen).size(), 0u);
}

// --- the hands ---------------------------------------------------------------

TEST_F(BotDistrict, ATapPressesOnlyTheButtonDrawnOnTopAndOtherwiseReachesTheGame) {
    frames(2);
    BotHands hands;
    // The brief's text over the card lets the tap through to the panel: nothing pressed.
    EXPECT_EQ(hands.tap(*world, {640, 420}), BotHands::TapResult::Covered);
    EXPECT_FALSE(byPath("GUI/Controls").activeSelf());
    // Open sky: the tap goes to the game as a pointer tap.
    EXPECT_EQ(hands.tap(*world, {40, 650}), BotHands::TapResult::World);
    world->frame();
    EXPECT_EQ(world->service<Input>().pointerPosition(), Vec2(40, 650));
    // The play button.
    EXPECT_EQ(hands.tap(*world, {640, 270}), BotHands::TapResult::Pressed);
    EXPECT_TRUE(byPath("GUI/Controls").activeSelf());
    // A dialog drawn over the controls takes their taps.
    byPath("GUI/allBG").setActive(true);
    const int before = mission().lasers;
    const Vec2 laser = byPath("GUI/Controls/LaserBtn").get<ScreenRect>()->screenPivot();
    EXPECT_EQ(hands.tap(*world, laser), BotHands::TapResult::Covered);
    EXPECT_EQ(mission().lasers, before);
}

TEST_F(BotDistrict, AnAdvertIsClosedByAnyTapAndTakesNothingElse) {
    AdService& ads = world->service<AdService>();
    frames(3);  // the dialogs asked for an advert when they started; it is loaded now
    AdManager::ShowInterstitial();
    ASSERT_NE(ads.showing(), 0);
    BotHands hands;
    EXPECT_EQ(hands.tap(*world, {640, 270}), BotHands::TapResult::Advert);
    EXPECT_EQ(ads.showing(), 0);
    EXPECT_TRUE(byPath("GUI/Card").activeSelf()) << "the tap closed the advert and pressed nothing under it";
}

// --- playing -----------------------------------------------------------------

TEST_F(BotDistrict, TheBotReadsTheCardPlaysAndWinsWithoutShootingTheCitizen) {
    PlayOptions options;
    options.bot = true;
    options.story = true;
    options.seconds = 120;
    options.secondsGiven = true;
    std::ostringstream out;
    const HeadlessPlay::Result r = HeadlessPlay::play(*world, options, out);
    const std::string story = out.str();
    EXPECT_EQ(r.outcome, "success") << story;
    EXPECT_FALSE(mission().citizenShot);
    EXPECT_GT(mission().lasers, 0) << "the laser is the bot's main weapon";
    EXPECT_NE(story.find("brief: \"Thugs in the street. Stop them.\""), std::string::npos)
        << "play is pressed once the brief is typed out\n"
        << story;
    for (const char* event : {"mission card shown", "play pressed", "kill 1", "kill 4", "success dialog shown"})
        EXPECT_NE(story.find(event), std::string::npos) << event << "\n" << story;
    // The report ends with the digest, then the outcome.
    const auto digest = story.find("\ndigest: " + r.digest + "\noutcome: success\n");
    EXPECT_NE(digest, std::string::npos) << story;
    EXPECT_EQ(digest + std::string("\ndigest: " + r.digest + "\noutcome: success\n").size(), story.size());
}

TEST_F(BotDistrict, AThugWalkingUpIsStruckWhenTheLaserIsOutOfReach) {
    // Only strikes: the laser button is gone.
    byPath("GUI/Controls/LaserBtn").setActive(false);
    PlayOptions options;
    options.bot = true;
    options.seconds = 150;
    options.secondsGiven = true;
    std::ostringstream out;
    const HeadlessPlay::Result r = HeadlessPlay::play(*world, options, out);
    EXPECT_EQ(r.outcome, "success") << out.str();
    EXPECT_EQ(mission().lasers, 0);
    EXPECT_GE(mission().punches, 12);
}

// --- the map -----------------------------------------------------------------

// How many times `needle` occurs in `text` between `from` and the next "</g>".
int countIn(const std::string& text, const std::string& group, const std::string& needle) {
    const auto begin = text.find("<g id=\"" + group + "\"");
    if (begin == std::string::npos) return -1;
    const auto end = text.find("</g>", begin);
    int n = 0;
    for (auto at = text.find(needle, begin); at != std::string::npos && at < end; at = text.find(needle, at + 1)) ++n;
    return n;
}

TEST_F(BotDistrict, TheMapShowsTheDistrictFromAboveAndTheBotsTrail) {
    const std::string plain = SceneMap::draw(*world);
    EXPECT_EQ(countIn(plain, "buildings", "<polygon"), 2);
    EXPECT_GT(countIn(plain, "navmesh", "<polygon"), 0) << "the walkable mesh around the blocks";
    EXPECT_EQ(countIn(plain, "routes", "<polyline"), 1);
    EXPECT_EQ(countIn(plain, "routes", "Street/Walker"), 1) << "each route names who walks it";
    EXPECT_EQ(countIn(plain, "places", "Enemy spawn position"), 2);
    EXPECT_EQ(countIn(plain, "places", ">destination<"), 1);
    EXPECT_EQ(countIn(plain, "places", "<title>cash"), 1);
    EXPECT_EQ(countIn(plain, "places", ">hero<"), 1);
    EXPECT_EQ(plain.find("<g id=\"trail\""), std::string::npos);

    const MapTrail trail = SceneMap::recordBotRun(*world, 1, 120);
    EXPECT_EQ(trail.outcome, "success");
    EXPECT_EQ(trail.kills.size(), 4u);
    EXPECT_EQ(trail.enemies.size(), 4u);
    EXPECT_GT(trail.hero.size(), 10u);
    const std::string withTrail = SceneMap::draw(*world, &trail);
    EXPECT_EQ(countIn(withTrail, "trail", "<title>kill"), 4);
    EXPECT_NE(withTrail.find("4 kill(s), outcome success"), std::string::npos);
}

// --- determinism -------------------------------------------------------------

TEST(BotDeterminism, OneSeedGivesOneGameAndTheDigestIsTheScenarioHash) {
    auto run = [](bool bot, std::uint32_t seed, double seconds) {
        WorldOptions o;
        o.contentDir = kDistrict;
        o.seed = seed;
        const auto program = freshWorld(o);
        World& world = *program;
        EXPECT_TRUE(world.loadScene(kDistrictScene));
        PlayOptions options;
        options.bot = bot;
        options.seed = seed;
        options.seconds = seconds;
        options.secondsGiven = true;
        std::ostringstream out;
        return HeadlessPlay::play(world, options, out);
    };
    const HeadlessPlay::Result a = run(true, 7, 60), b = run(true, 7, 60);
    EXPECT_EQ(a.digest, b.digest);
    EXPECT_EQ(a.frames, b.frames);

    // Without the bot and without an outcome the run lasts its seconds; a
    // scenario that loads the scene and runs as many frames hashes the same world.
    const HeadlessPlay::Result idle = run(false, 1, 2);
    ASSERT_EQ(idle.frames, 120);
    ScenarioOptions so;
    std::ostringstream scenarioOut;
    ScenarioRunner runner(so, scenarioOut);
    const ScenarioResult sr = runner.runText("content .\nload 3\nframes 120\nhash\n", "digest.hcs", kDistrict);
    EXPECT_EQ(sr.failed, 0) << scenarioOut.str();
    EXPECT_NE(scenarioOut.str().find("hash " + idle.digest), std::string::npos) << scenarioOut.str();
}

// The program as a user runs it: `play --bot` on the shipped level 1 ends its
// report with the digest and the outcome, and one seed gives one digest.
TEST(BotProgram, PlayWithTheBotReportsTheDigestLastButOneAndRepeatsIt) {
    auto run = [](const std::string& args) {
        std::string out;
        FILE* p = ::popen((std::string(HEROCITY_BINARY) + " play --scene 3 --headless --bot " + args + " 2>&1").c_str(),
                          "r");
        if (!p) return out;
        char buf[4096];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        ::pclose(p);
        return out;
    };
    auto lastLines = [](const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    };
    const std::string first = run("--seed 4 --story"), second = run("--seed 4");
    const std::vector<std::string> a = lastLines(first), b = lastLines(second);
    ASSERT_GE(a.size(), 2u);
    ASSERT_GE(b.size(), 2u);
    EXPECT_EQ(a.back(), "outcome: success") << first;
    EXPECT_EQ(a[a.size() - 2].rfind("digest: ", 0), 0u) << first;
    EXPECT_EQ(a[a.size() - 2], b[b.size() - 2]) << "the story is told, the game is the same";
    EXPECT_NE(first.find("play pressed"), std::string::npos) << first;
}

}  // namespace
}  // namespace hc::test
