// What a registration asks of a reference field (`required`, `carrying`) is
// what the class's content check reports, ahead of the class's own check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

class NeedsHolder : public Component {
public:
    ObjectRef hero;     // required, and must carry a TestRecorder
    ObjectRef panel;    // required
    ObjectRef spare;    // may stay unset
    Ref<Recorder> log;  // required component reference
};

void ownCheck(const NeedsHolder& h, std::vector<ContentError>& out) {
    out.push_back(ContentError::about(h, "", "own check", "nothing"));
}

const Registration<NeedsHolder> registration("TestNeedsHolder", [](ClassBuilder<NeedsHolder>& c) {
    c.check(&ownCheck);
    c.field("hero", &NeedsHolder::hero, required("the hero it follows").carrying("TestRecorder", "his journal"));
    c.field("panel", &NeedsHolder::panel, required("the panel it hides"));
    c.field("spare", &NeedsHolder::spare);
    c.field("log", &NeedsHolder::log, required("where it writes"));
});

struct FieldNeedWorld : WorldFixture {
    std::vector<std::string> messages(const NeedsHolder& h) {
        std::vector<ContentError> found;
        h.classInfo().check(h, found);
        std::vector<std::string> out;
        for (const ContentError& e : found) out.push_back(e.toString());
        return out;
    }
};

TEST_F(FieldNeedWorld, UnsetRequiredFieldsAreReportedBeforeTheClassesOwnCheck) {
    SceneObject& o = scene().createObject("Holder");
    const NeedsHolder& h = o.add<NeedsHolder>();
    const std::vector<std::string> found = messages(h);
    ASSERT_EQ(found.size(), 4u) << testing::PrintToString(found);
    EXPECT_NE(found[0].find("TestNeedsHolder.hero: no hero (the hero it follows) (fix: set \"hero\" to the path of "
                            "that object)"),
              std::string::npos)
        << found[0];
    EXPECT_NE(found[1].find("TestNeedsHolder.panel: no panel (the panel it hides)"), std::string::npos) << found[1];
    EXPECT_NE(found[2].find("TestNeedsHolder.log: no log (where it writes)"), std::string::npos) << found[2];
    EXPECT_NE(found[3].find("own check"), std::string::npos) << found[3];
}

TEST_F(FieldNeedWorld, ARequiredObjectMustCarryTheClassItNames) {
    SceneObject& o = scene().createObject("Holder");
    NeedsHolder& h = o.add<NeedsHolder>();
    SceneObject& bare = scene().createObject("Bare");
    SceneObject& recorded = scene().createObject("Recorded");
    recorded.add<Recorder>();
    h.panel = &bare;
    h.log = Ref<Recorder>(recorded.get<Recorder>());

    h.hero = &bare;
    std::vector<std::string> found = messages(h);
    ASSERT_EQ(found.size(), 2u) << testing::PrintToString(found);
    EXPECT_NE(found[0].find("TestNeedsHolder.hero: Bare has no TestRecorder (his journal) (fix: add a TestRecorder "
                            "to Bare)"),
              std::string::npos)
        << found[0];

    h.hero = &recorded;
    found = messages(h);
    ASSERT_EQ(found.size(), 1u) << testing::PrintToString(found);
    EXPECT_NE(found[0].find("own check"), std::string::npos);
}

}  // namespace
}  // namespace hc::test
