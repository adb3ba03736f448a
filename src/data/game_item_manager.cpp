#include "data/game_item_manager.h"

#include <exception>

#include "data/dict_items.h"
#include "foundation/debugger.h"
#include "foundation/image_helper.h"
#include "platform/type_registry.h"

ENGINE_REGISTER_COMPONENT(GameItemManager);

const ITEMS_DATA* GameItemManager::GetItemData(int32_t id) const {
    try {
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
