/*
 * Copies a stored colour and texture path onto a mesh renderer, replacing both.
 */
#include "floor/material_data.h"

#include "platform/render/mesh_renderer.h"

void MaterialData::ApplyTo(engine::MeshRenderer* renderer) const {
    if (!renderer) return;
    renderer->color = color;
    renderer->texture = texture;
}
