// Player tests: small scenes written by the test, a pointer injected through
// the engine's input as a finger would press, and a fixed 60 Hz step.
#pragma once
#include <string>

#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "platform/physics/character_controller.h"
#include "support/world_fixture.h"

namespace player_test {

inline constexpr float kDt = 1.0f / 60.0f;

// The default headless screen is 1080 x 1920; a root canvas's local origin is its centre.
inline constexpr engine::Vector2 kScreenCentre{540, 960};
// A 200 x 100 button at the centre of the canvas: x 440..640, y 910..1010.
inline constexpr engine::Vector2 kOnButton{540, 960};
inline constexpr engine::Vector2 kOffUI{540, 400};

inline std::string GroundObject() {
    return R"({"name": "Ground", "tag": "Floor", "position": [0, -0.5, 0],
               "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]})";
}

inline std::string RegistryObject() {
    return R"({"name": "GameManager", "components": [{"type": "GameManager"}, {"type": "ProducerManager"}]})";
}

inline const char* kAnimatorComponent = R"({"type": "Animator", "controller": "Carrier",
    "parameters": [{"name": "Blend", "type": "Float"}, {"name": "Carry", "type": "Bool"},
                   {"name": "IsWorking", "type": "Bool"}],
    "layers": [{"name": "Base", "weight": 1}, {"name": "Carry", "weight": 0}]})";

// The player character: controller, mover (speed 6 at level 0, 8 at level 1), animation driver.
inline std::string HeroObject(const std::string& moverFields = "", const std::string& at = "[0, 0, 0]") {
    return R"({"name": "Hero", "tag": "Player", "position": )" + at + R"(, "components": [
        {"type": "CharacterController", "center": [0, 0.9, 0], "radius": 0.4, "height": 1.8},
        {"type": "PlayerMove2", "moveDataList": [{"level": 0, "moveSpeed": 6, "goldForUpdate": 100},
                                                 {"level": 1, "moveSpeed": 8, "goldForUpdate": 0}])" +
           (moverFields.empty() ? "" : ", " + moverFields) + R"(},
        {"type": "UniversalAnimator"}, )" + kAnimatorComponent + "]}";
}

// An overlay canvas with a button in its centre and an event system.
inline std::string UiObjects(const std::string& extraChildren = "") {
    return R"({"name": "UIRoot", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
        {"name": "StartBtn", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
                                            {"type": "Image"}, {"type": "Button"}]})" +
           (extraChildren.empty() ? "" : ", " + extraChildren) + R"(]},
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]})";
}

// A joystick filling its canvas, its disc and knob directly below it.
inline std::string JoyStickObject(const std::string& fields) {
    return R"({"name": "Stick", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "JoyStick", "background": "#stickBackground", "handle": "#stickHandle")" +
           (fields.empty() ? "" : ", " + fields) + R"(}],
      "children": [
        {"name": "Background", "id": "stickBackground", "components": [{"type": "RectTransform", "anchoredPosition": [0, -600],
            "sizeDelta": [220, 220]}, {"type": "Image", "raycastTarget": false, "cornerRadius": 110}]},
        {"name": "Handle", "id": "stickHandle", "components": [{"type": "RectTransform", "anchoredPosition": [0, -600],
            "sizeDelta": [100, 100]}, {"type": "Image", "raycastTarget": false, "cornerRadius": 50}]}]})";
}

class PlayerTest : public test_support::WorldTest {
public:
    // Loads a scene of `objects` (comma-separated OBJECTs) and runs the frame of the Starts.
    void LoadScene(const std::string& objects, bool firstFrame = true) {
        WriteResource("scenes/PlayerScene.json", "{\"objects\": [" + objects + "]}");
        ASSERT_TRUE(engine::SceneManager::LoadScene("PlayerScene").IsValid());
        if (firstFrame) Step(1, kDt);
    }
    engine::InputSystem& Input() { return world.GetSystem<engine::InputSystem>(); }
    void Press(engine::Vector2 p) {
        Input().InjectPointer(engine::PointerAction::Down, p);
        Step(1, kDt);
    }
    void MoveTo(engine::Vector2 p) {
        Input().InjectPointer(engine::PointerAction::Move, p);
        Step(1, kDt);
    }
    void Release(engine::Vector2 p) {
        Input().InjectPointer(engine::PointerAction::Up, p);
        Step(1, kDt);
    }
    template <class T> T* Get(const std::string& objectName) {
        engine::GameObject* go = engine::GameObject::Find(objectName);
        EXPECT_NE(go, nullptr) << objectName;
        return go ? go->GetComponent<T>() : nullptr;
    }
    engine::Vector3 PositionOf(const std::string& objectName) {
        engine::GameObject* go = engine::GameObject::Find(objectName);
        return go ? go->transform()->position() : engine::Vector3{};
    }
    static float Flat(const engine::Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
};

}  // namespace player_test
