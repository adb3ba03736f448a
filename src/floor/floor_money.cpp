/*
 * Fetches the manager through the registry on each call, so no pointer is kept here that a level
 * change could outdate.
 */
#include "floor/floor_money.h"

#include "floor/game_manager.h"
#include "floor/gold_manager.h"

namespace FloorMoney {

GoldManager* Manager() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GoldManager() : nullptr;
}

int Get() {
    GoldManager* gold = Manager();
    return gold ? gold->NowMoney() : 0;
}

void Set(int v) {
    if (GoldManager* gold = Manager()) gold->SetNowMoney(v);
}

}  // namespace FloorMoney
