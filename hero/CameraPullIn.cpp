#include "hero/CameraPullIn.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "hero/ActionView.h"
#include "hero/SmoothFollow.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ContentError.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Screen.h"

namespace hc {

namespace {

// Its second-largest extent: how wide a thing is in the two directions it spreads most.
float breadth(const Shape& s) {
    if (s.kind != ShapeKind::Box) return 2 * s.radius;
    Vec3 e = glm::abs(s.size);
    if (e.x > e.y) std::swap(e.x, e.y);
    if (e.y > e.z) std::swap(e.y, e.z);
    return e.y;
}

// A wall or the ground: a solid collider that does not move, spreads at least
// `wallSize` in two directions, and is no part of what the camera follows.
bool blocks(const RayHit& hit, const SceneObject& followedRoot, float wallSize) {
    const auto* collider = dynamic_cast<const Collider*>(hit.collider);
    const SceneObject* o = hit.object.get();
    if (!collider || collider->isTrigger || !o) return false;
    if (o == &followedRoot || o->isDescendantOf(followedRoot)) return false;
    for (const SceneObject* up = o; up; up = up->parent())
        if (up->get<PhysicsBody>()) return false;
    return breadth(collider->shape().scaled(o->lossyScale())) >= wallSize;
}

}  // namespace

void CameraPullIn::onStart() {
    rest_ = object().localPosition();
    reach_ = 1;
    placed_ = true;
}

float CameraPullIn::clearFraction(const Vec3& pivot, const Vec3& place, const SceneObject& followed) const {
    const SceneObject* root = &followed;
    while (root->parent()) root = root->parent();
    // The line to the camera's place and the lines to the corners of its near
    // plane: the whole of what it draws nearest must stay clear.
    std::array<Vec3, 5> ends{place, place, place, place, place};
    if (const Camera* camera = object().get<Camera>()) {
        const Screen& screen = world().service<Screen>();
        const float aspect = static_cast<float>(screen.width()) / static_cast<float>(std::max(1, screen.height()));
        const float h = camera->nearClip * std::tan(0.5f * camera->fieldOfView * kDegToRad);
        const float w = h * aspect;
        const Quat rot = object().rotation();
        int k = 1;
        for (const float sx : {-1.0f, 1.0f})
            for (const float sy : {-1.0f, 1.0f}) ends[k++] = place + rot * Vec3(sx * w, sy * h, camera->nearClip);
    }
    const PhysicsScene& physics = scene().physics();
    float fraction = 1;
    for (const Vec3& end : ends) {
        const Vec3 way = end - pivot;
        const float length = glm::length(way);
        if (length < 1e-3f) continue;
        for (const RayHit& hit : physics.raycastAll(pivot, way, length + margin)) {
            if (!blocks(hit, *root, wallSize)) continue;
            fraction = std::min(fraction, std::max(0.0f, (hit.distance - margin) / length));
            break;
        }
    }
    return fraction;
}

void CameraPullIn::onAfterFrame() {
    if (!placed_) return;
    SceneObject& self = object();
    SceneObject* rig = self.parent();
    const SmoothFollow* follow = rig ? rig->get<SmoothFollow>() : nullptr;
    const SceneObject* followed = follow ? follow->target.get() : nullptr;
    // Where the camera would stand with nothing in the way: its place on the
    // rig, or the fight or flight view framed beside it.
    if (ActionView* view = self.get<ActionView>(); view && view->enabled()) view->place(followed);
    else
        self.setLocalPosition(rest_);
    if (!followed) {
        reach_ = 1;
        return;
    }
    const Vec3 pivot = followed->position();
    const Vec3 place = self.position();
    const float clear = clearFraction(pivot, place, *followed);
    const float length = std::max(glm::length(place - pivot), 1e-3f);
    // In at once, so no wall is ever drawn from inside; out gently, so a post
    // passing between does not make the view jump.
    reach_ = clear < reach_ ? clear : std::min(clear, reach_ + returnSpeed * world().time().deltaTime / length);
    if (reach_ < 1) self.setPosition(pivot + (place - pivot) * reach_);
}

namespace {

void checkPullIn(const CameraPullIn& p, std::vector<ContentError>& out) {
    const SceneObject* rig = p.object().parent();
    if (!rig || !rig->get<SmoothFollow>())
        out.push_back(ContentError::about(
            p, "", "not on a child of the follow camera (it pulls in towards what that camera follows)",
            "put the drawn camera with its CameraPullIn under the object carrying SmoothFollow"));
    if (!(p.margin >= 0))
        out.push_back(ContentError::about(p, "margin", "margin below 0", "set \"margin\" to 0 or more (m)"));
    if (!(p.wallSize >= 0))
        out.push_back(ContentError::about(p, "wallSize", "wallSize below 0", "set \"wallSize\" to 0 or more (m)"));
    if (!(p.returnSpeed > 0))
        out.push_back(ContentError::about(p, "returnSpeed",
                                          "returnSpeed not above 0 (the camera would never come back out)",
                                          "set \"returnSpeed\" above 0 (m/s)"));
}

const Registration<CameraPullIn> registration("CameraPullIn", [](ClassBuilder<CameraPullIn>& c) {
    c.field("margin", &CameraPullIn::margin);
    c.field("returnSpeed", &CameraPullIn::returnSpeed);
    c.field("wallSize", &CameraPullIn::wallSize);
    c.check(&checkPullIn);
});

}  // namespace

}  // namespace hc
