#include "app/HeadlessPlay.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "app/Bot.h"
#include "app/BotStory.h"
#include "app/Record.h"
#include "app/WorldDigest.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr const char* kPanels[] = {"success", "failed", "timesup"};

// The scene's GameDialogs component, found once per scene.
class DialogWatch {
public:
    std::string outcome(World& world) {
        if (scene_ != &world.scene()) {
            scene_ = &world.scene();
            dialogs_ = {};
            for (const SceneObject* o : world.scene().allObjects())
                if (o->getByName("GameDialogs")) {
                    dialogs_ = o->ref();
                    break;
                }
        }
        const SceneObject* holder = dialogs_.get();
        const Component* dialogs = holder ? holder->getByName("GameDialogs") : nullptr;
        return dialogs ? shown(*dialogs) : "none";
    }

    static std::string shown(const Component& dialogs) {
        for (const char* name : kPanels) {
            const FieldInfo* f = dialogs.classInfo().field(name);
            if (!f) continue;
            const Value v = f->get(dialogs);
            if (!v.is<ObjectRef>()) continue;
            const SceneObject* panel = v.as<ObjectRef>().get();
            if (panel && panel->activeInHierarchy()) return name;
        }
        return "none";
    }

private:
    const Scene* scene_ = nullptr;
    ObjectRef dialogs_;
};

}  // namespace

std::string HeadlessPlay::outcome(const Scene& scene) {
    for (const SceneObject* o : scene.allObjects())
        if (const Component* dialogs = o->getByName("GameDialogs")) return DialogWatch::shown(*dialogs);
    return "none";
}

HeadlessPlay::Result HeadlessPlay::play(World& world, const PlayOptions& options, std::ostream& out,
                                        const Watcher& watch) {
    constexpr double step = kStep;
    const double seconds = options.bot && !options.secondsGiven ? kBotSeconds : options.seconds;
    const auto frames = static_cast<long long>(std::ceil(seconds / step - 1e-9));
    out << "scene " << world.sceneIndex() << " (" << world.scene().name() << "), "
        << (options.bot ? "the built-in player, " : "") << "at most " << seconds << " s headless\n";

    std::unique_ptr<Bot> bot = options.bot ? std::make_unique<Bot>(options.seed) : nullptr;
    std::optional<BotStory> story;
    std::optional<BotPerception> eyes;  // the story's own eyes (the bot looks every other frame)
    if (options.story) {
        story.emplace(out);
        eyes.emplace();
    }
    DialogWatch dialogs;
    const auto wallStart = std::chrono::steady_clock::now();
    Result r;
    for (; r.frames < frames && !world.quitRequested(); ++r.frames) {
        world.frame(static_cast<float>(step));
        if (bot) bot->step(world);
        r.outcome = dialogs.outcome(world);
        const bool last = r.outcome != "none" || r.frames + 1 >= frames;
        if (story) {
            if (bot && bot->looked()) story->observe(world, bot->view(), &bot->intent());
            else if (!bot || last) story->observe(world, eyes->look(world), nullptr);
        }
        if (watch) watch(world);
        if (r.outcome != "none") {
            ++r.frames;
            break;
        }
    }
    r.seconds = static_cast<double>(r.frames) * step;
    if (world.quitRequested()) out << "quit requested after " << r.frames << " frame(s)\n";
    if (story) {
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        char text[160];
        std::snprintf(text, sizeof text, "played %.1f s of game in %.2f s (%.0fx real time), %d kill(s), %d hit(s)",
                      r.seconds, wall, wall > 0 ? r.seconds / wall : 0.0, story->kills(), story->hits());
        out << text << "\n";
    }
    r.digest = WorldDigest::hex(WorldDigest::compute(world, static_cast<std::uint64_t>(r.frames)));
    out << "digest: " << r.digest << "\n";
    out << "outcome: " << r.outcome << "\n";
    return r;
}

int HeadlessPlay::run(World& world, const PlayOptions& options, std::ostream& out) {
    const Result r = play(world, options, out);
    if (options.record.empty()) return 0;
    // No inputs headless: the record is the world's making and the frames (the
    // built-in player plays again on replay).
    SessionRecord record;
    record.seed = options.seed;
    record.scene = options.scene;
    record.android = options.android;
    record.bot = options.bot;
    record.window = false;
    record.prefs = options.startPrefs;
    record.steps.assign(static_cast<std::size_t>(r.frames), static_cast<float>(kStep));
    record.digest = r.digest;
    std::string error;
    if (!record.save(options.record, error)) {
        std::cerr << "herocity play: --record " << error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace hc
