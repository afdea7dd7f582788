// The address book editor's entries and selection, the entry dialog's checks, the books window's
// helpers, and the questions around them answered by script.

#include "dialogs/envelopes/AddressBookEditor.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <fstream>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "dialogs/envelopes/AddressBooksManager.h"
#include "dialogs/envelopes/AddressEntryForm.h"
#include "dialogs/envelopes/CsvImportForm.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The tests share one address book folder on disk, so it is removed before and after each of them;
// a leftover book would change the proposed names and the address lookups they expect.
class AddressBookEditorTest : public testing::Test {
 protected:
  void SetUp() override { fs::remove_all(AddressBookFolder()); }
  void TearDown() override { fs::remove_all(AddressBookFolder()); }

  // The text is written as it stands: an empty line separates entries, the first line of an entry
  // is its name and the rest its address. A stream creates no directories, so AddressBookFolder()
  // has to return a folder that exists.
  static fs::path Book(const std::string& name, const std::string& text) {
    const fs::path path = AddressBookFolder() / (name + ".txt");
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  static std::vector<std::u16string> Names(const TAddressBookEditorModel& model) {
    std::vector<std::u16string> names;
    for (const TEnvAddress& entry : model.Entries()) names.push_back(entry.name);
    return names;
  }
};

TEST_F(AddressBookEditorTest, NewModifiedAndDeletedEntriesKeepASensibleSelection) {
  const fs::path book = Book("Friends", "Ann\n1 Main St\n\nBob\n2 High St\n\nCarl\n3 Low Rd\n");
  TAddressBookEditorModel model(TAddressBookEditorMode::Edit, true, {book});
  model.LoadBook(0);
  // Edit mode starts with nothing selected and can be confirmed like that, unlike Choose mode,
  // which needs an entry.
  EXPECT_TRUE(model.SelectedIndices().empty());
  EXPECT_TRUE(model.CanConfirm());

  // A new entry whose name clashes is renamed and selected under its new name.
  model.AddEntry({u"ann", u"9 Other St"});
  // The clash ignores case, ann against Ann. The list stays sorted by name, which puts ann (2) at
  // index 1 between Ann and Bob.
  EXPECT_EQ(Names(model), (std::vector<std::u16string>{u"Ann", u"ann (2)", u"Bob", u"Carl"}));
  EXPECT_EQ(model.SelectedIndices(), (std::vector<int32_t>{1}));
  EXPECT_EQ(model.SelectedAddress(), u"9 Other St");

  model.Select({2});
  model.ModifySelected({u"Bert", u"2 High St"});
  EXPECT_EQ(Names(model), (std::vector<std::u16string>{u"Ann", u"ann (2)", u"Bert", u"Carl"}));
  EXPECT_EQ(model.SelectedIndices(), (std::vector<int32_t>{2}));

  // Several selected: no address shown, no Modify; deleting selects the entry at the first gap.
  model.Select({1, 3});
  EXPECT_EQ(model.SelectedAddress(), u"");
  EXPECT_FALSE(model.CanModify());
  // Deleting 1 and 3 out of four leaves Ann and Bert; the first gap was at 1, where Bert now
  // stands.
  model.DeleteSelected();
  EXPECT_EQ(Names(model), (std::vector<std::u16string>{u"Ann", u"Bert"}));
  EXPECT_EQ(model.SelectedIndices(), (std::vector<int32_t>{1}));
  model.Select({0, 1});
  model.DeleteSelected();
  EXPECT_TRUE(model.SelectedIndices().empty());
  EXPECT_EQ(model.EmptyListText(), "(No Addresses in this Address Book)");
}

TEST_F(AddressBookEditorTest, ChoosingStartsOnTheLastEntryAndNeedsOne) {
  const fs::path book = Book("Friends", "Ann\n1 Main St\n\nBob\n2 High St\n");
  TAddressBookEditorModel model(TAddressBookEditorMode::Choose, false, {book});
  model.LoadBook(0, u"Bob");
  EXPECT_EQ(model.SelectedIndices(), (std::vector<int32_t>{1}));
  model.LoadBook(0, u"Nobody");
  // A name the book does not hold falls back to the first entry, so a choice is there from the
  // start.
  EXPECT_EQ(model.SelectedIndices(), (std::vector<int32_t>{0}));
  TAddressBookEditorModel none(TAddressBookEditorMode::Choose, false, {});
  // Index -1 loads no book, so there is no entry to choose and confirming stays off.
  none.LoadBook(-1);
  EXPECT_FALSE(none.CanConfirm());
  EXPECT_EQ(none.EmptyListText(), "(No Address Books available)");
}

TEST_F(AddressBookEditorTest, TheEditorShowsTheBookAndItsSelectedAddress) {
  const fs::path book = Book("Friends", "Ann\n1 Main St\nSpringfield\n\nBob\n2 High St\n");
  TAddressBookEditorModel model(TAddressBookEditorMode::Edit, true, {book});
  model.LoadBook(0);
  TEditAddrBookFrm form(model, {});
  EXPECT_EQ(form.windowTitle().toStdString(), "Edit Address Book - Friends");
  auto* list = form.findChild<QListWidget*>(QStringLiteral("AddrList"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  list->item(0)->setSelected(true);
  EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("AddrMemo"))->toPlainText().toStdString(),
            "1 Main St\nSpringfield");
}

TEST_F(AddressBookEditorTest, TheChosenEntryAndItsBookAreRemembered) {
  Book("Friends", "Ann\n1 Main St\n\nBob\n2 High St\n");
  const fs::path work = Book("Work", "Carl\n3 Low Rd\n");
  EnvelopeTexts().lastAddressBook = work;
  EnvelopeTexts().lastAddress = "";
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("OK");
  TEnvAddressList chosen{{u"old", u"old"}};
  // OK accepts the preselection, which is Carl, the one entry of the remembered book Work. The
  // list passed in is replaced, so old is gone afterwards.
  ASSERT_TRUE(ChooseAddressesFromBooks({}, chosen, false));
  EXPECT_EQ(chosen, (TEnvAddressList{{u"Carl", u"3 Low Rd"}}));
  EXPECT_EQ(EnvelopeTexts().lastAddress, "Carl");
  EXPECT_EQ(prompts.Asked()[0].caption, "Choose Address From Address Book");
}

TEST_F(AddressBookEditorTest, AnEntryNeedsATitleAndAnAddress) {
  EXPECT_EQ(BlankAddressField({u"", u"1 Main St"}), TAddressField::Title);
  EXPECT_EQ(BlankAddressField({u"Ann", u"\r\n\r\n"}), TAddressField::Address);
  // Line breaks alone count as blank, but a line holding a space does not.
  EXPECT_EQ(BlankAddressField({u"Ann", u" "}), std::nullopt);
  // The record the entry dialog answers with: title, book and address; empty lines get a blank.
  platform::TScriptedPrompts prompts;
  // In the record || stands for a line break, so |||| encloses an empty line, which comes back as
  // a line with one blank.
  prompts.Push({0, false, "Ann\n/books/Friends.txt\n1 Main St||||USA"});
  TEnvAddress entry;
  fs::path book;
  ASSERT_TRUE(EditAddressEntry(entry, &book));
  EXPECT_EQ(prompts.Asked()[0].caption, "New Address");
  EXPECT_EQ(entry, (TEnvAddress{u"Ann", u"1 Main St\r\n \r\nUSA"}));
  EXPECT_EQ(book, "/books/Friends.txt");
}

TEST_F(AddressBookEditorTest, NewBooksAreNumberedAndADeletedOneGivesWayToTheNext) {
  const fs::path folder = AddressBookFolder();
  EXPECT_EQ(ProposedAddressBookPath(folder).filename(), "My Address Book 1.txt");
  Book("My Address Book 1", "");
  Book("My Address Book 3", "");
  // With 1 and 3 taken the lowest free number is proposed, not the one after the highest.
  EXPECT_EQ(ProposedAddressBookPath(folder).filename(), "My Address Book 2.txt");
  // The arguments are the deleted book's index and the number of books left. The same index then
  // names the next book; past the end it drops to the last one, so 3 with 3 left gives 2, and with
  // no books left it is -1.
  EXPECT_EQ(DeletedBookSuccessor(1, 3), 1);
  EXPECT_EQ(DeletedBookSuccessor(3, 3), 2);
  EXPECT_EQ(DeletedBookSuccessor(0, 0), -1);
}

TEST_F(AddressBookEditorTest, WithoutBooksTheBooksWindowIsOffered) {
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("No");
  EXPECT_FALSE(CheckAddressBooks());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("No address books are currently available."), std::string::npos);
  Book("Friends", "");
  EXPECT_TRUE(CheckAddressBooks());
}

TEST_F(AddressBookEditorTest, AnEnvelopeAddressNoBookHoldsIsOfferedForABook) {
  const fs::path book = Book("Friends", "Ann\n1 Main St\n");
  {
    // An address a book holds, in another case, asks nothing.
    platform::TScriptedPrompts prompts;
    OfferToSaveEnvelopeAddress(u"1 MAIN ST");
    EXPECT_TRUE(prompts.Asked().empty());
  }
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Yes");
  prompts.Push({0, false, "Bob\n" + book.string() + "\nBob||2 High St"});
  OfferToSaveEnvelopeAddress(u"Bob\r\n2 High St");
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_NE(prompts.Asked()[0].text.find("2 High St"), std::string::npos);
  EXPECT_NE(prompts.Asked()[0].text.find("This address is absent"), std::string::npos);
  // The entry dialog is offered the first address line as title, an empty book field and the
  // address with || for line breaks. The scripted answer names the book, so Bob is added to
  // Friends and can be read back from its file.
  EXPECT_EQ(prompts.Asked()[1].value, "Bob\n\nBob||2 High St");
  TEnvAddressList entries;
  ReadAddressBook(book, entries);
  EXPECT_EQ(entries, (TEnvAddressList{{u"Ann", u"1 Main St"}, {u"Bob", u"Bob\r\n2 High St"}}));
}

TEST_F(AddressBookEditorTest, ACsvFileWithoutRecordsIsRefusedByName) {
  const fs::path file = testsupport::TempDir() / "contacts.csv";
  // The file holds a header row and no record, which counts as nothing to import; the message
  // quotes the file name without its folder.
  std::ofstream(file, std::ios::binary) << "Name,Street\r\n";
  platform::TScriptedPrompts prompts;
  EXPECT_FALSE(ImportAddressesFromCsv(file));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "Corvanta cannot import addresses from \"contacts.csv\" because it is not a valid CSV file, or it contains "
            "no information to import.");

  std::ofstream(file, std::ios::binary) << "Name,Street\r\n\"Smith, John\",1 Main St\r\n";
  // Each digit of the template picks a name from csvNames and adds that column as an address line:
  // 0 is Street and 1 is Name, so the street comes first although the file has it second. The
  // first line also serves as the entry's title.
  EnvelopeTexts().csvNames = {"Street", "Name"};
  EnvelopeTexts().csvTemplate = "01";
  platform::TScriptedPrompts ok;
  ok.PushChoice("OK");
  const std::optional<TEnvAddressList> imported = ImportAddressesFromCsv(file);
  ASSERT_TRUE(imported);
  EXPECT_EQ(*imported, (TEnvAddressList{{u"1 Main St", u"1 Main St\r\nSmith, John"}}));
  EXPECT_EQ(ok.Asked()[0].value, "01\nStreet\nName");
  // EnvelopeTexts() is shared state, so the column names and template set here would otherwise
  // carry over into later tests.
  EnvelopeTexts() = {};
}

}  // namespace
