/*
 * Looks up ITEMS rows and turns their atlas and icon names into sprites. Both icon methods go
 * through GetItemData, which is where table exceptions stop, so they only have to handle a null
 * row.
 */
#include "data/game_item_manager.h"

#include <exception>

#include "data/dict_items.h"
#include "foundation/debugger.h"
#include "foundation/image_helper.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(GameItemManager);

const ITEMS_DATA* GameItemManager::GetItemData(int32_t id) const {
    try {
        // An unloaded table throws again at each lookup, so each one logs the exception; the icon
        // methods then add their own "no ITEMS row" line.
        return DICT_ITEMS::Para().Find(id);
    } catch (const std::exception& e) {
        KX::Debugger::LogException(e);
        return nullptr;
    }
}

const KX::Sprite* GameItemManager::GetItemIcon(int32_t id) const {
    const ITEMS_DATA* row = GetItemData(id);
    if (row == nullptr) {
        // Refused rather than dereferenced: an icon of an unknown item stays as it was.
        KX::Debugger::LogError("[Korvo] GameItemManager: no ITEMS row for id={0}", id);
        return nullptr;
    }
    return KX::ImageHelper::GetSprite(row->ATLAS, row->ICON);
}

void GameItemManager::SetItemIcon(int32_t id, engine::Image* image) const {
    if (image == nullptr) {
        KX::Debugger::LogError("[Korvo] GameItemManager: SetItemIcon id={0} without an image", id);
        return;
    }
    // Checked before the widget is touched, so an unknown id cannot blank an icon already shown.
    const ITEMS_DATA* row = GetItemData(id);
    if (row == nullptr) {
        KX::Debugger::LogError("[Korvo] GameItemManager: no ITEMS row for id={0}", id);
        return;
    }
    const KX::Sprite* sprite = KX::ImageHelper::GetSprite(row->ATLAS, row->ICON);
    if (sprite == nullptr)
        image->SetSprite("", "");
    else
        image->SetSprite(row->ATLAS, sprite->name);
}
