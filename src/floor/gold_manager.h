// GoldManager: the floor's money, one integer.
//
// Where it lives depends on how the level was entered (the floor registry's
// IsStartGameEntered): through start-up it is the count of the record's coin
// item (every change raises Logic_AddItem / Logic_ReduceItem, which the
// money display hears); opened by itself it is the local nowMoney, shown as
// "$ N" in moneyText. Money never goes below 0 (negative writes are refused)
// and saturates at the int32 limit instead of wrapping.
//
// Crediting a bundle (StartDoCash) either adds what it is worth (its bundles
// x cashValue) at once or first
// flies a copy of the cash icon startTransform to midTransform (randomly
// displaced), then on to endTransfrom, and credits when it arrives. Several
// flights may run at once; each credits exactly its bundles x cashValue.
#pragma once
#include <cstdint>

#include "platform/engine.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"

namespace engine {
class Text;
}

class GoldManager : public engine::Component {
    ENGINE_COMPONENT(GoldManager)

    // Settings.
    int nowMoney = 0;          // local money (level opened by itself)
    int bundleMoneyCount = 0;  // cash bundles thrown out per clean item paid for
    int cashValue = 0;         // money per collected bundle
    engine::Ref<engine::Text> moneyText;
    bool useFlyMoney = false;
    engine::Ref<engine::Transform> startTransform;  // icon template; copies go beside it
    engine::Ref<engine::Transform> midTransform;    // same parent as startTransform
    float startMinRandomOffset = 0.0f;
    float startMaxRandomOffset = 0.0f;
    float flyToMidTime = 0.0f;
    engine::Ease flyToMidEase = engine::Ease::Linear;
    bool useCustomMidEase = false;
    engine::AnimationCurve animationMidCurve;
    engine::Ref<engine::Transform> endTransfrom;  // same parent as startTransform
    float flyToEndTime = 0.0f;
    engine::Ease flyToEndEase = engine::Ease::Linear;
    bool useCustomEndEase = false;
    engine::AnimationCurve animationCurve;

    // The money: the coin count in start-up mode, else nowMoney.
    int NowMoney() const;
    // v < 0 logs "金钱修改为负" and changes nothing.
    void SetNowMoney(int v);
    int BundleMoneyCount() const { return bundleMoneyCount; }
    int CashValue() const { return cashValue; }

    // NowMoney + bundles x cashValue (saturating), then the label; the
    // World's CoinBook notes what the money rose by.
    void AddBundleMoney(int bundles = 1);
    // Credits a bundle worth `bundles` bundles: through the flying icon when useFlyMoney, else at once.
    void StartDoCash(int bundles = 1);
    // Level opened by itself only: moneyText = "$ " + NowMoney.
    void RefreshText();
    // Whether the money is the record's coin item.
    bool IsStartUpMode() const;
    // Flying icons under way.
    int FlightsInProgress() const { return flights_; }

    // a + b held within [INT32_MIN, INT32_MAX].
    static int32_t SaturatingAdd(int32_t a, int64_t b);

    void Start() override;
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine FlyMoney(int bundles);
    int flights_ = 0;
};
