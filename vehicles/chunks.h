#pragma once
// A fixed turret that fires missiles on a timer. The numbered classes chunks,
// chunks1 ... chunks8 and chunks35 ... chunks40 share this one implementation;
// each is its own class so that each has its own fire request, and all
// turrets of one class fire together.
//
// The cycle: the re-arm timer `BulletsFake` waits the class's re-arm time and
// raises the class's `chunkschk`; on the next frame every turret of the class
// makes a missile copy at its muzzle (alive 0.1 s; the first group flies it 1
// unit a frame) and starts its timer again. A turret starts its timer itself
// when it starts, so the first missile leaves one re-arm time after the
// turret is switched on.
#include <cstdint>

#include "platform/core/Component.h"

namespace hc {

// Group 0 (chunks, chunks1, chunks2): missiles fly, re-arm 2.5 s.
// Group 1 (the others): missiles stay at the muzzle, re-arm 3 s.
constexpr bool chunksMissileFlies(int n) { return n <= 2; }
constexpr float chunksRearmSeconds(int n) { return n <= 2 ? 2.5f : 3.0f; }

template <int N>
class ChunksFamily : public Component {
public:
    // --- shared game-state flags: one value per class for the whole program, kept across scene loads
    // Request: fire the next missile copy; set by the class's re-arm timer, cleared once the missile is made.
    static inline bool chunkschk = false;

    static constexpr float kMissileSeconds = 0.1f;  // life of a missile copy
    static constexpr float kMissileStep = 1;        // units per frame (first group)

    TemplateRef Missile;   // the missile template
    ObjectRef MissilePos;  // the muzzle
    ObjectRef bullet;      // the current missile copy

    void onStart() override;
    void onFrame() override;
    Sequence BulletsFake();

private:
    // The frame in which this class's request was taken: every turret of the class fires in it.
    static inline std::uint64_t firingFrame_ = 0;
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
