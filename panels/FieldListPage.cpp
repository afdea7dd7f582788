/*
 * Shows a document's bookmarks or index entries as an owner-drawn list; the kind passed in
 * supplies the rows, the commands and the text for an empty list. Refresh copies the rows from the
 * active document, and drawing, type-ahead, hovering and Choice all read that copy. The list items
 * themselves are blank and only need to match the copy in number. The place in the list is kept in
 * the document, and m_ready stops the page's own changes to the list from overwriting it. Hovering
 * over a row shows its field in the document for a while, and Refresh leaves the list alone during
 * that time.
 */
#include "panels/FieldListPage.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollBar>

#include <algorithm>

#include "base/ScreenMeasures.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/ReferenceCommands.h"
#include "commands/ViewCommands.h"
#include "controls/InterfaceColors.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TemporaryShow.h"
#include "panels/BoardListHint.h"
#include "panels/StylePage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Capture.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/SystemFonts.h"
#include "platform/Utf.h"

namespace {

constexpr int kTextLeft = 3;
constexpr int kTextTop = 1;

bool ShowRuns(TDoc& doc) { return doc.Navigation().show.state != 0; }

// These keys move the highlight by themselves, so the letters typed so far no longer belong to the
// current row.
bool ClearsTypeAhead(int key) {
  return key == Qt::Key_PageUp || key == Qt::Key_PageDown || key == Qt::Key_End || key == Qt::Key_Home ||
         key == Qt::Key_Up || key == Qt::Key_Down;
}

const TFieldListPageKind kBookmarks{TBoardList::Bookmarks, kNoBookmarkInDocument, kCmdGoToChosenBookmark,
                                    kCmdDeleteBookmark, BookmarkRows};
const TFieldListPageKind kIndexEntries{TBoardList::IndexEntries, kNoIndexEntriesInDocument, kCmdGoToIndexEntry,
                                       kCmdDeleteIndexEntry, IndexEntryRows};

}  // namespace

const TFieldListPageKind& BookmarksPageKind() { return kBookmarks; }
const TFieldListPageKind& IndexPageKind() { return kIndexEntries; }

TFieldListPage::TFieldListPage(QWidget* container, const TFieldListPageKind& kind) : TBoardPage(container), m_kind(kind) {
  m_list = new platform::ui::TListBox(this, platform::ui::TListBoxStyle::OwnerDrawFixed);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_list->SetItemHeight(PanelItemHeight());
  m_list->setMouseTracking(true);
  m_list->OnDrawItem = [this](platform::ui::TListBox&, int index, platform::TCanvas& canvas, const platform::TRect& rect,
                              platform::ui::TOwnerDrawState state) { DrawItem(index, canvas, rect, state.selected); };
  // The page's commands follow the highlighted and selected rows.
  m_list->OnClick = [](platform::ui::TListBox&) { ShellServices().InvalidateUserInterface(); };
  // With no rows, the list still holds one line with the empty text, and a double click on it must
  // not run the command.
  m_list->OnDblClick = [this](platform::ui::TListBox&) {
    if (!m_rows.empty()) ExecuteCommand(m_kind.goToCommand);
  };
  m_list->OnMouseMove = [this](platform::ui::TListBox&, platform::TPoint point) { HoverAt(point.x, point.y); };
  // Both signals also fire while Refresh rebuilds the list; RememberCurrent ignores them then
  // because m_ready is false.
  QObject::connect(m_list, &QListWidget::currentRowChanged, this, [this](int) { RememberCurrent(); });
  QObject::connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int) { RememberCurrent(); });
  m_list->installEventFilter(this);
  // Qt sends a list's mouse events to its viewport and its keys to the list, so the filter has to
  // watch both.
  m_list->viewport()->installEventFilter(this);
  SetContent(m_list);
  SetBoardListSource(m_kind.list, this);
  ApplyInterfaceStyle();
}

TFieldListPage::~TFieldListPage() {
  // Another page may have registered for the same list since, and its registration must stay.
  if (BoardListSource(m_kind.list) == this) SetBoardListSource(m_kind.list, nullptr);
}

// The memory belongs to the document, so each document gets its own highlighted row and scroll
// position back when it becomes active again.
TBoardListMemory& TFieldListPage::Memory(TDoc& doc) const {
  TBoardListState& state = doc.Navigation().boardLists;
  return m_kind.list == TBoardList::Bookmarks ? state.bookmarks : state.indexEntries;
}

void TFieldListPage::Refresh(TDoc* active) {
  if (active == nullptr) {
    Forget();
    return;
  }
  // A temporary show is running in this document, so the rows, highlight and memory stay as they
  // are until a refresh after its end.
  if (ShowRuns(*active)) return;
  std::vector<TBoardFieldRow> rows = m_kind.rows(*active);
  const bool otherDocument = m_doc != active;
  m_doc = active;
  // From here to the end the list's signals must not reach the memory, as they would store
  // half-built positions over the ones about to be restored.
  m_ready = false;
  if (rows.empty()) {
    ShowEmpty();
    m_ready = true;
    return;
  }
  TBoardListMemory& memory = Memory(*active);
  bool fellBack = false;
  const int32_t highlighted = RowToHighlight(*active, rows, memory.current, fellBack);
  if (fellBack) memory.MarkTopForAdjustment();
  // A disabled page was showing the empty text, so it is rebuilt even if the other tests find no
  // difference.
  const bool changed = otherDocument || rows != m_rows || m_list->Count() != static_cast<int>(rows.size()) || !isEnabled();
  if (changed) {
    if (m_nameHint != nullptr) m_nameHint->hide();
    m_rows = std::move(rows);
    m_list->setUpdatesEnabled(false);
    m_list->Clear();
    // The rows carry no text of their own: drawing reads them.
    for (size_t i = 0; i < m_rows.size(); ++i) m_list->AddItem({});
    m_list->setUpdatesEnabled(true);
  }
  // For example, a viewport of 200 pixels with items of 16 gives 12 whole rows. The lower limits
  // of 1 prevent a division by zero and a count of no rows.
  const int32_t rowsShown = std::max(1, m_list->viewport()->height() / std::max(1, m_list->ItemHeight()));
  const int32_t top = memory.TopMarked() ? TopRowFor(highlighted, memory.TopRow(), rowsShown) : memory.TopRow();
  if (changed || m_list->ItemIndex() != highlighted || m_list->TopIndex() != top) {
    // When the rows are unchanged and the highlighted one is already selected, only the current
    // row moves, so a selection of several rows survives the refresh.
    if (changed || !m_list->item(highlighted)->isSelected()) m_list->SetItemIndex(highlighted);
    else m_list->setCurrentRow(highlighted, QItemSelectionModel::NoUpdate);
    m_list->SetTopIndex(top);
  }
  // Written directly, since RememberCurrent does nothing while m_ready is false. The handle is
  // kept instead of the row number, so the entry can be found again after rows are added or
  // removed before it.
  memory.current = m_rows[static_cast<size_t>(highlighted)].handle;
  memory.top = m_list->TopIndex();
  m_deletedOwnRows = false;
  setEnabled(true);
  m_list->SetHint({});
  m_ready = true;
  m_list->viewport()->update();
}

// Leaves a single blank item, for which DrawItem draws the empty text in grey once the page is
// disabled. Refresh sets m_doc before calling this, because the focus may go to that document's
// window.
void TFieldListPage::ShowEmpty() {
  const bool wasEnabled = isEnabled();
  if (!m_rows.empty() || m_list->Count() != 1) {
    m_rows.clear();
    m_list->Clear();
    m_list->AddItem({});
  }
  // A page that was already disabled stops here, so repeated refreshes of an empty list do not
  // move the focus each time.
  if (!wasEnabled) return;
  setEnabled(false);
  // The focus goes where the user was: the board after the page's own Delete key.
  if (m_deletedOwnRows) parentWidget()->setFocus();
  else if (TDocWindow* window = m_doc != nullptr ? m_doc->Window() : nullptr) window->Activate();
  m_deletedOwnRows = false;
}

void TFieldListPage::ApplyInterfaceStyle() {
  QPalette colors = m_list->palette();
  // The colour has red in its lowest byte: 0x112233 gives red 0x33, green 0x22 and blue 0x11.
  const uint32_t window = InterfaceColors().window;
  colors.setColor(QPalette::Base, QColor(window & 0xFF, (window >> 8) & 0xFF, (window >> 16) & 0xFF));
  m_list->setPalette(colors);
}

// The document and m_ready are dropped before the list is cleared, so the signals from clearing
// cannot write to the document's memory.
void TFieldListPage::Forget() {
  m_doc = nullptr;
  m_ready = false;
  m_rows.clear();
  m_list->Clear();
}

// The handles and the selected flags run in parallel, one pair for each row. Without a document,
// without rows or before the page is ready, the result stays at its defaults.
TBoardListChoice TFieldListPage::Choice() const {
  TBoardListChoice choice;
  if (!m_ready || m_doc == nullptr || m_rows.empty()) return choice;
  choice.doc = m_doc;
  for (size_t i = 0; i < m_rows.size(); ++i) {
    choice.rows.push_back(m_rows[i].handle);
    const QListWidgetItem* item = m_list->item(static_cast<int>(i));
    choice.selected.push_back(item != nullptr && item->isSelected());
  }
  choice.highlighted = m_list->ItemIndex();
  return choice;
}

// Without rows, every row number gives the empty text. Carriage returns become spaces so that an
// entry of several paragraphs stays on one line, and type-ahead and the hint use the same text as
// the drawing.
std::u16string TFieldListPage::RowText(int row) const {
  if (m_rows.empty()) return platform::Utf8ToUtf16(m_kind.emptyText);
  if (row < 0 || static_cast<size_t>(row) >= m_rows.size()) return {};
  std::u16string text = m_rows[static_cast<size_t>(row)].text;
  std::replace(text.begin(), text.end(), u'\r', u' ');
  return text;
}

void TFieldListPage::RememberCurrent() {
  if (!m_ready || m_doc == nullptr || m_rows.empty()) return;
  TBoardListMemory& memory = Memory(*m_doc);
  const int row = m_list->ItemIndex();
  // Without a current row the remembered handle stays, while the scroll position below is still
  // updated.
  if (row >= 0 && static_cast<size_t>(row) < m_rows.size()) memory.current = m_rows[static_cast<size_t>(row)].handle;
  memory.top = m_list->TopIndex();
}

void TFieldListPage::TypeCharacter(char16_t typed) {
  if (m_rows.empty()) return;
  std::vector<std::u16string> texts;
  texts.reserve(m_rows.size());
  for (int row = 0; row < static_cast<int>(m_rows.size()); ++row) texts.push_back(RowText(row));
  const int32_t found = TypeAheadRow(m_search, typed, texts, m_list->ItemIndex());
  if (found >= 0) {
    m_list->SetItemIndex(found);
    ShellServices().InvalidateUserInterface();
  }
  // Repainted even when no row was found, because DrawItem marks the prefix held in m_search.
  m_list->viewport()->update();
}

void TFieldListPage::HoverAt(int /*x*/, int y) {
  if (m_doc == nullptr) return;
  TDoc& doc = *m_doc;
  // With row 10 at the top and items of 16 pixels, y = 50 falls on row 13. Below the last row the
  // number is too high, and onRow becomes false.
  const int row = m_list->TopIndex() + y / std::max(1, m_list->ItemHeight());
  const bool onRow = !m_rows.empty() && row >= 0 && static_cast<size_t>(row) < m_rows.size();
  if (onRow && m_nameHint == nullptr) m_nameHint = new TBoardListHint(this);
  if (m_nameHint != nullptr) m_nameHint->ShowForRow(*m_list, onRow ? row : -1, onRow ? RowText(row) : u"", {kTextLeft, kTextTop});
  const bool mayShow = HoverPreviewsOn() && !platform::ui::IsCaptureHeld() && platform::ui::IsApplicationActive() &&
                       isEnabled() && EditedHeaderFooter(doc) == nullptr;
  // The field is looked up anew from its handle at each move instead of being kept as a pointer. A
  // null result, for whatever reason, ends a show still running from the row before.
  const TField* field = mayShow && onRow ? FieldHandles().Lookup(m_rows[static_cast<size_t>(row)].handle) : nullptr;
  if (field == nullptr) {
    EndShow();
    return;
  }
  const TTextRange range = HoverRange(doc, field->range);
  // During a show the user's own caret is the saved one, so that is the position to compare with.
  // An empty range at the caret has nothing to show.
  const TTextPos caret = ShowRuns(doc) ? doc.Navigation().show.savedCaret : doc.caret;
  if (IsRangeEmpty(range) && SamePos(range.start, caret)) {
    EndShow();
    return;
  }
  ShowRangeTemporarily(doc, range, TShowSymbols::No);
}

void TFieldListPage::HoverEnded() {
  if (m_nameHint != nullptr) m_nameHint->hide();
  EndShow();
}

// Does nothing when no show is running, so callers need not check first.
void TFieldListPage::EndShow() {
  if (m_doc != nullptr && ShowRuns(*m_doc)) EndTemporaryShow(*m_doc);
}

bool TFieldListPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Only the plain Delete key is taken here. It is noted before the command runs, so the note is
    // already made if the command leads to a refresh that empties the list.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      NoteOwnDeleteKey();
      ExecuteCommand(m_kind.deleteCommand);
      return true;
    }
    // These keys only clear the search and go on to the list, which moves the highlight. A visible
    // character, alone or with Shift, is consumed, so Qt's own keyboard search does not act on it
    // too; spaces and Ctrl or Alt combinations pass through.
    if (ClearsTypeAhead(key->key())) {
      m_search.clear();
    } else if (const QString text = key->text(); text.size() == 1 && text[0].unicode() > u' ' &&
                                                 (key->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
      TypeCharacter(text[0].unicode());
      return true;
    }
  }
  if (watched == m_list && event->type() == QEvent::FocusOut) m_search.clear();
  if (watched == m_list->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) m_search.clear();
    if (event->type() == QEvent::Leave) HoverEnded();
  }
  return TBoardPage::eventFilter(watched, event);
}

void TFieldListPage::DrawItem(int index, platform::TCanvas& canvas, const platform::TRect& rect, bool selected) {
  const TInterfaceColors& colors = InterfaceColors();
  const bool empty = m_rows.empty();
  const uint32_t background = selected && !empty ? colors.highlight : colors.window;
  const uint32_t ink = selected && !empty ? 0xFFFFFF : isEnabled() ? colors.text : colors.grayText;
  canvas.FillRect(rect, background);
  // The background is already filled, so an item without a matching row comes out blank.
  if (!empty && (index < 0 || static_cast<size_t>(index) >= m_rows.size())) return;
  canvas.SetTextBackground(false, background);
  platform::TCanvasFont font;
  font.face = platform::ui::SystemFontFace(platform::ui::TSystemFont::Caption);
  font.color = ink;
  canvas.SetFont(font);
  const std::u16string text = RowText(empty ? 0 : index);
  canvas.TextOut(rect.left + kTextLeft, rect.top + kTextTop, text);
  if (empty || m_search.empty()) return;
  // The width is measured on the row's own letters, which may differ in case from the typed ones.
  // A prefix 30 pixels wide is inverted from 3 to 33 pixels right of the row's left edge.
  if (BeginsWithNoCase(text, m_search)) {
    // The matched prefix shows inverted.
    const platform::TTextExtent prefix = canvas.TextExtent(text.substr(0, m_search.size()));
    canvas.InvertRect({rect.left + kTextLeft, rect.top + 2, rect.left + kTextLeft + prefix.width, rect.bottom - 2});
  }
}
