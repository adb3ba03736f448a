// Registration of the stand-in components of the carrying tests.
#include "collector_fixture.h"

ENGINE_REGISTER_COMPONENT(CarryStation);
ENGINE_REGISTER_COMPONENT(CarryFakeAnimator);
ENGINE_REGISTER_COMPONENT(CarryFakeHelper);
ENGINE_REGISTER_COMPONENT(CarryFakeMover);
