#pragma once
// Program-wide engine services (input, sound, adverts, device, ...). Each
// service class registers itself once; every World creates one instance of
// each, reachable through World::service<T>(), and calls its hooks at fixed
// points of the frame (see World.h for the order).
#include <functional>
#include <memory>
#include <vector>

namespace hc {

class World;
class Scene;

class Service {
public:
    virtual ~Service() = default;
    // Start of a frame, before any component hook (input latching, event delivery).
    virtual void beginFrame(World&) {}
    // After the per-frame step, before sequences resume (systems that move objects).
    virtual void afterFrameStep(World&, float /*scaledDt*/) {}
    // End of the frame, after the GUI pass (per-frame input state cleared).
    virtual void endFrame(World&) {}
    // A new scene has been loaded and its objects entered.
    virtual void sceneLoaded(World&, Scene&) {}
};

struct ServiceEntry {
    const void* key;
    int order;  // lower runs first in each hook
    std::function<std::unique_ptr<Service>(World&)> create;
};

class ServiceRegistry {
public:
    static ServiceRegistry& instance();
    void add(ServiceEntry e);
    [[nodiscard]] const std::vector<ServiceEntry>& entries() const { return entries_; }

private:
    std::vector<ServiceEntry> entries_;
};

}  // namespace hc
