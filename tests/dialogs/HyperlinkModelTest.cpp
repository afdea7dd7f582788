/*
 * Tests the hyperlink dialog's model, and through two forms its controls, against small documents
 * built in memory. A test builds a document, sets the caret or selection, and constructs the
 * model, which reads its starting address and display text from there. It then changes the model's
 * public fields and calls Confirm, which may ask a question and writes the link as a HYPERLINK
 * field, or Cancel. Results are read back from the field's code and the paragraph's text. The
 * caret has to be placed before the model is constructed, because that is when it looks for a link
 * or an address.
 */
#include "dialogs/HyperlinkModel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "dialogs/HyperlinkForm.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/UndoHistory.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextDocument.h"

namespace {

// Holds the document and the answers that the choosers give. The scripted prompts take the place
// of message boxes, so a test can check both what was asked and that nothing was.
class HyperlinkModelTest : public testing::Test {
 protected:
  void SetUp() override { InstallDocumentLoader(); }
  // Replaces the document of an earlier call, so references to the old one and models made on it
  // must not be used afterwards. Callers hand over their fields with release(). The field list is
  // refreshed so that the model can find them.
  TDoc& Doc(const std::vector<TParDescription>& pars, std::initializer_list<TField*> fields = {}) {
    shown = std::make_unique<TTextDoc>(pars, fields);
    RefreshFieldList(shown->doc());
    return shown->doc();
  }
  // Drops the selection before setting the caret, and reports the change last, once both are in
  // their final state.
  static void Caret(TDoc& doc, const TTextPos& pos) {
    doc.Selection().Clear();
    doc.caret = pos;
    SelectionChanged(doc);
  }
  // Selects within the first paragraph and leaves the caret at the start of the range, not at its
  // end.
  static void Select(TDoc& doc, int32_t startChar, int32_t endChar) {
    doc.Selection().SetRange(0, startChar, 0, endChar);
    doc.caret = At(0, startChar);
    SelectionChanged(doc);
  }
  // Services that record what was opened; the bookmark chooser answers `bookmark`.
  THyperlinkServices Services() {
    // The functions hold `this` and read the answers when they are called, so a test may set
    // `bookmark` after the model was made. They must not be called once the fixture is gone. The
    // file chooser gives no path, as if cancelled.
    THyperlinkServices services;
    services.chooseBookmark = [this](TDoc&) -> std::optional<std::u16string> {
      ++bookmarkDialogs;
      return bookmark;
    };
    services.chooseDocument = [this](const std::filesystem::path&) { return otherDocument; };
    services.chooseFile = [] { return std::optional<std::filesystem::path>(); };
    return services;
  }
  // The first HYPERLINK field's code.
  static std::u16string LinkCode(TDoc& doc) {
    // Confirm may just have added a field, so the list is brought up to date before the search. A
    // document without a link gives an empty text, which the refused cases below compare with.
    RefreshFieldList(doc);
    for (TField* field : doc.RangeObjects(kAllRangeObjects))
      if (field->Kind() == TFieldKind::Field && field->FieldType() == kFieldTypeHyperlink) return field->text;
    return {};
  }

  platform::TScriptedPrompts prompts;
  std::unique_ptr<TTextDoc> shown;
  int bookmarkDialogs = 0;
  std::optional<std::u16string> bookmark;
  std::optional<std::filesystem::path> otherDocument;
};

TEST_F(HyperlinkModelTest, TheCaretInsideATypedWebAddressSelectsItAsTheAddress) {
  TDoc& doc = Doc({{Text(u"see www.example.com now").Mark()}});
  Caret(doc, At(0, 9));
  THyperlinkModel model(doc, 4540, Services());
  EXPECT_FALSE(model.Editing());
  EXPECT_STREQ(model.Caption(), "Insert Hyperlink");
  EXPECT_EQ(model.address, u"www.example.com");
  ASSERT_TRUE(HasSelection(doc));
  // "see " takes characters 0 to 3 and the address has 15, so the selection runs from 4 to 19
  // although the caret stood at 9.
  EXPECT_TRUE(SamePos(doc.Selection().GetRange(0).start, At(0, 4)));
  EXPECT_TRUE(SamePos(doc.Selection().GetRange(0).end, At(0, 19)));
  EXPECT_EQ(model.displayText, u"www.example.com");
  // Cancel lets the selection the dialog made go again.
  model.Cancel();
  EXPECT_FALSE(HasSelection(doc));
  // The caret stays at the end of the address; it does not return to 9.
  EXPECT_TRUE(SamePos(doc.caret, At(0, 19)));
}

TEST_F(HyperlinkModelTest, ASelectionHoldingATabFixesTheDisplayText) {
  TDoc& doc = Doc({{Text(u"one\ttwo").Mark()}});
  Select(doc, 0, 7);
  THyperlinkModel model(doc, 4540, Services());
  EXPECT_TRUE(model.DisplayFixed());
  // A tab cannot be edited as plain display text, so the model shows a fixed wording in its place.
  // That wording must not be written to the document on Confirm: the link is put round the
  // selected text as it is.
  EXPECT_EQ(model.displayText, kCurrentSelectionText);
  model.address = u"http://example.com/";
  ASSERT_TRUE(model.Confirm());
  std::u16string text;
  doc.Par(0).BuildText(text);
  EXPECT_EQ(text.substr(0, 7), u"one\ttwo") << "the selection keeps its text";
  EXPECT_EQ(LinkCode(doc), u"HYPERLINK \"http://example.com/\"");
}

TEST_F(HyperlinkModelTest, AMissingBookmarkAsksAndNoOpensTheBookmarks) {
  TField* mark = CreateBookmark(u"Intro").release();
  TDoc& doc = Doc({{Text(u"").Start(mark->Handle()).Text(u"Intro").End(mark->Handle()).Text(u" text").Mark()}}, {mark});
  // The bookmark's marks take no place in the count: "Intro" and " text" make ten characters, so
  // 10 is the end of the paragraph's text.
  Caret(doc, At(0, 10));
  THyperlinkModel model(doc, 4540, Services());
  EXPECT_TRUE(model.HasBookmarks());
  model.address = u"#nobm";
  bookmark = u"Intro";
  prompts.PushChoice("No");
  // "No" turns the missing bookmark down and opens the chooser. Confirm returns false even though
  // a bookmark was picked, so the new address is seen before a second Confirm makes the link.
  EXPECT_FALSE(model.Confirm());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("The \"nobm\" bookmark could not be found in this document."), std::string::npos);
  EXPECT_EQ(bookmarkDialogs, 1);
  EXPECT_EQ(model.address, u"#Intro");
  // An existing bookmark asks nothing; the display text becomes its name.
  ASSERT_TRUE(model.Confirm());
  EXPECT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(LinkCode(doc), u"HYPERLINK \\l \"Intro\"");
  std::u16string text;
  doc.Par(0).BuildText(text);
  // The display text was left empty, so the bookmark's name is inserted at the caret, right after
  // "Intro text".
  EXPECT_NE(text.find(u"Intro textIntro"), std::u16string::npos);
}

TEST_F(HyperlinkModelTest, TheFormsBookmarkButtonOpensTheBookmarksDialogAndTheRelativePathChoiceIsKept) {
  const testsupport::TScopedOptions keep(GeneralOptions());
  TField* mark = CreateBookmark(u"Intro").release();
  TDoc& doc = Doc({{Text(u"").Start(mark->Handle()).Text(u"Intro").End(mark->Handle()).Text(u" text").Mark()}}, {mark});
  Caret(doc, At(0, 10));
  // These are the dialog's real services, not the recording ones, so the bookmark window itself is
  // asked and answered through the scripted prompts.
  THyperlinkModel model(doc, 4540, HyperlinkDialogServices());
  THyperlinkForm form(model);
  ASSERT_TRUE(form.BookmarkButton()->isEnabled());
  platform::TPromptAnswer chosen;
  chosen.choice = 0;
  chosen.value = "Intro";
  prompts.Push(chosen);
  form.BookmarkButton()->click();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Bookmarks");
  EXPECT_EQ(form.AddressEdit()->text().toStdString(), "#Intro");
  // Escape gives no bookmark, and the address from the first choice has to survive that.
  prompts.PushEscape();
  form.BookmarkButton()->click();
  EXPECT_EQ(form.AddressEdit()->text().toStdString(), "#Intro") << "a cancelled choice changes nothing";

  // The tick is an option of the program, read back by the next dialog.
  GeneralOptions().flags &= ~kGeneralFlagRelativeHyperlinkPaths;
  THyperlinkForm first(model);
  EXPECT_FALSE(first.RelativePathsBox()->isChecked());
  first.RelativePathsBox()->setChecked(true);
  EXPECT_NE(GeneralOptions().flags & kGeneralFlagRelativeHyperlinkPaths, 0u);
  // Built after the tick was set, as the box takes its state from the options and not from the
  // model, which the forms share.
  THyperlinkForm next(model);
  EXPECT_TRUE(next.RelativePathsBox()->isChecked());
}

TEST_F(HyperlinkModelTest, AddressQuestionsAndTheirAnswers) {
  struct Case {
    std::u16string address;
    const char* answer;          // nullptr: nothing is asked
    std::string questionPart;    // in the question
    bool confirmed;
    std::u16string code;         // of the link made
  } cases[] = {
      {u"notes#1.doc", "No", "a bookmark named \"1.doc\" within a document called \"notes\"", false, {}},
      {u"notes#1.doc", "Yes", "a bookmark named \"1.doc\"", true, u"HYPERLINK \"notes\" \\l \"1.doc\""},
      {u"my%20file.doc", "No", "hexadecimal format (\"%20\")", false, {}},
      {u"my%zzfile.doc", nullptr, {}, true, u"HYPERLINK \"my%zzfile.doc\""},
      {u"someone@example.com", nullptr, {}, true, u"HYPERLINK \"mailto:someone@example.com\""},
      {u"http://example.com/a#top", nullptr, {}, true, u"HYPERLINK \"http://example.com/a\" \\l \"top\""},
      {u"C:\\\"odd\".doc", nullptr, {}, true, u"HYPERLINK \"C:\\\\\\\"odd\\\".doc\""},
  };
  for (const Case& c : cases) {
    // Made for each case, so Asked() starts empty. While it exists, it receives the questions in
    // place of the fixture's own prompts.
    platform::TScriptedPrompts asked;
    TDoc& doc = Doc({{Text(u"word").Mark()}});
    Caret(doc, At(0, 4));
    THyperlinkModel model(doc, 4540, Services());
    model.address = c.address;
    if (c.answer) asked.PushChoice(c.answer);
    EXPECT_EQ(model.Confirm(), c.confirmed) << platform::Utf16ToUtf8(c.address);
    if (c.answer) {
      ASSERT_EQ(asked.Asked().size(), 1u) << platform::Utf16ToUtf8(c.address);
      EXPECT_NE(asked.Asked()[0].text.find(c.questionPart), std::string::npos) << asked.Asked()[0].text;
    } else {
      EXPECT_TRUE(asked.Asked().empty()) << platform::Utf16ToUtf8(c.address);
    }
    EXPECT_EQ(LinkCode(doc), c.code) << platform::Utf16ToUtf8(c.address);
  }
}

TEST_F(HyperlinkModelTest, AnEmptyAddressIsRefused) {
  TDoc& doc = Doc({{Text(u"word").Mark()}});
  THyperlinkModel model(doc, 4540, Services());
  // The message is answered with "OK" so that Confirm can return. It must return false, as there
  // is nothing to link to.
  prompts.PushChoice("OK");
  EXPECT_FALSE(model.Confirm());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "This value cannot be blank.");
}

TEST_F(HyperlinkModelTest, EditingShowsTheLinkAndChangesItInOneStep) {
  TField* link = CreateField(kFieldTypeHyperlink).release();
  link->text = BuildHyperlinkField({.address = u"http://example.com/", .bookmark = u"top", .screenTip = u"tip"});
  TDoc& doc = Doc({{Text(u"see ").Start(link->Handle()).Text(u"here").End(link->Handle()).Mark()}}, {link});
  // "here" covers characters 4 to 8, so 6 lies inside the link, which makes the model edit it and
  // not insert another.
  Caret(doc, At(0, 6));
  THyperlinkModel model(doc, 4540, Services());
  ASSERT_TRUE(model.Editing());
  EXPECT_STREQ(model.Caption(), "Edit Hyperlink");
  // The field keeps address and bookmark apart; the dialog joins them with "#" into one line of
  // text.
  EXPECT_EQ(model.address, u"http://example.com/#top");
  EXPECT_EQ(model.screenTip, u"tip");
  EXPECT_EQ(model.displayText, u"here");
  const std::u16string before = LinkCode(doc);
  model.address = u"http://example.org/";
  model.displayText = u"there";
  ASSERT_TRUE(model.Confirm());
  // The new address has no "#", so the \l part goes with the old one, while the untouched screen
  // tip is written again.
  EXPECT_EQ(LinkCode(doc), u"HYPERLINK \"http://example.org/\" \\o \"tip\"");
  std::u16string text;
  doc.Par(0).BuildText(text);
  EXPECT_NE(text.find(u"there"), std::u16string::npos);
  // One undo step takes back the code and the text.
  doc.History().Undo();
  EXPECT_EQ(LinkCode(doc), before);
  text.clear();
  doc.Par(0).BuildText(text);
  EXPECT_NE(text.find(u"here"), std::u16string::npos);
}

TEST_F(HyperlinkModelTest, ABookmarkDocumentThatFailsToLoadIsDroppedSilently) {
  TDoc& doc = Doc({{Text(u"word").Mark()}});
  const std::filesystem::path broken = testsupport::TempDir() / "hyperlink-broken.docx";
  // Begins like a zip archive, as a .docx does, but holds no archive, so loading has to fail. The
  // temporary stream is closed at the end of the statement, and the file is complete before it is
  // read.
  std::ofstream(broken, std::ios::binary) << "PK\x03\x04 not a document";
  otherDocument = broken;
  bookmark = u"Any";
  THyperlinkModel model(doc, 4540, Services());
  model.address = u"kept";
  model.ChooseOtherDocumentBookmark();
  EXPECT_EQ(model.address, u"kept");
  EXPECT_EQ(bookmarkDialogs, 0);
  // gtest evaluates the streamed part only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(prompts.Asked().empty()) << prompts.Asked().front().text;
  // A document that did not load must not be remembered as the last one used for bookmarks.
  EXPECT_TRUE(LastBookmarkDocument().empty());
}

// Extensions of three and four letters count as a file name, "longer" with six does not. A dot in
// front of a backslash belongs to the folder and is ignored. Of several hexadecimal parts the last
// is returned: "a%41%42.doc" gives "%42".
TEST(HyperlinkAddresses, FileNamesAndHexadecimalParts) {
  EXPECT_TRUE(EndsLikeFileName(u"notes#1.doc"));
  EXPECT_TRUE(EndsLikeFileName(u"page.html"));
  EXPECT_TRUE(EndsLikeFileName(u"a.docx"));
  EXPECT_FALSE(EndsLikeFileName(u"a.longer"));
  EXPECT_FALSE(EndsLikeFileName(u"dir.x\\name"));
  EXPECT_FALSE(EndsLikeFileName(u"name"));
  EXPECT_EQ(HexEncodedPart(u"my%20file.doc"), u"%20");
  EXPECT_EQ(HexEncodedPart(u"a%41%42.doc"), u"%42");
  EXPECT_EQ(HexEncodedPart(u"my%zzfile.doc"), u"");
  EXPECT_EQ(HexEncodedPart(u"end%20"), u"") << "needs three characters after the %";
}

}  // namespace
