/*
 * Keeps a text in step with the bag. Start subscribes to the item events, sets the icon and reads
 * the count once from the player record; after that CountChanged takes new counts from the events
 * alone, without asking the bag again. Both paths write through SetCount. IncreaseAnim stands
 * apart: it is static and animates whatever text it is given.
 */
#include "flow/ui_game_resource.h"

#include <cmath>
#include <memory>
#include <string>

#include "data/game_item_manager.h"
#include "data/game_saver.h"
#include "flow/event_handle.h"
#include "flow/event_manager.h"
#include "foundation/debugger.h"
#include "platform/tween/tweens.h"

ENGINE_REGISTER_COMPONENT(UIGameResource);

using KX::Debugger;

void UIGameResource::Reflect(engine::Reflector& r) {
    r.Field("m_icon", m_icon);
    r.Field("m_count", m_count);
    r.Field("m_itemID", m_itemID);
}

void UIGameResource::Start() {
    if (EventManager* bus = EventManager::Instance()) {
        // One handler serves both events because they carry the resulting count, not a difference:
        // after 2000, a reduction by 500 arrives as 1500 and is written as it is.
        bus->AddListener(EEventType::Logic_AddItem, EventHandle::Bind(this, &UIGameResource::CountChanged),
                         gameObject());
        bus->AddListener(EEventType::Logic_ReduceItem, EventHandle::Bind(this, &UIGameResource::CountChanged),
                         gameObject());
    }
    if (GameItemManager* items = GameItemManager::Instance()) items->SetItemIcon(m_itemID, m_icon.get());

    const ObjItem* item = GameSaver::Instance().Record().bag.GetItem(m_itemID);
    if (item == nullptr) {
        Debugger::LogError("[Korvo] UIGameResource on '{0}': the bag has no item id={1}", name(), m_itemID);
        // The listeners above stay registered, so a later item event still replaces this 0.
        SetCount(0);
        return;
    }
    SetCount(item->count);
}

bool UIGameResource::CountChanged(IEvent& event) {
    // The pointer form of any_cast gives null on a mismatch instead of throwing. The type must be
    // exactly int: a count sent as int64_t would be refused.
    const int* count = std::any_cast<int>(&event.GetParam1());
    if (count == nullptr) {
        Debugger::LogError("[Korvo] UIGameResource on '{0}': event {1} carries no count", name(),
                           event.GetKey());
        return true;
    }
    SetCount(*count);
    return true;
}

void UIGameResource::SetCount(int64_t count) {
    engine::Text* text = m_count.get();
    if (text == nullptr) {
        Debugger::LogError("[Korvo] UIGameResource on '{0}': m_count is not set", name());
        return;
    }
    text->text = std::to_string(count);
}

engine::Tween UIGameResource::IncreaseAnim(engine::Text* text, int start, int target) {
    if (text == nullptr) {
        Debugger::LogError("[Korvo] UIGameResource.IncreaseAnim without a text");
        return {};
    }
    // The tween runs a fraction 0..1; the value is worked out in double so
    // large counts land on whole numbers a float could not hold.
    auto progress = std::make_shared<float>(0.0f);
    // The tween's callbacks run after this function has returned, so they hold a Ref and test it
    // at each write instead of keeping the raw pointer.
    engine::Ref<engine::Text> ref(text);
    auto write = [ref, start, target](double fraction) {
        engine::Text* t = ref.get();
        if (t == nullptr) return;
        // From 100 to 350 at fraction 0.25 this gives 162.5, written as "+162". Converting target
        // first also keeps the subtraction from overflowing int.
        const double value = start + (static_cast<double>(target) - start) * fraction;
        t->text = "+" + std::to_string(static_cast<long long>(std::floor(value)));
    };
    // Getter and setter share the one progress value, which lives on the heap because both outlast
    // this call.
    return engine::Tweens::To([progress] { return *progress; },
                              [progress, write](float p) {
                                  *progress = p;
                                  write(p);
                              },
                              1.0f, kIncreaseSeconds)
        .SetLink(text->gameObject())
        .OnComplete([write] { write(1.0); });
}
