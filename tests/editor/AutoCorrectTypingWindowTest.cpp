// AutoCorrect as the user types into a document window: keys go in through the window, Enter
// through the paragraph break with AutoCorrect after it as the insertion commands run it.

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "base/ContentToken.h"
#include "document/model/AutoList.h"
#include "document/model/ListQueries.h"
#include "document/model/RangeText.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TextOperations.h"
#include "document/ops/UndoHistory.h"
#include "editor/CharTyping.h"
#include "proofing/AutoCorrectTyping.h"
#include "proofing/AutocorrectManager.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/support/InstalledLoader.h"

namespace {

// Runs with typed keys reaching a real, focused window, so a replacement comes out of the same
// path as live typing. The event numbers collected in sounds show that a correction was announced
// as well as made.
class AutoCorrectTypingWindowTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    // This has to follow the base SetUp, which builds the window host and fills the other hooks.
    // The base TearDown clears the whole hook record, so the captured pointer does not outlive the
    // test.
    DocFormHooks().fireSoundEvent = [this](int32_t event) { sounds.push_back(event); };
  }

  TDoc& NewTextDoc(std::u16string_view text) {
    TDoc& doc = NewDoc({{TContentBuilder().Text(text).Mark()}});
    Form(doc).Widget()->setFocus();
    // The offset equals the text length, which puts the caret after the last character and before
    // the paragraph mark.
    doc.caret = PosAt(0, static_cast<int32_t>(text.size()));
    return doc;
  }
  void Type(TDoc& doc, const QString& text) { QTest::keyClicks(Form(doc).Widget(), text); }
  // Enter: the paragraph break, then AutoCorrect with the position before it.
  static void Enter(TDoc& doc) {
    // The position is taken first because the break moves the caret into the new paragraph, while
    // AutoCorrect needs the place where the finished text ended.
    const TTextPos before = doc.caret;
    // A fatal failure here leaves Enter but not the calling test, so the test goes on without
    // AutoCorrect having run.
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"\r"}));
    AutoCorrectTypedChar(doc, 13, before);
  }
  static std::u16string ParText(TDoc& doc, int32_t par) {
    TTextRange range;
    // Stopping one character short leaves out the paragraph mark, so the expected strings hold the
    // visible text alone.
    SetRangeInPar(range, par, 0, doc.Par(par).CharCount() - 1);
    return GetFragmentText(doc, range, 0);
  }

  testsupport::TInstalledLoader loader;  // the list gallery and pasted lines are read as RTF
  std::vector<int32_t> sounds;
};

TEST_F(AutoCorrectTypingWindowTest, TypedMisspellingIsReplacedWithASoundAndOneUndoGivesItBack) {
  TDoc& doc = NewTextDoc(u"I saw ");
  Type(doc, "teh ");
  EXPECT_EQ(ParText(doc, 0), u"I saw the ");
  EXPECT_EQ(doc.caret.character, 10);
  EXPECT_NE(std::ranges::find(sounds, kSoundAutoCorrect), sounds.end());
  doc.History().Undo();
  // The replacement is an undo step apart from the typing: the misspelling and its space both
  // remain.
  EXPECT_EQ(ParText(doc, 0), u"I saw teh ");
}

TEST_F(AutoCorrectTypingWindowTest, EnterAfterABulletStartsABulletedList) {
  TDoc& doc = NewTextDoc(u"");
  Type(doc, "* text");
  Enter(doc);
  ASSERT_GE(doc.ParCount(), 2);
  const TAutoList* list = ListOfPar(doc.Par(0));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsBulletLevel(0));
  // The "* " marker has left the text, as the list now supplies the bullet, and the first letter
  // became a capital. The single undo below takes back list, marker removal and capital together.
  EXPECT_EQ(ParText(doc, 0), u"Text");
  EXPECT_EQ(ListOfPar(doc.Par(1)), list);
  doc.History().Undo();
  EXPECT_EQ(ListOfPar(doc.Par(0)), nullptr);
  EXPECT_EQ(ParText(doc, 0), u"* text");
}

TEST_F(AutoCorrectTypingWindowTest, TypedNumberContinuesAnEarlierListOnlyAtItsNextNumber) {
  TDoc& doc = NewTextDoc(u"");
  Type(doc, "1. one");
  Enter(doc);
  // Kept so that the last paragraph can be compared with this very list and not just with some
  // numbered list.
  TAutoList* list = ListOfPar(doc.Par(0));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsNumberedLevel(0));
  Type(doc, "two");
  Enter(doc);
  // The Enter after "two" carries the list on into paragraph 2. Taking it out gives a plain
  // paragraph in which a typed number is ordinary text.
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::RemoveListFromSelection));
  ASSERT_EQ(ListOfPar(doc.Par(2)), nullptr);
  Type(doc, "5. five");
  Enter(doc);
  // The list has reached 2, so a typed 5 does not continue it and the number stays in the text.
  // The capital is applied all the same.
  EXPECT_EQ(ListOfPar(doc.Par(2)), nullptr);
  EXPECT_EQ(ParText(doc, 2), u"5. Five");
  Type(doc, "3. three");
  Enter(doc);
  // 3 is the number after 2, so the paragraph joins the first list although the plain "5. Five"
  // stands between them.
  EXPECT_EQ(ListOfPar(doc.Par(3)), list);
  EXPECT_EQ(ParText(doc, 3), u"Three");
}

TEST_F(AutoCorrectTypingWindowTest, PlusAndTabLineBecomesARowAlongTheTabStops) {
  TDoc& doc = NewTextDoc(u"");
  doc.defaultTabWidth = 720;
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"+\t+\t\t+"}));
  Enter(doc);
  ASSERT_TRUE(IsTablePar(doc, 0));
  const TTableRow* row = RowProps(doc, 0);
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->format.cellCount, 2);
  // Three pluses bound two cells. The first tab leads to 720; the next two lead to 1440 and 2160,
  // so the second cell spans two tab widths.
  EXPECT_EQ(row->format.cells[0].rightBoundary, 720);
  EXPECT_EQ(row->format.cells[1].rightBoundary, 2160);
  EXPECT_EQ(doc.caret.paragraph, 0);
  EXPECT_EQ(doc.caret.character, 0);
}

TEST_F(AutoCorrectTypingWindowTest, ThreeHyphensAndEnterDrawALineTwoDoNot) {
  // The English list turns "--" into a dash as soon as it is typed; without that entry the
  // hyphens stay for Enter to see.
  TAutocorrectLangOptions& english = AutocorrectManager().GetLangOptions(1033);
  // The reference reaches the manager's own list, so the removal would carry over to later typing.
  // The copy puts the entry back at the end.
  const std::vector<std::u16string> replacements = english.Replacements;
  english.RemoveReplacement(u"--");
  TDoc& two = NewTextDoc(u"");
  Type(two, "--");
  Enter(two);
  EXPECT_EQ(ParText(two, 0), u"--");
  TDoc& three = NewTextDoc(u"");
  Type(three, "---");
  Enter(three);
  const std::u16string line = ParText(three, 0);
  EXPECT_EQ(line.find(u"---"), std::u16string::npos);
  // The drawn line leaves a single character in the paragraph, whichever it is, in place of the
  // three hyphens.
  EXPECT_EQ(line.size(), 1u);
  english.Replacements = replacements;
}

}  // namespace
