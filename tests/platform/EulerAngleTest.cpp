#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace hc {
namespace {

// The yaw read alone must be the very float the full decomposition gives: the
// built-in player's view of how things are turned relies on it, and a hair's
// difference would steer a replay differently.
TEST(EulerAngles, YawAloneIsTheFullDecompositionsYaw) {
    const Vec3 cases[] = {
        {0, 0, 0},      {0, 90, 0},     {0, 180, 0}, {0, 270, 0},    {0, 359.99f, 0}, {10, 33, 5},
        {-30, 200, 70}, {89.9f, 45, 0}, {90, 45, 0}, {-90, 120, 30}, {270, 10, 200},  {45, -45, 180},
    };
    for (const Vec3& degrees : cases) {
        const Quat q = quatFromEuler(degrees);
        EXPECT_EQ(yawFromQuat(q), eulerFromQuat(q).y) << degrees.x << ", " << degrees.y << ", " << degrees.z;
        const Quat unnormalised = q * 3.0f;  // both normalise first
        EXPECT_EQ(yawFromQuat(unnormalised), eulerFromQuat(unnormalised).y);
    }
}

}  // namespace
}  // namespace hc
