/*
 * Checks which shading a box takes from the cell around it, and when that cell counts as selected.
 * The fixture lays out a one-row table between two paragraphs, and tests reach a box through a
 * paragraph's first line, so pagination must come before the lookups.
 */
#include "document/layout/CellBackground.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "base/Colors.h"
#include "document/layout/BoxTree.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/ops/FieldUpdate.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/TableBuilder.h"

namespace {

class CellBackgroundTest : public testing::Test {
 protected:
  // "text", then a row of a shaded and a plain cell, then "after"; paginated.
  void SetUp() override {
    InstallFieldUpdateOperation();
    std::vector<TRowFormat> formats(1, MakeRowFormat(2, 2000));
    formats[0].cells[0].shading = 0x00C0FF;
    // Paragraph 0 is the text, 1 and 2 are the cells, 3 is the row end and 4 is the text after the
    // table.
    TTableBuilder(doc).Text(u"text").Grid("a|b", 2000, formats).Text(u"after");
    Paginate(doc, 0, INT_MAX);
  }
  // Needs a paragraph that has been laid out; it checks neither for missing lines nor for a
  // missing box.
  TBox& BoxOf(int32_t par) { return *doc.Par(par).Lines().front()->Box; }

  TPageLayout layout;
  TDoc doc{&layout};
};

}  // namespace

TEST_F(CellBackgroundTest, ShadingComesFromTheCellAroundTheBox) {
  EXPECT_EQ(GetCellShading(BoxOf(1)), 0x00C0FFu);
  EXPECT_EQ(GetCellShading(BoxOf(2)), kColorAuto);  // a cell without shading
  EXPECT_EQ(GetCellShading(BoxOf(3)), kColorAuto);  // the row-end box
  EXPECT_EQ(GetCellShading(BoxOf(0)), kColorAuto);  // outside the table
}

TEST_F(CellBackgroundTest, DimmedCellsAreLightened) {
  TField* header = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  std::unique_ptr<TPar> par = NewPar(doc);
  par->Format() = DefaultParFormat();
  TContentBuilder().Start(header->Handle()).Text(u"H").Mark().End(header->Handle()).Into(*par);
  doc.InsertPar(doc.ParCount(), std::move(par), TStory::HeadersFooters);
  doc.AddRangeObject(header);
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
  doc.Sections().front()->headers[hlHeader] = header;
  // The header was added after the first pagination, so the document is laid out again before
  // editing starts.
  Paginate(doc, 0, INT_MAX);
  // While the header is edited the body text, tables included, is dimmed.
  EditHeaderFooter(doc, *header, 0);
  ASSERT_TRUE(IsParDimmed(doc, 1));
  EXPECT_EQ(GetCellShading(BoxOf(1)), LightenColor(0x00C0FF));
}

TEST_F(CellBackgroundTest, CellCountsAsSelectedWhenARangeHoldsItsStart) {
  struct TCase {
    int32_t startPar, startChar, endPar, endChar;
    bool selected;
  };
  // The cell starts at 1:0. A range ending exactly there still counts, while one from 1:1 does
  // not, although it covers the rest of the cell.
  for (const TCase& c : std::vector<TCase>{{1, 0, 1, 1, true}, {0, 0, 1, 0, true}, {1, 1, 2, 0, false}, {4, 0, 4, 1, false}}) {
    TCompoundFragment ranges;
    ranges.SetRange(c.startPar, c.startChar, c.endPar, c.endChar);
    EXPECT_EQ(IsCellSelected(BoxOf(1), ranges), c.selected) << c.startPar << ":" << c.startChar;
  }
  TCompoundFragment outside;
  outside.SetRange(0, 0, 0, 4);
  EXPECT_FALSE(IsCellSelected(BoxOf(0), outside));  // not in a cell
}
