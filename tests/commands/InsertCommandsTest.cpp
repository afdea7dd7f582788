// The insertion commands on small documents: breaks and their table rules, special characters,
// section breaks, dates and times, fields, horizontal lines and clips, each checked by the text,
// the undo step it makes and, where it matters, its enabled rule.

#include "commands/InsertCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <filesystem>
#include <fstream>
#include <regex>

#include <unistd.h>

#include "base/CharClasses.h"
#include "base/DateTimeFormats.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "commands/EditCommandHooks.h"
#include "commands/ClipCommands.h"
#include "commands/SmallDialogHooks.h"
#include "commands/DropCapInsertion.h"
#include "commands/FieldInsertion.h"
#include "commands/HorizontalLine.h"
#include "commands/SpecialCharacters.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Field.h"
#include "document/model/Shape.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/DesktopLauncher.h"
#include "proofing/AutoCorrectTyping.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "document/model/Section.h"
#include "document/model/ShapeProps.h"
#include "tests/commands/CommandFixture.h"
#include "tests/commands/FakeObjectDialogs.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/KeptClipboard.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"

namespace {

// The editing range's executor stands in as far as the insertion ids go.
class TInsertRange : public TCommandRange {
 public:
  // Both calls go straight to the insertion functions, so what CommandManager() reports for an id
  // in this range is the insertion commands' own rule.
  bool IsEnabled(int32_t id) override { return IsInsertCommandEnabled(id); }
  // The second argument is dropped, so an insertion command started through the range gets nothing
  // but its id.
  void Execute(int32_t id, const void*) override { ExecuteInsertCommand(id); }
};

// The fixture joins a shown document to the command manager. Tests call ExecuteInsertCommand
// directly to see an effect, and go through CommandManager() where they also want the reason a
// command is disabled. Most of them fill the document with TTableBuilder, place the caret or a
// selection, run a command and compare the paragraph texts.
class InsertCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Without this registration CommandManager().IsEnabled would not reach IsInsertCommandEnabled
    // through m_insertRange, and the tests of disabled reasons would have nothing to ask.
    SetCommandRange(TCommandRangeKind::Edit, &m_insertRange);
    InstallAutoCorrectMethods();
    // The commands are not handed a document, they work on the active one. One test sets this
    // pointer to null to get the "no active document" answer.
    hooks.active = &doc();
  }
  TDoc& doc() { return *shown.doc; }
  // Drops the selection before moving the caret, so that the next command sees a bare caret. Tests
  // that need typing attributes set them after this call.
  void Caret(int32_t par, int32_t character) {
    doc().Selection().Clear();
    SetTextPos(doc().caret, par, character);
  }
  // The caret goes to the end of the range, so selection and caret agree as they would after
  // selecting forwards.
  void Select(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
    doc().Selection().SetRange(startPar, startChar, endPar, endChar);
    SetTextPos(doc().caret, endPar, endChar);
  }
  // Runs the command, checks that one undo step gives back the text, and returns the text it
  // made with the name of that undo step.
  std::pair<std::string, std::string> RunAndUndo(int32_t id) {
    const std::string before = ParTexts(doc());
    // The cursor is kept as well as the text: the same text could also come back with a step left
    // over or with one step too many undone.
    const int32_t cursor = doc().History().Cursor();
    ExecuteInsertCommand(id);
    const std::string after = ParTexts(doc());
    TUndoHistory& history = doc().History();
    // The name comes from the newest record. The test is for a larger cursor, not for cursor + 1,
    // because one undo step may consist of several records, as inserting a field does. A command
    // that records nothing gives an empty name.
    const std::string name = history.Cursor() > cursor ? std::string(UndoName(history.At(history.Cursor()).nameIndex)) : "";
    // Undo runs even if the command recorded nothing; with older steps in the history the cursor
    // would then fall below its start and the check on it would fail.
    history.Undo();
    EXPECT_EQ(ParTexts(doc()), before) << "one undo after " << id;
    EXPECT_EQ(history.Cursor(), cursor) << "one step after " << id;
    return {after, name};
  }
  std::u16string ParText(int32_t par) {
    std::u16string text;
    doc().Par(par).BuildText(text);
    return text;
  }

  // Declared before the shown document, so it is constructed first and destroyed after it.
  testsupport::TInstalledLoader loader;
  TShownDocument shown;

 private:
  TInsertRange m_insertRange;
};

// Each row builds a small document, sets the caret or selection, checks that the command is
// enabled, and compares the text after it; RunAndUndo adds the check that one undo restores the
// original.
TEST_F(InsertCommandsTest, BreaksFollowTheTableAndParagraphRules) {
  testsupport::TScopedOptions options(AutocorrectSectionOptions());
  AutocorrectSectionOptions().flags &= ~acoAsYouType;  // no sentence capitals here
  enum class TFixture { Paragraph, TableFirst, TextThenTable };
  struct TCase {
    const char* what;
    TFixture fixture;
    int32_t id;
    TTextRange selection;  // an empty one is a caret
    std::string text;
  };
  // In the expected texts $ ends a paragraph, | ends a cell, # ends a row, and <n> is the
  // character with code n. Cells and row ends count as paragraphs: in "a| b| # c| d| # z$"
  // paragraph 0 is a, 2 is the first row's end, 3 is c and 6 is z. So RangeOf(3, 0, 3, 0) puts the
  // caret at the start of the second row.
  const TCase cases[] = {
      {"Enter mid paragraph", TFixture::Paragraph, kCommandParagraphMark, RangeOf(0, 2, 0, 2), "he$ llo$"},
      {"line break", TFixture::Paragraph, kCommandLineBreak, RangeOf(0, 2, 0, 2), "he<7>llo$"},
      {"page break mid paragraph stands alone", TFixture::Paragraph, kCommandPageBreak, RangeOf(0, 2, 0, 2),
       "he$ <8>$ llo$"},
      {"page break at character 0: no mark before it", TFixture::Paragraph, kCommandPageBreak, RangeOf(0, 0, 0, 0),
       "<8>$ hello$"},
      {"page break over a selection", TFixture::Paragraph, kCommandPageBreak, RangeOf(0, 1, 0, 3), "h$ <8>$ lo$"},
      {"column break", TFixture::Paragraph, kCommandColumnBreak, RangeOf(0, 2, 0, 2), "he$ <6>llo$"},
      {"Enter at the very start of a table splits it", TFixture::TableFirst, kCommandParagraphMark,
       RangeOf(0, 0, 0, 0), "$ a| b| # c| d| # z$"},
      {"Enter inside a cell types into it", TFixture::TableFirst, kCommandParagraphMark, RangeOf(0, 1, 0, 1),
       "a$ | b| # c| d| # z$"},
      {"page break inside a table splits it first", TFixture::TableFirst, kCommandPageBreak, RangeOf(3, 0, 3, 0),
       "a| b| # <8>$ $ c| d| # z$"},
      {"Enter over a selection ending with the mark before a table keeps it", TFixture::TextThenTable,
       kCommandParagraphMark, RangeOf(0, 0, 1, 0), "$ $ a| b| # z$"},
  };
  for (const TCase& c : cases) {
    // The builder starts the document afresh in every round; the expected texts hold nothing of
    // the row before.
    switch (c.fixture) {
      case TFixture::Paragraph: TTableBuilder(doc()).Text(u"hello"); break;
      case TFixture::TableFirst: TTableBuilder(doc()).Grid("a|b;c|d").Text(u"z"); break;
      case TFixture::TextThenTable: TTableBuilder(doc()).Text(u"x").Grid("a|b").Text(u"z"); break;
    }
    Select(c.selection.start.paragraph, c.selection.start.character, c.selection.end.paragraph,
           c.selection.end.character);
    // For a caret row this clears the empty range that Select has just set, so the command meets
    // no selection at all.
    if (IsRangeEmpty(c.selection)) Caret(c.selection.start.paragraph, c.selection.start.character);
    EXPECT_TRUE(IsInsertCommandEnabled(c.id)) << c.what;
    EXPECT_EQ(RunAndUndo(c.id).first, c.text) << c.what;
  }
}

// The caret stands before c, at the start of the second row, so the command both splits the table
// and inserts the break. RunAndUndo checks that one undo takes back both; the name shown for that
// step is the table one.
TEST_F(InsertCommandsTest, APageBreakThatSplitsATableUndoesUnderTheSplitsName) {
  TTableBuilder(doc()).Grid("a|b;c|d").Text(u"z");
  Caret(3, 0);
  EXPECT_EQ(RunAndUndo(kCommandPageBreak).second, UndoName(unFormatTable));
}

TEST_F(InsertCommandsTest, SpecialCharactersGoInAtTheCaret) {
  const std::pair<int32_t, char16_t> cases[] = {
      {kCommandTab, u'\t'}, {3004, u'\u00A9'}, {3007, u'\u00A0'}, {3010, u'\u2026'}, {3011, u'\u2014'},
      {3012, u'\u2013'},    {3018, u'\u00AB'}, {3020, u'\u201E'}, {3021, u'\u201C'}, {3023, u'\u00A7'},
      {3025, u'\u2003'},    {3026, u'\u2002'}, {3027, u'\u2005'}};
  for (const auto& [id, character] : cases) {
    TTableBuilder(doc()).Text(u"Ab");
    Caret(0, 1);
    ExecuteInsertCommand(id);
    // Tabs and no-break spaces are kept as their special-character codes.
    const int special = SpecialCharCode(character);
    // SpecialCharCode gives 0 for a character that is stored as itself; any other result is the
    // code expected in the paragraph text instead.
    const char16_t stored = special != 0 ? static_cast<char16_t>(special) : character;
    // Three characters are compared, the two letters and what was put between them; whatever
    // follows in the paragraph does not matter here.
    EXPECT_EQ(ParText(0).substr(0, 3), (std::u16string{u'A', stored, u'b'})) << id;
  }
}

// Enter and Tab both end a word, so the word before the caret is corrected as it would be after
// typing a space. With as-you-type correction switched off the same text must stay as it is.
TEST_F(InsertCommandsTest, EnterAndSpecialCharactersRunAutoCorrectOnTheWordBefore) {
  testsupport::TScopedOptions options(AutocorrectSectionOptions());
  for (const int32_t id : {kCommandParagraphMark, kCommandTab}) {
    TTableBuilder(doc()).Text(u"One (c)");
    // "One (c)" has seven characters, so the caret is right behind the closing bracket and "(c)"
    // is the word before it.
    Caret(0, 7);
    ExecuteInsertCommand(id);
    // The three characters "(c)" become one, which leaves five: "One " and the sign.
    EXPECT_EQ(ParText(0).substr(0, 5), u"One \u00A9") << id;
    // The newest record must be the correction, not the inserted character, so that the next undo
    // is offered under the AutoCorrect name.
    EXPECT_EQ(UndoName(doc().History().At(doc().History().Cursor()).nameIndex), UndoName(unAutoCorrect)) << id;
  }
  // The flag is read when the command runs, so clearing it here is enough for the run below.
  AutocorrectSectionOptions().flags &= ~acoAsYouType;
  TTableBuilder(doc()).Text(u"One (c)");
  Caret(0, 7);
  ExecuteInsertCommand(kCommandParagraphMark);
  EXPECT_EQ(ParText(0).substr(0, 7), u"One (c)");
}

// Covers what Enter carries over to the new paragraph of a list: the character format waiting at
// the caret, which is in no text yet.
TEST_F(InsertCommandsTest, EnterInAListItemContinuesWithItsCharacterFormat) {
  testsupport::TScopedOptions options(AutocorrectSectionOptions());
  // Switched off so that the text before the caret cannot be corrected and the comparison below
  // depends on Enter alone.
  AutocorrectSectionOptions().flags &= ~acoAsYouType;
  TTableBuilder(doc()).Text(u"item");
  doc().AutoLists().push_back(CreateAutoList());
  doc().AutoLists().back()->levels[0].numberText = std::u16string{0, u'.'};
  // The paragraph refers to its list by handle, so the list has to be in the document's AutoLists
  // first.
  SetParProp(doc().Par(0).Format(), ppList, static_cast<int32_t>(doc().AutoLists().back()->Handle()));
  // The list was attached by writing the paragraph property directly, so the numbers are marked
  // stale by hand before the command meets them.
  doc().Flags().Set(TDocFlag::ListNumbersStale);
  Caret(0, 4);
  // Set after Caret and not applied to any character: bold exists only as the format for the next
  // typed text. If Enter read the format back from "item", it would be lost.
  doc().typingAttrs[cpBold] = 1;
  ExecuteInsertCommand(kCommandParagraphMark);
  EXPECT_EQ(ParTexts(doc()), "item$ $");
  EXPECT_EQ(doc().caret.paragraph, 1);
  EXPECT_EQ(doc().typingAttrs[cpBold], 1);
}

// The new section is counted rather than looked for in the text, and one undo must bring the
// paragraph back whole.
TEST_F(InsertCommandsTest, SectionBreaksMakeASectionAndUndoInOneStep) {
  TTableBuilder(doc()).Text(u"hello");
  // The section list is brought up to date before both counts, so that the difference comes from
  // the command and not from a stale list.
  doc().UpdateSectionRanges();
  const size_t sections = doc().Sections().size();
  Caret(0, 2);
  ExecuteInsertCommand(3081);
  doc().UpdateSectionRanges();
  EXPECT_EQ(doc().Sections().size(), sections + 1);
  doc().History().Undo();
  EXPECT_EQ(ParTexts(doc()), "hello$");
}

// Goes through the reasons for refusing an insertion one after another. GetDisabledReason tells
// about the last IsEnabled call, so each pair of lines must stay together and in this order.
TEST_F(InsertCommandsTest, BreaksAreRefusedInNotesAndEveryInsertionWithSelectedObjects) {
  TTableBuilder(doc()).Text(u"main").Text(u"note", TStory::Footnotes);
  // Paragraph 1 is the footnote, behind the one paragraph of main text.
  Caret(1, 1);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandPageBreak));
  EXPECT_EQ(CommandManager().GetDisabledReason(), "footnotes/endnotes are selected");
  // Only the page break is refused in the note; Enter stays enabled at the same caret.
  EXPECT_TRUE(IsInsertCommandEnabled(kCommandParagraphMark));
  Caret(0, 1);
  TShape picture;
  doc().selectedShapes.push_back(&picture);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandTab));
  EXPECT_EQ(CommandManager().GetDisabledReason(), "it is inapplicable to the selected objects");
  // The document outlives this local shape, so the pointer must be out of the selection before the
  // test ends; it would also disable the checks that follow.
  doc().selectedShapes.clear();
  // The document itself stays open; what the rule looks at is the active one.
  hooks.active = nullptr;
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandInsertCurrentDate));
  EXPECT_EQ(CommandManager().GetDisabledReason(), "there is no active document");
  // The symbol window needs no document; it is disabled while no window stands behind it.
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandInsertSymbol));
  // Answers for the symbol window alone and counts how often it is shown. Its counter hides the
  // fixture's member of the same name.
  struct TSymbolWindow : TEditCommandHooks {
    bool HasWindow(TEditWindow window) const override { return window == TEditWindow::InsertSymbol; }
    void ShowInsertSymbol() override { ++shown; }
    int shown = 0;
  } window;
  TEditCommandHooks* previous = SetEditCommandHooks(&window);
  // There is still no active document at this point, so the window alone decides.
  EXPECT_TRUE(CommandManager().IsEnabled(kCommandInsertSymbol));
  ExecuteCommand(kCommandInsertSymbol);
  EXPECT_EQ(window.shown, 1);
  // The replacement is a local object, so the earlier hooks have to be back before it goes out of
  // scope.
  SetEditCommandHooks(previous);
}

// The field inserted last.
TField* LastField(TDoc& doc, uint8_t type) {
  // There is no early return: each match replaces the one before, so the last in RangeObjects
  // order wins. With no match the result is null, which callers check with ASSERT_NE before using
  // it.
  TField* found = nullptr;
  for (TField* field : doc.RangeObjects())
    if (field->FieldType() == type) found = field;
  return found;
}

// The same command runs twice, first as plain text and then as a field, with the language at the
// caret choosing the picture. A third insertion takes a time picture by its index.
TEST_F(InsertCommandsTest, FrenchCurrentTimeTakesTheFirstTimePictureAsTextOrAsATimeField) {
  testsupport::TScopedOptions options(DateTimeInsertOptions());
  // Date and time pictures share one list per language, and this is the index of the first time
  // picture. For 0x040C it is 28, so index 30 below is the third time picture.
  EXPECT_EQ(FirstTimeFormatIndex(0x040C), 28);
  EXPECT_EQ(FirstTimeFormatIndex(0x0C0C), 28);
  EXPECT_EQ(FirstTimeFormatIndex(1033), 18);
  EXPECT_EQ(DateTimeFormatPicture(0x040C, 30), u"hh 'h' mm");

  TTableBuilder(doc()).Text(u"");
  Caret(0, 0);
  // The language is taken from the caret's typing attributes, so it is set after Caret and again
  // before each insertion.
  doc().typingAttrs[cpLanguage] = 0x040C;
  ExecuteInsertCommand(kCommandInsertCurrentTime);
  const std::string typed = platform::Utf16ToUtf8(ParText(0));
  // The clock's value is not known in advance, so only the form is checked: two digits, a colon
  // and two digits at the start, such as 09:05.
  EXPECT_TRUE(std::regex_search(typed, std::regex("^[0-2][0-9]:[0-5][0-9]"))) << typed;
  // Empties the paragraph again, so that the typed time does not stand beside the field.
  doc().History().Undo();

  DateTimeInsertOptions().asField = true;
  // Letter case 1 appears in a field code as the switch \* Upper, and in text as capitals.
  DateTimeInsertOptions().letterCase = 1;
  Caret(0, 0);
  doc().typingAttrs[cpLanguage] = 0x040C;
  ExecuteInsertCommand(kCommandInsertCurrentTime);
  TField* field = LastField(doc(), kFieldTypeTime);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text, u"TIME \\@ \"HH:mm\" \\* Upper");
  Caret(0, 0);
  doc().typingAttrs[cpLanguage] = 2057;
  // Index 20 lies among the time pictures for 2057, so the command makes a TIME field although its
  // id counts from the first date format. In the field code "tt" is written as AM/PM.
  ExecuteInsertCommand(kCommandFirstDateFormat + 20);  // "h:mm tt"
  // Two TIME fields exist now, and the second went in at character 0, before the first. The codes
  // are therefore gathered and searched, without relying on which one comes last.
  std::vector<std::u16string> codes;
  for (TField* time : doc().RangeObjects())
    if (time->FieldType() == kFieldTypeTime) codes.push_back(time->text);
  EXPECT_NE(std::find(codes.begin(), codes.end(), u"TIME \\@ \"h:mm AM/PM\" \\* Upper"), codes.end());
}

TEST_F(InsertCommandsTest, AnUpperCaseDateAsTextIsInCapitals) {
  testsupport::TScopedOptions options(DateTimeInsertOptions());
  DateTimeInsertOptions().letterCase = 1;
  TTableBuilder(doc()).Text(u"");
  Caret(0, 0);
  doc().typingAttrs[cpLanguage] = 2057;
  // Index 2 has the month written out, the one part of the date where capitals can show.
  ExecuteInsertCommand(kCommandFirstDateFormat + 2);  // "dd MMMM yyyy"
  const std::string typed = platform::Utf16ToUtf8(ParText(0));
  // Matches for example 05 MARCH 2024; a month left as March fails at its second letter.
  EXPECT_TRUE(std::regex_search(typed, std::regex("^[0-3][0-9] [A-Z]+ [0-9]{4}"))) << typed;
}

TEST_F(InsertCommandsTest, AFieldFromTheDialogUndoesAsOneInsertFieldStep) {
  platform::TScriptedPrompts prompts;
  // The answer is queued before the command asks. Its value is the whole field code, as a user
  // would enter it.
  prompts.Push({.choice = 0, .optionChecked = false, .value = "DATE \\@ \"yyyy\""});
  TTableBuilder(doc()).Text(u"ab");
  Caret(0, 1);
  const int32_t cursor = doc().History().Cursor();
  const auto [text, name] = RunAndUndo(kCommandInsertField);
  EXPECT_EQ(name, UndoName(unInsertField));
  EXPECT_NE(text, "ab$");
  // RunAndUndo has left the field undone. One redo brings back the field and its update together,
  // so that their records can be looked at.
  doc().History().Redo();
  EXPECT_GE(doc().History().Cursor(), cursor + 2);  // the field and its update
  // Every record of the step must carry the same name, since RunAndUndo looks only at the newest
  // one.
  for (int32_t i = cursor + 1; i <= doc().History().Cursor(); ++i)
    EXPECT_EQ(doc().History().At(i).nameIndex, unInsertField);
  ASSERT_NE(LastField(doc(), kFieldTypeDate), nullptr);

  // An escaped prompt must leave the text as it was, here with the redone field still in it.
  prompts.PushEscape();
  const std::string before = ParTexts(doc());
  ExecuteInsertCommand(kCommandInsertField);
  EXPECT_EQ(ParTexts(doc()), before);
}

TEST_F(InsertCommandsTest, PageNumberFields) {
  TTableBuilder(doc()).Text(u"ab");
  Caret(0, 1);
  ExecuteInsertCommand(kCommandInsertPageNumber);
  // Inserted right after the page number, without moving the caret. The two fields are told apart
  // by type, so their order does not matter.
  ExecuteInsertCommand(kCommandInsertPageCount);
  ASSERT_NE(LastField(doc(), kFieldTypePage), nullptr);
  EXPECT_EQ(LastField(doc(), kFieldTypePage)->text, u"PAGE");
  ASSERT_NE(LastField(doc(), kFieldTypeNumPages), nullptr);
}

// First the RTF built for the paste is checked at three caret positions, then the whole command
// with its text and undo name.
TEST_F(InsertCommandsTest, AHorizontalLineMidParagraphGetsParagraphBreaksAroundIt) {
  const std::string stored = GeneralOptions().horizontalRuleProps;
  struct TCase {
    int32_t caret;
    bool before, after;
  };
  // "hello" has five characters: 2 is in the middle and needs a break on both sides, 0 has nothing
  // before the line to part from it, and 5 has nothing after it.
  for (const TCase& c : {TCase{2, true, true}, TCase{0, false, true}, TCase{5, true, false}}) {
    TTableBuilder(doc()).Text(u"hello");
    Caret(0, c.caret);
    const std::string rtf = HorizontalLineRtf(doc(), stored);
    // In RTF a backslash followed by a carriage return means \par. Finding the string at position
    // 0 makes this a "starts with" test: the break must come before the picture group.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\\r{\\pict", 0) == 0, c.before) << rtf;
    EXPECT_EQ(rtf.find("}}\\\r\\\r}") != std::string::npos, c.after) << rtf;
    EXPECT_NE(rtf.find("{\\sp{\\sn fHorizRule}{\\sv 1}}"), std::string::npos);
  }
  testsupport::TScopedOptions options(HorizontalLineOptions());
  // Lets the command insert the line from the stored properties without asking, so that RunAndUndo
  // can run it.
  HorizontalLineOptions().withoutDialog = true;
  TTableBuilder(doc()).Text(u"hello");
  Caret(0, 2);
  const auto [text, name] = RunAndUndo(kCommandInsertHorizontalLine);
  EXPECT_EQ(name, UndoName(unHorizontalLine));
  // The line's picture (character 10) in a paragraph of its own.
  EXPECT_EQ(text.substr(0, 9), "he$ <10>$") << text;
  // The last five characters are " llo$". Together with the nine checked above they make up "he$
  // <10>$ llo$".
  EXPECT_EQ(text.substr(text.size() - 5), " llo$") << text;
}

TEST_F(InsertCommandsTest, StoredLinePropertiesReachThePasteOnlyAsKnownGroups) {
  TTableBuilder(doc()).Text(u"hello");
  Caret(0, 0);
  // Two complete property groups, fillColor and alignHR, stand among other things: a closing brace
  // too many, which would end the surrounding group early, a field group, and a control word
  // inside the pctHR group.
  const std::string hostile =
      "{\\sp{\\sn fillColor}{\\sv 255}}}{\\field{\\*\\fldinst HYPERLINK \"file:///x\"}{\\fldrslt y}}"
      "{\\sp{\\sn alignHR}{\\sv 1}}{\\sp{\\sn pctHR}{\\sv 1}\\object}}";
  const std::string rtf = HorizontalLineRtf(doc(), hostile);
  EXPECT_EQ(rtf.find("field"), std::string::npos) << rtf;
  EXPECT_EQ(rtf.find("object"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("{\\sp{\\sn fillColor}{\\sv 255}}"), std::string::npos) << rtf;
  // This group comes after the field, so it shows that reading goes on past what is left out.
  EXPECT_NE(rtf.find("{\\sp{\\sn alignHR}{\\sv 1}}"), std::string::npos) << rtf;
}

bool HasDropCap(TDoc& doc) {
  // A drop cap is recognised by its kind, where LastField compares the field type.
  for (const TField* field : doc.RangeObjects())
    if (field->Kind() == TFieldKind::DropCap) return true;
  return false;
}

// Runs through the enabled rule first, then cancel, OK and "None" in the dialog.
TEST_F(InsertCommandsTest, DropCapNeedsALetterAndFollowsTheDialog) {
  testsupport::TScopedOptions options(GeneralOptions());
  TFakeObjectDialogs dialogs;
  // Paragraph 0 begins with a space, 1 is plain text, 2 and 3 are the cells, 4 is the row's end
  // and 5 is z.
  TTableBuilder(doc()).Text(u" indented").Text(u"Letter").Grid("a|b").Text(u"z");
  // The caret is behind the space, so what counts is the paragraph's first character and not the
  // one at the caret.
  Caret(0, 1);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandInsertDropCap));
  EXPECT_EQ(CommandManager().GetDisabledReason(), "the first selected paragraph is blank, or begins with a space or special character");
  Caret(2, 0);
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandInsertDropCap));
  EXPECT_EQ(CommandManager().GetDisabledReason(), "the selection contains tables");
  Caret(1, 2);
  EXPECT_TRUE(CommandManager().IsEnabled(kCommandInsertDropCap));
  dialogs.answers = {"cancel"};
  ExecuteInsertCommand(kCommandInsertDropCap);
  EXPECT_FALSE(HasDropCap(doc()));
  // The three numbers are the type, the number of lines and the distance from the text.
  dialogs.answers = {"2 4 120"};
  ExecuteInsertCommand(kCommandInsertDropCap);
  EXPECT_TRUE(HasDropCap(doc()));
  // The dialog opens with the values stored before this OK; the cancelled run has not changed them
  // either.
  EXPECT_EQ(dialogs.shown.back(), "Drop Cap: 1 3 0") << "the stored defaults";
  // What OK returned is the next default.
  EXPECT_EQ(GeneralOptions().dropCapData, (std::array<uint8_t, 8>{2, 4, 120, 0, 0, 0, 0, 0}));
  // "None" runs "Remove drop cap".
  dialogs.answers = {"0 4 120"};
  ExecuteInsertCommand(kCommandInsertDropCap);
  // Type 0 is handed on to command 15132, which must have been run exactly once in the whole test.
  EXPECT_EQ(std::ranges::count(AllExecuted(), 15132), 1);
}

// The dialog edits several drop caps through one record, in which a marker byte stands for a value
// they do not share.
TEST_F(InsertCommandsTest, DropCapFormatShowsCommonValuesAndKeepsWhatDiffers) {
  testsupport::TScopedOptions options(GeneralOptions());
  TFakeObjectDialogs dialogs;
  TTableBuilder(doc()).Text(u"Letter").Text(u"Second").Text(u"z");
  // Both get type 1 and distance 0, but one has three lines and the other four, so the line count
  // is the single difference.
  for (const auto& [par, answer] : {std::pair{0, "1 3 0"}, std::pair{1, "1 4 0"}}) {
    Caret(par, 1);
    dialogs.answers = {answer};
    ExecuteInsertCommand(kCommandInsertDropCap);
  }
  // The range runs from the first paragraph into the second and so covers both drop caps.
  doc().Selection().SetRange(0, 0, 1, 3);
  const TDropCapRecordBytes common = CommonDropCapRecord(doc());
  EXPECT_EQ(common[0], 1);
  EXPECT_EQ(common[1], 0x80) << "the line counts differ";
  // The distance takes two bytes, the low one first. The shift binds tighter than the bitwise or,
  // so this is common[2] | (common[3] << 8).
  EXPECT_EQ(common[2] | common[3] << 8, 0);
  // 128 is 0x80, the marker for differing values, handed back unchanged in the place of the line
  // count. Only the type is really altered, from 1 to 2.
  dialogs.answers = {"2 128 0"};
  FormatDropCapsInDialog(doc());
  std::vector<int> lines, types;
  for (const TField* field : doc().RangeObjects()) {
    // Other range objects are skipped; the two lists then follow the order of the paragraphs, 3
    // lines before 4.
    if (field->Kind() != TFieldKind::DropCap) continue;
    lines.push_back(field->dropCap.lines);
    types.push_back(field->dropCap.type);
  }
  EXPECT_EQ(types, (std::vector<int>{2, 2})) << "the position changed for both";
  EXPECT_EQ(lines, (std::vector<int>{3, 4})) << "the differing line counts stay";
}

TEST_F(InsertCommandsTest, AHorizontalLineTakesWhatItsDialogSets) {
  testsupport::TScopedOptions options(GeneralOptions());
  TFakeObjectDialogs dialogs;
  // Plays the user's change in the dialog by writing into the properties the dialog was given.
  dialogs.editLine = [](TShapeProps& props) { props.SetProp(kShapePropPctHR, 500); };
  TTableBuilder(doc()).Text(u"hello");
  Caret(0, 5);
  dialogs.answers = {"cancel"};
  ExecuteInsertCommand(kCommandInsertHorizontalLine);
  EXPECT_EQ(ParTexts(doc()), "hello$") << "Cancel inserts nothing";
  dialogs.answers = {"ok"};
  ExecuteInsertCommand(kCommandInsertHorizontalLine);
  // Exactly one shape, so the cancelled run has left none behind.
  ASSERT_EQ(doc().Shapes().size(), 1u);
  EXPECT_EQ(doc().Shapes().front()->Props().GetProp(kShapePropPctHR), 500);
  // The dialog also receives the text width of the section that holds the line.
  EXPECT_EQ(dialogs.shown.back(), "Horizontal Line: " + std::to_string(doc().SectionOfPar(0).pageSettings.textWidth));
}

TEST_F(InsertCommandsTest, DamagedStoredLinePropertiesReadAsTheDefaults) {
  // Read from a freshly constructed options object, so the comparison does not depend on what the
  // current options hold.
  const TShapeProps defaults = StoredHorizontalLineProps(TGeneralOptions{}.horizontalRuleProps);
  // 8421504 is 0x808080, a mid grey: 128 in each of the three colour bytes.
  EXPECT_EQ(defaults.GetProp(kShapePropFillColor), 8421504);
  EXPECT_EQ(defaults.GetProp(kShapePropAlignHR), 1);
  // Nothing at all, text without a group, a group cut off before its value, and a whole group with
  // an unknown property name.
  for (const char* damaged : {"", "garbage", "{\\sp{\\sn fillColor}{\\sv", "{\\sp{\\sn nosuch}{\\sv 1}}"}) {
    const TShapeProps read = StoredHorizontalLineProps(damaged);
    EXPECT_TRUE(read.SameAs(defaults)) << damaged;
  }
}

// The insertion command inserts nothing itself: it passes on to command 204500, and no other
// command may run.
TEST_F(InsertCommandsTest, InsertPictureAsksThroughThePictureCommand) {
  TTableBuilder(doc()).Text(u"ab");
  ExecuteInsertCommand(3600);
  EXPECT_EQ(AllExecuted(), std::vector<int32_t>{204500});
}

// Stands in for the clip panel. The commands read the chosen clip and the folder list from it, and
// their effects can be read back: the new choice, the documents opened and the refresh requests.
class TFakeClipLibrary : public TNullClipLibraryHooks {
 public:
  std::filesystem::path ChosenClip() const override { return chosen; }
  void ChooseClip(const std::filesystem::path& clip) override { chosen = clip; }
  bool PanelShowsClips() const override { return !clips.empty(); }
  std::vector<std::filesystem::path> FolderClips() const override { return clips; }
  void OpenAsDocument(const std::filesystem::path& clip) override { openedAsDocuments.push_back(clip); }
  void MarkForRefresh() override { events.push_back("refresh"); }

  std::filesystem::path chosen;
  std::vector<std::string> events;
  std::vector<std::filesystem::path> clips;
  std::vector<std::filesystem::path> openedAsDocuments;
};

// Notes each target and returns the result set by the test, so no program is started.
class TRecordingLauncher : public platform::TDesktopLauncher {
 public:
  platform::TLaunchResult Open(const std::string& target) override {
    opened.push_back(target);
    return result;
  }
  std::vector<std::string> opened;
  platform::TLaunchResult result = platform::TLaunchResult::Started;
};

// Adds a clip library, a launcher and a folder of real files to the insertion fixture, since
// deleting and renaming are checked on disk.
class ClipCommandsTest : public InsertCommandsTest {
 protected:
  void SetUp() override {
    InsertCommandsTest::SetUp();
    m_previousClips = SetClipLibraryHooks(&library);
    m_previousLauncher = platform::SetDesktopLauncher(&launcher);
    // The process id keeps test programs running at the same time out of each other's folder.
    // Within one process the name repeats, so TearDown has to remove it.
    folder = std::filesystem::temp_directory_path() / ("qel-clips-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    // The fakes are members of this fixture, so the earlier hooks are put back before they are
    // destroyed.
    platform::SetDesktopLauncher(m_previousLauncher);
    SetClipLibraryHooks(m_previousClips);
    InsertCommandsTest::TearDown();
  }
  std::filesystem::path Clip(const std::string& name, const std::string& content = "x") {
    const std::filesystem::path path = folder / name;
    // The stream is a temporary that closes at the end of this statement, so the content is on
    // disk before the path is returned.
    std::ofstream(path) << content;
    return path;
  }

  TFakeClipLibrary library;
  TRecordingLauncher launcher;
  std::filesystem::path folder;

 private:
  TClipLibraryHooks* m_previousClips = nullptr;
  platform::TDesktopLauncher* m_previousLauncher = nullptr;
};

// Both the name and the content decide: a picture goes to the launcher, a document is opened in
// the program, and for everything else the launcher gets the folder, so that the file itself is
// not started.
TEST_F(ClipCommandsTest, EditOpensPicturesAndDocumentsAndOnlyShowsOtherFilesInTheirFolder) {
  struct TCase {
    const char* name;
    const char* content;
    std::string launched;  // "file", "folder" or "" (opened as a document)
  };
  const TCase cases[] = {
      {"logo.png", "\x89PNG", "file"},
      {"Letter.RTF", "{\\rtf1}", ""},
      {"run.sh", "#!/bin/sh\necho", "folder"},
      {"page.html", "<html>", "folder"},
      {"tool.desktop", "[Desktop Entry]", "folder"},
      {"fake.png", "#!/bin/sh\necho", "folder"},  // a script whatever its name
  };
  for (const TCase& c : cases) {
    // Both records are emptied for each row, so the counts below belong to one command.
    launcher.opened.clear();
    library.openedAsDocuments.clear();
    library.chosen = Clip(c.name, c.content);
    ExecuteInsertCommand(kCommandEditClip);
    if (c.launched.empty()) {
      EXPECT_TRUE(launcher.opened.empty()) << c.name;
      EXPECT_EQ(library.openedAsDocuments, std::vector<std::filesystem::path>{library.chosen}) << c.name;
    } else {
      ASSERT_EQ(launcher.opened.size(), 1u) << c.name;
      EXPECT_EQ(launcher.opened[0], c.launched == "file" ? library.chosen.string() : folder.string()) << c.name;
    }
  }
  platform::TScriptedPrompts prompts;
  // Answers the message box that the failed launch brings up.
  prompts.PushChoice("OK");
  launcher.result = platform::TLaunchResult::Failed;
  library.chosen = Clip("logo.png");
  ExecuteInsertCommand(kCommandEditClip);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("Unable to launch editor for clip"), std::string::npos);
}

TEST_F(ClipCommandsTest, DeletingAClipChoosesItsNeighbour) {
  // The choice after a deletion follows this order: the last clip has no successor, so the one
  // before it is chosen.
  library.clips = {Clip("a.txt"), Clip("b.txt")};
  platform::TScriptedPrompts prompts;
  library.chosen = library.clips[1];
  prompts.PushChoice("Yes");
  ExecuteInsertCommand(kCommandDeleteClip);
  EXPECT_FALSE(std::filesystem::exists(library.clips[1]));
  EXPECT_EQ(library.chosen, library.clips[0]);  // the last one: the one before it
  // The fake does not read the folder, so the deleted clip is taken off its list by hand.
  library.clips.pop_back();
  // Refusing must leave the file in place, and the clip chosen for the next run.
  prompts.PushChoice("No");
  ExecuteInsertCommand(kCommandDeleteClip);
  EXPECT_TRUE(std::filesystem::exists(library.clips[0]));
  prompts.PushChoice("Yes");
  ExecuteInsertCommand(kCommandDeleteClip);
  EXPECT_TRUE(library.chosen.empty());  // the only one: none
}

TEST_F(ClipCommandsTest, InsertClipNeedsAChosenClipAndPastesIt) {
  TTableBuilder(doc()).Text(u"ab");
  Caret(0, 1);
  // The caret is in ordinary text, so the missing choice is what disables the command.
  EXPECT_FALSE(CommandManager().IsEnabled(kCommandInsertClip));
  library.chosen = Clip("words.txt", "clip text");
  EXPECT_TRUE(IsInsertCommandEnabled(kCommandInsertClip));
  ExecuteInsertCommand(kCommandInsertClip);
  EXPECT_NE(ParTexts(doc()).find("clip text"), std::string::npos) << ParTexts(doc());
}

TEST_F(ClipCommandsTest, RenamingAClipKeepsItsExtensionAndRefusesAnotherClipsName) {
  library.clips = {Clip("Greeting.rtf", "{\\rtf1 hi}"), Clip("Other.rtf")};
  library.chosen = library.clips[0];
  EXPECT_TRUE(IsInsertCommandEnabled(kCommandRenameClip));
  platform::TScriptedPrompts prompts;
  // Differs from "Other.rtf" in case and has no extension, yet must count as taken: the extension
  // is added and case is ignored in the comparison.
  prompts.Push({.choice = 0, .optionChecked = false, .value = "other"});
  prompts.PushChoice("OK");  // "already exists", then the name is asked again
  prompts.Push({.choice = 0, .optionChecked = false, .value = "Welcome"});
  ExecuteInsertCommand(kCommandRenameClip);
  // The name, the message and the name again make three prompts.
  ASSERT_GE(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Rename Clip");
  EXPECT_EQ(prompts.Asked()[0].value, "Greeting") << "the name without folder and extension";
  EXPECT_FALSE(std::filesystem::exists(folder / "Greeting.rtf"));
  EXPECT_TRUE(std::filesystem::exists(folder / "Welcome.rtf"));
  EXPECT_TRUE(std::filesystem::exists(folder / "Other.rtf")) << "the other clip is never replaced";
  // The choice follows the file to its new name; the old path no longer exists.
  EXPECT_EQ(library.chosen, folder / "Welcome.rtf");
  EXPECT_NE(std::ranges::find(library.events, "refresh"), library.events.end());
}

TEST_F(ClipCommandsTest, CopyingAClipPutsItsTextOnTheClipboardPlainTextClipsPlainOnly) {
  TKeptClipboard clipboard;
  // One object serves as source and target, so whatever the command puts there can be read back
  // from it.
  platform::TClipboardSource* previousSource = platform::SetClipboardSource(&clipboard);
  platform::TClipboardTarget* previousTarget = platform::SetClipboardTarget(&clipboard);
  library.clips = {Clip("Note.txt", "plain words"), Clip("Rich.rtf", "{\\rtf1 {\\b rich} words\\par}")};
  library.chosen = library.clips[0];
  EXPECT_TRUE(IsInsertCommandEnabled(kCommandCopyClip));
  ExecuteInsertCommand(kCommandCopyClip);
  EXPECT_TRUE(clipboard.Has(platform::kMimeUnicodeText) || clipboard.Has(platform::kMimePlainText));
  EXPECT_FALSE(clipboard.Has(platform::kMimeRtf)) << "a plain-text clip goes as plain text";
  library.chosen = library.clips[1];
  ExecuteInsertCommand(kCommandCopyClip);
  EXPECT_NE(clipboard.RtfPut().find("rich"), std::string::npos) << clipboard.RtfPut();
  // The clip is copied without passing through the open document, which would have left an undo
  // record.
  EXPECT_EQ(doc().History().Count(), 0) << "the open document is not touched";
  // The clipboard is a local object, so both earlier ends are restored before it goes.
  platform::SetClipboardSource(previousSource);
  platform::SetClipboardTarget(previousTarget);
}

TEST_F(ClipCommandsTest, TheOptionsWaitForTheirDialogAndTheLibraryIsReadAgainAfterIt) {
  EXPECT_FALSE(IsInsertCommandEnabled(kCommandClipLibraryOptions));
  TSmallDialogs dialogs;
  // The dialog writes into the same event list as the refresh, which makes their order visible.
  dialogs.clipLibraryOptions = [this] { library.events.push_back("dialog"); };
  SetSmallDialogs(dialogs);
  EXPECT_TRUE(IsInsertCommandEnabled(kCommandClipLibraryOptions));
  ExecuteInsertCommand(kCommandClipLibraryOptions);
  // The function installed above refers to this fixture, so it is taken out again before the test
  // ends.
  SetSmallDialogs({});
  // The order matters: a refresh before the dialog would read the library with the old options.
  EXPECT_EQ(library.events, (std::vector<std::string>{"dialog", "refresh"}));
}

}  // namespace
