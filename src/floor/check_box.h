// CheckBox: the registry's switch to the alternative cloth appearance.
#pragma once
#include "floor/material_data.h"
#include "floor/sprite_name.h"
#include "platform/reflect.h"

struct CheckBox {
    bool useDifferentCloth = false;
    MaterialData newDirtyMaterial;  // dirty clothes at the machine and those customers bring
    MaterialData newCleanMaterial;  // the washing machine's clean output
    SpriteName newDirtySprite;      // dirty-cloth icon at the machine

    void Reflect(engine::Reflector& r) {
        r.Field("useDifferentCloth", useDifferentCloth);
        r.Field("newDirtyMaterial", newDirtyMaterial);
        r.Field("newCleanMaterial", newCleanMaterial);
        r.Field("newDirtySprite", newDirtySprite);
    }
};
