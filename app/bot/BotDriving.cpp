#include "app/bot/BotDriving.h"

#include <algorithm>
#include <cmath>

namespace hc {

namespace {

// The destination ring's colour, as the car missions draw it.
bool looksLikeDestination(const SeenFigure& f) {
    return f.shape == VisualHint::Shape::Box && std::abs(f.color.r - 1.0f) < 0.05f &&
           std::abs(f.color.g - 0.85f) < 0.05f && f.color.b < 0.2f && f.extent.y < 0.5f;
}

// An outcome panel is up: its buttons say so.
bool outcomeShown(const BotView& view) { return view.pressable({"next", "restart", "main menu"}) != nullptr; }

// The way into a car: a "Drive" button, not the tank's (BotTank takes that one).
const SeenElement* carDoor(const BotView& view) {
    const SeenElement* door = view.pressable({"drive"});
    return door && lowerCase(door->label).find("tank") == std::string::npos ? door : nullptr;
}

// The HUD names a kill target beside the kill counter ("/ 10"): this mission is won by fighting.
bool killTargetShown(const BotView& view) {
    for (const SeenElement& e : view.elements)
        if (e.label.size() > 2 && e.label.rfind("/ ", 0) == 0 &&
            e.label.find_first_not_of("0123456789", 2) == std::string::npos)
            return true;
    return false;
}

}  // namespace

bool BotDriving::recognises(const BotView& view) {
    if (const SeenElement* stick = view.element(kCarStick); stick) return true;
    return carDoor(view) != nullptr;
}

BotIntent BotDriving::act(World& world, BotHands& hands, const BotView& view) {
    BotIntent out;
    out.doing = "driving";
    if (outcomeShown(view)) {
        hands.release(world, kCarStick);
        out.doing = "done driving";
        return out;
    }
    if (!view.element(kCarStick)) {
        hands.release(world, kCarStick);
        if (inCar_ && killTargetShown(view)) {
            leftToFight_ = true;
            out.doing = "out of the car";
            return out;
        }
        if (const SeenElement* door = carDoor(view); door && !inCar_) {
            out.taps.push_back(door->box.centre());
            inCar_ = true;
            out.doing = "getting into the car";
        } else {
            out.doing = "waiting at a stop";
        }
        return out;
    }
    inCar_ = true;
    if (killTargetShown(view)) {
        // Handed the wheel in a mission won by kills: out of the car, and fight.
        hands.release(world, kCarStick);
        out.doing = "getting out of the car to fight";
        if (const SeenElement* door = view.pressable({"get out"}); door && view.clock - lastTap_ >= 0.5) {
            out.taps.push_back(door->box.centre());
            lastTap_ = view.clock;
        }
        return out;
    }

    // The nearest destination ring ahead; straight on when none is in view.
    const SeenFigure* goal = nullptr;
    for (const SeenFigure& f : view.figures)
        if (f.depth > 0 && looksLikeDestination(f) && (!goal || f.depth < goal->depth)) goal = &f;
    const float halfWidth = view.screenSize.x * 0.5f;
    float steer = 0;
    if (goal) steer = std::clamp((goal->screen.x - halfWidth) / (halfWidth * 0.5f), -1.0f, 1.0f);

    // Ease off for anyone or anything close in the car's path.
    float throttle = 1;
    for (const SeenFigure& f : view.figures) {
        const bool person = f.kind == FigureKind::Citizen || f.kind == FigureKind::Hero;
        const bool solid = f.kind == FigureKind::Building || f.kind == FigureKind::Traffic;
        if (!person && !solid) continue;
        const bool inPath = std::abs(f.screen.x - halfWidth) < halfWidth * 0.25f;
        if (inPath && f.depth > 0 && f.depth < (person ? 18.0f : 10.0f)) throttle = person ? 0.0f : 0.3f;
    }
    if (throttle == 0) {
        hands.release(world, kCarStick);
        out.doing = "waiting for a pedestrian";
        return out;
    }
    hands.hold(world, kCarStick, {steer, throttle});
    out.doing = goal ? "driving to the destination" : "driving on";
    return out;
}

}  // namespace hc
