#pragma once
// The built-in player's knowledge of how things look: which shape, size and
// colour is the hero, an enemy, a citizen, a traffic car, a drivable car, a
// cash pick-up or a building. A person learns this from the opening and the
// first minutes of play; the bot is told. The entries follow the looks the
// templates give these things; a template that changes its look changes the
// table in BotLookBook.cpp too.
#include <span>

#include "app/bot/BotView.h"

namespace hc {

struct LookEntry {
    FigureKind kind;
    VisualHint::Shape shape;
    Color color;          // the colour it is drawn in
    float tolerance;      // largest colour distance (RGB, 0..1.73) still taken for it
    float minHeight = 0;  // drawn height range, m
    float maxHeight = 1e9f;
};

class BotLookBook {
public:
    // The table the game's templates follow.
    static const BotLookBook& standard();
    explicit BotLookBook(std::span<const LookEntry> entries) : entries_(entries) {}

    // What a figure of this shape, drawn size and colour is. Figures no entry
    // fits are Unknown, except upright capsules, which are taken for people
    // (citizens) so that nobody unknown is ever shot at.
    [[nodiscard]] FigureKind classify(VisualHint::Shape shape, const Vec3& extent, const Color& color) const;

private:
    std::span<const LookEntry> entries_;
};

}  // namespace hc
