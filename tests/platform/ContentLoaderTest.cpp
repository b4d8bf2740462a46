// The content loader: a good file builds objects with values and references;
// every kind of bad content is reported with its place and a fix, all at once.
#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/core/ContentLoader.h"
#include "platform/core/TemplateLibrary.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Feeds small JSON scenes to the content loader and checks both sides of the result: the objects,
// fields and references that land in the scene, and the errors returned with file, place, message
// and fix. Most tests go through load(), which uses the world's own template library; the table of
// bad content runs through one parameterised test that judges the first error of each row. Tests
// that need looping or exploding templates write their own files into a temporary folder and give
// a separate library to their loader. Errors inside a template are then read from that library,
// because the scene's error list just points at it.
class ContentLoading : public WorldFixture {
protected:
    // Each call makes a new loader, but the scene and the template library belong to the fixture
    // and are shared by all calls in one test. The fixed name "scenes/test.json" is what the error
    // tests expect back in the file part. A test that needs the top-level objects in order passes
    // a list for them; the others leave it null.
    std::vector<ContentError> load(const std::string& json, std::vector<SceneObject*>* roots = nullptr) {
        ContentLoader loader(&world->templates());
        return loader.loadText(scene(), json, "scenes/test.json", roots);
    }
};

// Covers nested objects, each kind of field value and references in one load. References are
// written as slash-separated names from the top of the scene, and "GUI/Heart" is named from a
// different top-level object, so the lookup cannot be limited to the holder's own children.
TEST_F(ContentLoading, GoodFileBuildsObjectsFieldsAndReferences) {
    const auto errors = load(R"({"objects": [
        {"name": "GUI", "children": [{"name": "Heart", "children": [{"name": "PauseLiL", "tag": "Pause",
            "components": [{"class": "TestRecorder", "label": "pause"}]}]}]},
        {"name": "Holder", "position": [1, 2, 3], "rotation": [0, 90, 0], "active": false,
         "visual": {"shape": "sphere", "color": "#ff0000"},
         "components": [{"class": "TestHolder", "enabled": false, "b": true, "i": 7, "f": 2, "s": "text",
            "v": [1, 2, 3], "c": [0, 1, 0], "target": "GUI/Heart", "recorder": "GUI/Heart/PauseLiL",
            "targets": ["GUI", null], "clip": "boom"}]}]})");
    // The streamed text is evaluated just when the assertion fails, so front() is not reached with
    // an empty list. The same form is used in the tests below.
    ASSERT_TRUE(errors.empty()) << errors.front().toString();
    SceneObject* holder = scene().findByName("Holder");
    ASSERT_TRUE(holder);
    auto* h = holder->get<Holder>();
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->enabled());
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_TRUE(h->b);
    EXPECT_EQ(h->i, 7);
    EXPECT_FLOAT_EQ(h->f, 2.0f) << "an integer is accepted for a number";
    EXPECT_EQ(h->s, "text");
    EXPECT_EQ(h->v, Vec3(1, 2, 3));
    // The file gives three colour parts, and the fourth, alpha, has to come out as 1.
    EXPECT_EQ(h->c, (Color{0, 1, 0, 1}));
    EXPECT_EQ(h->target.get(), scene().findByPath("GUI/Heart"));
    // The JSON holds an object path here too, but the field is a component reference, so the
    // loader must go on from the object PauseLiL to its TestRecorder.
    EXPECT_EQ(h->recorder.get()->label, "pause");
    // A null in a list of references keeps its slot: two entries go in, two come out, and the
    // second is empty. Dropping it would shift the entries after it.
    ASSERT_EQ(h->targets.size(), 2u);
    EXPECT_FALSE(h->targets[1]);
    EXPECT_EQ(h->clip.name, "boom");
    EXPECT_NEAR(holder->eulerAngles().y, 90, 1e-3);
    ASSERT_TRUE(holder->visual);
    EXPECT_EQ(holder->visual->shape, VisualHint::Shape::Sphere);
    EXPECT_EQ(scene().findByPath("GUI/Heart/PauseLiL")->tag(), "Pause");
}

// One row of the bad content table. The location is compared whole, while message and fix are
// searched for as parts, so wording around them may change without breaking the row. An empty
// message or fix would match anything and check nothing.
struct BadCase {
    // Also becomes the test's name once its punctuation and spaces are replaced, so two rows must
    // differ in letters or digits, not just in a hyphen or a space.
    const char* name;
    const char* json;
    // A slash-separated path with list positions counted from 0, or an empty string for the whole
    // document. Text that does not parse has no such path, so its place is given as line and
    // column instead.
    const char* location;  // expected JSON place
    const char* message;   // expected part of the message
    const char* fix;       // expected part of the fix
};

// Joins the loading fixture to the table row, so that a parameterised test can call load() and
// GetParam() together. Each row runs with a newly built fixture, and no row sees objects left by
// another.
class BadContent : public ContentLoading, public ::testing::WithParamInterface<BadCase> {};

// Judges the first error alone. A row may cause further errors, but the one it describes has to
// come first.
TEST_P(BadContent, IsReportedWithPlaceAndFix) {
    const BadCase& c = GetParam();
    const auto errors = load(c.json);
    // Has to stop the test here, since front() on an empty list is undefined.
    ASSERT_FALSE(errors.empty()) << c.name;
    const ContentError& e = errors.front();
    EXPECT_EQ(e.file, "scenes/test.json");
    EXPECT_EQ(e.location, c.location) << e.toString();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.toString();
    EXPECT_NE(e.fix.find(c.fix), std::string::npos) << e.toString();
}

// The rows lean on the test templates TestRig and TestPair, so a renamed child or added component
// there changes the expected text. Places can be counted by hand: in the broken JSON the second
// line has two spaces, a brace, "name" in columns 4 to 9, a colon, a space, and the stray brace in
// column 12. In the ambiguous path row the faulty object is the third, hence /objects/2. Override
// "index" also counts from 0, so index 2 asks for a third component where the rig has two.
const BadCase kBadCases[] = {
    {"broken json", "{\"objects\": [\n  {\"name\": }]}", "line 2 column 12", "not valid JSON", "syntax"},
    {"not an object", "[1, 2]", "", "holds a list", "{\"objects\""},
    {"no objects", "{}", "", "no \"objects\"", "add \"objects\""},
    {"unknown top key", R"({"objects": [], "extra": 1})", "/extra", "unknown key", "keys at the top level: objects"},
    {"nameless", R"({"objects": [{"tag": "x"}]})", "/objects/0", "without a name", "\"name\""},
    {"unknown object key", R"({"objects": [{"name": "a", "colour": 1}]})", "/objects/0/colour", "unknown key",
     "object keys: name, tag"},
    {"bad position", R"({"objects": [{"name": "a", "position": [1, 2]}]})", "/objects/0/position",
     "\"position\": a vector has three numbers", "[x, y, z]"},
    {"unknown class", R"({"objects": [{"name": "a", "components": [{"class": "TestHoldr"}]}]})",
     "/objects/0/components/0/class", "unknown component class \"TestHoldr\"", "did you mean \"TestHolder\""},
    {"unknown field", R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "nope": 1}]}]})",
     "/objects/0/components/0/nope", "unknown field \"nope\"", "fields of TestHolder"},
    {"wrong type", R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "i": "seven"}]}]})",
     "/objects/0/components/0/i", "expected an integer, found a string", "write a whole number"},
    {"fraction for an integer", R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "i": 1.5}]}]})",
     "/objects/0/components/0/i", "1.5 is not a whole number", "whole number"},
    {"integer out of range",
     R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "i": 99999999999}]}]})",
     "/objects/0/components/0/i", "32-bit", "32-bit"},
    {"dangling reference",
     R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "target": "GUI/Missing"}]}]})",
     "/objects/0/components/0/target", "no object at path \"GUI/Missing\"", "path of names"},
    {"ambiguous path",
     R"({"objects": [{"name": "dup"}, {"name": "dup"}, {"name": "a", "components": [{"class": "TestHolder", "target": "dup"}]}]})",
     "/objects/2/components/0/target", "ambiguous: 2 objects named \"dup\"", "different names"},
    {"reference without the component",
     R"({"objects": [{"name": "b"}, {"name": "a", "components": [{"class": "TestHolder", "recorder": "b"}]}]})",
     "/objects/1/components/0/recorder", "has no TestRecorder component", "TestRecorder"},
    {"bad list entry", R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "targets": ["a", 3]}]}]})",
     "/objects/0/components/0/targets/1", "reference is", "path as a string"},
    {"unknown include", R"({"objects": [{"include": "NoSuchTemplate"}]})", "/objects/0/include",
     "no template named \"NoSuchTemplate\"", "content/templates/NoSuchTemplate.json"},
    {"unknown template field",
     R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "prefab": "Nope"}]}]})",
     "/objects/0/components/0/prefab", "no template named \"Nope\"", "Nope.json"},
    // Values a float or an int cannot hold, and colours that are not colours.
    {"int beyond 64-bit signed",
     R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "i": 18446744073709551615}]}]})",
     "/objects/0/components/0/i", "18446744073709551615 is beyond the 32-bit", "32-bit"},
    {"hex colour with signs", R"({"objects": [{"name": "a", "visual": {"color": "#-1-1-1"}}]})",
     "/objects/0/visual/color", "\"#-1-1-1\" is not \"#rrggbb\"", "hex digits"},
    {"colour part above one",
     R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "c": [0, 255, 0]}]}]})",
     "/objects/0/components/0/c/1", "green 255 is outside 0..1", "from 0 to 1"},
    {"position beyond float", R"({"objects": [{"name": "a", "position": [0, 1e39, 0]}]})", "/objects/0/position/1",
     "y 1e+39 is beyond the range of a number", "3.4e38"},
    {"scale beyond float", R"({"objects": [{"name": "a", "scale": -1e39}]})", "/objects/0/scale", "beyond the range",
     "3.4e38"},
    {"visual size beyond float", R"({"objects": [{"name": "a", "visual": {"size": [1, 1, 1e39]}}]})",
     "/objects/0/visual/size/2", "beyond the range", "3.4e38"},
    {"float field beyond float", R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "f": 1e39}]}]})",
     "/objects/0/components/0/f", "beyond the range", "3.4e38"},
    // Unknown keys anywhere, each with the closest known name.
    {"typo in an object key", R"({"objects": [{"name": "a", "postion": [0, 0, 0]}]})", "/objects/0/postion",
     "unknown key \"postion\"", "did you mean \"position\"?"},
    {"typo in a visual key", R"({"objects": [{"name": "a", "visual": {"colour": [1, 0, 0]}}]})",
     "/objects/0/visual/colour", "unknown key \"colour\"", "did you mean \"color\"?"},
    {"typo in a shape", R"({"objects": [{"name": "a", "visual": {"shape": "sphre"}}]})", "/objects/0/visual/shape",
     "unknown shape \"sphre\"", "did you mean \"sphere\"?"},
    {"typo in a field", R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "tagret": null}]}]})",
     "/objects/0/components/0/tagret", "unknown field \"tagret\"", "did you mean \"target\"?"},
    {"typo in an include key", R"({"objects": [{"include": "TestRig", "overides": []}]})", "/objects/0/overides",
     "unknown key \"overides\"", "did you mean \"overrides\"?"},
    {"typo in a template name", R"({"objects": [{"include": "TestRg"}]})", "/objects/0/include",
     "no template named \"TestRg\"", "did you mean \"TestRig\"?"},
    // Overrides that miss their target.
    {"override of a missing child",
     R"({"objects": [{"include": "TestRig", "overrides": [{"path": "Arm/Hnd", "active": false}]}]})",
     "/objects/0/overrides/0/path", "nothing named \"Hnd\" under \"Arm\"", "did you mean \"Hand\"?"},
    {"override path written from the root name",
     R"({"objects": [{"include": "TestRig", "overrides": [{"path": "Rig/Arm", "active": false}]}]})",
     "/objects/0/overrides/0/path", "nothing named \"Rig\" in template \"TestRig\" below its root \"Rig\"",
     "names in template \"TestRig\" below its root \"Rig\": Arm"},
    {"override of a component the object lacks",
     R"({"objects": [{"include": "TestRig", "overrides": [{"path": "Arm/Hand", "class": "TestHolder", "i": 1}]}]})",
     "/objects/0/overrides/0/class", "has no TestHolder component", "its components: TestRecorder"},
    {"override of a third component of a class that has two",
     R"({"objects": [{"include": "TestRig", "overrides": [{"class": "TestHolder", "index": 2, "i": 1}]}]})",
     "/objects/0/overrides/0/index", "no TestHolder component number 2", "2 TestHolder component(s)"},
    {"override of an unknown field",
     R"({"objects": [{"include": "TestRig", "overrides": [{"class": "TestHolder", "size": 1}]}]})",
     "/objects/0/overrides/0/size", "unknown field \"size\"", "fields of TestHolder"},
    {"override with a bad value",
     R"({"objects": [{"include": "TestRig", "overrides": [{"path": "Arm", "position": [0, "up", 0]}]}]})",
     "/objects/0/overrides/0/position/1", "y is a string, not a number", "number"},
    {"override reference to nothing",
     R"({"objects": [{"include": "TestRig", "overrides": [{"class": "TestHolder", "target": "Nowhere"}]}]})",
     "/objects/0/overrides/0/target", "no object at path \"Nowhere\"", "path of names"},
    {"enabled on an object override",
     R"({"objects": [{"include": "TestRig", "overrides": [{"path": "Arm", "enabled": false}]}]})",
     "/objects/0/overrides/0/enabled", "unknown key \"enabled\"", "add \"class\" for a component"},
    {"root keys on a two-root include", R"({"objects": [{"include": "TestPair", "name": "Pair"}]})", "/objects/0/name",
     "has 2 root objects", "\"Left\", \"Right\""},
    {"override path missing on a two-root include",
     R"({"objects": [{"include": "TestPair", "overrides": [{"active": false}]}]})", "/objects/0/overrides/0/path",
     "empty path", "start the path with one of \"Left\", \"Right\""},
    {"template name escaping the folder", R"({"objects": [{"include": "../scenes/mainmenu"}]})", "/objects/0/include",
     "no template named", "correct the name"},
};

// Makes one test per row of the table, so adding a row is enough to add a test. The function at
// the end names each test after its row instead of by number, which lets a single case be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Cases, BadContent, ::testing::ValuesIn(kBadCases), [](const auto& info) {
    // Test names may hold letters, digits and underscores, so the rest is replaced: "int beyond
    // 64-bit signed" becomes "int_beyond_64_bit_signed".
    std::string n = info.param.name;
    // Goes by reference to edit the copy in place. The cast below matters because isalnum is
    // undefined for negative values, which a plain char can hold.
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// Three separate faults in one scene: an unknown class, a string for an integer and a reference to
// nothing. None of them may hide the others, and the good field beside the bad one must still be
// set.
TEST_F(ContentLoading, EveryProblemIsReportedAtOnceAndTheRestStillLoads) {
    const auto errors = load(R"({"objects": [
        {"name": "a", "components": [{"class": "Nope"}, {"class": "TestHolder", "i": "x", "s": "kept"}]},
        {"name": "b", "components": [{"class": "TestHolder", "target": "zzz"}]}]})");
    // Stops on a wrong count because the lines below index the list. The order is checked as well:
    // the two errors of object "a" come before the one of "b".
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].object, "a");
    EXPECT_EQ(errors[1].component, "TestHolder");
    EXPECT_EQ(errors[1].field, "i");
    EXPECT_EQ(errors[2].object, "b");
    // The field "s" follows the bad "i" in the same component, so this shows that a bad value
    // costs that one field and neither the component nor the fields after it.
    EXPECT_EQ(scene().findByName("a")->get<Holder>()->s, "kept");
    // Fixes the printed form: file, place, object, then class and field. The place says
    // components/1 because the unknown class "Nope" still counts as entry 0.
    EXPECT_NE(errors[1].toString().find("scenes/test.json:/objects/0/components/1/i: object \"a\", TestHolder.i:"),
              std::string::npos)
        << errors[1].toString();
}

TEST_F(ContentLoading, IncludeMakesAFreshCopyOfTheTemplateEachTime) {
    // tests/content/templates/ScenarioCrate.json is one of the engine test templates.
    std::vector<SceneObject*> roots;
    // The same template is included twice, with a position on the first include alone. If both
    // includes shared one object or one stored position, the heights compared below would not
    // differ.
    const auto errors = load(R"({"objects": [{"include": "ScenarioCrate", "position": [0, 5, 0]},
                                             {"include": "ScenarioCrate"}]})",
                             &roots);
    ASSERT_TRUE(errors.empty()) << errors.front().toString();
    // Guards the two index reads that follow; roots are listed in the order of the file, so the
    // raised crate is roots[0].
    ASSERT_GE(roots.size(), 2u);
    EXPECT_NE(roots[0], roots[1]);
    EXPECT_NEAR(roots[0]->position().y - roots[1]->position().y, 5, 1e-4);
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// Two naming rules meet in this scene. Override paths use the template's own names, so "Arm/Hand"
// still works after an earlier entry has renamed Arm to Limb. References between scene objects use
// the final names, as in "Group/RigA/Limb/Hand/Finger". An empty or absent path means the root of
// the copy, and "index" picks among components of one class, counted from 0. RigB has no overrides
// and serves as the control.
TEST_F(ContentLoading, IncludeOverridesVaryEachCopyOnly) {
    // tests/content/templates/TestRig.json: Rig (two TestHolders, the first pointing at Rig/Arm and
    // Rig/Arm/Hand) with Arm at x 1 and Arm/Hand carrying a TestRecorder.
    const auto errors = load(R"({"objects": [
        {"name": "Beacon", "components": [{"class": "TestRecorder", "label": "beacon"}]},
        {"name": "Group", "children": [
          {"include": "TestRig", "name": "RigA", "tag": "A", "position": [0, 3, 0], "rotation": [0, 90, 0],
           "active": false, "scale": 2,
           "overrides": [
             {"path": "", "class": "TestHolder", "i": 10, "target": "Beacon", "enabled": false},
             {"class": "TestHolder", "index": 1, "s": "changed", "recorder": "Group/RigB/Arm/Hand"},
             {"path": "Arm", "name": "Limb", "position": [7, 0, 0], "visual": {"shape": "sphere"}},
             {"path": "Arm/Hand", "class": "TestRecorder", "label": "handA"},
             {"path": "Arm/Hand", "active": false, "children": [{"name": "Finger"}],
              "components": [{"class": "TestHolder", "i": 5}]}]},
          {"include": "TestRig", "name": "RigB"}]},
        {"name": "User", "components": [{"class": "TestHolder", "target": "Group/RigA/Limb/Hand/Finger"}]}]})");
    ASSERT_TRUE(errors.empty()) << errors.front().toString();
    SceneObject* a = scene().findByPath("Group/RigA");
    SceneObject* b = scene().findByPath("Group/RigB");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->tag(), "A");
    EXPECT_EQ(b->tag(), "Rig") << "the other copy keeps the template's tag";
    EXPECT_FALSE(a->activeSelf());
    // Read as local values because the include sits under Group, and the keys of an included
    // object are relative to its parent like those of an ordinary one.
    EXPECT_EQ(a->localPosition(), Vec3(0, 3, 0));
    EXPECT_NEAR(a->localEulerAngles().y, 90, 1e-3);
    // A single number for "scale" applies to all three axes.
    EXPECT_EQ(a->localScale(), Vec3(2));

    // The checks below rely on the components coming back in template order: entry 0 is the one
    // labelled "first", entry 1 the one labelled "second".
    const auto aHolders = a->getAll<Holder>();
    const auto bHolders = b->getAll<Holder>();
    ASSERT_EQ(aHolders.size(), 2u);
    ASSERT_EQ(bHolders.size(), 2u);
    EXPECT_EQ(aHolders[0]->i, 10);
    EXPECT_FALSE(aHolders[0]->enabled());
    EXPECT_EQ(aHolders[0]->s, "first") << "fields not overridden keep the template's value";
    EXPECT_EQ(aHolders[0]->target.get(), scene().findByPath("Beacon")) << "a reference override resolves in the scene";
    // This field was not overridden. The template wrote it with its own names, yet it must reach
    // RigA's hand although both the root and Arm have new names in this copy, and it must not
    // reach RigB's.
    EXPECT_EQ(aHolders[0]->recorder.get(), scene().findByPath("Group/RigA/Limb/Hand")->get<Recorder>())
        << "a reference inside the template points into its own copy";
    EXPECT_EQ(aHolders[1]->s, "changed");
    // RigB comes later in the file than the override that names it, so references can be resolved
    // only after the objects they may point to exist. Resolving them while building would fail
    // here.
    EXPECT_EQ(aHolders[1]->recorder.get(), scene().findByPath("Group/RigB/Arm/Hand")->get<Recorder>());
    // From here RigB is held against the template's values. A changed value would mean that an
    // override for RigA had been written into the shared template.
    EXPECT_EQ(bHolders[0]->i, 1);
    EXPECT_EQ(bHolders[0]->target.get(), scene().findByPath("Group/RigB/Arm"));
    EXPECT_EQ(bHolders[1]->s, "second");

    SceneObject* limb = scene().findByPath("Group/RigA/Limb");
    ASSERT_TRUE(limb);
    EXPECT_EQ(limb->localPosition(), Vec3(7, 0, 0));
    ASSERT_TRUE(limb->visual);
    EXPECT_EQ(limb->visual->shape, VisualHint::Shape::Sphere);
    // The visual was given to RigA's arm alone, so the arm of the other copy must still have none.
    EXPECT_FALSE(scene().findByPath("Group/RigB/Arm")->visual);
    SceneObject* hand = scene().findByPath("Group/RigA/Limb/Hand");
    EXPECT_EQ(hand->get<Recorder>()->label, "handA");
    EXPECT_EQ(scene().findByPath("Group/RigB/Arm/Hand")->get<Recorder>()->label, "hand");
    EXPECT_FALSE(hand->activeSelf());
    // In the template the hand carries just a TestRecorder, so a TestHolder found here came from
    // the override's "components" list. The label check above shows that the recorder was kept
    // beside it.
    ASSERT_TRUE(hand->get<Holder>());
    EXPECT_EQ(hand->get<Holder>()->i, 5) << "an object override may add components";
    EXPECT_EQ(scene().findByPath("User")->get<Holder>()->target.get(),
              scene().findByPath("Group/RigA/Limb/Hand/Finger"))
        << "a scene reference reaches a child added by an override, under the renamed objects";
}

// With two roots there is no single object for an empty path to mean, so the first name in each
// override path selects the root. These paths again use template names: "Right" is still the way
// to reach the root that ends up as "East".
TEST_F(ContentLoading, OverridesOfATwoRootTemplateStartWithTheRootName) {
    std::vector<SceneObject*> roots;
    const auto errors = load(R"({"objects": [{"include": "TestPair", "overrides": [
        {"path": "Right", "name": "East", "position": [9, 0, 0]},
        {"path": "Left", "class": "TestHolder", "i": 4}]}]})",
                             &roots);
    ASSERT_TRUE(errors.empty()) << errors.front().toString();
    // Both roots of one include are returned, in template order: Left at 0, Right at 1.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1]->name(), "East");
    EXPECT_EQ(roots[1]->localPosition(), Vec3(9, 0, 0));
    EXPECT_EQ(roots[0]->get<Holder>()->i, 4);
    // Left's reference leads into the other root's tree and was not overridden, so it has to
    // follow the object itself through the renaming of that root.
    EXPECT_EQ(roots[0]->get<Holder>()->target.get(), scene().findByPath("East/Inner"));
}

TEST_F(ContentLoading, DeepNestingIsOneErrorNotACrash) {
    // Deep enough to overflow the stack if every level recursed, and to take
    // seconds if every level copied its place in the file.
    const int depth = 20000;
    // Opens one object per level and closes them all afterwards. With a depth of 2 the text would
    // be {"objects": [{"name": "n", "children": [{"name": "n", "children": []}]}]}.
    std::string json = R"({"objects": [)";
    for (int k = 0; k < depth; ++k) json += R"({"name": "n", "children": [)";
    for (int k = 0; k < depth; ++k) json += "]}";
    json += "]}";
    const auto errors = load(json);
    // Everything below the limit is cut off with a single report; one error per level would give
    // thousands.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("deeper than 100 levels"), std::string::npos) << errors[0].toString();
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the place begins with that prefix.
    EXPECT_EQ(errors[0].location.rfind("/objects/0/children/0/children/0/", 0), 0u);
    EXPECT_NE(errors[0].fix.find("flatten"), std::string::npos);
    // Up to the limit everything is built.
    SceneObject* o = scene().findByName("n");
    // Every object has the same name, so the count is right only if the search by name returns the
    // outermost one; from there the first child is followed down. The message checked above spells
    // out 100, so a change of kMaxDepth has to be matched there.
    int levels = 0;
    for (; o; o = o->child(0)) ++levels;
    EXPECT_EQ(levels, ContentLoader::kMaxDepth);
}

TEST_F(ContentLoading, TemplateThatIncludesItselfIsReported) {
    // A template folder of its own, so no other test sees the looping file.
    std::string made = (std::filesystem::temp_directory_path() / "herocity-loop-XXXXXX").string();
    // mkdtemp writes the final name over the six X characters in the string itself. It therefore
    // needs the writable buffer, and the path below must be made after this call.
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const std::filesystem::path dir = made;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the library can read it.
    std::ofstream(dir / "Loop.json") << R"({"objects": [{"name": "L", "children": [{"include": "Loop"}]}]})";
    TemplateLibrary templates(dir);
    ContentLoader loader(&templates);
    const auto errors = loader.loadText(scene(), R"({"objects": [{"include": "Loop"}]})", "scenes/test.json");
    // Removed before the assertions, because a failing ASSERT leaves the test at once and the
    // folder would stay behind.
    std::filesystem::remove_all(dir);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("template \"Loop\" has content errors"), std::string::npos)
        << errors[0].toString();
    // The scene's one error says just that the template is bad; the cause is kept with the library
    // under the template's name. It is read after the folder is gone, so it has to come from what
    // the load stored.
    const auto& inner = templates.errors("Loop");
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_NE(inner[0].message.find("includes itself"), std::string::npos) << inner[0].toString();
    // The place is inside Loop.json, at the include that closes the circle, and not in the scene
    // that started the load.
    EXPECT_EQ(inner[0].location, "/objects/0/children/0/include");

    // Naming itself in a template field is no loop: it is copied only when the game asks.
    std::string made2 = (std::filesystem::temp_directory_path() / "herocity-self-XXXXXX").string();
    ASSERT_NE(::mkdtemp(made2.data()), nullptr);
    const std::filesystem::path dir2 = made2;
    // The template names itself in the "prefab" field of a component instead of in an "include",
    // so loading it once must end without an error.
    std::ofstream(dir2 / "Spawner.json")
        << R"({"objects": [{"name": "S", "components": [{"class": "TestHolder", "prefab": "Spawner"}]}]})";
    TemplateLibrary selfNaming(dir2);
    ContentLoader loader2(&selfNaming);
    const auto fine = loader2.loadText(scene(), R"({"objects": [{"include": "Spawner"}]})", "scenes/test.json");
    std::filesystem::remove_all(dir2);
    EXPECT_TRUE(fine.empty()) << fine.front().toString();
}

TEST_F(ContentLoading, NumbersBeyondAnyRangeAreAnErrorNotACrash) {
    // Found by the content fuzzer: the JSON reader refuses such numbers with a range error.
    const auto errors = load("77777e77777777*");
    ASSERT_FALSE(errors.empty());
    // 1e999 is too large even for a double, whose limit is about 1.8e308. The 1e39 in the table
    // above fits a double but not a float, so that one is readable and is refused later with an
    // exact place.
    const auto more = load(R"({"objects": [{"name": "a", "position": [1e999, 0, 0]}]})");
    EXPECT_FALSE(more.empty());
}

// An include bomb: each template includes the next ten times, well inside
// the nesting limit, so that the scene would expand to billions of objects.
// The load stops at its object budget, before the copies are made, and says
// which chain of includes ran over it.
TEST_F(ContentLoading, AnIncludeTreeThatExpandsBeyondTheBudgetIsAnErrorNotAnAbort) {
    std::string made = (std::filesystem::temp_directory_path() / "herocity-bomb-XXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const std::filesystem::path dir = made;
    // Twelve files, B0 to B11, each with one N holding ten children. Fully expanded that is 1 + 10
    // + 100 and so on up to 10^12 leaves, or 1,111,111,111,111 objects, though the tree is just 13
    // levels deep and so never meets the limit of 100.
    constexpr int kLevels = 12;
    for (int level = 0; level < kLevels; ++level) {
        // Closed at the end of each pass, so all files are complete before the library is made.
        std::ofstream out(dir / ("B" + std::to_string(level) + ".json"));
        out << R"({"objects": [{"name": "N", "children": [)";
        for (int i = 0; i < 10; ++i) {
            // A comma goes before each child but the first, since JSON allows none after the last.
            if (i) out << ", ";
            // The last template writes plain leaves. An include there would name B12, which does
            // not exist, and a missing template would be reported too.
            if (level + 1 < kLevels) out << R"({"include": "B)" << level + 1 << R"("})";
            else
                out << R"({"name": "Leaf"})";
        }
        out << "]}]}";
    }
    TemplateLibrary templates(dir);
    ContentLoader loader(&templates);
    const auto errors = loader.loadText(scene(), R"({"objects": [{"include": "B0"}]})", "scenes/bomb.json");
    std::filesystem::remove_all(dir);
    ASSERT_FALSE(errors.empty());
    // The budget error is recorded with the template being built when the count ran over, so the
    // lists of all levels are joined and searched together.
    std::string all;
    for (int level = 0; level < kLevels; ++level)
        for (const ContentError& e : templates.errors("B" + std::to_string(level))) all += e.toString() + "\n";
    // The expected text stops after B6 without a closing bracket, so a chain that runs deeper
    // before the budget is spent matches as well.
    EXPECT_NE(all.find("would make one load build more than " + std::to_string(TemplateLibrary::kMaxObjects) +
                       " objects (the includes that lead here: scenes/bomb.json > B0 > B1 > B2 > B3 > B4 > B5 > B6"),
              std::string::npos)
        << all;
    // An error alone is not enough: what was built before the stop must also stay within the
    // budget.
    EXPECT_LE(scene().allObjects().size(), TemplateLibrary::kMaxObjects);

    // A scene within the budget loads as before.
    EXPECT_TRUE(load(R"({"objects": [{"name": "A", "children": [{"name": "B"}]}]})").empty());
}

}  // namespace
}  // namespace hc::test
