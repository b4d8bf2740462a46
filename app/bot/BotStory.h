#pragma once
// A readable account of a headless game, a line per event, told from what
// the player sees and hears plus the cues the engine records: the opening's
// actors, sounds and camera cues, the mission card and its brief, the press
// of play, each kill with the count, the health at each hit, the outcome.
#include <cstddef>
#include <map>
#include <ostream>
#include <string>

#include "app/bot/BotView.h"

namespace hc {

class World;
struct BotIntent;

class BotStory {
public:
    explicit BotStory(std::ostream& out) : out_(out) {}

    // Tells what changed since the last view. `intent` is what the bot did
    // after this view (null when nobody plays).
    void observe(World& world, const BotView& view, const BotIntent* intent);
    // Kills and hits told so far.
    [[nodiscard]] int kills() const { return kills_; }
    [[nodiscard]] int hits() const { return hits_; }

private:
    void line(double clock, const std::string& text);
    void tellOpening(const BotView& view);
    void tellCard(const BotView& view, const BotIntent* intent);
    void tellPlay(const BotView& view);

    std::ostream& out_;
    std::size_t cuesTold_ = 0;
    std::string lastCue_;  // the last cue told (or kept quiet as a repeat)
    double lastCueClock_ = -1;
    const void* scene_ = nullptr;
    bool playing_ = false;
    bool cardShown_ = false;
    std::map<std::uint64_t, std::string> inView_;  // actors in view, by figure
    std::map<std::string, long> counters_;         // numeric screen texts by element path
    float health_ = -1;
    double lastHealthDrop_ = -1;
    std::string panel_;
    int kills_ = 0, hits_ = 0;
};

}  // namespace hc
