#include "data/obj_player.h"

#include <chrono>

namespace {

// Milliseconds since 1970-01-01 00:00 UTC, to the nearest millisecond.
std::string NowTimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now().time_since_epoch();
    return std::to_string(round<milliseconds>(now).count());
}

}  // namespace

void ObjPlayer::Init() {
    saveTimeStamp = NowTimeStamp();
    levels.Init();
    bag.Init();
}
