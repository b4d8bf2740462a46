/*
 * Names what a drawn figure is from its shape, height and colour alone. The table lists known
 * looks, each with a colour tolerance and a height range, and classify picks the fitting look
 * nearest in colour. Capsules and boxes that fit no look fall through to plain size rules, and
 * whatever is left stays Unknown.
 */
#include "app/bot/BotLookBook.h"

#include <cmath>
#include <limits>

#include "app/bot/BotDuel.h"

namespace hc {

namespace {

using S = VisualHint::Shape;

// How the templates draw what matters to a player.
constexpr LookEntry kStandard[] = {
    {FigureKind::Hero, S::Capsule, {0.15f, 0.3f, 0.85f, 1}, 0.12f, 1.2f, 3.0f},
    {FigureKind::Citizen, S::Capsule, {0.1f, 0.6f, 0.58f, 1}, 0.12f, 1.0f, 2.6f},  // passengers
    {FigureKind::Enemy, S::Capsule, {0.8f, 0.2f, 0.15f, 1}, 0.25f, 1.0f, 4.0f},
    {FigureKind::Enemy, S::Capsule, {0.45f, 0.1f, 0.5f, 1}, 0.15f, 1.0f, 5.0f},     // ten-life monsters
    {FigureKind::Enemy, S::Capsule, {0.55f, 0.15f, 0.15f, 1}, 0.1f, 1.0f, 4.0f},    // the openings' attackers
    {FigureKind::Enemy, S::Capsule, {0.1f, 0.16f, 0.42f, 1}, 0.1f, 1.0f, 4.0f},     // the police of the yard
    {FigureKind::Unknown, S::Capsule, {0.35f, 0.1f, 0.08f, 1}, 0.12f, 0.0f, 5.0f},  // a fallen enemy
    // A duel fighter: fought with the duel punch alone (BotDuel), never a target for beams or strikes.
    {FigureKind::Unknown, S::Capsule, BotDuel::kFighterColour, BotDuel::kFighterTolerance, 1.0f, 2.6f},
    {FigureKind::Traffic, S::Box, {0.85f, 0.75f, 0.1f, 1}, 0.25f, 0.8f, 3.5f},
    {FigureKind::Traffic, S::Box, {0.1f, 0.15f, 0.5f, 1}, 0.15f, 0.8f, 3.5f},  // police cars
    {FigureKind::Car, S::Box, {0.8f, 0.1f, 0.3f, 1}, 0.15f, 0.8f, 2.5f},
    {FigureKind::Cash, S::Sphere, {1.0f, 0.85f, 0.1f, 1}, 0.2f, 0.2f, 0.8f},
    {FigureKind::Cash, S::Box, {0.2f, 0.7f, 0.25f, 1}, 0.2f, 0.2f, 0.6f},  // bank notes
    {FigureKind::Building, S::Box, {0.6f, 0.6f, 0.62f, 1}, 0.45f, 3.0f, 1e9f},
};

// Straight-line distance over red, green and blue; alpha does not count. Table tolerances are in
// this unit, where black to white is about 1.73.
float distance(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

}  // namespace

const BotLookBook& BotLookBook::standard() {
    static const BotLookBook book{std::span<const LookEntry>(kStandard)};
    return book;
}

FigureKind BotLookBook::classify(VisualHint::Shape shape, const Vec3& extent, const Color& color) const {
    FigureKind best = FigureKind::Unknown;
    bool matched = false;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const LookEntry& e : entries_) {
        if (e.shape != shape || extent.y < e.minHeight || extent.y > e.maxHeight) continue;
        const float d = distance(e.color, color);
        // Looks overlap, so the nearest colour decides: a 3.2 m box coloured (0.75, 0.7, 0.3) is
        // 0.23 from yellow traffic and 0.37 from a building, both within tolerance, and becomes
        // Traffic. On a tie the earlier entry stays.
        if (d <= e.tolerance && d < bestDistance) {
            bestDistance = d;
            best = e.kind;
            matched = true;
        }
    }
    // A match may itself be Unknown, as for a fallen enemy or a duel fighter; without this return
    // the next rule would turn a 1.8 m one into a Citizen.
    if (matched) return best;
    if (shape == S::Capsule && extent.y >= 1.0f && extent.y <= 2.6f) return FigureKind::Citizen;
    if (shape == S::Box && extent.y >= 3.0f && std::fmax(extent.x, extent.z) >= 3.0f) return FigureKind::Building;
    return best;
}

}  // namespace hc
