#pragma once
// A traffic car on its route (driven by its CharterScript). Bullet hits on all
// traffic cars count together; once the traffic can take no more, every
// traffic car explodes, each once, and stops.
#include "platform/core/Component.h"

namespace hc {

class TrafficController : public Component {
public:
    TemplateRef blast;        // explosion effect copied at the car for 2 s (content)
    bool trafficends = false; // this car has exploded
    float dist = 0;           // kept for content; not used

    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Bullet hits the traffic as a whole may still take; 0 or less destroys it and fails
    // the level (read by the hero's health every frame). 0 at program load; set to 3 by
    // every TrafficController when it starts (a car started later revives the count for
    // all); lowered by 1 on each contact of a traffic car with an object tagged "Bullet".
    static inline int trafficlife = 0;

    // Seconds the explosion copy stays.
    static constexpr float kBlastSeconds = 2;

    void onStart() override;
    void onFrame() override;
    // A bullet hit: a contact with an object tagged "Bullet", or such an object
    // entering this one's trigger volume.
    void onContactBegin(const Contact& contact) override;
    void onTriggerEnter(const Contact& contact) override;
};

}  // namespace hc
