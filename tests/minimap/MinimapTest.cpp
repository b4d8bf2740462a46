// The minimap's set-up faults: each is logged with its message and the map goes on
// with what it has; a marker in a scene without a map removes its own object, and a
// marker's icon goes with the marker.
#include <algorithm>
#include <string>
#include <vector>

#include "minimap/InnerMap.h"
#include "minimap/MapArrow.h"
#include "minimap/MapCanvasController.h"
#include "minimap/MapMarker.h"
#include "minimap/MarkerGroup.h"
#include "platform/core/Log.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScreenRect.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Assembles small minimap scenes by hand and judges them by the log, by the icon objects and by
// MapCanvasController::Instance(). map() builds a root with the parts a test asks for, marker()
// builds a tracked object, and running frames lets the marker make its icon, a separate object
// named "Marker" that sits under the map's group. Parts are attached and fields set before an
// object enters the scene, because set-up faults are logged from then on. The last test runs no
// frames and asks the content check directly.
class Minimap : public WorldFixture {
protected:
    // Length of the log when the test begins. The log is shared, so lines written before this
    // point are left out of the counts.
    std::size_t mark = 0;
    void SetUp() override {
        WorldFixture::SetUp();
        mark = gameLog().lines().size();
    }
    [[nodiscard]] std::vector<std::string> logged() const {
        return {gameLog().lines().begin() + static_cast<long>(mark), gameLog().lines().end()};
    }
    // Compares whole lines, so an expected text must match to the character, including the leading
    // space of " Please, specify the marker sprite.".
    [[nodiscard]] int count(const std::string& line) const {
        const std::vector<std::string> l = logged();
        return static_cast<int>(std::count(l.begin(), l.end(), line));
    }

    // A map root with an inner map (and its marker group) and an arrow, as asked.
    SceneObject& map(bool inner, bool group, bool arrow, SceneObject* player, bool centreSet = true) {
        SceneObject& root = scene().createObject("Map");
        root.add<ScreenRect>().size = Vec3(200, 200, 0);
        auto& controller = root.add<MapCanvasController>();
        // player is set either way; centreSet false leaves out just playerTransform, to bring out
        // the message about it.
        if (centreSet) controller.playerTransform = player;
        controller.player = player;
        // The group hangs under the inner map, so asking for a group without an inner map creates
        // neither.
        if (inner) {
            SceneObject& in = scene().createObject("Inner", &root);
            in.add<ScreenRect>().size = Vec3(160, 120, 0);
            in.add<InnerMap>();
            if (group) {
                SceneObject& g = scene().createObject("Group", &in);
                g.add<ScreenRect>();
                g.add<MarkerGroup>();
            }
        }
        if (arrow) {
            SceneObject& a = scene().createObject("Arrow", &root);
            a.add<MapArrow>();  // no rectangle: it cannot turn
        }
        // Entered once, after the children are attached, so that the controller finds them when it
        // starts.
        scene().enter(root);
        return root;
    }
    SceneObject& marker(const std::string& sprite) {
        SceneObject& o = scene().createObject("Tracked");
        auto& m = o.add<MapMarker>();
        m.markerSprite = sprite;
        m.isActive = true;
        scene().enter(o);
        return o;
    }
};

TEST_F(Minimap, EachMissingPartIsLoggedAndTheMapGoesOn) {
    SceneObject& hero = scene().createObject("Hero");
    scene().enter(hero);
    // Inner map and arrow are there, group and centre are not: two messages are expected once and
    // the other two not at all.
    map(true, false, true, &hero, false);
    EXPECT_EQ(count("You must specify the player transform"), 1);
    EXPECT_EQ(count("MerkerGroup component is missing. It must be a child of InnerMap"), 1);
    EXPECT_EQ(count("InnerMap component is missing from children"), 0);
    EXPECT_EQ(count("MapArrow component is missing from children"), 0);
    // The faults above do not keep the map from registering itself. With an inner map of 160 by
    // 120 the radius is 120 / 2 = 60.
    ASSERT_NE(MapCanvasController::Instance(), nullptr);
    // The radius is half the inner map's smaller side.
    EXPECT_FLOAT_EQ(MapCanvasController::Instance()->innerMapRadius, 60);
    // Several frames are run to show that the arrow complains once and not again on each frame.
    frames(3);
    EXPECT_EQ(count("MapArrow must be placed on an Image (Map/Arrow has no screen rectangle)"), 1);

    // A controller with no children brings out the two messages counted as 0 above. It enters
    // after those counts, and after Instance() was read, because a second controller changes both.
    SceneObject& bare = scene().createObject("Bare");
    bare.add<MapCanvasController>();
    scene().enter(bare);
    EXPECT_EQ(count("InnerMap component is missing from children"), 1);
    EXPECT_EQ(count("MapArrow component is missing from children"), 1);
}

TEST_F(Minimap, AMarkerWithoutAMapRemovesItsObjectAndItsIconIsNeverShown) {
    const ObjectRef tracked = marker("").ref();  // the handle outlives the object it names
    frames(2);
    EXPECT_EQ(count(" Please, specify the marker sprite."), 1);
    // At least once, not exactly: the test leaves open how often the missing map is looked for and
    // logged.
    EXPECT_GE(count("There is no MapCanvasController in the scene."), 1);
    EXPECT_FALSE(tracked.get());
    // The icon is an object of its own and is still in the scene after the tracked object has
    // gone; what matters is that it is not active.
    SceneObject* icon = scene().findByName("Marker");
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->activeInHierarchy());
}

TEST_F(Minimap, ADotUnderAFigureGoesAloneWithoutAMapAndItsIconHidesWhileTheFigureIsAwayOrTheMapOff) {
    SceneObject& figure = scene().createObject("Figure");
    SceneObject& dot = scene().createObject("MapDot", &figure);
    auto& m = dot.add<MapMarker>();
    m.markerSprite = "enemydot";
    m.isActive = true;
    scene().enter(figure);
    const ObjectRef dotRef = dot.ref();
    frames(2);
    // The marker removes the object it sits on, here the dot, and the figure above it stays in
    // play.
    EXPECT_FALSE(dotRef.get());
    EXPECT_TRUE(figure.activeInHierarchy());

    // With a map: shown while the figure is about, hidden while it is taken out of play.
    SceneObject& hero = scene().createObject("Hero");
    scene().enter(hero);
    SceneObject& root = map(true, true, false, &hero);
    SceneObject& tracked = marker("enemydot");
    tracked.setPosition(Vec3(3, 0, 0));
    frames(2);
    SceneObject* icon = nullptr;
    // Searching by name could return the icon left over from the first dot, which found no map.
    // Requiring a parent picks the icon that was hung under the map.
    for (SceneObject* o : scene().allObjects())
        if (o->name() == "Marker" && o->get<Image>() && o->get<Image>()->sprite == "enemydot" && o->parent()) icon = o;
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->activeSelf());
    // Switches off the object the marker itself sits on, and the icon must still follow; each
    // change is given one frame to reach it.
    tracked.setActive(false);
    frames(1);
    EXPECT_FALSE(icon->activeSelf());
    tracked.setActive(true);
    frames(1);
    EXPECT_TRUE(icon->activeSelf());
    // Disables the controller component and leaves its object active, so the icon has to react to
    // the component's own state.
    root.get<MapCanvasController>()->setEnabled(false);
    frames(1);
    EXPECT_FALSE(icon->activeSelf()) << "the map is off";
    root.get<MapCanvasController>()->setEnabled(true);
    frames(1);
    EXPECT_TRUE(icon->activeSelf());
}

TEST_F(Minimap, TwoMapsAreNoMap) {
    SceneObject& hero = scene().createObject("Hero");
    scene().enter(hero);
    map(true, true, false, &hero);
    map(true, true, false, &hero);
    // The second map does not replace the first: with two in the scene Instance() gives null, and
    // a marker would find no map at all.
    EXPECT_EQ(MapCanvasController::Instance(), nullptr);
    EXPECT_GE(count("You have more than one MapCanvasController in the scene."), 1);
}

TEST_F(Minimap, TheIconGoesWithItsMarkerAndANewSceneFindsItsOwnMap) {
    SceneObject& hero = scene().createObject("Hero");
    scene().enter(hero);
    SceneObject& root = map(true, true, false, &hero);
    SceneObject& tracked = marker("dot");
    frames(2);
    SceneObject* icon = scene().findByName("Marker");
    ASSERT_NE(icon, nullptr);
    // With a map present the icon is placed in the marker group, not left without a parent.
    EXPECT_EQ(icon->parent(), root.find("Inner/Group"));
    EXPECT_EQ(icon->get<Image>()->sprite, "dot");
    EXPECT_TRUE(icon->activeSelf());
    world->destroy(&tracked);
    // Destruction is given a frame to complete before the icon is looked for.
    frames(1);
    EXPECT_EQ(scene().findByName("Marker"), nullptr);

    // The first map must be gone before the next is built, or the two together would count as no
    // map and Instance() would stay null.
    world->destroy(&root);
    frames(1);
    EXPECT_EQ(MapCanvasController::Instance(), nullptr);
    SceneObject& other = map(true, true, false, &hero);
    EXPECT_EQ(MapCanvasController::Instance(), other.get<MapCanvasController>());
}

// What the content check says about a scene's minimap: each missing piece once.
TEST_F(Minimap, TheContentCheckNamesEachMissingPiece) {
    // Calls the class's own check on a single component and joins each problem as "field:
    // message"; a problem that belongs to no field has an empty one, so its text starts with ": ".
    auto messages = [](const Component& c) {
        std::vector<ContentError> out;
        c.classInfo().check(c, out);
        std::vector<std::string> m;
        for (const ContentError& e : out) m.push_back(e.field + ": " + e.message);
        return m;
    };
    SceneObject& lone = scene().createObject("Tracked");
    lone.add<MapMarker>();
    lone.add<SoundSource>();  // something of its own, lost with it
    EXPECT_EQ(messages(*lone.get<MapMarker>()),
              (std::vector<std::string>{
                  "markerSprite: no markerSprite (the icon's picture)",
                  ": the scene has no MapCanvasController: the marker removes its object when it starts"}));
    // A dot of its own under a figure goes alone: nothing is lost.
    SceneObject& dot = scene().createObject("MapDot", &lone);
    dot.add<MapMarker>().markerSprite = "enemydot";
    // There is still no map at this point, yet nothing is reported: the dot has a parent and
    // carries nothing but its marker, unlike lone with its SoundSource.
    EXPECT_TRUE(messages(*dot.get<MapMarker>()).empty());

    SceneObject& bare = scene().createObject("Bare");
    bare.add<MapCanvasController>();
    // The list is compared in order, the two unset fields first and the missing children after
    // them.
    EXPECT_EQ(messages(*bare.get<MapCanvasController>()),
              (std::vector<std::string>{"playerTransform: no playerTransform (the object at the map's centre)",
                                        "player: no player (the centre while the hero is on foot)",
                                        ": no InnerMap among the map's children (the icons have no circle to sit in)",
                                        ": no MarkerGroup among the map's children (the icons have nowhere to go)",
                                        ": no MapArrow among the map's children"}));
    // What remains is the missing markerSprite. Bare was not entered and has no parts, but its
    // controller is enough to count as a map for the marker's check.
    EXPECT_TRUE(messages(*lone.get<MapMarker>()).size() == 1);  // a map now exists

    SceneObject& hero = scene().createObject("Hero");
    SceneObject& second = map(true, true, false, &hero);
    // The duplicate is reported on the later map and names the earlier one, Bare. Inner map and
    // group were asked for, so the arrow is the one part missing.
    EXPECT_EQ(messages(*second.get<MapCanvasController>()),
              (std::vector<std::string>{
                  ": no MapArrow among the map's children",
                  ": a second MapCanvasController in the scene (the first is on Bare): markers then find no map and "
                  "remove themselves"}));
}

}  // namespace
}  // namespace hc::test
