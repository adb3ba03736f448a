/*
 * Draws ImGui's draw data with one shader, one vertex array and two buffers refilled for each draw
 * list. Init must run with a GL context and an ImGui context current; it uploads the font atlas
 * and gives ImGui the texture id, which comes back in the draw commands that Render reads. Render
 * paints into whichever framebuffer is bound, which is how GuiLayer captures the UI into its
 * texture. Until Init succeeds, Render draws nothing.
 */
#include "platform/render/gui_renderer.h"

#include <imgui.h>

#include <cstddef>

namespace engine {
namespace {

const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// The vertex attributes read from vertex `first` on: a command's vertex offset
// moves them, since WebGL2 has no glDrawElementsBaseVertex.
void PointAttributesAt(unsigned first) {
    // The offsets are bytes into the buffer bound to GL_ARRAY_BUFFER, and the result is stored in
    // the bound vertex array, so both must be bound first. With a 20-byte vertex, first = 100
    // starts at byte 2000.
    const auto at = [first](size_t field) { return reinterpret_cast<void*>(first * sizeof(ImDrawVert) + field); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, uv)));
    // Normalised, so colour bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), at(offsetof(ImDrawVert, col)));
}

}  // namespace

GuiRenderer::~GuiRenderer() { Shutdown(); }

bool GuiRenderer::Init(std::string& error) {
    if (ready_) return true;
    if (!ImGui::GetCurrentContext()) {
        error = "UI renderer: no ImGui context (did you call Gui::Init() first?)";
        return false;
    }
    if (!program_.Build("UI shader", kVertex, kFragment, error)) return false;
    uProjection_ = program_.Uniform("uProjection");
    uTexture_ = program_.Uniform("uTexture");

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    // The vertex array has to be bound first, since it records the index buffer binding and the
    // attribute setup that follow.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    PointAttributesAt(0);
    glBindVertexArray(0);

    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Draw commands copy the id as they are recorded, so this has to happen before the frame that
    // is to be rendered is opened.
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(fontTexture_)));
    ready_ = true;
    return true;
}

void GuiRenderer::Shutdown() {
    if (!ready_) return;
    // The ImGui context may already be gone, in which case there is no atlas left to update and
    // only the GL objects are freed.
    if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
    glDeleteTextures(1, &fontTexture_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
    fontTexture_ = vbo_ = ebo_ = vao_ = 0;
    program_.Release();
    ready_ = false;
}

void GuiRenderer::Render(const ImDrawData* data, int fbWidth, int fbHeight) {
    // Reset ahead of the early returns, so a frame with nothing to draw counts 0 calls.
    drawCalls_ = 0;
    if (!ready_ || !data || data->CmdListsCount == 0 || fbWidth <= 0 || fbHeight <= 0) return;
    ImVec2 origin = data->DisplayPos;
    ImVec2 size = data->DisplaySize;
    if (size.x <= 0 || size.y <= 0) return;
    float scaleX = static_cast<float>(fbWidth) / size.x, scaleY = static_cast<float>(fbHeight) / size.y;

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that the target's alpha accumulates coverage: 0.5 over 0 gives
    // 0.5, and another 0.5 over that gives 0.75. GuiLayer relies on this when it blends its
    // texture over the scene.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, fbWidth, fbHeight);

    // Orthographic: ImGui's top-left origin to GL clip space.
    float l = origin.x, r = origin.x + size.x, t = origin.y, b = origin.y + size.y;
    // Stored column by column. For a 1280 x 720 display at origin 0, x = 0 maps to -1 and 1280 to
    // 1, while y = 0 maps to 1 (the top) and 720 to -1.
    const float projection[16] = {2.0f / (r - l), 0, 0, 0, 0, 2.0f / (t - b), 0, 0, 0, 0, -1, 0,
                                  (r + l) / (l - r), (t + b) / (b - t), 0, 1};
    glUseProgram(program_.id());
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, projection);
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);

    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        unsigned vertexBase = 0;
        // The previous list may have left the attributes at a later vertex, and the vertex array
        // keeps that between lists and calls, so each list starts again from 0.
        PointAttributesAt(vertexBase);
        for (int c = 0; c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value and not a real function, so
                // calling it would crash.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            float x0 = (cmd.ClipRect.x - origin.x) * scaleX, y0 = (cmd.ClipRect.y - origin.y) * scaleY;
            float x1 = (cmd.ClipRect.z - origin.x) * scaleX, y1 = (cmd.ClipRect.w - origin.y) * scaleY;
            // An empty clip rectangle shows nothing, and a negative width or height would be a GL
            // error in glScissor.
            if (x1 <= x0 || y1 <= y0) continue;
            // GL counts scissor rows from the bottom: in a framebuffer 720 high, a clip from y =
            // 100 to 200 starts at 520 and is 100 high.
            glScissor(static_cast<GLint>(x0), static_cast<GLint>(static_cast<float>(fbHeight) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            // Attributes are pointed again only when the offset changes, which saves calls for
            // neighbouring commands that share one.
            if (cmd.VtxOffset != vertexBase) PointAttributesAt(vertexBase = cmd.VtxOffset);
            // The index type follows the size ImDrawIdx was built with, and the last argument is a
            // byte offset into the bound index buffer.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
            ++drawCalls_;
        }
    }
    // A scissor left on would also limit later clears, and depth testing is switched back on for
    // whatever draws next.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace engine
