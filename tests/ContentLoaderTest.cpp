// The content loader: a good file builds objects with values and references;
// every kind of bad content is reported with its place and a fix, all at once.
#include "platform/core/ContentLoader.h"
#include "platform/core/TemplateLibrary.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Loads JSON text into the scene of the world that WorldFixture makes for each test. The file name
// passed along is the one errors are reported under. Pass `roots` to get the top-level objects
// that were built.
class ContentLoading : public WorldFixture {
protected:
    std::vector<ContentError> load(const std::string& json, std::vector<SceneObject*>* roots = nullptr) {
        ContentLoader loader(&world->templates());
        return loader.loadText(scene(), json, "scenes/test.json", roots);
    }
};

// "TestHolder" and "TestRecorder" are the class names content uses for Holder and Recorder. The
// Holder object is written inactive and its component disabled, so the test also shows that both
// are still built, filled in and found by name.
TEST_F(ContentLoading, GoodFileBuildsObjectsFieldsAndReferences) {
    const auto errors = load(R"({"objects": [
        {"name": "GUI", "children": [{"name": "Heart", "children": [{"name": "PauseLiL", "tag": "Pause",
            "components": [{"class": "TestRecorder", "label": "pause"}]}]}]},
        {"name": "Holder", "position": [1, 2, 3], "rotation": [0, 90, 0], "active": false,
         "visual": {"shape": "sphere", "color": "#ff0000"},
         "components": [{"class": "TestHolder", "enabled": false, "b": true, "i": 7, "f": 2, "s": "text",
            "v": [1, 2, 3], "c": [0, 1, 0], "target": "GUI/Heart", "recorder": "GUI/Heart/PauseLiL",
            "targets": ["GUI", null], "clip": "boom"}]}]})");
    // The message after << is evaluated only on failure, so front() is never called on an empty
    // list.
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
    // Three numbers make a full colour: alpha, left out of the content, comes out as 1.
    EXPECT_EQ(h->c, (Color{0, 1, 0, 1}));
    EXPECT_EQ(h->target.get(), scene().findByPath("GUI/Heart"));
    // The path names an object, but the field holds a component: the loader picks the Recorder on
    // that object.
    EXPECT_EQ(h->recorder.get()->label, "pause");
    ASSERT_EQ(h->targets.size(), 2u);
    // A null in a list keeps its place as an empty reference instead of being dropped, which is
    // why the size above is 2.
    EXPECT_FALSE(h->targets[1]);
    EXPECT_EQ(h->clip.name, "boom");
    EXPECT_NEAR(holder->eulerAngles().y, 90, 1e-3);
    ASSERT_TRUE(holder->visual);
    EXPECT_EQ(holder->visual->shape, VisualHint::Shape::Sphere);
    EXPECT_EQ(scene().findByPath("GUI/Heart/PauseLiL")->tag(), "Pause");
}

// One row of the table below. The location must match exactly, and an empty one stands for the
// document as a whole; message and fix need only occur somewhere in the error's text.
struct BadCase {
    const char* name;
    const char* json;
    const char* location;  // expected JSON place
    const char* message;   // expected part of the message
    const char* fix;       // expected part of the fix
};

// ContentLoading already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BadContent : public ContentLoading, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContent, IsReportedWithPlaceAndFix) {
    const BadCase& c = GetParam();
    const auto errors = load(c.json);
    ASSERT_FALSE(errors.empty()) << c.name;
    // Only the first error is judged, so a row's fault has to be the first one reported; further
    // errors don't fail the case.
    const ContentError& e = errors.front();
    EXPECT_EQ(e.file, "scenes/test.json");
    EXPECT_EQ(e.location, c.location) << e.toString();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.toString();
    EXPECT_NE(e.fix.find(c.fix), std::string::npos) << e.toString();
}

const BadCase kBadCases[] = {
    {"broken json", "{\"objects\": [\n  {\"name\": }]}", "line 2 column 12", "not valid JSON", "syntax"},
    {"not an object", "[1, 2]", "", "holds a list", "{\"objects\""},
    {"no objects", "{}", "", "no \"objects\"", "add \"objects\""},
    {"unknown top key", R"({"objects": [], "extra": 1})", "/extra", "unknown key", "only \"objects\""},
    {"nameless", R"({"objects": [{"tag": "x"}]})", "/objects/0", "without a name", "\"name\""},
    {"unknown object key", R"({"objects": [{"name": "a", "colour": 1}]})", "/objects/0/colour", "unknown key",
     "object keys are"},
    {"bad position", R"({"objects": [{"name": "a", "position": [1, 2]}]})", "/objects/0/position", "[x, y, z]",
     "\"position\""},
    {"unknown class", R"({"objects": [{"name": "a", "components": [{"class": "TestHoldr"}]}]})",
     "/objects/0/components/0/class", "unknown component class \"TestHoldr\"", "did you mean \"TestHolder\""},
    {"unknown field", R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "nope": 1}]}]})",
     "/objects/0/components/0/nope", "unknown field \"nope\"", "fields of TestHolder"},
    {"wrong type", R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "i": "seven"}]}]})",
     "/objects/0/components/0/i", "expected a integer", "write a integer"},
    {"fraction for an integer", R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "i": 1.5}]}]})",
     "/objects/0/components/0/i", "expected a integer", "integer"},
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
    {"bad list entry",
     R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "targets": ["a", 3]}]}]})",
     "/objects/0/components/0/targets/1", "reference is", "path as a string"},
    {"unknown include", R"({"objects": [{"include": "NoSuchTemplate"}]})", "/objects/0/include",
     "no template named \"NoSuchTemplate\"", "content/templates/NoSuchTemplate.json"},
    {"unknown template field",
     R"({"objects": [{"name": "a", "components": [{"class": "TestHolder", "prefab": "Nope"}]}]})",
     "/objects/0/components/0/prefab", "no template named \"Nope\"", "Nope.json"},
    {"template name escaping the folder", R"({"objects": [{"include": "../scenes/mainmenu"}]})", "/objects/0/include",
     "no template named", "correct the name"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadContent, ::testing::ValuesIn(kBadCases),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "not an object" becomes not_an_object. Names must also stay unique
                             // after this: two rows that differ only in punctuation would clash.
                             std::string n = info.param.name;
                             // The cast in the loop matters because isalnum is undefined for
                             // negative char values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// Three faults at three depths: an unknown class, a wrong value in the component after it, and a
// dangling path in the next object. None of them stops the loader, and "s" is still set although
// "i" before it was refused.
TEST_F(ContentLoading, EveryProblemIsReportedAtOnceAndTheRestStillLoads) {
    const auto errors = load(R"({"objects": [
        {"name": "a", "components": [{"class": "Nope"}, {"class": "TestHolder", "i": "x", "s": "kept"}]},
        {"name": "b", "components": [{"class": "TestHolder", "target": "zzz"}]}]})");
    // Must be an ASSERT, as the lines below index up to errors[2].
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].object, "a");
    EXPECT_EQ(errors[1].component, "TestHolder");
    EXPECT_EQ(errors[1].field, "i");
    EXPECT_EQ(errors[2].object, "b");
    EXPECT_EQ(scene().findByName("a")->get<Holder>()->s, "kept");
    // The index counts entries in the file, not components built: TestHolder is components/1 even
    // though the "Nope" before it made nothing. This also pins the layout of the line: file,
    // place, object, then class and field.
    EXPECT_NE(errors[1].toString().find("scenes/test.json:/objects/0/components/1/i: object \"a\", TestHolder.i:"),
              std::string::npos)
        << errors[1].toString();
}

TEST_F(ContentLoading, IncludeMakesAFreshCopyOfTheTemplateEachTime) {
    // tests/content/templates/ScenarioCrate.json is one of the engine test templates.
    std::vector<SceneObject*> roots;
    const auto errors = load(R"({"objects": [{"include": "ScenarioCrate", "position": [0, 5, 0]},
                                             {"include": "ScenarioCrate"}]})",
                             &roots);
    ASSERT_TRUE(errors.empty()) << errors.front().toString();
    ASSERT_GE(roots.size(), 2u);
    EXPECT_NE(roots[0], roots[1]);
    // Only the first include gives a position. A gap of 5 in y shows that it moved its own copy
    // and left the other where the template puts it.
    EXPECT_NEAR(roots[0]->position().y - roots[1]->position().y, 5, 1e-4);
}

}  // namespace
}  // namespace hc::test

namespace hc::test {
namespace {

// Passing needs load to return at all, since an exception that escaped it would fail the test. The
// errors' wording is left open.
TEST_F(ContentLoading, NumbersBeyondAnyRangeAreAnErrorNotACrash) {
    // Found by the content fuzzer: the JSON reader refuses such numbers with a range error.
    const auto errors = load("77777e77777777*");
    ASSERT_FALSE(errors.empty());
    // The same kind of number inside an otherwise valid scene: 1e999 is far above the largest
    // double, about 1.8e308.
    const auto more = load(R"({"objects": [{"name": "a", "position": [1e999, 0, 0]}]})");
    EXPECT_FALSE(more.empty());
}

}  // namespace
}  // namespace hc::test
