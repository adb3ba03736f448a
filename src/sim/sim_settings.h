// SimSettings: laundry-sim's --set PATH:TYPE.FIELD=VALUE, scene values
// overridden as if the scene file held them.
//
//   PATH   object path from a scene root, names joined by '/' ("Staff",
//          "HRStation/Zone"); matched in every scene file that is built
//   TYPE   the component's type name on that object ("WorkerManager")
//   FIELD  the setting's name as in scene files ("workerCount")
//   VALUE  JSON ("2", "[1, 2]", "{\"a\": 1}", "true"); anything that is not
//          JSON is taken as a string
//
// Applied once the file's objects are built and before any of them wakes, so
// Awake and Start see the new value. Reference fields cannot be set. A
// setting whose object or component never appeared, or whose value the
// field refused, is a failure of the run (Problems()).
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class GameObject;
}

struct SimSetting {
    std::string text;  // as given, for messages
    std::vector<std::string> path;
    std::string type;
    std::string field;
    nlohmann::json value;
    int applied = 0;                  // scene files it was applied in
    std::vector<std::string> errors;  // what the field refused
};

class SimSettings {
public:
    // false with `error` set when `text` is not PATH:TYPE.FIELD=VALUE.
    static bool Parse(const std::string& text, SimSetting& out, std::string& error);

    explicit SimSettings(std::vector<SimSetting> settings);
    ~SimSettings();  // removes the scene hook
    SimSettings(const SimSettings&) = delete;
    SimSettings& operator=(const SimSettings&) = delete;

    // One line per setting that was never applied or was refused.
    std::vector<std::string> Problems() const;

    // Applies every matching setting to objects just built from `fileName`.
    void Apply(const std::string& fileName, const std::vector<engine::GameObject*>& roots);

private:
    std::vector<SimSetting> settings_;
};
