// Why a failed mission failed, where the failing rule puts up no message of
// its own: the duel bar used up (scene 8's street duel).
#include <gtest/gtest.h>

#include "hero/bar2.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "tests/BotRunSupport.h"

namespace hc::test {
namespace {

TEST(MissionReport, TheFailureDialogSaysTheDuelIsLost) {
    auto world = seededScene(8, 1);
    Button* play = nullptr;
    for (int f = 0; f < 60 * 40 && !play; ++f) {
        world->frame();
        for (Button* b : world->scene().findAll<Button>())
            if (b->operationName() == "Btn_Play" && b->pressable()) play = b;
    }
    ASSERT_TRUE(play && play->press());
    world->frame();
    bar2* duel = world->scene().findFirst<bar2>();
    ASSERT_TRUE(duel);
    duel->object().setLocalScale({0, 1, 0.005145343f});  // the bar used up
    const SceneObject* failed = world->scene().findByName("Failed");
    ASSERT_TRUE(failed);
    for (int f = 0; f < 60 && !failed->activeInHierarchy(); ++f) world->frame();
    ASSERT_TRUE(failed->activeInHierarchy());
    world->frame();
    const SceneObject* reason = world->scene().findByPath("GUI/Failed/Reason");
    ASSERT_TRUE(reason && reason->get<Label>());
    EXPECT_EQ(reason->get<Label>()->text, "The duel is lost.");
}

}  // namespace
}  // namespace hc::test
