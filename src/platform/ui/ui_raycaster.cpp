/*
 * Finds the topmost UI object under a screen point by walking the overlay canvases and their trees
 * in reverse draw order, then climbs from that object to the Selectable that should receive the
 * pointer. The first target found ends the search.
 */
#include "platform/ui/ui_raycaster.h"

#include <vector>

#include "platform/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace engine {
namespace {

// The casts are the engine's per-class answers: a hit test visits every widget.
bool IsTarget(const GameObject* go) {
    for (const auto& c : go->components()) {
        if (!c->enabled()) continue;
        if (const Graphic* g = detail::CastComponent<Graphic>(c.get())) {
            // A Graphic that is no target does not settle the matter; a later component may still
            // make the object one.
            if (g->raycastTarget) return true;
        } else if (detail::CastComponent<Selectable>(c.get())) {
            return true;
        }
    }
    return false;
}

// Reverse draw order: children last to first (each before its parent).
GameObject* TopmostUnder(GameObject* go, Vector2 p) {
    // Cuts off the whole subtree, not just this object.
    if (!go->activeInHierarchy()) return nullptr;
    const auto& kids = go->transform()->children();
    // The index is tested before it is decremented, so the unsigned counter ends at 0 without
    // wrapping into the loop.
    for (size_t i = kids.size(); i-- > 0;)
        if (GameObject* hit = TopmostUnder(kids[i]->gameObject(), p)) return hit;
    // Children were tried first without regard to this rect, so a child sticking out of its parent
    // can be hit. IsTarget goes first because LayoutOf climbs all the parents.
    if (IsTarget(go) && RectTransform::LayoutOf(go).rect.Contains(p)) return go;
    return nullptr;
}

// Checks canvasRoot itself, then stops. A Selectable that is enabled but not interactable is still
// returned, so it shields those above it.
Selectable* SelectableAtOrAbove(GameObject* go, GameObject* canvasRoot) {
    for (GameObject* g = go; g;) {
        std::vector<Selectable*> found;
        g->GetComponents<Selectable>(found);
        for (Selectable* s : found)
            if (s->isActiveAndEnabled()) return s;
        if (g == canvasRoot) break;
        Transform* parent = g->transform()->parent();
        g = parent ? parent->gameObject() : nullptr;
    }
    return nullptr;
}

}  // namespace

UiHit UiRaycaster::Raycast(Vector2 screenPoint) {
    UiHit hit;
    UiSystem* ui = UiSystem::Find();
    if (!ui) return hit;
    std::vector<Canvas*> canvases = ui->RootCanvases(RenderMode::ScreenSpaceOverlay);
    // RootCanvases sorts lowest first, so the walk runs backwards.
    for (size_t i = canvases.size(); i-- > 0;) {
        GameObject* root = canvases[i]->gameObject();
        if (GameObject* go = TopmostUnder(root, screenPoint)) {
            hit.object = go;
            hit.canvas = canvases[i];
            hit.selectable = SelectableAtOrAbove(go, root);
            return hit;
        }
    }
    return hit;
}

}  // namespace engine
