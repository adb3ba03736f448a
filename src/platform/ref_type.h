// RefTypeOf<T> now lives in reflect.h; this header remains for its includers.
#pragma once
#include "platform/game_object.h"
#include "platform/reflect.h"
