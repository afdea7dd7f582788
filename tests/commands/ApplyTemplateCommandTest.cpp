// Format > Apply Document Template: disabled until its dialog is installed, then run on the
// document.

#include <gtest/gtest.h>

#include "commands/SectionCommands.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FakeDocView.h"

namespace {

// Checks that the apply-template command follows the installed dialog callback: it is disabled
// while none is set, then enabled for a document but not for null, and running it hands that
// document to the callback once.
class ApplyTemplateCommandTest : public CommandTest {
 protected:
  void TearDown() override {
    // The dialogs outlive the test and its lambda holds a reference to a local vector, so they are
    // cleared here.
    SetSectionDialogs({});
    CommandTest::TearDown();
  }
  TShownDocument shown;
};

TEST_F(ApplyTemplateCommandTest, RunsTheInstalledDialogOnTheDocument) {
  EXPECT_FALSE(IsSectionCommandEnabled(shown.doc.get(), kCommandApplyDocumentTemplate));
  std::vector<TDoc*> shownOn;
  TSectionDialogs dialogs;
  dialogs.applyTemplate = [&](TDoc& doc) { shownOn.push_back(&doc); };
  SetSectionDialogs(dialogs);
  EXPECT_TRUE(IsSectionCommandEnabled(shown.doc.get(), kCommandApplyDocumentTemplate));
  EXPECT_FALSE(IsSectionCommandEnabled(nullptr, kCommandApplyDocumentTemplate));
  ExecuteSectionCommand(shown.doc.get(), kCommandApplyDocumentTemplate);
  EXPECT_EQ(shownOn, std::vector<TDoc*>{shown.doc.get()});
}

}  // namespace
