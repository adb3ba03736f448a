/*
 * Owns the process-wide ImGui context and brackets each UI frame. Init creates the context, font
 * and atlas once; NewFrame opens a frame, callers draw into the overlay list, and EndFrame hands
 * back the finished draw data. The g_ variables hold this shared state without any locking, so all
 * calls belong on one thread.
 */
#include "platform/render/gui.h"

#include <imgui.h>

#include <cstdio>

#include "platform/log.h"

namespace engine {
namespace {

ImGuiContext* g_context = nullptr;
ImFont* g_font = nullptr;
bool g_inFrame = false;
float g_width = 0, g_height = 0;

// Latin with its supplement and general punctuation ("…", dashes, quotes)
// covers every text the game shows; DejaVu has no CJK glyphs to offer.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2000, 0x206F, 0x20A0, 0x20CF, 0};

}  // namespace

bool Gui::Init() {
    if (g_context) return true;
    IMGUI_CHECKVERSION();
    g_context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the program
    io.LogFilename = nullptr;
    io.BackendPlatformName = "laundry_sdl2";
    io.BackendRendererName = "laundry_gl3";
    // Promises that the renderer honours each command's VtxOffset, which lets ImGui keep 16-bit
    // indices in draw lists of more than 65536 vertices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6.0f;

    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    config.PixelSnapH = false;
    std::snprintf(config.Name, sizeof(config.Name), "DejaVuSans");
    // ImGui may assert on a font file it cannot open, so the file is probed first and a missing
    // one reaches the fallback below.
    FILE* probe = std::fopen(kFontPath, "rb");
    if (probe) {
        std::fclose(probe);
        g_font = io.Fonts->AddFontFromFileTTF(kFontPath, kFontBakeSize, &config, kGlyphRanges);
    }
    if (!g_font) {
        Log(LogType::Error, std::string("UI font missing: ") + kFontPath + " (install fonts-dejavu-core); using the built-in font");
        ImFontConfig fallback;
        // Without an explicit size the built-in font would be baked at its own small default, and
        // the global scale below would shrink it further.
        fallback.SizePixels = kFontBakeSize;
        g_font = io.Fonts->AddFontDefault(&fallback);
    }
    io.FontDefault = g_font;
    // The scale is 18 / 40 = 0.45. It affects ImGui's windows; text drawn or measured with an
    // explicit pixel size does not go through it.
    io.FontGlobalScale = 18.0f / kFontBakeSize;  // debug windows: a readable 18 px
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // bakes the atlas (CPU)
    return true;
}

void Gui::Shutdown() {
    if (!g_context) return;
    if (g_inFrame) ImGui::EndFrame();
    ImGui::DestroyContext(g_context);
    g_context = nullptr;
    g_font = nullptr;
    g_inFrame = false;
}

bool Gui::ready() { return g_context != nullptr; }

void Gui::NewFrame(float screenWidth, float screenHeight, float deltaTime) {
    if (!Init()) return;
    if (g_inFrame) ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    // At least one pixel each way, so later divisions by the display size stay finite for a
    // minimised window.
    g_width = screenWidth > 1 ? screenWidth : 1;
    g_height = screenHeight > 1 ? screenHeight : 1;
    io.DisplaySize = ImVec2(g_width, g_height);
    io.DisplayFramebufferScale = ImVec2(1, 1);
    // ImGui requires a positive time step after its first frame, so zero or negative input counts
    // as 1/60 s.
    io.DeltaTime = deltaTime > 0 ? deltaTime : 1.0f / 60.0f;
    ImGui::NewFrame();
    g_inFrame = true;
}

bool Gui::inFrame() { return g_inFrame; }

ImDrawList* Gui::OverlayDrawList() { return g_inFrame ? ImGui::GetBackgroundDrawList() : nullptr; }

ImFont* Gui::Font() { return g_font; }
float Gui::FontBakeSize() { return kFontBakeSize; }

ImDrawData* Gui::EndFrame() {
    if (!g_inFrame) return nullptr;
    g_inFrame = false;
    // Render closes the ImGui frame itself, so no separate EndFrame call is needed. The returned
    // data belongs to ImGui and holds until the next NewFrame.
    ImGui::Render();
    return ImGui::GetDrawData();
}

float Gui::screenWidth() { return g_width; }
float Gui::screenHeight() { return g_height; }

// The flip uses the height given to the last NewFrame and is its own inverse: at height 720, y =
// 100 becomes 620, and 620 becomes 100 again.
Vector2 Gui::ToDrawList(const Vector2& p) { return {p.x, g_height - p.y}; }
Vector2 Gui::FromDrawList(const Vector2& p) { return {p.x, g_height - p.y}; }

Vector2 Gui::MeasureText(const std::string& text, float pixelSize) {
    if (!Init() || !g_font) return {};
    // The huge maximum width keeps the line from being cut off, and a wrap width of 0 turns
    // wrapping off. No open frame is needed.
    ImVec2 size = g_font->CalcTextSizeA(pixelSize, 1e30f, 0.0f, text.data(), text.data() + text.size());
    return {size.x, size.y};
}

}  // namespace engine
