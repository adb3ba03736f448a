// laundry-shop: the game in its window. Takes no options.
#include <iostream>

#include "platform/render/windowed_host.h"

int main(int argc, char** argv) {
    if (argc > 1) {
        std::cerr << "laundry-shop: takes no options (got '" << argv[1] << "')\n";
        return 2;
    }
    engine::WindowedHostSettings settings;
    settings.firstScene = "StartGame";
    settings.icon = "icon.png";
    // The loading screen's backdrop: the window opens in it, not in a dark flash.
    settings.window.clearColor[0] = 0.84f;
    settings.window.clearColor[1] = 0.93f;
    settings.window.clearColor[2] = 0.96f;
    return engine::WindowedHost::Run(settings, std::cerr);
}
