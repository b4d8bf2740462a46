#pragma once
// What the player is told about the mission beside its rules: the goal on the
// mission card (the kills the scene wants, or the scene's own words where it
// wants something else, and the time allowed), the kill target beside the
// kill counter, why a failed mission failed (the message the failing rule
// showed, or what ended it) and what a won mission earned (the kills and
// the cash picked up). It only writes labels; no rule reads them.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Label.h"

namespace hc {

struct SceneTraits;

class MissionReport : public Component {
public:
    Ref<Label> goal;        // the card's goal line (may be unset)
    std::string goalText;   // what to do where the scene has no kill target ("" : none)
    Ref<Label> killTarget;  // beside the kill counter: "/ 10" (may be unset)
    Ref<Label> reason;      // in the failure dialog: why (may be unset)
    Ref<Label> report;      // in the success dialog: kills and cash (may be unset)

    void onStart() override;
    void onFrame() override;

    // The card's goal line for a scene: its kill target or `goalText`, and its time limit.
    [[nodiscard]] static std::string goalLine(const SceneTraits& traits, const std::string& goalText);

private:
    [[nodiscard]] std::string whyFailed() const;
    [[nodiscard]] std::string whatWasWon() const;
    int cashAtStart_ = 0;
};

}  // namespace hc
