// The window's picture of a mission in play: the 3D view and the screen
// elements drawn into an off-screen target of the game's screen size, with
// OpenGL finishing the frame before the clock stops. The built-in player has
// played a while first, so the view follows the hero among the mission's
// people and cars. Needs a display (under a virtual X server:
// `xvfb-run -a build/herocity_bench --benchmark_filter=RenderFrame`);
// without one, or without the window front-end, the benchmark says so and skips.
#include <benchmark/benchmark.h>

#if HEROCITY_HAS_WINDOW

#include <SDL.h>
#include <SDL_opengl.h>
#include <backends/imgui_impl_opengl2.h>
#include <imgui.h>

#include <memory>
#include <string>

#include "app/bot/Bot.h"
#include "app/window/PlayFeedback.h"
#include "app/window/WindowOverlay.h"
#include "app/window/WindowRenderer.h"
#include "platform/core/FlagRegistry.h"
#include "platform/core/World.h"
#include "platform/services/AdService.h"
#include "platform/ui/Screen.h"

namespace hc::bench {
namespace {

// A hidden SDL window whose GL context draws into a framebuffer object.
class OffscreenTarget {
public:
    OffscreenTarget(int width, int height) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            why_ = std::string("no display opens (") + SDL_GetError() + ")";
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        window_ = SDL_CreateWindow("bench", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_) context_ = SDL_GL_CreateContext(window_);
        if (!context_) {
            why_ = std::string("no OpenGL context (") + SDL_GetError() + ")";
            return;
        }
        genFramebuffers_ = reinterpret_cast<PFNGLGENFRAMEBUFFERSEXTPROC>(SDL_GL_GetProcAddress("glGenFramebuffersEXT"));
        bindFramebuffer_ = reinterpret_cast<PFNGLBINDFRAMEBUFFEREXTPROC>(SDL_GL_GetProcAddress("glBindFramebufferEXT"));
        genRenderbuffers_ = reinterpret_cast<PFNGLGENRENDERBUFFERSEXTPROC>(
            SDL_GL_GetProcAddress("glGenRenderbuffersEXT"));
        bindRenderbuffer_ = reinterpret_cast<PFNGLBINDRENDERBUFFEREXTPROC>(
            SDL_GL_GetProcAddress("glBindRenderbufferEXT"));
        storage_ = reinterpret_cast<PFNGLRENDERBUFFERSTORAGEEXTPROC>(SDL_GL_GetProcAddress("glRenderbufferStorageEXT"));
        attach_ = reinterpret_cast<PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC>(
            SDL_GL_GetProcAddress("glFramebufferRenderbufferEXT"));
        status_ = reinterpret_cast<PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC>(
            SDL_GL_GetProcAddress("glCheckFramebufferStatusEXT"));
        if (!genFramebuffers_ || !bindFramebuffer_ || !genRenderbuffers_ || !bindRenderbuffer_ || !storage_ ||
            !attach_ || !status_) {
            why_ = "the OpenGL driver has no framebuffer objects";
            return;
        }
        genFramebuffers_(1, &framebuffer_);
        bindFramebuffer_(GL_FRAMEBUFFER_EXT, framebuffer_);
        GLuint buffers[2];
        genRenderbuffers_(2, buffers);
        bindRenderbuffer_(GL_RENDERBUFFER_EXT, buffers[0]);
        storage_(GL_RENDERBUFFER_EXT, GL_RGBA8, width, height);
        attach_(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_RENDERBUFFER_EXT, buffers[0]);
        bindRenderbuffer_(GL_RENDERBUFFER_EXT, buffers[1]);
        storage_(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT24, width, height);
        attach_(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, buffers[1]);
        if (status_(GL_FRAMEBUFFER_EXT) != GL_FRAMEBUFFER_COMPLETE_EXT) why_ = "the off-screen target is incomplete";
    }
    ~OffscreenTarget() {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;
    // Empty when drawing can start; otherwise why not.
    [[nodiscard]] const std::string& whyNot() const { return why_; }

private:
    std::string why_;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint framebuffer_ = 0;
    PFNGLGENFRAMEBUFFERSEXTPROC genFramebuffers_ = nullptr;
    PFNGLBINDFRAMEBUFFEREXTPROC bindFramebuffer_ = nullptr;
    PFNGLGENRENDERBUFFERSEXTPROC genRenderbuffers_ = nullptr;
    PFNGLBINDRENDERBUFFEREXTPROC bindRenderbuffer_ = nullptr;
    PFNGLRENDERBUFFERSTORAGEEXTPROC storage_ = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC attach_ = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC status_ = nullptr;
};

// Dear ImGui with its OpenGL back-end, sized to the target.
class Gui {
public:
    Gui(int width, int height) {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
        io.DeltaTime = 1.f / 60;
        ImGui_ImplOpenGL2_Init();
    }
    ~Gui() {
        ImGui_ImplOpenGL2_Shutdown();
        ImGui::DestroyContext();
    }
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;
};

void BM_RenderFrame(benchmark::State& state) {
    FlagRegistry::instance().restoreAll();
    World world;
    const int width = world.service<Screen>().width(), height = world.service<Screen>().height();
    const OffscreenTarget target(width, height);
    if (!target.whyNot().empty()) {
        state.SkipWithError(("skipped: " + target.whyNot() + "; run under xvfb-run").c_str());
        return;
    }
    const int scene = static_cast<int>(state.range(0));
    if (!world.loadScene(scene) || !world.loadErrors().empty()) {
        state.SkipWithError("the scene does not load");
        return;
    }
    world.service<AdService>().autoClose = true;
    // The built-in player plays 20 s into the scene, past its opening and card, as in the window.
    Bot bot(1);
    PlayFeedback feedback;
    for (int f = 0; f < 1200 && !world.quitRequested(); ++f) {
        world.frame(1.f / 60);
        feedback.update(world);
        bot.step(world);
    }
    const Gui gui(width, height);
    WindowRenderer renderer;
    const WindowOverlay overlay;
    unsigned char pixel[4];
    for (auto _ : state) {
        renderer.draw(world, width, height, &feedback);
        ImGui_ImplOpenGL2_NewFrame();
        ImGui::NewFrame();
        benchmark::DoNotOptimize(overlay.build(world, &feedback));
        ImGui::Render();
        ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // waits for the frame to be drawn
        benchmark::DoNotOptimize(pixel);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = renderer.stats().drawn;
    state.counters["culled"] = renderer.stats().culled;
    state.counters["shadows"] = renderer.stats().shadows;
    state.counters["figures"] = renderer.stats().figures;
}
// Scene 3: the first street mission; 16: the army depot, many enemies round the hero; 18: the driving district, the most shapes in view; 20: the air battle.
BENCHMARK(BM_RenderFrame)->Arg(3)->Arg(16)->Arg(18)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace hc::bench

#else

namespace {
void BM_RenderFrame(benchmark::State& state) {
    for (auto _ : state) {}
    state.SkipWithError("skipped: this build has no window front-end (SDL2, OpenGL and Dear ImGui were not found)");
}
BENCHMARK(BM_RenderFrame);
}  // namespace

#endif
