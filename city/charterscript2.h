#pragma once
// Route follower of the scripted walkers of mission openings and car missions:
// walks its route forward, then back through the same waypoints (a
// back-and-forth line), and vanishes at an end marker.
//
// Every frame a look-ahead ray of 3 units is cast forward from
// (position + frontoffSets). A collider named "boxend" ahead deactivates the
// walker's own object at once; anything else (or nothing) gives one route step.
#include "city/RouteWalker.h"

namespace hc {

class charterscript2 : public RouteWalker {
public:
    static constexpr float kLookAhead = 3;  // units

    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // Set false and 0 by every charterscript2 that starts (lifeBarChecker also on each
    // look-ahead hit); nothing reads them.
    static inline bool lifeBarChecker = false;
    static inline float timeSpawn = 0;

    void onStart() override;
    void onFrame() override;
};

}  // namespace hc
