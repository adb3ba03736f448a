// Credentials reach the service clients and never a log line.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/debugger.h"
#include "services/adjust_sdk.h"
#include "services/advertising_hepler.h"
#include "services/analytics_sdk_manager.h"
#include "services/facebook_sdk.h"
#include "services/talking_data_sdk.h"
#include "services_fixture.h"

using namespace engine;
using services_test::ServicesTest;

namespace {

// A missing file is not reported: the stream yields nothing and the result is an empty string.
// Binary mode keeps the bytes as written.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class CredentialsTest : public ServicesTest {};

}  // namespace

TEST_F(CredentialsTest, SetKeysReachTheAdaptersButNeitherAnalyticsLogNorDebugLog) {
    ServiceCredentials keys;
    keys.gaGameKey = "GAKEY-5f1c9e0b7d2a";
    keys.gaSecretKey = "GASECRET-0a9b8c7d6e5f";
    keys.tdAppId = "TDAPP-3c2b1a0f9e8d7c6b";
    keys.adjustAppToken = "ADJTOK-77aa";
    keys.fbAppId = "FBAPP-1234567890123456";
    // Set before the first Instance() call, because that call already starts the service clients,
    // as the next test relies on.
    ServiceCredentials::SetForTesting(keys);
    const std::filesystem::path dir = root_ / "data";
    // Redirected before the manager is created, so the lines it logs while adding its adapters
    // land in the Debug.log read below.
    KX::Debugger::UseLogDirectory(dir.string());

    AnalyticsSDKManager* manager = AnalyticsSDKManager::Instance();
    manager->SetAccount("", "", "Korvo", "None");
    manager->GameStart();
    manager->LevelStart(1);
    manager->AdBegin("p");
    manager->CustomEvent("evt", {{"k", 1}});

    // The adapters hold their service's credential ...
    EXPECT_EQ(manager->SDKs()[0]->m_sdkID, keys.tdAppId);
    // The list order matters: index 0 is TalkingData, 2 is Adjust and 3 is Facebook. The
    // GameAnalytics keys are checked through its recorded call instead.
    EXPECT_EQ(manager->SDKs()[2]->m_sdkID, keys.adjustAppToken);
    EXPECT_EQ(manager->SDKs()[3]->m_sdkID, keys.fbAppId);
    // ... and handed them on (the clients note that one was set) ...
    EXPECT_EQ(ServiceCalls("GameAnalytics", "Initialize").at(0)["args"]["gameKeySet"], true);
    EXPECT_EQ(ServiceCalls("GameAnalytics", "Initialize").at(0)["args"]["secretKeySet"], true);
    EXPECT_EQ(ServiceCalls("TalkingData", "Start").at(0)["args"]["appIdSet"], true);
    EXPECT_EQ(ServiceCalls("Adjust", "Start").at(0)["args"]["appTokenSet"], true);
    EXPECT_EQ(ServiceCalls("Facebook", "Init").at(0)["args"]["appIdSet"], true);

    // ... but no line anywhere carries one.
    const std::string analytics = ReadAll(dir / "Analytics.log");
    const std::string debug = ReadAll(dir / "Debug.log");
    // These two guards give the loop its meaning: a search in an empty string finds no key either,
    // so an unwritten file would pass.
    ASSERT_NE(analytics.find("event_start_game"), std::string::npos) << "the analytics file was written";
    ASSERT_NE(debug.find("[Korvo] 添加数据分析SDK：TalkingDataSDK"), std::string::npos) << "the log file was written";
    for (const std::string& key : {keys.gaGameKey, keys.gaSecretKey, keys.tdAppId, keys.adjustAppToken, keys.fbAppId}) {
        EXPECT_EQ(analytics.find(key), std::string::npos) << key;
        EXPECT_EQ(debug.find(key), std::string::npos) << key;
    }
}

TEST_F(CredentialsTest, WithoutKeysTheClientsAreToldNoneWasSet) {
    AnalyticsSDKManager::Instance();
    // The expected flag is worked out from the build's own macro, so the test holds with and
    // without keys: an empty macro expects false, a filled one true. The fixture has put the
    // build's values back beforehand.
    EXPECT_EQ(ServiceCalls("GameAnalytics", "Initialize").at(0)["args"]["gameKeySet"], !std::string(LAUNDRY_GA_GAME_KEY).empty());
    EXPECT_EQ(ServiceCalls("TalkingData", "Start").at(0)["args"]["appIdSet"], !std::string(LAUNDRY_TD_APP_ID).empty());
}

TEST_F(CredentialsTest, AdNetworkTableHoldsOneAnyThinkEntryFromTheBuild) {
    const auto& datas = AdvertisingHepler::SDKDatas();
    ASSERT_EQ(datas.size(), 1u);
    EXPECT_EQ(datas[0].m_platform, ADPlatform::AnyThink);
    EXPECT_EQ(datas[0].m_appKey, LAUNDRY_AD_APP_KEY);
    // Compares addresses: the lookup must return the table's own entry, not a copy, and null for a
    // platform that has no row.
    EXPECT_EQ(AdvertisingHepler::GetPlatformData(ADPlatform::AnyThink), &datas[0]);
    EXPECT_EQ(AdvertisingHepler::GetPlatformData(ADPlatform::Union), nullptr);
}
