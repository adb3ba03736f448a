// laundry-shop: the game in its window. Takes no options.
#include <iostream>

#include "platform/render/windowed_host.h"

int main() {
    engine::WindowedHostSettings settings;
    settings.firstScene = "StartGame";
    return engine::WindowedHost::Run(settings, std::cerr);
}
