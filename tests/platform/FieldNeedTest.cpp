// What a registration asks of a reference field (`required`, `carrying`, in
// which scenes with `when`) and of the object's other components (`carries`,
// `besideEvery`) is what the class's content check reports, ahead of and
// after the class's own check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentChecks.h"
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
    std::vector<std::string> messages(const Component& h) {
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

// Works in a yard or at a dock: what it needs depends on which the scene holds.
class YardWorker : public Component {
public:
    ObjectRef gate;  // needed in a yard
    ObjectRef exit;  // needed in a yard and at a dock, for different reasons
};
class Lamp : public Component {};

// Declared before its host registers: the rule waits for the host.
const Registration<Lamp> lampRegistration("TestLamp", [](ClassBuilder<Lamp>& c) {
    c.besideEvery("TestYardWorker", "lights the yard", checks::inScenesWithObject("Yard"));
});

const Registration<YardWorker> workerRegistration("TestYardWorker", [](ClassBuilder<YardWorker>& c) {
    c.field("gate", &YardWorker::gate, required("the gate it opens").when(checks::inScenesWithObject("Yard")));
    c.field("exit", &YardWorker::exit);
    c.need("exit", required("the way out of the yard").when(checks::inScenesWithObject("Yard")));
    c.need("exit", required("the way out of the dock").when(checks::inScenesWithObject("Dock")));
    c.carries("TestRecorder", "what it did at the dock", checks::inScenesWithAny({"TestDock"}));
});

class TestDock : public Component {};
const Registration<TestDock> dockRegistration("TestDock", nullptr);

TEST_F(FieldNeedWorld, ANeedDeclaredForSomeScenesHoldsInThoseAlone) {
    struct Case {
        const char* what;
        std::vector<std::string> places;  // objects in the scene beside the worker ("Dock" carries a TestDock)
        bool complete;                    // gate, exit and both companions are there
        std::vector<std::string> expected;
    };
    const std::string worker = "object \"Worker\", TestYardWorker";
    const std::vector<Case> cases = {
        {"neither yard nor dock", {}, false, {}},
        {"a yard",
         {"Yard"},
         false,
         {worker + ".gate: no gate (the gate it opens)", worker + ".exit: no exit (the way out of the yard)",
          worker + ": no TestLamp beside the TestYardWorker in a scene with an object named \"Yard\" (lights the "
                   "yard) (fix: add the TestLamp component to Worker)"}},
        {"a dock",
         {"Dock"},
         false,
         {worker + ".exit: no exit (the way out of the dock)",
          worker + ": no TestRecorder beside the TestYardWorker in a scene with a TestDock (what it did at the dock) "
                   "(fix: add the TestRecorder component to Worker)"}},
        {"both, every need met", {"Yard", "Dock"}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(options());  // a scene of its own
        SceneObject& o = scene().createObject("Worker");
        YardWorker& w = o.add<YardWorker>();
        for (const std::string& place : c.places) {
            SceneObject& p = scene().createObject(place);
            if (place == "Dock") p.add<TestDock>();
        }
        if (c.complete) {
            w.gate = &scene().createObject("Gate");
            w.exit = &scene().createObject("Exit");
            o.add<Lamp>();
            o.add<Recorder>();
        }
        std::vector<std::string> found = messages(w);
        for (std::string& m : found) m = m.substr(m.find("object \""));
        for (std::string& m : found)
            if (const auto fix = m.find(" (fix: set"); fix != std::string::npos) m.erase(fix);
        EXPECT_EQ(found, c.expected);
    }
}

// A class named in a need that no registration defines is a slip of the pen
// the content check would never report: its rule would wait for a host that
// never comes, or ask every object for a class no content can add.
TEST(FieldNeeds, EveryClassANeedNamesIsRegistered) {
    const ClassRegistry& registry = ClassRegistry::instance();
    for (const ClassInfo* info : registry.all()) {
        for (const CompanionNeed& need : info->companions) {
            EXPECT_TRUE(registry.find(need.host)) << info->name << " goes beside an unknown class " << need.host;
            EXPECT_TRUE(registry.find(need.companion)) << info->name << " asks for an unknown class " << need.companion;
        }
        for (const FieldInfo& f : info->fields)
            for (const FieldNeed& need : f.needs)
                EXPECT_TRUE(need.carries.empty() || registry.find(need.carries))
                    << info->name << "." << f.name << " asks for an unknown class " << need.carries;
    }
}

}  // namespace
}  // namespace hc::test
