// GuiLayer: the UI kept as a picture while it does not change.
//
// Under a software rasteriser the UI's many small triangles (rounded,
// anti-aliased shapes and glyphs) cost as much as the whole 3D scene, yet
// while customers walk the UI mostly stands still. Once the UI's draw data
// has stayed the same for a frame it is drawn once into an offscreen layer
// (premultiplied by the same blending), and from then on the layer is laid
// over the scene, only where the UI covers it (cells of `kCell` pixels).
// A UI that changes every frame is drawn straight, as before.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/gl_api.h"
#include "platform/render/gl_program.h"
#include "platform/render/gui_renderer.h"

struct ImDrawData;

namespace engine {

// A rectangle of framebuffer pixels, origin top-left.
struct PixelRun {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const PixelRun&) const = default;
};

// The cells of `cell` pixels on a width x height framebuffer that the
// bounding box of any triangle touches (corners three by three, pixels,
// origin top-left), each row's neighbours merged into one run, clipped to
// the framebuffer.
std::vector<PixelRun> CoveredRuns(std::span<const float> cornersXY, int width, int height, int cell);

class GuiLayer {
public:
    static constexpr int kCell = 32;

    GuiLayer() = default;
    ~GuiLayer() { Release(); }
    GuiLayer(const GuiLayer&) = delete;
    GuiLayer& operator=(const GuiLayer&) = delete;

    // Draws `ui` over the bound window framebuffer: straight through
    // `renderer`, or from the layer when `fingerprint` (of `ui` alone) is the
    // one the layer holds or the last frame drew. False when it drew straight.
    bool Draw(GuiRenderer& renderer, const ImDrawData* ui, uint64_t fingerprint, int width, int height);
    void Release();

private:
    bool Ensure(int width, int height);
    void Capture(GuiRenderer& renderer, const ImDrawData* ui, int width, int height);
    void Composite(int height);

    GLuint fbo_ = 0, texture_ = 0, vao_ = 0, vbo_ = 0;
    GlProgram program_;
    GLint uSize_ = -1, uLayer_ = -1;
    int width_ = 0, height_ = 0;
    bool failed_ = false;           // no framebuffer object: always straight
    uint64_t lastPrint_ = 0;        // the UI drawn last frame
    uint64_t held_ = 0;             // the UI in the layer (0: none)
    std::vector<PixelRun> runs_;    // where the held UI covers the picture
    std::vector<float> quads_;      // scratch
};

}  // namespace engine
