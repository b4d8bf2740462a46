#pragma once
// The running game: time, the current scene, the template library, the
// preference store, the engine services, and the frame loop.
//
// ORDER OF ONE FRAME (World::frame) — the single place this is defined:
//   1. time advances (scaled by the time scale); asynchronous loads progress
//   2. services: beginFrame (input latches this frame's touches and keys,
//      the advertising service delivers its queued events)
//   3. pending starts: onStart of every component enabled and active that
//      has not started (components added last frame start now)
//   4. physics, zero or more fixed 0.02 s steps of scaled time: onPhysicsStep,
//      the physics world steps, then buffered contact, trigger and controller
//      callbacks are handed out
//   5. onFrame of every live component (the per-frame step)
//   6. navigation agents move; services: afterFrameStep
//      (the joystick drivers read the sticks in their own onFrame / onPhysicsStep)
//   7. timed sequences resume, in the order they were started
//   8. onAfterFrame of every live component
//   9. onGui (the immediate-mode GUI pass)
//  10. services: endFrame (per-frame input state cleared)
//  11. end of frame: delayed and deferred removals; a requested scene load
//      replaces the scene (its objects are created and enabled at once and
//      start on the next frame); scenes unloaded since the last frame are freed
//
// NOTHING IS FREED WHILE ITS CODE MAY RUN: objects and components are freed
// only at the end of a frame (step 11), when no hook, operation or sequence
// is on the stack. A scene replaced outside a frame (a test presses a button
// whose operation loads a level) is torn down at once — hooks run, handles
// read null — but its memory is kept until the end of the next frame or the
// end of the World, so the operation that asked for the load returns safely.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/ObjectRef.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneCatalogue.h"
#include "platform/core/Service.h"
#include "platform/core/Time.h"

namespace hc {

class PrefStore;
class TemplateLibrary;

// A unique address per service class, its key among the World's services.
template <class T>
const void* serviceKey() {
    static const char key = 0;
    return &key;
}
struct ContentError;

struct WorldOptions {
    std::filesystem::path contentDir;  // empty: the built-in content directory
    std::filesystem::path prefsPath;   // empty: a temporary store removed at exit
    float frameStep = 1.0f / 60.0f;    // headless frame step, seconds
    std::uint32_t seed = 1;
    bool android = false;  // the device the game believes it runs on
};

// One in-progress asynchronous scene load (progress 0..1 over several frames).
struct AsyncLoad {
    int index = -1;
    float progress = 0;
    bool done = false;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world now running (one at a time); valid while it exists.
    static World& current();
    static bool exists();

    // --- frame --------------------------------------------------------------
    // Runs one frame of `unscaledDt` real seconds (the fixed step when < 0).
    void frame(float unscaledDt = -1);
    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] const Time& time() const { return time_; }
    void setTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    [[nodiscard]] float frameStep() const { return options_.frameStep; }
    [[nodiscard]] bool inFrame() const { return inFrame_; }

    // --- scenes -------------------------------------------------------------
    [[nodiscard]] Scene& scene() { return *scene_; }
    [[nodiscard]] int sceneIndex() const { return scene_->buildIndex(); }
    // Loads the scene at `index` (at the end of the frame when called during
    // one). A load that cannot be done (an index or name outside the build
    // list, content errors) keeps the scene, returns false (null for the
    // asynchronous load) and says why in loadErrors() and the game log.
    bool loadScene(int index);
    bool loadScene(std::string_view name);
    // Replaces the scene now, whatever the deferral setting (start-up, scenario
    // `load`); during a frame it still waits for the end of the frame.
    bool loadSceneNow(int index);
    // When set, loads requested between frames (a scenario's `press` or `call`)
    // wait for the end of the next frame, as they would in the running game.
    void setDeferLoads(bool on) { deferLoads_ = on; }
    // Starts an asynchronous load by name; null (logged) when the name is unknown.
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    // The build list read from the content directory's catalogue.json at start.
    [[nodiscard]] const SceneCatalogue& catalogue() const { return catalogue_; }
    // Errors of the last scene load attempt (empty when it succeeded).
    [[nodiscard]] const std::vector<std::string>& loadErrors() const { return loadErrors_; }
    // Frames an asynchronous load takes to reach progress 1.
    static inline int asyncLoadFrames = 12;

    // --- objects ------------------------------------------------------------
    [[nodiscard]] TemplateLibrary& templates() { return *templates_; }
    // Copies `original` (and its subtree) into the current scene; null parent = root.
    SceneObject* instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    // Copies a named template; null (logged) when there is no such template.
    SceneObject* instantiate(const TemplateRef& name, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);
    // Removes an object at the end of the frame or after `delay` scaled seconds.
    void destroy(SceneObject* object, float delay = 0);

    // --- program ------------------------------------------------------------
    [[nodiscard]] PrefStore& prefs() { return *prefs_; }
    [[nodiscard]] const std::filesystem::path& contentDir() const { return contentDir_; }
    [[nodiscard]] const WorldOptions& options() const { return options_; }
    [[nodiscard]] bool android() const { return options_.android; }
    void setAndroid(bool on) { options_.android = on; }
    void quit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }

    // Named messages sent since the scene loaded (the `cues` query), oldest
    // first: the latest `kCueLimit` of them, older ones are let go.
    struct Cue {
        ObjectRef target;
        std::string targetPath;
        std::string message;
    };
    static constexpr std::size_t kCueLimit = 512;
    void recordCue(const SceneObject& target, std::string_view message);
    [[nodiscard]] const std::deque<Cue>& cues() const { return cues_; }
    // Every message recorded since the scene loaded, those let go included.
    [[nodiscard]] std::uint64_t cuesRecorded() const { return cuesRecorded_; }

    // The service of class S (registered with ServiceRegistration<S>).
    template <class S>
    [[nodiscard]] S& service();
    // The service of class S, or null when this program registers none.
    template <class S>
    [[nodiscard]] S* tryService() {
        return static_cast<S*>(serviceOrNull(serviceKey<S>()));
    }

private:
    void performLoad(int index);
    bool refuseLoad(std::string why);
    Service* findService(const void* key);
    Service* serviceOrNull(const void* key);

    WorldOptions options_;
    std::filesystem::path contentDir_;
    std::filesystem::path tempPrefs_;
    Time time_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<TemplateLibrary> templates_;
    SceneCatalogue catalogue_;
    std::vector<std::pair<const void*, std::unique_ptr<Service>>> services_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<Scene>> retired_;  // torn down, freed at the end of the next frame
    int pendingLoad_ = -1;
    std::shared_ptr<AsyncLoad> async_;
    std::vector<std::string> loadErrors_;
    std::deque<Cue> cues_;
    std::uint64_t cuesRecorded_ = 0;
    float physicsAccumulator_ = 0;
    bool inFrame_ = false;
    bool deferLoads_ = false;
    bool quitRequested_ = false;
};

template <class S>
S& World::service() {
    return *static_cast<S*>(findService(serviceKey<S>()));
}

// Registers service class S (constructible from World&) at program load.
template <class S>
struct ServiceRegistration {
    explicit ServiceRegistration(int order) {
        ServiceRegistry::instance().add(
            {serviceKey<S>(), order, [](World& w) { return std::unique_ptr<Service>(std::make_unique<S>(w)); }});
    }
};

// The running world (shorthand for World::current()).
inline World& world() { return World::current(); }

}  // namespace hc
