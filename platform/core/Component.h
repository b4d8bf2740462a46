#pragma once
// Base class of every behaviour attached to a scene object.
//
// Lifecycle of a component (the order of one frame is written down in World.h):
//   onCreate   once, when its object first becomes active in a running scene
//              (at load for active objects), even while the component is disabled
//   onEnable   each time it becomes enabled and active in hierarchy
//   onStart    once, at the start of the first frame in which it is enabled and active
//   onFrame / onAfterFrame / onPhysicsStep / onGui   while enabled and active
//   onDisable  each time it stops being enabled and active
//   onDestroy  once, when it or its object is removed (only if onCreate ran)
// A class opts in to each per-frame hook simply by overriding it; the scene
// only walks components that override a hook.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Sequence.h"

namespace hc {

class SceneObject;
class Scene;
class World;
struct ClassInfo;

// A physical contact between two colliders, as reported to each side.
struct Contact {
    ObjectRef other;                     // the object of the other collider
    Component* otherCollider = nullptr;  // valid only during the callback
    Vec3 point{0};
    Vec3 normal{0};  // unit, pointing from the other collider towards this one
    float relativeSpeed = 0;
};

// What a character controller touched during one move.
struct ControllerHit {
    ObjectRef other;                // the object of the collider touched
    Component* collider = nullptr;  // valid only during the callback
    Vec3 point{0};
    Vec3 normal{0};
    Vec3 moveDirection{0};
    float moveLength = 0;
};

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Components come from size-class pools: components made one after the
    // other sit next to each other in memory, which keeps the per-frame walk
    // over thousands of them in cache.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // --- lifecycle hooks (override what the class needs) --------------------
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onAfterFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onGui() {}
    virtual void onDestroy() {}
    // Physics callbacks, delivered after the physics step.
    virtual void onContactBegin(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerExit(const Contact&) {}
    // The character controller of this object touched a collider during a move.
    virtual void onControllerHit(const ControllerHit&) {}

    // --- state --------------------------------------------------------------
    [[nodiscard]] SceneObject& object() const { return *object_; }
    [[nodiscard]] ObjectRef objectRef() const;
    [[nodiscard]] bool enabled() const { return enabled_; }
    // Enables or disables; runs onEnable/onDisable when the object is active.
    void setEnabled(bool on);
    // Enabled, its object active in hierarchy, and not being removed.
    [[nodiscard]] bool isActiveAndEnabled() const;
    [[nodiscard]] bool started() const { return started_; }
    [[nodiscard]] const ClassInfo& classInfo() const { return *info_; }
    [[nodiscard]] const std::string& className() const;
    // Unique for the life of the program; used as the physics user value.
    [[nodiscard]] std::uint64_t id() const { return id_; }

    // Convenience: the object's transform and its other components.
    [[nodiscard]] Vec3 position() const;
    template <class T>
    [[nodiscard]] T* get() const;

    // --- timed sequences ----------------------------------------------------
    // Starts a sequence owned by this component; runs it to its first wait now.
    void startSequence(Sequence sequence, std::string_view name = {});
    // Starts a sequence registered for this class by name; false if unknown.
    bool startSequence(std::string_view name);
    // Starts the registered sequence `name` only the first time it is asked for
    // on this component (outcome routines: success, failure, wreck, crash);
    // false when it was started before or is unknown.
    bool startOnce(std::string_view name);
    // The same for a sequence made by the caller; `sequence` is dropped when already started.
    bool startOnce(Sequence sequence, std::string_view name);
    // Stops every running copy of the named sequence on this component.
    void stopSequence(std::string_view name);
    void stopAllSequences();
    [[nodiscard]] bool isSequenceRunning(std::string_view name) const;
    // Calls the registered operation `operation` (no arguments) after `delay`
    // scaled seconds, unless this component is removed or its object
    // deactivated first (both end its pending calls at once).
    void invoke(std::string_view operation, float delay);
    // Calls `operation` after `delay` then every `interval` scaled seconds.
    void invokeRepeating(std::string_view operation, float delay, float interval);
    void cancelInvoke(std::string_view operation = {});

    // --- runtime ------------------------------------------------------------
    [[nodiscard]] World& world() const;
    [[nodiscard]] Scene& scene() const;

private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    std::unique_ptr<std::vector<std::string>> startedOnce_;  // names started through startOnce (rarely used)
    const ClassInfo* info_ = nullptr;
    std::uint64_t id_ = 0;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool live_ = false;      // enabled && active in hierarchy && not removed
    bool runnable_ = false;  // live_ && started_: what the per-frame walks test
    bool removed_ = false;
    bool pendingStart_ = false;
};

}  // namespace hc
