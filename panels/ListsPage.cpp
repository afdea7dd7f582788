/*
 * Shows the active document's lists as owner-drawn rows and keeps the rows, the document's
 * remembered position and the drawing in step. Refresh gathers the entries for the current filter,
 * compares them and their cloned formats with the last set, and refills the list box when
 * something differs. The widget handlers write the user's row and scroll position back to the
 * document's memory. Drawing a row records its preview metrics, which the full-preview source
 * reads later. The entries, copies and metrics are parallel vectors, so they have to be rebuilt
 * and cleared together.
 */
#include "panels/ListsPage.h"

#include <QEvent>
#include <QScrollBar>

#include <algorithm>

#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "base/ShellServices.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/ListCommands.h"
#include "commands/ViewCommands.h"
#include "controls/InterfaceColors.h"
#include "document/layout/ListPreview.h"
#include "document/model/AutoList.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/SelectionQueries.h"
#include "document/model/ListQueries.h"
#include "document/model/TemporaryShow.h"
#include "panels/StylePage.h"
#include "platform/Utf.h"
#include "platform/ui/Application.h"
#include "platform/ui/Capture.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/SystemFonts.h"

namespace {

constexpr int32_t kCmdSelectList = 9330;
// The wanted row height before font scaling; Arrange stretches it so that whole rows fill the list
// box.
constexpr int kEntryHeight = 150;
constexpr int kTitleLeft = 4;
constexpr int kTitleTop = 2;
constexpr int kPreviewMargin = 4;
// The full-preview button's distance from an entry's bottom-right corner.
constexpr int kFullPreviewButtonInset = 34;
constexpr uint32_t kHighlightFrame = 0xFF0000;
// The order matters: a line's index is stored as the filter value, so the last line has to stay at
// kAllListKinds (3).
constexpr const char* kFilterLines[] = {"Show simple bulleted lists", "Show simple numbered lists", "Show outline lists",
                                        "Show lists of all types"};

// True while a temporary show is on, such as the one HoverAt starts.
bool ShowRuns(TDoc& doc) { return doc.Navigation().show.state != 0; }

// The low byte is red: kHighlightFrame, 0xFF0000, unpacks to red 0, green 0, blue 255.
QColor ColorOf(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// Pulls a stored option outside the four filter lines back into range: -1 becomes 0 and 7 becomes
// 3.
int32_t ShownKinds() { return std::clamp(ViewOptions().listManagerType, 0, kAllListKinds); }

// Pairs each style that carries the list with its level, in style sheet order. Two styles on one
// level give two pairs, and a level out of range is pulled to the nearest valid one.
std::vector<std::pair<std::u16string, int>> LevelStyles(TDoc& doc, const TAutoList& list) {
  std::vector<std::pair<std::u16string, int>> styles;
  const TStyleList& sheet = doc.Styles();
  for (int32_t i = 0; i < sheet.Count(); ++i)
    if (GetParProp(sheet[i].ParFormat, ppList) == static_cast<int32_t>(list.Handle()))
      styles.emplace_back(sheet[i].DisplayName, std::clamp(GetParProp(sheet[i].ParFormat, ppListLevel), 0, kListLevelCount - 1));
  return styles;
}

}  // namespace

// Wires the widgets but loads no document. m_ready stays false until Refresh has filled the rows,
// so row and scroll signals before that change nothing.
TListsPage::TListsPage(QWidget* container) : TBoardPage(container) {
  m_filter = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_filter->setObjectName(QStringLiteral("FilterCmbBx"));
  for (const char* line : kFilterLines) m_filter->AddItem(line, 0);
  m_filter->OnConfirm = [this](platform::ui::TComboBox&) { FilterChosen(); };
  m_list = new platform::ui::TListBox(this, platform::ui::TListBoxStyle::OwnerDrawFixed);
  m_list->setObjectName(QStringLiteral("ListLstBx"));
  m_list->setMouseTracking(true);
  m_list->OnDrawItem = [this](platform::ui::TListBox&, int index, platform::TCanvas& canvas, const platform::TRect& rect,
                              platform::ui::TOwnerDrawState state) { DrawItem(index, canvas, rect, state.selected); };
  m_list->OnClick = [](platform::ui::TListBox&) { ShellServices().InvalidateUserInterface(); };
  // An empty page still holds one placeholder row that could be double-clicked, hence the test of
  // the entries rather than of the row.
  m_list->OnDblClick = [this](platform::ui::TListBox&) {
    if (!m_entries.empty()) ExecuteCommand(kCmdSelectList);
  };
  m_list->OnMouseMove = [this](platform::ui::TListBox&, platform::TPoint point) { HoverAt(point.y); };
  // Refilling the box changes the current row as well. The m_ready test keeps those changes from
  // overwriting the list the document remembers.
  QObject::connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!m_ready || m_doc == nullptr || row < 0 || static_cast<size_t>(row) >= m_entries.size()) return;
    m_doc->Navigation().boardLists.lists.current = m_entries[static_cast<size_t>(row)].list;
  });
  QObject::connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) {
    if (m_ready && m_doc != nullptr) m_doc->Navigation().boardLists.lists.top = m_list->TopIndex();
  });
  m_list->viewport()->installEventFilter(this);
  AddHoverPreviewSource({m_list, [this](platform::TPoint screen, THoverHit& hit) { return FullPreviewAt(screen, hit); },
                         [this](platform::TCanvas& canvas, const TItemDescription& item) { PaintFullPreview(canvas, item); }});
  SetBoardListSource(TBoardList::Lists, this);
  ApplyInterfaceStyle();
  Arrange();
}

// The board source is cleared only if it is still this page, so a page that has registered itself
// since then keeps its place.
TListsPage::~TListsPage() {
  RemoveHoverPreviewSource(m_list);
  if (BoardListSource(TBoardList::Lists) == this) SetBoardListSource(TBoardList::Lists, nullptr);
}

// Brings the page in line with the active document: decides whether the rows are still right,
// rebuilds them if not, then restores the highlight and scroll position from the document's
// memory.
void TListsPage::Refresh(TDoc* active) {
  m_rebuilt = false;
  if (active == nullptr) {
    Forget();
    return;
  }
  // During a temporary show the rows, m_doc and the memory all stay as they are.
  if (ShowRuns(*active)) return;
  const int32_t filter = ShownKinds();
  // A combo box with the focus keeps its line, so a refresh does not pull away a choice the user
  // is making.
  if (!m_filter->hasFocus() && m_filter->ItemIndex() != filter) m_filter->SetItemIndexSilently(filter);
  std::vector<TListsPageEntry> entries = ListsPageEntries(*active, filter);
  // Equal entries mean the same handles, uses and styles, but not the same formats, so each list
  // is also compared with its copy. The size test comes first because the loop indexes m_copies by
  // entry.
  bool same = m_doc == active && entries == m_entries && m_copies.size() == entries.size();
  for (size_t i = 0; same && i < entries.size(); ++i) {
    const TAutoList* list = AutoListHandles().Lookup(entries[i].list);
    same = list != nullptr && m_copies[i]->SameFormat(*list);
  }
  m_doc = active;
  // Off while the box is changed by code, which silences the row and scroll handlers. Each way out
  // below has to turn it on again.
  m_ready = false;
  TBoardListMemory& memory = active->Navigation().boardLists.lists;
  if (!same) {
    m_rebuilt = true;
    m_entries = std::move(entries);
    m_copies.clear();
    // Copies, since the document's list objects can change in place and would then compare equal
    // to themselves.
    for (const TListsPageEntry& entry : m_entries) m_copies.push_back(CloneAutoList(*AutoListHandles().Lookup(entry.list)));
    m_metrics.assign(m_entries.size(), TListPreviewMetrics{});
    m_list->setUpdatesEnabled(false);
    m_list->Clear();
    // At least one row is added: with no entries, DrawItem uses it to show the empty page's text.
    for (size_t i = 0; i < std::max<size_t>(m_entries.size(), 1); ++i) m_list->AddItem({});
    m_list->setUpdatesEnabled(true);
    Arrange();
  }
  // Returns before the memory is touched, so a filter that hides everything does not lose the
  // remembered list.
  if (m_entries.empty()) {
    if (isEnabled()) {
      m_list->setEnabled(false);
      if (TDocWindow* window = active->Window(); window != nullptr && m_list->hasFocus()) window->Activate();
    }
    m_ready = true;
    return;
  }
  m_list->setEnabled(true);
  int32_t highlighted = -1;
  const auto rowOf = [this](THandle list) {
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [list](const TListsPageEntry& e) { return e.list == list; });
    return found == m_entries.end() ? -1 : static_cast<int32_t>(found - m_entries.begin());
  };
  // The remembered list wins; if it is not among the rows, the list of the caret's paragraph is
  // tried. When neither is shown, the highlight stays at -1.
  if (memory.current != kNoHandle) highlighted = rowOf(memory.current);
  if (highlighted < 0 && active->caret.paragraph >= 0 && active->caret.paragraph < active->ParCount())
    if (const TAutoList* caretList = ListOfPar(active->Par(active->caret.paragraph))) highlighted = rowOf(caretList->Handle());
  const int32_t rows = std::max(1, m_list->viewport()->height() / std::max(1, m_list->ItemHeight()));
  const int32_t top = TopRowFor(highlighted, memory.TopRow(), rows);
  if (!same || m_list->ItemIndex() != highlighted || m_list->TopIndex() != top) {
    m_list->SetItemIndex(highlighted);
    m_list->SetTopIndex(top);
  }
  // Written here because the handlers were silenced. A remembered list that is no longer shown
  // gives way to the highlighted one, or to kNoHandle.
  memory.current = highlighted >= 0 ? m_entries[static_cast<size_t>(highlighted)].list : kNoHandle;
  memory.top = m_list->TopIndex();
  m_ready = true;
  m_list->viewport()->update();
}

// The same colour DrawItem fills rows with, so the strip left below the last row matches them.
void TListsPage::ApplyInterfaceStyle() {
  QPalette colors = m_list->palette();
  colors.setColor(QPalette::Base, ColorOf(InterfaceColors().barBackground));
  m_list->setPalette(colors);
}

// m_doc and m_ready are reset before the box is cleared, so signals from clearing it cannot reach
// the document being dropped.
void TListsPage::Forget() {
  m_doc = nullptr;
  m_ready = false;
  m_entries.clear();
  m_copies.clear();
  m_metrics.clear();
  m_list->Clear();
}

// At most one row is marked as selected: with three entries and row 1 highlighted, selected is
// false, true, false. Before a refresh has finished, or with no entries, the choice has no
// document.
TBoardListChoice TListsPage::Choice() const {
  TBoardListChoice choice;
  if (!m_ready || m_doc == nullptr || m_entries.empty()) return choice;
  choice.doc = m_doc;
  for (const TListsPageEntry& entry : m_entries) choice.rows.push_back(entry.list);
  choice.selected.assign(m_entries.size(), false);
  choice.highlighted = m_list->ItemIndex();
  if (choice.highlighted >= 0 && static_cast<size_t>(choice.highlighted) < m_entries.size())
    choice.selected[static_cast<size_t>(choice.highlighted)] = true;
  return choice;
}

// Rows count from 0 and titles from 1, so row 0 reads "List 1". An empty page gives its text for
// whatever index is asked; a bad row or a list that cannot be looked up gives an empty title.
std::u16string TListsPage::EntryTitle(int index) const {
  if (m_entries.empty()) return platform::Utf8ToUtf16(kNoListInDocument);
  if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) return {};
  const TAutoList* list = AutoListHandles().Lookup(m_entries[static_cast<size_t>(index)].list);
  return list != nullptr ? ListsPageTitle(index + 1, *list, ShownKinds()) : std::u16string();
}

// The option is stored before Refresh, which reads the filter from there and not from the combo
// box. Afterwards the focus goes to the list, or to the document window if the filter left no
// entries.
void TListsPage::FilterChosen() {
  ViewOptions().listManagerType = m_filter->ItemIndex();
  ShellServices().InvalidateUserInterface();
  Refresh(m_doc);
  if (!m_entries.empty()) m_list->setFocus();
  else if (TDocWindow* window = m_doc != nullptr ? m_doc->Window() : nullptr) window->Activate();
}

// Turns a height in the list box into a row and shows that list's paragraphs. With rows 150 high
// and row 2 at the top, y = 310 gives 2 + 2 = row 4.
void TListsPage::HoverAt(int y) {
  if (m_doc == nullptr) return;
  TDoc& doc = *m_doc;
  // A failed condition leaves the list null, which leads to HoverEnded below and so also ends a
  // show that is already on.
  const bool mayShow = HoverPreviewsOn() && !platform::ui::IsCaptureHeld() && platform::ui::IsApplicationActive() &&
                       m_list->isEnabled() && EditedHeaderFooter(doc) == nullptr;
  const int row = m_list->TopIndex() + y / std::max(1, m_list->ItemHeight());
  const TAutoList* list = mayShow && row >= 0 && static_cast<size_t>(row) < m_entries.size()
                              ? AutoListHandles().Lookup(m_entries[static_cast<size_t>(row)].list)
                              : nullptr;
  const std::vector<TTextRange> ranges = list != nullptr ? ListParRanges(doc, *list, TListParScope::BeforeHeaders)
                                                         : std::vector<TTextRange>{};
  if (ranges.empty()) {
    HoverEnded();
    return;
  }
  // Emptied first, so that the fragment holds just the list's ranges; each is then appended in the
  // order it was returned.
  TCompoundFragment fragment;
  fragment.SetCount(0);
  for (const TTextRange& range : ranges) fragment.InsertRange(fragment.GetCount(), range);
  ShowFragmentTemporarily(doc, fragment, TShowSymbols::No);
}

void TListsPage::HoverEnded() {
  if (m_doc != nullptr && ShowRuns(*m_doc)) EndTemporaryShow(*m_doc);
}

void TListsPage::resizeEvent(QResizeEvent* event) {
  TBoardPage::resizeEvent(event);
  Arrange();
}

// The Leave event goes to the viewport and not to the list box, hence the filter installed there.
// The event is still passed on.
bool TListsPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list->viewport() && event->type() == QEvent::Leave) HoverEnded();
  return TBoardPage::eventFilter(watched, event);
}

// Whole rows share the height left under the filter. If an entry scales to 150 and 500 pixels are
// available, 3 rows of 166 fit and 2 pixels remain; with 100 available, one row of 100 is used.
void TListsPage::Arrange() {
  const int spacing = ScaleToUIFont(2);
  const int filterHeight = m_filter->NaturalHeight();
  m_filter->setGeometry(0, 0, width(), filterHeight);
  const int available = std::max(0, height() - filterHeight - spacing);
  m_list->setGeometry(0, filterHeight + spacing, width(), available);
  const int rows = std::max(1, available / ScaleToUIFont(kEntryHeight));
  m_list->SetItemHeight(std::max(1, available / rows));
}

// Draws the title, the framed preview and the highlight of one row, or the placeholder text when
// there are no entries.
void TListsPage::DrawItem(int index, platform::TCanvas& canvas, const platform::TRect& rect, bool highlighted) {
  const TInterfaceColors& colors = InterfaceColors();
  canvas.FillRect(rect, colors.barBackground);
  canvas.SetTextBackground(false, colors.barBackground);
  platform::TCanvasFont font;
  font.face = platform::ui::SystemFontFace(platform::ui::TSystemFont::Caption);
  font.color = m_entries.empty() ? colors.grayText : colors.text;
  if (m_entries.empty() || m_doc == nullptr) {
    canvas.SetFont(font);
    canvas.TextOut(rect.left + 2, rect.top + 2, EntryTitle(0));
    return;
  }
  if (index < 0 || static_cast<size_t>(index) >= m_entries.size()) return;
  const TAutoList* list = AutoListHandles().Lookup(m_entries[static_cast<size_t>(index)].list);
  if (list == nullptr) return;
  // Filter 0 leaves out the kind's name, so this is the bare "List 2" with which the full title
  // begins.
  const std::u16string number = ListsPageTitle(index + 1, *list, 0);
  font.face.bold = true;
  canvas.SetFont(font);
  const platform::TTextExtent numberSize = canvas.TextExtent(number);
  canvas.TextOut(rect.left + kTitleLeft, rect.top + kTitleTop, number);
  const std::u16string title = EntryTitle(index);
  // The rest of the title follows in normal weight: from "List 2 (outline)" the first 6 characters
  // are cut, and " (outline)" starts where the bold part ended.
  if (title.size() > number.size()) {
    font.face.bold = false;
    canvas.SetFont(font);
    canvas.TextOut(rect.left + kTitleLeft + numberSize.width, rect.top + kTitleTop, title.substr(number.size()));
  }
  // One value serves all rows, and FullPreviewAt uses it to find the preview's corner again.
  m_previewTop = numberSize.height + kPreviewMargin;
  const platform::TRect preview{rect.left + kPreviewMargin, rect.top + m_previewTop, rect.right - kPreviewMargin,
                                rect.bottom - kPreviewMargin};
  TListPreviewMetrics& metrics = m_metrics[static_cast<size_t>(index)];
  DrawEntryList(index, canvas, preview, &metrics);
  // Ties the metrics to this row; FullPreviewAt turns down a record whose index differs.
  metrics.itemIndex = index;
  canvas.FrameRect(preview, colors.line);
  if (highlighted) canvas.FrameRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, kHighlightFrame);
}

// Each used level shows the indents its paragraphs share: drawn from a copy of the list.
void TListsPage::DrawEntryList(int index, platform::TCanvas& canvas, const platform::TRect& rect,
                               TListPreviewMetrics* metrics) {
  const TAutoList* list = AutoListHandles().Lookup(m_entries[static_cast<size_t>(index)].list);
  if (list == nullptr || m_doc == nullptr) return;
  // The indents in use are written into the copy, so drawing does not alter the document's list.
  // Styles and paragraphs are still looked up through the original, whose handle they carry.
  const std::unique_ptr<TAutoList> shown = CloneAutoList(*list);
  TakeIndentsInUse(*m_doc, *list, *shown, ListParagraphs(*m_doc, *list));
  TGenerateListPreviewOptions options;
  options.List = list;
  options.LevelStyles = LevelStyles(*m_doc, *list);
  DrawListPreview({shown.get()}, kNoStressedLevel, *m_doc, InterfaceColors().window, metrics, options, 0, kPreviewAutoRows,
                  rect, canvas);
}

// Offers a full preview for a row whose last drawing was cut. The point goes from screen to
// viewport to find the row, and the two positions go back to screen coordinates.
bool TListsPage::FullPreviewAt(platform::TPoint screen, THoverHit& hit) const {
  if (!m_ready || m_doc == nullptr || !m_list->isEnabled()) return false;
  const QPoint point = m_list->viewport()->mapFromGlobal(QPoint(screen.x, screen.y));
  const int index = m_list->ItemAtPos({point.x(), point.y()});
  // Checked against the metrics, which are empty on an empty page, so the placeholder row is
  // turned down too.
  if (index < 0 || static_cast<size_t>(index) >= m_metrics.size()) return false;
  const TListPreviewMetrics& metrics = m_metrics[static_cast<size_t>(index)];
  if (metrics.truncated == 0 || metrics.itemIndex != index) return false;
  const platform::TRect item = m_list->ItemRect(index);
  const int inset = ScaleToUIFont(kFullPreviewButtonInset);
  // With an inset of 34, a row ending at (300, 450) puts the button at (266, 416) in the viewport.
  const QPoint corner = m_list->viewport()->mapToGlobal(QPoint(item.right - inset, item.bottom - inset));
  const QPoint origin = m_list->viewport()->mapToGlobal(QPoint(item.left + kPreviewMargin, item.top + m_previewTop));
  hit.buttonPosition = {corner.x(), corner.y()};
  hit.previewPosition = {origin.x(), origin.y()};
  hit.item = ListPreviewMetricsFields(metrics);
  return true;
}

// The row is checked again, as the entries may have been rebuilt since the hit. Null metrics keep
// this larger drawing from replacing what the row recorded about its own cut preview.
void TListsPage::PaintFullPreview(platform::TCanvas& canvas, const TItemDescription& item) {
  const int index = item[6];
  if (m_doc == nullptr || index < 0 || static_cast<size_t>(index) >= m_entries.size()) return;
  DrawEntryList(index, canvas, FullPreviewDrawArea(item), nullptr);
}
