#include "app/HeadlessPlay.h"

#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace hc {

std::string HeadlessPlay::outcome(const Scene& scene) {
    for (const SceneObject* o : scene.allObjects()) {
        const Component* dialogs = o->getByName("GameDialogs");
        if (!dialogs) continue;
        for (const char* name : {"success", "failed", "timesup"}) {
            const FieldInfo* f = dialogs->classInfo().field(name);
            if (!f) continue;
            const Value v = f->get(*dialogs);
            if (!v.is<ObjectRef>()) continue;
            const SceneObject* shown = v.as<ObjectRef>().get();
            if (shown && shown->activeInHierarchy()) return name;
        }
        return "none";
    }
    return "none";
}

int HeadlessPlay::run(World& world, const PlayOptions& options, std::ostream& out) {
    constexpr double step = 1.0 / 60.0;
    const auto frames = static_cast<long long>(std::ceil(options.seconds / step - 1e-9));
    out << "scene " << world.sceneIndex() << " (" << world.scene().name() << "), " << options.seconds
        << " s headless\n";
    long long run = 0;
    for (; run < frames && !world.quitRequested(); ++run) world.frame(static_cast<float>(step));
    if (world.quitRequested()) out << "quit requested after " << run << " frame(s)\n";
    out << "outcome: " << outcome(world.scene()) << "\n";
    return 0;
}

}  // namespace hc
