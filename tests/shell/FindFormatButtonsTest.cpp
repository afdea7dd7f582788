// The Find window's format buttons with the program's own seams, window and model: the window's
// Font button shows what was chosen, the bold chosen for "Find what" makes Find Next skip the
// plain word, a new find format drops the find results and a replace format does not, and the
// style chosen for "Replace with" is what Replace All gives the found text.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>
#include <QToolButton>

#include <string>

#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/DynamicMenus.h"
#include "commands/EditCommandHooks.h"
#include "commands/FontCommands.h"
#include "commands/ParagraphCommands.h"
#include "commands/ViewCommandHooks.h"
#include "commands/WindowCommands.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "panels/FindReplaceForm.h"
#include "panels/FindReplaceModel.h"
#include "shell/CommandSeams.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

// "word word word" with the middle word bold, then "fox"; the styles "Normal" and "Quote".
constexpr char kDocument[] =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1 Quote;}}"
    "\\pard word {\\b word} word\\par\\pard fox\\par}";

// Runs each test on formats.rtf in the real main window. The find model behind model() is reached
// through a free function and outlives a single test, so whatever a test puts into it has to be
// undone in TearDown.
class FindFormatButtonsTest : public testsupport::TMainWindowFixture {
 protected:
  // The base goes first because folder and dispatcher come from it. A failed ASSERT in here makes
  // gtest leave out the test body, so no test runs with a null doc.
  void SetUp() override {
    TMainWindowFixture::SetUp();
    InstallParagraphCommands();
    InstallCommandSeams();
    const std::filesystem::path path = folder / "Docs" / "formats.rtf";
    testsupport::WriteTextFile(path, kDocument);
    ASSERT_TRUE(dispatcher->OpenDocumentFile(path, TDocFormat::Detect, 0));
    uitest::RunEventLoop(20);
    doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    model().SetMore(true);
  }
  // The window is freed first, then the model is emptied and the hooks are taken out, all before
  // the base tears down.
  void TearDown() override {
    FreeFindReplaceForm();
    // Less clears both formats and their boxes.
    model().SetMore(false);
    model().SetText(TFindBox::Find, u"");
    model().SetText(TFindBox::Replace, u"");
    model().ClearHistories();
    SetEditCommandHooks(nullptr);
    SetViewCommandHooks(nullptr);
    SetWindowCommandHooks(nullptr);
    SetDynamicMenuSource(nullptr);
    TMainWindowFixture::TearDown();
  }
  static TFindReplaceModel& model() { return FindReplaceModel(); }
  // Only the first range counts, written as zero-based paragraph:character pairs: "0:5-0:9" is
  // characters 5 up to, but not including, 9 of the first paragraph.
  std::string Selection() const {
    const TTextRange& range = doc->Selection().GetRange(0);
    return std::to_string(range.start.paragraph) + ":" + std::to_string(range.start.character) + "-" +
           std::to_string(range.end.paragraph) + ":" + std::to_string(range.end.character);
  }

  // Borrowed from ActiveDocument() in SetUp and not deleted here.
  TDoc* doc = nullptr;
};

TEST_F(FindFormatButtonsTest, BoldChosenForFindWhatIsFoundAndThePlainWordSkipped) {
  model().SetText(TFindBox::Find, u"word");
  // Set by hand, so that finding it false later proves the new format cleared it.
  doc->Navigation().find.searched = true;
  // The answer is queued beforehand because the dialog asks for it inside ExecuteCommand; the
  // lines after that call already read the result.
  prompts.Push({.choice = 0, .optionChecked = false, .value = "2=1"});  // Font Format: bold
  ASSERT_TRUE(CommandManager().IsEnabled(kCommandFindFontDialog));
  ExecuteCommand(kCommandFindFontDialog);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Font Format");
  EXPECT_TRUE(model().View().findFormatChecked);
  // rfind with position 0 can match only at the very start, so this tests the prefix and leaves
  // the rest of the hint open.
  EXPECT_EQ(model().FormatHints(TFindBox::Find).font.rfind("Search for ", 0), 0u);
  EXPECT_FALSE(doc->Navigation().find.searched) << "the find results are dropped";

  model().FindNext(*doc);
  // The three words start at 0, 5 and 10. A search by text alone would have selected 0:0-0:4.
  EXPECT_EQ(Selection(), "0:5-0:9") << "the bold word, not the first";
}

TEST_F(FindFormatButtonsTest, TheWindowsFontButtonUnderFindWhatShowsTheChosenFormat) {
  EditCommandHooks().ShowFindReplace(TFindPage::Find);
  TFindReplaceForm* window = FindReplaceForm();
  ASSERT_NE(window, nullptr);
  // findChild needs both the object name and the type to match and gives null otherwise, hence the
  // check of both pointers before use.
  auto* format = window->findChild<QCheckBox*>("FindFmtChkBx");
  auto* font = window->findChild<QToolButton*>("FontFindFmtBtn");
  ASSERT_TRUE(format && font);
  format->click();
  ASSERT_TRUE(font->isVisible());
  ASSERT_TRUE(font->isEnabled()) << font->toolTip().toStdString();
  EXPECT_EQ(font->toolTip().toStdString(), "No font format specified to search for");
  prompts.Push({.choice = 0, .optionChecked = false, .value = "2=1"});
  // The click goes through the button itself, where the test before ran the command directly.
  QTest::mouseClick(font, Qt::LeftButton);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Font Format");
  EXPECT_TRUE(format->isChecked());
  // Comparing with the model's own hint shows that the window followed the model; the next line
  // rules out the text shown when no format is set.
  EXPECT_EQ(font->toolTip().toStdString(), model().FormatHints(TFindBox::Find).font);
  EXPECT_EQ(font->toolTip().toStdString().rfind("Search for ", 0), 0u) << font->toolTip().toStdString();
}

TEST_F(FindFormatButtonsTest, AReplaceFormatKeepsTheFindResults) {
  doc->Navigation().find.searched = true;
  prompts.Push({.choice = 0, .optionChecked = false, .value = "2=1"});
  ExecuteCommand(kCommandReplaceFontDialog);
  EXPECT_TRUE(model().ReplaceFormatOn());
  // The same answer as in the find tests must land on the replace side only.
  EXPECT_FALSE(model().View().findFormatChecked);
  EXPECT_TRUE(doc->Navigation().find.searched);
}

TEST_F(FindFormatButtonsTest, CancelledDialogChangesNoFormat) {
  prompts.PushEscape();
  ExecuteCommand(kCommandFindStyle);
  EXPECT_FALSE(model().View().findFormatChecked);
  // The format itself is checked besides its box, since either could change without the other.
  EXPECT_TRUE(model().State().findFormat.IsEmpty());
}

TEST_F(FindFormatButtonsTest, StyleChosenForReplaceWithIsGivenToTheFoundText) {
  // The paragraph property holds the style's index, so the name is turned into one here for the
  // comparisons after Replace All.
  const int quote = doc->Styles().IndexOfDisplayName(u"Quote");
  ASSERT_GE(quote, 0);
  model().SetPage(TFindPage::Replace);
  // "fox" stands only in paragraph 1, which leaves paragraph 0 as the proof that other text keeps
  // its style.
  model().SetText(TFindBox::Find, u"fox");
  prompts.Push({.choice = 0, .optionChecked = false, .value = "Quote"});  // the "Style" dialog
  ASSERT_TRUE(CommandManager().IsEnabled(kCommandReplaceStyle));
  ExecuteCommand(kCommandReplaceStyle);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Style");
  EXPECT_TRUE(model().ReplaceFormatOn());
  EXPECT_EQ(model().FormatHints(TFindBox::Replace).style, "Apply \"Quote\" style to found text");

  model().ReplaceAll(*doc);
  EXPECT_EQ(GetParProp(doc->Par(1).Format(), ppStyle), quote);
  EXPECT_NE(GetParProp(doc->Par(0).Format(), ppStyle), quote);
  std::u16string text;
  doc->Par(1).BuildText(text);
  // No replacement text was set, yet the word must still be there. The first three characters are
  // enough and leave out whatever ends the paragraph.
  EXPECT_EQ(text.substr(0, 3), u"fox") << "only the format is replaced";
}

}  // namespace
