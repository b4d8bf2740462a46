// The window's pictures, made by `herocity play --frames K --screenshot` under
// a virtual X server with software OpenGL, checked against the state of the
// same session (its record replayed in-process): the picture is not blank,
// every button the player can reach shows the button colour inside its
// rectangle, the mission card's panel is drawn where it lies, and during play
// the hero's colour is where he stands, near the middle of the screen, his
// shadow at his feet.
// In the fight the enemies show in their colour where they stand, the hero
// covers only a small part of the picture, and with the Laser key pressed the
// beams show in their colour along the lines the rules give them. A fight
// handed to the built-in player with "Show me" carries its banner across the
// top, and that session replays to its digest. An enemy standing between the
// eye and the hero, covering him, is drawn see-through.
#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "app/session/Record.h"
#include "app/window/ButtonKeys.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Line.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/ScreenStack.h"

namespace hc {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    struct Px {
        int r, g, b;
    };
    // Pixel at game coordinates (origin bottom-left).
    [[nodiscard]] Px at(float x, float y) const {
        const int px = std::clamp(static_cast<int>(x), 0, width - 1);
        const int py = std::clamp(height - 1 - static_cast<int>(y), 0, height - 1);
        const unsigned char* p =
            &rgb[(static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)) * 3];
        return {p[0], p[1], p[2]};
    }
};

std::optional<Picture> readPng(const fs::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    Picture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return std::nullopt;
    return p;
}

bool bluish(Picture::Px p) { return p.b > 120 && p.b > p.r + 50; }

struct Shot {
    const char* name;
    int scene;
    bool bot;
    int frames;
    bool card;  // the mission card is up
    bool play;  // the hero is being followed
};

// The pictures: main menu, level selection, a mission's card, the same mission in play.
constexpr Shot kShots[] = {
    {"menu", 0, false, 20, false, false},
    {"levels", 2, false, 20, false, false},
    {"card", 3, true, 600, true, false},
    {"play", 3, true, 1200, false, true},
};

class WindowScreenshotTest : public ::testing::Test {
protected:
    // The command that plays `shot` in the window and keeps its picture and record under dir_.
    static std::string playCommand(const Shot& s, const std::string& extra = "") {
        const fs::path base = dir_ / s.name;
        return std::string(HEROCITY_BINARY) + " play --window --scene " + std::to_string(s.scene) +
               (s.bot ? " --bot" : "") + " --frames " + std::to_string(s.frames) + extra + " --screenshot " +
               (base.string() + ".png") + " --record " + (base.string() + ".rec") + " --prefs " +
               (base.string() + ".sqlite") + " >/dev/null 2>>" + (dir_ / "err.txt").string() + " || exit $?; ";
    }
    // Runs `script` under a virtual X server; its exit status.
    static int underXvfb(const std::string& script) {
        return std::system(("xvfb-run -a -s '-screen 0 1280x800x24' sh -c '" + script + "'").c_str());
    }
    static std::string errors() {
        std::FILE* f = std::fopen((dir_ / "err.txt").c_str(), "r");
        std::string why;
        char line[256];
        while (f && std::fgets(line, sizeof line, f)) why += line;
        if (f) std::fclose(f);
        return why;
    }

    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("herocity-window-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
            skip_ = "xvfb-run is not installed (make test installs the xvfb package)";
            return;
        }
        std::string script;
        for (const Shot& s : kShots) script += playCommand(s);
        const int status = underXvfb(script);
        if (status != 0) {
            // Status 3: the program could not open its window, the X server did not start.
            const std::string why = errors();
            if (WEXITSTATUS(status) == 3 || why.find("no window") != std::string::npos)
                skip_ = "no X server could be started: " + why;
            else
                failed_ = "the screenshot runs failed (status " + std::to_string(status) + "): " + why;
        }
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void SetUp() override {
        if (!skip_.empty()) GTEST_SKIP() << skip_;
        ASSERT_TRUE(failed_.empty()) << failed_;
    }

    static inline fs::path dir_;
    static inline std::string skip_, failed_;
};

TEST_F(WindowScreenshotTest, PicturesShowWhatTheSceneHolds) {
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        const std::optional<Picture> pic = readPng(dir_ / (std::string(shot.name) + ".png"));
        ASSERT_TRUE(pic) << "no readable PNG";
        std::string error;
        const std::optional<SessionRecord> record = SessionRecord::read(dir_ / (std::string(shot.name) + ".rec"),
                                                                        error);
        ASSERT_TRUE(record) << error;
        long long frames = 0;
        const std::unique_ptr<World> world = Replay::replay(*record, frames, error);
        ASSERT_TRUE(world) << error;
        ASSERT_EQ(frames, shot.frames);
        ASSERT_EQ(pic->width, world->service<Screen>().width());
        ASSERT_EQ(pic->height, world->service<Screen>().height());

        // Not blank: a picture of one or two colours shows nothing.
        std::set<int> colours;
        for (std::size_t i = 0; i + 2 < pic->rgb.size(); i += 3 * 97)
            colours.insert((pic->rgb[i] >> 4) << 8 | (pic->rgb[i + 1] >> 4) << 4 | pic->rgb[i + 2] >> 4);
        EXPECT_GE(colours.size(), 6u);

        // Each reachable button, sampled left of its caption.
        int buttons = 0;
        bool cardSeen = false;
        for (const SceneObject* o : world->scene().allObjects()) {
            const ScreenRect* rect = o->get<ScreenRect>();
            const Image* image = o->get<Image>();
            if (!o->activeInHierarchy() || !rect || !image) continue;
            const auto c = rect->screenCorners();
            const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
            const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
            const Button* button = o->get<Button>();
            if (button && button->pressable() && image->sprite == "button") {
                const Picture::Px p = pic->at(x0 + (x1 - x0) * 0.08f + 2, (y0 + y1) * 0.5f);
                EXPECT_TRUE(bluish(p)) << o->name() << " at (" << x0 << ", " << y0 << "): " << p.r << " " << p.g << " "
                                       << p.b;
                ++buttons;
            }
            if (shot.card && image->sprite == "panel" && x1 - x0 > pic->width * 0.3f) {
                const Picture::Px p = pic->at(x0 + 6, y1 - 6);
                EXPECT_TRUE(p.r < 60 && p.g < 60 && p.b < 70) << "card panel: " << p.r << " " << p.g << " " << p.b;
                cardSeen = true;
            }
        }
        if (!shot.play) EXPECT_GT(buttons, 0) << "no reachable button to check";
        EXPECT_EQ(cardSeen, shot.card);

        if (shot.play) {
            const SceneObject* player = world->scene().findWithTag("Player");
            const Camera* camera = Camera::main();
            ASSERT_TRUE(player && camera);
            // Where the follow camera shows the hero: his body's box through the main camera.
            Vec2 lo(1e9f), hi(-1e9f);
            for (const float x : {-0.4f, 0.4f})
                for (const float y : {0.0f, 1.8f})
                    for (const float z : {-0.4f, 0.4f}) {
                        const Vec3 at = camera->worldToScreenPoint(player->transformPoint(Vec3(x, y, z)));
                        lo = glm::min(lo, Vec2(at.x, at.y));
                        hi = glm::max(hi, Vec2(at.x, at.y));
                    }
            EXPECT_GT(lo.x, pic->width * 0.35f) << "the hero is not in the middle";
            EXPECT_LT(hi.x, pic->width * 0.65f) << "the hero is not in the middle";
            EXPECT_LT(hi.y, pic->height * 0.55f) << "the hero is not low on the screen";
            int hero = 0, all = 0;
            for (float y = lo.y; y < hi.y; y += 3)
                for (float x = lo.x; x < hi.x; x += 3, ++all)
                    // His back, in his own shade: blue, if darker than a button.
                    if (const Picture::Px p = pic->at(x, y); p.b > 80 && p.b > p.r + 50 && p.b > p.g + 40) ++hero;
            EXPECT_GT(hero, all / 20) << "the hero's blue is not where the camera shows him";

            // Standing on the street, he casts a shadow: somewhere on the
            // ground just in front of his feet (towards the camera, where his
            // body does not hide it) it is darker than a few steps further on.
            Vec3 towards = camera->object().position() - player->position();
            towards.y = 0;
            ASSERT_GT(glm::length(towards), 0.1f);
            towards = glm::normalize(towards);
            // Mean lightness of a strip of ground across the view, `metres` from his feet
            // (a grid line crossing it moves the mean little); none where he stands in front.
            auto ground = [&](float metres) -> std::optional<int> {
                const Vec3 at = camera->worldToScreenPoint(player->position() + towards * metres);
                int sum = 0, n = 0;
                for (int dx = -15; dx <= 15; ++dx) {
                    const Picture::Px p = pic->at(at.x + static_cast<float>(dx), at.y);
                    if (p.b > p.r + 30 && p.b > p.g + 20) return std::nullopt;  // his blue, lit or shaded
                    sum += p.r + p.g + p.b;
                    ++n;
                }
                return sum / n;
            };
            const std::optional<int> open = ground(1.6f);
            ASSERT_TRUE(open) << "the ground before the hero is hidden";
            int darkest = *open;
            for (float d = 0.1f; d < 0.5f; d += 0.05f)
                if (const std::optional<int> g = ground(d)) darkest = std::min(darkest, *g);
            EXPECT_LT(darkest, *open * 0.8f) << "no shadow under the hero";
        }
    }
}

// The session a shot's record replays to.
std::unique_ptr<World> replayed(const fs::path& rec, long long& frames, std::string& error) {
    const std::optional<SessionRecord> record = SessionRecord::read(rec, error);
    return record ? Replay::replay(*record, frames, error) : nullptr;
}

// Whether the window pixel (x, y), origin bottom-left, lies on a screen element.
bool onInterface(World& world, float x, float y) {
    const float top = static_cast<float>(world.service<Screen>().height()) - y;
    for (const ScreenElement& e : stackScreenElements(world))
        if ((e.image || e.button || e.label) && x >= e.min.x && x <= e.max.x && top >= e.min.y && top <= e.max.y)
            return true;
    return false;
}

// The key of the reachable button bound to `operation`, as the window captions it.
std::optional<std::string> keyOf(World& world, std::string_view operation) {
    for (const ScreenElement& e : stackScreenElements(world))
        if (e.button && !e.covered && e.button->pressable() && e.button->operationName() == operation)
            if (std::string key = ButtonKeys::keyOf(*e.button); !key.empty()) return key;
    return std::nullopt;
}

// Whether a pixel shows colour `c` in the sun or a little shaded (not in the dark:
// a grey wall is not a white suit).
bool lit(Picture::Px p, const Color& c) {
    const float r = c.r * 255, g = c.g * 255, b = c.b * 255;
    const float k = (static_cast<float>(p.r) * r + static_cast<float>(p.g) * g + static_cast<float>(p.b) * b) /
                    std::max(1.f, r * r + g * g + b * b);
    if (k < 0.8f || k > 1.25f) return false;
    return std::max({std::fabs(static_cast<float>(p.r) - k * r), std::fabs(static_cast<float>(p.g) - k * g),
                     std::fabs(static_cast<float>(p.b) - k * b)}) <= 30;
}

// Whether a pixel glows in the hue of colour `c`: bright in c's strongest channel, well above the others.
bool ofHue(Picture::Px p, const Color& c) {
    const int v[] = {p.r, p.g, p.b};
    const float k[] = {c.r, c.g, c.b};
    const std::size_t top = static_cast<std::size_t>(std::max_element(k, k + 3) - k);
    for (std::size_t i = 0; i < 3; ++i)
        if (i != top && v[top] < v[i] + 40) return false;
    return v[top] > 180;
}

bool heroBlue(Picture::Px p) { return p.b > 90 && p.b > p.r + 60 && p.g * 100 < p.b * 62; }
bool heroRed(Picture::Px p) { return p.r > 100 && p.r > 2 * p.g && p.r > 2 * p.b; }

TEST_F(WindowScreenshotTest, TheFightShowsEnemiesAndASmallHero) {
    // The fight after 20 s of the built-in player in scene 3 ("play").
    long long frames = 0;
    std::string error;
    std::unique_ptr<World> world = replayed(dir_ / "play.rec", frames, error);
    ASSERT_TRUE(world) << error;
    const std::optional<Picture> pic = readPng(dir_ / "play.png");
    ASSERT_TRUE(pic);
    const Camera* camera = Camera::main();
    const SceneObject* hero = world->scene().findWithTag("Player");
    ASSERT_TRUE(camera && hero);
    const float w = static_cast<float>(pic->width), h = static_cast<float>(pic->height);
    auto onScreen = [&](const Vec3& s) { return s.z > 0.3f && s.x >= 0 && s.x < w && s.y >= 0 && s.y < h; };
    const float focal = h * 0.5f / std::tan(glm::radians(camera->fieldOfView) * 0.5f);  // pixels per metre at 1 m

    // Some enemy figure is seen, in its colour, where it stands (behind a wall one is not).
    int enemiesInView = 0, enemiesSeen = 0;
    for (const char* tag : {"Enemy", "BEnemy"})
        for (const SceneObject* o : world->scene().findAllWithTag(tag)) {
            if (!o->visual || o->visual->shape != VisualHint::Shape::Capsule) continue;
            const Vec3 chest = camera->worldToScreenPoint(o->position() + Vec3(0, 1.2f, 0));
            if (!onScreen(chest) || onInterface(*world, chest.x, chest.y)) continue;
            ++enemiesInView;
            const float reach = std::max(2.f, 0.2f * focal / chest.z);  // a fifth of a metre, in pixels
            int matching = 0;
            for (float dy = -reach; dy <= reach; dy += 1)
                for (float dx = -reach; dx <= reach; dx += 1)
                    if (lit(pic->at(chest.x + dx, chest.y + dy), o->visual->color)) ++matching;
            if (matching >= 3) ++enemiesSeen;
        }
    EXPECT_GT(enemiesSeen, 0) << enemiesInView << " enemies in the view, none seen in its colour";

    // The hero: his suit's blue and his red, inside the box he stands in on screen.
    Vec2 lo(w, h), hi(0, 0);
    for (float x : {-0.8f, 0.8f})
        for (float y : {-0.1f, 2.1f})
            for (float z : {-0.8f, 0.8f}) {
                const Vec3 s = camera->worldToScreenPoint(hero->transformPoint(Vec3(x, y, z)));
                if (s.z <= 0) continue;
                lo = glm::min(lo, Vec2(s)), hi = glm::max(hi, Vec2(s));
            }
    int heroPixels = 0;
    for (int y = std::max(0, static_cast<int>(lo.y)); y < std::min(pic->height, static_cast<int>(hi.y) + 1); ++y)
        for (int x = std::max(0, static_cast<int>(lo.x)); x < std::min(pic->width, static_cast<int>(hi.x) + 1); ++x) {
            const Picture::Px p = pic->at(static_cast<float>(x), static_cast<float>(y));
            if ((heroBlue(p) || heroRed(p)) && !onInterface(*world, static_cast<float>(x), static_cast<float>(y)))
                ++heroPixels;
        }
    EXPECT_GT(heroPixels, 0) << "the hero is not in the picture";
    EXPECT_LE(heroPixels, 0.06f * w * h) << "the hero covers " << 100.f * static_cast<float>(heroPixels) / (w * h)
                                         << "% of the picture";
}

TEST_F(WindowScreenshotTest, TheLaserKeyLightsTheBeamsWhereTheyRun) {
    // The fight of "play" again, with the Laser key pressed 15 frames before the
    // last: the hero's beams show in their colour along their lines.
    long long frames = 0;
    std::string error;
    std::unique_ptr<World> world = replayed(dir_ / "play.rec", frames, error);
    ASSERT_TRUE(world) << error;
    const std::optional<std::string> laser = keyOf(*world, "B_Fire");
    ASSERT_TRUE(laser) << "no Laser button to press";
    world.reset();  // one world at a time
    const Shot shot{"laser", 3, true, 1200, false, true};
    ASSERT_EQ(underXvfb(playCommand(shot, " --key " + *laser + "@1185")), 0) << errors();
    const std::unique_ptr<World> lit = replayed(dir_ / "laser.rec", frames, error);
    ASSERT_TRUE(lit) << error;
    const std::optional<Picture> beamPic = readPng(dir_ / "laser.png");
    ASSERT_TRUE(beamPic);
    const Camera* litCamera = Camera::main();
    ASSERT_TRUE(litCamera);
    const float w = static_cast<float>(beamPic->width), h = static_cast<float>(beamPic->height);
    auto onScreen = [&](const Vec3& s) { return s.z > 0.3f && s.x >= 0 && s.x < w && s.y >= 0 && s.y < h; };
    int samples = 0, glowing = 0;
    for (const Line* line : lit->scene().findAll<Line>()) {
        if (!line->enabled() || line->points.size() < 2 || line->object().root()->tag() != "Player") continue;
        const Color c = line->color;
        for (float t = 0.02f; t < 1; t += 0.02f) {
            const Vec3 s = litCamera->worldToScreenPoint(line->points[0] + (line->points[1] - line->points[0]) * t);
            if (!onScreen(s) || onInterface(*lit, s.x, s.y)) continue;
            ++samples;
            if (ofHue(beamPic->at(s.x, s.y), c)) ++glowing;
        }
    }
    ASSERT_GT(samples, 0) << "no beam of the hero lies in the view while the Laser key is held";
    EXPECT_GE(glowing, samples / 2) << glowing << " of " << samples << " points along the beams show its colour";
}

TEST_F(WindowScreenshotTest, AFigureBetweenTheEyeAndTheHeroIsSeeThrough) {
    // Scene 5 played by its keys: Enter on the card, then the hero stands and
    // punches while the street enemies crowd round him. Where one stands
    // between the eye and the hero, covering him, the picture shows little of
    // its solid colour there: it is drawn see-through, the hero shows behind it.
    const Shot shot{"crowd", 5, false, 1700, false, false};
    ASSERT_EQ(underXvfb(playCommand(shot, " --key return@620 --key j@1400 --key j@1600")), 0) << errors();
    long long frames = 0;
    std::string error;
    const std::unique_ptr<World> world = replayed(dir_ / "crowd.rec", frames, error);
    ASSERT_TRUE(world) << error;
    const std::optional<Picture> pic = readPng(dir_ / "crowd.png");
    ASSERT_TRUE(pic);
    const Camera* camera = Camera::main();
    const SceneObject* hero = world->scene().findWithTag("Player");
    ASSERT_TRUE(camera && hero);
    // The screen box of a body standing at `feet`, and its distance along the view.
    struct Box {
        Vec2 lo{1e9f}, hi{-1e9f};
        float depth = 0;
    };
    auto boxAt = [&](const Vec3& feet) {
        Box b;
        for (const float x : {-0.4f, 0.4f})
            for (const float y : {0.0f, 1.8f})
                for (const float z : {-0.4f, 0.4f}) {
                    const Vec3 at = camera->worldToScreenPoint(feet + Vec3(x, y, z));
                    b.lo = glm::min(b.lo, Vec2(at)), b.hi = glm::max(b.hi, Vec2(at));
                }
        b.depth = camera->worldToScreenPoint(feet + Vec3(0, 0.9f, 0)).z;
        return b;
    };
    const Box him = boxAt(hero->position());
    int covering = 0, samples = 0, solid = 0;
    for (const SceneObject* o : world->scene().findAllWithTag("Enemy")) {
        if (!o->visual) continue;
        const Box it = boxAt(o->position());
        const Vec2 lo = glm::max(it.lo, him.lo), hi = glm::min(it.hi, him.hi);
        const float shared = std::max(0.f, hi.x - lo.x) * std::max(0.f, hi.y - lo.y);
        if (it.depth > him.depth - 0.5f || shared < 0.3f * (him.hi.x - him.lo.x) * (him.hi.y - him.lo.y)) continue;
        ++covering;
        for (float y = lo.y; y < hi.y; y += 2)
            for (float x = lo.x; x < hi.x; x += 2) {
                if (onInterface(*world, x, y)) continue;
                ++samples;
                if (lit(pic->at(x, y), o->visual->color)) ++solid;
            }
    }
    ASSERT_GT(covering, 0) << "no enemy stands between the eye and the hero in this picture";
    ASSERT_GT(samples, 0);
    EXPECT_LE(solid, samples / 25) << solid << " of " << samples
                                   << " points where an enemy covers the hero show its solid colour";
}

TEST_F(WindowScreenshotTest, RecordedSessionReplaysToTheDigestItClosedWith) {
    for (const Shot& shot : kShots) {
        SCOPED_TRACE(shot.name);
        const fs::path rec = dir_ / (std::string(shot.name) + ".rec");
        const std::string out = (dir_ / "replay.txt").string();
        const int status = std::system((std::string(HEROCITY_BINARY) + " replay " + rec.string() + " >" + out).c_str());
        EXPECT_EQ(status, 0);
        std::string error;
        const std::optional<SessionRecord> record = SessionRecord::read(rec, error);
        ASSERT_TRUE(record && record->digest) << error;
        std::FILE* f = std::fopen(out.c_str(), "r");
        char line[128] = {};
        ASSERT_TRUE(f && std::fgets(line, sizeof line, f));
        std::fclose(f);
        EXPECT_EQ(std::string(line), "digest: " + *record->digest + "\n");
    }
}

TEST_F(WindowScreenshotTest, AShownFightCarriesTheBannerThatSaysWhoPlays) {
    // Scene 3 played by its keys: Enter on the card, P pauses the fight at
    // 25 s, F1 presses "Show me"; at 40 s the built-in player fights under the
    // banner. The session's record replays to the digest it closed with.
    const fs::path shot = dir_ / "shown.png", rec = dir_ / "shown.rec";
    const std::string command = std::string(HEROCITY_BINARY) +
                                " play --window --scene 3 --key return@1000 --key p@1500 --key F1@1510 --frames 2400" +
                                " --screenshot " + shot.string() + " --record " + rec.string() + " --prefs " +
                                (dir_ / "shown.sqlite").string() + " >/dev/null 2>>" + (dir_ / "err.txt").string();
    ASSERT_EQ(underXvfb(command), 0) << errors();
    // `herocity replay` exits 0 only when the replay ends with the digest the session closed with.
    EXPECT_EQ(std::system((std::string(HEROCITY_BINARY) + " replay " + rec.string() + " >/dev/null").c_str()), 0)
        << "the session with the hand-over does not replay to its digest";
    const std::optional<Picture> pic = readPng(shot);
    ASSERT_TRUE(pic);
    // The banner's amber, centred below the timer, and its dark lettering on it.
    const auto amber = [](Picture::Px p) { return std::abs(p.r - 230) < 30 && std::abs(p.g - 150) < 30 && p.b < 70; };
    const auto ink = [](Picture::Px p) { return p.r < 90 && p.g < 90 && p.b < 60; };
    int banner = 0, letters = 0, elsewhere = 0;
    for (int y = 0; y < pic->height; ++y)
        for (int x = 0; x < pic->width; x += 2) {
            const Picture::Px p = pic->at(static_cast<float>(x), static_cast<float>(y));
            const int fromTop = pic->height - 1 - y;
            const bool band = fromTop >= 92 && fromTop < 150 && std::abs(x - pic->width / 2) < 400;
            if (amber(p)) ++(band ? banner : elsewhere);
            if (band && ink(p)) ++letters;
        }
    EXPECT_GT(banner, 8000) << "no banner across the top";
    EXPECT_GT(letters, 150) << "the banner carries no text";
    EXPECT_LT(elsewhere, banner / 4) << "amber outside the banner's band";
}

}  // namespace
}  // namespace hc
