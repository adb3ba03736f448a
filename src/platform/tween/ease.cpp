/*
 * Translates between easing values and their names through one table indexed by the enumerator's
 * number, so both directions agree as long as table and enum keep the same order.
 */
#include "platform/tween/ease.h"

#include <array>

namespace engine {

namespace {
// Ease::OutQuad is 5, so index 5 must hold "OutQuad"; an omitted name still compiles and leaves a
// null at the end.
constexpr std::array<const char*, kEaseCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
}  // namespace

const char* EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[static_cast<size_t>(i)] : "Linear";
}

std::optional<Ease> EaseFromName(std::string_view name) {
    for (int i = 0; i < kEaseCount; ++i)
        if (name == kNames[static_cast<size_t>(i)]) return static_cast<Ease>(i);
    return std::nullopt;
}

}  // namespace engine
