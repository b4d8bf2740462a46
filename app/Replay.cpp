/*
 * Rebuilds the world a session record began with, feeds the recorded inputs before the frames they
 * belong to, and runs those frames with the recorded time steps. start makes the world; replay
 * drives it to the end of the record, while runThenBot hands it to HeadlessPlay instead. run
 * compares the digest of the final world with the one stored in the record. Failures come back as
 * a null world and an error text, which the two entry points print and turn into exit code 2.
 */
#include "app/Replay.h"

#include <memory>

#include "app/HeadlessPlay.h"
#include "app/ShowMe.h"
#include "app/bot/Bot.h"
#include "app/session/PlayOptions.h"
#include "app/session/Record.h"
#include "app/session/WorldDigest.h"
#include "platform/core/World.h"
#include "platform/services/AdService.h"
#include "platform/services/PrefStore.h"

namespace hc {

std::unique_ptr<World> Replay::start(const SessionRecord& record, std::string& error) {
    WorldOptions wo;  // a temporary store: the player's own is never touched
    wo.seed = record.seed;
    wo.android = record.android;
    auto world = std::make_unique<World>(wo);
    // Written before the scene loads, so anything that reads them during the load sees the
    // recorded values.
    for (const auto& [key, value] : record.prefs) world->prefs().setInt(key, value);
    if (record.window) world->service<AdService>().autoClose = false;
    // A load that reports success but ends in another scene counts as a failure too.
    if (!world->loadScene(record.scene) || world->sceneIndex() != record.scene) {
        error = "scene " + std::to_string(record.scene) + " could not be loaded";
        return nullptr;
    }
    return world;
}

std::unique_ptr<World> Replay::replay(const SessionRecord& record, long long& frames, std::string& error) {
    std::unique_ptr<World> world = start(record, error);
    if (!world) return nullptr;
    std::unique_ptr<Bot> bot = record.bot ? std::make_unique<Bot>(record.seed) : nullptr;
    // A person's session may have handed the game to the built-in player ("Show me") and taken it back.
    ShowMe showMe(record.seed);
    std::size_t next = 0;
    // Applies each pending event stamped with this frame or an earlier one; next only moves
    // forward, so no event is applied twice.
    auto feedUpTo = [&](long long frame) {
        for (; next < record.events.size() && record.events[next].frame <= frame; ++next) {
            const InputEvent& e = record.events[next].event;
            if (e.kind == InputEvent::Kind::TakeBack) showMe.takeBack(*world);
            else
                InputLog::apply(*world, e);
        }
    };
    frames = 0;
    for (const float dt : record.steps) {
        feedUpTo(frames);
        if (world->quitRequested()) break;
        world->frame(dt);
        ++frames;
        if (bot) bot->step(*world);
        else
            showMe.afterFrame(*world);
    }
    // Events stamped with the count of frames run came after the last of them: with 3 steps, an
    // event of frame 3 is applied only here. After a quit this finds nothing left to feed.
    feedUpTo(frames);
    return world;
}

int Replay::run(const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<SessionRecord> record = SessionRecord::read(file, error);
    if (!record) {
        err << "herocity replay: " << error << "\n";
        return 2;
    }
    long long frames = 0;
    const std::unique_ptr<World> world = replay(*record, frames, error);
    if (!world) {
        err << "herocity replay: " << file.string() << ": " << error << "\n";
        return 2;
    }
    const std::string digest = WorldDigest::hex(WorldDigest::compute(*world, static_cast<std::uint64_t>(frames)));
    out << "digest: " << digest << "\n";
    // A record without a stored digest has nothing to compare, so its replay returns 0.
    if (record->digest && *record->digest != digest) {
        err << "herocity replay: " << file.string() << ": the session closed with digest " << *record->digest
            << ", the replay ends with " << digest << "\n";
        return 1;
    }
    return 0;
}

int Replay::runThenBot(const std::filesystem::path& file, double botAfter, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<SessionRecord> record = SessionRecord::read(file, error);
    if (!record) {
        err << "herocity replay: " << error << "\n";
        return 2;
    }
    if (record->bot) {
        err << "herocity replay: " << file.string()
            << ": the built-in player played this whole session; --bot-after takes over from a person's inputs\n";
        return 2;
    }
    const std::unique_ptr<World> world = start(*record, error);
    if (!world) {
        err << "herocity replay: " << file.string() << ": " << error << "\n";
        return 2;
    }
    PlayOptions options;
    options.seed = record->seed;
    options.botAfter = botAfter;
    HeadlessPlay::play(*world, options, out, {}, &*record);
    return 0;
}

}  // namespace hc
