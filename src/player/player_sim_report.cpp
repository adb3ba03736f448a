// laundry-sim's "playerPosition": where the player character stands at the
// end of the run, [x, y, z], or null when the scene has no player mover.
#include <nlohmann/json.hpp>

#include "platform/game_object.h"
#include "platform/transform.h"
#include "platform/world.h"
#include "player/player_move2.h"
#include "sim/sim_report.h"

SIM_REPORT_FIELD("playerPosition", [] {
    PlayerMove2* mover = engine::FindObjectOfType<PlayerMove2>();
    if (!mover) return nlohmann::ordered_json();
    const engine::Vector3 p = mover->transform()->position();
    return nlohmann::ordered_json::array({p.x, p.y, p.z});
});
