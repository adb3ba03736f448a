/*
 * Finds a sprite in two steps, atlas first and then name. A missing atlas returns without an error
 * line here because SpriteAtlas::Load has already logged the reason.
 */
#include "foundation/image_helper.h"

#include "foundation/debugger.h"

namespace KX {

const Sprite* ImageHelper::GetSprite(std::string_view atlasName, std::string_view spriteName) {
    Debugger::Log("[Korvo] GetSprite atlas = {0}, sprite = {1}", atlasName, spriteName);
    const SpriteAtlas* atlas = SpriteAtlas::Load(atlasName);
    if (!atlas) return nullptr;
    const Sprite* sprite = atlas->GetSprite(spriteName);
    if (!sprite) Debugger::LogError("[Korvo] GetSprite: atlas {0} has no sprite {1}", atlasName, spriteName);
    return sprite;
}

}  // namespace KX
