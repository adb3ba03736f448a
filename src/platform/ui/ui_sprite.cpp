/*
 * Forwards sprite lookups to one shared resolver, and reports failure when none is set or the
 * sprite name is empty.
 */
#include "platform/ui/ui_sprite.h"

#include <utility>

namespace engine {
namespace {
UiSpriteResolver& Resolver() {
    static UiSpriteResolver r;
    return r;
}
}  // namespace

void SetUiSpriteResolver(UiSpriteResolver resolver) { Resolver() = std::move(resolver); }

bool ResolveUiSprite(std::string_view atlas, std::string_view sprite, UiSprite& out) {
    if (!Resolver() || sprite.empty()) return false;
    return Resolver()(atlas, sprite, out);
}

}  // namespace engine
