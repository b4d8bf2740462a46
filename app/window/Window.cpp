// The window front-end of `herocity play`: an SDL2 window with an OpenGL 2.1
// context, the 3D view (WindowRenderer), the Dear ImGui interface layer
// (WindowOverlay) and the window's input fed to the game (WindowInput).
#include <SDL.h>
#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <signal.h>

#include "app/ShowMe.h"
#include "app/bot/Bot.h"
#include "app/session/PlayOptions.h"
#include "app/session/Record.h"
#include "app/session/WorldDigest.h"
#include "app/window/PlayFeedback.h"
#include "app/window/WindowAudio.h"
#include "app/window/WindowCapture.h"
#include "app/window/WindowInput.h"
#include "app/window/WindowOverlay.h"
#include "app/window/WindowRenderer.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/AdService.h"
#include "platform/services/Audio.h"
#include "platform/services/Device.h"
#include "platform/services/Input.h"
#include "platform/services/NativeBridge.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace hc {

namespace {

constexpr float kMaxFrameSeconds = 0.1f;        // longer stalls are fed as this (no huge physics catch-up)
constexpr double kMinFrameSeconds = 1.0 / 120;  // frame pacing when the driver has no vertical sync

// SDL could not give us a window or a context.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
[[noreturn]] void fail(const std::string& what) { throw WindowError(what + ": " + SDL_GetError()); }

std::string envText(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// SDL's video subsystem for the life of the window, on a driver that shows
// the window to someone. Left to itself SDL falls back to its off-screen
// driver when no display answers, and the game would run unseen, rendering
// in software; so only the drivers the environment names are tried: x11 for
// DISPLAY, wayland for WAYLAND_DISPLAY, or whatever SDL_VIDEODRIVER asks for.
class SdlVideo {
public:
    SdlVideo() {
        if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) fail("SDL_Init");
        struct Candidate {
            const char* driver;
            std::string unanswered;  // the reason when it does not start
        };
        std::vector<Candidate> candidates;
        const std::string chosen = envText("SDL_VIDEODRIVER");
        if (!chosen.empty()) {
            candidates.push_back({nullptr, "the video driver SDL_VIDEODRIVER=" + chosen + " did not start"});
        } else {
            if (const std::string x = envText("DISPLAY"); !x.empty())
                candidates.push_back({"x11", "no X server answers at DISPLAY=" + x});
            if (const std::string w = envText("WAYLAND_DISPLAY"); !w.empty())
                candidates.push_back({"wayland", "no Wayland compositor answers at WAYLAND_DISPLAY=" + w});
        }
        if (candidates.empty()) {
            SDL_Quit();
            throw WindowError("DISPLAY and WAYLAND_DISPLAY are unset");
        }
        std::string why;
        for (const Candidate& c : candidates) {
            if (c.driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, c.driver);
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
            why += (why.empty() ? "" : "; ") + c.unanswered;
        }
        SDL_Quit();
        throw WindowError(why);
    }
    ~SdlVideo() { SDL_Quit(); }
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;
};

struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
using WindowHandle = std::unique_ptr<SDL_Window, WindowDeleter>;

// The OpenGL context of a window; current while it exists.
class GlContext {
public:
    explicit GlContext(SDL_Window* window) : context_(SDL_GL_CreateContext(window)) {
        if (!context_) fail("SDL_GL_CreateContext");
        SDL_GL_SetSwapInterval(1);  // best effort: pacing falls back to kMinFrameSeconds
    }
    ~GlContext() { SDL_GL_DeleteContext(context_); }
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    [[nodiscard]] SDL_GLContext get() const { return context_; }

private:
    SDL_GLContext context_;
};

// Dear ImGui with its SDL2 and OpenGL 2 back-ends.
class ImGuiSession {
public:
    ImGuiSession(SDL_Window* window, SDL_GLContext context) {
        IMGUI_CHECKVERSION();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // nothing of the layout is worth keeping between runs
        loadFont(io);
        ImGui::StyleColorsDark();
        ImGui_ImplSDL2_InitForOpenGL(window, context);
        ImGui_ImplOpenGL2_Init();
    }
    ~ImGuiSession() {
        ImGui_ImplOpenGL2_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    ImGuiSession(const ImGuiSession&) = delete;
    ImGuiSession& operator=(const ImGuiSession&) = delete;

private:
    // Labels come in many sizes: a large smooth font is baked once and drawn
    // scaled; widgets use it at about 18 px. Without it ImGui's own font serves.
    static void loadFont(ImGuiIO& io) {
        static const ImWchar ranges[] = {0x0020, 0x00FF, 0x2000, 0x206F, 0x20AC, 0x20AC, 0};
        constexpr float baked = 40;
        const std::filesystem::path file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) return;
        if (io.Fonts->AddFontFromFileTTF(file.c_str(), baked, nullptr, ranges)) io.FontGlobalScale = 18 / baked;
    }
};

// Honours the game's cursor wishes (Input::cursorVisible / cursorLocked).
void applyCursor(SDL_Window* window, const Input& input) {
    SDL_ShowCursor(input.cursorVisible ? SDL_ENABLE : SDL_DISABLE);
    SDL_SetWindowGrab(window, input.cursorLocked ? SDL_TRUE : SDL_FALSE);
}

// SIGTERM and SIGINT end the window's loop like closing the window for good
// (no exit question): the session ends as usual, its --record file written
// and the store closed. The handlers are the window's for its life; SDL's
// own, which would turn the signals into a close the game may answer with
// its exit question, stay out.
class StopSignals {
public:
    StopSignals() {
        stop_ = 0;
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        struct sigaction on {};
        on.sa_handler = &StopSignals::onSignal;
        sigemptyset(&on.sa_mask);
        sigaction(SIGTERM, &on, &term_);
        sigaction(SIGINT, &on, &interrupt_);
    }
    ~StopSignals() {
        sigaction(SIGTERM, &term_, nullptr);
        sigaction(SIGINT, &interrupt_, nullptr);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;
    [[nodiscard]] static bool caught() { return stop_ != 0; }

private:
    static void onSignal(int) { stop_ = 1; }
    static inline volatile std::sig_atomic_t stop_ = 0;
    struct sigaction term_ {
    }, interrupt_{};
};

// What the player did in the interface, applied between frames.
void apply(World& world, InputLog& log, const OverlayActions& actions) {
    if (actions.closeAdvert) log.feed(world, {InputEvent::Kind::AdvertClose, 0, 0, 0, 0, {}});
    if (actions.exitAnswer) log.feed(world, {InputEvent::Kind::Exit, 0, 0, *actions.exitAnswer ? 1 : 0, 0, {}});
    if (actions.pressed >= 0) log.feed(world, {InputEvent::Kind::Press, 0, 0, actions.pressed, 0, {}});
}

int run(World& world, const PlayOptions& options) {
    const StopSignals signals;
    SdlVideo video;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Screen& screen = world.service<Screen>();
    const WindowHandle window(SDL_CreateWindow("Hero City", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                               screen.width(), screen.height(),
                                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!window) fail("SDL_CreateWindow");
    const GlContext gl(window.get());
    const ImGuiSession gui(window.get(), gl.get());

    SessionRecord record;
    record.seed = options.seed;
    record.scene = options.scene;
    record.android = options.android;
    record.bot = options.bot;
    record.prefs = options.startPrefs;
    InputLog log(options.record.empty() ? nullptr : &record);

    int w = 0, h = 0;
    SDL_GetWindowSize(window.get(), &w, &h);
    log.feed(world, {InputEvent::Kind::Size, 0, 0, w, h, {}});
    world.service<Device>().launchForReal = options.record.empty() && options.frames == 0;
    world.service<AdService>().autoClose = false;

    WindowRenderer renderer;
    const WindowOverlay overlay;
    PlayFeedback feedback;
    WindowInput input(log);
    std::optional<WindowAudio> audio;  // a counted run (screenshots, benchmarks) is not listened to
    if (options.frames == 0) audio.emplace();
    std::unique_ptr<Bot> bot = options.bot ? std::make_unique<Bot>(options.seed) : nullptr;
    // "Show me": the pause dialog's button (or --bot-after) hands the game to the built-in player.
    ShowMe showMe(options.seed);
    double played = 0;  // seconds of frames run, for --bot-after
    // A counted run (screenshots, benchmarks) steps 1/60 s a frame as fast as it can draw.
    const bool counted = options.frames > 0;
    PointerZones uiZones;  // as drawn last frame
    const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 started = SDL_GetPerformanceCounter();
    Uint64 last = started;
    int drawW = 0, drawH = 0;
    bool captured = false;
    std::vector<std::pair<SDL_Keycode, long long>> keys;  // the run's own key presses
    for (const auto& [name, frame] : options.keys) {
        const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
        if (key == SDLK_UNKNOWN) {
            std::cerr << "herocity play: --key " << name << "@" << frame << ": no key is named \"" << name
                      << "\" (use a key's name, such as u, space or left)\n";
            return 2;
        }
        keys.emplace_back(key, frame);
    }
    // From here on a stop signal ends the session cleanly (its handlers came
    // first of all): said once, so that whoever sends one knows it will be heard.
    debugLog("window: open; SIGTERM or SIGINT ends the session");
    while (!world.quitRequested() && !StopSignals::caught()) {
        SDL_Event event;
        bool closed = false;
        for (const auto& [key, frame] : keys)
            if (frame == log.frames()) {
                SDL_Event press{};
                press.type = SDL_KEYDOWN;
                press.key.state = SDL_PRESSED;
                press.key.keysym.sym = key;
                press.key.keysym.scancode = SDL_GetScancodeFromKey(key);
                SDL_PushEvent(&press);
            }
        bool takeBack = false;
        while (SDL_PollEvent(&event)) {
            ImGui_ImplSDL2_ProcessEvent(&event);
            if (event.type == SDL_QUIT) closed = true;
            if (showMe.botPlaying()) {
                // The built-in player has the game: only its take-back key counts.
                if (event.type == SDL_KEYDOWN && !event.key.repeat &&
                    WindowInput::keyName(event.key.keysym.sym) == ShowMe::kKey)
                    takeBack = true;
                continue;
            }
            input.handle(world, event, uiZones);
        }
        if (takeBack) {
            log.feed(world, {InputEvent::Kind::TakeBack, 0, 0, 0, 0, {}});
            showMe.takeBack(world);
            input.forget();
        }
        if (closed) {
            // Once the game has created its exit confirmation (the level selection
            // does), closing the window asks it first; a second close still quits.
            NativeBridge& bridge = world.service<NativeBridge>();
            if (!bridge.exitDialogCreated() || bridge.exitDialogShown() || !bridge.showExitDialog()) break;
        }
        if (!showMe.botPlaying()) input.update(world);

        const Uint64 now = SDL_GetPerformanceCounter();
        const double wall = static_cast<double>(now - last) * tick;
        last = now;
        const float dt = counted ? 1.f / 60 : std::min(static_cast<float>(wall), kMaxFrameSeconds);
        log.frameRan(dt);
        world.frame(dt);
        if (world.quitRequested()) break;
        played += dt;
        if (bot) bot->step(world);
        if (!bot) {
            const bool wasShown = showMe.botPlaying();
            if (options.botAfter && showMe.shows() == 0 && played >= *options.botAfter - 1e-9) showMe.handOver(world);
            showMe.afterFrame(world);
            if (showMe.botPlaying() != wasShown) input.forget();
        }
        applyCursor(window.get(), world.service<Input>());
        feedback.update(world);
        if (audio) {
            audio->update(world);
            if (feedback.hurtSound()) audio->cue(WindowAudio::kHurt, 0.7f * world.service<Audio>().listenerVolume());
        }

        const bool lastFrame = counted && log.frames() >= options.frames;
        // A screenshot run draws only the picture it keeps (software rendering is slow).
        const bool shown = !counted || options.fps || lastFrame;
        SDL_GL_GetDrawableSize(window.get(), &drawW, &drawH);
        if (shown) renderer.draw(world, drawW, drawH, &feedback);
        ImGui_ImplOpenGL2_NewFrame();
        ImGui_ImplSDL2_NewFrame();
        ImGui::NewFrame();
        OverlayActions actions = overlay.build(world, &feedback, showMe.banner(), showMe.botPlaying());
        ImGui::Render();
        if (shown) ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
        if (lastFrame && !options.screenshot.empty()) {
            std::string error;
            if (!WindowCapture::writePng(options.screenshot, drawW, drawH, error)) {
                std::cerr << "herocity play: --screenshot " << error << "\n";
                return 1;
            }
            captured = true;
        }
        if (shown) SDL_GL_SwapWindow(window.get());
        uiZones = std::move(actions.zones);
        if (lastFrame) break;
        if (actions.takeBack) {
            log.feed(world, {InputEvent::Kind::TakeBack, 0, 0, 0, 0, {}});
            showMe.takeBack(world);
            input.forget();
        }
        if (!showMe.botPlaying()) apply(world, log, actions);

        if (!counted) {
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) * tick;
            if (spent < kMinFrameSeconds) SDL_Delay(static_cast<Uint32>((kMinFrameSeconds - spent) * 1000));
        }
    }
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - started) * tick;
    if (options.fps) {
        char text[160];
        std::snprintf(text, sizeof text, "fps: %.1f (%lld frames in %.2f s, %dx%d pixels, scene %d)",
                      seconds > 0 ? static_cast<double>(log.frames()) / seconds : 0.0, log.frames(), seconds, drawW,
                      drawH, world.sceneIndex());
        std::cout << text << "\n";
    }
    if (!options.screenshot.empty() && !captured)
        std::cerr << "herocity play: the window closed before --frames " << options.frames << "; no screenshot\n";
    const std::string digest = WorldDigest::hex(WorldDigest::compute(world, static_cast<std::uint64_t>(log.frames())));
    if (!options.record.empty()) {
        record.digest = digest;
        std::string error;
        if (!record.save(options.record, error)) {
            std::cout << "digest: " << digest << "\n";
            std::cerr << "herocity play: --record " << error << "\n";
            return 1;
        }
    }
    std::cout << "digest: " << digest << "\n";
    return 0;
}

}  // namespace

std::optional<int> runWindow(World& world, const PlayOptions& options, std::string& whyNot) {
    try {
        return run(world, options);
    } catch (const WindowError& e) {
        // Thrown only while the window is being made: no frame of the game has run yet.
        whyNot = e.what();
        return std::nullopt;
    }
}

}  // namespace hc
