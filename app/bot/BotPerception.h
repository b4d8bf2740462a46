#pragma once
// The built-in player's eyes and ears: turns what the screen and the main
// camera show into a BotView. It reads only what is drawn or heard (screen
// elements, visual hints through the camera, 3D texts, played sounds, the
// advert and exit panels) and never a game component's state.
#include <cstddef>
#include <optional>
#include <vector>

#include "app/bot/BotLookBook.h"
#include "app/bot/BotView.h"

namespace hc {

class World;
class Scene;
class SceneObject;
class ScreenRect;
class PhysicsScene;

class BotPerception {
public:
    explicit BotPerception(const BotLookBook& book = BotLookBook::standard()) : book_(book) {}

    // What the player sees and hears after the frame just run.
    [[nodiscard]] BotView look(World& world);

private:
    struct Lens;
    // The main camera's lens (and the view's eye), or none without a camera.
    [[nodiscard]] static std::optional<Lens> lensOf(BotView& view);
    static void lookAtElement(const SceneObject& o, const ScreenRect& rect, BotView& view);
    void lookAtThing(const SceneObject& thing, const Lens& lens, const PhysicsScene& physics, BotView& view) const;
    void listen(World& world, BotView& view);

    const BotLookBook& book_;
    std::uint64_t frames_ = 0;
    const Scene* heardScene_ = nullptr;
    std::size_t heard_ = 0;
};

}  // namespace hc
