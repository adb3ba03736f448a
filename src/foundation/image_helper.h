// Sprite lookup by atlas and sprite name (the item icons name both).
#pragma once
#include <string_view>

#include "foundation/sprite_atlas.h"

namespace KX {

class ImageHelper {
public:
    // Logs "[Korvo] GetSprite atlas = {0}, sprite = {1}" (information level),
    // loads the atlas from the packaged resources and returns its sprite; nullptr
    // (with an error line) for a missing atlas or sprite. The pointer stays
    // valid until SpriteAtlas::ClearCache.
    static const Sprite* GetSprite(std::string_view atlasName, std::string_view spriteName);
};

}  // namespace KX
