/*
 * Draws an on-screen stick by moving two canvas rectangles after the state of InputTouch. Register
 * subscribes to its three events and hands it this stick's radius and mode; from then on the
 * handlers read the touch state, and Place turns screen points into canvas positions. Cancel, also
 * run on destroy, ends the subscription.
 */
#include "player/joy_stick.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/type_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rect_transform_utility.h"
#include "player/input_touch.h"

ENGINE_REGISTER_COMPONENT(JoyStick);

InputTouch* JoyStick::input() const { return input_.get(); }

void JoyStick::Awake() { Register(); }

// The listeners capture this, so they must be removed before the component is freed.
void JoyStick::OnDestroy() { Cancel(); }

void JoyStick::Register() {
    if (initialized_) return;
    InputTouch* touch = InputTouch::Instance();
    if (!touch) return;  // shutting down: there is nothing to follow
    initialized_ = true;
    if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>())
        rootRect_ = canvas->gameObject()->GetComponent<engine::RectTransform>();
    if (!rootRect_) engine::LogError(name() + ": JoyStick is not under a canvas with a RectTransform; the stick is not drawn");
    // Read before the ResetCoordinate call below, which moves both rectangles to this point.
    if (engine::RectTransform* h = handle.get()) defalutPoint_ = h->anchoredPosition;
    input_ = touch;
    // These settings live on the shared InputTouch, so the last stick to register decides them.
    touch->radius = radius;
    touch->isFixed = type == JoyType::Fixed;
    InputTouch::OnDown.Add(this, [this] { SetCoordinate(); });
    InputTouch::OnUp.Add(this, [this] { ResetCoordinate(); });
    InputTouch::OnClicking.Add(this, [this] { UpdateCoordinate(); });
    ResetCoordinate();
}

void JoyStick::Cancel() {
    if (!initialized_) return;
    InputTouch::OnDown.Remove(this);
    InputTouch::OnUp.Remove(this);
    InputTouch::OnClicking.Remove(this);
    initialized_ = false;  // so that Register can take the stick back
}

void JoyStick::ResetCoordinate() {
    if (!spring) Show(false);
    if (engine::RectTransform* b = background.get()) b->anchoredPosition = defalutPoint_;
    if (engine::RectTransform* h = handle.get()) h->anchoredPosition = defalutPoint_;
}

void JoyStick::SetCoordinate() {
    InputTouch* touch = input_.get();
    if (!touch) return;
    if (!spring) Show(true);
    // OnDown is raised with centre and touch point both at the press, so the two rectangles start
    // on the same spot.
    Place(background.get(), touch->Center());
    Place(handle.get(), touch->TouchPoint());
}

void JoyStick::UpdateCoordinate() {
    InputTouch* touch = input_.get();
    if (!touch) return;
    // With radius 30, a press at (100, 100) dragged to (150, 100) puts a fixed handle at (130,
    // 100). Otherwise InputTouch has moved the centre to (120, 100), so the background follows and
    // the handle stays under the finger.
    if (type == JoyType::Fixed) {
        Place(handle.get(), touch->Center() + engine::Vector2::ClampMagnitude(touch->Direction(), radius));
    } else {
        Place(background.get(), touch->Center());
        Place(handle.get(), touch->TouchPoint());
    }
}

void JoyStick::Show(bool visible) {
    if (engine::RectTransform* b = background.get()) b->gameObject()->SetActive(visible);
    if (engine::RectTransform* h = handle.get()) h->gameObject()->SetActive(visible);
}

void JoyStick::Place(engine::RectTransform* rect, engine::Vector2 screenPoint) {
    engine::RectTransform* root = rootRect_.get();
    if (!rect || !root) return;
    engine::Vector2 local{};
    engine::RenderCamera camera{};
    const engine::RenderCamera* cam = nullptr;
    if (engine::Camera* c = uiCamera.get()) {
        camera = c->ToRenderCamera();
        cam = &camera;
    }
    // A failed conversion leaves the rectangle where it was.
    if (engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(root, screenPoint, cam, local))
        rect->anchoredPosition = local;
}

void JoyStick::Reflect(engine::Reflector& r) {
    r.Field("uiCamera", uiCamera);
    r.Field("background", background);
    r.Field("handle", handle);
    r.Field("radius", radius);
    r.Field("spring", spring);
    r.Field("joyType", type);
}
