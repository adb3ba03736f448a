/*
 * Keeps one amount of money behind NowMoney and SetNowMoney, which choose the storage anew on each
 * call: the record's coin item in start-up mode, the local nowMoney otherwise. A credit enters at
 * StartDoCash, passes through the FlyMoney routine when the icon is to fly, and ends in
 * AddBundleMoney, which writes the new sum and tells the CoinBook. The money changes only at the
 * end of a flight; until then the flight shows only in flights_.
 */
#include "floor/gold_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "data/game_consts.h"
#include "data/game_saver.h"
#include "floor/coin_book.h"
#include "floor/game_manager.h"
#include "platform/tween/ease_field.h"
#include "platform/tween/tweens.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

ENGINE_REGISTER_COMPONENT(GoldManager);

using engine::Vector3;

namespace {

// The coin item of the record; a record without one gets it at 0 so the money still counts.
ObjItem& CoinItem() {
    ObjPlayer& record = GameSaver::Instance().Record();
    ObjItem* coin = record.bag.GetItem(GameConsts::Coin);
    if (coin == nullptr) {
        engine::LogError("GoldManager: the player record has no coin item " +
                         std::to_string(GameConsts::Coin) + "; created at 0");
        record.bag.CreateItem(GameConsts::Coin, 0);
        coin = record.bag.GetItem(GameConsts::Coin);
    }
    return *coin;
}

// Interface points are placed by their RectTransform's anchored position when
// they have one (the layout ignores the Transform's), else by local position.
Vector3 UiLocalPosition(engine::Transform* t) {
    if (auto* rt = t->GetComponent<engine::RectTransform>())
        return {rt->anchoredPosition.x, rt->anchoredPosition.y, 0.0f};
    return t->localPosition();
}

// With a RectTransform z is dropped, matching the 0 that UiLocalPosition reports for it.
void SetUiLocalPosition(engine::Transform* t, const Vector3& p) {
    if (auto* rt = t->GetComponent<engine::RectTransform>()) {
        rt->anchoredPosition = {p.x, p.y};
        return;
    }
    t->setLocalPosition(p);
}

engine::Tween UiLocalMove(engine::Transform* t, const Vector3& end, float duration) {
    // The lambdas hold a Ref instead of the raw pointer, so a step after the icon is gone reads a
    // zero vector and writes nothing.
    engine::Ref<engine::Transform> ref = t;
    return engine::Tweens::To([ref]() { return ref ? UiLocalPosition(ref.get()) : Vector3{}; },
                              [ref](Vector3 p) {
                                  if (ref) SetUiLocalPosition(ref.get(), p);
                              },
                              end, duration)
        .SetLink(t->gameObject());
}

}  // namespace

int32_t GoldManager::SaturatingAdd(int32_t a, int64_t b) {
    // Added in 64 bits so the sum can pass the int32 limit before it is clamped: 2147483600 + 100
    // is 2147483700 and comes back as 2147483647. AddBundleMoney passes a product of two ints, at
    // most 2^62 in size, so the 64-bit sum cannot wrap either.
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

bool GoldManager::IsStartUpMode() const {
    // Without a registry the money counts as local.
    GameManager* gm = GameManager::Instance();
    return gm != nullptr && gm->IsStartGameEntered;
}

int GoldManager::NowMoney() const {
    if (IsStartUpMode()) return CoinItem().count;
    return nowMoney;
}

void GoldManager::SetNowMoney(int v) {
    // Checked before the storage is chosen, so both kinds of money refuse a negative amount; 0 is
    // allowed.
    if (v < 0) {
        engine::LogError("金钱修改为负");
        return;
    }
    if (IsStartUpMode()) {
        ObjItem& coin = CoinItem();
        const int64_t current = coin.count;
        // The difference of two int32 values may not fit one; in steps it always does.
        if (current < v) {
            // An ordinary rise takes one step. From -2147483648 to 2147483647 the difference is
            // 4294967295, added as 2147483647, 2147483647 and 1.
            int64_t diff = static_cast<int64_t>(v) - current;
            while (diff > 0) {
                const int32_t step =
                    static_cast<int32_t>(std::min<int64_t>(diff, std::numeric_limits<int32_t>::max()));
                coin.Add(step);
                diff -= step;
            }
        } else {
            // Here current >= v >= 0, so the difference fits an int32 without steps. An unchanged
            // amount also comes this way, as a Reduce of 0.
            coin.Reduce(static_cast<int32_t>(current - v));
        }
        return;
    }
    nowMoney = v;
    RefreshText();
}

void GoldManager::AddBundleMoney(int bundles) {
    const int before = NowMoney();
    // A negative bundle count is taken as 0. With 2147483640 held, cashValue 5 and 4 bundles, the
    // product is 20, the stored sum stops at 2147483647 and the CoinBook is credited 7.
    SetNowMoney(SaturatingAdd(before, static_cast<int64_t>(cashValue) * std::max(bundles, 0)));
    // What the money really rose by: a saturated sum credits only what fitted.
    CoinBook::Current().Credit(static_cast<long long>(NowMoney()) - before);
    RefreshText();
}

void GoldManager::StartDoCash(int bundles) {
    if (useFlyMoney && startTransform) {
        StartRoutine(FlyMoney(bundles));
        return;
    }
    if (useFlyMoney)
        engine::LogError("GoldManager: useFlyMoney is set but startTransform is empty; crediting at once");
    AddBundleMoney(bundles);
}

void GoldManager::RefreshText() {
    // In start-up mode the label is left alone, as Start has disabled it.
    if (IsStartUpMode()) return;
    if (moneyText) moneyText->text = "$ " + std::to_string(NowMoney());
}

void GoldManager::Start() {
    if (!IsStartUpMode()) {
        RefreshText();
        return;
    }
    // A one-time copy: in start-up mode SetNowMoney changes the coin item and not this field, so
    // current money must be read through NowMoney().
    nowMoney = NowMoney();
    if (moneyText) moneyText->setEnabled(false);
}

engine::Routine GoldManager::FlyMoney(int bundles) {
    // Lowered again on both ways out, just before AddBundleMoney, so a flight no longer counts
    // once its money is in.
    ++flights_;
    engine::Transform* tpl = startTransform.get();
    engine::GameObject* copyGo =
        engine::Instantiate(tpl->gameObject(), tpl->position(), tpl->rotation(), tpl->parent());
    if (copyGo == nullptr) {
        --flights_;
        AddBundleMoney(bundles);
        co_return;
    }
    // Switched on in case the template itself is kept inactive.
    copyGo->SetActive(true);
    engine::Ref<engine::GameObject> copy = copyGo;

    // Two separate draws from the same range: r1 displaces the middle point vertically, r2
    // horizontally. Without midTransform the displacement starts from the copy's own place.
    const float r1 = engine::Random::Range(startMinRandomOffset, startMaxRandomOffset);
    const float r2 = engine::Random::Range(startMinRandomOffset, startMaxRandomOffset);
    Vector3 mid = midTransform ? UiLocalPosition(midTransform.get()) : UiLocalPosition(copy->transform());
    mid += Vector3::up() * r1 + Vector3::right() * r2;
    engine::Tween toMid = UiLocalMove(copy->transform(), mid, flyToMidTime);
    if (useCustomMidEase)
        toMid.SetEase(animationMidCurve);
    else
        toMid.SetEase(flyToMidEase);
    co_await toMid;

    // The end leg is restarted every frame with the time left, so it lands on time
    // even if the counter moves (a screen resize re-lays the interface).
    float t = 0.0f;
    engine::Tween toEnd;
    while (true) {
        // Time running out and the icon disappearing both end here, so the money is credited even
        // if the copy is destroyed during this leg. With flyToEndTime 0 the first pass already
        // ends it and no end leg starts.
        if (t >= flyToEndTime || !copy) {
            if (copy) engine::Destroy(copy.get());
            --flights_;
            AddBundleMoney(bundles);
            co_return;
        }
        // The previous leg must go first, or two tweens would write the same position.
        toEnd.Kill();
        // Without endTransfrom the target is the copy's own place, so it waits there until the
        // time is up.
        const Vector3 end =
            endTransfrom ? UiLocalPosition(endTransfrom.get()) : UiLocalPosition(copy->transform());
        // With flyToEndTime 0.5 and t at 0.2, the new leg starts from where the icon is now and
        // gets 0.3 seconds.
        toEnd = UiLocalMove(copy->transform(), end, flyToEndTime - t);
        if (useCustomEndEase)
            toEnd.SetEase(animationCurve);
        else
            toEnd.SetEase(flyToEndEase);
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
}

void GoldManager::Reflect(engine::Reflector& r) {
    r.Field("nowMoney", nowMoney);
    r.Field("bundleMoneyCount", bundleMoneyCount);
    r.Field("cashValue", cashValue);
    r.Field("moneyText", moneyText);
    r.Field("useFlyMoney", useFlyMoney);
    r.Field("startTransform", startTransform);
    r.Field("midTransform", midTransform);
    r.Field("startMinRandomOffset", startMinRandomOffset);
    r.Field("startMaxRandomOffset", startMaxRandomOffset);
    r.Field("flyToMidTime", flyToMidTime);
    engine::ReflectEase(r, "flyToMidEase", flyToMidEase);
    r.Field("useCustomMidEase", useCustomMidEase);
    r.Field("animationMidCurve", animationMidCurve);
    r.Field("endTransfrom", endTransfrom);
    r.Field("flyToEndTime", flyToEndTime);
    engine::ReflectEase(r, "flyToEndEase", flyToEndEase);
    r.Field("useCustomEndEase", useCustomEndEase);
    r.Field("animationCurve", animationCurve);
}
