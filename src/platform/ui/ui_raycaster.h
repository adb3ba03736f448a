// The one hit test of the UI, shared by clicks and the pointer-over-UI test.
//
// Overlay canvases are searched from the topmost down (highest sortingOrder
// first; within a canvas, the reverse of the draw order: later siblings and
// children before their parents). The first object under the point that is a
// target wins: it has an enabled Graphic with raycastTarget, or an enabled
// Selectable (a button covers its rect even without an image). Inactive
// objects, disabled components and world-space canvases never hit.
// The hit's Selectable is the nearest enabled one at or above the object,
// within its canvas; clicks go to it only if it is interactable.
#pragma once
#include "platform/math.h"

namespace engine {

class GameObject;
class Canvas;
class Selectable;

struct UiHit {
    GameObject* object = nullptr;
    Selectable* selectable = nullptr;
    Canvas* canvas = nullptr;
    explicit operator bool() const { return object != nullptr; }
};

class UiRaycaster {
public:
    // Against the current World's overlay canvases, at a screen point in pixels.
    static UiHit Raycast(Vector2 screenPoint);
};

}  // namespace engine
