// Lets the engine's UI images find their pixels in our sprite atlases.
#pragma once

namespace KX {

// Installs the engine's UI sprite resolver over SpriteAtlas (atlas name ->
// atlases/NAME.json + .png). Call once at start-up; calling again is harmless.
void InstallSpriteAtlasResolver();

}  // namespace KX
