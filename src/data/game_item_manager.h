// Item rows for the user interface: the row of an item and its icon sprite.
#pragma once
#include <cstdint>

#include "data/items.h"
#include "foundation/component_singleton.h"
#include "foundation/sprite_atlas.h"
#include "platform/ui/image.h"

class GameItemManager : public ComponentSingleton<GameItemManager> {
    ENGINE_COMPONENT(GameItemManager)

public:
    // The ITEMS row of id, or nullptr when there is none. A table that could
    // not be loaded logs its exception and counts as having no rows.
    const ITEMS_DATA* GetItemData(int32_t id) const;

    // The icon sprite of the item: its ICON in the atlas named by its ATLAS
    // (KX::ImageHelper::GetSprite). nullptr with an error line when the item has
    // no row; nullptr from GetSprite (which logs) when the atlas or sprite is missing.
    const KX::Sprite* GetItemIcon(int32_t id) const;

    // Shows the item's icon in the image widget. An item without a row, or a
    // null widget, leaves the widget as it was (error line); an icon that the
    // atlas lacks clears the widget's sprite, so no stale icon stays up.
    void SetItemIcon(int32_t id, engine::Image* image) const;
};
