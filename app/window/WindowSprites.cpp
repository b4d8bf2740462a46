/*
 * Turns a sprite name and a place on the window into ImGui draw-list shapes. Both entry points go
 * through one table that gives a name its look and base colour: spriteBase hands out the colour,
 * and paintSprite switches on the look. paintSprite does not apply the base itself, so a caller
 * fetches it first, tints it and passes the result in. Nothing is kept between calls; what is
 * drawn depends on the arguments alone, and shapes added later lie over earlier ones.
 */
#include "app/window/WindowSprites.h"

#include <algorithm>
#include <cmath>

namespace hc {

namespace {

constexpr float kPi = 3.14159265358979f;

// Packs a colour for ImGui with every channel clamped to 0..1, so callers may pass an alphaScale
// above 1 to make a detail more solid than a faint base: alpha 0.25 scaled by 2.2 gives 0.55, and
// anything past 1 stays at 1.
ImU32 rgba(const Color& c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f),
                                                 std::clamp(c.b, 0.f, 1.f), std::clamp(c.a * alphaScale, 0.f, 1.f)));
}

// `c` moved towards white (amount > 0) or black (amount < 0).
Color shade(const Color& c, float amount) {
    // The amount's sign picks the end and its size how far to go: a channel of 0.2 becomes 0.344
    // at 0.18 and 0.11 at -0.45. Alpha is left alone, and an amount of 0 changes nothing.
    const float t = std::fabs(amount), to = amount > 0 ? 1.f : 0.f;
    return {c.r + (to - c.r) * t, c.g + (to - c.g) * t, c.b + (to - c.b) * t, c.a};
}

enum class Look {
    None,       // nothing (empty or invisible)
    Flat,       // a plain rectangle
    Bar,        // a rounded bar with a sheen
    HealthBar,  // a bar with a heart at its left end
    Backing,    // the dark rounded plate behind a bar or a counter
    Panel,      // a dialog or menu plate with a rim
    Button,     // a rounded button, lighter at the top
    Round,      // a round action button
    Lock,       // a padlock
    Stick,      // a joystick's ring and knob
    Pedal,      // the two-way pad (forward / back)
    Disc,       // a filled disc (minimap, radar, marker dot)
    Ring,       // a circle outline (the minimap's frame)
    Arrow,      // a heading arrow pointing at the element's top edge
    Target,     // a counter plate with a cross-hair
    Flag,       // a destination marker
    Car,        // a car marker
    Helipad,    // a landing-pad marker
};

struct SpriteKind {
    std::string_view name;
    Look look;
    Color base;
};

// The colours here reach the screen only through spriteBase; paintSprite reads just the look. A
// new look needs its own case in paintSprite's switch as well as a row here.
constexpr SpriteKind kKinds[] = {
    {"", Look::Flat, {1, 1, 1, 1}},
    {"dim", Look::Flat, {0, 0, 0, 0.6f}},
    {"strip", Look::Flat, {1, 1, 1, 1}},
    {"bar", Look::Bar, {1, 1, 1, 1}},
    {"duelbar", Look::Bar, {1, 1, 1, 1}},
    {"cashbar", Look::Bar, {1, 0.8f, 0.15f, 1}},
    {"lifebar", Look::HealthBar, {1, 1, 1, 1}},
    {"lifebg", Look::Backing, {1, 1, 1, 1}},
    {"timebg", Look::Backing, {1, 1, 1, 1}},
    {"panel", Look::Panel, {0.12f, 0.14f, 0.2f, 0.92f}},
    {"menu", Look::Panel, {0.12f, 0.14f, 0.2f, 0.92f}},
    {"loading", Look::Panel, {0.12f, 0.14f, 0.2f, 1}},
    {"button", Look::Button, {0.2f, 0.4f, 0.75f, 1}},
    {"lock", Look::Lock, {0.3f, 0.3f, 0.3f, 0.85f}},
    {"joystick", Look::Stick, {1, 1, 1, 0.25f}},
    {"gearpad", Look::Pedal, {1, 1, 1, 0.25f}},
    {"minimap", Look::Disc, {1, 1, 1, 1}},
    {"mapcircle", Look::Disc, {1, 1, 1, 1}},
    {"radar", Look::Disc, {1, 1, 1, 1}},
    {"dot", Look::Disc, {1, 1, 1, 1}},
    {"enemydot", Look::Disc, {0.95f, 0.2f, 0.15f, 1}},
    {"fighterdot", Look::Disc, {0.95f, 0.95f, 0.9f, 1}},
    {"policedot", Look::Disc, {0.25f, 0.45f, 1, 1}},
    {"allydot", Look::Disc, {0.3f, 0.95f, 0.35f, 1}},
    {"mapframe", Look::Ring, {0.85f, 0.9f, 0.85f, 0.9f}},
    {"maparrow", Look::Arrow, {1, 1, 1, 1}},
    {"target", Look::Target, {0.1f, 0.1f, 0.14f, 0.65f}},
    {"destination", Look::Flag, {1, 0.85f, 0.1f, 1}},
    {"car", Look::Car, {0.3f, 0.75f, 1, 1}},
    {"helipad", Look::Helipad, {0.95f, 0.95f, 0.95f, 1}},
};

// Any other sprite is an action button (punch, kick, siren, ...).
constexpr SpriteKind kAction{"", Look::Round, {0.75f, 0.3f, 0.2f, 0.9f}};

// Linear search over the table, first match wins. It cannot fail: an unlisted or misspelt name
// comes back as the round action button. The reference is to a constant with static lifetime, so
// it may be kept.
const SpriteKind& kindOf(std::string_view sprite) {
    for (const SpriteKind& k : kKinds)
        if (k.name == sprite) return k;
    return kAction;
}

ImVec2 mid(ImVec2 a, ImVec2 b) { return ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f); }

// Two overlapping circles form the lobes and a triangle the point. Window y grows downwards, so
// the tip at plus 0.48 of the size is the lowest part.
void heart(ImDrawList& list, ImVec2 centre, float size, ImU32 col) {
    const float r = size * 0.28f;
    list.AddCircleFilled(ImVec2(centre.x - r * 0.9f, centre.y - r * 0.45f), r, col, 16);
    list.AddCircleFilled(ImVec2(centre.x + r * 0.9f, centre.y - r * 0.45f), r, col, 16);
    list.AddTriangleFilled(ImVec2(centre.x - r * 1.85f, centre.y - r * 0.2f),
                           ImVec2(centre.x + r * 1.85f, centre.y - r * 0.2f), ImVec2(centre.x, centre.y + size * 0.48f),
                           col);
}

// Each tick runs from 0.4 to 1.4 of the radius, crossing the ring and leaving the middle open.
void crossHair(ImDrawList& list, ImVec2 c, float r, ImU32 col) {
    list.AddCircle(c, r, col, 20, 2);
    list.AddLine(ImVec2(c.x - r * 1.4f, c.y), ImVec2(c.x - r * 0.4f, c.y), col, 2);
    list.AddLine(ImVec2(c.x + r * 0.4f, c.y), ImVec2(c.x + r * 1.4f, c.y), col, 2);
    list.AddLine(ImVec2(c.x, c.y - r * 1.4f), ImVec2(c.x, c.y - r * 0.4f), col, 2);
    list.AddLine(ImVec2(c.x, c.y + r * 0.4f), ImVec2(c.x, c.y + r * 1.4f), col, 2);
}

}  // namespace

Color spriteBase(std::string_view sprite) { return kindOf(sprite).base; }

void paintSprite(ImDrawList& list, std::string_view sprite, const SpriteArea& area, const Color& colour, float fill,
                 Vec2 stick) {
    fill = std::clamp(fill, 0.f, 1.f);
    // Most looks are laid out from these upright bounds; only Flat and Arrow read the four
    // corners, so only those two follow an element's rotation.
    const ImVec2 min = area.min, max = area.max;
    const float w = max.x - min.x, h = max.y - min.y;
    const ImVec2 centre = mid(min, max);
    const float radius = std::min(w, h) * 0.5f;
    const ImU32 col = rgba(colour);
    // Partly filled: only the left part shows.
    const bool clipped = fill < 1;
    // Shapes are still laid out at full size and merely cut, so rounding and sheen don't squeeze
    // as a bar empties: 200 px wide at fill 0.25 shows the left 50 px. The last argument
    // intersects with the clip already set, so the caller's limits still hold.
    if (clipped) list.PushClipRect(min, ImVec2(min.x + w * fill, max.y), true);
    switch (fill > 0 && colour.a > 0 ? kindOf(sprite).look : Look::None) {
        case Look::None: break;
        case Look::Flat: {
            const auto& c = area.corners;
            list.AddQuadFilled(c[0], c[1], c[2], c[3], col);
            break;
        }
        case Look::Bar:
        case Look::HealthBar: {
            // Half the height gives full round ends, capped at 8 px: a 12 px bar gets 6, a 40 px
            // bar 8.
            const float round = std::min(h * 0.5f, 8.f);
            list.AddRectFilled(min, max, col, round);
            list.AddRectFilled(ImVec2(min.x + 2, min.y + 2), ImVec2(max.x - 2, min.y + h * 0.42f),
                               rgba(shade(colour, 0.35f), 0.55f), round * 0.6f);
            break;
        }
        case Look::Backing: list.AddRectFilled(min, max, col, std::min(h * 0.5f, 10.f)); break;
        case Look::Panel:
            list.AddRectFilled(min, max, col, 10);
            // The rim is inset by 1 px because its 2 px stroke is centred on the path; this keeps
            // it within the plate.
            list.AddRect(ImVec2(min.x + 1, min.y + 1), ImVec2(max.x - 1, max.y - 1), rgba(shade(colour, 0.25f), 0.8f),
                         10, 0, 2);
            break;
        case Look::Button: {
            const float round = std::min(radius, 10.f);
            list.AddRectFilled(min, max, col, round);
            list.AddRectFilled(ImVec2(min.x + 2, min.y + 2), ImVec2(max.x - 2, min.y + h * 0.45f),
                               rgba(shade(colour, 0.18f), 0.7f), round);
            list.AddRect(min, max, rgba(shade(colour, -0.45f)), round, 0, 2);
            break;
        }
        case Look::Round: {
            // Round when square, a pill otherwise.
            list.AddRectFilled(min, max, col, radius);
            // Inset and corner radius shrink by the same 3 px, which keeps the rim parallel to the
            // edge round the corners.
            list.AddRect(ImVec2(min.x + 3, min.y + 3), ImVec2(max.x - 3, max.y - 3), rgba(shade(colour, 0.4f), 0.8f),
                         radius - 3, 0, 3);
            break;
        }
        case Look::Lock: {
            const ImU32 metal = rgba(shade(colour, 0.55f), 1);
            list.AddRectFilled(min, max, col, 6);
            const float s = std::min(w, h) * 0.45f;
            const ImVec2 body0(centre.x - s * 0.5f, centre.y - s * 0.05f),
                body1(centre.x + s * 0.5f, centre.y + s * 0.6f);
            // With y downwards, the angles from pi to two pi sweep the upper half of the circle,
            // making the shackle stand on top of the body.
            list.PathArcTo(ImVec2(centre.x, body0.y), s * 0.32f, kPi, 2 * kPi, 16);
            list.PathStroke(metal, 0, std::max(2.f, s * 0.12f));
            list.AddRectFilled(body0, body1, metal, s * 0.1f);
            // The keyhole is painted in the plate's own colour, so it reads as a hole through the
            // metal.
            list.AddCircleFilled(ImVec2(centre.x, body0.y + s * 0.3f), s * 0.08f, rgba(colour, 1), 10);
            break;
        }
        case Look::Stick: {
            list.AddCircleFilled(centre, radius, col, 40);
            list.AddCircle(centre, radius - 1, rgba(shade(colour, 0.5f), 1.6f), 40, 2);
            // Each axis is clamped on its own. The stick's y points up and the window's down,
            // hence the minus below; fully right, the knob's centre sits 0.55 of the radius out
            // and its edge at 0.93, still inside the ring.
            const Vec2 d(std::clamp(stick.x, -1.f, 1.f), std::clamp(stick.y, -1.f, 1.f));
            const ImVec2 knob(centre.x + d.x * radius * 0.55f, centre.y - d.y * radius * 0.55f);
            list.AddCircleFilled(knob, radius * 0.38f, rgba(shade(colour, 0.3f), 2.2f), 32);
            list.AddCircle(knob, radius * 0.38f, rgba(shade(colour, 0.6f), 2.5f), 32, 2);
            break;
        }
        case Look::Pedal: {
            list.AddRectFilled(min, max, col, std::min(w, h) * 0.3f);
            const ImU32 mark = rgba(shade(colour, 0.6f), 2.5f);
            const float a = std::min(w, h) * 0.22f;
            // Arrowheads pointing up and down, each starting 12% of the height in from its edge;
            // the second is the first turned by half a turn.
            list.AddTriangleFilled(ImVec2(centre.x, min.y + h * 0.12f), ImVec2(centre.x - a, min.y + h * 0.12f + a),
                                   ImVec2(centre.x + a, min.y + h * 0.12f + a), mark);
            list.AddTriangleFilled(ImVec2(centre.x, max.y - h * 0.12f), ImVec2(centre.x + a, max.y - h * 0.12f - a),
                                   ImVec2(centre.x - a, max.y - h * 0.12f - a), mark);
            break;
        }
        // The radius in pixels doubles as the segment count, within limits: a 5 px dot uses 8, a
        // 30 px disc 30, a 200 px one 64.
        case Look::Disc: list.AddCircleFilled(centre, radius, col, std::clamp(static_cast<int>(radius), 8, 64)); break;
        case Look::Ring: list.AddCircle(centre, radius - 2, col, 64, std::max(2.f, radius * 0.05f)); break;
        case Look::Arrow: {
            // The tip on the middle of the top edge: the element's rotation turns it.
            const auto& c = area.corners;
            const ImVec2 tip = mid(c[1], c[2]), back = mid(c[0], c[3]);
            // The notch lies 30% of the way from the bottom edge to the tip, 6 px up on a 20 px
            // arrow. That makes the outline concave, so it is filled as two triangles sharing the
            // line from tip to notch.
            const ImVec2 notch(back.x + (tip.x - back.x) * 0.3f, back.y + (tip.y - back.y) * 0.3f);
            list.AddTriangleFilled(tip, c[0], notch, col);
            list.AddTriangleFilled(tip, notch, c[3], col);
            break;
        }
        case Look::Target:
            list.AddRectFilled(min, max, col, std::min(h * 0.5f, 10.f));
            // Placed in the square at the plate's left end, which leaves the rest clear. Its ticks
            // reach 1.4 * 0.24, about 0.34 of the height, from the centre, so they stay on the
            // plate. The red is fixed and ignores the colour passed in.
            crossHair(list, ImVec2(min.x + h * 0.5f, centre.y), h * 0.24f, IM_COL32(235, 70, 60, 255));
            break;
        case Look::Flag: {
            const float s = radius;
            list.AddLine(ImVec2(centre.x - s * 0.4f, centre.y + s), ImVec2(centre.x - s * 0.4f, centre.y - s), col, 2);
            list.AddTriangleFilled(ImVec2(centre.x - s * 0.4f, centre.y - s), ImVec2(centre.x + s, centre.y - s * 0.5f),
                                   ImVec2(centre.x - s * 0.4f, centre.y), col);
            break;
        }
        case Look::Car:
            // Half as wide as the shorter side but the full height of the bounds: a 20 px square
            // gives a body 10 by 20.
            list.AddRectFilled(ImVec2(centre.x - radius * 0.5f, min.y), ImVec2(centre.x + radius * 0.5f, max.y), col,
                               radius * 0.3f);
            break;
        case Look::Helipad:
            list.AddCircle(centre, radius - 1, col, 24, 2);
            list.AddLine(ImVec2(centre.x - radius * 0.35f, centre.y - radius * 0.45f),
                         ImVec2(centre.x - radius * 0.35f, centre.y + radius * 0.45f), col, 2);
            list.AddLine(ImVec2(centre.x + radius * 0.35f, centre.y - radius * 0.45f),
                         ImVec2(centre.x + radius * 0.35f, centre.y + radius * 0.45f), col, 2);
            list.AddLine(ImVec2(centre.x - radius * 0.35f, centre.y), ImVec2(centre.x + radius * 0.35f, centre.y), col,
                         2);
            break;
    }
    // Must match the push above under the same condition, which is why the cases break instead of
    // returning. It also comes before the heart, which would otherwise be cut off with the empty
    // part of the bar.
    if (clipped) list.PopClipRect();
    // Looks the sprite up afresh, because the switch takes an empty bar as None and the heart
    // should remain at fill 0. It is 1.5 times the bar's height but at least 14 px, so 8 px gives
    // 14 and 20 px gives 30, and it overhangs the left end.
    if (kindOf(sprite).look == Look::HealthBar)
        heart(list, ImVec2(min.x + h * 0.1f, centre.y), std::max(h * 1.5f, 14.f), IM_COL32(240, 60, 80, 255));
}

}  // namespace hc
