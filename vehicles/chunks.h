#pragma once
#include "platform/core/Component.h"

namespace hc {

// A fixed turret that fires missiles on a timer. The numbered classes chunks,
// chunks1 ... chunks8 and chunks35 ... chunks40 are identical copies; each is its
// own class so that each has its own fire request, and two turrets of the same
// class fire together.
// FIXME: behaviour comes with the tank and turret work; only the shared flags exist so far.
template <int N>
class ChunksFamily : public Component {
public:
    // --- shared game-state flags: one value per class for the whole program, kept across scene loads
    // Request: fire the next missile copy; set by the class's repeating routine, cleared once the missile is made.
    static inline bool chunkschk = false;
};

using chunks = ChunksFamily<0>;
using chunks1 = ChunksFamily<1>;
using chunks2 = ChunksFamily<2>;
using chunks3 = ChunksFamily<3>;
using chunks4 = ChunksFamily<4>;
using chunks5 = ChunksFamily<5>;
using chunks6 = ChunksFamily<6>;
using chunks7 = ChunksFamily<7>;
using chunks8 = ChunksFamily<8>;
using chunks35 = ChunksFamily<35>;
using chunks36 = ChunksFamily<36>;
using chunks37 = ChunksFamily<37>;
using chunks38 = ChunksFamily<38>;
using chunks39 = ChunksFamily<39>;
using chunks40 = ChunksFamily<40>;

}  // namespace hc
