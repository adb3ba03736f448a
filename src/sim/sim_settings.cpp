/*
 * Turns command-line overrides into values written on scene objects through a hook in the scene
 * loader. Parse splits one argument into a SimSetting; the constructor keeps the list and installs
 * the hook, which passes built objects to Apply. Apply records successes and refusals in the
 * settings themselves, and Problems reads those records, so ask it only after the scenes have been
 * built.
 */
#include "sim/sim_settings.h"

#include "platform/game_object.h"
#include "platform/json_reflect.h"
#include "platform/scene_loader.h"
#include "platform/transform.h"

namespace {

// Keeps empty parts: "a//b" gives "a", "" and "b", and an empty text gives one empty part. Parse
// refuses such paths, so FindPath can rely on front().
std::vector<std::string> SplitPath(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t slash = text.find('/', start);
        parts.push_back(text.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) return parts;
        start = slash + 1;
    }
}

engine::GameObject* FindPath(const std::vector<engine::GameObject*>& roots, const std::vector<std::string>& path) {
    for (engine::GameObject* root : roots) {
        // Roots may share a name: if the rest of the path is missing under one, the next is tried.
        if (!root || root->name() != path.front()) continue;
        engine::Transform* t = root->transform();
        for (size_t i = 1; t && i < path.size(); ++i) t = t->Find(path[i]);
        if (t) return t->gameObject();
    }
    return nullptr;
}

}  // namespace

bool SimSettings::Parse(const std::string& text, SimSetting& out, std::string& error) {
    error = "--set wants PATH:TYPE.FIELD=VALUE, not '" + text + "'";
    // The first '=' ends the target, so the value itself may contain more of them.
    const size_t eq = text.find('=');
    if (eq == std::string::npos) return false;
    const std::string target = text.substr(0, eq);
    const size_t colon = target.rfind(':');
    if (colon == std::string::npos) return false;
    const size_t dot = target.find('.', colon);
    if (dot == std::string::npos) return false;
    out = SimSetting();
    out.text = text;
    out.path = SplitPath(target.substr(0, colon));
    out.type = target.substr(colon + 1, dot - colon - 1);
    out.field = target.substr(dot + 1);
    for (const std::string& part : out.path)
        if (part.empty()) return false;
    if (out.type.empty() || out.field.empty()) return false;
    const std::string value = text.substr(eq + 1);
    // Bad JSON comes back as discarded instead of throwing, and the raw text is kept: 2 becomes a
    // number, fast a string.
    out.value = nlohmann::json::parse(value, nullptr, false);
    if (out.value.is_discarded()) out.value = value;
    error.clear();
    return true;
}

SimSettings::SimSettings(std::vector<SimSetting> settings) : settings_(std::move(settings)) {
    // The hook captures this, so the destructor must remove it. With no settings, neither touches
    // the loader's hook.
    if (settings_.empty()) return;
    engine::SceneLoader::SetBuiltHook(
        [this](const std::string& fileName, const std::vector<engine::GameObject*>& roots) { Apply(fileName, roots); });
}

SimSettings::~SimSettings() {
    if (!settings_.empty()) engine::SceneLoader::SetBuiltHook({});
}

void SimSettings::Apply(const std::string& fileName, const std::vector<engine::GameObject*>& roots) {
    for (SimSetting& s : settings_) {
        engine::GameObject* go = FindPath(roots, s.path);
        if (!go) continue;
        engine::Component* target = nullptr;
        for (const auto& c : go->components())
            if (c && s.type == c->TypeName()) target = c.get();
        if (!target) continue;
        const nlohmann::json fields = {{s.field, s.value}};
        // Errors accumulate over scene files, so success means that this read added none.
        const size_t before = s.errors.size();
        engine::JsonReader reader(
            fields,
            [](engine::RefBase&, const nlohmann::json&, const engine::RefType&) {
                return std::string("references cannot be set from the command line");
            },
            [&s](const std::string& e) { s.errors.push_back(e); }, fileName + ": --set " + s.text);
        reader.ReadInto(*target);
        if (s.errors.size() == before) ++s.applied;
    }
}

std::vector<std::string> SimSettings::Problems() const {
    std::vector<std::string> out;
    for (const SimSetting& s : settings_) {
        for (const std::string& e : s.errors) out.push_back(e);
        // Refusals already have their own lines above; this covers settings that found no target.
        if (s.errors.empty() && s.applied == 0)
            out.push_back("--set " + s.text + ": no object '" + s.text.substr(0, s.text.find(':')) + "' with a " +
                          s.type + " in any scene that was built");
    }
    return out;
}
