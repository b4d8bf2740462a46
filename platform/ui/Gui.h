#pragma once
// The immediate-mode GUI pass: components draw labels and buttons from
// onGui. Headless runs record what was drawn this frame; the window front-end
// draws it. A skin gives label alignment and font size.
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Service.h"

namespace hc {

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin top-left (as GUI code writes them)
};

struct GuiSkin {
    std::string alignment = "upper-left";  // upper-left, upper-center, middle-center, ...
    int fontSize = 14;
    Color color{1, 1, 1, 1};
};

class Gui : public Service {
public:
    explicit Gui(World& world);
    GuiSkin skin;

    // Draws a label this frame.
    void label(const GuiRect& rect, const std::string& text);
    // Draws a button; true when it was clicked this frame (pointer up inside it).
    bool button(const GuiRect& rect, const std::string& text);

    struct Item {
        GuiRect rect;
        std::string text;
        GuiSkin skin;
        bool isButton = false;
    };
    // What the GUI pass drew during the last frame.
    [[nodiscard]] const std::vector<Item>& drawn() const { return lastFrame_; }

    void beginFrame(World&) override;
    void endFrame(World&) override;

private:
    World& world_;
    std::vector<Item> current_, lastFrame_;
};

}  // namespace hc
