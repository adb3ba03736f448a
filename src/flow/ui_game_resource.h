// UIGameResource: the count of one bag item beside its icon (the coin counter
// at the top of the screen). When it starts it shows the item's icon and its
// current count, then follows the item events. Those events name no item, so
// the display shows the new count of whichever item changed last.
#pragma once
#include <cstdint>

#include "flow/i_event.h"
#include "platform/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class UIGameResource final : public engine::Component {
    ENGINE_COMPONENT(UIGameResource)
public:
    static constexpr float kIncreaseSeconds = 2.0f;

    engine::Ref<engine::Image> m_icon;
    engine::Ref<engine::Text> m_count;
    int m_itemID = 0;  // the bag item shown, e.g. the coin 2010101

    void Start() override;
    void Reflect(engine::Reflector& r) override;

    // Handler of Logic_AddItem / Logic_ReduceItem: shows param1 (the new
    // count). An event without an int count is an error line; the text stays.
    bool CountChanged(IEvent& event);

    // Counts `text` from `start` to `target` over two seconds with the
    // tweens' default easing, writing "+" and the value rounded down at every
    // step; the last step writes the target exactly. The tween dies with the
    // text's object. A null text gives an error line and an inert tween.
    static engine::Tween IncreaseAnim(engine::Text* text, int start, int target);

private:
    void SetCount(int64_t count);
};
