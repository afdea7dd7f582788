// Whole pages painted for print at 100 % with the Liberation fonts, compared with the PNGs in
// tests/data/images/ (see GoldenImage.h; CORVANTA_UPDATE_GOLDEN=1 rewrites them).

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LinePainter.h"
#include "document/layout/PageLayout.h"
#include "document/layout/PagePainter.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Section.h"
#include "document/ops/FieldUpdate.h"
#include "platform/PainterCanvas.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"

namespace {

// A test fills doc first and calls RenderFirstPage last, which sets the page size, paginates and
// paints. Formats, headers and notes must therefore be in place before that call.
class PageImageGoldenTest : public testing::Test {
 protected:
  void SetUp() override { InstallFieldUpdateOperation(); }

  // A small page: 4.5 by 3 inches with half-inch margins.
  void SmallPage(TSection& section) {
    TPageSettings& s = section.pageSettings;
    s.pageWidth = 6480;
    s.pageHeight = 4320;
    s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = 720;
    s.headerDistance = s.footerDistance = 300;
    // The text width is a field of its own and has to follow the page width and margins: 6480 -
    // 720 - 720 leaves 5040 twips.
    s.textWidth = s.pageWidth - s.marginLeft - s.marginRight;
  }

  // The order matters: the page size decides where lines and pages break, the pixel rectangles
  // need the paginated boxes, and the bitmap takes its size from the page's pixel rectangle.
  platform::TBitmap RenderFirstPage() {
    SmallPage(*doc.Sections().front());
    Paginate(doc, 0, INT_MAX);
    TPage& page = *doc.Pages().front();
    ComputeBoxPixelRects(page);
    platform::TBitmap bitmap;
    EXPECT_TRUE(bitmap.SetSize(page.pixelRect.Width(), page.pixelRect.Height(), platform::TPixelFormat::Bits32));
    // White paper is laid down first, so the compared pixels do not depend on what a new bitmap
    // holds.
    bitmap.Fill(0xFFFFFF);
    platform::TPainterCanvas canvas(bitmap);
    PaintBox(LayoutContextOf(doc), page, TLinePaintTarget{canvas, true}, 0, 0);
    return bitmap;
  }

  // Declared before doc, which is given its address: members are destroyed in reverse order, so
  // the layout outlives the document.
  TPageLayout layout;
  TDoc doc{&layout};
};

}  // namespace

TEST_F(PageImageGoldenTest, TableWithMixedBordersAndShading) {
  std::vector<TRowFormat> formats(3, MakeRowFormat(3, 1500));
  formats[0].cells[0].shading = 0xE0E0E0;
  // Colours are 0xBBGGRR, so 0x0000C0 is red. This bottom edge of cell b is also the top edge of
  // cell e, which the next line gives a thinner automatic border; the image pins down how the two
  // are settled.
  formats[0].cells[1].borders[bsBottom].border = {60, kBorderStyleSingle, 0x0000C0, 0};  // thick red
  formats[1].cells[1].borders[bsTop].border = {10, kBorderStyleSingle, kColorAuto, 0};
  formats[1].cells[1].shading = 0xFFE0C0;
  formats[1].cells[0].borders[bsRight].border = {45, kBorderStyleSingle, 0x008000, 0};  // green
  formats[1].cells[2].borders[bsLeft].border = {0, kBorderStyleNone, 0, 0};
  formats[2].cells[2].shading = 0xC0FFFF;
  // Cell g gives up its borders on all sides while its neighbours d and h keep theirs on the
  // shared edges.
  for (TCellBorder& border : formats[2].cells[0].borders) border.border = {0, kBorderStyleNone, 0, 0};
  TTableBuilder(doc).Text(u"Borders").Grid("a|b|c;d|e|f;g|h|i", 1500, formats).Text(u"after");
  EXPECT_TRUE(testsupport::MatchesGoldenImage(RenderFirstPage(), "page-table-borders"));
}

TEST_F(PageImageGoldenTest, HeaderFooterAndFootnotes) {
  auto* header = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  auto* footer = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  auto* reference = new TField(TFieldKind::NoteReference);
  auto* note = new TField(TFieldKind::NoteText);
  // The reference in the body and the note text in the footnote story point at each other, so that
  // either can be reached from the other.
  reference->partner = note;
  note->partner = reference;
  FillParagraphs(doc,
                 {{TContentBuilder().Text(u"Body text with a note").Start(reference->Handle()).Text(u"1")
                       .End(reference->Handle()).Text(u" and more.").Mark()},
                  {TContentBuilder().Text(u"A second paragraph.").Mark()},
                  {TContentBuilder().Start(note->Handle()).Text(u"1 The note.").Mark().End(note->Handle()),
                   TStory::Footnotes},
                  {TContentBuilder().Start(header->Handle()).Text(u"Running head").Mark().End(header->Handle()),
                   TStory::HeadersFooters},
                  {TContentBuilder().Start(footer->Handle()).Text(u"Page foot").Mark().End(footer->Handle()),
                   TStory::HeadersFooters}},
                 {reference, note, header, footer});
  TSection& section = *doc.Sections().front();
  // The section finds its running head and foot through these slots, so they are filled before
  // RenderFirstPage paginates.
  section.headers[hlHeader] = header;
  section.headers[hlFooter] = footer;
  doc.noteSeparators = 1;
  EXPECT_TRUE(testsupport::MatchesGoldenImage(RenderFirstPage(), "page-header-footer-notes"));
}
