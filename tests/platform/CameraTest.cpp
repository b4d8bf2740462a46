// The perspective camera: projection and its inverse, the view centre, points
// behind the camera, the screen's aspect, the main camera lookup and the camera
// the player sees through.
#include "platform/ui/Camera.h"
#include "platform/ui/Screen.h"
#include "tests/EngineTestSupport.h"

namespace hc::test {
namespace {

class Cameras : public WorldFixture {
protected:
    Camera& camera(const Vec3& position, const Vec3& euler, const std::string& tag = "MainCamera") {
        SceneObject& o = scene().createObject("Cam");
        o.setTag(tag);
        o.setPosition(position);
        o.setEulerAngles(euler);
        Camera& c = o.add<Camera>();
        scene().enter(o);
        return c;
    }
};

// Distance from `p` to the half-line of `ray`; also the signed distance along it.
float distanceToRay(const Ray& ray, const Vec3& p, float& along) {
    along = glm::dot(p - ray.origin, ray.direction);
    return glm::length(p - (ray.origin + ray.direction * along));
}

TEST_F(Cameras, ScreenPointOfAWorldPointCastsARayThroughIt) {
    const Camera& cam = camera({1, 2, 3}, {10, 30, 5});
    const Vec3 points[] = {
        cam.object().position() + cam.object().forward() * 10.0f, {4, 1, 12}, {-3, 5, 20}, {10, -2, 8}, {1.5f, 2.2f, 4},
    };
    for (const Vec3& p : points) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y << "," << p.z);
        const Vec3 s = cam.worldToScreenPoint(p);
        ASSERT_GT(s.z, 0);
        float along = 0;
        EXPECT_NEAR(distanceToRay(cam.screenPointToRay({s.x, s.y}), p, along), 0, 1e-3f);
        EXPECT_GT(along, 0);
        // The depth is the distance along the view direction.
        EXPECT_NEAR(s.z, glm::dot(p - cam.object().position(), cam.object().forward()), 1e-3f);
    }
}

TEST_F(Cameras, PointStraightAheadIsTheScreenCentreAndRaysLeaveFromTheNearPlane) {
    const Camera& cam = camera({0, 1, 0}, {0, 90, 0});  // looking along +X
    const Vec3 s = cam.worldToScreenPoint({7, 1, 0});
    EXPECT_NEAR(s.x, 640, 1e-3f);
    EXPECT_NEAR(s.y, 360, 1e-3f);
    EXPECT_NEAR(s.z, 7, 1e-4f);
    const Ray r = cam.screenPointToRay({640, 360});
    EXPECT_NEAR(r.direction.x, 1, 1e-5f);
    EXPECT_NEAR(r.origin.x, cam.nearClip, 1e-5f);
    EXPECT_NEAR(glm::length(cam.screenPointToRay({0, 0}).direction), 1, 1e-5f);
    // Up on the screen is up in the world; right on the screen is the camera's right.
    EXPECT_GT(cam.worldToScreenPoint({7, 3, 0}).y, 360);
    EXPECT_GT(cam.worldToScreenPoint(Vec3(7, 1, 0) + cam.object().right()).x, 640);
}

TEST_F(Cameras, PointBehindTheCameraHasNegativeDepth) {
    const Camera& cam = camera({0, 0, 0}, {0, 0, 0});
    EXPECT_LT(cam.worldToScreenPoint({0, 0, -5}).z, 0);
    EXPECT_LT(cam.worldToScreenPoint({2, 1, -0.5f}).z, 0);
    const Vec3 inPlane = cam.worldToScreenPoint({1, 0, 0});  // no projection: must stay finite
    EXPECT_TRUE(std::isfinite(inPlane.x));
    EXPECT_NEAR(inPlane.z, 0, 1e-6f);
}

TEST_F(Cameras, FieldOfViewIsVerticalAndWidthFollowsTheScreenAspect) {
    world->service<Screen>().setSize(1000, 500);
    Camera& cam = camera({0, 0, 0}, {0, 0, 0});
    cam.fieldOfView = 90;  // half-height 1 at depth 1, half-width 2
    const Vec3 corner = cam.worldToScreenPoint({2, 1, 1});
    EXPECT_NEAR(corner.x, 1000, 1e-2f);
    EXPECT_NEAR(corner.y, 500, 1e-2f);
    // The matrices agree with the direct projection.
    const Vec4 clip = cam.projectionMatrix() * cam.viewMatrix() * Vec4(0.5f, -0.25f, 2, 1);
    const Vec3 s = cam.worldToScreenPoint({0.5f, -0.25f, 2});
    EXPECT_NEAR((clip.x / clip.w + 1) * 500, s.x, 1e-2f);
    EXPECT_NEAR((clip.y / clip.w + 1) * 250, s.y, 1e-2f);
    EXPECT_NEAR(clip.w, s.z, 1e-4f);
}

TEST_F(Cameras, MainIsTheCameraOfTheFirstActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    camera({0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& hidden = camera({0, 0, 0}, {0, 0, 0});
    hidden.object().setActive(false);
    Camera& shown = camera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), &shown);
    hidden.object().setActive(true);
    EXPECT_EQ(Camera::main(), &hidden);
}

// The player sees through the active camera of the highest depth: a vehicle's
// inside camera while it is switched on, the main camera otherwise.
TEST_F(Cameras, TheViewIsTheActiveCameraOfTheHighestDepth) {
    EXPECT_EQ(Camera::viewing(), nullptr);
    Camera& main = camera({0, 0, 0}, {0, 0, 0});
    Camera& inside = camera({0, 1, 0}, {0, 0, 0}, "innerCamera");
    inside.depth = 1;
    inside.object().setActive(false);
    EXPECT_EQ(Camera::viewing(), &main);
    inside.object().setActive(true);
    EXPECT_EQ(Camera::viewing(), &inside);
    EXPECT_EQ(Camera::main(), &main);  // taps still go through the main camera
    inside.setEnabled(false);
    EXPECT_EQ(Camera::viewing(), &main);
    // A camera of lower depth never covers the main camera; on a tie the main camera is seen.
    inside.setEnabled(true);
    inside.depth = -1;
    EXPECT_EQ(Camera::viewing(), &main);
    inside.depth = 0;
    EXPECT_EQ(Camera::viewing(), &main);
}

}  // namespace
}  // namespace hc::test
