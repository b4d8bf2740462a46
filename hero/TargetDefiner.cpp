/*
 * Casts one ray per frame while enabled and applies its effects in order: beam lines, impact
 * flash, burn mark, then damage with its animation and sound. A ray that meets nothing still draws
 * the beams at full reach and ends the frame there. The root of the last thing flashed is
 * remembered between frames and decides whether a new flash keeps its template's tag.
 */
#include "hero/TargetDefiner.h"

#include "enemies/EnemyController.h"
#include "platform/animation/Animator.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/services/SoundSource.h"
#include "platform/ui/Line.h"

namespace hc {

namespace {
constexpr float kFlashSeconds = 0.2f;
const Quat kNoRotation{1, 0, 0, 0};

// A null or a component of another type is not a trigger volume, so it stops the beam as a solid
// would.
bool isTriggerVolume(const Component* collider) {
    const auto* c = dynamic_cast<const Collider*>(collider);
    return c && c->isTrigger;
}
}  // namespace

void TargetDefiner::drawBeams(const Vec3& end) {
    // The beams drawn on this object and its children run from where they sit to the ray's end.
    auto draw = [&](SceneObject& beam) {
        if (Line* line = beam.get<Line>()) {
            line->points.resize(2);
            line->points[0] = beam.position();
            line->points[1] = end;
        }
    };
    draw(object());
    for (std::size_t i = 0; i < object().childCount(); ++i)
        if (SceneObject* child = object().child(i)) draw(*child);
}

// Takes the first solid entry in the list, so the result is the nearest only while raycastAll
// returns its hits in order of distance.
std::optional<RayHit> TargetDefiner::firstSolidHit(const Vec3& origin, const Vec3& direction) const {
    // The beam passes through trigger volumes: its own impact flashes, mission areas, car shells.
    for (RayHit& h : scene().physics().raycastAll(origin, direction, kReach))
        if (!isTriggerVolume(h.collider)) return std::move(h);
    return std::nullopt;
}

// Forgets the last target, so a new burst on the same enemy counts as a new shot.
void TargetDefiner::onEnable() { struck_ = ObjectRef(); }

void TargetDefiner::onFrame() {
    const Vec3 origin = object().position() + frontoffSets;
    hit = firstSolidHit(origin, object().forward());
    drawBeams(hit ? hit->point : origin + glm::normalize(object().forward()) * kReach);
    if (!hit) return;
    SceneObject* target = hit->object.get();
    if (!target) return;
    if (!bullethit.empty()) {
        bullethitclone = world().instantiate(bullethit, hit->point, kNoRotation);
        world().destroy(bullethitclone.get(), kFlashSeconds);
        // One shot is one strike: while the beam rests on the same thing its
        // later flashes are flashes only, not more shots (a "Bullet" each).
        SceneObject* struck = target->root();
        SceneObject* flash = bullethitclone.get();
        // Roots are compared, so a beam sliding from one part of an enemy to another is still the
        // same strike. A frame that hits nothing leaves struck_ as it was; hitting something else
        // in between makes the return a new shot.
        if (flash && struck == struck_.get()) flash->setTag("Untagged");
        struck_ = struck ? struck->ref() : ObjectRef();
    }
    if (!target->compareTag("Player") && !firehit.empty()) {
        SceneObject* mark = world().instantiate(firehit, hit->point, kNoRotation);
        // As a child of the target, the mark moves with it.
        if (mark) mark->setParent(target, true);
        fireclones = mark;
    }
    if (target->compareTag("Enemy") || target->compareTag("BEnemy")) {
        // Damage is counted in frames, not seconds: a one-second burst costs 60 points at 60
        // frames per second and 30 at 30.
        if (EnemyController* enemy = target->get<EnemyController>()) --enemy->enemylifecount;
        else
            debugLog("TargetDefiner: \"" + target->path() + "\" is tagged " + target->tag() +
                     " but has no EnemyController; give it one in its content");
        if (Animator* anim = target->get<Animator>()) anim->play("hit");
        if (SoundSource* sound = target->get<SoundSource>()) sound->playOneShot(hitsound);
    }
    debugLog(target->name());
    debugLog("TargetDefiner: the ray hit something");
}

namespace {

const Registration<TargetDefiner> registration("TargetDefiner", [](ClassBuilder<TargetDefiner>& c) {
    c.field("frontoffSets", &TargetDefiner::frontoffSets);
    c.field("bullethit", &TargetDefiner::bullethit);
    c.field("bullethitclone", &TargetDefiner::bullethitclone);
    c.field("firehit", &TargetDefiner::firehit);
    c.field("fireclones", &TargetDefiner::fireclones);
    c.field("hitsound", &TargetDefiner::hitsound);
});

}  // namespace
}  // namespace hc
