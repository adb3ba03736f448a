// ClothCountUI: the count above a customer's head, the clean bundles it still
// waits for. The spawner makes the display (a copy of its template) and
// fills both references.
#pragma once
#include "platform/game_object.h"
#include "platform/reflect.h"
#include "platform/ui/text_mesh.h"

struct ClothCountUI {
    engine::Ref<engine::GameObject> clothesCountCanvas;  // the display object
    engine::Ref<engine::TextMesh> text;                  // its label

    void Reflect(engine::Reflector& r) {
        r.Field("clothesCountCanvas", clothesCountCanvas);
        r.Field("text", text);
    }
};
