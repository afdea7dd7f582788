// "Insert addresses" and "Address books": disabled until the books exist, and the chosen
// addresses going in at the caret as one undo step.

#include "commands/AddressCommands.h"

#include <gtest/gtest.h>

#include "document/ops/UndoHistory.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/TableBuilder.h"

namespace {

// Plays the user's choice: ChooseAddresses hands over whatever the test put in chosen and reports
// false while that is empty, as if nothing had been picked.
class TChosenAddresses : public TAddressBookHooks {
 public:
  bool Available() const override { return true; }
  void ShowAddressBooks() override { ++shown; }
  bool ChooseAddresses(std::vector<std::u16string>& addresses) override {
    addresses = chosen;
    return !chosen.empty();
  }
  std::vector<std::u16string> chosen;
  int shown = 0;
};

class AddressCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Set after the base SetUp, so that the commands find this document as the active one.
    hooks.active = shown.doc.get();
  }
  void TearDown() override {
    (void)SetAddressBookHooks(nullptr);
    // The hooks were cleared just before this because they may point at books, a member that dies
    // with the fixture.
    CommandTest::TearDown();
  }

  testsupport::TInstalledLoader loader;
  TShownDocument shown;
  TChosenAddresses books;
};

TEST_F(AddressCommandsTest, WithoutAddressBooksBothCommandsAreDisabled) {
  for (const int32_t id : {kCommandInsertAddresses, kCommandAddressBooks}) EXPECT_FALSE(IsAddressCommandEnabled(id)) << id;
  (void)SetAddressBookHooks(&books);
  for (const int32_t id : {kCommandInsertAddresses, kCommandAddressBooks}) EXPECT_TRUE(IsAddressCommandEnabled(id)) << id;
  ExecuteAddressCommand(kCommandAddressBooks);
  EXPECT_EQ(books.shown, 1);
}

TEST_F(AddressCommandsTest, ChosenAddressesGoInSeparatedByAnEmptyLineAsOneStep) {
  (void)SetAddressBookHooks(&books);
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"");
  const std::string before = ParTexts(doc);
  // Taken before both runs, so the final cursor + 1 also proves that the run with nothing chosen
  // recorded no step.
  const int32_t cursor = doc.History().Cursor();
  ExecuteAddressCommand(kCommandInsertAddresses);
  EXPECT_EQ(ParTexts(doc), before) << "nothing chosen, nothing inserted";
  books.chosen = {u"Ann\r\n1 Main St", u"Bob\r\n2 High St"};
  ExecuteAddressCommand(kCommandInsertAddresses);
  // Each CRLF starts a new paragraph: two addresses of two lines give four, with an empty one
  // between them and an empty one at the end.
  EXPECT_EQ(ParTexts(doc), "Ann$ 1 Main St$ $ Bob$ 2 High St$ $");
  EXPECT_EQ(doc.History().Cursor(), cursor + 1);
  // A single undo must take back both addresses and the separator.
  doc.History().Undo();
  EXPECT_EQ(ParTexts(doc), before);
}

}  // namespace
