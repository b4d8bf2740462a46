/*
 * Collects the labels and buttons requested during a frame and moves the list to lastFrame_ when
 * the frame ends. button() also answers at once whether the pointer came up inside its rectangle,
 * edges included.
 */
#include "platform/ui/Gui.h"

#include "platform/core/World.h"
#include "platform/services/Input.h"
#include "platform/ui/Screen.h"

namespace hc {

Gui::Gui(World& world) : world_(world) {}

void Gui::label(const GuiRect& rect, const std::string& text) { current_.push_back({rect, text, skin, false}); }

bool Gui::button(const GuiRect& rect, const std::string& text) {
    current_.push_back({rect, text, skin, true});
    const Input& input = world_.service<Input>();
    if (!input.pointerUp()) return false;
    // The pointer has its origin bottom-left, GUI rects top-left.
    const Vec2 p = input.pointerPosition();
    const float x = p.x;
    // On a screen 600 high, a pointer at y 580 becomes 20 from the top.
    const float y = static_cast<float>(world_.service<Screen>().height()) - p.y;
    return x >= rect.x && x <= rect.x + rect.width && y >= rect.y && y <= rect.y + rect.height;
}

void Gui::beginFrame(World&) { current_.clear(); }

void Gui::endFrame(World&) {
    lastFrame_ = std::move(current_);
    // A moved-from container has no guaranteed content, so it is emptied explicitly.
    current_.clear();
}

static const ServiceRegistration<Gui> guiRegistration(60);

}  // namespace hc
