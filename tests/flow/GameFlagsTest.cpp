// The shared game-state flags of the hero, enemies, city, vehicles, missions,
// air combat and minimap: each is registered as "Owner.field" with its value at
// program load, writes through the registry reach the C++ class member, and
// restoreAll() puts the load value back.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "aircombat/GameUI.h"
#include "aircombat/PlayerController.h"
#include "city/CitizensController.h"
#include "city/TrafficController.h"
#include "enemies/DetectEnemyNum.h"
#include "enemies/PlayerDetector.h"
#include "enemies/enemyDetector.h"
#include "hero/HealthController.h"
#include "hero/HeroAttackController.h"
#include "hero/HeroController.h"
#include "hero/SmoothFollow.h"
#include "hero/animationsControl.h"
#include "hero/bar2.h"
#include "hero/herohealth.h"
#include "hero/supermanFlying.h"
#include "minimap/MapCanvasController.h"
#include "missions/levlstart.h"
#include "missions/lvlStartlvl2.h"
#include "platform/core/FlagRegistry.h"
#include "platform/flight/WeaponController.h"
#include "tests/EngineTestSupport.h"
#include "vehicles/CarController.h"
#include "vehicles/chunks.h"
#include "vehicles/fireController.h"
#include "vehicles/firearea.h"
#include "vehicles/sphereray.h"

namespace hc::test {
namespace {

// No load value: an object reference that points at nothing.
struct NoObject {};

using LoadValue = std::variant<bool, int, float, NoObject>;
using Variable = std::variant<bool*, int*, float*, ObjectRef*>;

// One row of the table: the name to look up, the value expected there, and the address of the
// static member behind it. The load value and the pointer must be of matching types, bool with
// bool* or NoObject with ObjectRef*. A mismatched pair fails holdsLoadValue, and for the plain
// types it makes std::get throw when the test works out a value to write.
struct FlagCase {
    const char* name;  // "Owner.field"
    // The type of the literal picks the alternative: false is a bool, 0 an int, 0.0f a float.
    // Writing 0 for a float member would store an int and so never match it.
    LoadValue load;
    // An address rather than a copy, so that every check reads what the member holds at that
    // moment.
    Variable variable;
};

// Every flag of these owners with its value at program load.
const std::vector<FlagCase> kFlags = {
    {"HeroController.aniControl", false, &HeroController::aniControl},
    {"HeroController.isFlying", false, &HeroController::isFlying},
    {"HeroController.KilledEnemyCount", 0, &HeroController::KilledEnemyCount},
    {"HeroController.carcount", 0, &HeroController::carcount},
    {"HeroController.vehicletaken", 0, &HeroController::vehicletaken},
    {"HeroController.ispointing", false, &HeroController::ispointing},
    {"HeroController.camchangecount", 0, &HeroController::camchangecount},
    {"herohealth.lifeEnd", false, &herohealth::lifeEnd},
    {"bar2.playerHealth", false, &bar2::playerHealth},
    {"HeroAttackController.EnemyCounter1", 0, &HeroAttackController::EnemyCounter1},
    {"HealthController.lifecounter", 0, &HealthController::lifecounter},
    {"DetectEnemyNum.enemyTag", 0, &DetectEnemyNum::enemyTag},
    {"DetectEnemyNum.anicontroller", true, &DetectEnemyNum::anicontroller},
    {"enemyDetector.canPunch", true, &enemyDetector::canPunch},
    {"enemyDetector.enemyCanAct", false, &enemyDetector::enemyCanAct},
    {"enemyDetector.enemyLifeCount", 0, &enemyDetector::enemyLifeCount},
    {"PlayerDetector.distance", 0.0f, &PlayerDetector::distance},
    {"CitizensController.citizenslife", 0, &CitizensController::citizenslife},
    {"TrafficController.trafficlife", 0, &TrafficController::trafficlife},
    {"CarController.destinationcount", 0, &CarController::destinationcount},
    {"fireController.isBulletFired", false, &fireController::isBulletFired},
    {"firearea.counter", 0, &firearea::counter},
    {"chunks.chunkschk", false, &chunks::chunkschk},
    {"chunks1.chunkschk", false, &chunks1::chunkschk},
    {"chunks2.chunkschk", false, &chunks2::chunkschk},
    {"chunks3.chunkschk", false, &chunks3::chunkschk},
    {"chunks4.chunkschk", false, &chunks4::chunkschk},
    {"chunks5.chunkschk", false, &chunks5::chunkschk},
    {"chunks6.chunkschk", false, &chunks6::chunkschk},
    {"chunks7.chunkschk", false, &chunks7::chunkschk},
    {"chunks8.chunkschk", false, &chunks8::chunkschk},
    {"chunks35.chunkschk", false, &chunks35::chunkschk},
    {"chunks36.chunkschk", false, &chunks36::chunkschk},
    {"chunks37.chunkschk", false, &chunks37::chunkschk},
    {"chunks38.chunkschk", false, &chunks38::chunkschk},
    {"chunks39.chunkschk", false, &chunks39::chunkschk},
    {"chunks40.chunkschk", false, &chunks40::chunkschk},
    {"sphereray.chunksstop", false, &sphereray::chunksstop},
    {"sphereray.enemy1", 0, &sphereray::enemy1},
    {"sphereray.enemy2", 0, &sphereray::enemy2},
    {"sphereray.enemy3", 0, &sphereray::enemy3},
    {"sphereray.enemy4", 0, &sphereray::enemy4},
    {"sphereray.countertank2", 0, &sphereray::countertank2},
    {"sphereray.countertank3", 0, &sphereray::countertank3},
    {"sphereray.countertank4", 0, &sphereray::countertank4},
    {"sphereray.countertank5", 0, &sphereray::countertank5},
    {"sphereray.countertank6", 0, &sphereray::countertank6},
    {"SmoothFollow.changecam1", true, &SmoothFollow::changecam1},
    {"SmoothFollow.changecam2", true, &SmoothFollow::changecam2},
    {"SmoothFollow.changecam3", true, &SmoothFollow::changecam3},
    {"SmoothFollow.changecam4", true, &SmoothFollow::changecam4},
    {"SmoothFollow.changecam5", true, &SmoothFollow::changecam5},
    {"levlstart.cameramove", false, &levlstart::cameramove},
    {"lvlStartlvl2.cameramove", false, &lvlStartlvl2::cameramove},
    {"lvlStartlvl2.particles", false, &lvlStartlvl2::particles},
    {"animationsControl.roof", false, &animationsControl::roof},
    {"animationsControl.B_death", false, &animationsControl::B_death},
    {"supermanFlying.herofly", false, &supermanFlying::herofly},
    {"PlayerController.flight", NoObject{}, &PlayerController::flight},
    {"PlayerController.SimpleControl", false, &PlayerController::SimpleControl},
    {"PlayerController.Acceleration", false, &PlayerController::Acceleration},
    {"PlayerController.directVelBack", false, &PlayerController::directVelBack},
    {"PlayerController.countlifeAA", 0, &PlayerController::countlifeAA},
    {"PlayerController.countlifeAA1", 0, &PlayerController::countlifeAA1},
    {"PlayerController.countlifeAA2", 0, &PlayerController::countlifeAA2},
    {"PlayerController.countlifeAA3", 0, &PlayerController::countlifeAA3},
    {"PlayerController.countlifeAA4", 0, &PlayerController::countlifeAA4},
    {"PlayerController.countlifeAA5", 0, &PlayerController::countlifeAA5},
    {"PlayerController.countlifeAA6", 0, &PlayerController::countlifeAA6},
    {"PlayerController.countlifeAA7", 0, &PlayerController::countlifeAA7},
    {"PlayerController.countlifeAA8", 0, &PlayerController::countlifeAA8},
    {"PlayerController.countlifeAA9", 0, &PlayerController::countlifeAA9},
    {"PlayerController.countlifeAA10", 0, &PlayerController::countlifeAA10},
    {"PlayerController.countlifeAA11", 0, &PlayerController::countlifeAA11},
    {"PlayerController.countlifeAA12", 0, &PlayerController::countlifeAA12},
    {"PlayerController.countlifeAA13", 0, &PlayerController::countlifeAA13},
    {"PlayerController.countlifeAA14", 0, &PlayerController::countlifeAA14},
    {"WeaponController.CurrentWeapon", 0, &WeaponController::CurrentWeapon},
    {"GameUI.count", 0, &GameUI::count},
    {"MapCanvasController._instance", NoObject{}, &MapCanvasController::_instance},
};

// Takes the expected kind from the C++ type of the member alone, so a flag registered under
// another kind than its declaration shows up. The pointer is never read.
[[nodiscard]] FieldKind kindOf(const Variable& v) {
    return std::visit(
        [](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            // The last branch takes whatever is not bool, int or float. A further alternative
            // added to Variable would be called Object here until it gets a branch of its own.
            if constexpr (std::is_same_v<T, bool>) return FieldKind::Bool;
            else if constexpr (std::is_same_v<T, int>)
                return FieldKind::Int;
            else if constexpr (std::is_same_v<T, float>)
                return FieldKind::Float;
            else
                return FieldKind::Object;
        },
        v);
}

// Whether `actual` (a registry value) is `load`.
[[nodiscard]] bool isLoadValue(const Value& actual, const LoadValue& load) {
    // The expected value decides the type to look for, and that type is tested before the value is
    // read. An int 0 in the registry therefore does not pass for an expected false.
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            // NoObject has nothing to compare with, so the registry value has to be an object
            // reference and an empty one.
            if constexpr (std::is_same_v<T, NoObject>) return actual.is<ObjectRef>() && actual.as<ObjectRef>().empty();
            else
                return actual.is<T>() && actual.as<T>() == x;
        },
        load);
}

// Whether the C++ member currently holds `load`.
[[nodiscard]] bool holdsLoadValue(const Variable& variable, const LoadValue& load) {
    // Here the member's type leads, unlike isLoadValue, because the pointer is what gets read. The
    // comparison of floats is exact, which suits values that are stored and put back without
    // arithmetic.
    return std::visit(
        [&](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            // The test of the alternative stands before std::get, which would throw on a mismatch;
            // the row then simply counts as not holding its load value.
            if constexpr (std::is_same_v<T, ObjectRef>) return std::holds_alternative<NoObject>(load) && p->empty();
            else
                return std::holds_alternative<T>(load) && *p == std::get<T>(load);
        },
        variable);
}

// The fixture is needed for its scene: the object flags can only be given a value other than empty
// if there is an object to refer to.
struct GameFlags : WorldFixture {};

// Works in two passes over the table. The first checks each registration and leaves every flag
// changed; then one restoreAll() runs, and the second pass looks at the members directly.
// Restoring is thus tried with all the flags changed at once, not one by one.
TEST_F(GameFlags, EachIsRegisteredWithItsLoadValueAndWritesReachTheMember) {
    auto& registry = FlagRegistry::instance();
    // One object serves all the reference flags. Its reference is not empty, so it differs from
    // their load value.
    const ObjectRef someObject = scene().createObject("someObject").ref();
    for (const FlagCase& flag : kFlags) {
        SCOPED_TRACE(flag.name);
        const FlagInfo* info = registry.find(flag.name);
        // Asserted rather than expected because info is dereferenced from here on. One missing
        // name ends the test, and the rows after it are not looked at.
        ASSERT_NE(info, nullptr) << "not registered";
        EXPECT_EQ(info->kind, kindOf(flag.variable));
        // Compares the load value kept in the registry entry, not what the member holds now, so a
        // flag that something has already changed does not disturb this check.
        EXPECT_TRUE(isLoadValue(info->loadValue, flag.load)) << "load value " << info->loadValue.toString();

        // A value different from the load value, written through the registry.
        const bool written = std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<T, bool>) {
                    // Negation gives the one other value whichever way the flag loads:
                    // DetectEnemyNum.anicontroller loads as true and is written false,
                    // herohealth.lifeEnd the reverse.
                    const bool v = !std::get<bool>(flag.load);
                    // The write happens first, as the left side of &&, and the member is read
                    // through its own address afterwards. A write that is accepted but lands in
                    // other storage therefore fails.
                    return info->set(Value(v)) && *p == v;
                } else if constexpr (std::is_same_v<T, int>) {
                    // Adding to the load value keeps the two apart whatever the table says: a
                    // count that loads as 0 is written as 7.
                    const int v = std::get<int>(flag.load) + 7;
                    return info->set(Value(v)) && *p == v;
                } else if constexpr (std::is_same_v<T, float>) {
                    // 0.0 plus 2.5 is exact in a float, so the equality on the next line needs no
                    // tolerance.
                    const float v = std::get<float>(flag.load) + 2.5f;
                    return info->set(Value(v)) && *p == v;
                } else {
                    return info->set(Value(someObject)) && *p == someObject;
                }
            },
            flag.variable);
        EXPECT_TRUE(written) << "write did not reach the member";
        // Gives the second pass its meaning: a flag still at its load value here would look
        // restored later even if restoreAll() did nothing.
        EXPECT_FALSE(holdsLoadValue(flag.variable, flag.load));
    }

    // Comes after the whole first loop; called inside it, it would undo each write before the
    // others were made.
    registry.restoreAll();
    for (const FlagCase& flag : kFlags) {
        SCOPED_TRACE(flag.name);
        EXPECT_TRUE(holdsLoadValue(flag.variable, flag.load)) << "not restored";
    }
}

// Raises the request of one class at a time and expects the other fourteen to stay down. It would
// catch a class that inherits its static member from another instead of declaring its own, since
// both names would then reach the same bool. No world is needed, as only static members and the
// registry take part.
TEST(GameFlagsChunks, EachClassOfTheFamilyHasItsOwnFireRequest) {
    // Keeps the class name beside the member's address, so each flag can be looked at both ways:
    // by registry name and directly.
    const std::vector<std::pair<std::string, bool*>> family = {
        {"chunks", &chunks::chunkschk},     {"chunks1", &chunks1::chunkschk},   {"chunks2", &chunks2::chunkschk},
        {"chunks3", &chunks3::chunkschk},   {"chunks4", &chunks4::chunkschk},   {"chunks5", &chunks5::chunkschk},
        {"chunks6", &chunks6::chunkschk},   {"chunks7", &chunks7::chunkschk},   {"chunks8", &chunks8::chunkschk},
        {"chunks35", &chunks35::chunkschk}, {"chunks36", &chunks36::chunkschk}, {"chunks37", &chunks37::chunkschk},
        {"chunks38", &chunks38::chunkschk}, {"chunks39", &chunks39::chunkschk}, {"chunks40", &chunks40::chunkschk},
    };
    auto& registry = FlagRegistry::instance();
    for (const auto& [raised, raisedFlag] : family) {
        SCOPED_TRACE(raised);
        // Lowers the flag raised in the previous round. Without this, chunks would still be up
        // when chunks1 is raised and would be reported as shared.
        registry.restoreAll();
        // The registry name is put together from the class name, for example chunks35.chunkschk.
        ASSERT_TRUE(registry.find(raised + ".chunkschk")->set(Value(true)));
        EXPECT_TRUE(*raisedFlag);
        for (const auto& [other, otherFlag] : family) {
            // The raised class is the one that must be true, so it is left out of the comparison.
            if (other == raised) continue;
            EXPECT_FALSE(*otherFlag) << other << " shares the request";
            // Read through the registry as well as through the member: two classes may have
            // separate members while both names are registered on one of them, and only this line
            // would show it.
            EXPECT_FALSE(registry.find(other + ".chunkschk")->get().as<bool>()) << other << " shares the request";
        }
    }
    // The flags are static and outlive the test, so the last one raised is lowered for whatever
    // runs next in the same process.
    registry.restoreAll();
}

}  // namespace
}  // namespace hc::test
