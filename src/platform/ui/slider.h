// Slider: a value between minValue and maxValue, set from code or by
// pressing and dragging along it. The fill rect (if any) stretches from the
// start to the value along the slider's direction by its anchors; the handle
// rect (if any) sits at the value. Pointer positions map onto the handle's
// parent rect (else the fill's parent, else the slider's own rect).
// A changed value tells the onValueChanged listeners once per change.
#pragma once
#include "platform/ref_type.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider final : public Selectable {
    ENGINE_COMPONENT(Slider)
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const;
    // Clamped to [minValue, maxValue] (rounded with wholeNumbers).
    void setValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float n);

    void OnEnable() override { UpdateVisuals(); }
    void OnPointerDown(Vector2 screenPoint) override;
    void OnDrag(Vector2 screenPoint) override;
    void Reflect(Reflector& r) override;

    // Moves the fill and handle anchors to the value.
    void UpdateVisuals();

private:
    float Clamp(float v) const;
    void SetFromPointer(Vector2 screenPoint);
    bool Set(float v, bool notify);

    float value_ = 0.0f;
};

}  // namespace engine
