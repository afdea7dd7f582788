// A message box shown while an operation changes the active document takes the caret away: the
// document is told, so that the operation makes its caret again when it ends.

#include <gtest/gtest.h>

#include "base/MessageBox.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "platform/UserPrompt.h"
#include "tests/program/ProgramFixture.h"

namespace {

using testsupport::TProgramFixture;

TEST_F(TProgramFixture, AMessageBoxDuringAnOperationHasTheCaretMadeAgainAfterIt) {
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  TDoc& doc = *::ActiveDocument();
  platform::TScriptedPrompts prompts;
  doc.Flags().Clear(TDocFlag::RecreateCaret);

  (void)ShowMessageBox("Outside any operation.", TMessageKind::Information, kMbOk);
  EXPECT_FALSE(doc.Flags().Test(TDocFlag::RecreateCaret));
  {
    const TFlagGuard performing(doc.Flags(), TDocFlag::PerformingOperation);
    (void)ShowMessageBox("Cannot shrink page count.", TMessageKind::Information, kMbOk);
  }
  EXPECT_TRUE(doc.Flags().Test(TDocFlag::RecreateCaret));
  EXPECT_EQ(prompts.Asked().size(), 2u);
}

}  // namespace
