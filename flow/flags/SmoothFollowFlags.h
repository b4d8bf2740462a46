#pragma once
// The class-level flags of SmoothFollow: the camera-view requests of the openings and failures.
// SmoothFollow registers them as "SmoothFollow.field" and derives from this struct, so
// SmoothFollow::name and SmoothFollowFlags::name are the same flag; a component of another folder
// that reads or writes one includes this header, not the class itself.

namespace hc {

struct SmoothFollowFlags {
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Request: cleared to switch to camera view 1; set true again once switched.
    static inline bool changecam1 = true;
    // Request: cleared to switch to camera view 2; set true again once switched.
    static inline bool changecam2 = true;
    // Request: cleared to switch to camera view 3; stays cleared, holding the camera on that view.
    static inline bool changecam3 = true;
    // Request: cleared to switch to camera view 4; set true again once switched.
    static inline bool changecam4 = true;
    // Request: cleared to switch to camera view 5; set true again once switched.
    static inline bool changecam5 = true;
};

}  // namespace hc
