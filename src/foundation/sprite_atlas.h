// Sprite atlases of the packaged resources: atlases/NAME.png with
// atlases/NAME.json beside it:
//
//   { "texture": "items.png",
//     "sprites": { "coin": { "rect": [x, y, w, h] }, ... } }
//
// Rectangles are in pixels of the image, origin at its top-left corner (as
// the PNG's rows run). The image is decoded once (headless runs too, so sizes
// and hit areas are known) and uploaded to the renderer's texture store under
// the atlas path the first time a drawing user asks for its texture id.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace KX {

struct SpriteAtlasImage;

struct Sprite {
    std::string atlas;         // the atlas path, "atlases/items"
    std::string name;          // "coin"
    engine::Rect rect;         // pixels, origin top-left
    int atlasWidth = 0;
    int atlasHeight = 0;
    std::shared_ptr<SpriteAtlasImage> image;

    // Texture coordinates of the rectangle (u0, v0) top-left to (u1, v1)
    // bottom-right, v growing downwards.
    engine::Vector2 uv0() const;
    engine::Vector2 uv1() const;
    // The renderer's texture of the atlas (uploaded on first use); 0 with no renderer.
    uint32_t textureId() const;
};

struct SpriteAtlasImage {
    std::string key;  // texture store name
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // tightly packed rows, top first
};

class SpriteAtlas {
public:
    // "items" or "atlases/items" -> the loaded atlas, or nullptr (and an error
    // line naming the file) when it is missing or damaged. Loaded once.
    static const SpriteAtlas* Load(std::string_view atlasName);
    // Forgets loaded atlases (tests that swap resource roots).
    static void ClearCache();

    // The sprite of that name, or nullptr.
    const Sprite* GetSprite(std::string_view name) const;
    const std::string& path() const { return m_path; }
    size_t spriteCount() const { return m_sprites.size(); }

private:
    std::string m_path;
    std::map<std::string, Sprite, std::less<>> m_sprites;
};

}  // namespace KX
