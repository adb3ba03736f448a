/*
 * Passes game events on to the TalkingData client, usually after a debug line. Init starts the
 * client, then SetAccount builds the player's profile and keeps it: m_account is what OnLevelUp
 * updates, and m_accountID is what GetOrderID builds on. Level events and the separate mission
 * methods end in the same client calls. The client is used without a null test, so the constructor
 * must be given a real one.
 */
#include "services/talking_data_sdk.h"

#include "foundation/debugger.h"
#include "services/service_credentials.h"

using KX::Debugger;

void TalkingDataSDK::Init() {
    // The ID is read when Init runs, so a test that replaces the credentials must do so before
    // this.
    m_sdkID = ServiceCredentials::TalkingDataAppId();
    m_channel = "Android";
    m_client->Start(m_sdkID, m_channel);
}

void TalkingDataSDK::SetAccount(const std::string& accountID, const std::string& accountName,
                                const std::string& serverName, const std::string& loginPlatform) {
    // An empty account ID falls back to the device's. The result is stored, so the profile and
    // later order IDs use the same one.
    m_accountID = accountID.empty() ? m_client->DeviceId() : accountID;
    TalkingDataProfile profile;
    profile.profileId = m_accountID;
    // The match is exact and case-sensitive: "Wechat" and "FaceBook" are recognised, but "WeChat"
    // or "Facebook" would end up as Registered.
    if (loginPlatform == "Wechat")
        profile.type = TalkingDataProfileType::WeChat;
    else if (loginPlatform == "FaceBook")
        profile.type = TalkingDataProfileType::Facebook;
    else
        profile.type = TalkingDataProfileType::Registered;
    profile.name = accountName;
    profile.age = 0;
    // Each SetAccount starts again from level 0, so a level stored earlier by OnLevelUp is lost.
    profile.level = 0;
    profile.gender = TalkingDataGender::UNKNOW;
    profile.gameServer = serverName;
    m_client->SetProfile(profile);
    // A copy is kept for OnLevelUp, which ignores calls until this has happened.
    m_account = profile;
    // The placeholders {0} to {6} match the seven arguments by position. The two literal zeros are
    // the age and level set above and must change with them.
    Debugger::Log("[TalkingData] 统计玩家帐户!! ID={0} Type={1} Name={2} Age={3} Level={4} Gender={5}> ServerName={6}",
                  m_accountID, TalkingDataProfileTypeName(profile.type), accountName, 0, 0,
                  TalkingDataGenderName(profile.gender), serverName);
}

void TalkingDataSDK::OnLevelUp(int level) {
    // Without an account the level is dropped, not saved for a later SetAccount.
    if (!m_account) return;
    // The new level is not compared with the old one, so an equal or lower level is stored and
    // sent too.
    m_account->level = level;
    m_client->SetProfileLevel(m_account->profileId, level);
}

void TalkingDataSDK::OnLevelStart(const std::string& levelID) {
    Debugger::LogDebug("<color=#FF0000> [TalkingData] 关卡开始!! eventID:{0} 关卡:{1} </color>", "关卡开始", levelID);
    // The level ID serves as the mission ID. Completion and failure must pass the same text to
    // refer to this mission.
    m_client->MissionBegin(levelID);
}

void TalkingDataSDK::OnLevelCompleted(const std::string& levelID, int score) {
    // The score appears only in this debug line; the client call below has no place for it.
    Debugger::LogDebug("<color=#FF0000> [TalkingData] 关卡完成!! eventID:{0} 关卡:{1}  分数：{2} </color>", "关卡完成",
                       levelID, score);
    m_client->MissionCompleted(levelID);
}

void TalkingDataSDK::OnLevelFailed(const std::string& levelID) {
    Debugger::LogDebug("<color=#FF0000> [TalkingData] 关卡失败!! eventID:{0} 关卡:{1}</color>", "关卡失败", levelID);
    // A failed level always reports the fixed cause "failed"; MissionFailed lets the caller choose
    // one.
    m_client->MissionFailed(levelID, "failed");
}

// Uses the account ID held at this moment, so SetAccount has to run first for the order to carry
// the player's ID.
std::string TalkingDataSDK::GetOrderID() { return MakeOrderID(m_accountID); }

void TalkingDataSDK::OnRequestPurchase(const std::string&, const std::string& iapId, double currencyAmount,
                                       const std::string& currencyType, double virtualCurrencyAmount,
                                       const std::string& paymentType) {
    // Made once and reused for the log line and the charge, because a second call could return a
    // different ID.
    std::string orderID = GetOrderID();
    Debugger::Log("[TalkingData] 充值请求!! 订单号:{0} 购买内容:{1} 支付金额:{2} 金额类型:{3} 充值数量:{4} 支付渠道:{5}",
                  orderID, iapId, currencyAmount, currencyType, virtualCurrencyAmount, paymentType);
    m_client->ChargeRequest(orderID, iapId, currencyAmount, currencyType, virtualCurrencyAmount, paymentType);
}

void TalkingDataSDK::OnPurchaseSuccess(const std::string& orderID) {
    Debugger::Log("[TalkingData] 充值成功!! 订单号:{0}", orderID);
    m_client->ChargeSuccess(orderID);
}

void TalkingDataSDK::Reward(double virtualCurrencyAmount, const std::string& reason) {
    Debugger::Log("[TalkingData] 虚拟币奖励!! 数量:{0} 原因:{1}", virtualCurrencyAmount, reason);
    // The amount is passed on unchecked, zero and negative values included.
    m_client->Reward(virtualCurrencyAmount, reason);
}

void TalkingDataSDK::ItemPurchase(const std::string& item, int itemNumber, double priceInVirtualCurrency) {
    Debugger::Log("[TalkingData] 购买道具!! 道具:{0} 数量:{1} 价格:{2}", item, itemNumber, priceInVirtualCurrency);
    m_client->ItemPurchase(item, itemNumber, priceInVirtualCurrency);
}

void TalkingDataSDK::ItemUse(const std::string& item, int itemNumber) {
    Debugger::Log("[TalkingData] 使用道具!! 道具:{0} 数量:{1}", item, itemNumber);
    m_client->ItemUse(item, itemNumber);
}

void TalkingDataSDK::MissionBegin(const std::string& missionId) {
    Debugger::Log("[TalkingData] 任务开始!! 任务:{0}", missionId);
    // Reaches the client exactly as OnLevelStart does, so a mission ID equal to a level ID cannot
    // be told apart there.
    m_client->MissionBegin(missionId);
}

void TalkingDataSDK::MissionCompleted(const std::string& missionId) {
    Debugger::Log("[TalkingData] 任务完成!! 任务:{0}", missionId);
    m_client->MissionCompleted(missionId);
}

void TalkingDataSDK::MissionFailed(const std::string& missionId, const std::string& failedCause) {
    Debugger::Log("[TalkingData] 任务失败!! 任务:{0} 原因:{1}", missionId, failedCause);
    m_client->MissionFailed(missionId, failedCause);
}

void TalkingDataSDK::AdBegin(const std::string& adScene) { Debugger::Log("[TalkingData] 广告开始!! {0}", adScene); }
void TalkingDataSDK::AdFinished(const std::string& adScene) { Debugger::Log("[TalkingData] 广告结束!! {0}", adScene); }
void TalkingDataSDK::ShareBegin(const std::string& shareScene) {
    Debugger::Log("[TalkingData] 分享开始!! {0}", shareScene);
}
void TalkingDataSDK::ShareFinished(const std::string& shareScene) {
    Debugger::Log("[TalkingData] 分享结束!! {0}", shareScene);
}
void TalkingDataSDK::GameItemReceived(const std::string& item, int itemNumber) {
    Debugger::Log("[TalkingData] 获得道具!! 道具:{0} 数量:{1}", item, itemNumber);
}
// Not the same as ItemUse, which does reach the client; this one leaves only the log line.
void TalkingDataSDK::GameItemUsed(const std::string& item, int itemNumber) {
    Debugger::Log("[TalkingData] 消耗道具!! 道具:{0} 数量:{1}", item, itemNumber);
}
void TalkingDataSDK::CharNamed(const std::string& name) { Debugger::Log("[TalkingData] 角色命名!! {0}", name); }
void TalkingDataSDK::CharRenamed(const std::string& name) { Debugger::Log("[TalkingData] 角色改名!! {0}", name); }
