// "&Default..." of the format dialogs: the shell's service names the template new documents come
// from, changes it only on Yes, and keeps the change in its file.

#include "shell/DocTemplates.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "tests/shell/ShellFixture.h"

namespace {

using DefaultTemplateTest = testsupport::TShellFixture;

// The same change is offered twice, first declined and then accepted, so the untouched file after
// No also serves as the starting point for Yes.
TEST_F(DefaultTemplateTest, TheTemplateOfNewDocumentsIsNamedAndKeepsTheChangeOnYes) {
  CreateDefaultTemplates();
  const std::filesystem::path normal = GetTemplatesFolder() / "Normal.rtf";
  const std::string before = testsupport::ReadTextFile(normal);
  // Without this check the search for \strike at the end would prove nothing, as the template
  // could have held it from the start.
  ASSERT_EQ(before.find("\\strike"), std::string::npos);
  // Only strike is set in otherwise unset properties. The arguments carry pointers to the two
  // locals, which must live until the operation returns.
  const auto makeStruck = [](TDoc& doc) {
    TCharProps struck = AllUnsetCharProps();
    struck[cpStrike] = 1;
    const TTextRange all = MainTextRange(doc);
    (void)PerformOperation(doc, TOperationKind::FormatCharacters, TFormatCharactersArgs{{nullptr, &all}, &struck, 0});
  };

  // The answer is queued before the call because the question is asked and answered inside it.
  prompts.PushChoice("No");
  EXPECT_FALSE(ChangeTemplateOfNewDocuments("Make it the default?", makeStruck));
  // Stops the test here if nothing was asked, since the next check reads element 0.
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "Make it the default?\n\nThis change will affect all new documents created from the \"Normal.rtf\" template.");
  EXPECT_EQ(testsupport::ReadTextFile(normal), before);

  prompts.PushChoice("Yes");
  EXPECT_TRUE(ChangeTemplateOfNewDocuments("Make it the default?", makeStruck));
  EXPECT_NE(testsupport::ReadTextFile(normal).find("\\strike"), std::string::npos) << "the template file was saved struck out";
}

}  // namespace
