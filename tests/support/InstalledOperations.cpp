// The editing methods of every operation kind, installed before any test runs
// as the program installs them at start: a test that performs a kind finds its
// real method, or a stand-in the test put in its place and takes out again.

#include <gtest/gtest.h>

#include "document/ops/OperationMethods.h"

namespace {

class TOperationMethodsEnvironment : public testing::Environment {
public:
  void SetUp() override { InstallOperationMethods(); }
};

[[maybe_unused]] testing::Environment *const g_operationMethods =
    testing::AddGlobalTestEnvironment(new TOperationMethodsEnvironment);

} // namespace
