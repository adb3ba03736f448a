// Built once the engine's UI sprites are in.
#if __has_include("platform/ui/ui_sprite.h")
#include "foundation/sprite_atlas_resolver.h"

#include "foundation/sprite_atlas.h"
#include "platform/ui/ui_sprite.h"

namespace KX {

void InstallSpriteAtlasResolver() {
    engine::SetUiSpriteResolver([](std::string_view atlasName, std::string_view spriteName, engine::UiSprite& out) {
        const SpriteAtlas* atlas = SpriteAtlas::Load(atlasName);
        // Load serves repeated requests from its cache, so resolving the same atlas again does not
        // decode it again.
        const Sprite* sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
        if (!sprite) return false;
        // May upload the atlas on first use. Without a texture store it gives 0, yet the
        // coordinates and size are still filled in and the lookup succeeds.
        out.texture = sprite->textureId();
        out.uv0 = sprite->uv0();
        out.uv1 = sprite->uv1();
        out.size = {sprite->rect.width, sprite->rect.height};
        return true;
    });
}

}  // namespace KX

#endif
