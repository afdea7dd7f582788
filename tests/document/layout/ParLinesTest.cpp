/*
 * Breaks paragraphs into lines and checks the flags, positions and object identity of the result,
 * first in plain columns and then around obstacles. Content comes from TContentBuilder and goes
 * through RebuildParLines, which handles the whole paragraph, or FormatParLines, which starts at a
 * given line and keeps those before it. The wrap tests also pass a TWrapContext, whose obstacles
 * and starting Y decide where rows go and how they are cut. Several tests add up the characters of
 * the lines, so that text lost or laid twice between two lines shows up.
 */
#include "document/layout/ParLines.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "document/layout/CharStates.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LayoutFont.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/WrapContext.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/NullLayout.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "platform/ProcessMemory.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/LayoutDump.h"

namespace {

constexpr char16_t kText[] = u"The quick brown fox jumps over the lazy dog and keeps on running far away from home.";

}  // namespace

TEST(ParLines, MarkOnlyParagraphHasOneLine) {
  TDoc doc;
  TPar& par = doc.Par(0);
  TContentBuilder().Mark().Into(par);
  RebuildParLines(par, TFormatNow::Yes, 9360);
  ASSERT_EQ(par.Lines().size(), 1u);
  const TLine& line = *par.Lines()[0];
  // The paragraph mark counts as a character, so even an empty paragraph has a line to hold it.
  EXPECT_EQ(line.CharCount, 1);
  EXPECT_EQ(line.Flags, uint32_t{lfShadeFields});
  EXPECT_EQ(line.ContentLength, par.Content().Length());
  EXPECT_GT(line.Ascent, 0);  // the mark's font gives the empty line its height
  EXPECT_GT(line.Height, 0);
  EXPECT_TRUE(par.HasFlag(pfLinesValid));
  // With TFormatNow::No the lines are dropped and pfLinesValid is cleared, so the paragraph must
  // be formatted again before its lines are read.
  RebuildParLines(par, TFormatNow::No, 0);
  EXPECT_TRUE(par.Lines().empty());
  EXPECT_FALSE(par.HasFlag(pfLinesValid));
}

TEST(ParLines, ReformattingFromAMiddleLineKeepsEarlierLines) {
  TDoc doc;
  TPar& par = doc.Par(0);
  TContentBuilder().Text(kText).Token(cpSize, 40).Token(cpBold, 1).Text(kText).Mark().Into(par);
  FormatParLines(LayoutContextOf(doc), par, 0, 3000, nullptr);
  ASSERT_GE(par.Lines().size(), 5u);
  // The comparison uses a text dump because lines from the restart on may be new objects. Pointers
  // are compared just for the lines before it.
  const std::string whole = DumpParLines(par);
  std::vector<TLine*> before = par.Lines();
  // Lines that start in the large bold text start from an interned state of size 40.
  TCharProps state;
  // The last line lies in the second copy of the text, after the size and bold tokens, so its
  // start state must carry both.
  LoadCharState(doc, state, par.Lines().back()->StartState);
  EXPECT_EQ(state[cpSize], 40);
  EXPECT_EQ(state[cpBold], 1);

  const int32_t from = static_cast<int32_t>(par.Lines().size()) - 2;
  FormatParLines(LayoutContextOf(doc), par, from, 3000, nullptr);
  EXPECT_EQ(DumpParLines(par), whole);
  for (int32_t i = 0; i < from; ++i) EXPECT_EQ(par.Lines()[static_cast<size_t>(i)], before[static_cast<size_t>(i)]);

  // From past the last line: nothing is left to format, so the lines stay.
  FormatParLines(LayoutContextOf(doc), par, static_cast<int32_t>(par.Lines().size()), 3000, nullptr);
  EXPECT_EQ(DumpParLines(par), whole);
}

TEST(ParLines, DropCapLineStandsAloneUntilTheRestIsFormatted) {
  TDoc doc;
  TPar& par = doc.Par(0);
  auto* dropCap = new TField(TFieldKind::DropCap);
  dropCap->dropCap.height = 900;
  doc.AddRangeObject(dropCap);
  // Covers character 0, the T, which is also what the start and end tokens enclose below.
  SetTextRange(dropCap->range, 0, 0, 0, 1);
  TContentBuilder().Start(dropCap->Handle()).Token(cpSize, 96).Text(u"T").Token(cpSize, 24).End(dropCap->Handle())
      .Text(kText + 1).Mark().Into(par);
  NormalizeParContent(par);
  ASSERT_TRUE(par.HasFlag(pfDropCap));

  FormatParLines(LayoutContextOf(doc), par, 0, 3000, nullptr);
  ASSERT_EQ(par.Lines().size(), 1u);
  const TLine& cap = *par.Lines()[0];
  EXPECT_EQ(cap.Flags, uint32_t{lfShadeFields | lfDropCap});
  EXPECT_EQ(cap.CharCount, 1);
  EXPECT_EQ(cap.Positions[0], 0);
  // The height comes from the field's dropCap.height and not from the font size.
  EXPECT_EQ(cap.Height, 900);

  FormatParLines(LayoutContextOf(doc), par, 1, 3000, nullptr);
  ASSERT_GT(par.Lines().size(), 2u);
  EXPECT_EQ(par.Lines()[0], &cap);
  EXPECT_EQ(par.Lines()[1]->FirstChar, 1);
  EXPECT_FALSE(par.Lines()[1]->HasFlag(lfDropCap));
  int32_t chars = 0;
  for (const TLine* line : par.Lines()) chars += line->CharCount;
  EXPECT_EQ(chars, par.CharCount());
}

TEST(ParLines, InternedStatesAreSharedAndLoadInHalfPoints) {
  TDoc doc;
  TCharProps state = DefaultCharProps();
  // Sizes go in as sixteenths of a half point: 24 * 16 = 384 is interned and 24 is loaded back.
  state[cpSize] = 24 * 16;
  state[cpKerning] = 20 * 16;
  const uint16_t first = InternCharState(doc, state);
  // Equal states give the same number, so equality of states can be tested by comparing numbers.
  EXPECT_EQ(InternCharState(doc, state), first);
  TCharProps other = state;
  other[cpBold] = 1;
  EXPECT_NE(InternCharState(doc, other), first);
  TCharProps loaded;
  LoadCharState(doc, loaded, first);
  EXPECT_EQ(loaded[cpSize], 24);
  EXPECT_EQ(loaded[cpKerning], 20);
}

TEST(ParLines, ReleasedLinesAreNotPooledUnderMemoryPressure) {
  TNullLayout layout;
  TDoc doc(&layout);
  TPar& par = doc.Par(0);
  TContentBuilder().Text(kText).Mark().Into(par);
  FormatParLines(LayoutContextOf(doc), par, 0, 3000, nullptr);
  const size_t lines = par.Lines().size();
  RebuildParLines(par, TFormatNow::No, 0);
  // The released lines all go to the layout's pool.
  EXPECT_EQ(layout.PooledLineCount(), lines);

  FormatParLines(LayoutContextOf(doc), par, 0, 3000, nullptr);
  // The same text at the same width needs as many lines as were released, so formatting takes the
  // pool down to zero.
  EXPECT_EQ(layout.PooledLineCount(), 0u);
  // One byte more than 1 GiB, which counts as memory pressure here: the lines released next must
  // not enter the pool.
  platform::OverrideProcessMemoryBytes(int64_t{0x40000001});
  RebuildParLines(par, TFormatNow::No, 0);
  // The override belongs to neither the layout nor the document, so leaving it set would carry the
  // pressure into later tests.
  platform::OverrideProcessMemoryBytes(std::nullopt);
  EXPECT_EQ(layout.PooledLineCount(), 0u);
}

TEST(ParLines, PlacementSnapshotRestoresWrapFlagsOnly) {
  TLine line;
  line.Top = 120;
  line.BoxSlot = 3;
  line.LineNumber = 7;
  line.Height = 300;
  // lfHyphenated results from breaking the text and not from placing the line, so the snapshot
  // must not bring it along. Height stays with the target line for the same reason.
  line.Flags = lfShadeFields | lfWrapPiece | lfFirstPiece | lfHyphenated;
  const TPaginatedLineInfo info(line);
  TLine other;
  other.Height = 50;
  RestoreLinePlacement(info, other);
  EXPECT_EQ(other.Top, 120);
  EXPECT_EQ(other.BoxSlot, 3);
  EXPECT_EQ(other.LineNumber, 7);
  EXPECT_EQ(other.Height, 50);
  EXPECT_EQ(other.Flags, uint32_t{lfShadeFields | lfWrapPiece | lfFirstPiece});
}

TEST(ParLinesWrap, ObstaclesAboveTheRowGivePlainLines) {
  TDoc doc;
  TPar& par = doc.Par(0);
  TContentBuilder().Text(kText).Mark().Into(par);
  TWrapContext wrap;
  wrap.Obstacles = {{0, 0, 4000, 500}, {5000, 100, 9000, 600}};
  // Equal to the lower obstacle's bottom: an obstacle that ends where the row starts does not
  // touch it.
  wrap.Y = 600;
  FormatParLines(LayoutContextOf(doc), par, 0, 3000, &wrap);
  ASSERT_GE(par.Lines().size(), 2u);
  for (const TLine* line : par.Lines()) EXPECT_EQ(line->Flags & (lfWrapPiece | lfFixedTop), 0u);
  EXPECT_FALSE(par.HasFlag(pfWrapsAround));
  EXPECT_TRUE(wrap.Pieces.empty());
}

TEST(ParLinesWrap, NoRoomOnTheRowMovesDownToAnObstacleBottom) {
  TDoc doc;
  TPar& par = doc.Par(0);
  TContentBuilder().Text(kText).Mark().Into(par);
  TWrapContext wrap;
  // Full width until 300, then full width again until 700: the first row fits at 700.
  wrap.Obstacles = {{0, 0, 9360, 300}, {0, 300, 9360, 700}};
  wrap.Y = 0;
  FormatParLines(LayoutContextOf(doc), par, 0, 9360, &wrap);
  ASSERT_GE(par.Lines().size(), 1u);
  const TLine& first = *par.Lines()[0];
  // The line has the full width, so it is no wrap piece, but its top was found by the search for
  // room and is marked as fixed.
  EXPECT_EQ(first.Flags & (lfWrapPiece | lfFixedTop), uint32_t{lfFixedTop});
  EXPECT_EQ(first.Top, 700);
  EXPECT_TRUE(par.HasFlag(pfWrapsAround));
}

TEST(ParLinesWrap, AProbeOfTheFailedPieceWidthFindsTheGap) {
  TDoc doc;
  TPar& par = doc.Par(0);
  TContentBuilder().Text(u"Extraordinarily").Mark().Into(par);
  TWrapContext wrap;
  // A gap of 300 twips at the right on the first row is too narrow for the word; below 400 the
  // left 4000 twips are free.
  wrap.Obstacles = {{0, 0, 9060, 400}, {4000, 400, 9360, 2000}};
  wrap.Y = 0;
  FormatParLines(LayoutContextOf(doc), par, 0, 9360, &wrap);
  ASSERT_EQ(par.Lines().size(), 1u);
  const TLine& line = *par.Lines()[0];
  EXPECT_EQ(line.Top, 400);
  // The mask 0xF80 covers five bits and all five flags are expected: the piece is the first on its
  // row, and the row is both the first and the last of the paragraph.
  EXPECT_EQ(line.Flags & 0xF80u, uint32_t{lfWrapPiece | lfFirstPiece | lfFirstRow | lfLastRow | lfFixedTop});
  EXPECT_EQ(line.RightLimit, 4000);  // alignment stops at the shape
  EXPECT_TRUE(par.HasFlag(pfWrapsAround));
}

TEST(ParLinesWrap, ARowIsCutIntoPiecesAroundAShape) {
  TDoc doc;
  TPar& par = doc.Par(0);
  TContentBuilder().Text(kText).Mark().Into(par);
  TWrapContext wrap;
  // Cuts the 5000 wide column into 0 to 2000 and 3000 to 5000, one piece on each side of the
  // shape.
  wrap.Obstacles = {{2000, 0, 3000, 400}};
  wrap.Y = 0;
  FormatParLines(LayoutContextOf(doc), par, 0, 5000, &wrap);
  std::vector<TLine*>& lines = par.Lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0]->Flags & 0xF80u, uint32_t{lfWrapPiece | lfFirstPiece | lfFirstRow | lfFixedTop});
  // The second piece lacks lfFirstPiece, and neither has lfLastRow because the text goes on below.
  EXPECT_EQ(lines[1]->Flags & 0xF80u, uint32_t{lfWrapPiece | lfFirstRow | lfFixedTop});
  EXPECT_EQ(lines[0]->VisualLine, lines[1]->VisualLine);
  EXPECT_EQ(lines[0]->RightLimit, 2000);
  // Positions are in layout units, so the shape's right edge in twips has to be converted first.
  EXPECT_GE(lines[1]->Positions[0], TwipsToLayoutX(doc, 3000));
  // Pieces of one row share the ascent, which keeps their text on one baseline.
  EXPECT_EQ(lines[0]->Ascent, lines[1]->Ascent);
  EXPECT_EQ(lines[0]->Top, 0);
  EXPECT_EQ(lines[1]->Top, 0);
  int32_t chars = 0;
  for (const TLine* line : lines) chars += line->CharCount;
  EXPECT_EQ(chars, par.CharCount());
}

TEST(ParLinesWrap, AnOverwideFirstCharacterStaysOnARowFreeOfObstacles) {
  TDoc doc;
  TPar& par = doc.Par(0);
  auto* picture = new TShape;
  doc.AddShape(picture);
  // Wider than the 9360 column, so no row can hold it. It has to be accepted somewhere, or the
  // search for room would not end.
  picture->Props().naturalWidth = 12000;
  picture->Props().naturalHeight = 200;
  TContentBuilder().Token(ttShape, static_cast<int32_t>(picture->Handle())).Mark().Into(par);
  TWrapContext wrap;
  // The picture is 200 high and this obstacle starts at 1000, so the row at 0 is free and the
  // picture stays there.
  wrap.Obstacles = {{0, 1000, 9360, 1200}};
  wrap.Y = 0;
  FormatParLines(LayoutContextOf(doc), par, 0, 9360, &wrap);
  ASSERT_EQ(par.Lines().size(), 1u);
  EXPECT_EQ(par.Lines()[0]->Top, 0);
  EXPECT_EQ(par.Lines()[0]->CharCount, 2);
  EXPECT_TRUE(par.Lines()[0]->HasFlag(lfWrapPiece));

  // With a shape beside it on the row the picture moves below the shape.
  wrap.Obstacles = {{8000, 0, 9360, 500}};
  // Set again so that the second run starts at the top, whatever the first left in Y.
  wrap.Y = 0;
  FormatParLines(LayoutContextOf(doc), par, 0, 9360, &wrap);
  ASSERT_EQ(par.Lines().size(), 1u);
  EXPECT_EQ(par.Lines()[0]->Top, 500);
}
