// MultisampleTarget: an offscreen multisampled colour and depth buffer the
// 3D scene is drawn into, then resolved into the window's framebuffer, over
// which the UI (smoothed by ImGui itself) is drawn. Asking the window system
// for a multisampled window instead is refused by some drivers and makes
// others slow to open; this way the window opens as fast as a plain one.
#pragma once
#include "platform/render/gl_api.h"

namespace engine {

class MultisampleTarget {
public:
    MultisampleTarget() = default;
    ~MultisampleTarget() { Release(); }
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // Binds the target for drawing at the given size, made or remade on
    // demand with up to `samples` samples (as many as the driver allows).
    // False when it cannot be had: then the window's framebuffer stays bound.
    bool Begin(int width, int height, int samples);
    // Resolves the picture into the window's framebuffer and binds that again.
    void Resolve();
    void Release();
    // Samples per pixel of the target made last (0 before any, or when refused).
    int samples() const { return samples_; }

private:
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, asked_ = 0, samples_ = 0;
    bool refused_ = false;
};

}  // namespace engine
