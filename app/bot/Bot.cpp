#include "app/bot/Bot.h"

#include <optional>
#include <utility>

#include "platform/core/World.h"

namespace hc {

Bot::Bot(std::uint32_t seed, std::string stick)
    : seed_(seed), stick_(std::move(stick)), brain_(std::make_unique<BotBrain>(seed)) {}

void Bot::step(World& world) {
    if (scene_ != &world.scene() || sceneIndex_ != world.sceneIndex()) {
        // A new scene (or the same one restarted): the sticks were let go, start afresh.
        scene_ = &world.scene();
        sceneIndex_ = world.sceneIndex();
        hands_.forget();
        brain_ = std::make_unique<BotBrain>(seed_);
        if (std::exchange(midway_, false)) brain_->joinMidway();
        pilot_.reset();
        driver_.reset();
        climber_ = BotClimb{};
        tanker_.reset();
        flier_.reset();
        duel_.reset();
        rescuer_.reset();
    }
    // A look every other frame (30 a second) is as quick as a player reacts;
    // in between the hands keep doing what they do.
    looked_ = ++frames_ % 2 == 1;
    if (!looked_) {
        intent_.taps.clear();
        if (pilot_) pilot_->keep(world);
        return;
    }
    view_ = eyes_.look(world);
    brain_->notice(view_);
    // A vehicle on offer or in hand comes before the climb: a helicopter parked
    // on a roof is the way off it.
    const bool heliOffered = flier_ ? flier_->active()
                                    : !driver_ && brain_->playing() && BotHelicopter::recognises(view_);
    const bool inVehicle = heliOffered || (tanker_ && tanker_->active());
    const bool climbing = !pilot_ && !inVehicle && climber_.wanted(view_);
    if (!climbing) climber_.done(world, hands_);
    if (climbing) {
        intent_ = climber_.act(world, hands_, view_);
    } else if (pilot_ || BotAirCombat::recognises(view_)) {
        if (!pilot_) pilot_ = std::make_unique<BotAirCombat>(hands_);
        intent_ = pilot_->act(world, view_);
    } else if (heliOffered) {
        if (!flier_) flier_ = std::make_unique<BotHelicopter>();
        intent_ = flier_->act(world, hands_, view_);
    } else if (tanker_ ? tanker_->active() : brain_->playing() && BotTank::recognises(view_)) {
        if (!tanker_) tanker_ = std::make_unique<BotTank>();
        intent_ = tanker_->act(world, hands_, view_);
    } else if (rescuer_ ? !rescuer_->gaveUp() : !driver_ && BotRescue::recognises(view_) && !brain_->enemiesSeen()) {
        if (!rescuer_) rescuer_ = std::make_unique<BotRescue>();
        intent_ = rescuer_->act(world, hands_, view_);
    } else if (driver_ ? !driver_->done() : BotDriving::recognises(view_) && !brain_->enemiesSeen()) {
        if (!driver_) driver_ = std::make_unique<BotDriving>();
        intent_ = driver_->act(world, hands_, view_);
    } else {
        if (!duel_ && brain_->playing() && BotDuel::recognises(view_)) duel_ = std::make_unique<BotDuel>();
        if (std::optional<BotIntent> fought = duel_ ? duel_->act(view_) : std::nullopt) {
            intent_ = std::move(*fought);
            dueled_ = true;
        } else {
            if (std::exchange(dueled_, false)) brain_->forgetFacing();  // the duel turned him
            intent_ = brain_->think(view_);
        }
    }
    for (const Vec2& p : intent_.taps)
        if (hands_.tap(world, p) == BotHands::TapResult::Pressed) ++presses_;
    if (intent_.move) hands_.hold(world, stick_, *intent_.move);
    else
        hands_.release(world, stick_);
}

}  // namespace hc
