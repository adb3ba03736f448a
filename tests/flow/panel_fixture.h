// A World over the build's real assets (tables, scenes, atlases) with a fresh
// player record, for the game panels: the "GameUI" scene by itself, or whole
// level loads through the level loader.
#pragma once
#include <set>
#include <string>
#include <vector>

#include "data/game_saver.h"
#include "debug/tester_build.h"
#include "flow/event_manager.h"
#include "flow/game_controller.h"
#include "flow/ui_base_panel.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_raycaster.h"
#include "support/game_fixture.h"

namespace panel_test {

// Panel objects of "GameUI" and the button names each one holds.
struct PanelButtons {
    const char* panel;
    std::vector<std::string> buttons;
};
inline const std::vector<PanelButtons>& GameUiPanels() {
    static const std::vector<PanelButtons> panels = {
        {"PreparePanel", {"startBtn", "shopBtn"}},
        {"PlayingPanel", {"winBtn", "loseBtn", "addCoinBtn", "reduceCoinBtn", "pauseBtn", "resumeBtn"}},
        {"WinPanel", {"nextBtn"}},
        {"LosePanel", {"restartBtn"}},
        {"ShopPanel", {"closeBtn"}},
    };
    return panels;
}

// The testers' panels of "GameUI" (present in tester builds, which the fixture makes).
inline const std::set<std::string>& DebugPanelNames() {
    static const std::set<std::string> names = {"DebugMenu", "DebugInfo"};
    return names;
}

inline bool IsGamePanel(const std::string& name) {
    for (const PanelButtons& p : GameUiPanels())
        if (name == p.panel) return true;
    return false;
}

// Level loads take a while: StepUntil waits up to 900 frames. The tester
// objects are shown, whatever the build.
class PanelTest : public test_support::GameTest {
protected:
    PanelTest() : GameTest(900) {
        engine::Resources::SetRoot(LAUNDRY_ASSETS_DIR);  // the base restores the previous root
        GameSaver::Instance().ResetForTesting();
        TesterBuild::SetEnabled(true);
    }
    ~PanelTest() override {
        // The sound is the process's: a world torn down paused (no OnDestroy) leaves no hold for the next test.
        engine::Audio::SetPaused(false, engine::Audio::PauseBy::Game);
        GameSaver::Instance().ResetForTesting();
        TesterBuild::SetEnabled(testerBuild_);
    }

    // Start-up from the first scene until the first level is in place, in its prepare state.
    void StartGame() {
        ASSERT_TRUE(engine::SceneManager::LoadScene("StartGame").isLoaded());
        Step();
        ASSERT_TRUE(StepUntilChangeEnds());
        ASSERT_TRUE(StepUntil([] { return State() == EGameState::GamePrepare; }));
        Step();
    }

    // "GameUI" by itself with a controller on a kept object, as start-up leaves it.
    void LoadGameUi() {
        engine::GameObject* app = engine::GameObject::Create("_AppObject");
        app->AddComponent<GameController>();
        engine::DontDestroyOnLoad(app);
        ASSERT_TRUE(engine::SceneManager::LoadScene("GameUI", engine::LoadSceneMode::Additive).isLoaded());
        Step();  // panels start: handlers registered, buttons connected
    }

    static GameController& Game() { return *GameController::Instance(); }
    static EGameState State() { return GameController::Instance()->GameState(); }

    static UIBasePanel* Panel(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<UIBasePanel>() : nullptr;
    }
    // Names of the game panels of "GameUI" that are shown now (not the testers').
    static std::set<std::string> Shown() {
        std::set<std::string> out;
        for (UIBasePanel* p : engine::FindObjectsOfType<UIBasePanel>())
            if (p->IsShow() && IsGamePanel(p->name())) out.insert(p->name());
        return out;
    }
    // How many game panels there are now.
    static size_t GamePanelCount() {
        size_t n = 0;
        for (UIBasePanel* p : engine::FindObjectsOfType<UIBasePanel>()) n += IsGamePanel(p->name());
        return n;
    }
    static engine::Button* FindButton(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<engine::Button>() : nullptr;
    }
    // A button or toggle by its object's name.
    static engine::Selectable* FindSelectable(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<engine::Selectable>() : nullptr;
    }
    static engine::Vector2 CentreOf(const engine::Component* b) {
        engine::Rect r = b->GetComponent<engine::RectTransform>()->screenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // Whether a finger at the button's centre would reach it now (shown, on top, interactable).
    static bool Clickable(const std::string& name) {
        engine::Button* b = FindButton(name);
        if (b == nullptr || !b->IsInteractable()) return false;
        return engine::UiRaycaster::Raycast(CentreOf(b)).selectable == b;
    }
    // The buttons of every panel that a finger could press now.
    static std::set<std::string> ClickableButtons() {
        std::set<std::string> out;
        for (const PanelButtons& p : GameUiPanels())
            for (const std::string& b : p.buttons)
                if (Clickable(b)) out.insert(b);
        return out;
    }

    // Presses and releases the named button (or toggle) through the engine's pointer input.
    void Tap(const std::string& name) {
        engine::Selectable* b = FindSelectable(name);
        ASSERT_NE(b, nullptr) << name << " is not shown";
        const engine::Vector2 at = CentreOf(b);
        engine::Input::InjectPointer(engine::PointerAction::Down, at);
        Step();
        engine::Input::InjectPointer(engine::PointerAction::Up, at);
        Step();
    }

    static ObjItem& Coin() { return *GameSaver::Instance().Record().bag.GetItem(2010101); }

private:
    bool testerBuild_ = TesterBuild::Enabled();
};

}  // namespace panel_test
