// Screen: the size of the picture in pixels, kept by the World's InputSystem
// so each World (and each headless run) has its own.
#pragma once

namespace engine {

// Screen size in pixels: the window's drawable size, or the headless virtual
// screen (1080x1920 by default).
class Screen {
public:
    static int width();
    static int height();
    // Headless runs and the window code set it; both clamp to at least 1.
    // With no World running it sets the size new Worlds start with.
    static void SetSize(int width, int height);
    // The size new Worlds start with (1080x1920 unless set with no World).
    static void DefaultSize(int& width, int& height);
};

}  // namespace engine
