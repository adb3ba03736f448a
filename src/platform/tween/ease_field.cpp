/*
 * Passes easing and loop settings through a reflector as text. Each function fills a string with
 * the current name, so writing emits it and reading starts from it, then turns the string back
 * into a value only in reading mode.
 */
#include "platform/tween/ease_field.h"

#include <string>

#include "platform/log.h"

namespace engine {

void ReflectEase(Reflector& r, const char* name, Ease& ease) {
    std::string text = EaseName(ease);
    r.Field(name, text);
    if (!r.IsReading()) return;
    if (const auto e = EaseFromName(text)) {
        ease = *e;
        return;
    }
    // A null field name is replaced by an empty one, since building a std::string from null is
    // undefined.
    LogError(std::string("Unknown easing '") + text + "' in field '" + (name ? name : "") + "'; keeping " + EaseName(ease) +
             " (names are written like OutQuad, InOutSine, Linear)");
}

const char* LoopTypeName(LoopType type) { return type == LoopType::Yoyo ? "Yoyo" : "Restart"; }

void ReflectLoopType(Reflector& r, const char* name, LoopType& type) {
    std::string text = LoopTypeName(type);
    r.Field(name, text);
    if (!r.IsReading()) return;
    if (text == "Restart") type = LoopType::Restart;
    else if (text == "Yoyo") type = LoopType::Yoyo;
    else
        LogError(std::string("Unknown loop type '") + text + "' in field '" + (name ? name : "") + "'; keeping " +
                 LoopTypeName(type) + " (Restart or Yoyo)");
}

}  // namespace engine
