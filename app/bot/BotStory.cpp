/*
 * Writes a running log of a mission by comparing each view with what was remembered from the one
 * before, so that mostly changes are told. A new scene first wipes that memory; then camera cues
 * are told, then the opening until the mission card shows, the card itself, and play once it has
 * begun. The card step runs before the play step because it is what sets `playing_`, so play is
 * followed from that same view on. Outcome dialogs come last and are checked in every phase.
 */
#include "app/bot/BotStory.h"

#include <cstdio>
#include <cstdlib>

#include "app/bot/BotBrain.h"
#include "platform/core/World.h"

namespace hc {

namespace {

// A screen text that is a whole number (the HUD's counters); -1 otherwise.
long counterValue(const std::string& text) {
    // Nine digits always fit a 32-bit long. Signs, spaces and colons are refused as well, so a
    // clock such as "1:30" is no counter.
    if (text.empty() || text.size() > 9) return -1;
    for (char c : text)
        if (c < '0' || c > '9') return -1;
    return std::strtol(text.c_str(), nullptr, 10);
}

// The whole path is searched, so a plain image under a parent with "health" in its name matches
// too.
bool isHealthBar(const SeenElement& e) {
    const std::string n = lowerCase(e.path);
    return e.hasImage && (n.find("health") != std::string::npos || n.find("life") != std::string::npos);
}

bool isActor(const SeenFigure& f) {
    return f.kind == FigureKind::Enemy || f.kind == FigureKind::Citizen || f.kind == FigureKind::Hero ||
           (f.kind == FigureKind::Unknown && f.shape == VisualHint::Shape::Capsule);
}

}  // namespace

void BotStory::line(double clock, const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%8.2f s] ", clock);
    out_ << stamp << text << "\n";
}

void BotStory::observe(World& world, const BotView& view, const BotIntent* intent) {
    // Counters and health go back to unknown, so the first readings in the new scene serve as a
    // baseline and are not told as kills or hits. The running totals `kills_` and `hits_` are not
    // reset here.
    if (scene_ != &world.scene()) {
        scene_ = &world.scene();
        cuesTold_ = 0;
        playing_ = cardShown_ = false;
        inView_.clear();
        counters_.clear();
        health_ = -1;
        panel_.clear();
        line(view.clock, "scene " + std::to_string(world.sceneIndex()) + " (" + world.scene().name() + ")");
    }
    const auto& cues = world.cues();
    // A list shorter than the count already told has been started anew, so it is told from its
    // beginning.
    if (cues.size() < cuesTold_) cuesTold_ = 0;
    for (; cuesTold_ < cues.size(); ++cuesTold_) {
        // A cue sent again every frame (the flight cue while up) is told once, when it starts.
        const std::string cue = "camera cue \"" + cues[cuesTold_].message + "\" to " + cues[cuesTold_].targetPath;
        // The clock below is renewed for untold repeats too, so a stream of any length stays one
        // line; after a gap of 0.1 s the same cue is told again.
        const bool stream = cue == lastCue_ && view.clock - lastCueClock_ < 0.1;
        lastCue_ = cue;
        lastCueClock_ = view.clock;
        if (!stream) line(view.clock, cue);
    }
    if (!playing_ && !cardShown_) tellOpening(view);
    tellCard(view, intent);
    if (playing_) tellPlay(view);

    // The outcome panels: the buttons that lead away from the mission.
    std::string panel;
    // The order settles dialogs with several buttons: one offering both "resume" and "restart" is
    // told as paused.
    if (view.pressable({"next"})) panel = "success";
    else if (view.pressable({"resume"}))
        panel = "paused";
    else if (view.pressable({"restart", "main menu"}))
        panel = "failure or time up";
    // Closing a dialog clears `panel_` without a line, so the same dialog is told again when it
    // reopens.
    if (panel != panel_) {
        if (!panel.empty()) line(view.clock, panel + " dialog shown");
        panel_ = panel;
    }
}

void BotStory::tellOpening(const BotView& view) {
    // Names are kept along with the ids because a figure that has left the view can no longer be
    // asked for its own.
    std::map<std::uint64_t, std::string> now;
    for (const SeenFigure& f : view.figures) {
        if (!isActor(f)) continue;
        now[f.id] = f.name;
        if (!inView_.count(f.id)) line(view.clock, "sees " + f.name + " (" + kindName(f.kind) + ")");
    }
    for (const auto& [id, name] : inView_)
        if (!now.count(id)) line(view.clock, name + " is gone from view");
    inView_ = std::move(now);
    for (const std::string& s : view.sounds) line(view.clock, "hears " + s);
}

void BotStory::tellCard(const BotView& view, const BotIntent* intent) {
    if (!cardShown_ && view.pressable({"play"})) {
        cardShown_ = true;
        line(view.clock, "mission card shown");
    }
    // With an intent, play begins when its `doing` text is exactly "press play"; changing that
    // wording where it is set would stop this from matching.
    if (intent && !playing_ && intent->doing == "press play") {
        // The brief is the longest text on the card when play is pressed.
        std::string brief;
        for (const SeenElement& e : view.elements)
            if (e.label.size() > brief.size() && !e.button) brief = e.label;
        if (!brief.empty()) line(view.clock, "brief: \"" + brief + "\"");
        line(view.clock, "play pressed");
        playing_ = true;
    }
    // Without an intent nobody announces the press, so play is taken to begin once the card's
    // button can no longer be pressed.
    if (!intent && cardShown_ && !view.pressable({"play"}) && !playing_) {
        line(view.clock, "the card is gone");
        playing_ = true;
    }
}

void BotStory::tellPlay(const BotView& view) {
    for (const SeenElement& e : view.elements) {
        const long v = counterValue(e.label);
        if (v < 0) continue;
        auto it = counters_.find(e.path);
        // A label seen for the first time only sets the baseline. A jump from 3 to 5 writes "kill
        // 4" and "kill 5"; a fall just lowers the baseline.
        if (it != counters_.end() && v > it->second) {
            for (long k = it->second + 1; k <= v; ++k) {
                ++kills_;
                line(view.clock, "kill " + std::to_string(k));
            }
        }
        counters_[e.path] = v;
    }
    for (const SeenElement& e : view.elements) {
        if (!isHealthBar(e)) continue;
        if (health_ >= 0 && e.fill < health_ - 1e-6f) {
            // A new hit when the bar starts falling again after a quiet half second.
            if (lastHealthDrop_ < 0 || view.clock - lastHealthDrop_ > 0.5) {
                ++hits_;
                char text[64];
                std::snprintf(text, sizeof text, "hit: health %.3f", static_cast<double>(e.fill));
                line(view.clock, text);
            }
            // Renewed on every fall, told or not: drops at 10.0, 10.3 and 10.7 s make one hit, and
            // one at 11.5 s makes a second.
            lastHealthDrop_ = view.clock;
        }
        // Rises are stored silently, so later falls are measured from the refilled bar. Only the
        // first matching bar in the view is read.
        health_ = e.fill;
        break;
    }
}

}  // namespace hc
