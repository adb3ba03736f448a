// What the floor needs of the player's mover: its fraction of full speed
// this frame (0..1), read by the carried-stack sway, and its speed levels,
// which the director station sells. The player's mover implements it (as a
// second base beside its component base).
#pragma once

class PlayerMoveSpeed {
public:
    virtual ~PlayerMoveSpeed() = default;
    virtual float NormalizedMoveSpeed() const = 0;
    // The price of the next speed level (the current row's goldForUpdate).
    virtual int GoldForUpgrade() const = 0;
    virtual bool IsFullLevel() const = 0;
    // The next speed level; at the last one an error line and no change.
    virtual void Upgrade() = 0;
};
