/*
 * Shows the document's headings as a tree that can be clicked, collapsed and dragged.
 * BuildDocMapItems collects the headings, Rebuild lists the visible ones in m_rows, and painting
 * and hit tests work on those rows. m_rows holds indexes into m_items, so a heading that is too
 * deep or sits under a collapsed one stays an item without a row. Selection and collapse marks
 * live on the paragraphs and outlast an item list. After marks change, Rebuild must run before the
 * rows are used again. A press just arms a gesture; the release settles whether it was a click or
 * a drag.
 */
#include "controls/Headings.h"

#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QGuiApplication>
#include <algorithm>
#include <cstdlib>
#include <unordered_set>

#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "base/ServiceBitmap.h"
#include "base/ShellServices.h"
#include "base/StyleSheet.h"
#include "controls/CommandBarMetrics.h"
#include "controls/ControlCursors.h"
#include "controls/InterfaceColors.h"
#include "controls/ThemeableCtrls.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TemporaryShow.h"
#include "document/model/CaretAttributes.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/OutlineLevel.h"
#include "document/ops/ParagraphOperations.h"
#include "document/ops/Refresh.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/SystemColors.h"
#include "platform/ui/Application.h"
#include "platform/ui/Capture.h"
#include "platform/ui/Overlay.h"
#include "platform/ui/SystemFonts.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowTimers.h"


const std::u16string kTextlessHeading = u"(heading without text)";
const std::u16string kNoHeadingInDocument = u"<No heading in document>";

namespace {

constexpr int kMargin96 = 3;
constexpr int kIndent96 = 22;
constexpr int kBox96 = 9;
constexpr int kFrame = 2;
constexpr int32_t kDeleteHeadingsFlags = 256;

int32_t Margin() { return ScaleToScreen(kMargin96); }
int32_t Indent() { return ScaleToScreen(kIndent96); }
// Odd, so the bars of plus and minus sit in its middle.
int32_t BoxSize() {
  const int32_t size = ScaleToScreen(kBox96);
  return size % 2 == 0 ? size + 1 : size;
}

// Levels count from 0 and this is the deepest one shown, so a value of 2 shows three levels of
// headings.
int32_t MapLevels() { return std::clamp(ViewOptions().documentMapLevels, 0, 8); }

std::u16string HeadingText(const TPar& par) {
  const TParText text = GetParText(par);
  std::u16string shown;
  for (char16_t c : text.Text()) {
    if (c == u'\t') shown += u' ';
    else if (c >= u' ') shown += c;
  }
  while (!shown.empty() && shown.back() == u' ') shown.pop_back();
  return shown.empty() ? kTextlessHeading : shown;
}

platform::TPoint PointOf(const QMouseEvent* event) {
  return {static_cast<int32_t>(event->position().x()), static_cast<int32_t>(event->position().y())};
}

}  // namespace

// ---- Items

bool TDocMapItem::IsCollapsed() const {
  const int32_t mark = GetParProp(par->Format(), ppCollapsed);
  // A paragraph without the property counts as expanded.
  return mark != kUnsetProp && mark != 0;
}
// The selection is a flag on the paragraph, not on the item, so a newly built item list shows the
// same headings selected.
bool TDocMapItem::IsSelected() const { return (par->Flags() & kParMapSelected) != 0; }
void TDocMapItem::SetSelected(bool selected) const {
  if (selected) par->SetFlags(kParMapSelected);
  else par->ClearFlags(kParMapSelected);
}

// Finds the last heading of a shown level at or before the paragraph. With headings of level 0, 1
// and 0 at paragraphs 4, 9 and 12, paragraph 10 gives item 1, or item 0 when just level 0 is
// shown. The result is -1 when no heading qualifies.
int32_t TDocMapItems::HeadingOfParagraph(int32_t par) const {
  const int32_t levels = MapLevels();
  int32_t found = -1;
  for (int32_t i = 0; i < Count(); ++i) {
    const TDocMapItem& item = (*this)[i];
    // Text before the first heading belongs to it, when it is shown.
    if (item.parIndex > par && i > 0) break;
    if (item.level <= levels) found = i;
  }
  return found;
}

int32_t TDocMapItems::SelectedCount() const {
  int32_t count = 0;
  for (const auto& item : items) count += item->IsSelected();
  return count;
}

void TDocMapItems::ClearSelection() const {
  for (const auto& item : items) item->SetSelected(false);
}

std::unique_ptr<TDocMapItems> BuildDocMapItems(TDoc& doc, const TDocMapItems* previous) {
  auto list = std::make_unique<TDocMapItems>();
  // The scroll position is carried over so that a refreshed map does not jump; the current heading
  // is left for Rebuild to set.
  if (previous != nullptr) {
    list->horizontalScroll = previous->horizontalScroll;
    list->topIndex = previous->topIndex;
  }
  const int32_t last = doc.StoryLastPar(TStory::Main);
  for (int32_t par = doc.StoryFirstPar(TStory::Main); par <= last; ++par) {
    const int32_t level = OutlineLevelOf(doc, par);
    // Headings deeper than the map shows are collected as well, because commands on a collapsed
    // heading must reach them. Rebuild leaves them out of the rows.
    if (level >= kBodyTextLevel) continue;
    auto item = std::make_unique<TDocMapItem>();
    // The item borrows the paragraph, so the list has to be rebuilt before it is used after
    // paragraphs have been removed.
    item->par = &doc.Par(par);
    item->parIndex = par;
    item->level = level;
    item->newLevel = level;
    item->text = HeadingText(doc.Par(par));
    list->items.push_back(std::move(item));
  }
  return list;
}

// ---- Hint window

// The text of the row hint, painted opaque in the hint colours.
class TDocMapHintText : public platform::ui::TCustomControl {
 public:
  TDocMapHintText(QWidget* parent, const TDocMap& map) : TCustomControl(parent), m_map(map) {}
  std::u16string text;

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) override {
    platform::TCanvasFont font;
    font.face = m_map.FontFace;
    font.color = platform::SystemColor(platform::TSystemColor::InfoText);
    canvas.SetFont(font);
    const uint32_t background = platform::SystemColor(platform::TSystemColor::InfoBackground);
    canvas.FillRect({0, 0, width(), height()}, background);
    const int32_t textHeight = canvas.TextExtent(u"Ag").height;
    // The extra pixel makes up for the hint window starting one pixel above the row, so the hint's
    // text lies at the same height as the text it covers.
    canvas.TextOut(2, (m_map.RowHeight() - textHeight) / 2 + 1, text);
  }

 private:
  const TDocMap& m_map;
};

TDocMapHintWindow::TDocMapHintWindow(TDocMap& map)
    : TNonActivatingPopup(&map), m_text(new TDocMapHintText(this, map)) {}

void TDocMapHintWindow::ActivateHint(const platform::TRect& screenRect, const std::u16string& text) {
  // Has to be taken before setGeometry, which changes the width it compares with.
  const bool sameWidth = isVisible() && width() == screenRect.Width();
  m_text->text = text;
  setGeometry(screenRect.left, screenRect.top, screenRect.Width(), screenRect.Height());
  m_text->setGeometry(0, 0, screenRect.Width(), screenRect.Height());
  m_screenRect = screenRect;
  if (!isVisible()) ShowAt({screenRect.left, screenRect.top});
  // A new width brings a repaint with it. At an unchanged width nothing else asks for one, and the
  // text of the previous row would stay visible.
  if (sameWidth) m_text->InvalidateAll();
}

const std::u16string& TDocMapHintWindow::Text() const { return m_text->text; }

// ---- The map

TDocMap::TDocMap(QWidget* owner)
    : TCustomControl(owner),
      FontFace(platform::ui::SystemFontFace(platform::ui::TSystemFont::Caption)),
      m_rowHeight(PanelItemHeight()),
      m_horizontalBar(new TScrollBarEx(this, false)),
      m_verticalBar(new TScrollBarEx(this, true)) {
  // Without tracking Qt sends moves just while a button is held, and the link cursor, the previews
  // and the row hint depend on plain hovering.
  setMouseTracking(true);
  m_horizontalBar->hide();
  m_verticalBar->hide();
  m_horizontalBar->OnChange = [this](TScrollBarEx& bar) { ScrollBarChange(bar); };
  m_verticalBar->OnChange = [this](TScrollBarEx& bar) { ScrollBarChange(bar); };
  SetWheelTarget(this, m_verticalBar);
}

// The timer's callback uses this object, so it must not outlive it.
TDocMap::~TDocMap() { platform::ui::KillTimer(this, kAutoScrollTimer); }

// isHidden reads the bar's own state. isVisible would also be false while the window around the
// map is not shown, and the scroll offset would be lost for measuring.
int32_t TDocMap::HorizontalScroll() const { return !m_horizontalBar->isHidden() ? m_horizontalBar->Position() : 0; }

int32_t TDocMap::TextLeft(int32_t level) const {
  // Half an indent is taken back to leave room for the box before the text. With an indent of 22
  // and a margin of 3, level 0 starts at 14 and level 1 at 36, less the scroll offset.
  return (level + 1) * Indent() + Margin() - Indent() / 2 - HorizontalScroll();
}

int32_t TDocMap::TopIndex() const { return m_items->topIndex; }

int32_t TDocMap::TextWidth(const std::u16string& text) const {
  platform::TCanvas& canvas = ServiceBitmap().DC();
  // The measuring canvas is shared, so the scope puts its font back afterwards.
  platform::TCanvasStateScope scope(canvas);
  platform::TCanvasFont font;
  font.face = FontFace;
  canvas.SetFont(font);
  return canvas.TextExtent(text).width;
}

// Gives window pixels, whereas item.row is in unscrolled map pixels. The level is passed
// separately so that a row can be drawn at the level a drag would give it.
platform::TRect TDocMap::RowTextRect(int32_t row, int32_t level) const {
  const TDocMapItem& item = (*m_items)[m_rows[static_cast<size_t>(row)]];
  const int32_t left = TextLeft(level);
  const int32_t top = (row - TopIndex()) * m_rowHeight + Margin();
  return {left, top, left + item.row.Width(), top + m_rowHeight};
}

int32_t TDocMap::InnerRight() const {
  return width() - (!m_verticalBar->isHidden() ? m_verticalBar->Thickness() : 0) - kFrame;
}
int32_t TDocMap::InnerBottom() const {
  return height() - (!m_horizontalBar->isHidden() ? m_horizontalBar->Thickness() : 0) - kFrame;
}

bool TDocMap::OnScrollBars(platform::TPoint point) const {
  for (const TScrollBarEx* bar : {m_horizontalBar, m_verticalBar})
    if (!bar->isHidden() && bar->geometry().contains(point.x, point.y)) return true;
  return false;
}

// Looks at the height alone; callers test x themselves. With a margin of 3, rows of 18 and top row
// 5, y = 40 gives 37 / 18 = 2 and so row 7. Above the first row or below the last the answer is
// -1.
int32_t TDocMap::RowAt(platform::TPoint point) const {
  if (point.y < Margin()) return -1;
  const int32_t row = (point.y - Margin()) / m_rowHeight + TopIndex();
  return row < static_cast<int32_t>(m_rows.size()) ? row : -1;
}

// Recomputes all that depends on marks and levels, in a fixed order: the current item, the rows,
// their rectangles, the scroll bars, the top row and the selection. The argument is an item index,
// not a row; it is capped to the list, and -1 means no current heading.
void TDocMap::Rebuild(int32_t current) {
  m_rebuildPending = false;
  TDocMapItems& items = *m_items;
  current = std::min(current, items.Count() - 1);
  // The outermost collapsed ancestor stands for a hidden current heading.
  if (current >= 0 && items[current].level > 0) {
    // Walks up through the ancestors, each of a lower level than the one before. For levels 0, 1,
    // 2, 2 with the last one current, item 2 is passed over, then items 1 and 0 are tested; if
    // both are collapsed, item 0 wins because it is tested last.
    int32_t deepest = items[current].level - 1;
    for (int32_t i = current - 1; i >= 0; --i) {
      if (items[i].level > deepest) continue;
      if (items[i].IsCollapsed()) current = i;
      if (items[i].level == 0) break;
      deepest = items[i].level - 1;
    }
  }
  items.current = current;

  const int32_t levels = MapLevels();
  // A heading that is too deep is skipped by itself, while a collapsed one takes everything deeper
  // after it along. Levels 0 (collapsed), 1, 2, 0 give the rows 0 and 3.
  m_rows.clear();
  for (int32_t i = 0; i < items.Count();) {
    if (items[i].level > levels) {
      ++i;
      continue;
    }
    m_rows.push_back(i);
    const int32_t level = items[i].level;
    const bool collapsed = items[i].IsCollapsed();
    ++i;
    if (collapsed)
      while (i < items.Count() && items[i].level > level) ++i;
  }
  for (size_t r = 0; r < m_rows.size(); ++r) {
    TDocMapItem& item = items[m_rows[r]];
    const int32_t left = (item.level + 1) * Indent() + Margin() - Indent() / 2;
    const int32_t top = static_cast<int32_t>(r) * m_rowHeight + Margin();
    // The four extra pixels leave two on either side of the text, which PaintRow starts two pixels
    // in.
    item.row = {left, top, left + TextWidth(item.text) + 4, top + m_rowHeight};
  }
  // Needs the row rectangles for the content width, and sets m_availableHeight, which the page
  // size below is computed from.
  UpdateScrollBars(width(), height());

  const int32_t rowCount = static_cast<int32_t>(m_rows.size());
  if (current != -1 && rowCount > 0) {
    // Scrolls no further than needed to bring the current heading into view: first up while the
    // top row lies after it, then down while the last row of the page lies before it. With 20
    // plain rows, 5 to a page, top row 3 and current row 12, the top moves to 8.
    int32_t top = std::min(items.topIndex, rowCount - 1);
    while (top >= 1 && m_rows[static_cast<size_t>(top)] > current) --top;
    const int32_t perPage = std::max(1, m_availableHeight / m_rowHeight);
    const int32_t largestTop = std::max(0, rowCount - perPage);
    while (top < largestTop && m_rows[static_cast<size_t>(std::min(rowCount - 1, top + perPage - 1))] < current) ++top;
    items.topIndex = std::max(0, top);
  }
  if (current != -1) {
    const int32_t selected = items.SelectedCount();
    // Something is selected whenever there is a current heading. A single selection follows the
    // caret, while a selection of several headings is left alone when the caret moves.
    if (selected == 0) {
      items[current].SetSelected(true);
    } else if (selected == 1 && UpdatingFromCaret) {
      items.ClearSelection();
      items[current].SetSelected(true);
    }
  }
  // While the flag is set, ScrollBarChange ignores position changes made by the map itself, so
  // they cannot overwrite the stored scroll values.
  m_updatingBars = true;
  m_horizontalBar->SetPosition(items.horizontalScroll);
  m_updatingBars = false;
  SetTopIndex(items.topIndex);
  InvalidateAll();
}

void TDocMap::SetTopIndex(int32_t row) {
  const int32_t perPage = std::max(1, m_availableHeight / m_rowHeight);
  const int32_t rowCount = static_cast<int32_t>(m_rows.size());
  // Keeps the last page full: 20 rows at 5 to a page allow a top row of at most 15. When
  // everything fits, the top row is 0.
  row = std::clamp(row, 0, std::max(0, rowCount - perPage));
  m_items->topIndex = row;
  m_updatingBars = true;
  if (!m_verticalBar->isHidden()) m_verticalBar->SetPosition(row);
  m_updatingBars = false;
  InvalidateAll();
}

void TDocMap::UpdateScrollBars(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  m_updatingBars = true;
  int32_t content = 0;
  for (int32_t index : m_rows) content = std::max(content, (*m_items)[index].row.right);
  if (m_rows.empty()) content = TextWidth(kNoHeadingInDocument) + 4;
  m_contentWidth = content + Margin() + kFrame;
  const int32_t barWidth = m_verticalBar->Thickness();
  const int32_t barHeight = m_horizontalBar->Thickness();
  bool horizontal = width < m_contentWidth;
  m_availableHeight = height - (horizontal ? barHeight : 0) - 6;
  const bool vertical = m_availableHeight < static_cast<int32_t>(m_rows.size()) * m_rowHeight;
  // The vertical bar takes width and can thereby force the horizontal one. At width 200, content
  // 195 fits until a bar 17 wide leaves 183; then the horizontal bar is needed too and takes its
  // share of the height.
  if (vertical && !horizontal && width - barWidth < m_contentWidth) {
    horizontal = true;
    m_availableHeight -= barHeight;
  }
  if (horizontal) {
    const bool wasHidden = m_horizontalBar->isHidden();
    const int32_t page = width - (vertical ? barWidth : 0);
    m_horizontalBar->Max = m_contentWidth;
    m_horizontalBar->PageSize = page;
    m_horizontalBar->SmallChange = Indent();
    m_horizontalBar->LargeChange = page * 9 / 10;
    m_horizontalBar->setGeometry(kFrame, height - barHeight - kFrame, width - (vertical ? barWidth : 0) - 4, barHeight);
    // A bar that reappears would otherwise keep a position from its earlier range. Rebuild puts
    // the stored scroll value back afterwards.
    if (wasHidden) m_horizontalBar->SetPosition(0);
    m_horizontalBar->Recalculate();
    m_horizontalBar->InvalidateAll();
    m_horizontalBar->show();
  } else {
    m_horizontalBar->hide();
  }
  if (vertical) {
    const int32_t page = m_availableHeight / m_rowHeight;
    // The vertical bar counts in rows, the horizontal one in pixels.
    m_verticalBar->Max = static_cast<int32_t>(m_rows.size()) - 1;
    m_verticalBar->PageSize = page;
    m_verticalBar->LargeChange = page * 9 / 10;
    m_verticalBar->setGeometry(width - barWidth - kFrame, kFrame, barWidth, height - (horizontal ? barHeight : 0) - 4);
    m_verticalBar->Recalculate();
    m_verticalBar->InvalidateAll();
    m_verticalBar->show();
  } else {
    m_verticalBar->hide();
  }
  m_updatingBars = false;
}

void TDocMap::ScrollBarChange(TScrollBarEx& bar) {
  if (m_updatingBars) return;
  if (&bar == m_verticalBar) {
    m_items->topIndex = bar.Position();
  } else {
    // Stops the map from scrolling past its right edge: content of 300 pixels with a page of 200
    // allows 100. The corrected position is set under the flag so that this handler does not run
    // for it again.
    const int32_t most = std::max(0, m_contentWidth - bar.PageSize);
    if (bar.Position() > most) {
      m_updatingBars = true;
      bar.SetPosition(most);
      m_updatingBars = false;
    }
    m_items->horizontalScroll = bar.Position();
  }
  InvalidateAll();
}

// ---- Selected headings and the commands on them

bool TDocMap::EndsBody(int32_t par, bool anyBuiltInHeading) const {
  const int32_t levels = MapLevels();
  const int32_t styleIndex = GetParProp(Doc->Par(par).Format(), ppStyle);
  const TStyleList& styles = Doc->Styles();
  if (styles.IsValidIndex(styleIndex)) {
    const TStyle& style = styles[styleIndex];
    // A built-in heading number less one is its level, so number 1 compares as level 0. With
    // anyBuiltInHeading set, a heading style ends the body even when its level is deeper than the
    // map shows.
    if (style.IsHeading() && (anyBuiltInHeading || style.BuiltInId - 1 <= levels)) return true;
  }
  // Every shown row ends the body above it, whatever its style.
  return OutlineLevelOf(*Doc, par) <= levels;
}

// Returns the selected headings in document order, and for a collapsed one its whole subtree as
// well, since the user cannot see or select those rows. The inner loop moves the outer index on,
// so a sub-heading that is itself selected is not listed twice. The pointers belong to m_items and
// are valid as long as that list is.
std::vector<TDocMapItem*> TDocMap::GetSelectedHeadings() const {
  std::vector<TDocMapItem*> selected;
  const TDocMapItems& items = *m_items;
  for (int32_t i = 0; i < items.Count(); ++i) {
    TDocMapItem& item = items[i];
    if (!item.IsSelected()) continue;
    selected.push_back(&item);
    if (!item.IsCollapsed()) continue;
    while (i + 1 < items.Count() && items[i + 1].level > item.level) selected.push_back(&items[++i]);
  }
  return selected;
}

TFragmentPtr TDocMap::GetSelectedHeadingsFragment(bool withBody) const {
  TFragmentPtr fragment = NewCompoundFragment();
  fragment->SetCount(0);
  if (Doc == nullptr) return fragment;
  const int32_t last = Doc->StoryLastPar(TStory::Main);
  for (const TDocMapItem* item : GetSelectedHeadings()) {
    fragment->InsertRange(fragment->GetCount(), GetParRange(*Doc, item->parIndex));
    if (!withBody) continue;
    // The body runs up to the next paragraph that EndsBody accepts, so a heading directly followed
    // by another shown heading adds just itself.
    for (int32_t par = item->parIndex + 1; par <= last && !EndsBody(par, false); ++par)
      fragment->InsertRange(fragment->GetCount(), GetParRange(*Doc, par));
  }
  // With nothing selected the count is still set to one, so NormalizeFragments is not handed a
  // fragment without ranges.
  if (fragment->GetCount() == 0) fragment->SetCount(1);
  NormalizeFragments(*Doc, *fragment);
  return fragment;
}

void TDocMap::DeleteHeadings(bool withBody) {
  if (Doc == nullptr) return;
  TFragmentPtr fragment = GetSelectedHeadingsFragment(withBody);
  if (fragment->IsEmpty()) return;
  PerformOperation(*Doc, TOperationKind::DeleteRange,
                   TDeleteRangeArgs{.fragments = fragment.get(), .start = {}, .end = {}, .flags = kDeleteHeadingsFlags});
}

void TDocMap::HeadingsToBodyText() {
  if (Doc == nullptr) return;
  // Gathered before the change starts, so the set of paragraphs is fixed while their levels are
  // being altered.
  const std::vector<TDocMapItem*> headings = GetSelectedHeadings();
  TDoc& doc = *Doc;
  doc.BeginGuardedChange();
  TUndoHistory& history = doc.History();
  std::unique_ptr<TOperation> op = history.BeginOperation(unFormatParagraph);
  {
    TRecordingScope recording(history);
    for (auto item = headings.rbegin(); item != headings.rend(); ++item)
      SetOutlineLevel(doc, (*item)->parIndex, (*item)->parIndex, kBodyTextLevel);
  }
  // The braces above end the recording before the operation is handed over; CommitWhenRecorded
  // takes ownership of it.
  CommitWhenRecorded(doc, std::move(op));
  doc.EndGuardedChange();
}

void TDocMap::SelectHeadingsInDocument(bool withBody) {
  if (Doc == nullptr) return;
  TDoc& doc = *Doc;
  TFragmentPtr fragment = GetSelectedHeadingsFragment(withBody);
  // Runs before the fragment becomes the selection, and the notifications below follow the
  // assignment, so listeners find the new selection in place.
  ExpandCollapsedInFragment(doc, *fragment);
  doc.Selection().Assign(*fragment);
  fragment.reset();
  SelectionChanged(doc);
  ShellServices().InvalidateUserInterface();
  doc.Layout().SelectionChanged(doc);
  MoveCaretToSelectionStart(doc);
}

// A single heading that would leave the shown range refuses the whole shift. With levels 0 to 3
// shown and headings at 0 and 2, one step deeper is possible but one step up is not. The hidden
// sub-headings of a collapsed heading are tested as well.
bool TDocMap::CanShiftLevels(int32_t delta) const {
  const int32_t levels = MapLevels();
  for (const TDocMapItem* item : GetSelectedHeadings()) {
    const int32_t level = item->level + delta;
    if (level < 0 || level > levels) return false;
  }
  return true;
}

void TDocMap::ShiftLevels(int32_t delta) {
  if (Doc == nullptr) return;
  TDoc& doc = *Doc;
  const std::vector<TDocMapItem*> headings = GetSelectedHeadings();
  doc.BeginGuardedChange();
  TUndoHistory& history = doc.History();
  std::unique_ptr<TOperation> op = history.BeginOperation(unFormatParagraph);
  {
    TRecordingScope recording(history);
    for (const TDocMapItem* item : headings)
      SetOutlineLevel(doc, item->parIndex, item->parIndex, std::clamp(item->level + delta, 0, 8));
    TPostActions& post = doc.CurrentPostActions();
    // The operation carries the selection and caret as they are now, since a change of level moves
    // neither.
    post.selection->Assign(doc.Selection());
    post.caret = doc.caret;
  }
  CommitWhenRecorded(doc, std::move(op));
  doc.EndGuardedChange();
}

void TDocMap::SetCollapsedMark(const TDocMapItem& item, bool collapsed) {
  // More than a shortcut: the document's command flips the mark, so calling it on a heading
  // already in the wanted state would undo that state.
  if (item.IsCollapsed() == collapsed) return;
  if (Doc != nullptr) {
    ::ToggleCollapsed(*Doc, TextPosAt(item.parIndex, 0));
  } else {
    SetParProp(item.par->Format(), ppCollapsed, collapsed ? 1 : 0);
  }
}

// Changes the mark and nothing else; the caller has to run Rebuild before the rows are right
// again.
void TDocMap::ToggleCollapsed(const TDocMapItem& item) { SetCollapsedMark(item, !item.IsCollapsed()); }

void TDocMap::ExpandAll() {
  for (const auto& item : m_items->items) SetCollapsedMark(*item, false);
  Rebuild(m_items->current);
}

void TDocMap::CollapseAll() {
  for (const auto& item : m_items->items) {
    SetCollapsedMark(*item, true);
    // Selected sub-headings lose their rows here. With the selection empty, Rebuild selects the
    // outermost collapsed heading above the current one.
    item->SetSelected(false);
  }
  Rebuild(m_items->current);
}

// Writes the visible rows as text, one per line with a tab for each level: "A" at level 0 and "B"
// at level 1 give "A", a line break, a tab and "B". Collapsed and too deep headings are left out,
// as on the screen.
std::u16string TDocMap::MapText() const {
  if (m_rows.empty()) return kNoHeadingInDocument;
  std::u16string text;
  for (int32_t index : m_rows) {
    const TDocMapItem& item = (*m_items)[index];
    if (!text.empty() || index != m_rows.front()) text += u"\r\n";
    text.append(static_cast<size_t>(item.level), u'\t');
    text += item.text;
  }
  return text;
}

// ---- Mouse

void TDocMap::SetCursorNumber(int number) {
  m_cursor = number;
  SetControlCursorNumber(this, number);
}

// Splits a row into two targets: the box before the text expands or collapses, and the text
// selects and moves the caret there. Points beside both do nothing except settle a running
// preview.
void TDocMap::ClickAt(platform::TPoint point, bool doubleClick, TMapClickKeys keys) {
  if (Doc == nullptr) return;
  TDoc& doc = *Doc;
  if (doc.Navigation().show.state != 0) KeepTemporaryShow(doc, TKeepShow::CaretOnly);
  if (OnScrollBars(point)) return;
  const int32_t row = RowAt(point);
  if (row < 0) return;
  TDocMapItems& items = *m_items;
  const int32_t index = m_rows[static_cast<size_t>(row)];
  TDocMapItem& item = items[index];
  const int32_t left = TextLeft(item.level);
  const int32_t boxSize = BoxSize();
  // The same span PaintRow draws the box in. With the text at 36 and a box of 9 it is x 25 to 33.
  if (point.x >= left - boxSize - 2 && point.x < left - 2) {
    // The release that follows a double-click counts as a click of its own, so toggling here too
    // would undo one of the two clicks. A heading with nothing deeper after it has nothing to
    // collapse.
    if (doubleClick || index + 1 >= items.Count() || items[index + 1].level <= item.level) return;
    ToggleCollapsed(item);
    Rebuild(index);
    if (item.IsCollapsed() && items.SelectedCount() == 1) {
      int32_t selected = 0;
      while (!items[selected].IsSelected()) ++selected;
      // When the collapse has hidden the one selected heading, the selection is cleared so that
      // the second Rebuild selects the collapsed heading in its place.
      if (std::find(m_rows.begin(), m_rows.end(), selected) != m_rows.end()) return;
      items.ClearSelection();
      Rebuild(index);
      return;
    }
    ShellServices().InvalidateUserInterface();
    return;
  }
  if (point.x < left || point.x >= left + item.row.Width()) return;
  if (doubleClick) {
    ToggleCollapsed(item);
    Rebuild(index);
    return;
  }
  if (keys.ctrl) {
    item.SetSelected(!item.IsSelected());
  } else if (keys.shift) {
    const auto currentRow = std::find(m_rows.begin(), m_rows.end(), items.current);
    // Shift extends from the current heading to the clicked one. If the current one has no row,
    // the range is the clicked row alone.
    const int32_t from = currentRow == m_rows.end() ? row : static_cast<int32_t>(currentRow - m_rows.begin());
    for (int32_t r = std::min(from, row); r <= std::max(from, row); ++r) items[m_rows[static_cast<size_t>(r)]].SetSelected(true);
  } else {
    // The clicked heading is not selected here: Rebuild does that when it finds nothing selected.
    // For the same reason Ctrl cannot remove the last selection.
    items.ClearSelection();
  }
  Rebuild(index);
  {
    TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
    MoveCaretTo(doc, item.parIndex, 0, 0, cfClearSelection);
  }
  doc.Layout().ScrollToCaret(doc, TScrollMode::Middle);
}

// Only prepares a drag by taking the capture and remembering the point; selecting waits for the
// release, so that a press on one of several selected headings can drag them together.
void TDocMap::MousePress(platform::TPoint point) {
  m_ignoreNextRelease = false;
  if (OnScrollBars(point)) return;
  HideRowHint();
  // Converts to unscrolled map pixels, the system in which Rebuild stored item.row.
  const platform::TPoint content{point.x + HorizontalScroll(), point.y + TopIndex() * m_rowHeight};
  for (int32_t index : m_rows) {
    if (!(*m_items)[index].row.Contains(content)) continue;
    m_downPoint = point;
    m_armed = true;
    platform::ui::SetCapture(this);
    return;
  }
}

// Sets the cursor and previews the heading under the pointer. MouseMove has already checked that
// there is a document.
void TDocMap::Hover(platform::TPoint point) {
  TDoc& doc = *Doc;
  const int32_t row = OnScrollBars(point) ? -1 : RowAt(point);
  const bool onText = row >= 0 && RowTextRect(row, (*m_items)[m_rows[static_cast<size_t>(row)]].level).Contains(point);
  SetCursorNumber(onText ? kControlCursorLink : kControlCursorArrow);
  if (!onText) {
    if (doc.Navigation().show.state != 0) EndTemporaryShow(doc);
    return;
  }
  if (!HoverPreviews || platform::ui::IsCaptureHeld() || !platform::ui::IsApplicationActive() || doc.Window() == nullptr)
    return;
  const TDocMapItem& item = (*m_items)[m_rows[static_cast<size_t>(row)]];
  const TTemporaryShowState& show = doc.Navigation().show;
  // A running preview keeps the user's real caret in savedCaret, and it is that caret which
  // decides whether the heading needs a preview at all.
  const TTextPos caret = show.state != 0 ? show.savedCaret : doc.caret;
  if (PosInRangeInclusive(caret, GetParRange(doc, item.parIndex))) {
    if (show.state != 0) EndTemporaryShow(doc);
  } else {
    ShowRangeTemporarily(doc, GetParRange(doc, item.parIndex), TShowSymbols::No);
  }
}

// Decides the kind of drag once the pointer has left the drag distance. Vertical movement wins: at
// a distance of 10, a move of 30 across and 4 down changes levels, while 30 across and 12 down
// drags blocks. With a single row there is nowhere to drag a block, so just the level change
// remains.
void TDocMap::StartDrag(platform::TPoint point) {
  const int32_t distance = platform::ui::DragDistance();
  const int32_t dx = point.x - m_downPoint.x;
  const int32_t dy = point.y - m_downPoint.y;
  if (std::abs(dx) < distance && std::abs(dy) < distance) return;
  const int32_t downRow = RowAt(m_downPoint);
  if (downRow < 0) return;
  // Dragging a heading outside the selection selects it first, as a plain click would; one that is
  // already selected keeps the whole selection.
  if (!(*m_items)[m_rows[static_cast<size_t>(downRow)]].IsSelected()) ClickAt({point.x, m_downPoint.y}, false, {});
  TDoc& doc = *Doc;
  if (std::abs(dy) < distance || m_rows.size() < 2) {
    const int32_t levels = MapLevels();
    if (std::abs(dx) < distance || levels == 0) return;
    if (doc.Navigation().show.state != 0) KeepTemporaryShow(doc, TKeepShow::Selection);
    m_dragging = true;
    m_dragMode = 1;
    // Differs from any real shift, so the first call of DragTo counts as a change and shows the
    // hint even at a shift of 0.
    m_levelDelta = kNoDrop;
    for (const auto& item : m_items->items) item->newLevel = item->level;
    const std::vector<TDocMapItem*> headings = GetSelectedHeadings();
    int32_t least = 8;
    int32_t room = 8;
    std::unordered_set<const TDocMapItem*> shown;
    for (int32_t index : m_rows) shown.insert(&(*m_items)[index]);
    std::optional<int32_t> shownLevel;
    m_sameLevel = true;
    for (const TDocMapItem* item : headings) {
      least = std::min(least, item->level);
      // The least level limits the way to the left and the least room the way to the right, so the
      // whole group can move without any heading leaving its range. Headings the map does not show
      // may go down to level 8.
      room = std::min(room, item->level <= levels ? levels - item->level : 8 - item->level);
      if (!shown.contains(item)) continue;
      // Compares just the headings that have rows, since the hint can name one level only when the
      // visible ones agree.
      if (shownLevel && *shownLevel != item->level) m_sameLevel = false;
      shownLevel = item->level;
    }
    const int32_t indent = Indent();
    const QPoint screen = mapToGlobal(QPoint(m_downPoint.x, point.y));
    const int32_t left = screen.x() - least * indent;
    // One pixel high, so the pointer slides sideways only. For headings at levels 1 and 2 with 3
    // the deepest, one step is free on each side: at an indent of 22 the pointer may go from 22
    // pixels left to 22 right of the press.
    m_cursorClip = platform::TRect{left, screen.y(), left + std::max(1, (least + room) * indent + 1), screen.y() + 1};
    platform::ui::ClipCursor(m_cursorClip);
    SetCursorNumber(kControlCursorShiftHorizontal);
    return;
  }
  if (doc.Navigation().show.state != 0) KeepTemporaryShow(doc, TKeepShow::Selection);
  m_dragging = true;
  m_dragMode = 0;
  m_dropRow = kNoDrop;
  SetCursorNumber(kControlCursorDragText);
}

void TDocMap::DragTo(platform::TPoint point) {
  // Stored before anything else because the scroll timer reads it on each tick to choose its
  // direction.
  m_dragPoint = point;
  if (m_dragMode == 0) {
    const int32_t bottom = height() - (!m_horizontalBar->isHidden() ? m_horizontalBar->Thickness() : 0);
    if (point.y < 0 || point.y > bottom) {
      // The timer is set once and keeps running while the pointer rests outside; it ends when the
      // pointer comes back or the drag is cancelled.
      if (!platform::ui::IsTimerSet(this, kAutoScrollTimer) && !m_verticalBar->isHidden()) {
        platform::ui::SetTimer(this, kAutoScrollTimer, kAutoScrollIntervalMs, [this](int) {
          m_verticalBar->SetPosition(m_verticalBar->Position() + (m_dragPoint.y < 0 ? -1 : 1));
        });
      }
      return;
    }
    platform::ui::KillTimer(this, kAutoScrollTimer);
    // Rounds to the nearest boundary between rows. With a margin of 3 and rows of 18, y = 25 gives
    // boundary 1 and y = 35 gives 2; the number of rows is a valid result and means below the last
    // one.
    const int32_t drop =
        std::clamp(MulDiv(point.y - Margin(), 1, m_rowHeight) + TopIndex(), 0, static_cast<int32_t>(m_rows.size()));
    if (drop == m_dropRow) return;
    m_dropRow = drop;
    UpdateDropLine();
    return;
  }
  const int32_t indent = Indent();
  const int32_t dx = std::abs(point.x - m_downPoint.x);
  // Rounds to whole indents but stays in pixels. At an indent of 22, 10 pixels give 0, 30 give 22
  // and 40 give 44. Working on the distance without its sign makes both directions behave alike.
  int32_t delta = (dx + indent / 2) / indent * indent;
  if (point.x < m_downPoint.x) delta = -delta;
  // The clip keeps the pointer within the levels; points given otherwise are held to them too.
  if (m_cursorClip) {
    const QPoint screenDown = mapToGlobal(QPoint(m_downPoint.x, m_downPoint.y));
    delta = std::clamp(delta, m_cursorClip->left - screenDown.x(), m_cursorClip->right - 1 - screenDown.x());
    // The limits need not fall on a whole indent, and dividing toward zero cannot leave them
    // again.
    delta = delta / indent * indent;
  }
  if (delta == m_levelDelta) return;
  m_levelDelta = delta;
  const std::vector<TDocMapItem*> headings = GetSelectedHeadings();
  // Starts from the level the heading really has, so the steps of one drag do not add up.
  for (TDocMapItem* item : headings) item->newLevel = std::clamp(item->level + delta / indent, 0, 8);
  if (m_sameLevel && !headings.empty()) {
    const int32_t level = headings.front()->newLevel;
    // A margin below the row that was pressed. For y = 30 with rows of 18 and a margin of 3, the
    // row ends at 39 and the hint starts at 42.
    const int32_t y = m_downPoint.y + m_rowHeight - (m_downPoint.y - Margin()) % m_rowHeight + Margin();
    const QPoint screen = mapToGlobal(QPoint(TextLeft(level), y));
    const std::string number = std::to_string(level + 1);
    ShowLevelHint({std::max(0, screen.x()), screen.y()}, u"Level " + std::u16string(number.begin(), number.end()));
  }
  InvalidateAll();
}

void TDocMap::MouseMove(platform::TPoint point, bool leftButtonHeld) {
  if (Doc == nullptr) return;
  if (!m_dragging) {
    Hover(point);
    UpdateRowHint(point);
    // The capture may have been lost since the press, in which case the movement no longer belongs
    // to this gesture.
    if (leftButtonHeld && m_armed && platform::ui::CaptureHolder() == this) StartDrag(point);
    if (!m_dragging) return;
    // A move that has just started the drag goes on into DragTo, so feedback appears without
    // waiting for the next move.
    HideRowHint();
  }
  DragTo(point);
}

void TDocMap::MouseRelease(platform::TPoint point, TMapClickKeys keys) {
  // Set by CancelMode: the button of a cancelled gesture is still down, and its release must not
  // act as a click. The next press or double-click resets it.
  if (m_ignoreNextRelease) return;
  m_armed = false;
  const bool drop = m_dragging && ((m_dragMode == 0 && m_dropRow != kNoDrop) || (m_dragMode == 1 && m_levelDelta != kNoDrop));
  if (!drop) {
    // Comes before the click so that capture, cursor clip and drag state are gone when ClickAt
    // moves the caret.
    CancelMode();
    ClickAt(point, false, keys);
    return;
  }
  Drop();
}

// The double-click takes the place of the second press: its release is a click again.
void TDocMap::MouseDoubleClick(platform::TPoint point) {
  m_ignoreNextRelease = false;
  ClickAt(point, true, {});
}

void TDocMap::RightButtonPress() { CancelMode(); }

void TDocMap::MouseLeave() {
  HideRowHint();
  if (Doc != nullptr && Doc->Navigation().show.state != 0) EndTemporaryShow(*Doc);
}

// The common end of each gesture, whether it became a click, was dropped or was broken off. It
// undoes the feedback and is harmless when nothing is going on, except that the next release is
// ignored until another press.
void TDocMap::CancelMode() {
  if (m_dragging && m_dragMode == 1) {
    platform::ui::ClipCursor(std::nullopt);
    m_cursorClip.reset();
  }
  if (m_dragging && (m_dropRow != kNoDrop || m_levelDelta != kNoDrop)) InvalidateAll();
  HideDropLine();
  m_dragging = false;
  m_dropRow = kNoDrop;
  m_levelDelta = kNoDrop;
  m_armed = false;
  platform::ui::KillTimer(this, kAutoScrollTimer);
  HideLevelHint();
  m_ignoreNextRelease = true;
  // Another window may hold the capture by now, and it must not lose it here.
  if (platform::ui::CaptureHolder() == this) platform::ui::ReleaseCapture();
}

void TDocMap::Drop() {
  TDoc& doc = *Doc;
  const int mode = m_dragMode;
  // Keeps PaintTo from drawing the map while the gesture is being taken down and the document is
  // not yet changed.
  m_paintingSuppressed = true;
  doc.BeginGuardedChange();
  CancelMode();
  m_paintingSuppressed = false;
  // The level change still works after CancelMode because the new levels are stored on the items,
  // which it leaves alone.
  if (mode == 1) ChangeLevels();
  else MoveBlocks();
  doc.EndGuardedChange();
  for (const auto& item : m_items->items) item->newLevel = item->level;
  InvalidateAll();
}

void TDocMap::ChangeLevels() {
  TDoc& doc = *Doc;
  const std::vector<TDocMapItem*> headings = GetSelectedHeadings();
  // DragTo shifts the headings together, so the first one tells whether anything changed. A drag
  // back to the starting level leaves no undo entry.
  if (headings.empty() || headings.front()->newLevel == headings.front()->level) return;
  TUndoHistory& history = doc.History();
  std::unique_ptr<TOperation> op = history.BeginOperation(unFormatParagraph);
  {
    TRecordingScope recording(history);
    for (const TDocMapItem* item : headings) SetOutlineLevel(doc, item->parIndex, item->parIndex, item->newLevel);
    TPostActions& post = doc.CurrentPostActions();
    post.selection->Assign(doc.Selection());
    post.caret = doc.caret;
  }
  CommitWhenRecorded(doc, std::move(op));
}

void TDocMap::MoveBlocks() {
  TDoc& doc = *Doc;
  const std::vector<TDocMapItem*> headings = GetSelectedHeadings();
  const int32_t mainEnd = doc.StoryLastPar(TStory::Main) + 1;
  // Measures the blocks before anything moves, since the paragraph indexes in the items are right
  // only until then. EndsBody is asked with true, so heading styles of any depth end a block.
  for (TDocMapItem* item : headings) {
    item->blockStart = item->parIndex;
    int32_t par = item->parIndex + 1;
    while (par < mainEnd && !EndsBody(par, true)) ++par;
    item->blockLength = par - item->parIndex;
  }
  const int32_t dropRow = m_dropRow == kNoDrop ? static_cast<int32_t>(m_rows.size()) : m_dropRow;
  int32_t target = dropRow >= static_cast<int32_t>(m_rows.size())
                       ? mainEnd
                       : (*m_items)[m_rows[static_cast<size_t>(dropRow)]].parIndex;
  TUndoHistory& history = doc.History();
  std::unique_ptr<TOperation> op = history.BeginOperation(unDragDrop);
  // The first moved paragraph: later moves may shift it again.
  const TPar* firstMoved = nullptr;
  {
    TRecordingScope recording(history);
    for (size_t b = 0; b < headings.size(); ++b) {
      const int32_t start = headings[b]->blockStart;
      const int32_t length = headings[b]->blockLength;
      // The block already touches the target, so it stays and the target moves behind it. A block
      // at 10 of length 5 with target 12 makes the target 15, and later blocks line up after it.
      if (target >= start && target <= start + length) {
        target = start + length;
        continue;
      }
      if (firstMoved == nullptr) firstMoved = &doc.Par(start);
      MoveParagraphs(doc, start, start + length - 1, target);
      const bool fromAbove = start < target;
      for (size_t later = b + 1; later < headings.size(); ++later) {
        int32_t& laterStart = headings[later]->blockStart;
        // Moving a block down closes the gap it leaves. With target 20, moving a block at 2 of
        // length 3 shifts a later block from 8 to 5; that one then goes in before 20 as well and
        // so lands after the first.
        if (fromAbove && laterStart > start && laterStart < target) laterStart -= length;
      }
      // A block moved up pushes the target down by its length, which keeps the blocks in their old
      // order.
      if (!fromAbove) target += length;
    }
    if (firstMoved != nullptr) {
      // A main text that now ends with a section break gets an empty last paragraph after it.
      const int32_t last = doc.StoryLastPar(TStory::Main);
      if (doc.Par(last).GetSectionBreak() != kNoHandle) {
        TFlagGuard sectionBreak(doc.Flags(), TDocFlag::InsertingSectionBreak);
        UpdateTypingAttrs(doc, TextPosAt(last, 0), true);
        // The new paragraph mark goes in front of the section break, so the break ends up at last
        // + 1. The move below puts it back before the empty paragraph.
        InsertPlainText(doc, u"\r", TextPosAt(last, 0), 0);
        MoveParagraphs(doc, last + 1, last + 1, last);
      }
      MoveCaretTo(doc, firstMoved->GetIndex(), 0, 0, cfNoRefresh | cfClearSelection);
      doc.Selection().Clear();
      TPostActions& post = doc.CurrentPostActions();
      post.selection->Clear();
      post.caret = doc.caret;
    }
  }
  CommitWhenRecorded(doc, std::move(op));
}

// ---- Feedback: the drop line, the level hint, the row hint

void TDocMap::UpdateDropLine() {
  HideDropLine();
  if (m_dropRow == kNoDrop) return;
  // Two pixels high across the boundary: boundary 4 with top row 1 and rows of 18 gives 3 * 18 + 3
  // - 1 = 56.
  const int32_t y = (m_dropRow - TopIndex()) * m_rowHeight + Margin() - 1;
  m_shownDropLine = platform::TRect{kFrame, y, InnerRight(), y + 2};
  platform::ui::InvertRect(this, *m_shownDropLine);
}

void TDocMap::HideDropLine() {
  if (!m_shownDropLine) return;
  // Inverting the same rectangle a second time restores the pixels, so the rectangle that was
  // drawn is kept rather than computed anew after scrolling.
  platform::ui::InvertRect(this, *m_shownDropLine);
  m_shownDropLine.reset();
}

void TDocMap::ShowLevelHint(platform::TPoint screen, const std::u16string& text) {
  if (m_levelHint == nullptr) m_levelHint = platform::ui::MakeLabelPopup(this, QStringLiteral("levelHint"), 4);
  // Hidden while text and size change, so the old hint is not seen moving or resizing.
  m_levelHint->hide();
  auto* label = m_levelHint->findChild<QLabel*>(QStringLiteral("levelHint"));
  label->setText(QString::fromStdU16String(text));
  m_levelHint->adjustSize();
  m_levelHint->ShowAt(screen);
}

void TDocMap::HideLevelHint() {
  if (m_levelHint != nullptr) m_levelHint->hide();
}

std::u16string TDocMap::LevelHintText() const {
  if (m_levelHint == nullptr || !m_levelHint->isVisible()) return {};
  return m_levelHint->findChild<QLabel*>(QStringLiteral("levelHint"))->text().toStdU16String();
}

// Shows the full text of a row over the row itself, but only while the pointer is on the text and
// part of it is cut off. An empty map treats its notice as row 0.
void TDocMap::UpdateRowHint(platform::TPoint point) {
  const int32_t verticalBar = !m_verticalBar->isHidden() ? m_verticalBar->Thickness() : 0;
  if (!(point.x > 2 && point.x < width() - 2 && point.y > 3 && point.y < height() - 2) || OnScrollBars(point)) {
    HideRowHint();
    return;
  }
  const int32_t row = (point.y - Margin()) / m_rowHeight + TopIndex();
  std::u16string text;
  int32_t x0 = 0;
  if (row < static_cast<int32_t>(m_rows.size())) {
    const TDocMapItem& item = (*m_items)[m_rows[static_cast<size_t>(row)]];
    text = item.text;
    x0 = (item.level + 1) * Indent() - Indent() / 2;
  } else if (m_rows.empty() && row == 0) {
    text = kNoHeadingInDocument;
  } else {
    HideRowHint();
    return;
  }
  x0 += Margin() - HorizontalScroll();
  const int32_t extent = TextWidth(text);
  const bool onText = point.x >= x0 + 2 && point.x < x0 + 2 + extent;
  // Cut off means past the right border or the scroll bar, scrolled out on the left, or hanging
  // more than a third of a row below the available height. With 100 pixels available and rows of
  // 18, the sixth row ends at 108, beyond the limit of 106, and gets a hint.
  const bool clipped = x0 + 2 + extent > width() - 2 - verticalBar || (x0 < 2 && mapToGlobal(QPoint(0, 0)).x() > 10) ||
                       (row - TopIndex() + 1) * m_rowHeight > m_rowHeight / 3 + m_availableHeight;
  if (!onText || !clipped) {
    HideRowHint();
    return;
  }
  if (m_rowHint == nullptr) m_rowHint = new TDocMapHintWindow(*this);
  const QPoint origin = mapToGlobal(QPoint(0, 0));
  platform::TRect rect = platform::BoundsRect(origin.x() + x0 - 1, origin.y() + (row - TopIndex()) * m_rowHeight + Margin() - 1,
                                    extent + 6, m_rowHeight + 2);
  const int32_t desktopRight = ScreenWidth > 0 ? ScreenWidth : rect.right;
  // Moves the hint left by the overhang instead of narrowing it, so the text stays whole. A screen
  // width of 0 means no limit is known.
  if (rect.right > desktopRight) {
    const int32_t shift = rect.right - desktopRight;
    rect.left -= shift;
    rect.right -= shift;
  }
  m_rowHint->ActivateHint(rect, text);
}

void TDocMap::HideRowHint() {
  if (m_rowHint != nullptr) m_rowHint->hide();
}

// ---- Painting

void TDocMap::PaintRow(platform::TCanvas& canvas, int32_t row, platform::TRegion& background) {
  const TInterfaceColors& colors = InterfaceColors();
  const TDocMapItems& items = *m_items;
  const int32_t index = m_rows[static_cast<size_t>(row)];
  const TDocMapItem& item = items[index];
  // During a level drag the row is drawn where it would land, while the stored level stays as it
  // was.
  const int32_t level = m_dragging && m_dragMode == 1 ? item.newLevel : item.level;
  const platform::TRect text = RowTextRect(row, level);
  const int32_t levels = MapLevels();
  bool expandable = false;
  // The box needs a sub-heading of a shown level, so the search passes over those that are too
  // deep and ends at the first heading that is not below this one.
  for (int32_t i = index + 1; i < items.Count() && items[i].level > item.level; ++i)
    if (items[i].level <= levels) {
      expandable = true;
      break;
    }
  const uint32_t textColor = colors.text;
  if (expandable) {
    const int32_t box = BoxSize();
    const int32_t x = text.left - box - 2;
    const int32_t y = text.top + (m_rowHeight - box) / 2;
    const platform::TRect frame{x, y, x + box, y + box};
    canvas.FillRect({x + 1, y + 1, x + box - 1, y + box - 1}, colors.barBackground);
    canvas.FillRect({x + 2, y + box / 2, x + box - 2, y + box / 2 + 1}, textColor);
    canvas.FrameRect(frame, textColor);
    // The second bar turns the minus into a plus. In a box of 9 both bars run from pixel 2 to 6
    // and cross at 4.
    if (item.IsCollapsed()) canvas.FillRect({x + box / 2, y + 2, x + box / 2 + 1, y + box - 2}, textColor);
    // What a row has painted is taken out of the region, so the final background fill does not
    // paint over it.
    background.Subtract(frame);
  }
  // With an empty selection the current heading is highlighted in its place.
  const bool highlighted = item.IsSelected() || (index == items.current && items.SelectedCount() == 0);
  canvas.FillRect(text, highlighted ? colors.highlight : colors.barBackground);
  platform::TCanvasFont font;
  font.face = FontFace;
  font.color = highlighted ? colors.window : textColor;
  canvas.SetFont(font);
  const int32_t textHeight = canvas.TextExtent(u"Ag").height;
  canvas.TextOut(text.left + 2, text.top + (m_rowHeight - textHeight) / 2, item.text);
  if (index == items.current) canvas.DrawFocusRect(text);
  background.Subtract(text);
}

void TDocMap::PaintTo(platform::TCanvas& canvas) {
  if (m_paintingSuppressed) return;
  const TInterfaceColors& colors = InterfaceColors();
  platform::TCanvasStateScope scope(canvas);
  const platform::TRect inner{kFrame, kFrame, InnerRight(), InnerBottom()};
  canvas.IntersectClip(inner);
  platform::TRegion background(inner);
  if (!m_rows.empty()) {
    const int32_t barHeight = !m_horizontalBar->isHidden() ? m_horizontalBar->Thickness() : 0;
    // Rounds up so that a partly visible last row is drawn too: at height 100 with rows of 18 and
    // no bar, (95 + 17) / 18 gives 6.
    const int32_t most = (height() - 3 - barHeight - 2 + m_rowHeight - 1) / m_rowHeight;
    const int32_t end = std::min(static_cast<int32_t>(m_rows.size()), TopIndex() + most);
    for (int32_t row = TopIndex(); row < end; ++row) PaintRow(canvas, row, background);
  } else {
    platform::TCanvasFont font;
    font.face = FontFace;
    font.color = colors.grayText;
    canvas.FillRect(inner, colors.barBackground);
    // The whole area has just been filled, so the fill below must find nothing left or it would
    // cover the notice.
    background = platform::TRegion();
    canvas.SetFont(font);
    canvas.TextOut(Margin() - HorizontalScroll(), Margin(), kNoHeadingInDocument);
  }
  for (const platform::TRect& rect : background.Rects()) canvas.FillRect(rect, colors.barBackground);
  // The corner between the two bars and the border lie outside the inner rectangle and could not
  // be painted with the clip in place.
  canvas.SetClipRegion(std::nullopt);
  if (!m_horizontalBar->isHidden() && !m_verticalBar->isHidden())
    canvas.FillRect({InnerRight(), InnerBottom(), width() - kFrame, height() - kFrame}, colors.barBackground);
  canvas.FrameRect({0, 0, width(), height()}, colors.barBackground);
  canvas.FrameRect({1, 1, width() - 1, height() - 1}, colors.barBackground);
}

void TDocMap::PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) { PaintTo(canvas); }

// ---- Window events

void TDocMap::resizeEvent(QResizeEvent* event) {
  TCustomControl::resizeEvent(event);
  if (!Filled || m_items->Count() == 0) return;
  // Without a document the new layout is only noted; the next Rebuild clears the note.
  if (Doc != nullptr) Rebuild(m_items->current);
  else m_rebuildPending = true;
}

void TDocMap::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    RightButtonPress();
    return;
  }
  if (event->button() == Qt::LeftButton) MousePress(PointOf(event));
}

void TDocMap::mouseMoveEvent(QMouseEvent* event) {
  MouseMove(PointOf(event), (event->buttons() & Qt::LeftButton) != 0);
}

void TDocMap::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // The keys count as they are at the release, because that is when the click takes effect.
  MouseRelease(PointOf(event), {(modifiers & Qt::ControlModifier) != 0, (modifiers & Qt::ShiftModifier) != 0});
}

void TDocMap::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) MouseDoubleClick(PointOf(event));
}

void TDocMap::leaveEvent(QEvent* event) {
  TCustomControl::leaveEvent(event);
  MouseLeave();
}
