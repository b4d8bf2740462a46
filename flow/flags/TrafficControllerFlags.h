#pragma once
// The class-level flags of TrafficController: the bullet hits the traffic may still take.
// TrafficController registers them as "TrafficController.field" and derives from this struct, so
// TrafficController::name and TrafficControllerFlags::name are the same flag; a component of
// another folder that reads or writes one includes this header, not the class itself.

namespace hc {

struct TrafficControllerFlags {
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Bullet hits the traffic as a whole may still take; 0 or less destroys it and fails
    // the level (read by the hero's health every frame). 0 at program load; set to 3 by
    // every TrafficController when it starts (a car started later revives the count for
    // all); lowered by 1 on each contact of a traffic car with an object tagged "Bullet".
    static inline int trafficlife = 0;
};

}  // namespace hc
