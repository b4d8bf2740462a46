#pragma once
#include "platform/core/Component.h"
#include "platform/core/ObjectRef.h"

namespace hc {

// The radar map centred on the hero (or the vehicle he is in), placing markers by
// direction and scaled distance; there is one per scene.
// FIXME: behaviour comes with the minimap work; only the shared flags exist so far.
class MapCanvasController : public Component {
public:
    // --- shared game-state flags: one value for the whole program, kept across scene loads
    // The scene's one minimap controller, found on first request.
    static inline ObjectRef _instance;
};

}  // namespace hc
