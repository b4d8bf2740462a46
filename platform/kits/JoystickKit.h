#pragma once
// The touch-joystick kit: named joysticks with axes -1..1. While one is held
// the kit sends a move event every frame; letting go sends one move-end
// event. Components subscribe to the events; driver components configured in
// content let the kit move the hero, the car, the helicopter and the tank.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/ComponentRef.h"
#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace hc {

// What a joystick reports with each move and move-end event.
struct StickEvent {
    std::string name;
    Vec2 axes{0};  // x right, y up, each -1..1
};

class JoystickKit : public Service {
public:
    explicit JoystickKit(World& world);
    using Handler = std::function<void(const StickEvent&)>;

    // Subscribes `owner` to move / move-end events; returns a token for unsubscribe.
    // Handlers of owners that are no longer active and enabled are skipped;
    // those of removed owners are dropped (never called). A null owner is an
    // unowned subscription (always called; the caller keeps the handler valid).
    // Subscribing and unsubscribing from inside a handler is safe; a new
    // subscription hears from the next event on.
    int onMove(const Component* owner, Handler h);
    int onMoveEnd(const Component* owner, Handler h);
    void unsubscribe(int token);

    // Holds joystick `name` at `axes` (clamped to -1..1) from the next frame on:
    // one move event every frame, in beginFrame (after Input), until released.
    void hold(const std::string& name, Vec2 axes);
    // Lets the joystick go: one move-end event (axes 0) next frame, then axes 0.
    // A stick held and released between two frames still sends one move first.
    void release(const std::string& name);
    [[nodiscard]] Vec2 axes(const std::string& name) const;
    [[nodiscard]] bool held(const std::string& name) const;
    // The sticks held now or from the next frame on, by name.
    [[nodiscard]] std::vector<std::string> heldSticks() const;

    void beginFrame(World&) override;
    // Drops the subscriptions of components not in the new scene and lets
    // every stick go (no move-end event).
    void sceneLoaded(World&, Scene&) override;

private:
    struct Sub {
        int token;
        ComponentRef<const Component> owner;  // empty: not owned by a component
        Handler handler;
        bool moveEnd;
    };
    struct Stick {
        Vec2 axes{0};
        bool held = false;
        bool releasing = false;
        Vec2 target{0};  // axes of a hold not yet applied
        bool holdQueued = false;
    };
    void dispatch(const StickEvent& e, bool moveEnd);
    int subscribe(const Component* owner, Handler h, bool moveEnd);
    void prune();
    int dispatching_ = 0;
    std::vector<Sub> subs_;
    std::map<std::string, Stick> sticks_;
    int nextToken_ = 1;
};

}  // namespace hc
