// The AutoCorrect operation kinds installed before any test runs, as the program installs them at
// start, for binaries whose document windows run AutoCorrect as the user types.

#include <gtest/gtest.h>

#include "proofing/AutoCorrectTyping.h"

namespace {

class TAutoCorrectMethodsEnvironment : public testing::Environment {
 public:
  void SetUp() override { InstallAutoCorrectMethods(); }
};

[[maybe_unused]] testing::Environment* const g_autoCorrectMethods =
    testing::AddGlobalTestEnvironment(new TAutoCorrectMethodsEnvironment);

}  // namespace
