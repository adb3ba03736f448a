// Builds objects from scene and prefab files.
//
// A scene file:  { "objects": [ OBJECT, ... ] }
// An OBJECT:     { "name": "Machine", "id": "m1", "tag": "Untagged", "layer": 0,
//                  "active": true, "position": [x,y,z], "rotation": [ex,ey,ez] | [x,y,z,w],
//                  "scale": [x,y,z], "components": [ { "type": "BoxCollider", "enabled": true,
//                  field: value, ... } ], "children": [ OBJECT, ... ] }
// A prefab instance: { "prefab": "washing_machine", "name", "id", "tag", "layer", "active",
//                  "position", "rotation", "scale", "overrides": { "Type" | "Child/Path:Type":
//                  { field: value } }, "children": [ ... ] }  (prefabs/NAME.json holds one OBJECT)
// A reference field names another object of the same file: "#id" or a path
// of names from the file's roots ("Floor/Machine/InputArea"); it resolves to
// the component of the field's type on that object. Every unknown key, type
// or reference is an error line naming the file and the object path.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;

class SceneLoader {
public:
    // Builds every object of `doc` into the scene `sceneHandle` (activation
    // left to the caller). Returns the number of errors reported.
    static int Build(const nlohmann::json& doc, const std::string& fileName, int sceneHandle);
    // Reads and checks a JSON file of the resources; logs and returns nothing on failure.
    static bool ReadDocument(std::string_view resourcePath, nlohmann::json& out);

    // Called with the roots of every scene file built, after their settings
    // are read and before any of them wakes, so a tool can change settings
    // as if the file had them (laundry-sim's --set). Empty: nothing is called.
    using BuiltHook = std::function<void(const std::string& fileName, const std::vector<GameObject*>& roots)>;
    static void SetBuiltHook(BuiltHook hook);
};

}  // namespace engine
