#pragma once
// What the built-in player perceives in one frame: the screen's elements, the
// figures the main camera shows, the texts in the street and the sounds just
// heard. Built by BotPerception from the engine's read-only queries; the
// brain decides from this alone.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"

namespace hc {

// An axis-aligned screen rectangle in pixels, origin bottom-left.
struct ScreenBox {
    Vec2 min{0}, max{0};
    [[nodiscard]] Vec2 centre() const { return (min + max) * 0.5f; }
    [[nodiscard]] bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    [[nodiscard]] Vec2 size() const { return max - min; }
};

// One visible interface element (a panel, an image, a text, a button).
struct SeenElement {
    std::string name;  // the element's object name ("Play", "PauseLiL")
    std::string path;  // its place in the interface ("GUI/Heart/PauseLiL")
    ScreenBox box;
    float rotation = 0;  // degrees, as drawn (the minimap arrow turns)
    std::string label;   // the text shown on it ("" when none)
    bool hasImage = false;
    std::string sprite;
    Color color{};
    float fill = 1;          // how full a bar is drawn
    bool button = false;     // it can be pressed
    bool pressable = false;  // it reacts to a press now (not greyed out)
};

// What a figure looks like to the look book.
enum class FigureKind { Unknown, Hero, Enemy, Citizen, Traffic, Car, Cash, Building, Marker };

[[nodiscard]] const char* kindName(FigureKind kind);

// One figure the main camera shows.
struct SeenFigure {
    std::uint64_t id = 0;  // stays the same while the same figure is in view (visual tracking)
    std::string name;      // what the story calls it
    Vec2 screen{0};        // pixel of its centre, origin bottom-left
    float depth = 0;       // distance along the view, m
    Vec3 place{0};         // where it stands, reconstructed from the screen point and depth
    VisualHint::Shape shape = VisualHint::Shape::None;
    Vec3 extent{1};  // its drawn size (shape size times the object's scale), m
    float yaw = 0;   // the way it is turned, degrees (boxes show it)
    Color color{};
    FigureKind kind = FigureKind::Unknown;
};

// A text floating in the street (3D text).
struct SeenText {
    std::string text;
    Vec2 screen{0};
    float depth = 0;
};

struct BotView {
    std::uint64_t frame = 0;  // frames seen so far
    double clock = 0;         // seconds the player has watched (unscaled)
    Vec2 screenSize{1280, 720};
    bool advertShowing = false;         // a full-screen advert covers everything
    bool exitDialog = false;            // the exit confirmation is up
    Vec3 eye{0};                        // where the view is taken from
    float viewYaw = 0;                  // which way the view looks, degrees about the vertical
    float halfWidthAngle = 48;          // degrees either side of viewYaw the screen's edges show
    bool hasView = false;               // a main camera shows the street
    std::vector<SeenElement> elements;  // in drawing order (later ones on top)
    std::vector<SeenFigure> figures;
    std::vector<SeenText> texts;
    std::vector<std::string> sounds;  // clips heard since the last view

    // The first element with this object name, or null.
    [[nodiscard]] const SeenElement* element(const std::string& name) const;
    // The first visible button whose label or name contains `word` (any case), or null.
    [[nodiscard]] const SeenElement* button(const std::string& word) const;
    // The first element whose label contains `word` (any case), or null.
    [[nodiscard]] const SeenElement* labelled(const std::string& word) const;
    // The image or button drawn on top at a screen point (texts let taps through), or null.
    [[nodiscard]] const SeenElement* topAt(Vec2 point) const;
    // Whether a tap at the centre of button `b` reaches it (nothing else drawn over it).
    [[nodiscard]] bool reachable(const SeenElement& b) const;
    // The first button a tap reaches whose label or name contains one of `words`
    // (and not `unless`, when given) and which reacts to a press now; null when none.
    [[nodiscard]] const SeenElement* pressable(std::initializer_list<const char*> words,
                                               const char* unless = nullptr) const;
    // Figures of one kind.
    [[nodiscard]] std::vector<const SeenFigure*> all(FigureKind kind) const;
    // The hero figure nearest the view's centre line, or null.
    [[nodiscard]] const SeenFigure* hero() const;
};

// Lower-case copy.
[[nodiscard]] std::string lowerCase(std::string text);
// Whether `text`, lower-cased, contains `word` (given in lower case), without copying either.
[[nodiscard]] bool containsFolded(std::string_view text, std::string_view word);

}  // namespace hc
