/*
 * Sends keys, character codes and input method text to a document form and checks what becomes of
 * the text, the caret, the undo history and the sounds. The fixture replaces the form's hooks with
 * recorders, the clock with a counter the tests advance by hand, and the user prompts with
 * scripted ones. Most tests build a small document, place the caret or a selection, send the input
 * and then compare. Typing comes first, then code entry, then navigation, tables, pictures and the
 * order in which keys are offered.
 */
#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "document/layout/Pagination.h"
#include "document/model/CaretPlacement.h"
#include "document/model/Line.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "document/model/ShapeProps.h"
#include "document/ops/Operation.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/TickClock.h"
#include "platform/UserPrompt.h"
#include "proofing/AutoCorrectTyping.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/support/TableBuilder.h"

namespace {

class KeyInputTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    TDocFormHooks& hooks = DocFormHooks();
    // The hooks write into the fixture's own members, so a test reads there what the form
    // reported.
    hooks.fireSoundEvent = [this](int32_t event) { sounds.push_back(event); };
    hooks.setLastTypedChar = [this](char16_t ch) { typedChars.push_back(ch); };
    // Typing sounds are switched on for the tests; the first test replaces this hook to see them
    // fall silent.
    hooks.typingSoundsEnabled = [] { return true; };
    hooks.hasSound = [](int32_t) { return true; };
    hooks.openFastNavigation = [this](TDocForm&) { ++fastNavigationOpened; };
    // Time stands still unless a test raises ticks, so held keys and repeated Ctrl releases do not
    // depend on the machine's speed. The old source is kept for TearDown.
    previousTicks = platform::SetTickSource([this] { return ticks; });
    previousEdit = EditOptions();
    // These tests watch typing itself; AutoCorrect's own tests type with it on.
    AutocorrectSectionOptions().flags &= ~static_cast<int32_t>(acoAsYouType);
  }
  void TearDown() override {
    platform::SetTickSource(previousTicks);
    EditOptions() = previousEdit;
    // The count of Ctrl releases is kept outside the form, so it is cleared here; otherwise
    // releases from one test could complete a triple in the next.
    CtrlReleases() = {};
    DocFormTest::TearDown();
  }

  TDoc& TextDoc(const std::vector<std::u16string>& texts) {
    std::vector<TParDescription> pars;
    for (const std::u16string& text : texts) {
      TContentBuilder content;
      content.Text(text);
      pars.push_back({content.Mark()});
    }
    return NewDoc(pars);
  }
  static std::u16string ParText(TDoc& doc, int32_t par) {
    TTextRange range;
    // The last character of a paragraph is its mark, which the range leaves out.
    SetRangeInPar(range, par, 0, doc.Par(par).CharCount() - 1);
    return GetFragmentText(doc, range, 0);
  }
  static void Caret(TDoc& doc, int32_t par, int32_t character) { PlaceCaretAt(doc, PosAt(par, character), TPlaceMode::Place); }
  static void Key(TDoc& doc, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Form(doc).Widget(), key, modifiers);
  }
  static void Type(TDoc& doc, const QString& text) { QTest::keyClicks(Form(doc).Widget(), text); }
  // The operation at the history's cursor, so at least one must have been recorded before the
  // call.
  static TOperation& LastOperation(TDoc& doc) { return doc.History().At(doc.History().Cursor()); }

  std::vector<int32_t> sounds;
  // The characters the sound manager is told of before each keystroke's sound.
  std::u16string typedChars;
  int fastNavigationOpened = 0;
  // Milliseconds, moved on by the tests that depend on time.
  uint32_t ticks = 1000;
  platform::TTickSource previousTicks;
  TEditOptions previousEdit;
  // Nothing ever waits for the user.
  platform::TScriptedPrompts prompts;
};

// ---- Typing.

TEST_F(KeyInputTest, ALetterAndASpaceAreTextInputWithTheirFlagsAndSounds) {
  TDoc& doc = TextDoc({u""});
  const struct {
    Qt::Key key;
    const char* text;
    uint8_t flag;
    int32_t sound;
    char16_t soundKey;  // what picks the typewriter key: the key, not the character's case
  } cases[] = {{Qt::Key_A, "a", ofTypedWordChar, 12100, u'A'}, {Qt::Key_Space, " ", ofTypedSpace, 12300, u' '}};
  // The rows build on each other in one document: the letter comes first and the space after it,
  // which gives "a " at the end.
  for (const auto& c : cases) {
    sounds.clear();
    typedChars.clear();
    const int32_t before = doc.History().Count();
    QTest::keyClick(Form(doc).Widget(), c.key, Qt::NoModifier);
    // Each keystroke adds an operation of its own to the history, even though Undo later takes a
    // word at a time.
    EXPECT_EQ(doc.History().Count(), before + 1) << c.text;
    EXPECT_EQ(UndoName(LastOperation(doc).nameIndex), "text input") << c.text;
    // The mask leaves other flags out and shows that exactly one of the two typing flags is set.
    EXPECT_EQ(LastOperation(doc).flags & (ofTypedWordChar | ofTypedSpace), c.flag) << c.text;
    EXPECT_EQ(sounds, std::vector<int32_t>{c.sound}) << c.text;
    EXPECT_EQ(typedChars, std::u16string(1, c.soundKey)) << c.text;
  }
  EXPECT_EQ(ParText(doc, 0), u"a ");
  DocFormHooks().typingSoundsEnabled = [] { return false; };
  sounds.clear();
  Type(doc, "b");
  EXPECT_TRUE(sounds.empty()) << "typing sounds off";
}

TEST_F(KeyInputTest, UndoTakesTypingBackWordByWord) {
  TDoc& doc = TextDoc({u""});
  Type(doc, "one two");
  ASSERT_EQ(ParText(doc, 0), u"one two");
  doc.History().Undo();
  // The first Undo removes "two". Only the first three characters and the missing "t" are checked,
  // so the blank between the words may stay or go.
  EXPECT_EQ(ParText(doc, 0).substr(0, 3), u"one");
  EXPECT_EQ(ParText(doc, 0).find(u't'), std::u16string::npos);
  doc.History().Undo();
  EXPECT_EQ(ParText(doc, 0), u"");
}

TEST_F(KeyInputTest, ACharacterOverThreeRangesReplacesEachAndUndoesInOneStep) {
  TDoc& doc = TextDoc({u"aaa bbb ccc"});
  // The first range replaces the selection. Each further one is added to a stored base, so
  // StoreSelectionBase has to run before the next sfAddToBase, or the ranges collected so far
  // would not be in that base.
  SelectRange(doc, PosAt(0, 0), PosAt(0, 3), sfReplace);
  StoreSelectionBase(doc);
  SelectRange(doc, PosAt(0, 4), PosAt(0, 7), sfAddToBase);
  StoreSelectionBase(doc);
  SelectRange(doc, PosAt(0, 8), PosAt(0, 11), sfAddToBase);
  ASSERT_EQ(doc.Selection().GetCount(), 3);
  Type(doc, "x");
  EXPECT_EQ(ParText(doc, 0), u"x x x");
  EXPECT_EQ(doc.caret.character, 1) << "after the character in the first range";
  // No range is selected by the test again: the three places stay active after the first
  // character, and the second goes in behind each "x".
  Type(doc, "y");
  EXPECT_EQ(ParText(doc, 0), u"xy xy xy");
  doc.History().Undo();
  EXPECT_EQ(ParText(doc, 0), u"x x x") << "the second character is a step of its own";
  doc.History().Undo();
  EXPECT_EQ(ParText(doc, 0), u"aaa bbb ccc");
}

TEST_F(KeyInputTest, TheMarginBellRingsNearTheEndOfLeftAlignedLinesOnly) {
  TDoc& doc = TextDoc({u"word word word word word word word word word word word word word word word word"});
  EditOptions().marginBellArea = 720;
  TLine& first = *doc.Par(0).Lines().front();
  ASSERT_LT(first.CharCount, doc.Par(0).CharCount()) << "the paragraph wraps";
  // Two characters before the first line's end, which lies inside the paragraph because the text
  // wraps.
  const int32_t nearEnd = first.FirstChar + first.CharCount - 2;
  const struct {
    const char* name;
    int32_t caret;
    int32_t alignment;
    bool selected;
    bool rings;
  } cases[] = {
      {"near the end", nearEnd, 0, false, true},
      {"at the start", 1, 0, false, false},
      {"centred", nearEnd, 1, false, false},
      {"right-aligned", nearEnd, 2, false, false},
      {"with a selection", nearEnd, 0, true, false},
  };
  for (const auto& c : cases) {
    // Set in each row, as the paragraph keeps the alignment of the row before.
    SetParProp(doc.Par(0).Format(), ppAlignment, c.alignment);
    if (c.selected)
      SelectRange(doc, PosAt(0, c.caret - 1), PosAt(0, c.caret), sfReplace);
    else
      Caret(doc, 0, c.caret);
    // Cleared after the caret is placed, so that only what typing causes is recorded.
    sounds.clear();
    Form(doc).TypeChar(U'z');
    // Takes the letter back, so the line keeps its length and nearEnd stays right for the next
    // row.
    doc.History().Undo();
    // The list also holds the ordinary typing sound, so the bell is searched for instead of
    // comparing the whole list.
    const bool rang = std::find(sounds.begin(), sounds.end(), kSoundEndOfLine) != sounds.end();
    EXPECT_EQ(rang, c.rings) << c.name;
  }
}

// ---- Code entry.

TEST_F(KeyInputTest, CodesTypeTheirCharacters) {
  // A leading zero keeps a code out of the OEM table: 233 gives a theta but 0233 an e with acute.
  // 128512 is hexadecimal 1F600, and 55296 is D800, the first surrogate. An empty result means the
  // code is refused.
  const struct {
    const char* code;
    std::u16string typed;
  } cases[] = {
      {"0233", u"\u00E9"},          // ANSI 1252
      {"233", u"\u0398"},           // OEM 437
      {"1", u"\u263A"},             // the picture of control code 1
      {"234", u"\u03A9"},
      {"00128512", u"\U0001F600"},  // beyond U+FFFF: one character, its pair
      {"0055296", u""},             // a lone surrogate is refused
      {"00", u""},
      {"0031", u""},                // below 32 outside the OEM mode
      {"X00FFFE", u""},
  };
  for (const auto& c : cases) {
    // A new document for each code, so the text compared comes from that code alone.
    TDoc& doc = TextDoc({u""});
    const int32_t before = doc.History().Count();
    Form(doc).EnterCharCode(c.code);
    EXPECT_TRUE(prompts.Asked().empty()) << c.code;
    EXPECT_EQ(ParText(doc, 0), c.typed) << c.code;
    // A refused code leaves the history alone. The emoji counts as one operation although it takes
    // two UTF-16 units.
    EXPECT_EQ(doc.History().Count(), before + (c.typed.empty() ? 0 : 1)) << c.code;
  }
}

TEST_F(KeyInputTest, AltXConvertsBetweenCodeAndCharacter) {
  TDoc& doc = TextDoc({u"x41"});
  // The caret stands behind the digits. Going back from there, "41" is read as hexadecimal and "x"
  // ends the number, which gives "A"; the way back writes four digits, "0041".
  Caret(doc, 0, 3);
  Form(doc).EnterCharCode("X");
  EXPECT_EQ(ParText(doc, 0), u"xA");
  Form(doc).EnterCharCode("X");
  EXPECT_EQ(ParText(doc, 0), u"x0041");

  TDoc& selected = TextDoc({u"263A FFFE"});
  SelectRange(selected, PosAt(0, 0), PosAt(0, 4), sfReplace);
  Form(selected).EnterCharCode("X");
  EXPECT_EQ(ParText(selected, 0), u"\u263A FFFE");
  // Four digits became one character, so the second code has moved from 5 to 2 and now covers 2 to
  // 6.
  SelectRange(selected, PosAt(0, 2), PosAt(0, 6), sfReplace);
  Form(selected).EnterCharCode("X");
  EXPECT_EQ(ParText(selected, 0), u"\u263A FFFE") << "U+FFFE is no character";
  EXPECT_TRUE(HasSelection(selected)) << "the digits stay selected";
}

TEST_F(KeyInputTest, ACodeNoFontShowsIsReportedAndChangesNothing) {
  // U+0378 is an unassigned code point, so no font is expected to have a character for it. The
  // message names the code in hexadecimal without its leading zero.
  TDoc& doc = TextDoc({u"0378"});
  Caret(doc, 0, 4);
  Form(doc).EnterCharCode("X");
  EXPECT_EQ(ParText(doc, 0), u"0378");
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "No font on your system has a character with code 378.");
}

TEST_F(KeyInputTest, AnInputMethodCommitGoesInWhole) {
  TDoc& doc = TextDoc({u""});
  const int32_t before = doc.History().Count();
  QInputMethodEvent commit;
  // Three UTF-16 units but two characters, as the second is a surrogate pair; the history
  // therefore grows by two and not by three.
  commit.setCommitString(QString::fromUtf16(u"\u00E9\U0001F600"));
  QCoreApplication::sendEvent(Form(doc).Widget(), &commit);
  EXPECT_EQ(ParText(doc, 0), u"\u00E9\U0001F600");
  EXPECT_EQ(doc.History().Count(), before + 2) << "one operation a character";
  // Input methods use this rectangle to place their candidate window, so it has to agree with the
  // form's own caret.
  const QRect caret = Form(doc).Widget()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const platform::TRect expected = Form(doc).InputCaretRect();
  EXPECT_EQ(caret.x(), expected.left);
  EXPECT_GT(caret.height(), 0);
}

// ---- Navigation.

TEST_F(KeyInputTest, NavigationKeys) {
  // Paragraph 1 is short: the goal column survives it.
  TDoc& doc = TextDoc({u"alpha beta gamma", u"ab", u"delta epsilon zeta", u"last"});
  // The numbers follow from the texts: "ab" has its mark at 2, so 3 is behind the mark; "delta
  // epsilon zeta" has 18 characters, so End stops at 18; the word after "alpha " starts at 6.
  const struct {
    const char* name;
    int32_t par, character;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int32_t toPar, toCharacter;
  } cases[] = {
      {"PgUp at the top: the story's start", 2, 5, Qt::Key_PageUp, Qt::NoModifier, 0, 0},
      {"Down to a short line stops before its mark", 0, 12, Qt::Key_Down, Qt::NoModifier, 1, 2},
      {"Shift+Down may go behind the mark", 0, 12, Qt::Key_Down, Qt::ShiftModifier, 1, 3},
      {"Up to a short line stops before its mark", 2, 12, Qt::Key_Up, Qt::NoModifier, 1, 2},
      {"Up on the first line stays", 0, 3, Qt::Key_Up, Qt::NoModifier, 0, 3},
      {"Home", 2, 5, Qt::Key_Home, Qt::NoModifier, 2, 0},
      {"End stops before the mark", 2, 5, Qt::Key_End, Qt::NoModifier, 2, 18},
      {"Right at a paragraph's end", 1, 2, Qt::Key_Right, Qt::NoModifier, 2, 0},
      {"Left at a paragraph's start", 2, 0, Qt::Key_Left, Qt::NoModifier, 1, 2},
      {"Ctrl+Right: the next word", 0, 1, Qt::Key_Right, Qt::ControlModifier, 0, 6},
      {"Ctrl+Down: the next paragraph", 0, 3, Qt::Key_Down, Qt::ControlModifier, 1, 0},
      {"Ctrl+Up at a paragraph's start", 2, 0, Qt::Key_Up, Qt::ControlModifier, 1, 0},
      {"Ctrl+Home", 3, 2, Qt::Key_Home, Qt::ControlModifier, 0, 0},
      {"Ctrl+End", 0, 2, Qt::Key_End, Qt::ControlModifier, 3, 4},
  };
  for (const auto& c : cases) {
    // Moving does not change the text, so the rows share one document and each sets its own
    // starting point.
    Caret(doc, c.par, c.character);
    Key(doc, c.key, c.modifiers);
    EXPECT_EQ(doc.caret.paragraph, c.toPar) << c.name;
    EXPECT_EQ(doc.caret.character, c.toCharacter) << c.name;
  }
  EXPECT_EQ(doc.View().ScrollPos().y, 0) << "PgUp at the top does not scroll";

  // The goal column comes back on the longer line after the short one.
  Caret(doc, 0, 12);
  Key(doc, Qt::Key_Down);
  Key(doc, Qt::Key_Down);
  EXPECT_EQ(doc.caret.paragraph, 2);
  // Letters differ in width, so the same horizontal position may fall one character to either side
  // of 12.
  EXPECT_NEAR(doc.caret.character, 12, 1);
}

TEST_F(KeyInputTest, DownFindingNoLineLaysOutMorePagesForTheNextDown) {
  TDoc& doc = NewDoc(12, false);
  ShowDocForm(doc);
  uitest::RunEventLoop(5);
  // Lays out the first two pages only, so the line below paragraph 1 does not exist yet when Down
  // looks for it.
  Paginate(doc, 0, 1);
  ASSERT_EQ(doc.Pages().size(), 2u);
  Caret(doc, 1, 0);
  Key(doc, Qt::Key_Down);
  EXPECT_EQ(doc.caret.paragraph, 1) << "this move finds nothing";
  EXPECT_GT(doc.Pages().size(), 2u);
  // Two pages were there and five may be added, hence at most seven.
  EXPECT_LE(doc.Pages().size(), 7u) << "up to five pages more";
  Key(doc, Qt::Key_Down);
  EXPECT_EQ(doc.caret.paragraph, 2);
  Key(doc, Qt::Key_Up);
  EXPECT_EQ(doc.caret.paragraph, 1) << "Up goes back to the page before";
}

TEST_F(KeyInputTest, TabInTheLastCellAddsARow) {
  TDoc& doc = NewDoc(1, false);
  TTableBuilder(doc).Grid("a|b").Text(u"after");
  Show(doc);
  const int32_t parsBefore = doc.ParCount();
  // The grid's paragraphs are the cells "a" and "b" and then the row's end mark, so paragraph 1 is
  // the row's last cell.
  Caret(doc, 1, 0);
  Key(doc, Qt::Key_Tab);
  EXPECT_GT(doc.ParCount(), parsBefore);
  EXPECT_EQ(UndoName(LastOperation(doc).nameIndex), "format table");
  EXPECT_TRUE(IsTablePar(doc, doc.caret.paragraph));
}

// Enter on a row's end mark puts a copy of the row below it.
TEST_F(KeyInputTest, EnterAtARowEndAddsARowBelow) {
  TDoc& doc = NewDoc(1, false);
  TTableBuilder(doc).Grid("a|b;c|d").Text(u"after");
  Show(doc);
  const std::string before = ParTexts(doc);
  // Paragraphs 0 and 1 are the first row's cells and 2 is its end mark; the second row starts at
  // 3.
  Caret(doc, 2, 0);
  Key(doc, Qt::Key_Return);
  // The new row has the same two cells but none of their text, and it stands between the old rows.
  EXPECT_EQ(ParTexts(doc), "a| b| # | | # c| d| # after$");
  EXPECT_EQ(UndoName(LastOperation(doc).nameIndex), "format table");
  // One Undo removes the whole row, so adding it is a single step.
  doc.History().Undo();
  EXPECT_EQ(ParTexts(doc), before);
}

TEST_F(KeyInputTest, AHeldArrowMovesASelectedPictureFasterAfterTwoSeconds) {
  TDoc& doc = NewDoc(1, false);
  TFloatingShape floating = AddFloatingShape(doc, 1440, 1440, swSquare);
  TContentBuilder content;
  content.Start(floating.anchor->Handle()).End(floating.anchor->Handle()).Text(u"text");
  // The paragraph mentions the anchor by its handle, so the anchor itself is passed along with it.
  FillParagraphs(doc, {{content.Mark()}}, {floating.anchor});
  doc.UpdateSectionRanges();
  Show(doc);
  // The shape is put into the selection directly, without a click, so no mouse handling is
  // involved.
  doc.selectedShapes = {floating.shape};
  const int32_t left = floating.shape->Props().position.left;
  QWidget* widget = Form(doc).Widget();
  QTest::keyPress(widget, Qt::Key_Right);
  EXPECT_EQ(floating.shape->Props().position.left, left + 20);
  EXPECT_EQ(UndoName(LastOperation(doc).nameIndex), "format picture");
  // More than two seconds pass while the key is still down, as no release has been sent.
  ticks += 2100;
  // An arrow key would move the caret instead if the picture had lost its selection, so this is
  // settled before the repeated key is sent.
  ASSERT_EQ(doc.selectedShapes.size(), 1u);
  ASSERT_FALSE(HasSelection(doc));
  // The final true marks the event as an automatic repeat, which makes it part of the same hold
  // and not a new press.
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
  QCoreApplication::sendEvent(widget, &repeat);
  // The first press moved the picture by 20 and the fast repeat by 160, together 180; the new
  // press after the release adds 20 again, for 200.
  EXPECT_EQ(floating.shape->Props().position.left, left + 180);
  QTest::keyRelease(widget, Qt::Key_Right);
  QTest::keyClick(widget, Qt::Key_Right);
  EXPECT_EQ(floating.shape->Props().position.left, left + 200) << "a new press starts slow again";
}

TEST_F(KeyInputTest, ThreeCtrlReleasesOpenFastNavigation) {
  TDoc& doc = TextDoc({u"text"});
  QWidget* widget = Form(doc).Widget();
  auto ctrl = [&] {
    // Successive releases are 100 ticks apart, close enough to count together.
    ticks += 100;
    QTest::keyClick(widget, Qt::Key_Control);
  };
  ctrl();
  ctrl();
  EXPECT_EQ(fastNavigationOpened, 0) << "two releases";
  ctrl();
  EXPECT_EQ(fastNavigationOpened, 1);
  ctrl();
  ctrl();
  // Two releases are pending here. The arrow key drops them, so the next one is the first of a new
  // series.
  QTest::keyClick(widget, Qt::Key_Right);
  ctrl();
  EXPECT_EQ(fastNavigationOpened, 1) << "a key between starts over";
  ctrl();
  // Two releases have been counted since the arrow key, but the pause makes them too old. The two
  // that follow start a new series, and the third after the pause opens the navigation.
  ticks += 5000;
  ctrl();
  ctrl();
  EXPECT_EQ(fastNavigationOpened, 1) << "too slow";
  ctrl();
  EXPECT_EQ(fastNavigationOpened, 2);
}

TEST_F(KeyInputTest, KeysGoToTheHotKeysBeforeNavigationAndTyping) {
  TDoc& doc = TextDoc({u"text"});
  std::vector<std::pair<uint8_t, int>> offered;
  // Records the keys it is offered and takes only Ctrl+B. Returning false passes the key on to
  // navigation and typing. The codes 16 to 18 are Shift, Ctrl and Alt.
  DocFormHooks().processHotKey = [&](uint8_t shift, int vk) {
    if (vk >= 16 && vk <= 18) return false;  // the manager takes no modifier alone
    offered.emplace_back(shift, vk);
    return vk == 'B' && shift == platform::ui::kCtrlBit;
  };
  Caret(doc, 0, 2);
  Key(doc, Qt::Key_B, Qt::ControlModifier);
  EXPECT_EQ(ParText(doc, 0), u"text") << "the hot key took it";
  Key(doc, Qt::Key_Right);
  EXPECT_EQ(doc.caret.character, 3) << "navigation after the hot keys declined";
  Type(doc, "q");
  EXPECT_EQ(ParText(doc, 0), u"texqt");
  EXPECT_EQ(offered.front(), (std::pair<uint8_t, int>{platform::ui::kCtrlBit, 'B'}));
  // Ctrl+B, Right and "q" were offered once each; the press of Ctrl itself was turned away before
  // it was recorded.
  EXPECT_EQ(offered.size(), 3u);
}

// Down and Up go through a table row by row in the goal's column, entering it from the line
// above and leaving it for the line below.
TEST_F(KeyInputTest, DownAndUpEnterATableAtItsNearestRow) {
  TDoc& doc = NewDoc(1, false);
  TTableBuilder(doc).Text(u"Heading").Grid("a|b;c|d").Text(u"after");
  Show(doc);
  ASSERT_EQ(ParTexts(doc), "Heading$ a| b| # c| d| # after$");
  Caret(doc, 0, 0);
  // Paragraph 0 is the heading, 1 to 3 are the first row with its end mark, 4 to 6 the second and
  // 7 the text below. From the first column Down therefore goes to 1, 4 and 7, and never to a
  // neighbouring cell or an end mark.
  for (const int32_t expected : {1, 4, 7}) {
    Key(doc, Qt::Key_Down);
    EXPECT_EQ(doc.caret.paragraph, expected) << "down to paragraph " << expected;
  }
  // Continues from the text below the table, where the first loop left the caret, and visits the
  // same rows in reverse.
  for (const int32_t expected : {4, 1, 0}) {
    Key(doc, Qt::Key_Up);
    EXPECT_EQ(doc.caret.paragraph, expected) << "up to paragraph " << expected;
  }
}

}  // namespace
