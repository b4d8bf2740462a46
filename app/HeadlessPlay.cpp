/*
 * Runs a world without a window, one frame after another, until an end dialog shows, the time is
 * up or the game asks to quit. play() does the stepping and can add the built-in player, a later
 * hand-over to it, a recorded session's inputs, a story and a watcher; it then prints the digest
 * and the outcome. run() wraps play() for the command line and saves a record on request. Within a
 * frame the order is inputs, world, player, outcome, story, watcher, so what comes after the world
 * step sees the finished frame.
 */
#include "app/HeadlessPlay.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>

#include "app/ShowMe.h"
#include "app/bot/Bot.h"
#include "app/bot/BotStory.h"
#include "app/session/Record.h"
#include "app/session/WorldDigest.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

namespace {

constexpr double kStep = 1.0 / 60.0;
// Each name serves as the field to look up and as the outcome reported; if several panels are
// active, the earliest here wins.
constexpr const char* kPanels[] = {"success", "failed", "timesup"};

// The scene's GameDialogs component, found once per scene.
class DialogWatch {
public:
    // Searches the scene only when it differs from the last one seen. A scene without the
    // component at that moment gives "none" until the scene changes. The component is fetched anew
    // on each call, so a vanished one also gives "none".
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
        return dialogs ? HeadlessPlay::outcomeOf(*dialogs) : "none";
    }

private:
    const Scene* scene_ = nullptr;
    ObjectRef dialogs_;
};

}  // namespace

// Reads the panels by field name through the class information, skipping a field that is absent or
// holds no object reference.
std::string HeadlessPlay::outcomeOf(const Component& dialogs) {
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

std::string HeadlessPlay::outcome(const Scene& scene) {
    for (const SceneObject* o : scene.allObjects())
        if (const Component* dialogs = o->getByName("GameDialogs")) return outcomeOf(*dialogs);
    return "none";
}

HeadlessPlay::Result HeadlessPlay::play(World& world, const PlayOptions& options, std::ostream& out,
                                        const Watcher& watch, const SessionRecord* inputs) {
    constexpr double step = kStep;
    const bool botPlays = options.bot || options.botAfter.has_value();
    // The built-in player gets the longer limit unless --seconds was given.
    const double seconds = botPlays && !options.secondsGiven ? kBotSeconds : options.seconds;
    out << "scene " << world.sceneIndex() << " (" << world.scene().name() << "), ";
    if (options.botAfter) out << "the built-in player after " << *options.botAfter << " s, ";
    else if (options.bot)
        out << "the built-in player, ";
    out << "at most " << seconds << " s headless\n";

    std::unique_ptr<Bot> bot = options.bot && !options.botAfter ? std::make_unique<Bot>(options.seed) : nullptr;
    std::optional<ShowMe> showMe;
    if (options.botAfter) showMe.emplace(options.seed);
    std::optional<BotStory> story;
    std::optional<BotPerception> eyes;  // the story's own eyes (the bot looks every other frame)
    if (options.story) {
        story.emplace(out);
        eyes.emplace();
    }
    DialogWatch dialogs;
    const auto wallStart = std::chrono::steady_clock::now();
    Result r;
    // A part of a frame counts as a whole one: 0.02 s is 1.2 steps and runs 2 frames. The tiny
    // subtraction keeps rounding noise from turning 1800 into 1801.
    const auto frames = static_cast<long long>(std::ceil(seconds / step - 1e-9));
    // Seconds run: the recorded frames' own steps, then 1/60 s a frame.
    double recordedClock = 0;
    long long recordedFrames = 0;
    // With 100 recorded frames lasting 2 s in total, frame 160 stands at 2 + 60/60 = 3 s.
    const auto clockAt = [&](long long framesRun) {
        return recordedClock + static_cast<double>(framesRun - recordedFrames) * step;
    };
    std::size_t nextInput = 0;
    for (; (inputs ? clockAt(r.frames) < seconds - 1e-9 : r.frames < frames) && !world.quitRequested(); ++r.frames) {
        // The recorded part: the person's inputs with their frame times.
        const bool recorded = inputs && r.handedOverAt < 0 && static_cast<std::size_t>(r.frames) < inputs->steps.size();
        // Applies what is due up to this frame before the world steps. The index only moves
        // forward, so an event is applied once, and the events must be sorted by frame.
        if (recorded)
            for (; nextInput < inputs->events.size() && inputs->events[nextInput].frame <= r.frames; ++nextInput) {
                const InputEvent& e = inputs->events[nextInput].event;
                if (e.kind == InputEvent::Kind::TakeBack) {
                    if (showMe) showMe->takeBack(world);
                } else {
                    InputLog::apply(world, e);
                }
            }
        const double dt = recorded ? inputs->steps[static_cast<std::size_t>(r.frames)] : step;
        world.frame(static_cast<float>(dt));
        if (recorded) {
            recordedClock += dt;
            ++recordedFrames;
        }
        // The loop has not yet counted the frame just run, hence the + 1.
        const double clock = clockAt(r.frames + 1);
        if (bot) bot->step(world);
        if (showMe) {
            // Happens once, since setting handedOverAt makes the test fail from then on; it also
            // ends the recorded part, even if inputs remain.
            if (r.handedOverAt < 0 && clock >= *options.botAfter - 1e-9) {
                showMe->handOver(world);
                r.handedOverAt = clock;
            }
            showMe->afterFrame(world);
        }
        const Bot* player = bot ? bot.get() : showMe ? showMe->bot() : nullptr;
        r.outcome = dialogs.outcome(world);
        // Foresees the end of the loop, so that the story gets a closing look.
        const bool last = r.outcome != "none" || (inputs ? clock >= seconds - 1e-9 : r.frames + 1 >= frames);
        if (story) {
            // The story shares the player's view on frames when the player looked. Otherwise it
            // uses its own eyes, on each frame without a player, but with one only on the last
            // frame.
            if (player && player->looked()) story->observe(world, player->view(), &player->intent());
            else if (!player || last)
                story->observe(world, eyes->look(world), nullptr);
        }
        if (watch) watch(world);
        if (r.outcome != "none") {
            // The break skips the loop's own increment, so the final frame is counted here.
            ++r.frames;
            break;
        }
    }
    r.seconds = clockAt(r.frames);
    if (world.quitRequested()) out << "quit requested after " << r.frames << " frame(s)\n";
    if (showMe) {
        if (r.handedOverAt >= 0) {
            char text[120];
            std::snprintf(text, sizeof text, "the built-in player took over at %.2f s", r.handedOverAt);
            out << text << (showMe->outOfTime() ? ", with too little time left to finish" : "") << "\n";
        }
        if (!showMe->shownEnd().empty()) out << "shown: " << showMe->banner() << "\n";
    }
    if (story) {
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        char text[160];
        std::snprintf(text, sizeof text, "played %.1f s of game in %.2f s (%.0fx real time), %d kill(s), %d hit(s)",
                      r.seconds, wall, wall > 0 ? r.seconds / wall : 0.0, story->kills(), story->hits());
        out << text << "\n";
    }
    // The frame count goes into the digest, so equal worlds reached after different numbers of
    // frames need not match.
    r.digest = WorldDigest::hex(WorldDigest::compute(world, static_cast<std::uint64_t>(r.frames)));
    out << "digest: " << r.digest << "\n";
    out << "outcome: " << r.outcome << "\n";
    return r;
}

// The status tells whether the record was saved, not how the game ended: a lost game still returns
// 0.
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
    // The same 1/60, narrowed to float, that play() passed to the world on each frame, so a replay
    // can repeat equal steps.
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
