// The class-level flag registry: read, write, restore the load values.
#include <gtest/gtest.h>

#include <array>

#include "platform/core/ClassRegistry.h"
#include "platform/core/FlagRegistry.h"

namespace hc::test {
namespace {

// Exposes the static variables of one component class as flags, then finds them by a dotted name,
// writes through the registry and puts the load values back; both tests share these statics, so
// the writing test has to end by restoring them.
struct FlagOwner : Component {
    static inline bool latch = true;
    static inline int counter = 3;
    static inline float remaining = 1.5f;
    static inline std::array<int, 3> table = {1, 2, 3};
    static inline std::string text = "hello";
};

// A namespace-scope constant, so it is constructed before main runs the tests. The string given
// here, not the C++ class name, becomes the part before the dot in each flag name.
const Registration<FlagOwner> reg("TestFlagOwner", [](ClassBuilder<FlagOwner>& c) {
    c.flag("latch", &FlagOwner::latch);
    c.flag("counter", &FlagOwner::counter);
    c.flag("remaining", &FlagOwner::remaining);
    c.flag("table", &FlagOwner::table);
    c.flag("text", &FlagOwner::text);
});

TEST(FlagRegistry, RegisteredUnderOwnerDotFieldWithLoadValues) {
    auto& r = FlagRegistry::instance();
    const FlagInfo* latch = r.find("TestFlagOwner.latch");
    ASSERT_TRUE(latch);
    EXPECT_EQ(latch->kind, FieldKind::Bool);
    EXPECT_TRUE(latch->loadValue.as<bool>());
    EXPECT_EQ(r.find("TestFlagOwner.table")->get().toString(), "[1, 2, 3]");
    EXPECT_EQ(r.find("TestFlagOwner.missing"), nullptr);
}

TEST(FlagRegistry, WritesReachTheVariableAndRestoreAllPutsLoadValuesBack) {
    auto& r = FlagRegistry::instance();
    EXPECT_TRUE(r.find("TestFlagOwner.counter")->set(Value(10)));
    EXPECT_TRUE(r.find("TestFlagOwner.remaining")->set(Value(2)));  // an int is accepted for a float
    EXPECT_TRUE(r.find("TestFlagOwner.text")->set(Value("bye")));
    EXPECT_FALSE(r.find("TestFlagOwner.latch")->set(Value("yes"))) << "wrong kind is refused";
    EXPECT_FALSE(r.find("TestFlagOwner.table")->set(Value(ValueList{Value(1)}))) << "wrong length is refused";
    // Assigned directly instead of through set(), so restoreAll() has to bring back even a change
    // that the registry took no part in.
    FlagOwner::latch = false;
    EXPECT_EQ(FlagOwner::counter, 10);
    EXPECT_FLOAT_EQ(FlagOwner::remaining, 2.0f);
    r.restoreAll();
    EXPECT_TRUE(FlagOwner::latch);
    EXPECT_EQ(FlagOwner::counter, 3);
    EXPECT_FLOAT_EQ(FlagOwner::remaining, 1.5f);
    EXPECT_EQ(FlagOwner::text, "hello");
}

}  // namespace
}  // namespace hc::test
