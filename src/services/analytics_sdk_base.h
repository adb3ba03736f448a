// AnalyticsSDKBase: the base of the analytics service adapters.
//
// Every report has a default here: a named custom event with named
// arguments, sent through the adapter's own CustomEvent. An adapter overrides
// the reports its service takes in its own terms; the rest fall to these
// defaults (and, where its CustomEvent does nothing, nowhere). Main thread only.
#pragma once
#include <any>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/custom_event_args.h"

class ObjItem;

class AnalyticsSDKBase {
public:
    virtual ~AnalyticsSDKBase() = default;

    std::string m_sdkID;  // the service's credential; empty until Init sets it

    // The adapter's type name, for log lines.
    virtual const char* SDKName() const = 0;

    virtual void Init() = 0;
    virtual void SetAccount(const std::string& accountID, const std::string& accountName, const std::string& serverName,
                            const std::string& loginPlatform) {}
    virtual void OnGameStart();
    virtual void OnLevelStart(const std::string& idx);
    virtual void OnLevelCompleted(const std::string& idx, int score);
    virtual void OnLevelFailed(const std::string& idx);
    virtual void OnAdBegin(const std::string& adScene, const std::string& reason, const std::string& adSDKName);
    virtual void OnAdFinished(const std::string& adScene, const std::string& adSDKName);
    virtual void OnAdFailed(const std::string& adScene, const std::string& failedReason, const std::string& adSDKName);
    virtual void OnAdClicked(const std::string& adScene, const std::string& sdkName);
    virtual void OnRewardAdFinished();
    virtual void OnIntersitialAdFinished();
    virtual void OnShopOpened();
    virtual void OnUnlockItem(int itemID);
    virtual void GetMainHomeTimeReward(int rewardID);
    virtual void GetWinGameReward(int rewardID);
    virtual void OnLevelUp(int level);
    virtual void OnUpgrade(const std::string& upgradeItem, const ObjItem& spendItem);
    virtual void CustomEvent(const std::string& eventID, const std::vector<CustomEventArgs>& args) = 0;

    // Nothing for no arguments; else each non-empty key to its value (a later key wins).
    static std::optional<std::map<std::string, std::any>> GetEventArgsDictionary(const std::vector<CustomEventArgs>& args);
    // "10001-<time stamp>-<random 0..99>"
    virtual std::string GetOrderID();
    virtual void OnRequestPurchase(const std::string& orderID, const std::string& iapId, double currencyAmount,
                                   const std::string& currencyType, double virtualCurrencyAmount,
                                   const std::string& paymentType) {}
    virtual void OnPurchaseSuccess(const std::string& orderID);

protected:
    // "{0}-{1}-{2}" with `prefix`, the current time stamp and a random integer in [0, 100).
    static std::string MakeOrderID(const std::string& prefix);
};
