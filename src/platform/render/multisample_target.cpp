/*
 * Keeps one multisampled framebuffer and reuses it from frame to frame. A frame calls Begin,
 * draws, then calls Resolve, but only if Begin returned true. Begin does not clear the target, so
 * the caller must. All calls that touch GL need its context current, including the destructor's
 * Release while a target exists.
 */
#include "platform/render/multisample_target.h"

#include <algorithm>

#include "platform/log.h"

namespace engine {

bool MultisampleTarget::Begin(int width, int height, int samples) {
    if (samples <= 1 || width <= 0 || height <= 0 || refused_) return false;
    // Compares with the count asked for, not the count obtained: if 8 was capped to 4, comparing
    // with 4 would rebuild the target every frame.
    if (!fbo_ || width != width_ || height != height_ || samples != asked_) {
        Release();
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        const int n = std::min(samples, static_cast<int>(most));
        if (n <= 1) {
            // Remembered for the object's lifetime, as Release leaves it set, so later calls
            // return at once.
            refused_ = true;
            return false;
        }
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // Colour and depth need the same sample count, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH24_STENCIL8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log(LogType::Warning, "Multisampling: the driver refuses a " + std::to_string(n) +
                                      "-sample target; edges are drawn without it");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            Release();
            refused_ = true;
            return false;
        }
        width_ = width, height_ = height, asked_ = samples, samples_ = n;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void MultisampleTarget::Resolve() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor test would clip the blit. It is left off afterwards.
    glDisable(GL_SCISSOR_TEST);
    // Resolving samples requires source and destination rectangles of equal size; only colour is
    // copied, not depth.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void MultisampleTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = colour_ = depth_ = 0;
    samples_ = 0;
}

}  // namespace engine
