/*
 * Runs one game world: it owns the current scene, the services, the templates and the preference
 * store, and advances them frame by frame. The constructor builds these in dependency order and
 * the destructor takes them down with the scene first. frame steps time, services, physics, hooks
 * and sequences in a fixed order; scene loads asked for meanwhile wait in pendingLoad_ until it
 * ends. performLoad reads the new scene completely before the old one is torn down, so a failed
 * load leaves the old scene running.
 */
#include "platform/core/World.h"
#include "platform/core/MemoryReserve.h"

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include "platform/core/ContentLoader.h"
#include "platform/core/Log.h"
#include "platform/core/ObjectCopier.h"
#include "platform/core/ObjectPool.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TemplateLibrary.h"
#include "platform/navigation/NavigationScene.h"
#include "platform/physics/PhysicsScene.h"
#include "platform/services/PrefStore.h"

namespace hc {

namespace {
// Set by the constructor. A World created later takes the place over, which is why the destructor
// compares before clearing it.
World* g_current = nullptr;

std::filesystem::path temporaryPrefsPath() {
    // mkdtemp writes the unique name over the six X characters in place, so the path must be a
    // writable string that ends in them.
    std::string dir = std::filesystem::temp_directory_path().string() + "/herocity-prefs-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) return std::filesystem::temp_directory_path() / "herocity-prefs.sqlite";
    return std::filesystem::path(dir) / "prefs.sqlite";
}
}  // namespace

World& World::current() {
    if (!g_current) {
        std::fprintf(stderr, "no World is running: create an hc::World first\n");
        std::abort();
    }
    return *g_current;
}

bool World::exists() { return g_current != nullptr; }

World::World(WorldOptions options) : options_(std::move(options)) {
    // What the World uses up to its end is made before it, so that a World
    // kept in a static is destroyed before those statics (the pool itself
    // is never destroyed).
    (void)ObjectPool::instance();
    (void)gameLog();
    // Set before the members are filled, so that services created below can already reach this
    // World through current().
    g_current = this;
    MemoryReserve::arm();
    contentDir_ = options_.contentDir.empty() ? std::filesystem::path(HEROCITY_CONTENT_DIR) : options_.contentDir;
    std::filesystem::path prefsPath = options_.prefsPath;
    if (prefsPath.empty()) {
        tempPrefs_ = temporaryPrefsPath();
        prefsPath = tempPrefs_;
    }
    // A store of this World's own is removed with it: no write of it need reach the disk.
    PrefStoreOpen opened = PrefStore::open(prefsPath,
                                           tempPrefs_.empty() ? PrefDurability::Disk : PrefDurability::Session);
    for (const std::string& w : opened.warnings) {
        std::fprintf(stderr, "herocity: %s\n", w.c_str());
        debugLog(w);
    }
    prefs_ = std::move(opened.store);
    templates_ = std::make_unique<TemplateLibrary>(contentDir_ / "templates");
    std::vector<ContentError> catalogueErrors;
    catalogue_ = SceneCatalogue::load(contentDir_, catalogueErrors);
    // Kept as the errors of a load: a first load that fails for want of the scene shows them.
    for (const ContentError& e : catalogueErrors) {
        loadErrors_.push_back(e.toString());
        debugLog(e.toString());
    }
    // Services come after the preferences, templates and catalogue, so their create functions may
    // use those. The scene does not exist yet at this point.
    for (const ServiceEntry& e : ServiceRegistry::instance().entries()) services_.emplace_back(e.key, e.create(*this));
    // An empty scene with index -1 stands in until the first load, so that frame and instantiate
    // have a scene to work on.
    scene_ = std::make_unique<Scene>(this, "", -1, true);
}

World::~World() {
    // The tear-down has room even when the heap ran out (see MemoryReserve).
    MemoryReserve::release();
    // The scene goes first, while services, templates and preferences are still there for its
    // components' last hooks. It is torn down before the pointer is reset, so those hooks can
    // still reach it through the World.
    if (scene_) scene_->tearDown();
    scene_.reset();
    retired_.clear();
    services_.clear();
    templates_.reset();
    prefs_.reset();
    if (!tempPrefs_.empty()) {
        // The error_code form reports a failed removal without throwing, which would end the
        // program inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(tempPrefs_.parent_path(), ec);
    }
    if (g_current == this) g_current = nullptr;
    MemoryReserve::arm();
}

Service* World::serviceOrNull(const void* key) {
    for (auto& [k, s] : services_)
        if (k == key) return s.get();
    return nullptr;
}

// For callers that cannot go on without the service: it ends the program where serviceOrNull
// returns null.
Service* World::findService(const void* key) {
    if (Service* s = serviceOrNull(key)) return s;
    std::fprintf(stderr, "service not registered: add a ServiceRegistration for it\n");
    std::abort();
}

// A negative step means the configured frameStep; zero is a real step of no length. The order of
// the numbered stages is a contract for hooks and services.
void World::frame(float unscaledDt) {
    if (inFrame_) {
        debugLog("World::frame called from inside a frame: ignored (frames run one after the other)");
        return;
    }
    const float dt = unscaledDt < 0 ? options_.frameStep : unscaledDt;
    inFrame_ = true;
    // 1. time
    time_.unscaledDeltaTime = dt;
    // Only the scaled clock follows timeScale. At 0 it stands still while the unscaled clocks go
    // on.
    time_.deltaTime = dt * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += dt;
    time_.realtimeSinceStartup += dt;
    ++time_.frameCount;
    if (async_ && !async_->done) {
        // Progress is simulated by counting frames: with asyncLoadFrames at 4 each frame adds
        // 0.25. The max keeps a setting of 0 from dividing by zero.
        async_->progress = std::min(1.0f, async_->progress + 1.0f / static_cast<float>(std::max(1, asyncLoadFrames)));
    }
    // The reference holds for the whole frame because loads requested while inFrame_ is set are
    // only queued.
    Scene& s = *scene_;
    // Waits that begin during this frame count from this frame's clocks.
    s.sequences().setClocks(time_.frameCount, time_.time, time_.unscaledTime);
    // 2. services
    for (auto& [_, svc] : services_) svc->beginFrame(*this);
    // 3. starts
    s.runPendingStarts();
    // 4. physics at a fixed step of scaled time
    physicsAccumulator_ += time_.deltaTime;
    int steps = 0;
    // Runs whole fixed steps and keeps the rest: with a step of 0.02 and 0.05 gathered, two steps
    // run and 0.01 waits for the next frame. The small tolerance keeps float rounding from
    // delaying a step that is due.
    while (physicsAccumulator_ >= time_.fixedDeltaTime - 1e-6f && steps < 8) {
        s.runPhysicsHooks();
        s.physics().step(time_.fixedDeltaTime);
        physicsAccumulator_ -= time_.fixedDeltaTime;
        ++steps;
    }
    if (steps == 8) physicsAccumulator_ = 0;  // far behind: drop the backlog rather than spiral
    // 5. per-frame step
    s.runFrameHooks();
    // 6. systems that move objects
    s.navigation().update(time_.deltaTime);
    for (auto& [_, svc] : services_) svc->afterFrameStep(*this, time_.deltaTime);
    // 7. sequences
    s.resumeSequences(time_.frameCount, time_.time, time_.unscaledTime);
    // 8-9. after-frame step and GUI pass
    s.runAfterFrameHooks();
    s.runGuiHooks();
    // 10. services
    for (auto& [_, svc] : services_) svc->endFrame(*this);
    // 11. end of frame
    s.endOfFrame(time_.deltaTime);
    inFrame_ = false;
    // A finished async load uses the same single slot as loadScene, so it replaces a load queued
    // earlier in this frame.
    if (async_ && !async_->done && async_->progress >= 1.0f) {
        async_->done = true;
        pendingLoad_ = async_->index;
    }
    if (pendingLoad_ >= 0) {
        const int index = pendingLoad_;
        // Cleared before the load, so that a request made by the new scene's own hooks is not
        // wiped afterwards.
        pendingLoad_ = -1;
        performLoad(index);
    }
    retired_.clear();
}

// Replaces the earlier load errors with this one and returns false on every call, so callers can
// return it directly.
bool World::refuseLoad(std::string why) {
    why += ": staying in scene " + std::to_string(sceneIndex());
    debugLog(why);
    loadErrors_ = {std::move(why)};
    return false;
}

// True means loaded, or merely queued when called during a frame or while loads are deferred.
// Content errors of a queued load show up in loadErrors_ only after it has run.
bool World::loadScene(int index) {
    if (!catalogue().byIndex(index))
        return refuseLoad("Scene index " + std::to_string(index) + " is not in the build list (0.." +
                          std::to_string(catalogue().size() - 1) + ")");
    if (inFrame_ || deferLoads_) {
        pendingLoad_ = index;
        return true;
    }
    performLoad(index);
    return loadErrors_.empty();
}

// Differs from loadScene in passing over deferLoads_. Inside a frame it still has to queue, since
// hooks of the current scene are running.
bool World::loadSceneNow(int index) {
    if (!catalogue().byIndex(index)) return loadScene(index);  // logs and keeps the scene
    if (inFrame_) {
        pendingLoad_ = index;
        return true;
    }
    // Drops an earlier queued request, which would otherwise replace this scene at the end of the
    // next frame.
    pendingLoad_ = -1;
    performLoad(index);
    return loadErrors_.empty();
}

bool World::loadScene(std::string_view name) {
    const SceneEntry* e = catalogue().byName(name);
    if (!e) return refuseLoad("Scene \"" + std::string(name) + "\" is not in the build list");
    return loadScene(e->index);
}

std::shared_ptr<AsyncLoad> World::loadSceneAsync(std::string_view name) {
    const SceneEntry* e = catalogue().byName(name);
    if (!e) {
        refuseLoad("Scene \"" + std::string(name) + "\" is not in the build list");
        return nullptr;
    }
    // A second call replaces the first: frame advances only the newest handle, so the older one
    // stops progressing.
    async_ = std::make_shared<AsyncLoad>();
    async_->index = e->index;
    return async_;
}

void World::performLoad(int index) {
    const SceneEntry* entry = catalogue().byIndex(index);
    if (!entry) return;
    loadErrors_.clear();
    // Content is read into a separate scene, so errors cost only this object and the current scene
    // stays untouched.
    auto next = std::make_unique<Scene>(this, entry->name, entry->index, true);
    ContentLoader loader(templates_.get());
    const std::vector<ContentError> errors = loader.loadFile(*next, contentDir_ / entry->file, entry->file);
    if (!errors.empty()) {
        for (const ContentError& e : errors) {
            loadErrors_.push_back(e.toString());
            debugLog(e.toString());
            std::fprintf(stderr, "herocity: %s\n", e.toString().c_str());
        }
        debugLog("Scene " + std::to_string(index) + " (" + entry->name + ") has content errors: staying in scene " +
                 std::to_string(sceneIndex()));
        next.reset();
        return;
    }
    // Unload the old scene (its components see onDisable/onDestroy), then enter
    // the new one. The old one's memory stays until the end of the next frame.
    MemoryReserve::release();
    scene_->tearDown();
    // Kept rather than freed, because code of the old scene may still be on the call stack.
    retired_.push_back(std::move(scene_));
    MemoryReserve::arm();
    scene_ = std::move(next);
    // Whatever caused this load, an async load still in progress is given up here.
    async_.reset();
    physicsAccumulator_ = 0;
    // The scene clocks restart before enterAll, so the new objects begin at time zero. frameCount
    // and realtimeSinceStartup run on across loads.
    time_.time = 0;
    time_.unscaledTime = 0;
    cues_.clear();
    cuesRecorded_ = 0;
    gameLog().markSceneLoad();
    scene_->enterAll();
    for (auto& [_, svc] : services_) svc->sceneLoaded(*this, *scene_);
}

// The copy is placed before it enters the scene, so whatever runs on entry finds it at its final
// position.
SceneObject* World::instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
    std::vector<SceneObject*> copies = ObjectCopier::copy({&original}, *scene_, parent);
    SceneObject* c = copies.front();
    c->setPosition(position);
    c->setRotation(rotation);
    scene_->enter(*c);
    return c;
}

SceneObject* World::instantiate(const TemplateRef& name, const Vec3& position, const Quat& rotation,
                                SceneObject* parent) {
    // Only the first root of a template is copied. An unknown or empty template is logged and
    // gives null, which callers must check.
    const std::vector<const SceneObject*>* roots = templates_->roots(name.name);
    if (!roots || roots->empty()) {
        debugLog("no template named \"" + name.name + "\" (add content/templates/" + name.name + ".json)");
        return nullptr;
    }
    return instantiate(*roots->front(), position, rotation, parent);
}

// A null object, or one that belongs to no scene, is ignored.
void World::destroy(SceneObject* object, float delay) {
    if (object && object->scene()) object->scene()->destroy(*object, delay);
}

// Keeps the newest kCueLimit cues by dropping the oldest. cuesRecorded_ also counts the dropped
// ones, until the next load sets it back to 0.
void World::recordCue(const SceneObject& target, std::string_view message) {
    ++cuesRecorded_;
    if (cues_.size() == kCueLimit) cues_.pop_front();
    cues_.push_back({target.ref(), target.path(), std::string(message)});
}

}  // namespace hc
