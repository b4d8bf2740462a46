/*
 * Writes the mission's goal once at the start and its outcome while a dialog is open. The cash
 * held at the start is kept as a baseline, and the success text is worked out against it. The
 * outcome texts are not stored: they are rebuilt each frame from the live state of the scene's
 * other components.
 */
#include "missions/MissionReport.h"

#include <optional>

#include "aircombat/GameManager.h"
#include "aircombat/GameUI.h"
#include "flow/SceneTraits.h"
#include "flow/flags/HeroControllerFlags.h"
#include "hero/bar2.h"
#include "hero/herohealth.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/services/PrefStore.h"
#include "platform/ui/WorldText.h"
#include "vehicles/CarController.h"
#include "vehicles/HelicopterController.h"

namespace hc {

namespace {

// Tests the whole parent chain, so a label inside a hidden dialog counts as not shown even if it
// is active itself.
bool shown(const Label* label) { return label && label->object().activeInHierarchy(); }

// The text of a rule's message object while it shows one.
std::string showing(const Label* label) { return shown(label) ? label->text : std::string(); }
std::string showing(const WorldText* text) {
    return text && text->object().activeInHierarchy() ? text->text : std::string();
}

}  // namespace

// The scene's own words win over the kill target. With no words, 10 kills and a limit of 120 the
// line is "Goal: defeat 10 enemies.  Time limit: 120 s."; a limit of 0 adds nothing.
std::string MissionReport::goalLine(const SceneTraits& traits, const std::string& goalText) {
    std::string line = goalText;
    if (line.empty())
        if (const std::optional<int> kills = traits.killTarget)
            line = "Goal: defeat " + std::to_string(*kills) + " enemies.";
    if (const int limit = traits.timeLimit(); limit > 0)
        line += (line.empty() ? "" : "  ") + std::string("Time limit: ") + std::to_string(limit) + " s.";
    return line;
}

void MissionReport::onStart() {
    // Read once, before play adds to it; a later read would hide cash already earned.
    cashAtStart_ = world().prefs().getInt("myCash", 0);
    const SceneTraits& traits = SceneTraits::of(world());
    if (Label* g = goal.get()) g->text = goalLine(traits, goalText);
    if (Label* k = killTarget.get()) {
        const std::optional<int> kills = traits.killTarget;
        k->text = kills ? "/ " + std::to_string(*kills) : std::string();
    }
}

void MissionReport::onFrame() {
    // Written while the dialog shows, so that it says what the player sees there.
    if (Label* r = reason.get(); shown(r)) r->text = whyFailed();
    if (Label* r = report.get(); shown(r)) r->text = whatWasWon();
}

// The first match wins, so the order is the priority: a rule's own visible message comes before
// the general causes. herohealth is sought on this component's own object, the others across the
// scene.
std::string MissionReport::whyFailed() const {
    // The message the failing rule put up, where it put one.
    if (const herohealth* h = object().get<herohealth>())
        if (std::string m = showing(h->killmessage.get()); !m.empty()) return m;
    for (const CarController* car : scene().findAll<CarController>()) {
        if (std::string m = showing(car->message.get()); !m.empty()) return m;
        if (std::string m = showing(car->message2.get()); !m.empty()) return m;
    }
    if (herohealth::lifeEnd) return "The hero is down.";
    for (const HelicopterController* heli : scene().findAll<HelicopterController>())
        if (heli->crashed()) return "The helicopter crashed.";
    // A duel counts as lost once the bar's object has shrunk to zero width or less.
    for (const bar2* duel : scene().findAll<bar2>())
        if (duel->object().localScale().x <= 0) return "The duel is lost.";
    for (const GameUI* ui : scene().findAll<GameUI>())
        if (ui->Mode == GameUI::kGameOver) return "Your aircraft was shot down.";
    return "";
}

std::string MissionReport::whatWasWon() const {
    int kills = HeroControllerFlags::KilledEnemyCount;
    // A GameManager's count replaces the hero's, it is not added to it.
    for (const GameManager* g : scene().findAll<GameManager>()) kills = g->Killed;
    const int cash = world().prefs().getInt("myCash", 0) - cashAtStart_;
    // With 500 at the start and 650 now this shows 150; if the player holds less than at the start
    // it shows 0.
    return "Kills: " + std::to_string(kills) + "    Cash earned: " + std::to_string(cash > 0 ? cash : 0) + " $";
}

namespace {

const Registration<MissionReport> registration("MissionReport", [](ClassBuilder<MissionReport>& c) {
    c.field("goal", &MissionReport::goal);
    c.field("goalText", &MissionReport::goalText);
    c.field("killTarget", &MissionReport::killTarget);
    c.field("reason", &MissionReport::reason);
    c.field("report", &MissionReport::report);
});

}  // namespace
}  // namespace hc
