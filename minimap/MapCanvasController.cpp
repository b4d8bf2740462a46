#include "minimap/MapCanvasController.h"

#include "platform/core/ClassRegistry.h"

namespace hc {
namespace {

const Registration<MapCanvasController> registration("MapCanvasController", [](ClassBuilder<MapCanvasController>& c) {
    c.flag("_instance", &MapCanvasController::_instance);
});

}  // namespace
}  // namespace hc
