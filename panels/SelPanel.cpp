/*
 * Lists the fragments of a document, draws them as numbered lines, and leads from a line to its
 * place in the text. Refresh gathers the ranges through SelectionPageFragments and their texts
 * through SelectionPageText; drawing then looks up the texts by row, while hovering,
 * double-clicking and the locking commands look up the ranges by the same row. Rows, texts and
 * ranges must therefore keep the same order. Hovering starts a temporary show in the document, and
 * while one runs Refresh leaves the list alone; leaving the list or double-clicking ends it.
 */
#include "panels/SelPanel.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

#include "base/ScreenMeasures.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/EditCommands.h"
#include "commands/ViewCommands.h"
#include "controls/InterfaceColors.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/DocWindow.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutServices.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TemporaryShow.h"
#include "platform/ui/Application.h"
#include "platform/ui/Capture.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/SystemFonts.h"

namespace {

constexpr int kPageEdge = 2;
constexpr int kNumberLeft = 3;
constexpr int kTextRightRoom = 6;

// A state other than zero means that a temporary show is running.
bool ShowRuns(TDoc& doc) { return doc.Navigation().show.state != 0; }

QString Caption(const char* format, size_t count) {
  return QString::fromUtf8(format).arg(static_cast<qulonglong>(count));
}

platform::TFontFaceRequest InterfaceFace(bool bold) {
  platform::TFontFaceRequest face = platform::ui::SystemFontFace(platform::ui::TSystemFont::Caption);
  face.bold = bold;
  return face;
}

// Red sits in the lowest byte and blue in the third: 0xFF0000 becomes QColor(0, 0, 255), which is
// blue.
QColor ColorOf(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

}  // namespace

TSelectionPageFragments SelectionPageFragments(TDoc& doc) {
  TSelectionPageFragments fragments;
  RefreshFieldList(doc);
  for (const TField* lock : doc.RangeObjects(kLockedFragmentList)) fragments.ranges.push_back(lock->range);
  fragments.locked = !fragments.ranges.empty();
  // One locked fragment is enough to keep the selection off the page.
  if (fragments.locked) return fragments;
  const TCompoundFragment& selection = doc.Selection();
  if (selection.IsEmpty()) return fragments;
  for (int32_t i = 0; i < selection.GetCount(); ++i) fragments.ranges.push_back(selection.GetRange(i));
  return fragments;
}

std::u16string SelectionPageText(TDoc& doc, const TTextRange& range) {
  TTextSpan span = RangeToSpan(doc, range);
  // The span is cut before the text is fetched, so a part of 250 characters asks for only 100.
  span.length = std::min(span.length, kSelectionPageTextLength);
  return GetRangeText(doc, span, rtMarkers);
}

std::string SelectionPageCaption(const TSelectionPageFragments& fragments) {
  // The locked flag is set only together with ranges, so an empty list here means no selection.
  // Three locked ranges give "Locked fragments (3):".
  if (fragments.ranges.empty()) return kNoSelectedFragments;
  return Caption(fragments.locked ? "Locked fragments (%1):" : "Selected fragments (%1):", fragments.ranges.size()).toStdString();
}

TSelPanel::TSelPanel(QWidget* container) : TBoardPage(container) {
  m_caption = new QLabel(this);
  m_list = new platform::ui::TListBox(this, platform::ui::TListBoxStyle::OwnerDrawFixed);
  m_list->SetItemHeight(PanelItemHeight());
  m_list->hide();
  m_list->OnDrawItem = [this](platform::ui::TListBox&, int index, platform::TCanvas& canvas, const platform::TRect& rect,
                              platform::ui::TOwnerDrawState state) { DrawItem(index, canvas, rect, state.selected); };
  // The locking commands follow the highlighted line.
  m_list->OnClick = [](platform::ui::TListBox&) { ShellServices().InvalidateUserInterface(); };
  m_list->OnDblClick = [this](platform::ui::TListBox&) { GoToHighlighted(); };
  m_list->OnMouseMove = [this](platform::ui::TListBox&, platform::TPoint point) { HoverAt(point.x, point.y); };
  // Mouse moves stop once the pointer is outside, so the viewport's Leave event is what ends a
  // show then. The filter reads m_list, which must exist before it is installed.
  m_list->viewport()->installEventFilter(this);
  ApplyInterfaceStyle();
}

void TSelPanel::Refresh(TDoc* active) {
  // The document is taken over even when the rest of the refresh is skipped.
  m_doc = active;
  if (active == nullptr || ShowRuns(*active)) return;
  m_ready = true;
  m_fragments = SelectionPageFragments(*active);
  const bool wasEmpty = m_empty;
  m_empty = m_fragments.ranges.empty();
  m_caption->setText(QString::fromStdString(SelectionPageCaption(m_fragments)));
  // The caption's weight and colour depend only on whether the page is empty, so they are redone
  // when that changes.
  if (m_empty != wasEmpty) ApplyInterfaceStyle();
  if (m_empty) {
    // The texts go together with the rows; otherwise the same fragments coming back would compare
    // equal below and leave the list without rows.
    m_texts.clear();
    m_list->Clear();
    m_list->hide();
    Arrange();
    return;
  }
  // Several locked fragments can be chosen for the locking commands; of a selection's fragments
  // one is enough to go to.
  m_list->setSelectionMode(m_fragments.locked ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
  std::vector<std::u16string> texts;
  texts.reserve(m_fragments.ranges.size());
  for (const TTextRange& range : m_fragments.ranges) texts.push_back(SelectionPageText(*active, range));
  // Equal texts leave the rows and their highlighting alone. The ranges were renewed above in any
  // case, so a fragment that moved without changing its text is still found.
  if (texts != m_texts) {
    m_texts = std::move(texts);
    // The rows carry no text of their own: drawing reads the texts.
    m_list->setUpdatesEnabled(false);
    // Only the number of rows matters, so it does not matter which ones go: from five to three,
    // row 0 is deleted twice.
    const int count = static_cast<int>(m_texts.size());
    while (m_list->Count() > count) m_list->DeleteItem(0);
    while (m_list->Count() < count) m_list->AddItem({});
    m_list->setUpdatesEnabled(true);
    m_list->viewport()->update();
  }
  m_list->show();
  Arrange();
}

void TSelPanel::ApplyInterfaceStyle() {
  QFont font = this->font();
  font.setBold(!m_empty);
  m_caption->setFont(font);
  QPalette colors = m_caption->palette();
  colors.setColor(QPalette::WindowText, ColorOf(m_empty ? InterfaceColors().grayText : InterfaceColors().text));
  m_caption->setPalette(colors);
  QPalette listColors = m_list->palette();
  listColors.setColor(QPalette::Base, ColorOf(InterfaceColors().window));
  m_list->setPalette(listColors);
  Arrange();
}

// Rows and texts stay, but without a document or ranges hovering and double-clicking do nothing,
// and ChosenLockedFragments is empty until the next Refresh.
void TSelPanel::Forget() {
  m_doc = nullptr;
  m_fragments = {};
}

std::vector<TTextRange> TSelPanel::ChosenLockedFragments() const {
  std::vector<TTextRange> chosen;
  if (!m_fragments.locked) return chosen;
  for (int row = 0; row < m_list->Count() && row < static_cast<int>(m_fragments.ranges.size()); ++row)
    if (m_list->item(row)->isSelected()) chosen.push_back(m_fragments.ranges[static_cast<size_t>(row)]);
  return chosen;
}

void TSelPanel::HoverAt(int /*x*/, int y) {
  if (m_doc == nullptr) return;
  TDoc& doc = *m_doc;
  // Locked fragments are not shown while a header or footer is being edited.
  const bool mayShow = HoverPreviewsOn() && !platform::ui::IsCaptureHeld() && platform::ui::IsApplicationActive() &&
                       m_list->isEnabled() && !(m_fragments.locked && EditedHeaderFooter(doc) != nullptr);
  // With top row 4, a row height of 20 and y = 45 this gives 4 + 2 = 6. The lower bound of 1
  // prevents a division by zero.
  const int row = m_list->TopIndex() + y / std::max(1, m_list->ItemHeight());
  if (!mayShow || row < 0 || row >= static_cast<int>(m_fragments.ranges.size()) || row >= m_list->Count()) {
    HoverEnded();
    return;
  }
  ShowRangeTemporarily(doc, m_fragments.ranges[static_cast<size_t>(row)], TShowSymbols::No);
}

void TSelPanel::HoverEnded() {
  // Does nothing unless a show is running, so it may be called at any time.
  if (m_doc != nullptr && ShowRuns(*m_doc)) EndTemporaryShow(*m_doc);
}

void TSelPanel::GoToHighlighted() {
  if (m_doc == nullptr) return;
  TDoc& doc = *m_doc;
  // A show left over from hovering ends before the caret moves, so that the move starts from the
  // user's own selection.
  if (ShowRuns(doc)) {
    EndTemporaryShow(doc);
    SelectionChanged(doc);
  }
  const int row = m_list->ItemIndex();
  if (row < 0 || row >= static_cast<int>(m_fragments.ranges.size())) return;
  // Copied by value, so it holds even if the list is refilled while the caret moves.
  const TTextPos start = m_fragments.ranges[static_cast<size_t>(row)].start;
  if (m_fragments.locked) {
    if (EditedHeaderFooter(doc) != nullptr) ExecuteCommand(kCmdLeaveHeaderFooter);
    // Locked fragments are listed independently of the selection, so this move passes no flag to
    // clear it.
    MoveCaretTo(doc, start.paragraph, start.character, 0, 0);
  } else {
    MoveCaretTo(doc, start.paragraph, start.character, 0, cfClearSelection);
  }
  doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
  if (TDocWindow* window = doc.Window()) {
    window->RepaintAll();
    window->Activate();
  }
}

void TSelPanel::resizeEvent(QResizeEvent* event) {
  TBoardPage::resizeEvent(event);
  // Before the first full Refresh there is nothing to arrange for.
  if (m_ready && m_doc != nullptr) Arrange();
}

bool TSelPanel::eventFilter(QObject* watched, QEvent* event) {
  // The event is only watched and still goes on to the base class.
  if (watched == m_list->viewport() && event->type() == QEvent::Leave) HoverEnded();
  return TBoardPage::eventFilter(watched, event);
}

void TSelPanel::Arrange() {
  const int edge = ScaleToUIFont(kPageEdge);
  m_caption->adjustSize();
  // Centres the caption in the header: a height of 30 and a caption of 14 put it at 8. A caption
  // taller than the header starts at 0.
  m_caption->move(edge, std::max(0, (PanelHeaderHeight() - m_caption->height()) / 2));
  m_list->setGeometry(edge, PanelHeaderHeight(), std::max(0, width() - 2 * edge),
                      std::max(0, height() - PanelHeaderHeight() - edge));
}

void TSelPanel::DrawItem(int index, platform::TCanvas& canvas, const platform::TRect& rect, bool selected) {
  // Refresh changes the texts before the rows, so a row may be drawn for a moment without a text.
  if (index < 0 || index >= static_cast<int>(m_texts.size())) return;
  const TInterfaceColors& colors = InterfaceColors();
  const uint32_t background = selected ? colors.highlight : colors.window;
  // A selected row is written in white even when the page is disabled.
  const uint32_t ink = selected ? 0xFFFFFF : isEnabled() ? colors.text : colors.grayText;
  canvas.FillRect(rect, background);
  canvas.SetTextBackground(false, background);
  platform::TCanvasFont font;
  font.face = InterfaceFace(false);
  font.color = ink;
  canvas.SetFont(font);
  const std::u16string number = QStringLiteral("%1. ").arg(index + 1).toStdU16String();
  const platform::TTextExtent numberSize = canvas.TextExtent(number);
  const int x = rect.left + kNumberLeft;
  canvas.TextOut(x, rect.top + (rect.Height() - numberSize.height) / 2, number);
  font.face = InterfaceFace(true);
  canvas.SetFont(font);
  QFont bold = this->font();
  bold.setBold(true);
  const int textLeft = x + numberSize.width;
  const std::u16string& text = m_texts[static_cast<size_t>(index)];
  // The text gets what the number leaves: with the right edge at 200 and textLeft at 20, 174
  // pixels remain. A row too narrow for that counts as zero width.
  const std::u16string shown = QFontMetrics(bold)
                                   .elidedText(QString::fromStdU16String(text), Qt::ElideRight,
                                               std::max(0, rect.right - textLeft - kTextRightRoom))
                                   .toStdU16String();
  canvas.TextOut(textLeft, rect.top + (rect.Height() - canvas.TextExtent(shown).height) / 2, shown);
}
