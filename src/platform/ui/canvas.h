// Canvas: the root of a tree of UI widgets.
//
// Screen overlay (the default): the canvas covers the screen and lays its
// widgets out in canvas units, a reference resolution of 1080x1920 scaled to
// the screen. The scale is matchWidthOrHeight's blend (in log space) of
// screen.width / 1080 and screen.height / 1920: 0 follows the width (the
// default: a portrait layout keeps its whole width on taller phones), 1 the
// height, 0.5 splits the difference. On a landscape screen (wider than tall)
// the scale is instead the largest that fits landscapeReferenceResolution
// into the screen, so the canvas is at least that big both ways, and widgets
// with a landscape placement take it (rect_transform.h); a zero landscape
// resolution keeps the portrait rule on every screen. Overlay canvases draw and hit-test in
// ascending sortingOrder (ties: creation order); within one, later siblings
// lie over earlier ones.
//
// World space: the canvas is a plane in the 3D scene at its object's
// transform, its RectTransform's sizeDelta the plane's size in canvas units
// (one unit = one world unit times the transform's scale), facing along the
// transform's -forward towards a camera in front of it. Drawn over the scene
// through the UI system's world camera; never hit by the pointer.
//
// A Canvas below another Canvas is laid out as an ordinary widget of the outer one.
#pragma once
#include "platform/component.h"
#include "platform/math.h"

namespace engine {

class Camera;

enum class RenderMode { ScreenSpaceOverlay = 0, WorldSpace = 2 };

class Canvas final : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;
    static constexpr float kLandscapeReferenceWidth = 1700.0f;
    static constexpr float kLandscapeReferenceHeight = 1000.0f;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Vector2 referenceResolution{kReferenceWidth, kReferenceHeight};
    float matchWidthOrHeight = 0.0f;
    Vector2 landscapeReferenceResolution{kLandscapeReferenceWidth, kLandscapeReferenceHeight};
    int sortingOrder = 0;
    // The camera that shows a world-space canvas (and its UI); may be empty.
    Ref<Camera> worldCamera;

    // Screen pixels per canvas unit on a screen of that size.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    // On the current Screen.
    float scaleFactor() const;
    // Whether a screen of that size gets the landscape layout.
    bool IsLandscape(float screenWidth, float screenHeight) const;
    // Pixels per unit of the default references on a screen of that size,
    // for what is drawn to the canvases' measure outside them: h / 1920
    // upright, the landscape rule on a wide screen.
    static float ReferenceScale(float screenWidth, float screenHeight);
    // Whether no Canvas lies above this one.
    bool isRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Reflector& r) override;
};

}  // namespace engine
