// SpriteName: a sprite as the engine's images know it, by atlas and name.
#pragma once
#include <string>

#include "platform/reflect.h"

struct SpriteName {
    std::string atlas;   // "items"
    std::string sprite;  // a sprite of that atlas

    bool empty() const { return sprite.empty(); }
    void Reflect(engine::Reflector& r) {
        r.Field("atlas", atlas);
        r.Field("sprite", sprite);
    }
};
