/*
 * Runs a two-step timed swap on a scene object. Starting the component launches one sequence,
 * which waits, changes the props and the figure's animation, waits again and destroys the object
 * that carries the component. The content check looks for the same two animation components that
 * the sequence tries.
 */
#include "city/pizzaboy1.h"

#include "platform/animation/Animator.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

void pizzaboy1::onStart() { startSequence(SwapProps(), "SwapProps"); }

Sequence pizzaboy1::SwapProps() {
    co_await wait(kStepSeconds);
    if (SceneObject* box = pizzaboyBox.get()) box->setActive(false);
    if (SceneObject* p = pizza.get()) p->setActive(true);
    // ClipPlayer is tried first, so a figure with both components uses that one. An unset figure
    // is skipped without a log line.
    if (SceneObject* baba = animationBaba.get()) {
        if (auto* clips = baba->get<ClipPlayer>()) clips->play("idlebaba");
        else if (auto* animator = baba->get<Animator>())
            animator->play("idlebaba");
        else
            debugLog("pizzaboy1 on \"" + object().path() + "\": \"" + baba->path() +
                     "\" has no ClipPlayer or Animator for \"idlebaba\"");
    }
    co_await wait(kStepSeconds);
    // Kept as the last step because the sequence belongs to the object it destroys. It comes 2 x
    // 10.7 = 21.4 s after the start.
    world().destroy(&object());
}

namespace {

void check(const pizzaboy1& p, std::vector<ContentError>& out) {
    const SceneObject* baba = p.animationBaba.get();
    checks::require(p, out, "animationBaba", baba, "the figure that plays \"idlebaba\" at the swap");
    // Runs only for a set reference; an unset one is left to the require call above.
    if (baba && !baba->get<ClipPlayer>() && !baba->get<Animator>())
        checks::problem(p, out, "animationBaba",
                        "\"" + baba->path() + "\" has no ClipPlayer or Animator to play \"idlebaba\"",
                        "give " + baba->path() + " a ClipPlayer with the clip \"idlebaba\"");
}

}  // namespace

static const Registration<pizzaboy1> registration("pizzaboy1", [](ClassBuilder<pizzaboy1>& c) {
    c.check(&check);
    c.field("pizzaboyBox", &pizzaboy1::pizzaboyBox, required("the box hidden at the swap"));
    c.field("pizza", &pizzaboy1::pizza, required("the pizza shown at the swap"));
    c.field("animationBaba", &pizzaboy1::animationBaba);
    c.sequence("SwapProps", &pizzaboy1::SwapProps);
});

}  // namespace hc
