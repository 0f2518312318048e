#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/com/registry.h"
#include "tests/support/own_com_registry.h"

// A test that registers libqelt60.so in a registry of its own, as a program finds it.
namespace tarvex::tovel::testing {

class ServerTest : public test_support::OwnComRegistryTest {
 protected:
  ServerTest() : OwnComRegistryTest("qelt60_test") {}

  const std::filesystem::path server_ = QELT60_PATH;
};

}  // namespace tarvex::tovel::testing
