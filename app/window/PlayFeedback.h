#pragma once
// What the window shows and plays in answer to the game, watched once a frame:
// the hero losing health (a red edge on the screen and a hurt sound), blows
// and beams landing on someone (a short flash on the figure struck), and cash
// picked up (a rising "+N" and the store's cash total). It only reads the
// game; nothing in the game reads it.
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace hc {

class Scene;
class SceneObject;
class World;

class PlayFeedback {
public:
    // Once a frame, after the game's frame has run.
    void update(World& world);

    // How strongly the screen's edge shows the hero's hurt (0 none .. 1 just hurt).
    [[nodiscard]] float hurt() const;
    // Whether a hurt sound is due this frame (at most one every few tenths of a second while he bleeds).
    [[nodiscard]] bool hurtSound() const { return hurtSound_; }
    // How strongly the object of `serial` flashes as struck (0 .. 1).
    [[nodiscard]] float flash(std::uint64_t serial) const;
    // The whole thing `part` belongs to: up through the parents that are drawn too
    // (a wheel's car, a marker's enemy). A strike flashes the whole thing.
    [[nodiscard]] static const SceneObject& thingOf(const SceneObject& part);

    struct CashPop {
        int amount = 0;  // the last pick-up's worth
        float age = 0;   // seconds since it was picked up
        int total = 0;   // the cash the store holds
    };
    // The last cash pick-up while it is still worth showing.
    [[nodiscard]] std::optional<CashPop> cash() const;

    static constexpr float kFlashSeconds = 0.25f;
    static constexpr float kHurtSeconds = 0.6f;
    static constexpr float kCashSeconds = 5.f;

private:
    void reset(World& world);

    const Scene* scene_ = nullptr;
    int sceneIndex_ = -1;
    double now_ = 0;  // real seconds since the scene loaded
    std::optional<float> health_, duelBar_;
    double hurtAt_ = -1e9, hurtSoundAt_ = -1e9;
    bool hurtSound_ = false;
    std::unordered_map<std::uint64_t, int> lives_;      // enemy life by object serial
    std::unordered_map<std::uint64_t, double> struck_;  // when each object was last struck
    std::optional<int> cash_;
    int cashGain_ = 0;
    double cashAt_ = -1e9;
};

}  // namespace hc
