/*
 * Gathers the run's figures, the game's state and the keys registered elsewhere into one JSON
 * object. Registration fills two lists during static initialisation; the runner then calls the
 * samplers after each step and builds the report once, before the host's quit calls, while the
 * scene objects can still be found.
 */
#include "sim/sim_report.h"

#include <map>
#include <vector>

#include "data/game_consts.h"
#include "data/game_saver.h"
#include "floor/gold_manager.h"
#include "flow/game_controller.h"
#include "platform/engine.h"

namespace {

// The map lives inside the function so that it is constructed at first use: registrations run from
// static initialisers of other .cpp files, whose order is not fixed. Being sorted, it also gives
// the added keys their name order.
std::map<std::string, SimReport::Field>& Fields() {
    static std::map<std::string, SimReport::Field> fields;
    return fields;
}

// Found without Instance(): a report must not create the controller.
std::string GameStateName() {
    GameController* controller = engine::FindObjectOfType<GameController>(true);
    return EGameStateName(controller ? controller->GameState() : EGameState::None);
}

}  // namespace

// The floor's money where a level is loaded, else the record's coins.
long long SimReport::Money() {
    if (GoldManager* gold = engine::FindObjectOfType<GoldManager>()) return gold->NowMoney();
    GameSaver& saver = GameSaver::Instance();
    // Without a loaded record, or with no coin item in the bag, the amount is 0.
    if (!saver.AlreadyLoaded()) return 0;
    const ObjItem* coin = saver.Record().bag.GetItem(GameConsts::Coin);
    return coin ? coin->count : 0;
}

long long SimReport::CurrentLevelID() {
    GameSaver& saver = GameSaver::Instance();
    return saver.AlreadyLoaded() ? saver.Record().levels.currentLevelID : 0;
}

namespace {
// Built at first use like Fields. Samplers from different .cpp files have no fixed order, so none
// may rely on another having run.
std::vector<SimReport::Sampler>& Samplers() {
    static std::vector<SimReport::Sampler> samplers;
    return samplers;
}
}  // namespace

bool SimReport::AddSampler(Sampler sampler) {
    Samplers().push_back(std::move(sampler));
    return true;
}

void SimReport::Sample(double simSeconds) {
    for (const Sampler& s : Samplers())
        if (s) s(simSeconds);
}

bool SimReport::AddField(const std::string& key, Field field) {
    Fields()[key] = std::move(field);
    return true;
}

nlohmann::ordered_json SimReport::Build(const SimRunInfo& info) {
    // An ordered object keeps keys as inserted, so the order of these assignments is the order in
    // the output. The runner later overwrites wallSeconds, which keeps its place.
    nlohmann::ordered_json r = nlohmann::ordered_json::object();
    r["frames"] = info.frames;
    r["simSeconds"] = info.simSeconds;
    r["wallSeconds"] = info.wallSeconds;
    r["gameState"] = GameStateName();
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        scenes.push_back(engine::SceneManager::GetSceneAt(i).name());
    r["scenes"] = scenes;
    engine::Scene active = engine::SceneManager::GetActiveScene();
    r["activeScene"] = active.IsValid() ? active.name() : std::string();
    r["money"] = Money();
    r["currentLevelID"] = CurrentLevelID();
    r["fps"] = info.fps;
    r["seed"] = info.seed;
    r["clicks"] = info.clicks;
    r["inputErrors"] = info.inputErrors;
    for (const auto& [key, field] : Fields()) {
        if (r.contains(key)) continue;  // core keys keep their meaning
        try {
            // An empty function gives null instead of throwing on the call.
            r[key] = field ? field() : nlohmann::ordered_json(nullptr);
        } catch (const std::exception& e) {
            engine::LogError("laundry-sim: report key '" + key + "' failed: " + engine::ExceptionText(e));
            r[key] = nullptr;
        }
    }
    return r;
}
