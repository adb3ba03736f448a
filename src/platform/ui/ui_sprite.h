// How UI images find their pixels: the engine knows sprites only by atlas and
// sprite name; the game installs a resolver (over its sprite atlases) that
// turns the names into a texture and texture coordinates. With no resolver,
// no texture (headless) or an unknown name, an image draws as a plain
// rectangle of its colour; layout and hit tests never need the pixels.
#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/math.h"

namespace engine {

struct UiSprite {
    uint32_t texture = 0;      // renderer texture id (0: none)
    Vector2 uv0{0, 0};         // top-left
    Vector2 uv1{1, 1};         // bottom-right
    Vector2 size;              // pixels of the sprite in its atlas
};

// Returns false when the sprite is unknown.
using UiSpriteResolver = std::function<bool(std::string_view atlas, std::string_view sprite, UiSprite& out)>;

void SetUiSpriteResolver(UiSpriteResolver resolver);
bool ResolveUiSprite(std::string_view atlas, std::string_view sprite, UiSprite& out);

}  // namespace engine
