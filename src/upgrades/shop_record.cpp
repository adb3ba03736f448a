/*
 * Turns the running game into a level id and that id into a shop in the player record; an id of 0
 * gives nullptr from both lookups.
 */
#include "upgrades/shop_record.h"

#include "data/game_saver.h"
#include "floor/game_manager.h"
#include "flow/game_level_manager.h"

namespace ShopRecord {

int32_t LevelID() {
    const GameManager* gm = GameManager::Instance();
    if (!gm || !gm->IsStartGameEntered) return 0;
    const GameLevelManager* levels = GameLevelManager::Instance();
    // The level manager's level comes first; the record's currentLevelID answers only while none
    // is set there.
    if (levels && levels->m_currentLevel) return levels->m_currentLevel->ID;
    return GameSaver::Instance().Record().levels.currentLevelID;
}

ObjShop* Find(int32_t levelID) { return levelID != 0 ? GameSaver::Instance().Record().FindShop(levelID) : nullptr; }

ObjShop* Get(int32_t levelID) { return levelID != 0 ? &GameSaver::Instance().Record().Shop(levelID) : nullptr; }

}  // namespace ShopRecord
