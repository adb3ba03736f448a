// A World with the game's real tables, atlases, prefabs and framework scenes
// (copied from the build tree's assets), a fresh player record and no analytics history.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "data/game_saver.h"
#include "flow/game_controller.h"
#include "support/game_fixture.h"

namespace game_flow_test {

class GameFlowTest : public test_support::GameTest {
protected:
    GameFlowTest() {
        namespace fs = std::filesystem;
        const fs::path assets = LAUNDRY_ASSETS_DIR;
        for (const char* dir : {"Data", "atlases", "prefabs"})
            if (fs::exists(assets / dir))
                fs::copy(assets / dir, root_ / dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* scene : {"StartGame", "GameLoading", "GameUI", "Level_3010101", "Level_3010102"})
            fs::copy_file(assets / "scenes" / (std::string(scene) + ".json"), root_ / "scenes" / (std::string(scene) + ".json"),
                          fs::copy_options::overwrite_existing);
        GameSaver::Instance().ResetForTesting();
    }
    ~GameFlowTest() override { GameSaver::Instance().ResetForTesting(); }

    static std::vector<std::string> LoadedNames() {
        std::vector<std::string> out;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            out.push_back(engine::SceneManager::GetSceneAt(i).name());
        return out;
    }
};

}  // namespace game_flow_test
