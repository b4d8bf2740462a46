/*
 * Builds one BotView from the current state of the world: what stands on the screen, what the main
 * camera sees of the street, and which sounds are new. look() is the entry and fills the view in a
 * fixed order; the street pass tests points against view.screenSize, so the size must be set
 * before it runs. The frame count, the clock and the place reached in the sound list live on
 * between calls, so a run needs to keep using one instance. The screen and street passes change
 * the view but not the object they belong to.
 */
#include "app/BotPerception.h"

#include <algorithm>
#include <array>
#include <cmath>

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

// Gives the component only while it is enabled; a missing one and a disabled one both come back as
// null.
template <class T>
const T* live(const SceneObject& o) {
    const T* c = o.get<T>();
    return c && c->enabled() ? c : nullptr;
}

// Whether any corner of the figure's box projects onto the screen in front of the camera.
bool onScreen(const Camera& camera, const SceneObject& o, const Vec3& extent, Vec2 screen) {
    // The extent is the full size of the box, so its corners lie half of it away from the centre.
    const Vec3 h = extent * 0.5f;
    // The low three bits of i pick the sign on each axis: i = 5 (binary 101) gives the corner (+x,
    // -y, +z).
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        const Vec3 p = camera.worldToScreenPoint(o.position() + o.rotation() * corner);
        if (p.z > camera.nearClip && p.z < camera.farClip && p.x >= 0 && p.x <= screen.x && p.y >= 0 &&
            p.y <= screen.y)
            return true;
    }
    return false;
}

// True for an object and itself and along a parent chain in either direction; two siblings do not
// count as related.
bool related(const SceneObject& a, const SceneObject& b) {
    return &a == &b || a.isDescendantOf(b) || b.isDescendantOf(a);
}

}  // namespace

BotView BotPerception::look(World& world) {
    BotView view;
    view.frame = ++frames_;
    clock_ += world.time().unscaledDeltaTime;
    view.clock = clock_;
    const Screen& screen = world.service<Screen>();
    view.screenSize = Vec2(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    // These services may be absent, and the view then keeps its default; Screen is fetched with
    // service() because the rest of the look depends on it.
    if (const AdService* ads = world.tryService<AdService>()) view.advertShowing = ads->showing() != 0;
    if (const NativeBridge* bridge = world.tryService<NativeBridge>()) view.exitDialog = bridge->exitDialogShown();
    lookAtScreen(world, view);
    lookAtStreet(world, view);
    listen(world, view);
    return view;
}

void BotPerception::lookAtScreen(World& world, BotView& view) const {
    for (const SceneObject* o : world.scene().allObjects()) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        const ScreenRect* rect = live<ScreenRect>(*o);
        if (!rect) continue;
        const Image* image = live<Image>(*o);
        const Label* label = live<Label>(*o);
        const Button* button = live<Button>(*o);
        if (!image && !label && !button) continue;  // an empty layout box draws nothing
        SeenElement e;
        e.name = o->name();
        e.path = o->path();
        const std::array<Vec2, 4> c = rect->screenCorners();
        // Starting from a real corner and growing over the others gives the upright box around a
        // rotated rectangle as well.
        e.box.min = e.box.max = c[0];
        for (const Vec2& p : c) {
            e.box.min = glm::min(e.box.min, p);
            e.box.max = glm::max(e.box.max, p);
        }
        // Corners 0 and 3 must be the ends of the bottom edge: an edge of (10, 0) reads as 0
        // degrees, one of (10, 10) as 45.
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
}

void BotPerception::lookAtStreet(World& world, BotView& view) const {
    const Camera* camera = Camera::main();
    // Without a main camera hasView is not set, and the view gets no texts or figures from the
    // street.
    if (!camera) return;
    view.hasView = true;
    const SceneObject& eyeObject = camera->object();
    view.eye = eyeObject.position();
    view.viewYaw = eyeObject.eulerAngles().y;
    const Vec3 viewForward = eyeObject.forward();
    const PhysicsScene& physics = world.scene().physics();

    for (const SceneObject* o : world.scene().allObjects()) {
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        // Anything with a screen rectangle belongs to lookAtScreen(), even when that rectangle is
        // disabled.
        if (o->get<ScreenRect>()) continue;
        if (const WorldText* t = live<WorldText>(*o); t && !t->text.empty()) {
            const Vec3 p = camera->worldToScreenPoint(o->position());
            if (p.z > camera->nearClip && p.x >= 0 && p.x <= view.screenSize.x && p.y >= 0 && p.y <= view.screenSize.y)
                view.texts.push_back({t->text, Vec2(p.x, p.y), p.z});
        }
        if (!o->visual || o->visual->shape == VisualHint::Shape::None) continue;
        const VisualHint& hint = *o->visual;
        // The scale goes in here, so onScreen() applies just position and rotation: size (1, 2, 1)
        // at scale 2 gives (2, 4, 2).
        const Vec3 extent = hint.size * o->lossyScale();
        if (!onScreen(*camera, *o, extent, view.screenSize)) continue;
        SeenFigure f;
        f.id = o->serial();
        // A bare shape under a character is that character's body: tell it by the character's name.
        f.name = o->components().empty() && o->parent() ? o->parent()->name() : o->name();
        f.shape = hint.shape;
        f.extent = extent;
        f.color = hint.color;
        f.yaw = o->eulerAngles().y;
        // The kind comes from shape, size and colour, not from the name, and decides below whether
        // the figure can be hidden.
        f.kind = book_.classify(hint.shape, extent, hint.color);
        const Vec3 p = camera->worldToScreenPoint(o->position());
        f.screen = Vec2(p.x, p.y);
        f.depth = p.z;
        // Depth perception: the point on the ray through the figure's pixel at its depth.
        if (p.z > camera->nearClip) {
            // Depth is measured along the view direction, while the ray to an off-centre pixel is
            // slanted, so the distance along it is longer: depth 10 with a dot product of 0.8
            // gives 12.5. The small threshold avoids dividing by almost zero.
            const Ray ray = camera->screenPointToRay(f.screen);
            const float along = glm::dot(ray.direction, viewForward);
            f.place = view.eye + ray.direction * (along > 1e-4f ? p.z / along : p.z);
        } else {
            f.place = o->position();  // a building reaching past the camera: its footprint is still in view
        }
        // People and cars hidden behind a building are not seen.
        if (f.kind != FigureKind::Building && f.kind != FigureKind::Unknown && p.z > camera->nearClip) {
            const Vec3 towards = f.place - view.eye;
            const float d = glm::length(towards);
            // Closer figures skip the ray; beyond this distance the shortened ray below still has
            // at least 0.2 of length.
            if (d > 0.5f) {
                if (auto hit = physics.raycast(view.eye, towards / d, d - 0.3f)) {
                    const SceneObject* blocker = hit->object.get();
                    // A hit hides the figure only when the blocker is an unrelated box at least
                    // 2.5 high: size 1 at vertical scale 3 hides it, at scale 2 it does not.
                    if (blocker && !related(*blocker, *o) && blocker->visual &&
                        blocker->visual->shape == VisualHint::Shape::Box &&
                        (blocker->visual->size * blocker->lossyScale()).y >= 2.5f)
                        continue;
                }
            }
        }
        view.figures.push_back(std::move(f));
    }
}

void BotPerception::listen(World& world, BotView& view) {
    const Audio* audio = world.tryService<Audio>();
    if (!audio) return;
    if (heardScene_ != &world.scene()) {
        heardScene_ = &world.scene();
        heard_ = 0;
    }
    const auto& plays = audio->plays();
    // A list shorter than the count already heard has been started anew, so its entries are all
    // taken as new.
    if (plays.size() < heard_) heard_ = 0;
    // Adds the clips since the last look: with 3 heard and 5 in the list, entries 3 and 4 are
    // added.
    for (std::size_t i = heard_; i < plays.size(); ++i) view.sounds.push_back(plays[i].clip);
    heard_ = plays.size();
}

}  // namespace hc
