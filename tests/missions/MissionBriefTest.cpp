// The brief typewriter's message typed from a given text: characters come from the
// scene's brief while the given text sets the length, so typing stops at the end of
// the shorter of the two and never reads past either; a typing sound per step.
#include <string>
#include <vector>

#include "missions/Missions.h"
#include "platform/services/Audio.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Label.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

class MissionBrief : public WorldFixture {
protected:
    Missions& typewriter(const std::string& brief) {
        SceneObject& o = scene().createObject("Card");
        Label& label = o.add<Label>();
        SoundSource& source = o.add<SoundSource>();
        Missions& m = o.add<Missions>();
        m.missionTextMesh = &label;
        m.audioSource = &source;
        m.clip = SoundClip{"type"};
        m.mission1 = brief;
        scene().enter(o);
        frames(1);
        return m;
    }
    [[nodiscard]] std::string typed(const Missions& m) const { return m.missionTextMesh.get()->text; }
    [[nodiscard]] int sounds(const Missions& m) const { return world->service<Audio>().played(m.objectRef(), "type"); }
};

TEST_F(MissionBrief, AGivenTextIsTypedFromTheBriefUpToTheShorterOfTheTwo) {
    struct Case {
        const char* brief;
        const char* given;
        const char* typed;
    };
    const std::vector<Case> cases = {
        {"Hello", "Hi", "He"},
        {"Hey", "a text longer than the brief", "Hey"},
        {"", "anything", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        Missions& m = typewriter(c.brief);
        m.StartMissionMessage(0.05f, c.given);
        frames(120);
        EXPECT_EQ(typed(m), c.typed);
        EXPECT_TRUE(m.isMissionTyping);
        // one sound per character and one more for the step that finds the end
        EXPECT_EQ(sounds(m), static_cast<int>(std::string(c.typed).size()) + 1);
    }
}

TEST_F(MissionBrief, ANewMessageStopsTheOneBeingTyped) {
    Missions& m = typewriter("abcdefghij");
    m.StartMissionMessage(0.1f, "abcdefghij");
    frames(13);  // 0.2 s: two characters
    EXPECT_EQ(typed(m), "ab");
    m.StartMissionMessage(1.0f, "abcdefghij");
    frames(54);  // 0.9 s: the slow typing has not typed yet, the stopped one would have
    EXPECT_EQ(typed(m), "ab");
    frames(8);
    EXPECT_EQ(typed(m), "abc");
}

}  // namespace
}  // namespace hc::test
