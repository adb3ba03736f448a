/*
 * Draws the UI either directly or from an offscreen texture that is refilled only when a settled
 * UI differs from the one it holds. Draw makes that choice from the fingerprint; Ensure prepares
 * the texture and GL objects, Capture paints the UI into them and records the covered runs, and
 * Composite blends those runs over the window. The window must be framebuffer 0, because Ensure
 * and Capture leave that one bound. quads_ is shared scratch: Capture fills it with UI corners,
 * Composite with the rectangles to draw.
 */
#include "platform/render/gui_layer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;  // framebuffer pixels, origin bottom-left
uniform vec2 uSize;
void main() {
    gl_Position = vec4(aPosition / uSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The layer holds premultiplied colour and the UI's coverage in alpha.
const char* kFragment = R"(
uniform sampler2D uLayer;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0);
}
)";

// Every triangle's corners in framebuffer pixels, as the UI renderer places them.
void UiCorners(const ImDrawData* ui, int width, int height, std::vector<float>& out) {
    // Cleared before the early return, so a null or zero-sized UI yields no corners instead of the
    // previous ones.
    out.clear();
    if (!ui || ui->DisplaySize.x <= 0 || ui->DisplaySize.y <= 0) return;
    const float sx = static_cast<float>(width) / ui->DisplaySize.x, sy = static_cast<float>(height) / ui->DisplaySize.y;
    for (int n = 0; n < ui->CmdListsCount; ++n) {
        const ImDrawList* list = ui->CmdLists[n];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // A callback command carries no triangles to measure.
            if (cmd.UserCallback) continue;
            for (unsigned i = 0; i + 2 < cmd.ElemCount; i += 3) {
                for (unsigned k = 0; k < 3; ++k) {
                    // An index is relative to its command: IdxOffset selects where the indices
                    // start, and VtxOffset is added to the value read there.
                    const ImDrawVert& v = list->VtxBuffer[static_cast<int>(cmd.VtxOffset + list->IdxBuffer[static_cast<int>(cmd.IdxOffset + i + k)])];
                    // Inside the command's clip rectangle only (what the scissor lets through).
                    const float x = std::clamp(v.pos.x, cmd.ClipRect.x, cmd.ClipRect.z) - ui->DisplayPos.x;
                    const float y = std::clamp(v.pos.y, cmd.ClipRect.y, cmd.ClipRect.w) - ui->DisplayPos.y;
                    out.push_back(x * sx);
                    out.push_back(y * sy);
                }
            }
        }
    }
}

}  // namespace

std::vector<PixelRun> CoveredRuns(std::span<const float> xy, int width, int height, int cell) {
    std::vector<PixelRun> runs;
    if (width <= 0 || height <= 0 || cell <= 0) return runs;
    // Rounds up so that a partial cell at the edge counts: width 100 with cell 32 gives 131 / 32 =
    // 4 columns, the last only 4 pixels wide.
    const int cols = (width + cell - 1) / cell, rows = (height + cell - 1) / cell;
    std::vector<uint8_t> covered(static_cast<size_t>(cols) * rows, 0);
    for (size_t t = 0; t + 6 <= xy.size(); t += 6) {
        const float minX = std::min({xy[t], xy[t + 2], xy[t + 4]}), maxX = std::max({xy[t], xy[t + 2], xy[t + 4]});
        const float minY = std::min({xy[t + 1], xy[t + 3], xy[t + 5]}), maxY = std::max({xy[t + 1], xy[t + 3], xy[t + 5]});
        // Besides triangles off the framebuffer, this drops those with an empty bounding box. A
        // triangle wholly to one side of its clip rectangle has been clamped to a single edge and
        // ends up here.
        if (!(maxX > 0 && maxY > 0 && minX < width && minY < height) || !(maxX > minX && maxY > minY)) continue;
        // A pixel is touched when its centre could be covered: widen by one for edge rounding.
        const int c0 = std::max(0, static_cast<int>(std::floor(minX - 1)) / cell);
        // With 32-pixel cells, a box from x = 32.5 to 70 widens to 31 and 71, so columns 0 to 2
        // are marked.
        const int c1 = std::min(cols - 1, static_cast<int>(std::floor(maxX + 1)) / cell);
        const int r0 = std::max(0, static_cast<int>(std::floor(minY - 1)) / cell);
        const int r1 = std::min(rows - 1, static_cast<int>(std::floor(maxY + 1)) / cell);
        for (int r = r0; r <= r1; ++r)
            std::fill(covered.begin() + r * cols + c0, covered.begin() + r * cols + c1 + 1, uint8_t{1});
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols;) {
            if (!covered[static_cast<size_t>(r) * cols + c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < cols && covered[static_cast<size_t>(r) * cols + end]) ++end;
            // Runs never overlap, so no pixel is blended twice. At width 100, covered columns 0, 1
            // and 3 give the runs 0 to 64 and 96 to 100, the last one clipped to the width.
            runs.push_back({c * cell, r * cell, std::min(end * cell, width), std::min((r + 1) * cell, height)});
            c = end;
        }
    }
    return runs;
}

bool GuiLayer::Draw(GuiRenderer& renderer, const ImDrawData* ui, uint64_t fingerprint, int width, int height) {
    // Take fingerprints A, A, A, B, A. The first A is drawn straight, the second is captured and
    // composited, the third only composited. B is drawn straight and leaves the layer alone, so
    // the last A matches held_ and needs no new capture.
    const bool steady = fingerprint == lastPrint_;
    lastPrint_ = fingerprint;
    // Ensure comes last so that a UI changing on every frame never allocates or resizes the layer.
    if (failed_ || !ui || ui->CmdListsCount == 0 || (!steady && fingerprint != held_) || !Ensure(width, height)) {
        renderer.Render(ui, width, height);
        return false;
    }
    // Ensure sets held_ to 0 when it reallocates, so a resize leads to a new capture even for an
    // unchanged UI.
    if (fingerprint != held_) {
        Capture(renderer, ui, width, height);
        held_ = fingerprint;
    }
    Composite(height);
    return true;
}

bool GuiLayer::Ensure(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return true;
    // The vertex array and buffer are created together with the program, so an empty program
    // stands for all three being absent; Release keeps to that.
    if (!program_.id()) {
        std::string error;
        if (!program_.Build("UI layer shader", kVertex, kFragment, error)) {
            failed_ = true;
            return false;
        }
        uSize_ = program_.Uniform("uSize");
        uLayer_ = program_.Uniform("uLayer");
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindVertexArray(0);
    }
    if (!texture_) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and this texture has one level only; without a
    // plain filter it would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // Release leaves failed_ alone, so setting it afterwards makes every later Draw go
        // straight to the renderer.
        Release();
        failed_ = true;
        return false;
    }
    width_ = width, height_ = height;
    // Reallocating the texture discards its picture, so whatever was held is no longer there.
    held_ = 0;
    return true;
}

void GuiLayer::Capture(GuiRenderer& renderer, const ImDrawData* ui, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // glClear obeys the scissor rectangle, so a leftover one would keep parts of the old picture.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // The UI's own blending onto transparent black leaves premultiplied colour and coverage.
    renderer.Render(ui, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    UiCorners(ui, width, height, quads_);
    runs_ = CoveredRuns(quads_, width, height, kCell);
}

void GuiLayer::Composite(int height) {
    if (runs_.empty()) return;
    quads_.clear();
    for (const PixelRun& r : runs_) {
        // Two triangles per run, flipped to GL's bottom-left origin.
        const float x0 = static_cast<float>(r.x0), x1 = static_cast<float>(r.x1);
        // At height 720 the top run, y 0 to 32, becomes 688 to 720.
        const float y0 = static_cast<float>(height - r.y1), y1 = static_cast<float>(height - r.y0);
        quads_.insert(quads_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
    }
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // The colour is already multiplied by alpha, so it is added unscaled. Half-transparent red is
    // stored as 0.5 with alpha 0.5 and gives 0.5 + 0.5 * scene, the same as drawing it directly.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    // The viewport has the layer's exact size, so gl_FragCoord addresses the matching texel one to
    // one.
    glViewport(0, 0, width_, height_);
    glUseProgram(program_.id());
    glUniform2f(uSize_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(uLayer_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads_.size() * sizeof(float)), quads_.data(), GL_STREAM_DRAW);
    // Each run contributes 12 floats, which are 6 vertices of two coordinates.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_.size() / 2));
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void GuiLayer::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    // Zeroed names make a second Release harmless and tell Ensure to create everything anew.
    fbo_ = texture_ = vbo_ = vao_ = 0;
    program_.Release();
    width_ = height_ = 0;
    held_ = 0;
}

}  // namespace engine
