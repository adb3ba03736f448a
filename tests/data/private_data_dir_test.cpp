// The test programs' own data directory (tests/support/private_data_dir.cpp):
// a process that sets none still never reaches the player's data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/debugger.h"
#include "fresh_process.h"
#include "platform/application.h"

namespace {

bool Under(const std::filesystem::path& path, const std::filesystem::path& dir) {
    const std::string p = std::filesystem::weakly_canonical(path).string();
    const std::string d = std::filesystem::weakly_canonical(dir).string();
    return p.rfind(d + "/", 0) == 0;
}

// Before, a test that logged before choosing a directory opened and truncated
// ~/.local/share/laundry-shop/Debug.log.
TEST(PrivateDataDir, AProcessThatSetsNothingLogsAndSavesOutsideThePlayersData) {
    IN_FRESH_PROCESS({
        const char* home = std::getenv("HOME");
        const char* xdg = std::getenv("XDG_DATA_HOME");
        ASSERT_TRUE(xdg && *xdg);
        const std::filesystem::path data = engine::Application::persistentDataPath();
        EXPECT_TRUE(Under(data, xdg)) << data;
        EXPECT_TRUE(Under(data, std::filesystem::temp_directory_path())) << data;
        if (home && *home) EXPECT_FALSE(Under(data, std::filesystem::path(home) / ".local/share")) << data;
        KX::Debugger::LogError("a line before any directory was chosen");
        EXPECT_TRUE(std::filesystem::exists(data / "Debug.log"));
    });
}

}  // namespace
