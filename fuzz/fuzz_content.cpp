// Fuzzes the content loader with arbitrary JSON text: every input must give
// objects and/or a list of errors, never a crash or a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/ContentLoader.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One world for the whole run (services and templates some fields look up).
    static const std::unique_ptr<hc::World> world = [] {
        hc::WorldOptions options;
        return std::make_unique<hc::World>(options);
    }();
    hc::Scene scene(world.get(), "fuzz", -1, false);
    hc::ContentLoader loader(&world->templates());
    (void)loader.loadText(scene, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    scene.tearDown();
    return 0;
}
