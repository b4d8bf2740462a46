#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

// Control of the aircraft in air combat: touch or tilt steering, throttle and fire
// buttons, and the hits counted on the fifteen anti-aircraft targets.
// FIXME: behaviour comes with the aircraft control work; only the shared flags exist so far.
class PlayerController : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The aircraft's flight system component (on this object), taken when the component starts.
    static inline ObjectRef flight;
    // The on-screen steering area.
    static inline ObjectRef controllerTouch;
    // The on-screen speed slider (throttle strip).
    static inline ObjectRef sliceTouch;
    // Never changed; touch control passes its negation to the flight system, desktop control passes it as is.
    static inline bool SimpleControl = false;
    // Steering scheme, toggled by a button: true = tilt control, false = touch control.
    static inline bool Acceleration = false;
    // Saved copy of the flight system's direct-velocity setting.
    static inline bool directVelBack = false;
    // Hits taken by anti-aircraft target AA (count); at 1 its first life marker is hidden, at 3 to 9 the second.
    static inline int countlifeAA = 0;
    // Hits taken by anti-aircraft target AA1 (count).
    static inline int countlifeAA1 = 0;
    // Hits taken by anti-aircraft target AA2 (count).
    static inline int countlifeAA2 = 0;
    // Hits taken by anti-aircraft target AA3 (count).
    static inline int countlifeAA3 = 0;
    // Hits taken by anti-aircraft target AA4 (count).
    static inline int countlifeAA4 = 0;
    // Hits taken by anti-aircraft target AA5 (count).
    static inline int countlifeAA5 = 0;
    // Hits taken by anti-aircraft target AA6 (count).
    static inline int countlifeAA6 = 0;
    // Hits taken by anti-aircraft target AA7 (count).
    static inline int countlifeAA7 = 0;
    // Hits taken by anti-aircraft target AA8 (count).
    static inline int countlifeAA8 = 0;
    // Hits taken by anti-aircraft target AA9 (count).
    static inline int countlifeAA9 = 0;
    // Hits taken by anti-aircraft target AA10 (count).
    static inline int countlifeAA10 = 0;
    // Hits taken by anti-aircraft target AA11 (count).
    static inline int countlifeAA11 = 0;
    // Hits taken by anti-aircraft target AA12 (count).
    static inline int countlifeAA12 = 0;
    // Hits taken by anti-aircraft target AA13 (count).
    static inline int countlifeAA13 = 0;
    // Hits taken by anti-aircraft target AA14 (count).
    static inline int countlifeAA14 = 0;
};

}  // namespace hc
