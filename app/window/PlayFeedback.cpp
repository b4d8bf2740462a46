/*
 * Turns differences between one frame and the next into effects that fade with time. update()
 * compares health, duel bar, enemy lives and cash with the values kept from the frame before and
 * stamps the moment of a change. hurt(), flash() and cash() then measure the age of those stamps
 * against now_, so they answer for the latest update().
 */
#include "app/window/PlayFeedback.h"

#include <algorithm>

#include "enemies/EnemyController.h"
#include "hero/TargetDefiner.h"
#include "hero/bar2.h"
#include "hero/herohealth.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/services/PrefStore.h"

namespace hc {

namespace {
constexpr double kHurtSoundEvery = 0.45;  // seconds between hurt sounds while the hero keeps bleeding
}

void PlayFeedback::reset(World& world) {
    scene_ = &world.scene();
    sceneIndex_ = world.sceneIndex();
    health_.reset();
    duelBar_.reset();
    // Stamps this far back count as long expired, so nothing shows after a reset and the first
    // hurt sound is not held back.
    hurtAt_ = hurtSoundAt_ = cashAt_ = -1e9;
    lives_.clear();
    struck_.clear();
    cash_.reset();
    cashGain_ = 0;
}

void PlayFeedback::update(World& world) {
    if (scene_ != &world.scene() || sceneIndex_ != world.sceneIndex()) reset(world);
    now_ = world.time().unscaledTime;
    hurtSound_ = false;
    Scene& scene = world.scene();

    // The hero's health, on the main camera's herohealth, or the duel's bar.
    bool hurting = false;
    std::optional<float> health;
    for (const herohealth* h : scene.findAll<herohealth>())
        if (h->enabled() && h->object().activeInHierarchy()) {
            health = h->lifecount;
            break;
        }
    // Both readings must exist: 0.8 to 0.6 hurts, but a health that has just appeared or vanished
    // does not.
    if (health && health_ && *health < *health_) hurting = true;
    health_ = health;
    std::optional<float> bar;
    for (const bar2* b : scene.findAll<bar2>())
        if (b->enabled() && b->object().activeInHierarchy()) {
            bar = b->object().localScale().x;
            break;
        }
    if (bar && duelBar_ && *bar < *duelBar_) hurting = true;
    duelBar_ = bar;
    if (hurting) {
        hurtAt_ = now_;
        if (now_ - hurtSoundAt_ >= kHurtSoundEvery) {
            hurtSoundAt_ = now_;
            hurtSound_ = true;
        }
    }

    // Blows landed: an enemy's life going down; beams resting on something.
    for (const EnemyController* e : scene.findAll<EnemyController>()) {
        const std::uint64_t serial = e->object().serial();
        // try_emplace leaves a known enemy's entry alone, so at->second is still last frame's
        // life; a newly seen enemy just sets its baseline.
        const auto [at, fresh] = lives_.try_emplace(serial, e->enemylifecount);
        if (!fresh && e->enemylifecount < at->second) struck_[serial] = now_;
        at->second = e->enemylifecount;
    }
    for (const TargetDefiner* beam : scene.findAll<TargetDefiner>()) {
        if (!beam->enabled() || !beam->hit) continue;
        // Stamped again in every frame the beam rests there, which holds the flash at full
        // strength.
        if (const SceneObject* target = beam->hit->object.get()) struck_[thingOf(*target).serial()] = now_;
    }
    std::erase_if(struck_, [this](const auto& s) { return now_ - s.second > kFlashSeconds; });
    if (lives_.size() > 512) lives_.clear();  // enemies come and go: forget the gone ones now and then

    // Cash: what the store holds.
    const int cash = world.prefs().getInt("myCash", 0);
    // The first reading after a reset is a baseline and spending is ignored; 50 to 80 pops up as
    // 30.
    if (cash_ && cash > *cash_) {
        cashGain_ = cash - *cash_;
        cashAt_ = now_;
    }
    cash_ = cash;
}

const SceneObject& PlayFeedback::thingOf(const SceneObject& part) {
    const SceneObject* thing = &part;
    // The climb ends at the first parent that is not drawn, even if one above it is.
    for (const SceneObject* p = part.parent(); p && p->visual && p->visual->shape != VisualHint::Shape::None;
         p = p->parent())
        thing = p;
    return *thing;
}

float PlayFeedback::hurt() const {
    const double since = now_ - hurtAt_;
    // Fades linearly: 0.15 s after the blow gives 1 - 0.15 / 0.6 = 0.75.
    return since < 0 || since > kHurtSeconds ? 0.f : static_cast<float>(1 - since / kHurtSeconds);
}

float PlayFeedback::flash(std::uint64_t serial) const {
    const auto at = struck_.find(serial);
    if (at == struck_.end()) return 0;
    return std::clamp(static_cast<float>(1 - (now_ - at->second) / kFlashSeconds), 0.f, 1.f);
}

std::optional<PlayFeedback::CashPop> PlayFeedback::cash() const {
    const double since = now_ - cashAt_;
    if (!cash_ || since < 0 || since > kCashSeconds) return std::nullopt;
    return CashPop{cashGain_, static_cast<float>(since), *cash_};
}

}  // namespace hc
