// A World with no analytics history and the build's credentials, stderr echo off.
#pragma once
#include "services/service_credentials.h"
#include "support/game_fixture.h"

namespace services_test {

class ServicesTest : public test_support::GameTest {
protected:
    ServicesTest() { ServiceCredentials::ResetForTesting(); }
    ~ServicesTest() override { ServiceCredentials::ResetForTesting(); }
};

}  // namespace services_test
