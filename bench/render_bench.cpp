// Drawing cost of a busy shop frame: 2,000 primitives with blob shadows and a
// screen of UI over them. Like a shop floor, most are small boxes (stacked
// cash, laundry, parts); the rest are characters (capsules), heads and balls
// (spheres) and machines (cylinders). Run under a display:
//   scripts/with_display.sh build/<dir>/render_bench
// BM_RenderFrameCpu: what the game thread spends on a frame (gathering,
//   culling, grouping, GL calls, UI); the GPU's work is finished outside the
//   timing. With Mesa's software driver (Xvfb) the vertex stage of every draw
//   runs inside the GL calls on this thread, so this includes it.
// BM_RenderFrameFinished: the same plus waiting for the frame to be done.
// BM_RenderPrepareCpu: the engine's own share alone (no GL): gathering the
//   items from transforms, culling, level of detail, grouping, UI draw lists.
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/gui.h"
#include "platform/render/gui_renderer.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

using namespace engine;

namespace {

struct Placed {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    PrimitiveKind kind;
    Color color;
};

PrimitiveKind KindFor(int i) {
    switch (i % 10) {
        case 6:
        case 7: return PrimitiveKind::Capsule;
        case 8: return PrimitiveKind::Sphere;
        case 9: return PrimitiveKind::Cylinder;
        default: return PrimitiveKind::Box;
    }
}

struct Fixture {
    std::unique_ptr<Window> window;
    Renderer renderer;
    GuiRenderer gui;
    std::vector<Placed> scene;
    RenderCamera camera;
    RenderList list;
    std::string error;

    bool Open() {
        if (window) return true;
        const char* d = std::getenv("DISPLAY");
        if (!d || !*d) {
            error = "no DISPLAY: run under scripts/with_display.sh";
            return false;
        }
        WindowSettings ws;
        ws.vsync = false;
        window = Window::Open(ws, error);
        if (!window || !renderer.Init(error) || !Gui::Init() || !gui.Init(error)) return false;
        const Color palette[] = {{0.93f, 0.45f, 0.4f}, {0.4f, 0.62f, 0.92f}, {0.98f, 0.85f, 0.4f},
                                 {0.55f, 0.82f, 0.6f}, {0.85f, 0.85f, 0.9f}};
        for (int i = 0; i < 2000; ++i) {
            float x = static_cast<float>(i % 40) * 0.5f - 10.0f, z = static_cast<float>(i / 40) * 0.5f - 12.0f;
            scene.push_back({{x, 0.2f + 0.1f * static_cast<float>(i % 3), z},
                             Quaternion::Euler(0, static_cast<float>(i * 37 % 360), 0),
                             {0.3f, 0.3f, 0.3f},
                             KindFor(i),
                             palette[i % 5]});
        }
        camera.position = {0, 16, -20};
        camera.rotation = Quaternion::LookRotation(Vector3{0, 0, -1} - camera.position);
        return true;
    }

    void Gather() {
        list.Clear();
        list.Add(PrimitiveKind::Plane, Matrix4x4::TRS({0, 0, 0}, {}, {3, 1, 3}), Color(0.92f, 0.9f, 0.85f));
        for (const Placed& p : scene) {
            list.Add(p.kind, Matrix4x4::TRS(p.position, p.rotation, p.scale), p.color);
            if (p.kind == PrimitiveKind::Capsule) list.shadows.push_back({{p.position.x, 0, p.position.z}, 0.25f, 0.35f, 0});
        }
    }

    ImDrawData* BuildUi(int w, int h) {
        Gui::NewFrame(static_cast<float>(w), static_cast<float>(h), 1.0f / 60.0f);
        ImDrawList* draw = Gui::OverlayDrawList();
        for (int i = 0; i < 12; ++i) {
            float y = 40.0f + 70.0f * static_cast<float>(i);
            draw->AddRectFilled(ImVec2(20, y), ImVec2(260, y + 56), IM_COL32(60, 190, 90, 230), 18.0f);
            draw->AddText(Gui::Font(), 30.0f, ImVec2(36, y + 12), IM_COL32_WHITE, "Upgrade $1,250");
        }
        return Gui::EndFrame();
    }

    void Frame() {
        int w = window->drawableWidth(), h = window->drawableHeight();
        Gather();
        ImDrawData* ui = BuildUi(w, h);
        renderer.Render(list, {&camera, 1}, w, h);
        gui.Render(ui, w, h);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_RenderFrameCpu(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.Open()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    for (auto _ : state) {
        f.Frame();
        state.PauseTiming();
        glFinish();
        f.window->SwapBuffers();
        state.ResumeTiming();
    }
    state.counters["drawCalls"] = f.renderer.stats().drawCalls + f.gui.lastDrawCalls();
    state.counters["items"] = f.renderer.stats().items;
}
BENCHMARK(BM_RenderFrameCpu)->Unit(benchmark::kMillisecond);

void BM_RenderFrameFinished(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.Open()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    for (auto _ : state) {
        f.Frame();
        glFinish();
        state.PauseTiming();
        f.window->SwapBuffers();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RenderFrameFinished)->Unit(benchmark::kMillisecond);

void BM_RenderPrepareCpu(benchmark::State& state) {
    Fixture& f = Shared();
    if (!f.Open()) {
        state.SkipWithError(f.error.c_str());
        return;
    }
    PreparedView view;
    int w = f.window->drawableWidth(), h = f.window->drawableHeight();
    for (auto _ : state) {
        f.Gather();
        Renderer::Prepare(f.list, f.camera, w, h, view);
        benchmark::DoNotOptimize(f.BuildUi(w, h));
    }
    state.counters["items"] = static_cast<double>(view.instances.size());
    state.counters["groups"] = static_cast<double>(view.batches.size());
}
BENCHMARK(BM_RenderPrepareCpu)->Unit(benchmark::kMillisecond);

}  // namespace
