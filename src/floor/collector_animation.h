// The carry pose a collector switches on its carrier's animation driver.
// The characters' shared animation driver implements it (as a second base
// beside its component base); the collector finds it on its own object.
#pragma once

class CollectorAnimation {
public:
    virtual ~CollectorAnimation() = default;
    // Marks the driver as the player's (the player also has a "Carry" bool).
    virtual void SetIsPlayer(bool isPlayer) = 0;
    virtual void IsCarrying(bool isCarrying) = 0;
};
