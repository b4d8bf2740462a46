#include "app/window/WindowOverlay.h"
#include "app/window/ButtonKeys.h"
#include "app/window/PlayFeedback.h"
#include "app/window/WindowSprites.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/kits/JoystickKit.h"
#include "platform/services/AdService.h"
#include "platform/services/NativeBridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Gui.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/ScreenStack.h"
#include "platform/ui/WorldText.h"

namespace hc {

namespace {

constexpr const char* kExitPopup = "Exit the game?";

ImU32 colour(const Color& c, float alphaScale = 1) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alphaScale));
}

Color tinted(const Image& image) {
    const Color b = spriteBase(image.sprite), c = image.color;
    return {b.r * c.r, b.g * c.g, b.b * c.b, b.a * c.a};
}

// Where a text block sits inside its rectangle: 0 left/top, 0.5 centre, 1 right/bottom.
struct Align {
    float x = 0.5f, y = 0.5f;
};

// "upper-left", "middle-center", "lower-right", ... (as GUI skins write them).
Align skinAlign(std::string_view a) {
    Align r;
    r.y = a.starts_with("upper") ? 0.f : a.starts_with("lower") ? 1.f : 0.5f;
    r.x = a.ends_with("left") ? 0.f : a.ends_with("right") ? 1.f : 0.5f;
    return r;
}

// Draws `text` at `size` pixels, wrapped to and aligned within [min, max].
void drawText(ImDrawList& list, ImVec2 min, ImVec2 max, const std::string& text, float size, ImU32 col, Align align) {
    if (text.empty()) return;
    ImFont* font = ImGui::GetFont();
    const float wrap = std::max(1.f, max.x - min.x);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
    const ImVec2 at(min.x + (wrap - extent.x) * align.x, min.y + (max.y - min.y - extent.y) * align.y);
    list.AddText(font, size, at, col, text.c_str(), nullptr, wrap);
}

// Screen-space elements: corners in ImGui pixels (origin top-left), in the
// order bottom-left, top-left, top-right, bottom-right of the element.
class ElementPainter {
public:
    ElementPainter(ImDrawList& list, float screenHeight) : list_(list), height_(screenHeight) {}

    void begin(const ScreenRect& rect) {
        const std::array<Vec2, 4> c = rect.screenCorners();
        for (std::size_t i = 0; i < c.size(); ++i) corners_[i] = ImVec2(c[i].x, height_ - c[i].y);
        min_ = max_ = corners_[0];
        for (const ImVec2& p : corners_) {
            min_ = ImVec2(std::min(min_.x, p.x), std::min(min_.y, p.y));
            max_ = ImVec2(std::max(max_.x, p.x), std::max(max_.y, p.y));
        }
    }

    // The image's sprite in its colour, filled from its left edge to `fillAmount` of its width.
    void image(const Image& image, Vec2 stick) const {
        paintSprite(list_, image.sprite, SpriteArea{corners_, min_, max_}, tinted(image), image.fillAmount, stick);
    }

    // A clickable area over the element; true when it was clicked this frame.
    // Its bounds join `zones`, so the game does not see presses on it.
    bool button(const Button& button, bool hasImage, PointerZones& zones) const {
        zones.rects.push_back({min_.x, min_.y, max_.x, max_.y});
        const bool enabled = button.pressable();
        ImGui::SetCursorScreenPos(min_);
        ImGui::PushID(&button);
        ImGui::BeginDisabled(!enabled);
        const bool clicked = ImGui::InvisibleButton(
            "##press", ImVec2(std::max(1.f, max_.x - min_.x), std::max(1.f, max_.y - min_.y)));
        ImGui::EndDisabled();
        ImGui::PopID();
        if (!hasImage) quad(ImGui::GetColorU32(ImGuiCol_Button));
        // Rounded as the button pictures are.
        const float round = hasImage ? std::min(10.f, std::min(max_.x - min_.x, max_.y - min_.y) * 0.5f) : 0;
        if (!enabled) {
            list_.AddRectFilled(min_, max_, IM_COL32(40, 40, 40, 140), round);
        } else if (ImGui::IsItemActive()) {
            list_.AddRectFilled(min_, max_, IM_COL32(0, 0, 0, 70), round);
        } else if (ImGui::IsItemHovered()) {
            list_.AddRectFilled(min_, max_, IM_COL32(255, 255, 255, 60), round);
        }
        if (!hasImage)
            list_.AddPolyline(corners_.data(), 4, enabled ? IM_COL32(255, 255, 255, 120) : IM_COL32(90, 90, 90, 120),
                              ImDrawFlags_Closed, 1.f);
        return clicked && enabled;
    }

    void label(const Label& label, bool dimmed) const {
        const Align a{label.alignment == "left" ? 0.f : label.alignment == "right" ? 1.f : 0.5f, 0.5f};
        drawText(list_, min_, max_, label.text, label.fontSize, colour(label.color, dimmed ? 0.5f : 1.f), a);
    }

private:
    void quad(ImU32 col) const { list_.AddQuadFilled(corners_[0], corners_[1], corners_[2], corners_[3], col); }

    ImDrawList& list_;
    float height_;
    std::array<ImVec2, 4> corners_{};
    ImVec2 min_{}, max_{};
};

// Texts placed in the world, facing the camera: drawn at their projected
// point, as large as their character size looks from there.
void drawWorldTexts(World& world, ImDrawList& list) {
    const Camera* camera = Camera::viewing();
    if (!camera) return;
    const glm::mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float focal = display.y * 0.5f / std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    for (const WorldText* text : world.scene().findAll<WorldText>()) {
        const SceneObject* object = &text->object();
        if (!object->activeInHierarchy() || object->destroyed() || !text->enabled() || text->text.empty()) continue;
        const glm::vec4 clip = viewProjection * glm::vec4(object->position(), 1);
        if (clip.w <= 0.01f) continue;  // behind the camera
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        if (std::fabs(ndc.x) > 1.5f || std::fabs(ndc.y) > 1.5f || ndc.z > 1) continue;
        const float size = std::clamp(text->characterSize * focal / clip.w, 6.f, 160.f);
        const ImVec2 at((ndc.x * 0.5f + 0.5f) * display.x, (0.5f - ndc.y * 0.5f) * display.y);
        const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(size, FLT_MAX, 0, text->text.c_str());
        const ImVec2 min(at.x - extent.x * 0.5f, at.y - extent.y * 0.5f);
        list.AddText(ImGui::GetFont(), size, ImVec2(min.x + 1, min.y + 1), IM_COL32(0, 0, 0, 160), text->text.c_str());
        list.AddText(ImGui::GetFont(), size, min, colour(text->color), text->text.c_str());
    }
}

// Every active screen-space element, stacked as ScreenStack says; returns the
// scene index of the button clicked, if any.
int drawElements(World& world, ImDrawList& list, PointerZones& zones) {
    const float height = static_cast<float>(world.service<Screen>().height());
    const std::vector<ScreenElement> entries = stackScreenElements(world);
    int pressed = -1;
    const JoystickKit& sticks = world.service<JoystickKit>();
    ElementPainter painter(list, height);
    for (std::size_t at = 0; at < entries.size(); ++at) {
        const ScreenElement& e = entries[at];
        painter.begin(*e.rect);
        if (e.image) {
            const std::string& name = e.object->name();
            painter.image(*e.image, e.image->sprite == "joystick" ? sticks.axes(name) : Vec2(0));
            if (coversBelow(e.image->sprite)) zones.rects.push_back({e.min.x, e.min.y, e.max.x, e.max.y});
            if (e.image->sprite == "joystick")
                zones.sticks.push_back({name, (e.min.x + e.max.x) * 0.5f, (e.min.y + e.max.y) * 0.5f,
                                        std::max(8.f, (e.max.x - e.min.x) * 0.5f)});
        }
        const bool reachable = e.button && !e.covered;
        std::vector<std::string> keys;
        if (reachable && e.button->pressable()) {
            keys = ButtonKeys::keysOf(*e.button);
            for (const std::string& key : keys) zones.actions.push_back({key, e.index});
        }
        if (reachable && painter.button(*e.button, e.image != nullptr, zones) && pressed < 0) pressed = e.index;
        if (e.label) painter.label(*e.label, e.button && !e.button->pressable());
        if (!keys.empty())
            list.AddText(ImGui::GetFont(), 14.f, ImVec2(e.min.x + 3, e.min.y + 1), IM_COL32(255, 255, 160, 230),
                         ButtonKeys::caption(keys).c_str());
    }
    return pressed;
}

// The things in the world a key taps: the key in the top-left corner of
// each one's face, on a dark plate (the faces are light), as a button's corner shows it.
void drawTapKeys(World& world, ImDrawList& list, PointerZones& zones) {
    const float height = static_cast<float>(world.service<Screen>().height());
    for (const TapKey& tap : ButtonKeys::tapKeys(world)) {
        zones.taps.push_back({tap.key, tap.at.x, height - tap.at.y});
        const std::string caption = ButtonKeys::caption(tap.key);
        const ImVec2 corner(tap.min.x + 3, height - tap.max.y + 2);
        const ImVec2 extent = ImGui::GetFont()->CalcTextSizeA(14.f, FLT_MAX, 0, caption.c_str());
        list.AddRectFilled(ImVec2(corner.x - 2, corner.y - 1), ImVec2(corner.x + extent.x + 2, corner.y + extent.y + 1),
                           IM_COL32(20, 22, 30, 200), 3.f);
        list.AddText(ImGui::GetFont(), 14.f, corner, IM_COL32(255, 255, 160, 230), caption.c_str());
    }
}

// The immediate-mode GUI items the game drew last frame (its own pointer
// handling answers their clicks, so these are pictures only).
void drawGuiItems(World& world, ImDrawList& list) {
    for (const Gui::Item& item : world.service<Gui>().drawn()) {
        const ImVec2 min(item.rect.x, item.rect.y);
        const ImVec2 max(item.rect.x + item.rect.width, item.rect.y + item.rect.height);
        Align align = skinAlign(item.skin.alignment);
        if (item.isButton) {
            list.AddRectFilled(min, max, ImGui::GetColorU32(ImGuiCol_Button), 4.f);
            list.AddRect(min, max, IM_COL32(255, 255, 255, 140), 4.f);
            align = {0.5f, 0.5f};
        }
        drawText(list, min, max, item.text, static_cast<float>(item.skin.fontSize), colour(item.skin.color), align);
    }
}

// The hero's hurt: a red glow along the screen's edges, strongest at once, fading.
void drawHurt(ImDrawList& list, float strength) {
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    const float band = std::min(d.x, d.y) * 0.14f;
    const ImU32 edge = IM_COL32(210, 0, 0, static_cast<int>(160 * std::clamp(strength, 0.f, 1.f)));
    const ImU32 clear = IM_COL32(210, 0, 0, 0);
    list.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(d.x, band), edge, edge, clear, clear);
    list.AddRectFilledMultiColor(ImVec2(0, d.y - band), d, clear, clear, edge, edge);
    list.AddRectFilledMultiColor(ImVec2(0, 0), ImVec2(band, d.y), edge, clear, clear, edge);
    list.AddRectFilledMultiColor(ImVec2(d.x - band, 0), d, clear, edge, edge, clear);
}

// Cash picked up: "+N" rising from the hero and fading, and the store's total
// in a plate at the top right while the pick-up is fresh.
void drawCash(World& world, ImDrawList& list, const PlayFeedback::CashPop& cash) {
    ImFont* font = ImGui::GetFont();
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    const ImU32 gold = IM_COL32(255, 214, 40, 255);
    constexpr float kRise = 1.6f;  // seconds the "+N" shows
    if (const Camera* camera = Camera::viewing(); camera && cash.age < kRise) {
        if (const SceneObject* hero = world.scene().findWithTag("Player")) {
            const glm::vec4 clip = camera->projectionMatrix() * camera->viewMatrix() *
                                   glm::vec4(hero->position() + Vec3(0, 2.1f + cash.age * 0.8f, 0), 1);
            if (clip.w > 0.01f) {
                const std::string text = "+" + std::to_string(cash.amount);
                const float size = 34;
                const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
                const ImVec2 at((clip.x / clip.w * 0.5f + 0.5f) * d.x - extent.x * 0.5f,
                                (0.5f - clip.y / clip.w * 0.5f) * d.y - extent.y * 0.5f);
                const int alpha = static_cast<int>(255 * std::clamp(1.5f * (1 - cash.age / kRise), 0.f, 1.f));
                list.AddText(font, size, ImVec2(at.x + 2, at.y + 2), IM_COL32(0, 0, 0, alpha / 2), text.c_str());
                list.AddText(font, size, at, (gold & 0x00FFFFFF) | (static_cast<ImU32>(alpha) << 24), text.c_str());
            }
        }
    }
    const float fade = std::clamp(PlayFeedback::kCashSeconds - cash.age, 0.f, 1.f);
    const std::string total = "$ " + std::to_string(cash.total);
    const float size = 26;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, total.c_str());
    const ImVec2 max(d.x - 24, 150 + extent.y + 12), min(max.x - extent.x - 56, 150);
    list.AddRectFilled(min, max, IM_COL32(20, 22, 30, static_cast<int>(200 * fade)), 10);
    list.AddCircleFilled(ImVec2(min.x + 22, (min.y + max.y) * 0.5f), 11,
                         IM_COL32(255, 214, 40, static_cast<int>(255 * fade)));
    list.AddText(font, size, ImVec2(min.x + 42, min.y + 6), IM_COL32(255, 230, 120, static_cast<int>(255 * fade)),
                 total.c_str());
}

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav;

void fillDisplay() {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
}

// The full-screen advert, drawn as the house's own card: the game's name, a
// line about it and a close box. A click anywhere, or Enter, closes it (as a
// tap anywhere does on a phone); true when it was closed.
bool drawAdvert() {
    fillDisplay();
    ImGui::SetNextWindowFocus();
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(12, 14, 22, 245));
    ImGui::Begin("##advert", nullptr, kPanelFlags);
    const ImVec2 d = ImGui::GetIO().DisplaySize;
    const bool clicked = ImGui::InvisibleButton("##advert-close", ImGui::GetContentRegionAvail()) ||
                         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
                         ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter));
    ImDrawList& list = *ImGui::GetWindowDrawList();
    const ImVec2 size(std::min(d.x * 0.7f, 760.f), std::min(d.y * 0.62f, 420.f));
    const ImVec2 min((d.x - size.x) * 0.5f, (d.y - size.y) * 0.5f), max(min.x + size.x, min.y + size.y);
    list.AddRectFilledMultiColor(min, max, IM_COL32(30, 70, 170, 255), IM_COL32(40, 110, 220, 255),
                                 IM_COL32(200, 40, 50, 255), IM_COL32(120, 20, 40, 255));
    list.AddRect(min, max, IM_COL32(255, 255, 255, 200), 0, 0, 2);
    drawText(list, ImVec2(min.x, min.y + size.y * 0.18f), ImVec2(max.x, min.y + size.y * 0.42f), "HERO CITY",
             std::min(72.f, size.y * 0.2f), IM_COL32(255, 255, 255, 255), {});
    drawText(list, ImVec2(min.x + 30, min.y + size.y * 0.45f), ImVec2(max.x - 30, min.y + size.y * 0.7f),
             "Fifteen missions, two story chapters and a battle in the sky. The city needs you.", 24,
             IM_COL32(240, 240, 250, 255), {});
    drawText(list, ImVec2(min.x, min.y + size.y * 0.78f), ImVec2(max.x, max.y - 8),
             "Click anywhere or press Enter to close", 20, IM_COL32(255, 230, 120, 255), {});
    // The close box in the card's corner, and a small mark saying what this is.
    const ImVec2 box(max.x - 44, min.y + 12);
    list.AddRectFilled(box, ImVec2(box.x + 32, box.y + 32), IM_COL32(0, 0, 0, 160), 6);
    list.AddLine(ImVec2(box.x + 9, box.y + 9), ImVec2(box.x + 23, box.y + 23), IM_COL32(255, 255, 255, 255), 3);
    list.AddLine(ImVec2(box.x + 23, box.y + 9), ImVec2(box.x + 9, box.y + 23), IM_COL32(255, 255, 255, 255), 3);
    drawText(list, ImVec2(min.x + 12, min.y + 10), ImVec2(min.x + 200, min.y + 34), "Advert", 18,
             IM_COL32(255, 255, 255, 220), {0.f, 0.5f});
    ImGui::End();
    ImGui::PopStyleColor();
    return clicked;
}

// The exit confirmation as a modal; the answer once one of its buttons is clicked.
std::optional<bool> drawExitDialog() {
    if (!ImGui::IsPopupOpen(kExitPopup)) ImGui::OpenPopup(kExitPopup);
    const ImVec2 centre(ImGui::GetIO().DisplaySize.x * 0.5f, ImGui::GetIO().DisplaySize.y * 0.5f);
    ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    std::optional<bool> answer;
    if (ImGui::BeginPopupModal(kExitPopup, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove)) {
        ImGui::TextUnformatted("Do you really want to quit?");
        // Its keys are the dialogs' own: Enter for the main choice, Backspace for going back.
        if (ImGui::Button("Yes (Enter)", ImVec2(130, 0)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
            ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter)))
            answer = true;
        ImGui::SameLine();
        if (ImGui::Button("No (Bksp)", ImVec2(130, 0)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Backspace)))
            answer = false;
        if (answer) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    return answer;
}

// The "Show me" banner across the top of the window; true when it was clicked.
bool drawBanner(std::string_view text, bool clickable) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    const float width = std::min(display.x - 40.0f, 820.0f);
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, 92.0f), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
    ImGui::SetNextWindowSize(ImVec2(width, 0));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(230, 150, 20, 235));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(20, 16, 8, 255));
    ImGui::PushStyleColor(ImGuiCol_Button, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, IM_COL32(255, 255, 255, 50));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, IM_COL32(255, 255, 255, 90));
    ImGui::SetNextWindowFocus();
    ImGui::Begin("##showme", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings);
    ImGui::SetWindowFontScale(1.25f);
    bool clicked = false;
    ImGui::PushTextWrapPos(width - 16);
    if (clickable) {
        // The whole strip is the take-back button.
        const ImVec2 size(width - 16,
                          ImGui::CalcTextSize(text.data(), text.data() + text.size(), false, width - 32).y + 12);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        clicked = ImGui::InvisibleButton("##takeback", size);
        ImGui::SetCursorScreenPos(ImVec2(at.x + 8, at.y + 6));
    }
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::End();
    ImGui::PopStyleColor(5);
    return clicked;
}

}  // namespace

OverlayActions WindowOverlay::build(World& world, const PlayFeedback* feedback, std::string_view banner,
                                    bool botPlays) const {
    OverlayActions actions;
    // One transparent full-window canvas behind everything; its draw list
    // keeps the elements in scene order and its items take the button clicks.
    fillDisplay();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::Begin("##hud", nullptr,
                 kPanelFlags | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoScrollWithMouse);
    ImDrawList& list = *ImGui::GetWindowDrawList();
    if (feedback && feedback->hurt() > 0) drawHurt(list, feedback->hurt());
    drawWorldTexts(world, list);
    actions.pressed = drawElements(world, list, actions.zones);
    drawTapKeys(world, list, actions.zones);
    drawGuiItems(world, list);
    if (feedback)
        if (const std::optional<PlayFeedback::CashPop> cash = feedback->cash()) drawCash(world, list, *cash);
    ImGui::End();
    ImGui::PopStyleVar();

    if (world.service<AdService>().showing() != 0) {
        actions.zones.everywhere = true;
        actions.closeAdvert = drawAdvert();
        actions.pressed = -1;  // the advert covers the game
        actions.zones.actions.clear();
        actions.zones.taps.clear();
    }
    if (world.service<NativeBridge>().exitDialogShown()) {
        actions.zones.everywhere = true;
        actions.exitAnswer = drawExitDialog();
        actions.pressed = -1;
        actions.zones.actions.clear();
        actions.zones.taps.clear();
    }
    if (botPlays) {
        // The built-in player has the game: the person's clicks and keys wait.
        actions.pressed = -1;
        actions.closeAdvert = false;
        actions.exitAnswer.reset();
        actions.zones.everywhere = true;
        actions.zones.actions.clear();
        actions.zones.taps.clear();
        actions.zones.sticks.clear();
    }
    if (!banner.empty()) actions.takeBack = drawBanner(banner, botPlays) && botPlays;
    return actions;
}

}  // namespace hc
