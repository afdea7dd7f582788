#include "document/ops/OperationMethods.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "document/ops/OperationDispatcher.h"

// Kinds whose editing methods this library does not install (not built yet, or
// installed by a higher layer: ConvertText by proofing, PasteClips by the shell's
// Zorida Vuro); every other kind must be installed, or performing it would be refused.
TEST(OperationMethods, EveryBuiltKindIsInstalled) {
  InstallOperationMethods();
  using K = TOperationKind;
  const std::set<K> unbuilt = {K::PasteClips, K::ConvertText, K::AutoCorrectTypedChar,
                               K::AutoCorrectRange};
  for (int k = 0; k < kOperationKindCount; ++k) {
    const auto kind = static_cast<K>(k);
    TOperationMethods installed = SetOperationMethods(kind, {});
    const bool hasMethod = static_cast<bool>(installed.method);
    SetOperationMethods(kind, std::move(installed));
    EXPECT_EQ(hasMethod, !unbuilt.contains(kind)) << k;
  }
}
