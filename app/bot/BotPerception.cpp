#include "app/bot/BotPerception.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/services/AdService.h"
#include "platform/services/Audio.h"
#include "platform/services/NativeBridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/WorldText.h"

namespace hc {

namespace {

bool related(const SceneObject& a, const SceneObject& b) {
    return &a == &b || a.isDescendantOf(b) || b.isDescendantOf(a);
}

}  // namespace

// The main camera's projection, taken once per look.
struct BotPerception::Lens {
    Vec3 eye{0};
    Vec3 forward{0, 0, 1};    // the way the camera looks, in the world
    Quat toView{1, 0, 0, 0};  // world to camera axes
    float tanHalf = 0.577f, aspect = 16.f / 9.f, nearClip = 0.3f, farClip = 1000;
    Vec2 screen{1280, 720};
    Quat toWorld{1, 0, 0, 0};        // camera axes to world
    float pixelAspect = 16.f / 9.f;  // the screen's width over height, as the camera's own rays take it

    // Direction of the camera's ray through a pixel: the camera's own screen-point ray, its
    // rotation and field of view taken once per look instead of once per figure.
    [[nodiscard]] Vec3 pixelRay(const Vec2& pixel) const {
        const float ndcX = pixel.x / screen.x * 2 - 1;
        const float ndcY = pixel.y / screen.y * 2 - 1;
        const Vec3 local(ndcX * tanHalf * pixelAspect, ndcY * tanHalf, 1);
        return glm::normalize(toWorld * local);
    }

    // Pixel (x, y, origin bottom-left) and depth of a world point.
    [[nodiscard]] Vec3 project(const Vec3& world) const {
        const Vec3 local = toView * (world - eye);
        const float z = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
        const float nx = local.x / (z * tanHalf * aspect), ny = local.y / (z * tanHalf);
        return {(nx * 0.5f + 0.5f) * screen.x, (ny * 0.5f + 0.5f) * screen.y, local.z};
    }
    // Whether a figure of bounding radius `r` around `centre` can show on the screen.
    [[nodiscard]] bool mayShow(const Vec3& centre, float r) const {
        const Vec3 local = toView * (centre - eye);
        if (local.z + r < nearClip || local.z - r > farClip) return false;
        if (local.z <= r) return true;  // the camera is inside its reach
        const float halfH = local.z * tanHalf, halfW = halfH * aspect;
        return std::fabs(local.x) - r <= halfW && std::fabs(local.y) - r <= halfH;
    }
};

BotView BotPerception::look(World& world) {
    BotView view;
    view.frame = ++frames_;
    view.clock = world.time().realtimeSinceStartup;  // the player's own clock: frame times, never scaled
    const Screen& screen = world.service<Screen>();
    view.screenSize = Vec2(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    if (const AdService* ads = world.tryService<AdService>()) view.advertShowing = ads->showing() != 0;
    if (const NativeBridge* bridge = world.tryService<NativeBridge>()) view.exitDialog = bridge->exitDialogShown();
    const std::optional<Lens> lens = lensOf(view);
    const PhysicsScene& physics = world.scene().physics();
    // One pass: each object is drawn on the screen (it has a screen rect) or stands in the street.
    for (const SceneObject* o : world.scene().allObjects()) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        if (const ScreenRect* rect = o->get<ScreenRect>()) {
            if (rect->enabled()) lookAtElement(*o, *rect, view);
        } else if (lens) {
            lookAtThing(*o, *lens, physics, view);
        }
    }
    listen(world, view);
    return view;
}

std::optional<BotPerception::Lens> BotPerception::lensOf(BotView& view) {
    const Camera* camera = Camera::viewing();
    if (!camera) return std::nullopt;
    view.hasView = true;
    const SceneObject& eyeObject = camera->object();
    view.eye = eyeObject.position();
    view.viewYaw = eyeObject.eulerAngles().y;
    Lens lens;
    lens.eye = view.eye;
    lens.forward = eyeObject.forward();
    lens.toWorld = eyeObject.rotation();
    lens.toView = glm::conjugate(lens.toWorld);
    lens.tanHalf = std::tan(0.5f * camera->fieldOfView * kDegToRad);
    lens.aspect = view.screenSize.x / std::max(1.0f, view.screenSize.y);
    view.halfWidthAngle = std::atan(lens.tanHalf * lens.aspect) * kRadToDeg;
    lens.nearClip = camera->nearClip;
    lens.farClip = camera->farClip;
    lens.screen = view.screenSize;
    lens.pixelAspect = view.screenSize.x / view.screenSize.y;
    return lens;
}

void BotPerception::lookAtElement(const SceneObject& o, const ScreenRect& rect, BotView& view) {
    const Image* image = o.getEnabled<Image>();
    const Label* label = o.getEnabled<Label>();
    const Button* button = o.getEnabled<Button>();
    if (!image && !label && !button) return;  // an empty layout box draws nothing
    SeenElement e;
    e.name = o.name();
    e.path = o.path();
    const std::array<Vec2, 4> c = rect.screenCorners();
    e.box.min = e.box.max = c[0];
    for (const Vec2& p : c) {
        e.box.min = glm::min(e.box.min, p);
        e.box.max = glm::max(e.box.max, p);
    }
    const Vec2 bottom = c[3] - c[0];
    e.rotation = std::atan2(bottom.y, bottom.x) * kRadToDeg;
    if (label) e.label = label->text;
    if (image) {
        e.hasImage = true;
        e.sprite = image->sprite;
        e.color = image->color;
        e.fill = image->fillAmount;
    }
    if (button) {
        e.button = true;
        e.pressable = button->pressable();
    }
    view.elements.push_back(std::move(e));
}

void BotPerception::lookAtThing(const SceneObject& o, const Lens& lens, const PhysicsScene& physics,
                                BotView& view) const {
    if (const WorldText* t = o.getEnabled<WorldText>(); t && !t->text.empty()) {
        const Vec3 p = lens.project(o.position());
        if (p.z > lens.nearClip && p.x >= 0 && p.x <= view.screenSize.x && p.y >= 0 && p.y <= view.screenSize.y)
            view.texts.push_back({t->text, Vec2(p.x, p.y), p.z});
    }
    if (!o.visual || o.visual->shape == VisualHint::Shape::None) return;
    const VisualHint& hint = *o.visual;
    const Vec3 position = o.position();
    const Vec3 extent = hint.size * o.lossyScale();
    if (!lens.mayShow(position, 0.5f * glm::length(extent))) return;
    SeenFigure f;
    f.id = o.serial();
    // A bare shape under a character is that character's body: tell it by the character's name.
    f.name = o.components().empty() && o.parent() ? o.parent()->name() : o.name();
    f.shape = hint.shape;
    f.extent = extent;
    f.color = hint.color;
    f.yaw = yawFromQuat(o.rotation());
    f.kind = book_.classify(hint.shape, extent, hint.color);
    const Vec3 p = lens.project(position);
    f.screen = Vec2(p.x, p.y);
    f.depth = p.z;
    // Depth perception: the point on the ray through the figure's pixel at its depth.
    if (p.z > lens.nearClip) {
        const Vec3 direction = lens.pixelRay(f.screen);
        const float along = glm::dot(direction, lens.forward);
        f.place = view.eye + direction * (along > 1e-4f ? p.z / along : p.z);
    } else {
        f.place = position;  // a building reaching past the camera: its footprint is still in view
    }
    // People and cars hidden behind a building are not seen. Most sight lines
    // pass no building at all: those need no ray to the nearest hit.
    if (f.kind != FigureKind::Building && f.kind != FigureKind::Unknown && p.z > lens.nearClip) {
        const Vec3 towards = f.place - view.eye;
        const float d = glm::length(towards);
        if (d > 0.5f) {
            const auto hides = [&o](const SceneObject& blocker) {
                return !related(blocker, o) && blocker.visual && blocker.visual->shape == VisualHint::Shape::Box &&
                       (blocker.visual->size * blocker.lossyScale()).y >= 2.5f;
            };
            if (physics.raycastMayHit(view.eye, towards / d, d - 0.3f, hides))
                if (auto hit = physics.raycast(view.eye, towards / d, d - 0.3f))
                    if (const SceneObject* blocker = hit->object.get(); blocker && hides(*blocker)) return;
        }
    }
    view.figures.push_back(std::move(f));
}

void BotPerception::listen(World& world, BotView& view) {
    const Audio* audio = world.tryService<Audio>();
    if (!audio) return;
    if (heardScene_ != &world.scene()) {
        heardScene_ = &world.scene();
        heard_ = 0;
    }
    const auto& plays = audio->plays();
    if (plays.size() < heard_) heard_ = 0;
    for (std::size_t i = heard_; i < plays.size(); ++i) view.sounds.push_back(plays[i].clip);
    heard_ = plays.size();
}

}  // namespace hc
