#pragma once
// The touch-joystick kit: named joysticks with axes -1..1. While one is held
// the kit sends a move event every frame; letting go sends one move-end
// event. Components subscribe to the events; driver components configured in
// content let the kit move the hero, the car, the helicopter and the tank.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/ObjectRef.h"
#include "platform/Service.h"

namespace hc {

struct JoystickEvent {
    std::string name;
    Vec2 axes{0};  // x right, y up, each -1..1
};

class JoystickKit : public Service {
public:
    explicit JoystickKit(World& world);
    using Handler = std::function<void(const JoystickEvent&)>;

    // Subscribes `owner` to move / move-end events; returns a token for unsubscribe.
    // Handlers of owners that are no longer active and enabled are skipped.
    int onMove(const Component* owner, Handler h);
    int onMoveEnd(const Component* owner, Handler h);
    void unsubscribe(int token);

    // Holds joystick `name` at `axes` (clamped to -1..1) from the next frame on.
    void hold(const std::string& name, Vec2 axes);
    // Lets the joystick go: one move-end event next frame, then axes 0.
    void release(const std::string& name);
    [[nodiscard]] Vec2 axes(const std::string& name) const;
    [[nodiscard]] bool held(const std::string& name) const;

    void beginFrame(World&) override;
    void sceneLoaded(World&, Scene&) override;

private:
    struct Sub {
        int token;
        const Component* owner;
        ObjectRef object;
        Handler handler;
        bool moveEnd;
    };
    struct Stick {
        Vec2 axes{0};
        bool held = false;
        bool releasing = false;
    };
    void dispatch(const JoystickEvent& e, bool moveEnd);
    std::vector<Sub> subs_;
    std::map<std::string, Stick> sticks_;
    int nextToken_ = 1;
};

}  // namespace hc
