/*
 * Keeps one optional text in a function-local static, which the first report fills and later ones
 * leave alone until a reset.
 */
#include "flow/game_halt.h"

namespace {

std::optional<std::string>& Stored() {
    static std::optional<std::string> reason;
    return reason;
}

}  // namespace

void GameHalt::Report(const std::string& reason) {
    if (!Stored()) Stored() = reason;
}

const std::optional<std::string>& GameHalt::Reason() { return Stored(); }

void GameHalt::ResetForTesting() { Stored().reset(); }
