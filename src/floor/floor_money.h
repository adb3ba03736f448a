// The money of the current level's floor (the registry's GoldManager), for
// zones and stations that read and spend it. Without a level there is none:
// it reads 0 and writes are dropped.
#pragma once

class GoldManager;

namespace FloorMoney {

GoldManager* Manager();
int Get();
// Through GoldManager::SetNowMoney, so its rules hold (no negative money).
void Set(int v);

}  // namespace FloorMoney
