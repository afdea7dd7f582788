/*
 * Checks the two steps that lead to a paste command: describing the destination and the loaded
 * content as a set of facts, and choosing a command from such facts. The first step runs on small
 * documents, with its result flattened into a short string for comparison. The second gets facts
 * set by hand and needs no document at all. The two steps are not run together here, so a fact
 * whose meaning changes has to be adjusted in both groups of cases.
 */
#include "document/ops/PasteSituation.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/ops/PasteContent.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"

namespace {

// The facts that differ from a plain paste at a caret outside tables, one word each.
std::string Facts(const TPasteSituation& s) {
  // The words appear in the order of the calls below, and the expected strings depend on it. The
  // request's kind, flags and command are not shown; a separate test compares those.
  std::string out;
  const auto add = [&out](bool on, const std::string& word) {
    if (on) out += (out.empty() ? "" : " ") + word;
  };
  add(s.plainText, "plain");
  add(s.onlyFloatingShapes, "shapes");
  add(s.programWord != 0, "word=" + std::to_string(s.programWord));
  add(s.editingHeaderFooter, "header");
  add(s.structureLocked, "locked");
  add(s.hasSelection, "selection ranges=" + std::to_string(s.rangeCount));
  add(s.caretInTable, "caretInTable");
  add(s.caretRowIsFirst, "firstRow");
  add(s.caretParIsRowEnd, "rowEnd");
  // The two table types have different resting values: 255 stands for content without a table
  // type, so a 0 would be reported here, while for the selection it is 0 that is left out.
  add(s.contentTableType != 255, "contentType=" + std::to_string(s.contentTableType));
  add(s.contentIsOneTable, "oneTable");
  add(s.selectionInTable, "selectionInTable");
  add(s.selectionTableType != 0, "selectionType=" + std::to_string(s.selectionTableType));
  add(s.rangeEndsAtRowEnd, "endsAtRowEnd");
  add(s.selectsCells, "cells");
  add(s.firstAndLastInOneCell, "oneCell");
  return out;
}

}  // namespace

// The destination: text "xy" with the caret inside, or the table "a|b;c|d" (paragraphs 0 a, 1 b,
// 2 row end, 3 c, 4 d, 5 row end) followed by "after"; the content: text, or a table copied as
// rows.
TEST(PasteSituation, DescribesDestinationAndContent) {
  struct TCase {
    const char* row;
    bool table;
    std::function<void(TDoc&, TLoadedContent&)> change;
    std::string facts;
  };
  // Makes the content a table copied as rows, which is table type 2. The type is set by hand
  // because building the grid does not record how it was copied.
  const auto rowsContent = [](TLoadedContent& content) {
    TTableBuilder(*content.temp).Grid("a|b");
    content.tableType = 2;
  };
  // The changes work on the documents prepared in the loop below. Caret paragraph 1 is the cell
  // "b" in the first row, 5 is the second row's end and 6 is the text behind the table, so the
  // last of these gives no table facts at all.
  const TCase cases[] = {
      {"caret in text", false, [](TDoc&, TLoadedContent&) {}, ""},
      {"plain content hides its table kind", false, [](TDoc&, TLoadedContent& c) { c.plain = true; c.tableType = 2; }, "plain"},
      {"a table copied as rows", false, [&](TDoc&, TLoadedContent& c) { rowsContent(c); }, "contentType=2 oneTable"},
      {"a table followed by text is not one table", false,
       [](TDoc&, TLoadedContent& c) { TTableBuilder(*c.temp).Grid("a|b").Text(u"x").Text(u"y"); }, ""},
      {"caret in the first row", true, [](TDoc& d, TLoadedContent&) { d.caret = PosAt(1, 0); }, "caretInTable firstRow"},
      {"caret at the second row's end", true, [](TDoc& d, TLoadedContent&) { d.caret = PosAt(5, 0); }, "caretInTable rowEnd"},
      {"caret after the table", true, [](TDoc& d, TLoadedContent&) { d.caret = PosAt(6, 2); }, ""},
      {"structure kept", false, [](TDoc& d, TLoadedContent&) { d.Flags().Set(TDocFlag::PasteKeepsStructure); }, "locked"},
      {"two ranges of text", false,
       [](TDoc& d, TLoadedContent&) {
         // Selects two separate characters of the same paragraph. The expected facts include
         // oneCell although there is no table, so that fact means something about cells only
         // together with selectionInTable.
         d.Selection().SetRange(0, 0, 0, 1);
         d.Selection().AddRanges(*NewCompoundFragmentFromRange(RangeOf(0, 2, 0, 3)));
       },
       "selection ranges=2 oneCell"},
      {"text of one cell", true,
       [](TDoc& d, TLoadedContent&) {
         d.Selection().SetRange(0, 0, 0, 1);
         d.caret = PosAt(0, 1);
       },
       "selection ranges=1 caretInTable firstRow selectionInTable oneCell"},
      {"the second row selected", true, [&](TDoc& d, TLoadedContent& c) {
         rowsContent(c);
         // The range takes in "c", "d" and the row end in paragraph 5, which makes it a selection
         // of whole rows. The caret is behind the table, so the selection's table facts appear
         // without caretInTable.
         d.Selection().SetRange(3, 0, 5, 1);
         d.caret = PosAt(6, 0);
       },
       "selection ranges=1 contentType=2 oneTable selectionInTable selectionType=2 endsAtRowEnd cells"},
  };
  for (const TCase& c : cases) {
    std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
    if (c.table) {
      TTableBuilder(*doc).Grid("a|b;c|d").Text(u"after");
      // Starts the table cases behind the table, so a case that wants the caret in a cell has to
      // move it there itself.
      doc->caret = PosAt(6, 0);
    } else {
      FillParagraphs(*doc, {{TContentBuilder().Text(u"xyz").Mark()}});
      doc->caret = PosAt(0, 1);
    }
    TLoadedContent content;
    FillParagraphs(*content.temp, {{TContentBuilder().Text(u"pasted").Mark()}});
    // Runs after the defaults are in place, so a case can replace the caret, the selection or the
    // plain text content.
    c.change(*doc, content);
    EXPECT_EQ(Facts(DescribePaste(*doc, TPasteData{}, content, 0)), c.facts) << c.row;
  }
}

TEST(PasteSituation, PassesTheRequestAndClipboardWordOn) {
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  FillParagraphs(*doc, {{TContentBuilder().Text(u"x").Mark()}});
  TLoadedContent content;
  FillParagraphs(*content.temp, {{TContentBuilder().Text(u"pasted").Mark()}});
  TPasteData data;
  data.kind = TPasteKind::RtfBuffer;
  data.flags = pdAtCaretOnly;
  data.command = kCmdPasteAsEnvironment;
  // The word is passed as an argument of its own and not as part of the paste data, yet it has to
  // arrive in the same description.
  const TPasteSituation s = DescribePaste(*doc, data, content, pwColumnBlock);
  EXPECT_EQ(s.kind, TPasteKind::RtfBuffer);
  EXPECT_EQ(s.flags, pdAtCaretOnly);
  EXPECT_EQ(s.command, kCmdPasteAsEnvironment);
  EXPECT_EQ(s.programWord, pwColumnBlock);
}

TEST(PasteDecision, RowByRow) {
  // Starts from a default situation, which is a plain paste at a caret in text, so a row names
  // just the facts that differ from it.
  const auto choose = [](auto change) {
    TPasteSituation s;
    change(s);
    return ChoosePasteCommand(s);
  };
  struct TCase {
    const char* row;
    std::function<void(TPasteSituation&)> change;
    int32_t command;
    bool repair = false;
  };
  // Rows with several facts show which one wins. Floating shapes beat both the caret in a table
  // and the column block, and plain text beats the caret in a table. With pdAtCaretOnly the
  // selection is passed over and the caret's cell decides. Copied columns become new columns in
  // the first row and cells further down, and rows pasted at a row end also go in as cells.
  const TCase cases[] = {
      {"plain paste", [](TPasteSituation&) {}, kCmdPaste},
      {"as environment stays", [](TPasteSituation& s) { s.command = kCmdPasteAsEnvironment; }, kCmdPasteAsEnvironment},
      {"copied column block", [](TPasteSituation& s) { s.programWord = pwColumnBlock; }, kCmdPasteColumnBlock},
      {"column block not in headers", [](TPasteSituation& s) { s.programWord = pwColumnBlock; s.editingHeaderFooter = true; }, kCmdPaste},
      {"column block only from the clipboard", [](TPasteSituation& s) { s.programWord = pwColumnBlock; s.kind = TPasteKind::RtfBuffer; }, kCmdPaste},
      {"text of a table into a table", [](TPasteSituation& s) { s.caretInTable = true; s.contentTableType = 0; }, kCmdPasteCells},
      {"columns below the first row", [](TPasteSituation& s) { s.caretInTable = true; s.contentTableType = 1; }, kCmdPasteCells},
      {"columns in the first row", [](TPasteSituation& s) { s.caretInTable = true; s.contentTableType = 1; s.caretRowIsFirst = true; }, kCmdPasteAsNewColumns},
      {"rows", [](TPasteSituation& s) { s.caretInTable = true; s.contentTableType = 2; }, kCmdPasteAsNewRows},
      {"rows at a row end", [](TPasteSituation& s) { s.caretInTable = true; s.contentTableType = 3; s.caretParIsRowEnd = true; }, kCmdPasteCells},
      {"text into a cell", [](TPasteSituation& s) { s.caretInTable = true; }, kCmdPasteAsCellContents},
      {"a whole table into a cell", [](TPasteSituation& s) { s.caretInTable = true; s.contentIsOneTable = true; }, kCmdPasteAsNewRows},
      {"plain text into a cell", [](TPasteSituation& s) { s.caretInTable = true; s.plainText = true; }, kCmdPaste},
      {"at the caret only in a cell", [](TPasteSituation& s) { s.caretInTable = true; s.hasSelection = true; s.flags = pdAtCaretOnly; }, kCmdPasteAsCellContents},
      {"several ranges", [](TPasteSituation& s) { s.hasSelection = true; s.rangeCount = 2; }, kCmdPasteEveryRange},
      {"one range", [](TPasteSituation& s) { s.hasSelection = true; s.rangeCount = 1; }, kCmdPaste},
      {"a table over cells", [](TPasteSituation& s) { s.hasSelection = true; s.rangeCount = 2; s.selectionInTable = true; s.contentIsOneTable = true; }, kCmdPasteOverCells},
      {"rows over selected rows", [](TPasteSituation& s) {
         // A table over selected cells would normally give kCmdPasteOverCells. Here rows replace
         // whole rows, since both table types are row kinds and the range ends at a row end, so an
         // ordinary paste is chosen and the table repair is asked for as well.
         s.hasSelection = true; s.rangeCount = 1; s.selectionInTable = true; s.contentIsOneTable = true;
         s.contentTableType = 2; s.selectionTableType = 3; s.rangeEndsAtRowEnd = true; }, kCmdPaste, true},
      {"values into cells", [](TPasteSituation& s) { s.hasSelection = true; s.rangeCount = 2; s.selectionInTable = true; s.selectsCells = true; }, kCmdPasteValuesIntoCells},
      {"text in one cell", [](TPasteSituation& s) {
         // Differs from the row above in that the selection stays within one cell. The content
         // then goes in range by range, even for a single range, which outside a table would give
         // kCmdPaste.
         s.hasSelection = true; s.rangeCount = 1; s.selectionInTable = true; s.selectsCells = true; s.firstAndLastInOneCell = true; }, kCmdPasteEveryRange},
      {"only floating shapes", [](TPasteSituation& s) { s.onlyFloatingShapes = true; s.caretInTable = true; s.programWord = pwColumnBlock; }, kCmdPaste},
  };
  for (const TCase& c : cases) {
    const TPasteDecision decision = choose(c.change);
    EXPECT_EQ(decision.command, c.command) << c.row;
    EXPECT_EQ(decision.repairTable, c.repair) << c.row;
  }
}
