#pragma once
// A traffic car on its route (driven by its CharterScript). Bullet hits on all
// traffic cars count together; once the traffic can take no more, every
// traffic car explodes, each once, and stops.
#include "flow/flags/TrafficControllerFlags.h"
#include "platform/core/Component.h"

namespace hc {

class TrafficController : public Component, public TrafficControllerFlags {
public:
    TemplateRef blast;         // explosion effect copied at the car for 2 s (content)
    bool trafficends = false;  // this car has exploded
    float dist = 0;            // kept for content; not used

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
