// A document just saved as an encrypted file opens again without its password being asked; the
// program keeps one such file, and another encrypted file still asks.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "formats/FormatTable.h"
#include "formats/SavingCommands.h"
#include "platform/UserPrompt.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPasswordCaption = "Specify Password";

// The user: saves where the test says, as an encrypted document, with the password "Secret 1";
// agrees to everything else.
class TUser final : public platform::TPromptHandler {
 public:
  TUser() : m_previous(platform::SetPromptHandler(this)) {}
  ~TUser() override { platform::SetPromptHandler(m_previous); }
  TUser(const TUser&) = delete;
  TUser& operator=(const TUser&) = delete;

  platform::TPromptAnswer Answer(const platform::TPrompt& prompt, const std::function<platform::TPromptAnswer()>&) override {
    if (prompt.caption == kPasswordCaption) ++passwordsAsked;
    if (prompt.kind == platform::TPromptKind::SaveFile)
      return {FormatToSaveFilterIndex(TDocFormat::Protected), false, saveTo.string()};
    if (prompt.caption == kPasswordCaption) return {0, false, "Secret 1"};
    return {0, false, prompt.value};
  }

  fs::path saveTo;
  int passwordsAsked = 0;

 private:
  platform::TPromptHandler* m_previous;
};

class PasswordCache : public testsupport::TProgramFixture {
 protected:
  void SetUp() override {
    TProgramFixture::SetUp();
    folder = testsupport::TempDir() / "password-cache";
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    TProgramFixture::TearDown();
    fs::remove_all(folder);
  }

  // A new document saved through Save As under the name, then closed.
  void SaveEncrypted(const fs::path& path, const std::u16string& text) {
    ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
    TDoc& doc = *::ActiveDocument();
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{text, 0}));
    user.saveTo = path;
    ASSERT_EQ(SaveAs(doc, {}, true), TSaveResult::Saved);
    ASSERT_EQ(doc.fileFormat, TDocFormat::Protected);
    dispatcher->CloseDocument(doc);
  }
  // Opens the file; the number of password questions it took.
  int PasswordsToReopen(const fs::path& path, const std::u16string& text) {
    user.passwordsAsked = 0;
    EXPECT_TRUE(dispatcher->OpenPath(path)) << path;
    std::u16string shown;
    if (::ActiveDocument() != nullptr) ::ActiveDocument()->Par(0).BuildText(shown);
    EXPECT_EQ(shown.substr(0, text.size()), text) << path;
    if (::ActiveDocument() != nullptr) dispatcher->CloseDocument(*::ActiveDocument());
    return user.passwordsAsked;
  }

  fs::path folder;
  TUser user;
};

TEST_F(PasswordCache, TheFileLastSavedWithAPasswordReopensWithoutAskingForIt) {
  const fs::path first = folder / "first.cod";
  const fs::path second = folder / "second.cod";
  SaveEncrypted(first, u"First secret");
  EXPECT_EQ(user.passwordsAsked, 1) << "Save As asks for the new password";
  EXPECT_EQ(PasswordsToReopen(first, u"First secret"), 0);

  SaveEncrypted(second, u"Second secret");
  EXPECT_EQ(PasswordsToReopen(second, u"Second secret"), 0);
  EXPECT_EQ(PasswordsToReopen(first, u"First secret"), 1) << "the cache holds the last file only";
}

}  // namespace
