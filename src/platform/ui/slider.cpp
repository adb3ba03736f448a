/*
 * Keeps a number in a range and shows it by moving anchors. Pointer input becomes a fraction of
 * the track, then a value, and ends in Set like the public setters, which stores it, refreshes the
 * visuals and notifies.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/reflect.h"
#include "platform/type_registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider);

namespace {
bool Horizontal(SliderDirection d) { return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft; }
bool Reversed(SliderDirection d) { return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom; }
}  // namespace

float Slider::Clamp(float v) const {
    // The bounds may be given in either order; sorting them gives Clamp a valid range.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through comparisons and differ from itself, so Set would report a change each
    // time.
    if (!std::isfinite(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Clamped again on reading, because the public bounds may have changed since value_ was stored.
float Slider::value() const { return Clamp(value_); }

bool Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    bool changed = c != value_;
    value_ = c;
    // Runs even when the value is unchanged, since the bounds may have moved, and before the
    // listeners, so they find the anchors up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(c);
    return changed;
}

void Slider::setValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Swapped bounds work too: min 10, max 0 and value 2.5 give -7.5 / -10 = 0.75.
    return Mathf::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float n) { setValue(minValue + (maxValue - minValue) * Mathf::Clamp01(n)); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    int axis = Horizontal(direction) ? 0 : 1;
    bool rev = Reversed(direction);
    if (RectTransform* fill = fillRect.get()) {
        Vector2 mn = fill->anchorMin, mx = fill->anchorMax;
        float& lo = axis == 0 ? mn.x : mn.y;
        float& hi = axis == 0 ? mx.x : mx.y;
        // At n = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed; the other axis keeps its
        // anchors.
        lo = rev ? 1 - n : 0;
        hi = rev ? 1 : n;
        fill->anchorMin = mn;
        fill->anchorMax = mx;
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = rev ? 1 - n : n;
        if (axis == 0) handle->anchorMin.x = handle->anchorMax.x = at;
        else handle->anchorMin.y = handle->anchorMax.y = at;
    }
}

void Slider::SetFromPointer(Vector2 p) {
    const RectTransform* area = nullptr;
    for (const RectTransform* part : {handleRect.get(), fillRect.get()}) {
        if (!part) continue;
        Transform* parent = part->transform()->parent();
        // A parent without a RectTransform leaves area null, so the loop tries the next part.
        if (parent && (area = parent->gameObject()->GetComponent<RectTransform>())) break;
    }
    Rect r = area ? area->screenRect() : RectTransform::LayoutOf(gameObject()).rect;
    float t = Horizontal(direction) ? (r.width > 0 ? (p.x - r.x) / r.width : 0)
                                    : (r.height > 0 ? (p.y - r.y) / r.height : 0);
    t = Mathf::Clamp01(t);
    setNormalizedValue(Reversed(direction) ? 1 - t : t);
}

void Slider::OnPointerDown(Vector2 screenPoint) {
    // The base marks the press first, so listeners run by the value change already see isPressed()
    // true.
    Selectable::OnPointerDown(screenPoint);
    SetFromPointer(screenPoint);
}

void Slider::OnDrag(Vector2 screenPoint) { SetFromPointer(screenPoint); }

void Slider::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("fillRect", fillRect);
    r.Field("handleRect", handleRect);
    r.Field("direction", direction);
    r.Field("minValue", minValue);
    r.Field("maxValue", maxValue);
    r.Field("wholeNumbers", wholeNumbers);
    r.Field("value", value_);
}

}  // namespace engine
