// Dear ImGui, set up for the game: one context, the DejaVu font, and a frame
// that brackets everything drawn on the screen overlay.
//
// The context and font atlas are CPU only, so widgets build their draw lists
// the same way with or without a window; only the final GL pass (GuiRenderer)
// needs GL.
//
// Frame:  Gui::NewFrame(w, h, dt)  ...any code draws into Gui::OverlayDrawList()...
//         Gui::EndFrame()          -> ImDrawData for GuiRenderer, drawn after the 3D scene.
// Draw-list coordinates are ImGui's: pixels, origin at the top-left, y down.
// Screen points (origin bottom-left, y up) convert with Gui::ToDrawList().
// The overlay list lies under ImGui windows, so debug panels stay on top.
#pragma once
#include <string>

#include "platform/math.h"

struct ImDrawData;
struct ImDrawList;
struct ImFont;

namespace engine {

class Gui {
public:
    static constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float kFontBakeSize = 40.0f;  // pixels; drawn smaller or larger as needed

    // Creates the context and loads the font (ImGui's built-in font, with an
    // error line, when the file is missing). Safe to call again.
    static bool Init();
    static void Shutdown();
    static bool ready();

    // Opens a frame for a screen of the given pixel size. A frame left open
    // is closed first.
    static void NewFrame(float screenWidth, float screenHeight, float deltaTime);
    static bool inFrame();
    // Draw list over the 3D scene for this frame; nullptr outside a frame.
    static ImDrawList* OverlayDrawList();
    // The UI font (never null after Init) and the pixel size it was baked at.
    static ImFont* Font();
    static float FontBakeSize();
    // Closes the frame and returns what to draw (nullptr without a frame).
    static ImDrawData* EndFrame();

    static float screenWidth();
    static float screenHeight();
    static Vector2 ToDrawList(const Vector2& screenPoint);
    static Vector2 FromDrawList(const Vector2& drawListPoint);
    // Width and height of `text` at `pixelSize` with the UI font.
    static Vector2 MeasureText(const std::string& text, float pixelSize);
};

}  // namespace engine
