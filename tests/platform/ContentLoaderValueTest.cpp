// The one reader of written values (content, button arguments, scenario
// words): what each kind accepts and refuses, and that a pointer can never
// quietly become a boolean value.
#include <gtest/gtest.h>

#include <type_traits>

#include "platform/core/ValueParser.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

// Fixes at compile time which C++ types can build a Value, then feeds written text through
// values::fromText, values::untyped and convertArguments, and last sets a reflected int field.
// Refusals matter as much as results: a refused text must come with a message that names the
// reason. The text-only tests need no world, while the ArgumentTexts tests take a scene from
// WorldFixture because an object argument is looked up there by name.
static_assert(!std::is_constructible_v<Value, SceneObject*>, "an object pointer must not become a bool");
static_assert(!std::is_constructible_v<Value, const Component*>, "a component pointer must not become a bool");
// A bare nullptr can direct-initialise a bool, so it needs its own check beside the typed
// pointers.
static_assert(!std::is_constructible_v<Value, std::nullptr_t>);
static_assert(std::is_constructible_v<Value, const char*>);
static_assert(std::is_constructible_v<Value, ObjectRef>);

struct TextCase {
    FieldKind kind;
    const char* text;
    bool ok;
    const char* shown;  // the value's text when read, or a part of the problem
};

TEST(ValueReaderTest, TextOfEachKind) {
    // The rows sit on the edges. 2147483648 is one past the largest 32-bit int, and
    // 18446744073709551615 would turn into -1 if it were narrowed before the range check. 1e39
    // fits a double but not a float, whose limit is about 3.4e38. The C library's strtof accepts
    // "inf", "nan" and "0x10", so refusing them is the reader's own rule. "#-1-1-1" has the length
    // of "#ff0000", but its pairs are a sign and a digit.
    const TextCase cases[] = {
        {FieldKind::Int, "3", true, "3"},
        {FieldKind::Int, "+3", true, "3"},
        {FieldKind::Int, "-2147483648", true, "-2147483648"},
        {FieldKind::Int, "2147483648", false, "32-bit"},
        {FieldKind::Int, "18446744073709551615", false, "32-bit"},
        {FieldKind::Int, "3.0", false, "not a whole number"},
        {FieldKind::Float, "1.5", true, "1.5"},
        {FieldKind::Float, "-2e3", true, "-2000"},
        {FieldKind::Float, "1e39", false, "beyond the range"},
        {FieldKind::Float, "inf", false, "not a number"},
        {FieldKind::Float, "nan", false, "not a number"},
        {FieldKind::Float, "0x10", false, "not a number"},
        {FieldKind::Float, "", false, "not a number"},
        {FieldKind::Bool, "true", true, "true"},
        {FieldKind::Bool, "True", false, "true or false"},
        {FieldKind::Vec3, "1 2 3", true, "(1, 2, 3)"},
        {FieldKind::Vec3, "(1, 2.5, -3)", true, "(1, 2.5, -3)"},
        {FieldKind::Vec3, "1 2", false, "three numbers"},
        {FieldKind::Vec3, "1 2 1e39", false, "three numbers"},
        {FieldKind::Color, "#ff0000", true, "rgba(1, 0, 0, 1)"},
        {FieldKind::Color, "#-1-1-1", false, "not a colour"},
        {FieldKind::Color, "1 0 0 0.5", true, "rgba(1, 0, 0, 0.5)"},
        {FieldKind::Color, "2 0 0", false, "not a colour"},
        {FieldKind::Object, "none", true, "none"},
        {FieldKind::Object, "GUI/Heart", false, "cannot be looked up"},
        {FieldKind::List, "1 2", false, "one word"},
    };
    for (const TextCase& c : cases) {
        // Fresh for each row, so a value or message left by an earlier row cannot satisfy this
        // one.
        Value v;
        ValueProblem p;
        const bool ok = values::fromText(c.text, c.kind, v, p);
        EXPECT_EQ(ok, c.ok) << kindName(c.kind) << " \"" << c.text << "\": " << p.message;
        // Success compares the whole printed text, so "+3" must come back as "3" and "-2e3" as
        // "-2000".
        if (ok) EXPECT_EQ(v.toString(), c.shown) << kindName(c.kind) << " \"" << c.text << "\"";
        else
            EXPECT_NE(p.message.find(c.shown), std::string::npos) << c.text << ": " << p.message;
        if (!ok) EXPECT_FALSE(p.fix.empty()) << c.text;
    }
}

TEST(ValueReaderTest, UntypedTextsAndTheirSameness) {
    EXPECT_TRUE(values::untyped("3").is<int>());
    EXPECT_TRUE(values::untyped("3.5").is<float>());
    EXPECT_TRUE(values::untyped("false").is<bool>());
    EXPECT_TRUE(values::untyped("1e39").is<std::string>()) << "a number no float can hold stays text";
    EXPECT_TRUE(values::untyped("inf").is<std::string>());
    // Sameness goes by value, not spelling: "True" equals "true" here, although fromText refuses
    // the capital for a Bool field.
    EXPECT_TRUE(values::sameText("3", "3.0"));
    EXPECT_TRUE(values::sameText("true", "True"));
    EXPECT_FALSE(values::sameText("3", "4"));
    EXPECT_FALSE(values::sameText("yes", "true"));
}

class ArgumentTexts : public WorldFixture {};

TEST_F(ArgumentTexts, ButtonArgumentsOfEveryWritableKind) {
    SceneObject& target = scene().createObject("Panel");
    scene().enter(target);
    ValueList out;
    std::string error;
    // Texts and kinds pair up by position. The ASSERT stops the test before out[3] to out[5] are
    // read from a list that a failed conversion may not have filled.
    ASSERT_TRUE(convertArguments(
        {"2", "0.5", "true", "1 2 3", "#00ff00", "Panel"},
        {FieldKind::Int, FieldKind::Float, FieldKind::Bool, FieldKind::Vec3, FieldKind::Color, FieldKind::Object}, out,
        error))
        << error;
    EXPECT_EQ(out[3].as<Vec3>(), Vec3(1, 2, 3));
    EXPECT_EQ(out[4].as<Color>(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(out[5].as<ObjectRef>().get(), &target);

    // The optional last argument names the call in the message, and arguments are counted from 1.
    EXPECT_FALSE(convertArguments({"1e39"}, {FieldKind::Float}, out, error, "Holder.Toggle"));
    EXPECT_NE(error.find("argument 1 of Holder.Toggle must be a number, got \"1e39\""), std::string::npos) << error;
    EXPECT_NE(error.find("beyond the range"), std::string::npos) << error;
    EXPECT_FALSE(convertArguments({"Nowhere"}, {FieldKind::Object}, out, error));
    EXPECT_NE(error.find("no such object in the scene"), std::string::npos) << error;
    EXPECT_FALSE(convertArguments({std::string(500, '7')}, {FieldKind::Int}, out, error));
    EXPECT_LT(error.size(), 200u) << "a long argument is cut in the message";
}

TEST_F(ArgumentTexts, AnIntFieldRefusesAFloatBeyondItsRange) {
    SceneObject& o = scene().createObject("o");
    Holder& h = o.add<Holder>();
    const FieldInfo* i = classInfoOf<Holder>().field("i");
    EXPECT_TRUE(i->set(h, Value(12.0f)));
    EXPECT_EQ(h.i, 12);
    EXPECT_FALSE(i->set(h, Value(1e10f))) << "no undefined conversion: refused";
    // 2.5 is within range but has a fraction, so it is refused instead of being cut to 2; 12.0
    // above is whole and passes.
    EXPECT_FALSE(i->set(h, Value(2.5f)));
    // Neither refusal may touch the field, so it still holds the 12 set first.
    EXPECT_EQ(h.i, 12);
}

}  // namespace
}  // namespace hc::test
