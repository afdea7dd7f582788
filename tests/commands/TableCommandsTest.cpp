// Cell shading: the cells whose text meets the selection, in the rows it touches, change as one
// "format table" step; outside tables and without a change nothing is recorded.

#include "commands/TableCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"

namespace {

constexpr uint32_t kYellow = 0x00FFFF;

class TableCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallTableCommands();
    hooks.active = &doc();
  }
  TDoc& doc() { return *shown.doc; }
  // Row by row, "x" for a cell of that colour, "." for any other: "x.;.x".
  std::string Shaded(uint32_t color) {
    std::string out;
    for (const int32_t rowEnd : {2, 5}) {
      const TTableRow* row = RowProps(doc(), rowEnd);
      for (int32_t c = 0; c < row->format.cellCount; ++c)
        out += row->format.cells[static_cast<size_t>(c)].shading == color ? 'x' : '.';
      out += ';';
    }
    out.pop_back();
    return out;
  }

  TShownDocument shown;
};

TEST_F(TableCommandsTest, CellShadingColoursTheCellsTheSelectionMeets) {
  struct TCase {
    const char* what;
    std::vector<TTextRange> ranges;  // one empty range is a caret
    std::string shaded;              // the same as before: nothing recorded
  };
  // Paragraphs: 0 "ab", 1 "cd", 2 row end, 3 "ef", 4 "gh", 5 row end, 6 "z".
  const TCase cases[] = {
      {"the caret's cell", {RangeOf(1, 1, 1, 1)}, ".x;.."},
      {"text inside one cell", {RangeOf(3, 0, 3, 1)}, "..;x."},
      {"from the second cell of one row into the first of the next", {RangeOf(1, 1, 3, 1)}, ".x;x."},
      {"the whole table", {RangeOf(0, 0, 5, 1)}, "xx;xx"},
      {"each range of a multiple selection", {RangeOf(0, 0, 0, 1), RangeOf(4, 1, 4, 2)}, "x.;.x"},
      {"the caret outside the table", {RangeOf(6, 0, 6, 0)}, "..;.."},
      {"cells that have the colour already", {RangeOf(0, 0, 0, 2)}, "x.;.."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::vector<TRowFormat> formats = {MakeRowFormat(2), MakeRowFormat(2)};
      formats[0].cells[0].shading = std::string(c.what) == "cells that have the colour already" ? kYellow : kColorAuto;
      TTableBuilder(doc()).Grid("ab|cd;ef|gh", 1000, formats).Text(u"z");
    }
    doc().History().ClearUndoHistory();
    doc().Selection().SetRange(c.ranges[0].start.paragraph, c.ranges[0].start.character, c.ranges[0].end.paragraph,
                               c.ranges[0].end.character);
    for (size_t k = 1; k < c.ranges.size(); ++k) doc().Selection().InsertRange(static_cast<int32_t>(k), c.ranges[k]);
    doc().caret = c.ranges.back().end;
    const std::string before = DumpDocument(doc());
    const std::string shadedBefore = Shaded(kYellow);
    ExecuteVarCommand(kCommandCellShading, &kYellow);
    EXPECT_EQ(Shaded(kYellow), c.shaded);
    if (c.shaded == shadedBefore) {
      EXPECT_FALSE(doc().History().CanUndo()) << "nothing recorded";
      continue;
    }
    EXPECT_EQ(DumpDocument(doc()), before) << "the text stays";
    ASSERT_EQ(doc().History().Cursor(), 0) << "one step";
    EXPECT_EQ(UndoName(doc().History().At(0).nameIndex), "format table");
    doc().History().Undo();
    EXPECT_EQ(Shaded(kYellow), shadedBefore);
  }
}

}  // namespace
