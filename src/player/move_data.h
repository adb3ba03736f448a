// MoveData: one row of the player's speed table (row i is level i).
#pragma once
#include "platform/reflect.h"

struct MoveData {
    int level = 0;
    float moveSpeed = 0.0f;  // world units per second
    int goldForUpdate = 0;   // price of the upgrade offered at this level

    int Level() const { return level; }
    float MoveSpeed() const { return moveSpeed; }
    int GoldForUpdate() const { return goldForUpdate; }

    void Reflect(engine::Reflector& r) {
        r.Field("level", level);
        r.Field("moveSpeed", moveSpeed);
        r.Field("goldForUpdate", goldForUpdate);
    }
};
