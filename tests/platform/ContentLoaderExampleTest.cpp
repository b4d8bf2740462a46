// The example content folder of docs/content.md stays sound, in the house
// style, and does what the page says it does.
#include <gtest/gtest.h>

#include "app/check/ContentCheck.h"
#include "app/check/ContentCheckFormat.h"
#include "platform/animation/Animator.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/WorldText.h"

namespace hc::test {
namespace {

// Checks the documented example folder in two ways: its files must pass the content check and
// already be in the house style, and its "yard" scene must behave when run. The second test loads
// the scene into a world, compares the two crates, then presses the gate's button and lets frames
// pass until the animator has changed state.
const std::filesystem::path kExample = HEROCITY_TEST_DIR "/../docs/example";

TEST(ContentExample, CheckAcceptsItAndItIsInTheHouseStyle) {
    ContentCheck check(kExample, "docs/example");
    const std::vector<std::string> problems = check.problems();
    EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
    const auto files = ContentFormat::contentFiles(kExample);
    EXPECT_EQ(files.size(), 4u);
    EXPECT_TRUE(ContentFormat::unformatted(files).empty());
}

TEST(ContentExample, TheButtonOpensTheGateAndTheCratesDiffer) {
    WorldOptions o;
    o.contentDir = kExample;
    World world(o);
    ASSERT_TRUE(world.loadScene("yard"));
    world.frame();
    const Scene& s = world.scene();
    EXPECT_EQ(s.findByPath("SmallCrate")->get<PhysicsBody>()->mass, 2);
    EXPECT_EQ(s.findByPath("HeavyCrate")->get<PhysicsBody>()->mass, 20);
    EXPECT_EQ(s.findByPath("HeavyCrate/Caption")->get<WorldText>()->text, "heavy");
    EXPECT_EQ(s.findByPath("SmallCrate/Caption")->get<WorldText>()->text, "crate");
    Animator* gate = s.findByPath("Gate")->get<Animator>();
    EXPECT_EQ(gate->currentState(), "closed");
    std::string error;
    // The press runs before the message is put together, so `error` already holds any reason for a
    // refusal when it is printed.
    ASSERT_TRUE(s.findByPath("Canvas/OpenGate")->get<Button>()->press(&error)) << error;
    // The state is read only after 150 frames, since the animator moves on with the world's frames
    // and not within the press.
    for (int k = 0; k < 150; ++k) world.frame();
    EXPECT_EQ(gate->currentState(), "open");
    EXPECT_TRUE(gate->hasTag("Open"));
}

}  // namespace
}  // namespace hc::test
