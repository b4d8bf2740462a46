/*
 * Answers questions about one captured frame by scanning its element and figure lists, without
 * changing them. Tap targets are searched from the back of the element list, so what is drawn last
 * wins. The press query combines word matching with a hit test at the button's centre. Results
 * point into the view's own vectors, so they last only as long as those stay unchanged.
 */
#include "app/bot/BotView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace hc {

const char* kindName(FigureKind kind) {
    switch (kind) {
        case FigureKind::Hero: return "hero";
        case FigureKind::Enemy: return "enemy";
        case FigureKind::Citizen: return "citizen";
        case FigureKind::Traffic: return "traffic";
        case FigureKind::Car: return "car";
        case FigureKind::Cash: return "cash";
        case FigureKind::Building: return "building";
        case FigureKind::Marker: return "marker";
        case FigureKind::Unknown: break;
    }
    return "unknown";
}

std::string lowerCase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// `word` is compared as given, so a capital in it can never match; an empty `word` matches any
// text.
bool containsFolded(std::string_view text, std::string_view word) {
    if (word.size() > text.size()) return false;
    for (std::size_t at = 0; at + word.size() <= text.size(); ++at) {
        std::size_t i = 0;
        // The cast to unsigned char matters because std::tolower is undefined for negative char
        // values.
        while (i < word.size() &&
               std::tolower(static_cast<unsigned char>(text[at + i])) == static_cast<unsigned char>(word[i]))
            ++i;
        if (i == word.size()) return true;
    }
    return false;
}

const SeenElement* BotView::element(const std::string& name) const {
    for (const SeenElement& e : elements)
        if (e.name == name) return &e;
    return nullptr;
}

const SeenElement* BotView::button(const std::string& word) const {
    const std::string w = lowerCase(word);
    // Later elements are drawn on top; a player picks the one he sees.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->button) continue;
        if (containsFolded(it->label, w) || containsFolded(it->name, w)) return &*it;
    }
    return nullptr;
}

const SeenElement* BotView::labelled(const std::string& word) const {
    const std::string w = lowerCase(word);
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (!it->label.empty() && containsFolded(it->label, w)) return &*it;
    return nullptr;
}

const SeenElement* BotView::topAt(Vec2 point) const {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if ((it->hasImage || it->button) && it->box.contains(point)) return &*it;
    return nullptr;
}

// Compares addresses, so `b` must be an element of this view, not a copy. A hit on a descendant
// counts too; the added slash keeps "GUI/Play" from accepting "GUI/PlayMore".
bool BotView::reachable(const SeenElement& b) const {
    const SeenElement* top = topAt(b.box.centre());
    return top == &b || (top && top->path.rfind(b.path + "/", 0) == 0);
}

// Unlike button(), this passes `words` and `unless` on unfolded, so callers must write them in
// lower case. A covered match is skipped and the search goes on to elements drawn earlier.
const SeenElement* BotView::pressable(std::initializer_list<const char*> words, const char* unless) const {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->button || !it->pressable) continue;
        const std::string_view label = it->label, name = it->name;
        if (unless && (containsFolded(label, unless) || containsFolded(name, unless))) continue;
        bool match = false;
        for (const char* w : words)
            if (containsFolded(label, w) || containsFolded(name, w)) match = true;
        if (match && reachable(*it)) return &*it;
    }
    return nullptr;
}

std::vector<const SeenFigure*> BotView::all(FigureKind kind) const {
    std::vector<const SeenFigure*> out;
    for (const SeenFigure& f : figures)
        if (f.kind == kind) out.push_back(&f);
    return out;
}

// Only the horizontal offset counts: on a 1280-pixel screen, x = 600 is 40 off and beats x = 700,
// which is 60 off. On a tie the earlier figure stays.
const SeenFigure* BotView::hero() const {
    const SeenFigure* best = nullptr;
    float bestOff = std::numeric_limits<float>::infinity();
    for (const SeenFigure& f : figures) {
        if (f.kind != FigureKind::Hero) continue;
        const float off = std::fabs(f.screen.x - screenSize.x * 0.5f);
        if (off < bestOff) {
            bestOff = off;
            best = &f;
        }
    }
    return best;
}

}  // namespace hc
