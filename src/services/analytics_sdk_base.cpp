/*
 * Gives the reports default forms by packing their parameters into CustomEventArgs and calling the
 * virtual CustomEvent, so the adapter decides what becomes of them. Values are boxed with the type
 * of the parameter, such as std::string, int or ObjItem, and a reader must ask for that exact
 * type. The helpers at the end turn an argument list into a dictionary and build order IDs.
 */
#include "services/analytics_sdk_base.h"

#include "data/obj_item.h"
#include "foundation/time_helper.h"
#include "platform/world.h"

void AnalyticsSDKBase::OnGameStart() { CustomEvent("GameStart", {}); }

// The level arrives as text here, so the boxed value is a std::string, while the score in
// OnLevelCompleted is boxed as an int.
void AnalyticsSDKBase::OnLevelStart(const std::string& idx) { CustomEvent("LevelStart", {{"level", idx}}); }

void AnalyticsSDKBase::OnLevelCompleted(const std::string& idx, int score) {
    CustomEvent("LevelCompleted", {{"level", idx}, {"score", score}});
}

void AnalyticsSDKBase::OnLevelFailed(const std::string& idx) { CustomEvent("LevelFailed", {{"level", idx}}); }

void AnalyticsSDKBase::OnAdBegin(const std::string& adScene, const std::string& reason, const std::string& adSDKName) {
    CustomEvent("ad_begin", {{"ad_scene", adScene}, {"ad_reason", reason}, {"ad_sdk", adSDKName}});
}

void AnalyticsSDKBase::OnAdFinished(const std::string& adScene, const std::string& adSDKName) {
    CustomEvent("ad_finished", {{"ad_scene", adScene}, {"ad_sdk", adSDKName}});
}

void AnalyticsSDKBase::OnAdFailed(const std::string& adScene, const std::string& failedReason,
                                  const std::string& adSDKName) {
    CustomEvent("ad_failed", {{"ad_scene", adScene}, {"failed_reason", failedReason}, {"ad_sdk", adSDKName}});
}

void AnalyticsSDKBase::OnAdClicked(const std::string& adScene, const std::string& sdkName) {
    CustomEvent("ad_click", {{"ad_scene", adScene}, {"ad_sdk", sdkName}});
}

void AnalyticsSDKBase::OnRewardAdFinished() { CustomEvent("adv_show_success", {}); }
void AnalyticsSDKBase::OnIntersitialAdFinished() { CustomEvent("adi_show_success", {}); }
void AnalyticsSDKBase::OnShopOpened() { CustomEvent("shop_open", {}); }
void AnalyticsSDKBase::OnUnlockItem(int itemID) { CustomEvent("unlock_item", {{"itme_id", itemID}}); }
// The reward IDs are not sent.
void AnalyticsSDKBase::GetMainHomeTimeReward(int) { CustomEvent("click_mainhome_reward_ad", {}); }
void AnalyticsSDKBase::GetWinGameReward(int) { CustomEvent("click_win_game_reward_ad", {}); }
void AnalyticsSDKBase::OnLevelUp(int level) { CustomEvent("level_up", {{"level", level}}); }

// The std::any holds its own copy of spendItem, so an adapter may keep the arguments after the
// caller's item is gone.
void AnalyticsSDKBase::OnUpgrade(const std::string& upgradeItem, const ObjItem& spendItem) {
    CustomEvent("upgrade", {{"upgrade item", upgradeItem}, {"spend item", spendItem}});
}

void AnalyticsSDKBase::OnPurchaseSuccess(const std::string& orderID) {
    CustomEvent("purchase_succeed", {{"order_id", orderID}});
}

std::optional<std::map<std::string, std::any>> AnalyticsSDKBase::GetEventArgsDictionary(
    const std::vector<CustomEventArgs>& args) {
    // No arguments and no usable keys differ: an empty list gives nullopt, but a list whose keys
    // are all blank gives an empty map.
    if (args.empty()) return std::nullopt;
    std::map<std::string, std::any> out;
    for (const CustomEventArgs& a : args)
        if (!a.m_evtKey.empty()) out[a.m_evtKey] = a.m_evtValue;
    return out;
}

// Virtual so that an adapter can supply its own prefix and still share the format of MakeOrderID.
std::string AnalyticsSDKBase::GetOrderID() { return MakeOrderID("10001"); }

std::string AnalyticsSDKBase::MakeOrderID(const std::string& prefix) {
    // Without a running World there is no game random source; 0 keeps the form.
    int random = engine::World::Current() ? engine::Random::Range(0, 100) : 0;
    // With prefix 10001, time stamp T and random number 42 the result is 10001-T-42; without a
    // World it ends in -0.
    return prefix + "-" + KX::TimeHelper::GetTimeStamp() + "-" + std::to_string(random);
}
