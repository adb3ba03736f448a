// Scene-file fields for tween settings, written by name ("OutQuad",
// "Yoyo") rather than by number so scene files stay readable. A name that is
// not known keeps the current value and logs an error naming the field.
//
//   void Reflect(engine::Reflector& r) {
//       engine::ReflectEase(r, "ease", ease);
//   }
#pragma once
#include "platform/reflect.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace engine {

void ReflectEase(Reflector& r, const char* name, Ease& ease);
void ReflectLoopType(Reflector& r, const char* name, LoopType& type);

const char* LoopTypeName(LoopType type);

}  // namespace engine
