/*
 * Keeps the lists of canvases, labels and event systems that components register with, and draws
 * the UI in the Draw phase. Labels go first, then world-space canvases, then overlay canvases, so
 * later ones cover earlier ones. Each canvas takes two passes over its tree: one gathers the tints
 * its Selectables impose, the next draws the graphics with them.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <unordered_map>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_painter.h"

namespace engine {
namespace {

// Registering twice keeps the first entry and its place in the list.
template <class T> void AddOnce(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.get() == item) return;
    list.push_back(Ref<T>(item));
}

template <class T> void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    // Also sweeps out references whose object is gone.
    list.erase(std::remove_if(list.begin(), list.end(), [item](const Ref<T>& r) { return !r || r.get() == item; }),
               list.end());
}

using TintMap = std::unordered_map<const Graphic*, Color>;

// Runs over the whole canvas before anything is drawn, because a Selectable may tint a graphic
// that is drawn before it.
void CollectTints(GameObject* go, TintMap& tints) {
    if (!go->activeInHierarchy()) return;
    std::vector<Selectable*> selectables;
    go->GetComponents<Selectable>(selectables);
    for (Selectable* s : selectables) {
        // A disabled Selectable adds no tint, so its graphic draws with plain white unless
        // something else tints it.
        if (!s->enabled()) continue;
        // Tints of Selectables sharing a graphic multiply. The right side of an assignment is
        // evaluated first, so count does not yet see the entry that the left side inserts.
        if (Graphic* g = s->tintTarget()) tints[g] = MultiplyColor(tints.count(g) ? tints[g] : Color::white(), s->currentTint());
        if (auto* t = dynamic_cast<Toggle*>(s); t && !t->isOn())
            if (Graphic* mark = t->graphic.get()) tints[mark] = Color::clear();
    }
    for (Transform* c : go->transform()->children()) CollectTints(c->gameObject(), tints);
}

void DrawTree(GameObject* go, UiPainter& painter, const TintMap& tints) {
    if (!go->activeInHierarchy()) return;
    UiLayout layout{};
    bool laidOut = false;
    for (const auto& c : go->components()) {
        auto* g = dynamic_cast<const Graphic*>(c.get());
        if (!g || !g->enabled()) continue;
        // The layout is worked out at most once per object, and only if it has an enabled Graphic,
        // since LayoutOf climbs to the root.
        if (!laidOut) {
            layout = RectTransform::LayoutOf(go);
            laidOut = true;
        }
        auto it = tints.find(g);
        g->Draw(painter, layout, it != tints.end() ? it->second : Color::white());
    }
    // Children follow their parent and so cover it; UiRaycaster relies on the reverse of this
    // order.
    for (Transform* c : go->transform()->children()) DrawTree(c->gameObject(), painter, tints);
}

void DrawCanvas(Canvas* canvas, UiPainter& painter) {
    TintMap tints;
    CollectTints(canvas->gameObject(), tints);
    DrawTree(canvas->gameObject(), painter, tints);
}

}  // namespace

void UiSystem::OnPhase(FramePhase phase, World& world) {
    if (phase != FramePhase::Draw || world.headless() || !Gui::inFrame()) return;
    Draw(Gui::OverlayDrawList(), Gui::screenWidth(), Gui::screenHeight());
}

void UiSystem::Register(Canvas* c) { AddOnce(canvases_, c); }
void UiSystem::Unregister(Canvas* c) { RemoveItem(canvases_, c); }
void UiSystem::Register(TextMesh* t) { AddOnce(labels_, t); }
void UiSystem::Unregister(TextMesh* t) { RemoveItem(labels_, t); }
void UiSystem::Register(EventSystem* e) { AddOnce(eventSystems_, e); }
void UiSystem::Unregister(EventSystem* e) { RemoveItem(eventSystems_, e); }

std::vector<Canvas*> UiSystem::RootCanvases(RenderMode mode) const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : canvases_) {
        Canvas* c = r.get();
        // Entries may be dead references, and a registered canvas may be inactive or nested, so
        // the list is filtered on each call.
        if (!c || !c->isActiveAndEnabled() || c->renderMode != mode || !c->isRootCanvas()) continue;
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        // Equal sortingOrder falls back to sequence, which keeps overlapping canvases in a steady
        // order for drawing and hit tests.
        return a->sequence() < b->sequence();
    });
    return out;
}

EventSystem* UiSystem::currentEventSystem() const {
    // With several active event systems, the one registered earliest wins.
    for (const Ref<EventSystem>& r : eventSystems_)
        if (EventSystem* e = r.get(); e && e->isActiveAndEnabled()) return e;
    return nullptr;
}

void UiSystem::Draw(ImDrawList* list, float screenWidth, float screenHeight) const {
    if (!list) return;
    UiPainter painter(list, screenWidth, screenHeight);
    RenderCamera camera;
    bool haveCamera = false;
    if (worldCamera) {
        // A worldCamera callback replaces the main camera entirely: if it returns false,
        // Camera::main is not tried, and labels and world-space canvases are not drawn.
        haveCamera = worldCamera(camera);
    } else if (Camera* main = Camera::main()) {
        camera = main->ToRenderCamera();
        haveCamera = true;
    }
    if (haveCamera) {
        // One projector serves all labels.
        const ScreenProjector view(camera, screenWidth, screenHeight);
        for (const Ref<TextMesh>& r : labels_) {
            TextMesh* t = r.get();
            if (!t || !t->isActiveAndEnabled() || t->text.empty()) continue;
            Vector2 at;
            float px = 0;
            if (!t->ScreenPlacement(view, screenHeight, at, px)) continue;
            // The outline follows the final pixel height, minimum included: a 50 pixel line with
            // outlineWidth 0.08 gets 4 pixels.
            painter.DrawTextAt(at, t->text, px, t->color, t->anchor, t->outlineColor, px * t->outlineWidth);
        }
        for (Canvas* c : RootCanvases(RenderMode::WorldSpace)) {
            painter.SetWorldSpace(c->transform()->localToWorldMatrix(), &camera);
            DrawCanvas(c, painter);
        }
        // The same painter draws the overlay canvases next, so the plane mapping has to be cleared
        // or their pixel rects would go through the last canvas's transform.
        painter.SetWorldSpace(Matrix4x4::Identity(), nullptr);
    }
    for (Canvas* c : RootCanvases(RenderMode::ScreenSpaceOverlay)) DrawCanvas(c, painter);
}

// For callers that need the system: a missing World is logged and gives null, so the result must
// still be checked.
UiSystem* UiSystem::Current() {
    World* w = World::Current();
    if (!w) {
        LogError("UI: no World is running (create one before making widgets)");
        return nullptr;
    }
    return &w->GetSystem<UiSystem>();
}

// For lookups where absence is normal: null without a log when there is no World or it has no
// UiSystem.
UiSystem* UiSystem::Find() {
    World* w = World::Current();
    return w ? w->FindSystem<UiSystem>() : nullptr;
}

}  // namespace engine
