// The player mover's fraction of full speed this frame (0..1), read by the
// carried-stack sway. The player's mover implements it (as a second base
// beside its component base).
#pragma once

class PlayerMoveSpeed {
public:
    virtual ~PlayerMoveSpeed() = default;
    virtual float NormalizedMoveSpeed() const = 0;
};
