#pragma once
// The built-in player's eyes and ears: turns what the screen and the main
// camera show into a BotView. It reads only what is drawn or heard (screen
// elements, visual hints through the camera, 3D texts, played sounds, the
// advert and exit panels) and never a game component's state.
#include <cstddef>
#include <vector>

#include "app/bot/BotLookBook.h"
#include "app/bot/BotView.h"

namespace hc {

class World;
class Scene;
class SceneObject;

class BotPerception {
public:
    explicit BotPerception(const BotLookBook& book = BotLookBook::standard()) : book_(book) {}

    // What the player sees and hears after the frame just run.
    [[nodiscard]] BotView look(World& world);

private:
    void lookAtScreen(const std::vector<SceneObject*>& objects, BotView& view) const;
    void lookAtStreet(World& world, const std::vector<SceneObject*>& objects, BotView& view) const;
    void listen(World& world, BotView& view);

    const BotLookBook& book_;
    std::uint64_t frames_ = 0;
    const Scene* heardScene_ = nullptr;
    std::size_t heard_ = 0;
};

}  // namespace hc
