/*
 * Fills one box of the page tree with lines from a text range, paragraph by paragraph, until the
 * range is used up, the box has no more room or a break ends the layout. A placer built for a
 * single call gathers the obstacles text must flow round, then for each paragraph works out
 * spacing, re-breaks lines that no longer suit the width, and places them one at a time together
 * with their footnotes. The range's start moves forward as lines go in, so the caller can continue
 * in the next box from where it stands. Page snapshots taken before risky steps let a line, a
 * paragraph's last two lines or a whole paragraph be taken back. The outcome is returned as a set
 * of result bits.
 */
#include "document/layout/LinePlacement.h"

#include <algorithm>
#include <memory>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/layout/BoxFilling.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/FloatingShapePlacement.h"
#include "document/layout/KeepLinesRules.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LineQueries.h"
#include "document/layout/ParLines.h"
#include "document/layout/ParSpacing.h"
#include "document/layout/PageSnapshots.h"
#include "document/layout/WrapContext.h"
#include "document/layout/WrapObstacles.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Line.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/ParTextPool.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"

namespace {

// The drop cap's box reaches this far left of its text and is indented by it.
constexpr int32_t kDropCapMargin = 280;
// A section break drawn after the previous line is at least this wide (layout units).
constexpr int32_t kAttachedBreakWidth = 150;
// Room above the first footnote of a column for the separator line.
constexpr int32_t kFootnoteSeparatorHeight = 270;

bool InTable(const TPar& par) { return GetParProp(par.Format(), ppInTable) != 0; }

// Exclusive: a line starting at character 40 with 45 characters ends at 85, which is also where
// the next one starts.
int32_t LineEnd(const TLine& line) { return line.FirstChar + line.CharCount; }

// The line holds nothing but the section break that ends its paragraph.
bool IsSectionBreakOnly(const TPar& par) { return par.CharCount() == 1 && par.GetSectionBreak() != kNoHandle; }

// The page snapshot taken at a point of line placement; restoring it drops every snapshot taken
// after it first.
class TSnapshotMark {
 public:
  void Take(TPage& page) {
    PushSnapshot(page);
    // The page's snapshot list owns the object; the mark keeps a bare pointer and uses it to find
    // its own entry again after others have been pushed on top.
    m_snapshot = page.snapshots.back().get();
  }
  bool Taken() const { return m_snapshot != nullptr; }
  void Restore(TPage& page) {
    // A mark that was never taken does nothing here or in Drop, so callers can restore and drop
    // without asking first.
    if (!m_snapshot) return;
    while (!page.snapshots.empty() && page.snapshots.back().get() != m_snapshot) DropTopSnapshot(page);
    RestoreSnapshot(page);
  }
  void Drop(TPage& page) {
    if (!m_snapshot) return;
    // Also needed after Restore, which leaves the mark set; until then the mark still counts as
    // taken.
    DropSnapshot(page, m_snapshot);
    m_snapshot = nullptr;
  }

 private:
  TPageSnapshot* m_snapshot = nullptr;
};

// How far the note text of a line's footnote reference went into the column.
enum class TNotePlacement : uint8_t { Placed, Partly, NotPlaced };

class TLinePlacer {
 public:
  TLinePlacer(TBox& box, TTextRange& range)
      : m_box(box), m_range(range), m_doc(*box.doc), m_context(LayoutContextOf(m_doc)), m_page(*box.page),
        m_printLayout(!m_doc.View().IsDraft()),
        m_headerFooter(box.story == static_cast<uint8_t>(TStory::HeadersFooters)),
        m_balancing(m_doc.layoutState.balancingColumns) {}

  uint8_t Run();

 private:
  void CollectObstacles();
  void PlaceParagraph(int32_t parIndex);
  bool BreakBefore(TPar& par, int32_t parIndex);
  bool PlaceDropCap(TPar& par, int32_t width);
  void Rebreak(TPar& par, int32_t fromLine, int32_t width);
  int32_t FirstLineToPlace(TPar& par) const;
  void RebreakFrom(TPar& par, int32_t first, int32_t width, bool rebroken);
  bool PlaceAnchoredShapes(const TLine& line);
  bool MakeRoom(TPar& par, TLine& line, bool lastOfPar);
  void PlaceLine(TPar& par, TLine& line);
  TNotePlacement PlaceFootnotes(TLine& line, TField* reference);
  int32_t LineNumberOf(const TPar& par, TLine& line) const;
  const TLine* PreviousNumberedRow(const TPar& par, TLine& line) const;
  bool LineEndsLayout(const TLine& line);
  bool Grow(TBox& box, int32_t amount, bool force);
  // Null when there are no obstacles, so that callers test a single pointer to choose between
  // plain and wrapped line breaking.
  TWrapContext* Wrap() { return m_wrap && !m_wrap->Obstacles.empty() ? m_wrap.get() : nullptr; }

  TBox& m_box;
  TTextRange& m_range;
  TDoc& m_doc;
  TLayoutContext& m_context;
  TPage& m_page;
  const bool m_printLayout;
  const bool m_headerFooter;
  const bool m_balancing;
  // Set once in Run and not changed as lines go in; it says where the box began, so code that
  // means "nothing placed yet" must also look at the box's contents.
  bool m_atColumnTop = false;
  bool m_inCell = false;
  bool m_stop = false;
  // Result bits gathered along the way; Run adds the closing one.
  uint8_t m_result = 0;
  std::unique_ptr<TWrapContext> m_wrap;
  // Lowest edge of the wrapping shapes held by the cell, relative to the box; Run grows the cell
  // to reach it.
  int32_t m_cellShapeBottom = 0;
  int32_t m_parTop = 0;  // the fill position where the paragraph started
  const TSection* m_numberingSection = nullptr;  // null while lines are not numbered
};

// Asks the box tree for more height. While columns are being balanced the force request is
// dropped, so a balancing pass sees the true limit even where a line would otherwise be pushed in.
// Zero or negative amounts succeed without touching the tree.
bool TLinePlacer::Grow(TBox& box, int32_t amount, bool force) {
  if (amount <= 0) return true;
  return GrowBox(box, amount, force && !m_balancing ? TGrowForce::Yes : TGrowForce::No);
}

void TLinePlacer::CollectObstacles() {
  const uint8_t story = m_box.story;
  // Wrapping applies only to the main text and to headers and footers; boxes of other stories are
  // filled without obstacles.
  if (m_page.floatingShapes.empty() || (story != 0 && story != static_cast<uint8_t>(TStory::HeadersFooters))) return;
  // Siblings are stacked before the box's origin is taken below, because the shape rectangles are
  // converted with that origin.
  if (TBox* flow = FindTextFlowBox(&m_box)) {
    if (story == static_cast<uint8_t>(TStory::HeadersFooters)) StackStoryChildren(*flow);
    else if (flow->HasFlag(bfColumn)) StackStoryChildren(GetStoryArea(*flow, story));
  }
  const TTextRange cell = m_inCell ? CellRange(m_doc, m_range.start.paragraph) : TTextRange{};
  const auto origin = GetBoxOrigin(m_box, TRect{}, nullptr);
  const TWrapBoxFrame frame{m_box.Width(), m_box.insets.left, m_box.insets.top, m_page.rect.Width()};
  for (TShape* shape : m_page.floatingShapes) {
    const int32_t anchor = shape->AnchorParIndex();
    if (anchor < 0) continue;
    // Text in a cell flows only round shapes anchored in that same cell, and text outside tables
    // only round shapes anchored outside tables.
    const bool considered = m_inCell ? anchor >= cell.start.paragraph && anchor <= cell.end.paragraph
                                     : !InTable(m_doc.Par(anchor));
    if (!considered) continue;
    if (m_inCell && shape->holdingBox != &m_box) {
      // Held by the cell, the shape moves with it; its rectangle is kept relative to the box.
      shape->placedRect = {shape->placedRect.left - origin.x, shape->placedRect.top - origin.y,
                           shape->placedRect.right - origin.x, shape->placedRect.bottom - origin.y};
      // Marks the rectangle as already converted. Without it, filling the same box again would
      // subtract the origin twice: with an origin of 1200, a left edge of 5000 must become 3800
      // and stay there.
      shape->holdingBox = &m_box;
      shape->InvalidateWrapRegion();
    }
    // Tested after the conversion above, so a shape without wrapping is still tied to its cell
    // although it neither blocks text nor makes the cell taller.
    if (shape->GetEffectiveWrapKind() == swNone) continue;
    TShapeInBox place{shape->placedRect, shape->GetWrapBounds()};
    if (m_inCell) {
      m_cellShapeBottom = std::max(m_cellShapeBottom, shape->placedRect.bottom);
    } else {
      // Outside a cell only the local copy is made relative to the box; the shape keeps its own
      // rectangle unchanged. Either way the obstacles are built from box coordinates.
      for (platform::TRect* r : {&place.rect, &place.extent}) *r = {r->left - origin.x, r->top - origin.y, r->right - origin.x, r->bottom - origin.y};
    }
    if (!m_wrap) m_wrap = std::make_unique<TWrapContext>();
    AddShapeObstacles(*shape, place, frame, m_wrap->Obstacles);
  }
  for (const TBox* child : m_box.children)
    if (child->HasFlag(bfDropCapBox)) {
      if (!m_wrap) m_wrap = std::make_unique<TWrapContext>();
      // Drop caps already standing in the box block text as well. Their rectangles count from the
      // box edge, so the insets are taken off.
      m_wrap->Obstacles.push_back({child->rect.left - m_box.insets.left, child->rect.top - m_box.insets.top,
                                   child->rect.right - m_box.insets.left, child->rect.bottom - m_box.insets.top});
    }
}

// Prepares the state shared by the other methods, then places paragraphs until something sets
// m_stop or the range is empty. Each pass must either move the range's start or set m_stop,
// otherwise the loop would not end.
uint8_t TLinePlacer::Run() {
  const int32_t lastPar = m_range.end.paragraph;
  TPar& last = m_doc.Par(lastPar);
  m_inCell = InTable(last);
  m_atColumnTop = IsAtColumnTop(m_box);
  CollectObstacles();
  if (m_printLayout && m_box.story == 0 && !m_inCell) {
    const TSection& section = m_doc.SectionOfPar(m_range.start.paragraph);
    // Stays null in drafts, cells and other stories, which is how PlaceLine knows to give lines no
    // number.
    if (section.lineNumbering.countBy > 0) m_numberingSection = &section;
  }
  if (m_inCell && m_cellShapeBottom > m_box.Height()) {
    // If the cell cannot be made tall enough for its shapes, no text is placed and the caller is
    // told so; headers and footers carry on regardless.
    if (!Grow(m_box, m_cellShapeBottom - m_box.Height(), m_atColumnTop) && !m_headerFooter) m_stop = true;
  }
  const TTextPos start = m_range.start;
  while (!m_stop && !IsRangeEmpty(m_range)) PlaceParagraph(m_range.start.paragraph);
  // An unmoved start means no progress, whatever the reason. This includes a paragraph whose
  // placed lines were all taken back by the keep-lines rules, and a range that was empty to begin
  // with.
  if (m_range.start.paragraph == start.paragraph && m_range.start.character == start.character)
    return static_cast<uint8_t>(m_result | frNothingPlaced);
  return static_cast<uint8_t>(m_result | (!IsRangeEmpty(m_range) ? frBoxFull : frComplete));
}

// Handles "page break before" for a paragraph about to start. It applies only to the main text in
// print layout and not to the document's first paragraph or one that follows a hidden paragraph.
bool TLinePlacer::BreakBefore(TPar& par, int32_t parIndex) {
  if (m_range.start.character != 0 || m_box.story != 0 || !m_printLayout) return false;
  if (GetParProp(par.Format(), ppPageBreakBefore) == 0 || parIndex == 0 || IsParHidden(m_doc, parIndex - 1)) return false;
  // A page without main text yet is already the fresh page asked for; breaking again here would
  // repeat on each new page.
  if (!GetFirstBoxLine(m_page, kMainTextOnly)) return false;
  // A row that alone fills the page so far takes its break into its cells no further.
  if (m_inCell && m_box.lines.empty() && BoxLinesWithinRange(m_page, kMainTextOnly, RowRange(m_doc, parIndex)))
    return false;
  m_result |= frPageBreak;
  m_stop = true;
  return true;
}

void TLinePlacer::Rebreak(TPar& par, int32_t fromLine, int32_t width) {
  // Wrapped lines depend on their height in the box, so the breaker is told where the first of
  // them will start.
  if (TWrapContext* wrap = Wrap()) wrap->Y = m_box.fillPos;
  FormatParLines(m_context, par, fromLine, width, Wrap());
}

// Puts the paragraph's first line into a child box of its own and turns that box into an obstacle,
// so the remaining lines flow beside it. The fill position is not advanced: the next line starts
// level with the drop cap. Returns false, with nothing added, when the box cannot hold its height.
bool TLinePlacer::PlaceDropCap(TPar& par, int32_t width) {
  TLine& first = *par.Lines().front();
  const int32_t free = m_box.InnerHeight() - m_box.fillPos;
  if (first.Height > free && !Grow(m_box, first.Height - free, m_atColumnTop || m_headerFooter)) return false;
  const TField* dropCap = DropCapOfPar(par);
  TBox* holder = AppendNewBox(m_box, TBoxKind::Plain);
  holder->flags = bfTextBox | bfDropCapBox;
  holder->story = 0;
  const int32_t textEnd = first.Positions.empty() ? 0 : LayoutToTwipsX(m_doc, first.Positions.back());
  const int32_t distance = dropCap ? dropCap->dropCap.distance : 0;
  // With text ending at 600 and a distance of 100 the box spans -280 to 700; the left inset of 280
  // then puts the text itself at 0.
  holder->rect = {-kDropCapMargin, m_box.fillPos, textEnd + distance, m_box.fillPos + first.Height};
  holder->insets.left = kDropCapMargin;
  int32_t shift = GetParProp(par.Format(), ppLeftIndent);
  // Type 2 hangs the drop cap outside the text: its right edge lands on the left indent. With an
  // indent of 400 and a right edge of 700 the shift is -300, giving -580 to 400.
  if (dropCap && dropCap->dropCap.type == 2) shift -= holder->rect.right;
  holder->rect.left += shift;
  holder->rect.right += shift;
  if (TBox* flow = FindTextFlowBox(&m_box)) {
    // Keeps the drop cap from leaving the text flow on the left. In print layout the margin of 280
    // may stick out and only the text is held back; otherwise the whole box is. A result of -50
    // moves the box 50 to the right.
    const int32_t outer = GetBoxOrigin(*holder, TRect{}, flow).x + flow->insets.left + (m_printLayout ? kDropCapMargin : 0);
    if (outer < 0) {
      holder->rect.left -= outer;
      holder->rect.right -= outer;
    }
  }
  first.Top = 0;
  first.BoxSlot = 0;
  first.LineNumber = 0;
  first.Box = holder;
  holder->lines.push_back(&first);
  if (!m_wrap) m_wrap = std::make_unique<TWrapContext>();
  m_wrap->Obstacles.push_back({holder->rect.left - m_box.insets.left, holder->rect.top - m_box.insets.top,
                               holder->rect.right - m_box.insets.left, holder->rect.bottom - m_box.insets.top});
  Rebreak(par, 1, width);
  return true;
}

// Relies on the lines being sorted by first character. With lines starting at 0, 40 and 85, a
// start of 40 gives index 1, and a start of 90 gives 3, the line count, which the caller takes as
// nothing left. A drop cap line is skipped because it sits in its own box.
int32_t TLinePlacer::FirstLineToPlace(TPar& par) const {
  const std::vector<TLine*>& lines = par.Lines();
  if (m_range.start.character == 0) return !lines.empty() && lines.front()->HasFlag(lfDropCap) ? 1 : 0;
  // Lines follow each other through the paragraph: a search keeps a long paragraph's pages cheap.
  const auto it = std::lower_bound(lines.begin(), lines.end(), m_range.start.character,
                                   [](const TLine* line, int32_t character) { return line->FirstChar < character; });
  return static_cast<int32_t>(it - lines.begin());
}

// Re-breaks as little as possible before placing: from the first line if note numbers changed or
// obstacles are present, otherwise from the first line whose stored limits no longer suit the
// width, and not at all if the lines still fit.
void TLinePlacer::RebreakFrom(TPar& par, int32_t first, int32_t width, bool rebroken) {
  std::vector<TLine*>& lines = par.Lines();
  if (first >= static_cast<int32_t>(lines.size())) return;
  // Copies, because this only checks the numbers; the page's own counters advance when a line is
  // really placed.
  int32_t footnote = m_page.nextFootnoteNumber;
  int32_t endnote = m_page.nextEndnoteNumber;
  if (UpdateNoteNumberMarks(par) || UpdateNoteNumbers(par, *lines[static_cast<size_t>(first)], footnote, endnote)) {
    Rebreak(par, first, width);
    return;
  }
  if (Wrap()) {
    // Lines broken a moment ago by PlaceParagraph already took these obstacles into account.
    if (!rebroken) Rebreak(par, first, width);
    return;
  }
  for (size_t k = static_cast<size_t>(first); k < lines.size(); ++k) {
    TLine& line = *lines[k];
    // Pieces made for wrapping and pictures fitted to the room depend on more than the width, so
    // they are not reused even when the width matches.
    if (line.RightLimit != width || line.HasFlag(lfWrapPiece) || line.HasFlag(lfFitPicture)) {
      Rebreak(par, static_cast<int32_t>(k), width);
      return;
    }
    // Without obstacles a line has no position of its own and must follow the fill position again.
    line.Flags &= ~uint32_t{lfFixedTop};
  }
}

// Places the floating shapes anchored in this line's characters that the page does not have yet.
// Text already set may lie under such a shape, so success stops the fill and asks for a new
// layout. Shapes already on the page are passed over, which keeps the repeated layout from asking
// again.
bool TLinePlacer::PlaceAnchoredShapes(const TLine& line) {
  bool placed = false;
  for (TShape* shape : line.Par->AnchoredShapes()) {
    if (!shape->IsFloating() || shape->IsRemoved()) continue;
    const std::vector<TShape*>& onPage = m_page.floatingShapes;
    if (std::find(onPage.begin(), onPage.end(), shape) != onPage.end()) continue;
    if (shape->AnchorChar() < line.FirstChar || shape->AnchorChar() >= LineEnd(line)) continue;
    PlaceFloatingShape(*shape, m_box, line, m_parTop);
    placed = true;
  }
  if (placed) {
    // The page is laid out again with the new obstacle.
    m_result |= frRelayout | frNothingPlaced;
    m_stop = true;
  }
  return placed;
}

// Makes the box tall enough for the line, or decides that the line may overflow. False means it
// belongs in the next column, and the caller stops.
bool TLinePlacer::MakeRoom(TPar& par, TLine& line, bool lastOfPar) {
  const int32_t top = line.HasFlag(lfFixedTop) ? line.Top : m_box.fillPos;
  // A top of 13000 and a height of 300 in an inner height of 13200 lack 100.
  const int32_t missing = top + line.Height - m_box.InnerHeight();
  if (missing <= 0) return true;
  const bool loneBreak = IsLoneBreakLine(line);
  // Only the column's first line is forced in: forcing every line of a paragraph that began at
  // the column top would pile a long paragraph below the page end.
  const bool firstInColumn = m_atColumnTop && IsEmptyTree(m_box);
  if (Grow(m_box, missing, firstInColumn || loneBreak || m_headerFooter)) return true;
  // These boxes cannot send text on to another column, so the line is accepted even though it
  // overflows.
  if (m_headerFooter || m_box.HasFlag(bfHiddenCell) || m_box.HasFlag(bfRowEnd)) return true;
  if (loneBreak && !m_balancing) return true;
  // A last line that overflows by its space after alone stays above the footer.
  if (lastOfPar && m_box.story == 0 && !m_inCell && m_printLayout && !m_balancing && IsAtPageBottom(m_box) &&
      missing <= par.effectiveSpaceAfter) {
    // With 100 missing and a space after of 160, only blank space crosses the limit. The line is
    // accepted whether or not this growth succeeds.
    Grow(m_box, missing, false);
    return true;
  }
  return false;
}

// Adds the line to the box. A paragraph that is just a section break is drawn at the end of the
// previous line instead of below it, and so uses no height.
void TLinePlacer::PlaceLine(TPar& par, TLine& line) {
  const bool attach = m_printLayout && IsSectionBreakOnly(par) && !m_box.lines.empty();
  if (attach) {
    TLine& before = *m_box.lines.back();
    before.Flags |= lfJoinsNextRow;
    line.Flags |= lfOnPreviousRow;
    line.Top = before.Top;
    par.effectiveSpaceAfter = 0;
    par.effectiveSpaceBefore = IsFirstTextLine(before) && before.Index == 0 ? before.Par->effectiveSpaceBefore : 0;
    const int32_t start = before.Positions.empty() ? 0 : before.Positions.back();
    // A start and an end position are both needed: after a line ending at 3000 the break covers
    // 3000 to at least 3150.
    if (line.Positions.size() < 2) line.Positions.Resize(2);
    line.Positions.Set(0, start);
    line.Positions.Set(line.Positions.size() - 1, std::max(line.Positions.back(), start + kAttachedBreakWidth));
    // The positions were just changed, so widths measured for the screen from the old ones no
    // longer hold.
    line.Flags &= ~uint32_t{lfScreenWidthsValid};
  } else {
    if (!line.HasFlag(lfFixedTop)) line.Top = m_box.fillPos;
    m_box.fillPos = line.Top + line.Height;
  }
  line.Box = &m_box;
  // Must be read before the line is added, while the size still equals the line's index in the
  // box.
  line.BoxSlot = static_cast<uint16_t>(m_box.lines.size());
  m_box.lines.push_back(&line);
  line.Flags |= lfShadeFields;
  line.LineNumber = m_numberingSection ? LineNumberOf(par, line) : 0;
}

// The first piece of the row before the line that carries a number: earlier in the paragraph,
// else back over earlier paragraphs, tables and hidden text skipped.
const TLine* TLinePlacer::PreviousNumberedRow(const TPar& par, TLine& line) const {
  // A row split by wrapping has several pieces and only its first one is numbered. The result may
  // still have number 0, which LineNumberOf checks.
  if (line.Index > 0) return &FirstPieceOfRow(*const_cast<TPar&>(par).Lines()[static_cast<size_t>(line.Index - 1)]);
  for (int32_t p = par.GetIndex() - 1; p >= 0 && m_doc.StoryOfPar(p) == TStory::Main; --p) {
    TPar& earlier = m_doc.Par(p);
    if (InTable(earlier) || IsParHidden(m_doc, p)) continue;
    const std::vector<TLine*>& lines = earlier.Lines();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
      if ((*it)->Box && (*it)->LineNumber > 0) return *it;
  }
  return nullptr;
}

// Returns 0 for lines that show no number: paragraphs that opt out, lone section breaks and the
// later pieces of a wrapped row. Otherwise it continues from the previous numbered row, so lines
// must be placed in order.
int32_t TLinePlacer::LineNumberOf(const TPar& par, TLine& line) const {
  if (GetParProp(par.Format(), ppNoLineNumbers) != 0 || IsSectionBreakOnly(par)) return 0;
  if (line.HasFlag(lfWrapPiece) && !line.HasFlag(lfFirstPiece)) return 0;
  const TLineNumbering& numbering = m_numberingSection->lineNumbering;
  const TLine* previous = PreviousNumberedRow(par, line);
  if (!previous || previous->LineNumber <= 0) return numbering.start;
  // Restart 0 begins again on each page: if the previous row is on another page, or in no box,
  // this line takes the start value.
  if (numbering.restart == 0 && (!previous->Box || previous->Box->page != m_box.page)) return numbering.start;
  // Restart 1 begins again with the section. In the remaining cases counting goes on, so a row
  // after number 14 gets 15.
  if (numbering.restart == 1 && previous->Par->GetIndex() < m_numberingSection->firstPar) return numbering.start;
  return previous->LineNumber + 1;
}

// Fills the footnote area of the line's column with the note text. The line must already be in its
// box, since both share the column's height. NotPlaced leaves it to the caller to take the line
// back; Partly means the rest of the note is still to come.
TNotePlacement TLinePlacer::PlaceFootnotes(TLine& line, TField* reference) {
  if (!reference) return TNotePlacement::Placed;
  // Drafts set no notes under the text and only keep the counter moving; the maximum prevents it
  // from going back.
  if (!m_printLayout) {
    m_page.nextFootnoteNumber = std::max(m_page.nextFootnoteNumber, reference->noteNumber + 1);
    return TNotePlacement::Placed;
  }
  CollectLineNotes(line, TNoteKind::Footnote, m_page.pendingFootnotes);
  // Taken once the note is pending: at the column top only its placement is undone, and the
  // note waits for the next column.
  TSnapshotMark topMark;
  if (m_atColumnTop) topMark.Take(m_page);
  TBox* column = FindColumnBox(&m_box);
  bool fits = column && m_page.pendingFootnotes && !m_page.pendingFootnotes->IsEmpty();
  TBox* area = fits ? &GetStoryArea(*column, static_cast<uint8_t>(TStory::Footnotes)) : nullptr;
  // An untouched area has no children and no top inset, so the separator's room is added once per
  // column, not once per note.
  if (area && area->children.empty() && area->insets.top == 0) {
    // Room for the separator line above the first note.
    fits = Grow(*area, kFootnoteSeparatorHeight, false);
    if (fits) area->insets.top = kFootnoteSeparatorHeight;
  }
  bool complete = true;
  if (fits) {
    const uint8_t result = FillBox(*area, m_page.pendingFootnotes->Current());
    fits = (result & frNothingPlaced) == 0;
    complete = (result & frComplete) != 0;
  }
  if (!fits) {
    // Does nothing away from the column top, where no mark was taken; there the caller restores
    // its own snapshot, which covers the line as well.
    topMark.Restore(m_page);
    topMark.Drop(m_page);
    return TNotePlacement::NotPlaced;
  }
  topMark.Drop(m_page);
  m_page.nextFootnoteNumber = reference->noteNumber + 1;
  return complete ? TNotePlacement::Placed : TNotePlacement::Partly;
}

// Tells whether the placed line ends the fill, and records why. Section breaks count in every
// view, while page and column breaks and a fitted picture alone on its line count only in print
// layout.
bool TLinePlacer::LineEndsLayout(const TLine& line) {
  if (m_printLayout && line.HasFlag(lfPageBreakKept)) {
    m_result |= frPageBreak;
    return true;
  }
  const char16_t last = LineChar(line, line.CharCount - 1);
  if (LineEndsWithSectionBreak(line)) m_result |= frSectionBreak;
  else if (m_printLayout && last == scColumnBreak) m_result |= frColumnBreak;
  else if (m_printLayout && last == scPageBreak) m_result |= frPageBreak;
  else if (m_printLayout && IsLoneFitPictureLine(line)) m_result |= frPageBreak;
  return (m_result & kFillBreakBits) != 0;
}

// Places as much of one paragraph as fits, starting at the range's start, and moves that start
// past what was placed. Lines are brought up to date first; then each is tried in turn, and if
// room runs out the keep-lines rules decide how much of the paragraph stays.
void TLinePlacer::PlaceParagraph(int32_t parIndex) {
  TPar& par = m_doc.Par(parIndex);
  par.CacheIndex(parIndex);
  if (BreakBefore(par, parIndex)) return;
  int32_t rightIndent = GetParProp(par.Format(), ppRightIndent);
  // Drafts do not let text run past the right edge. For a box width of 9000 and an indent of -300,
  // print layout breaks at 9300 and a draft at 9000.
  if (rightIndent < 0 && !m_printLayout) rightIndent = 0;
  const int32_t width = GetBoxLineWidth(m_box, parIndex) - rightIndent;
  const bool fromStart = m_range.start.character == 0;
  m_parTop = m_box.fillPos;

  // A paragraph continued from an earlier box keeps the spacing it had, so the comparison below
  // does not force its placed lines to be broken again.
  TParSpacing spacing{par.effectiveSpaceBefore, par.effectiveSpaceAfter};
  if (fromStart) {
    TSpacingPlace place;
    place.inCell = m_inCell;
    place.atColumnTop = m_atColumnTop;
    place.boxLastLine = m_box.lines.empty() ? nullptr : m_box.lines.back();
    if (const TBox* flow = FindTextFlowBox(&m_box))
      if (const TLine* last = GetLastBoxLine(*flow, StoryBit(m_box.story))) place.afterTable = InTable(*last->Par);
    spacing = ComputeParSpacing(m_doc, parIndex, place);
  }

  const bool endsInside = m_range.end.paragraph == parIndex && m_range.end.character < par.CharCount();
  if (endsInside) {
    par.SetFlags(pfForcedBreak);
    m_context.SetForcedBreakIndex(m_range.end.character);
    std::vector<TLine*>& lines = par.Lines();
    // No real width equals this value, so RebreakFrom will break these lines anew. If the range
    // ends at character 60, a line covering 40 to 85 is marked and one ending at 40 is left alone.
    for (auto it = lines.rbegin(); it != lines.rend() && LineEnd(**it) > m_range.end.character; ++it)
      (*it)->RightLimit = static_cast<int32_t>(0x80000000);
  }

  NormalizeParContent(par);
  const bool hasDropCap = par.HasFlag(pfDropCap) && fromStart;
  const bool spacingChanged = par.effectiveSpaceBefore != spacing.before || par.effectiveSpaceAfter != spacing.after;
  bool rebroken = false;
  if (spacingChanged || !par.HasFlag(pfLinesValid) || hasDropCap) {
    par.effectiveSpaceBefore = spacing.before;
    par.effectiveSpaceAfter = spacing.after;
    Rebreak(par, 0, width);
    par.SetFlags(pfLinesValid);
    rebroken = true;
    const TLine* first = par.Lines().empty() ? nullptr : par.Lines().front();
    // Breaking may have been done with an outdated note number; a new one can change the width of
    // its mark, so the lines are broken once more.
    int32_t footnote = m_page.nextFootnoteNumber;
    int32_t endnote = m_page.nextEndnoteNumber;
    if (first && (first->FootnoteRef || first->EndnoteRef) && UpdateNoteNumbers(par, *first, footnote, endnote))
      Rebreak(par, 0, width);
  }
  if (hasDropCap && !par.Lines().empty() && par.Lines().front()->HasFlag(lfDropCap)) {
    if (!PlaceDropCap(par, width)) {
      m_stop = true;
      // The flag concerns this call only and is cleared on both ways out, here and after the last
      // re-breaking below.
      par.ClearFlags(pfForcedBreak);
      return;
    }
  }
  if (TPar* label = par.ListLabel()) label->CacheIndex(parIndex);

  int32_t first = FirstLineToPlace(par);
  if (!hasDropCap) RebreakFrom(par, first, width, rebroken);
  par.ClearFlags(pfForcedBreak);
  std::vector<TLine*>& lines = par.Lines();
  const auto lineCount = static_cast<int32_t>(lines.size());
  if (first >= lineCount) {
    // Nothing is left in this paragraph, for example when it consists of the drop cap alone.
    // Without moving on, Run would call for the same paragraph again.
    m_range.start = {parIndex + 1, 0};
    return;
  }
  int32_t last = lineCount - 1;
  if (m_range.end.paragraph == parIndex) {
    for (int32_t k = first; k < lineCount; ++k)
      if (LineEnd(*lines[static_cast<size_t>(k)]) >= m_range.end.character) {
        // The last line to place is the one that reaches the range's end; later lines are outside
        // the range.
        last = k;
        break;
      }
  }

  const TKeepLinesPar keep{lineCount, first, last, GetParProp(par.Format(), ppWidowControl) != 0,
                           GetParProp(par.Format(), ppKeepLinesTogether) != 0, m_atColumnTop,
                           m_printLayout && lineCount > 1 && !m_headerFooter};
  TSnapshotMark orphan;
  TSnapshotMark widow;
  int32_t lastPlaced = first - 1;
  bool outOfRoom = false;
  const int32_t from = hasDropCap ? 0 : first;
  for (int32_t k = from; k <= last && !m_stop; ++k) {
    TLine& line = *lines[static_cast<size_t>(k)];
    if (PlaceAnchoredShapes(line)) break;
    if (hasDropCap && k == 0) continue;  // placed in its own box
    // Left over from an earlier layout; PlaceLine sets them again where a section break is
    // attached.
    line.Flags &= ~uint32_t{lfJoinsNextRow | lfOnPreviousRow};
    TField* footnote = line.FootnoteRef;
    // The drop cap line does not pass through PlaceFootnotes, so its note is handled with the line
    // beside it, unless that line has a note of its own.
    if (!footnote && k == 1 && lines.front()->HasFlag(lfDropCap)) footnote = lines.front()->FootnoteRef;
    // A fitted picture does not share the page with lines above it: the break is made before it
    // here, and after it in LineEndsLayout.
    if (m_printLayout && IsLoneFitPictureLine(line) && !m_box.lines.empty()) {
      m_result |= frPageBreak;
      m_stop = true;
      break;
    }
    // Both snapshots are taken before the line changes the page, so restoring one removes this
    // line and all that followed.
    if (TakesOrphanSnapshot(keep, k)) orphan.Take(m_page);
    if (TakesWidowSnapshot(keep, k)) widow.Take(m_page);
    TSnapshotMark noteMark;
    if (m_printLayout && footnote) noteMark.Take(m_page);
    const bool attached = m_printLayout && IsSectionBreakOnly(par) && !m_box.lines.empty();
    if (!attached && !MakeRoom(par, line, k == lineCount - 1)) {
      noteMark.Drop(m_page);
      outOfRoom = true;
      m_stop = true;
      break;
    }
    PlaceLine(par, line);
    const TNotePlacement notes = PlaceFootnotes(line, footnote);
    if (notes == TNotePlacement::NotPlaced && !m_atColumnTop) {
      // The line goes to the next column with its note.
      noteMark.Restore(m_page);
      noteMark.Drop(m_page);
      outOfRoom = true;
      m_stop = true;
      break;
    }
    noteMark.Drop(m_page);
    if (TField* endnote = line.EndnoteRef) m_page.nextEndnoteNumber = endnote->noteNumber + 1;
    lastPlaced = k;
    m_range.start = k == lineCount - 1 ? TTextPos{parIndex + 1, 0} : TTextPos{parIndex, LineEnd(line)};
    // Passing the last paragraph would put the start behind the end; setting them equal makes the
    // range empty, which Run reads as complete.
    if (m_range.start.paragraph > m_range.end.paragraph) m_range.start = m_range.end;
    if (notes != TNotePlacement::Placed) {
      // The line stays; its note, or the rest of it, continues in the next column.
      outOfRoom = true;
      m_stop = true;
    }
    if (LineEndsLayout(line)) m_stop = true;
  }

  // Applies only when room ran out. A stop caused by a break or a newly placed shape leaves the
  // lines where they are.
  if (outOfRoom) {
    switch (DecideKeepLines(keep, widow.Taken(), orphan.Taken(), lastPlaced)) {
      case TKeepLinesAction::Keep: break;
      case TKeepLinesAction::MoveLastTwo:
        widow.Restore(m_page);
        // The snapshot restores the page but not the range, so the start is moved back by hand.
        // With six lines of which the last did not fit, the next column begins with the fifth.
        m_range.start = {parIndex, lines[static_cast<size_t>(lineCount - 2)]->FirstChar};
        break;
      case TKeepLinesAction::MoveWhole:
        orphan.Restore(m_page);
        m_range.start = {parIndex, 0};
        break;
    }
  }
  // Dropped on every path that reaches the end, since a mark left behind would stay in the page's
  // snapshot list.
  widow.Drop(m_page);
  orphan.Drop(m_page);
}

}  // namespace

// The range is changed in place: on return its start is the first character still to be placed.
uint8_t FillBoxLines(TBox& box, TTextRange& range) { return TLinePlacer(box, range).Run(); }

// Climbs from the box through its story area, column and section part to the page, and requires
// each to be the last child of its parent. The one exception is a header and footer part, which
// may follow the section part. A missing parent at any level gives false.
bool IsAtPageBottom(const TBox& box) {
  const TBox* area = box.parent;
  if (!area || area->children.empty() || area->children.back() != &box) return false;
  const TBox* column = area->parent;
  if (!column || column->children.empty() || column->children.back() != area) return false;
  const TBox* part = column->parent;
  if (!part || !part->HasFlag(bfSectionPart)) return false;
  const TBox* page = part->parent;
  if (!page || page->children.empty()) return false;
  const std::vector<TBox*>& parts = page->children;
  if (parts.back() == part) return true;
  return parts.size() >= 2 && parts[parts.size() - 2] == part && parts.back()->story == static_cast<uint8_t>(TStory::HeadersFooters);
}
