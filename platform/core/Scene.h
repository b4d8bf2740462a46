#pragma once
// One loaded scene: its objects (in scene order), the tag index, the lists of
// components that opted in to each per-frame hook, pending starts, the timed
// sequences, deferred removals, and the scene's physics and navigation.
//
// Changes while the scene is being walked are safe: objects and components
// added during a frame are started on the next frame, removals happen at the
// end of the frame, activation changes run their hooks at once.
//
// No object or component is freed while code of it may still be running:
// removals free at the end of a frame, and a scene torn down (unloaded)
// keeps its objects' memory until the Scene itself is destroyed, which the
// World does only at the end of a frame or when it goes itself.
//
// Searches use indexes kept up to date as objects are created, renamed,
// retagged and removed, so none of them walks the whole scene. "Scene order"
// in searches is creation order, which is the order of the content file for
// a loaded scene and of the template for a copy.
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
struct ClassInfo;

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
    // Every object, depth first with children in order. Builds the whole list:
    // for tools and drawing, not for per-frame game logic (use the searches).
    [[nodiscard]] std::vector<SceneObject*> allObjects() const;

    // --- searches -----------------------------------------------------------
    // First active object with `tag` in scene order, or null.
    [[nodiscard]] SceneObject* findWithTag(std::string_view tag) const;
    // Every active object with `tag`; costs in proportion to the objects carrying the tag.
    [[nodiscard]] std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    // Every object with `tag`, active or not (those being destroyed left out),
    // in scene order; for finding what content keeps hidden until it is needed.
    [[nodiscard]] std::vector<SceneObject*> taggedObjects(std::string_view tag) const;
    // Object at "root/child/..." (active or not), or null.
    [[nodiscard]] SceneObject* findByPath(std::string_view path) const;
    // First object named `name` in scene order (active or not), or null.
    [[nodiscard]] SceneObject* findByName(std::string_view name) const;
    // First active object named `name`, or the active object at a path "a/b/c".
    [[nodiscard]] SceneObject* findActive(std::string_view nameOrPath) const;
    // Every component that is a T (inactive objects included), in scene order;
    // costs in proportion to the classes present and the components found.
    template <class T>
    [[nodiscard]] std::vector<T*> findAll() const;
    template <class T>
    [[nodiscard]] T* findFirst() const;
    // Every component of the class registered as `className` (inactive objects
    // included), in scene order; for content that names a class in text.
    [[nodiscard]] std::vector<Component*> componentsOfClass(std::string_view className) const;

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
    void onNameChanged(SceneObject& o, const std::string& oldName);
    void onWatchedMoved(SceneObject& o);
    void removeComponentLater(Component& c);
    // Removes everything (scene unload): every component sees onDisable and
    // onDestroy, every handle reads null afterwards; the memory is kept until
    // this Scene is destroyed. Linear in the objects and components.
    void tearDown();
    [[nodiscard]] bool tornDown() const { return tornDown_; }

private:
    struct ObjectBucket {
        std::vector<SceneObject*> items;  // by serial
        bool dirty = false;               // holds objects being removed
    };
    struct ComponentBucket {
        std::vector<Component*> items;  // by object serial, then component id
        bool dirty = false;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using ObjectIndex = std::unordered_map<std::string, ObjectBucket, TextHash, std::equal_to<>>;

    // Components matching `matches` in scene order (only the first when `first`).
    void collectComponents(bool (*matches)(const Component*), bool first, std::vector<Component*>& out) const;
    static void insertOrdered(ObjectBucket& bucket, SceneObject& o);
    void indexObject(ObjectIndex& index, const std::string& key, SceneObject& o);
    static void unindexNow(ObjectIndex& index, const std::string& key, const SceneObject& o);
    void indexComponent(Component& c);
    void markRemoved(SceneObject& o);
    void markRemoved(Component& c);
    void compactIndexes();
    void detachRemoved();
    void tearDownRound(std::vector<ObjectRef>& doomed);
    void refreshActive(SceneObject& o, bool parentActive, std::vector<SceneObject*>& changed);
    // Recomputes activation below `o` and runs creation, enable and disable hooks.
    void applyActivation(SceneObject& o);
    void setLive(Component& c, bool live);
    void performRemoval(SceneObject& o);
    void compactLists();
    void collectDfs(const SceneObject& o, std::vector<SceneObject*>& out) const;
    void collectDfs(const SceneObject& o, std::vector<SceneObject*>& out, std::vector<const SceneObject*>& stack) const;
    void collectDfsRefs(const SceneObject& o, std::vector<ObjectRef>& out) const;

    World* world_;
    std::string name_;
    int buildIndex_;
    bool live_;
    std::uint64_t nextSerial_ = 1;
    std::vector<ObjectRef> roots_;
    mutable std::size_t allObjectsSeen_ = 0;  // how many allObjects() found last time: its next reserve
    ObjectIndex tags_;
    ObjectIndex names_;
    std::unordered_map<const ClassInfo*, ComponentBucket> classes_;
    std::vector<ObjectBucket*> dirtyObjectBuckets_;
    std::vector<ComponentBucket*> dirtyComponentBuckets_;
    std::vector<ObjectRef> detachFrom_;  // parents that lost children this round
    bool rootsDirty_ = false;            // roots_ holds removed objects
    bool tornDown_ = false;
    // Objects of a torn-down scene: unreachable by handles, freed with the Scene.
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<Component*> frameList_, afterFrameList_, physicsList_, guiList_;
    std::vector<Component*> pendingStart_;
    std::vector<ObjectRef> removeQueue_;
    std::vector<Component*> componentRemoveQueue_;
    struct Delayed {
        ObjectRef object;
        float remaining;
    };
    std::vector<Delayed> delayed_;
    bool listsDirty_ = false;
    SequenceScheduler sequences_;
    std::unique_ptr<PhysicsScene> physics_;
    std::unique_ptr<NavigationScene> navigation_;
};

}  // namespace hc
