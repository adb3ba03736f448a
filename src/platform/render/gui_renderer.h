// Draws ImGui's draw data with GL 3.3: one vertex/index upload per command
// list, one indexed draw per command, scissored. Owns the font texture.
#pragma once
#include <string>

#include "platform/render/gl_api.h"
#include "platform/render/gl_program.h"

struct ImDrawData;

namespace engine {

class GuiRenderer {
public:
    GuiRenderer() = default;
    ~GuiRenderer();
    GuiRenderer(const GuiRenderer&) = delete;
    GuiRenderer& operator=(const GuiRenderer&) = delete;

    // Needs Gui::Init() done and a current GL context.
    bool Init(std::string& error);
    void Shutdown();
    // Draws over whatever the framebuffer holds, in a framebuffer of the given size.
    void Render(const ImDrawData* data, int framebufferWidth, int framebufferHeight);
    int lastDrawCalls() const { return drawCalls_; }

private:
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, ebo_ = 0, fontTexture_ = 0;
    GLint uProjection_ = -1, uTexture_ = -1;
    int drawCalls_ = 0;
    bool ready_ = false;
};

}  // namespace engine
