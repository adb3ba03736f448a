// What a browser test (tests/web) reads of the running game, the way the
// player sees it: the loaded scenes, and a named object's place on the page
// and its text. Web build only; the page exports it as Module.laundryInspect.
//
//   laundry_inspect("CoinDisplay/Count") ->
//   {"screen":[w,h],"scenes":["Level_3010101","GameUI"],"found":true,"active":true,
//    "position":[x,y,z],"onScreen":[x,y],"rect":[x,y,w,h],"text":"120"}
//
// rect and onScreen (where the main camera shows the object's position) are
// in drawing-buffer pixels with the origin at the top-left (page order);
// rect is present for UI objects, onScreen for the others, text for objects
// with a Text.
#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

#include "platform/game_object.h"
#include "platform/input/screen.h"
#include "platform/render/camera.h"
#include "platform/scene_manager.h"
#include "platform/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/world.h"

namespace engine {
namespace {

// "A/B/C": the active object A, then the path below it (inactive parts included).
GameObject* FindByPath(const std::string& path) {
    const auto slash = path.find('/');
    GameObject* root = GameObject::Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    Transform* below = root->transform()->Find(path.substr(slash + 1));
    return below ? below->gameObject() : nullptr;
}

std::string Inspect(const std::string& path) {
    nlohmann::json out;
    out["screen"] = {Screen::width(), Screen::height()};
    out["scenes"] = nlohmann::json::array();
    for (int i = 0; i < SceneManager::sceneCount(); ++i) out["scenes"].push_back(SceneManager::GetSceneAt(i).name());
    GameObject* go = path.empty() ? nullptr : FindByPath(path);
    out["found"] = go != nullptr;
    if (!go) return out.dump();
    out["active"] = go->activeInHierarchy();
    const Vector3 p = go->transform()->position();
    out["position"] = {p.x, p.y, p.z};
    if (go->GetComponent<RectTransform>()) {
        const Rect r = RectTransform::LayoutOf(go).rect;
        out["rect"] = {r.x, static_cast<float>(Screen::height()) - r.y - r.height, r.width, r.height};
    } else if (Camera* camera = Camera::main()) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        out["onScreen"] = {s.x, static_cast<float>(Screen::height()) - s.y};
    }
    if (auto* text = go->GetComponent<Text>()) out["text"] = text->text;
    return out.dump();
}

}  // namespace
}  // namespace engine

extern "C" EMSCRIPTEN_KEEPALIVE const char* laundry_inspect(const char* path) {
    static std::string last;  // valid until the next call
    if (!engine::World::Current()) return "{}";
    last = engine::Inspect(path ? path : "");
    return last.c_str();
}
