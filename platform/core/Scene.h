#pragma once
// One loaded scene: its objects (in scene order), the tag index, the lists of
// components that opted in to each per-frame hook, pending starts, the timed
// sequences, deferred removals, and the scene's physics and navigation.
//
// Changes while the scene is being walked are safe: objects and components
// added during a frame are started on the next frame, removals happen at the
// end of the frame, activation changes run their hooks at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/ObjectRef.h"
#include "platform/core/SequenceScheduler.h"

namespace hc {

class SceneObject;
class Component;
class World;
class PhysicsScene;
class NavigationScene;

class Scene {
public:
    // A live scene runs hooks; a non-live one (the template store) only holds objects.
    Scene(World* world, std::string name, int buildIndex, bool live);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int buildIndex() const { return buildIndex_; }
    [[nodiscard]] bool live() const { return live_; }
    [[nodiscard]] World* world() const { return world_; }

    // --- objects ------------------------------------------------------------
    // Creates an object (root when parent is null). It joins the running scene
    // only when `enter()` is called on it or its root (load and copy do that).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Admits a freshly built subtree: runs creation and enable hooks where active.
    void enter(SceneObject& root);
    // Admits every root object (scene load).
    void enterAll();
    // Removes `object` and its subtree at the end of this frame, or after
    // `delaySeconds` of scaled time.
    void destroy(SceneObject& object, float delaySeconds = 0);
    [[nodiscard]] const std::vector<ObjectRef>& roots() const { return roots_; }
    // Every object in scene order (depth first, children in order).
    [[nodiscard]] std::vector<SceneObject*> allObjects() const;

    // --- searches -----------------------------------------------------------
    // First active object with `tag` in scene order, or null.
    [[nodiscard]] SceneObject* findWithTag(std::string_view tag) const;
    // Every active object with `tag`; costs in proportion to the objects carrying the tag.
    [[nodiscard]] std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // Object at "root/child/..." (active or not), or null.
    [[nodiscard]] SceneObject* findByPath(std::string_view path) const;
    // First object named `name` in scene order (active or not), or null.
    [[nodiscard]] SceneObject* findByName(std::string_view name) const;
    // Active object by name ("" path separators allowed), as the game's find does.
    [[nodiscard]] SceneObject* findActive(std::string_view nameOrPath) const;
    // Every component of class T (inactive objects included), in scene order.
    template <class T>
    [[nodiscard]] std::vector<T*> findAll() const;
    template <class T>
    [[nodiscard]] T* findFirst() const;

    // --- the frame (called by World in the order written there) ------------
    void runPendingStarts();
    void runPhysicsHooks();
    void runFrameHooks();
    void runAfterFrameHooks();
    void runGuiHooks();
    void resumeSequences(std::uint64_t frame, double scaledClock, double realClock);
    // Advances delayed removals by `scaledDt` and performs every due removal.
    void endOfFrame(float scaledDt);
    [[nodiscard]] SequenceScheduler& sequences() { return sequences_; }
    [[nodiscard]] PhysicsScene& physics() { return *physics_; }
    [[nodiscard]] NavigationScene& navigation() { return *navigation_; }

    // --- internal, used by SceneObject and Component ------------------------
    void onComponentAttached(Component& c);
    void onEnabledChanged(Component& c);
    void onActiveChanged(SceneObject& o);
    void onParentChanged(SceneObject& o, SceneObject* oldParent);
    void onTagChanged(SceneObject& o, const std::string& oldTag);
    void removeComponentLater(Component& c);
    void tearDown();  // removes everything (scene unload)

private:
    void refreshActive(SceneObject& o, bool parentActive, std::vector<SceneObject*>& changed);
    // Recomputes activation below `o` and runs creation, enable and disable hooks.
    void applyActivation(SceneObject& o);
    void setLive(Component& c, bool live);
    void indexTag(SceneObject& o);
    void unindexTag(SceneObject& o, const std::string& tag);
    void performRemoval(SceneObject& o);
    void compactLists();
    void collectDfs(const SceneObject& o, std::vector<SceneObject*>& out) const;
    void collectDfsRefs(const SceneObject& o, std::vector<ObjectRef>& out) const;

    World* world_;
    std::string name_;
    int buildIndex_;
    bool live_;
    std::uint64_t nextSerial_ = 1;
    std::vector<ObjectRef> roots_;
    std::unordered_map<std::string, std::vector<SceneObject*>> tags_;
    std::vector<Component*> frameList_, afterFrameList_, physicsList_, guiList_;
    std::vector<Component*> pendingStart_;
    std::vector<ObjectRef> removeQueue_;
    std::vector<Component*> componentRemoveQueue_;
    struct Delayed { ObjectRef object; float remaining; };
    std::vector<Delayed> delayed_;
    bool listsDirty_ = false;
    SequenceScheduler sequences_;
    std::unique_ptr<PhysicsScene> physics_;
    std::unique_ptr<NavigationScene> navigation_;
};

}  // namespace hc
