#include "platform/ui/text_mesh.h"

#include <cmath>

#include "platform/reflect.h"
#include "platform/transform.h"
#include "platform/type_registry.h"
#include "platform/ui/ui_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextMesh);

float TextMesh::lineHeight() const {
    float scale = std::fabs(transform()->lossyScale().y);
    return characterSize * static_cast<float>(fontSize) * 0.1f * scale;
}

void TextMesh::OnEnable() {
    if (UiSystem* s = UiSystem::Current()) s->Register(this);
}

void TextMesh::OnDisable() {
    if (UiSystem* s = UiSystem::Find()) s->Unregister(this);
}

void TextMesh::Reflect(Reflector& r) {
    r.Field("text", text);
    r.Field("fontSize", fontSize);
    r.Field("characterSize", characterSize);
    r.Field("color", color);
    r.Field("anchor", anchor);
}

}  // namespace engine
