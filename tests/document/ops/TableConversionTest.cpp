/*
 * Converts text to tables and tables back to text in small built documents and compares the
 * resulting paragraph dump. In that dump | closes a cell, # a row and $ an ordinary paragraph. The
 * conversions go through PerformUndoRedo, which leaves the document converted, so a test can go on
 * to inspect rows, sections or tab stops, or undo once more. Text to table gets its settings as
 * arguments, while table to text is called without any and takes its separator from shared
 * options.
 */
#include "document/ops/TableConversion.h"

#include <gtest/gtest.h>

#include <variant>

#include "base/TabTable.h"
#include "document/model/Section.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TableOperations.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

struct TConversionDoc {
  TConversionDoc() { InstallTableOperationMethods(); }
  TDoc& doc() { return *shown.doc; }
  std::string PerformUndoRedo(TOperationKind kind, const TOperationArgs& args = {}) {
    PerformCheckingUndoRedo(doc(), kind, args, 2);
    return ParTexts(doc());
  }
  TShownDocument shown;
};

// Numbers become special character tokens and strings become text; the closing Mark makes it one
// complete paragraph.
TContentBuilder Par(std::initializer_list<std::variant<std::u16string_view, int32_t>> items) {
  TContentBuilder b;
  for (const auto& item : items) {
    if (std::holds_alternative<int32_t>(item)) b.Token(ttSpecialChar, std::get<int32_t>(item));
    else b.Text(std::get<std::u16string_view>(item));
  }
  b.Mark();
  return b;
}

}  // namespace

// The last column takes whatever is left, so a,b,c,d in three columns keeps c,d together, while a
// lone a is padded with two empty cells. Two tabs in a row count as one separator, a hyphen also
// splits at an en dash, and a page break stays inside its cell.
TEST(TableConversion, TextToTableSplitsAtSeparators) {
  const struct {
    TContentBuilder content;
    int32_t columns;
    char16_t separator;
    std::string texts;
  } cases[] = {
      {Par({u"a,b,c,d"}), 3, u',', "a| b| c,d| # z$"},
      {Par({u"a"}), 3, u',', "a| | | # z$"},
      {Par({u"a", scTab, scTab, u"b"}), 2, 9, "a| b| # z$"},
      {Par({u"x\u2013y"}), 2, u'-', "x| y| # z$"},
      {Par({u"a", scPageBreak, u"b"}), 1, u',', "a<7>b| # z$"},
      {Par({u"a,b"}), 0, u',', "a,b| # z$"},  // fewer than one column counts as one
  };
  for (const auto& c : cases) {
    TConversionDoc t;
    TTableBuilder(t.doc()).Content(c.content.Memory()).Text(u"z");
    t.doc().Selection().SetRange(0, 0, 0, t.doc().Par(0).CharCount());
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::TextToTable,
                                TTextToTableArgs{.columns = c.columns, .rows = 1, .separator = c.separator}),
              c.texts);
  }
  // Five paragraphs, one cell each, two columns: three rows, the last with an empty cell.
  TConversionDoc t;
  TTableBuilder(t.doc()).Text(u"1").Text(u"2").Text(u"3").Text(u"4").Text(u"5").Text(u"z");
  // Character 2 lies behind the one-letter text and its mark, so all five paragraphs are selected
  // whole and z stays outside.
  t.doc().Selection().SetRange(0, 0, 4, 2);
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::TextToTable,
                              TTextToTableArgs{.columns = 2, .rows = 3, .separator = kSeparatorParagraphs}),
            "1| 2| # 3| 4| # 5| | # z$");
  EXPECT_EQ(TableRowsOf(t.doc(), 0).size(), 3u);
  // No rows: nothing.
  EXPECT_FALSE(PerformOperation(t.doc(), TOperationKind::TextToTable, TTextToTableArgs{.columns = 2, .rows = 0, .separator = 44}));
}

TEST(TableConversion, TextToTableJoinsTheSectionsOfItsRange) {
  TConversionDoc t;
  TDoc& doc = t.doc();
  TTableBuilder(doc).Text(u"a").Text(u"b").Text(u"z");
  auto* first = new TSection(doc);
  first->SetDefaults();
  first->format.columnCount = 2;
  doc.AddSectionFront(first);
  // Paragraph 0 now ends in a section break carrying the new section's handle instead of a
  // paragraph mark.
  TContentBuilder().Text(u"a").Token(ttSectionBreak, static_cast<int32_t>(first->Handle())).Into(doc.Par(0));
  // The section was added directly rather than by an operation, so the ranges must be marked stale
  // by hand.
  doc.Flags().Set(TDocFlag::SectionRangesStale);
  doc.Selection().SetRange(0, 0, 1, 2);
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::TextToTable,
                              TTextToTableArgs{.columns = 1, .rows = 2, .separator = kSeparatorParagraphs}),
            "a| # b| # z$");
  EXPECT_EQ(doc.Sections().size(), 1u);
  // Undo has to bring back the joined section with its own column count, not just the text.
  doc.History().Undo();
  ASSERT_EQ(doc.Sections().size(), 2u);
  EXPECT_EQ(doc.Sections().front()->format.columnCount, 2);
}

TEST(TableConversion, TableToTextJoinsCells) {
  testsupport::TScopedOptions settings(TableToTextSettings());
  {
    TConversionDoc t;
    TTableBuilder(t.doc()).Text(u"x").Grid("a|b|c;d|e|f").Text(u"z");
    SetTextPos(t.doc().caret, 1, 0);
    settings->separator = u',';
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::TableToText), "x$ a,b,c$ d,e,f$ z$");
    EXPECT_EQ(GetParProp(t.doc().Par(1).Format(), ppInTable), 0);
  }
  {
    TConversionDoc t;
    TTableBuilder(t.doc()).Grid("a|b").Text(u"z");
    SetTextPos(t.doc().caret, 0, 0);
    // With tabs as separator the old cell edges live on as tab stops: two cells of 1000 give 1000
    // and 2000.
    settings->separator = 9;
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::TableToText), "a<9>b$ z$");
    const TTabTable& tabs = TabManager().Table(GetParProp(t.doc().Par(0).Format(), ppTabTable));
    ASSERT_EQ(tabs.Count(), 2);
    EXPECT_EQ(UnpackTabStop(tabs[0]).position, 1000);
    EXPECT_EQ(UnpackTabStop(tabs[1]).position, 2000);
  }
  {
    TConversionDoc t;
    TTableBuilder(t.doc()).Grid("a|b").Text(u"z");
    SetTextPos(t.doc().caret, 0, 0);
    settings->separator = kSeparatorParagraphs;
    EXPECT_EQ(t.PerformUndoRedo(TOperationKind::TableToText), "a$ b$ z$");
  }
}
