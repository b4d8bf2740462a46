#include "aircombat/GameUI.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<GameUI> registration("GameUI", [](ClassBuilder<GameUI>& c) {
    c.flag("count", &GameUI::count);
});

}  // namespace
}  // namespace hc
