// Upgrade tests: the build's real assets (GameUI, prefabs, tables) copied
// into the test's own folder, beside level scenes the test writes; a
// controller on a kept object as start-up leaves it, and the pointer
// injected as a finger would press. Fixed 60 Hz step.
#pragma once
#include <filesystem>
#include <string>

#include "data/game_saver.h"
#include "floor/game_manager.h"
#include "floor/gold_manager.h"
#include "flow/game_controller.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "support/game_fixture.h"

namespace upgrades_test {

inline constexpr float kDt = 1.0f / 60.0f;

class UpgradesTest : public test_support::GameTest {
protected:
    UpgradesTest() {
        namespace fs = std::filesystem;
        for (const char* dir : {"scenes", "prefabs", "Data", "atlases"})
            fs::copy(fs::path(LAUNDRY_ASSETS_DIR) / dir, root_ / dir,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        GameSaver::Instance().ResetForTesting();
    }
    ~UpgradesTest() override { GameSaver::Instance().ResetForTesting(); }

    // A controller kept across scenes, as start-up leaves it.
    GameController& MakeController() {
        engine::GameObject* app = engine::GameObject::Create("_AppObject");
        auto* game = app->AddComponent<GameController>();
        engine::DontDestroyOnLoad(app);
        return *game;
    }
    // Loads a level scene made of `objects` (comma-separated OBJECTs).
    void LoadLevel(const std::string& objects, const std::string& name = "UpgradeLevel") {
        WriteResource("scenes/" + name + ".json", "{\"objects\": [" + objects + "]}");
        ASSERT_TRUE(engine::SceneManager::LoadScene(name).IsValid());
    }
    void LoadGameUi() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("GameUI", engine::LoadSceneMode::Additive).isLoaded());
    }

    static GoldManager* Gold() { return GameManager::Instance()->GoldManager(); }
    static int Money() { return Gold()->NowMoney(); }
    static void SetMoney(int v) { Gold()->SetNowMoney(v); }

    template <class T> static T* Get(const std::string& objectName) {
        engine::GameObject* go = engine::GameObject::Find(objectName);
        EXPECT_NE(go, nullptr) << objectName;
        return go ? go->GetComponent<T>() : nullptr;
    }

    // A finger tap at the centre of `button`, through the event system.
    void Tap(engine::Button* button) {
        engine::Rect r = button->GetComponent<engine::RectTransform>()->screenRect();
        engine::Vector2 p{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        auto& input = world.GetSystem<engine::InputSystem>();
        input.InjectPointer(engine::PointerAction::Down, p);
        Step(1, kDt);
        input.InjectPointer(engine::PointerAction::Up, p);
        Step(1, kDt);
    }
};

}  // namespace upgrades_test
