/*
 * Asks TesterBuild afresh at each enabling and deactivates its object on a no.
 */
#include "debug/tester_only.h"

#include "debug/tester_build.h"

ENGINE_REGISTER_COMPONENT(TesterOnly);

void TesterOnly::OnEnable() {
    if (!TesterBuild::Enabled()) gameObject()->SetActive(false);
}
