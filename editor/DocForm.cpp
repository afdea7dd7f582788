/*
 * Joins a document to the Qt window that shows it. The window class turns Qt events into calls on
 * the form and keeps its own image of the pixels; the form arranges bars, rulers and panes around
 * the document area, paints through the shared service bitmap and looks after caret, page hint and
 * closing. CanEdit() tells whether the form still has its document; commands and message boxes can
 * close it, so handlers ask again after them. Detach parts form and window, and a count of running
 * events delays freeing the form until they have returned.
 */
#include "editor/DocForm.h"
#include "editor/Ruler.h"
#include "platform/Clipboard.h"
#include "editor/SplitPanes.h"
#include "document/model/SplitView.h"
#include "document/model/DocNavigation.h"
#include "document/model/SelectionQueries.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QIcon>
#include <QImage>
#include <QInputMethodEvent>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <array>
#include <optional>
#include <tuple>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/MessageBox.h"
#include "base/ScreenMeasures.h"
#include "base/ServiceBitmap.h"
#include "controls/InterfaceColors.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/Caret.h"
#include "document/layout/DocumentPainter.h"
#include "document/layout/PageArrangement.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/Operation.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "editor/DocFormHooks.h"
#include "editor/InactiveCaret.h"
#include "editor/WordCompletion.h"
#include "formats/SavingCommands.h"
#include "platform/QtBitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Capture.h"
#include "platform/ui/FileTypeIcon.h"
#include "platform/ui/Caret.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/MdiArea.h"
#include "platform/ui/Popups.h"
#include "platform/ui/SystemDrag.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowTimers.h"

using TWinPoint = platform::TPoint;
using platform::TRect;

namespace {

// The lowest 32-bit value can't be a page index, so the first page found always differs from it
// and the hint gets its text.
constexpr int32_t kNoPageShown = static_cast<int32_t>(0x80000000);
constexpr int32_t kHeadingLevels = 9;
constexpr char kSaveChangesQuestion[] = "Document \"%s\" has been modified. Save changes?";
constexpr int32_t kCloseSoundEvent = 2040;
constexpr int32_t kHandScrollEndSoundEvent = 10060;

QRect ToQRect(const TRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
TRect FromQRect(const QRect& r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

bool IsCustomizing() {
  const TDocFormHooks& hooks = DocFormHooks();
  return hooks.isCustomizing && hooks.isCustomizing();
}

void NoteUserActivity() {
  if (DocFormHooks().noteUserActivity) DocFormHooks().noteUserActivity();
}

void InvalidateUserInterface() {
  if (DocFormHooks().invalidateUserInterface) DocFormHooks().invalidateUserInterface();
}

void FireSoundEvent(int32_t event) {
  if (DocFormHooks().fireSoundEvent) DocFormHooks().fireSoundEvent(event);
}

// The main window's stagger offset of new children.
TWinPoint& StaggerOffset() {
  // One offset for the whole program: PlaceStaggered moves it on with each new window, so
  // successive windows step down and to the right.
  static TWinPoint offset;
  return offset;
}

// Looks through the box and its children at any depth for a line of story 0. The page hint uses it
// to pass over pages without such lines.
bool HasMainTextLine(const TBox& box) {
  if (box.story == 0 && !box.lines.empty()) return true;
  return std::any_of(box.children.begin(), box.children.end(), [](const TBox* child) { return HasMainTextLine(*child); });
}

// Adds a box's own lines before those of its children. HeadingPath relies on the resulting order
// when it takes the first line or searches from the last one back.
void CollectMainTextLines(const TBox& box, std::vector<const TLine*>& lines) {
  if (box.story == 0)
    for (const TLine* line : box.lines) lines.push_back(line);
  for (const TBox* child : box.children) CollectMainTextLines(*child, lines);
}

}  // namespace

// The window of a form: it hands its events to the form while the form is attached, and keeps
// what it shows in an image of its own, so that the document's painter can copy into it at any
// time and exposure needs no repaint of the document.
class TDocFormWindow : public QWidget, public platform::ui::TCaptureClient {
 public:
  // Qt need not clear the background, because paintEvent covers the whole exposed region from the
  // image. Mouse tracking brings moves without a pressed button, and the input method attribute
  // brings composed text.
  explicit TDocFormWindow(TDocForm* form) : m_form(form) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setMouseTracking(true);
    setAcceptDrops(true);
    setMinimumSize(1, 1);
    resize(640, 480);
  }

  TDocForm* Form() const { return m_form; }
  void Detach() { m_form = nullptr; }
  // Asked at the start of the handlers that use the document: the window can outlive its form for
  // a while, and a form can already have lost its document.
  bool Attached() const { return m_form && m_form->CanEdit(); }

  // Copies a rectangle from the service bitmap to the same place in the window's image and marks
  // it fresh. An update is requested only outside paintEvent; inside it the pixels are drawn
  // anyway, and a request would cause one more paint.
  void Show(const TRect& rect) {
    EnsureScreen();
    const QImage source = platform::BitmapImageView(ServiceBitmap().Dib());
    const QRect area = ToQRect(rect).intersected(m_screen.rect()).intersected(source.rect());
    if (area.isEmpty()) return;
    QPainter painter(&m_screen);
    painter.drawImage(area.topLeft(), source, area);
    m_fresh += area;
    if (!m_painting) update(area);
  }

  // Moves the pixels already shown, so only the strip laid bare has to be painted by the document.
  void Scroll(int dx, int dy, const TRect& areaRect) {
    EnsureScreen();
    const QRect area = ToQRect(areaRect).intersected(m_screen.rect());
    if (area.isEmpty()) return;
    // The piece is copied out first, since source and target overlap in the same image.
    const QImage moved = m_screen.copy(area);
    {
      QPainter painter(&m_screen);
      painter.setClipRect(area);
      painter.drawImage(area.topLeft() + QPoint(dx, dy), moved);
    }
    // Inside the area only pixels that were fresh before the move and landed within it stay fresh.
    // In an area 100 rows high scrolled by dy = -20, rows 20 to 99 become 0 to 79; rows 80 to 99
    // are stale and paintEvent has them painted. Fresh pixels outside the area are not touched.
    const QRegion outside = m_fresh - area;
    m_fresh = outside + ((m_fresh & area).translated(dx, dy) & area.translated(dx, dy) & area);
    update(area);
  }

  // Nothing counts as fresh any more, so the next paintEvent asks the document for the whole
  // exposed region; the old pixels stay in the image until then.
  void Invalidate() {
    m_fresh = QRegion();
    update();
  }

  // The pixels shown, for tests and screenshots.
  const QImage& Screen() const { return m_screen; }

 protected:
  // A handler may close the document (a command run from a key or a menu): the form stays until
  // the handler has returned, detached, so every handler finds out through CanEdit().
  bool event(QEvent* event) override {
    if (!m_form) return QWidget::event(event);
    // Raises the form's event count for the length of the handler. If the form is deleted
    // meanwhile, it is freed when this object goes out of scope.
    const TDocForm::TEventScope running(*m_form);
    return QWidget::event(event);
  }

  void paintEvent(QPaintEvent* event) override {
    EnsureScreen();
    if (Attached()) {
      // Only the exposed part that isn't fresh goes to the document. PaintRegion takes one
      // rectangle, so the bounding rectangle of the stale region is painted, which can include
      // fresh pixels.
      const QRegion stale = event->region() - m_fresh;
      if (!stale.isEmpty()) {
        m_painting = true;
        m_form->PaintRegion(FromQRect(stale.boundingRect()));
        m_painting = false;
      }
      FillCorner();
    }
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.drawImage(event->region().boundingRect().topLeft(), m_screen, event->region().boundingRect());
  }

  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    // The image has the old size; a null image makes EnsureScreen build a new one, and with it
    // everything is stale.
    m_screen = QImage();
    m_fresh = QRegion();
    if (!Attached()) return;
    m_form->ArrangeControls(FromQRect(rect()));
    m_form->Doc->View().FollowClientSize();
    InvalidateUserInterface();
  }

  // Until it is first shown the window had no real size, and the view it scrolled to then (the
  // caret brought into a tiny area) is no view of the document: the shown window starts at the
  // top, as far down as the caret needs.
  void showEvent(QShowEvent* event) override {
    QWidget::showEvent(event);
    if (m_shownOnce || !Attached()) return;
    m_shownOnce = true;
    // Put off until the show event is done; the document may be closed before the call runs, so
    // the window asks Attached() once more.
    platform::ui::PostCall(this, [this] {
      if (!Attached()) return;
      TDoc& doc = *m_form->Doc;
      doc.View().ScrollTo(doc.View().ScrollPos().x, 0);
      doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
    });
  }

  void focusInEvent(QFocusEvent* event) override {
    QWidget::focusInEvent(event);
    if (m_form) m_form->WMSetFocus();
  }

  void focusOutEvent(QFocusEvent* event) override {
    QWidget::focusOutEvent(event);
    if (m_form) m_form->WMKillFocus();
  }

  void wheelEvent(QWheelEvent* event) override {
    event->accept();
    if (!Attached()) return;
    // Only the vertical part counts; an event that scrolls sideways alone has 0 here and is
    // swallowed.
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    uint8_t shift = 0;
    if (event->modifiers() & Qt::ShiftModifier) shift |= platform::ui::kShiftBit;
    if (event->modifiers() & Qt::ControlModifier) shift |= platform::ui::kCtrlBit;
    if (event->modifiers() & Qt::AltModifier) shift |= platform::ui::kAltBit;
    if (event->buttons() & Qt::LeftButton) shift |= TDocForm::kLeftButton;
    if (event->buttons() & Qt::RightButton) shift |= TDocForm::kRightButton;
    // The form gets the size and the direction apart: turning the wheel towards the user gives a
    // negative delta and direction 1, which is down.
    m_form->MouseWheel(shift, std::abs(delta), platform::ui::WheelScrollLines(), delta < 0 ? 1 : -1);
  }

  void mousePressEvent(QMouseEvent* event) override {
    event->accept();
    if (!Attached()) return;
    switch (event->button()) {
      case Qt::LeftButton:
        m_form->MousePress.eventTicks = static_cast<uint32_t>(event->timestamp());
        m_form->WMLButtonDown(KeyState(*event), PointOf(*event));
        break;
      case Qt::RightButton: m_form->WMRButtonDown(KeyState(*event), PointOf(*event)); break;
      case Qt::MiddleButton: m_form->WMMButtonDown(PointOf(*event)); break;
      default: break;
    }
  }

  void mouseDoubleClickEvent(QMouseEvent* event) override {
    event->accept();
    if (!Attached()) return;
    if (event->button() == Qt::LeftButton) {
      m_form->MousePress.eventTicks = static_cast<uint32_t>(event->timestamp());
      m_form->WMLButtonDblClk(KeyState(*event), PointOf(*event));
    }
    if (event->button() == Qt::RightButton) m_form->WMRButtonDblClk(KeyState(*event), PointOf(*event));
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    event->accept();
    if (!Attached()) return;
    switch (event->button()) {
      case Qt::LeftButton: m_form->WMLButtonUp(KeyState(*event), PointOf(*event)); break;
      case Qt::RightButton: m_form->WMRButtonUp(); break;
      case Qt::MiddleButton: m_form->WMMButtonUp(); break;
      default: break;
    }
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    event->accept();
    if (Attached()) m_form->WMMouseMove(KeyState(*event), PointOf(*event));
  }

  // A system drag of this window's text that comes back over it ends; the drag goes on inside.
  // Drags of other programs (and of other windows of this one) drop here.
  void dragEnterEvent(QDragEnterEvent* event) override {
    // This ends the system drag and refuses the event, so the window doesn't treat its own text as
    // a drop from elsewhere.
    if (platform::ui::SystemDragSource() == this) {
      platform::ui::EndSystemDragReturned();
      event->ignore();
      return;
    }
    if (!Attached()) return event->ignore();
    const std::unique_ptr<platform::TClipboardSource> data = platform::MimeDataSource(event->mimeData());
    uint8_t allowed = 0;
    // Copy and Move are the only actions passed on; with neither of them DragEnter refuses the
    // drag.
    if (event->possibleActions() & Qt::CopyAction) allowed |= TDocForm::kAllowCopy;
    if (event->possibleActions() & Qt::MoveAction) allowed |= TDocForm::kAllowMove;
    AnswerDrag(*event, m_form->DragEnter(*data, DragKeys(event->modifiers()), DragPoint(event->position()), allowed));
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (!Attached()) return event->ignore();
    AnswerDrag(*event, m_form->DragOver(DragKeys(event->modifiers()), DragPoint(event->position())));
  }
  void dragLeaveEvent(QDragLeaveEvent* event) override {
    event->accept();
    if (Attached()) m_form->DragLeave();
  }
  void dropEvent(QDropEvent* event) override {
    if (!Attached()) return event->ignore();
    const std::unique_ptr<platform::TClipboardSource> data = platform::MimeDataSource(event->mimeData());
    AnswerDrag(*event, m_form->Drop(*data, DragKeys(event->modifiers()), DragPoint(event->position())));
  }
  static uint8_t DragKeys(Qt::KeyboardModifiers modifiers) {
    // A drag is under way with the button held, so kKeyLeft is always set; the form's mouse code
    // expects it.
    return static_cast<uint8_t>(TDocForm::kKeyLeft | (modifiers & Qt::ControlModifier ? TDocForm::kKeyCtrl : 0) |
                                (modifiers & Qt::ShiftModifier ? TDocForm::kKeyShift : 0));
  }
  static platform::TPoint DragPoint(const QPointF& position) {
    return {static_cast<int32_t>(position.x()), static_cast<int32_t>(position.y())};
  }
  static void AnswerDrag(QDropEvent& event, platform::ui::TDropEffect effect) {
    // An ignored event shows the source that nothing can be dropped here. Otherwise the chosen
    // action is set before accepting, and for a source that moves it decides whether the data is
    // deleted.
    if (effect == platform::ui::TDropEffect::None) {
      event.ignore();
      return;
    }
    event.setDropAction(effect == platform::ui::TDropEffect::Move ? Qt::MoveAction : Qt::CopyAction);
    event.accept();
  }

  void keyPressEvent(QKeyEvent* event) override {
    const bool menuKey = event->key() == Qt::Key_Menu ||
                         (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
    // The menu key and Shift+F10 are taken before KeyPress sees them. The modifiers are compared
    // as a whole, so Ctrl+Shift+F10 still goes to KeyPress.
    if (menuKey && Attached()) {
      m_form->WMContextMenu();
      event->accept();
      return;
    }
    if (Attached() && m_form->KeyPress(platform::ui::KeyStrokeOf(*event))) {
      event->accept();
      return;
    }
    QWidget::keyPressEvent(event);
  }

  void keyReleaseEvent(QKeyEvent* event) override {
    if (Attached() && m_form->KeyRelease(platform::ui::KeyStrokeOf(*event))) {
      event->accept();
      return;
    }
    QWidget::keyReleaseEvent(event);
  }

  // Tab and Shift+Tab are the document's keys, never a move of the focus.
  bool focusNextPrevChild(bool) override { return false; }

  void inputMethodEvent(QInputMethodEvent* event) override {
    event->accept();
    // Only finished text reaches the document; events that carry just the unfinished composition
    // have an empty commit string and do nothing.
    if (Attached() && !event->commitString().isEmpty()) m_form->InputMethodCommit(event->commitString().toStdU16String());
  }

  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override {
    if (!Attached()) return QWidget::inputMethodQuery(query);
    switch (query) {
      case Qt::ImEnabled:
        return true;
      case Qt::ImCursorRectangle:
        // Tells the input method where the caret is, so that its own window can open beside it.
        return ToQRect(m_form->InputCaretRect());
      default:
        return QWidget::inputMethodQuery(query);
    }
  }

  void contextMenuEvent(QContextMenuEvent* event) override {
    event->accept();
    // A context menu event caused by the mouse is accepted and dropped, as the right button press
    // has already dealt with the menu.
    if (event->reason() == QContextMenuEvent::Keyboard && Attached()) m_form->WMContextMenu();
  }

  void closeEvent(QCloseEvent* event) override {
    // The frame only hides when asked to close; the document decides about the window's end.
    event->ignore();
    // The close question's box runs the event loop, which may close the document meanwhile.
    if (!Attached() || !m_form->FormCloseQuery() || !Attached()) return;
    m_form->FormClose();
  }

  // The key state of a mouse message: the buttons held (the released one no more), Shift, Ctrl.
  static uint8_t KeyState(const QMouseEvent& event) {
    uint8_t keys = 0;
    if (event.buttons() & Qt::LeftButton) keys |= TDocForm::kKeyLeft;
    if (event.buttons() & Qt::RightButton) keys |= TDocForm::kKeyRight;
    // On a release Qt no longer lists the released button in buttons(). The left one is added
    // back, so WMLButtonUp sees kKeyLeft as the press did; the right one is not.
    if (event.type() == QEvent::MouseButtonRelease && event.button() == Qt::LeftButton) keys |= TDocForm::kKeyLeft;
    if (event.modifiers() & Qt::ShiftModifier) keys |= TDocForm::kKeyShift;
    if (event.modifiers() & Qt::ControlModifier) keys |= TDocForm::kKeyCtrl;
    return keys;
  }
  static TWinPoint PointOf(const QMouseEvent& event) {
    const QPoint p = event.position().toPoint();
    return {p.x(), p.y()};
  }

  void CancelMode() override {
    if (m_form) m_form->WMCancelMode();
  }

 private:
  void EnsureScreen() {
    // The image is kept as long as its size fits the window. A new one starts white and wholly
    // stale, so callers may draw into it at once.
    if (m_screen.size() == size()) return;
    m_screen = QImage(size(), QImage::Format_RGB32);
    m_screen.fill(Qt::white);
    m_fresh = QRegion();
  }

  // The square where the two scroll bars meet, when only the horizontal one covers it.
  void FillCorner() {
    TDocForm& form = *m_form;
    // A visible vertical bar fills the corner itself, so this is needed only when the horizontal
    // bar stands alone and ends short of the window's right edge.
    if (form.HScrollBar->isHidden() || !form.VScrollBar->isHidden()) return;
    if (form.HScrollBar->geometry().right() + 1 >= width()) return;
    QPainter painter(&m_screen);
    // The colour keeps red in its lowest byte: 0x0000FF is pure red. QColor wants red, green and
    // blue in turn, hence the shifts by 0, 8 and 16.
    const uint32_t c = InterfaceColors().barBackground;
    painter.fillRect(QRect(form.HScrollBar->geometry().right() + 1, form.HScrollBar->y(), width(), height()),
                     QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  }

  TDocForm* m_form;
  QImage m_screen;
  QRegion m_fresh;
  bool m_painting = false;
  bool m_shownOnce = false;
};

// ---- Creation and destruction

TDocForm::TDocForm(TDoc& doc) : Doc(&doc) {
  // The bars and rulers are children of the window. Their callbacks capture this form, and for
  // that reason Detach must clear them before the form goes.
  m_window = new TDocFormWindow(this);
  VScrollBar = new TScrollBarEx(m_window, true);
  VScrollBar->enabledParts = TScrollBarEx::kAllParts;
  VScrollBar->SmallChange = kSmallChange;
  VScrollBar->OnChange = [this](TScrollBarEx& bar) { ScrollBarChange(bar); };
  VScrollBar->OnTrack = [this](TScrollBarEx&) { ShowPageHint(); };
  VScrollBar->OnRelease = [this](TScrollBarEx&) { HidePageHint(); };
  VScrollBar->OnButtonClick = [this](TScrollBarEx&, uint8_t part) { BrowseButtonClick(part); };
  platform::ui::SetHintHandler(VScrollBar, [this](platform::ui::THintInfo& info) { return BrowseButtonHint(info); });
  platform::ui::SetHintHandler(m_window, [this](platform::ui::THintInfo& info) { return CMHintShow(info); });
  VScrollBar->hide();
  HScrollBar = new TScrollBarEx(m_window, false);
  HScrollBar->SmallChange = kSmallChange;
  HScrollBar->OnChange = [this](TScrollBarEx& bar) { ScrollBarChange(bar); };
  HScrollBar->hide();
  Ruler = new TRuler(*this, TRulerOrientation::Horizontal, m_window);
  Ruler->hide();
  VerRuler = new TRuler(*this, TRulerOrientation::Vertical, m_window);
  VerRuler->hide();
  ArrangeControls(FromQRect(m_window->rect()));
}

TDocForm::~TDocForm() { Detach(); }

// A destroying delete runs in place of the destructor, so it can choose not to destroy. While an
// event of the form is running it only detaches and sets a mark; the members stay valid for the
// handler still on the stack. Otherwise it destroys and frees at once.
void TDocForm::operator delete(TDocForm* form, std::destroying_delete_t) {
  if (form->m_eventDepth > 0) {
    form->Detach();
    form->m_freeAfterEvents = true;
    return;
  }
  form->~TDocForm();
  ::operator delete(form);
}

TDocForm::TEventScope::TEventScope(TDocForm& form) : m_form(form) { ++m_form.m_eventDepth; }

TDocForm::TEventScope::~TEventScope() {
  // The outermost scope brings the count to 0 and deletes a marked form; this time the delete
  // finds no running event and frees it. Nested events just lower the count.
  if (--m_form.m_eventDepth == 0 && m_form.m_freeAfterEvents) delete &m_form;
}

void TDocForm::Detach() {
  // A second call finds the window without a form and returns, so the postponed deletion can go
  // through the destructor safely after an earlier Detach.
  if (!m_window || !m_window->Form()) return;
  // The auto-scroll timer calls into the form; the window outlives the form a little.
  platform::ui::KillTimer(m_window, kAutoScrollTimer);
  // Caret and capture belong to the whole program, so they are given up only if this window holds
  // them.
  if (platform::ui::CaretOwner() == m_window) platform::ui::DestroyCaret();
  if (platform::ui::CaptureHolder() == m_window) platform::ui::ReleaseCapture();
  delete m_pageHint.window.data();
  platform::ui::SetHintHandler(VScrollBar, nullptr);
  platform::ui::SetHintHandler(m_window, nullptr);
  // The window and its bars may live on for a while; with empty callbacks a late scroll or click
  // can't reach the freed form.
  for (TScrollBarEx* bar : {VScrollBar, HScrollBar}) {
    bar->OnChange = nullptr;
    bar->OnTrack = nullptr;
    bar->OnRelease = nullptr;
    bar->OnButtonClick = nullptr;
  }
  // The rulers and panes call into the form: they go with it.
  for (QWidget* child : std::initializer_list<QWidget*>{Ruler, VerRuler, InactivePane, Resizer}) {
    if (!child) continue;
    child->hide();
    child->deleteLater();
  }
  // ArrangeControls takes a null Ruler as the sign of a detached form.
  Ruler = VerRuler = nullptr;
  InactivePane = nullptr;
  Resizer = nullptr;
  m_window->Detach();
  // Read before Doc is cleared, because the flag that asks for immediate freeing belongs to the
  // document.
  const bool atOnce = platform::ui::IsApplicationTerminating() || (Doc && Doc->Flags().Test(TDocFlag::FreeWindowAtOnce));
  Doc = nullptr;
  // Events already queued for the window find it detached and do nothing; a window whose event
  // is under way is never freed inside it.
  if (atOnce && m_eventDepth == 0) delete m_window.data();
  else platform::ui::ReleaseWindow(m_window);
}

QWidget* TDocForm::Widget() const { return m_window; }

bool TDocForm::CanEdit() const {
  // Besides having a document the form must still be that document's window, so a form that was
  // replaced no longer edits. During the program's end the answer is no as well.
  return !platform::ui::IsApplicationTerminating() && m_window && Doc != nullptr && Doc->Window() == this;
}

// Null both for a document without a window and for one whose window is of another type.
TDocForm* DocFormOf(const TDoc& doc) { return dynamic_cast<TDocForm*>(doc.Window()); }

TDocForm* ActiveDocForm() {
  TDoc* doc = DocShell().ActiveDocument();
  return doc ? DocFormOf(*doc) : nullptr;
}

// ---- Layout

void TDocForm::ArrangeControls(const TRect& client) {
  // A detached form has given its controls away.
  if (!Ruler) return;
  // Places everything inside the client rectangle in a fixed order: first which bars and rulers
  // show, then the pane of a split view, then their places, and last the document area, which
  // depends on all of these.
  const bool customizing = IsCustomizing();
  const TDocFormOptions& options = DocFormOptions();
  const bool barsHidden = options.fullScreen && options.fullScreenHidesScrollBars;
  const bool verticalMode = options.scrollBars == TScrollBarMode::Vertical || options.scrollBars == TScrollBarMode::Both;
  const bool horizontalMode =
      options.scrollBars == TScrollBarMode::Horizontal || options.scrollBars == TScrollBarMode::Both;
  m_verticalWanted = !customizing && verticalMode && !barsHidden;
  const int32_t barWidth = platform::ui::VerticalScrollBarWidth();
  const int32_t barHeight = platform::ui::HorizontalScrollBarHeight();

  bool horizontalShown = false;
  if (Doc) {
    const TDocView& view = Doc->View();
    const bool printLayout = view.ViewMode() == TViewMode::PrintLayout;
    const bool fitZoom = view.ZoomMode() != TZoomMode::Fixed;
    // With a fit zoom in Print Layout the page is sized to the window, so no horizontal bar is
    // wanted.
    const bool horizontalWanted = !customizing && horizontalMode && !barsHidden && !(printLayout && fitZoom);
    if (horizontalWanted) {
      int32_t needed = 0;
      if (printLayout) {
        needed = view.MaxPageExtents().pageWidthPixels + 20;
      } else {
        const TDraftWidths widths = GetDraftLayoutWidths(*Doc);
        // In the other views the width needed is the layout width plus 1.8 times the margin, in
        // twips, turned into pixels: a margin of 1000 adds 1800.
        needed = view.TwipsToPixelsY(MulDiv(widths.margin, 18, 10) + widths.layoutWidth);
      }
      // The width of the vertical bar is taken off before comparing: with a client 800 wide, a bar
      // of 17 and 790 needed, 783 is too little and the horizontal bar shows.
      const bool verticalShown = m_verticalWanted && VScrollBar->Max > VScrollBar->Min;
      horizontalShown = client.Width() - (verticalShown ? barWidth : 0) < needed;
    }
  }
  const bool rulersHidden = options.fullScreen && options.fullScreenHidesRulers;
  const bool draftWrapped = Doc && Doc->View().ViewMode() == TViewMode::DraftWrapped;
  const bool printLayout = Doc && Doc->View().ViewMode() == TViewMode::PrintLayout;
  Ruler->setVisible(!customizing && options.horizontalRuler && !rulersHidden && !draftWrapped);
  VerRuler->setVisible(!customizing && options.verticalRuler && !rulersHidden && printLayout);
  PaneRect = client;
  const TSplitViewState* split = Doc ? &Doc->Navigation().split : nullptr;
  if (split && split->on) {
    // In a split view the bars and rulers go with the active pane, so the places below are worked
    // out from PaneRect and not from the client rectangle.
    const TSplitRects rects = SplitClientRect(client, split->sideBySide, split->position, split->paneOrder);
    PaneRect = rects.pane;
    SplitterRect = rects.splitter;
    OtherPaneRect = rects.other;
  }

  if (horizontalShown) {
    const int32_t length = PaneRect.Width() - (m_verticalWanted ? barWidth : 0);
    HScrollBar->setGeometry(PaneRect.left, PaneRect.bottom - barHeight, std::max(0, length), barHeight);
    HScrollBar->Recalculate(length);
    HScrollBar->show();
  } else {
    HScrollBar->hide();
  }
  if (m_verticalWanted && VScrollBar->Max > VScrollBar->Min) {
    // The blank square at the far end fills the corner above a horizontal bar's end.
    VScrollBar->enabledParts = static_cast<uint8_t>((options.navigationTool ? TScrollBarEx::kAllParts : TScrollBarEx::kDefaultParts) |
                                                    (horizontalShown ? 0x80 : 0));
    VScrollBar->setGeometry(PaneRect.right - barWidth, PaneRect.top, barWidth, PaneRect.Height());
    VScrollBar->Recalculate(PaneRect.Height());
    VScrollBar->show();
  } else {
    VScrollBar->hide();
  }
  UpdateScrollBarPages();
  const int32_t rulerWidth = PaneRect.Width() - (m_verticalWanted ? barWidth : 0);
  Ruler->setGeometry(PaneRect.left, PaneRect.top, std::max(0, rulerWidth), TRuler::kThickness);
  // The vertical ruler starts below the horizontal one if that shows, and ends above the
  // horizontal scroll bar; its height is kept from going below 0 in a tiny window.
  const int32_t rulerTop = PaneRect.top + (Ruler->isHidden() ? 0 : TRuler::kThickness);
  const int32_t rulerHeight = PaneRect.bottom - rulerTop - (HScrollBar->isHidden() ? 0 : barHeight);
  VerRuler->setGeometry(PaneRect.left, rulerTop, TRuler::kThickness, std::max(0, rulerHeight));
  if (split && split->on) {
    // The second pane and its splitter are made at the first split and later only hidden and shown
    // again, until Detach gives them away.
    if (!InactivePane) {
      InactivePane = new TSVInactivePane(*this, m_window);
      Resizer = new TSVResizer(*this, m_window);
    }
    InactivePane->setGeometry(ToQRect(OtherPaneRect));
    Resizer->setGeometry(ToQRect(SplitterRect));
    Resizer->setCursor(split->sideBySide ? Qt::SplitHCursor : Qt::SplitVCursor);
    InactivePane->show();
    Resizer->show();
    InactivePane->update();
  } else if (InactivePane) {
    InactivePane->hide();
    Resizer->hide();
  }
  // Must come last: ComputeDocArea asks which bars and rulers are hidden, and that is settled only
  // now.
  const TRect area = ComputeDocArea(client);
  DocArea = {area.left, area.top, area.right, area.bottom, area.Width(), area.Height()};
}

TRect TDocForm::ComputeDocArea(const TRect& client) const {
  // Without split panes the active pane is the whole client rectangle.
  TRect area = client;
  if (Doc && Doc->Navigation().split.on) {
    const TSplitViewState& split = Doc->Navigation().split;
    area = SplitClientRect(client, split.sideBySide, split.position, split.paneOrder).pane;
  }
  // isHidden() is asked rather than isVisible(): it reports what was set on the control itself, so
  // the area comes out right even before the window is on the screen.
  if (VerRuler && !VerRuler->isHidden()) area.left += TRuler::kThickness;
  if (Ruler && !Ruler->isHidden()) area.top += TRuler::kThickness;
  if (!VScrollBar->isHidden()) area.right -= platform::ui::VerticalScrollBarWidth();
  if (!HScrollBar->isHidden()) area.bottom -= platform::ui::HorizontalScrollBarHeight();
  return area;
}

TRect TDocForm::ArrangeControls() {
  // After SetPaintArea the given area stands and the window's own size no longer matters.
  if (!m_fixedPaintArea && m_window) ArrangeControls(FromQRect(m_window->rect()));
  return DocArea.Rect();
}

void TDocForm::SetPaintArea(int32_t width, int32_t height) {
  // Fixes the document area at a given size with its origin at 0, whatever the window measures;
  // there is no way back for this form.
  m_fixedPaintArea = true;
  DocArea = {0, 0, width, height, width, height};
  if (Doc) Doc->View().RefreshClientRect();
}

TWinPoint TDocForm::WindowToDocument(TWinPoint point) const {
  const TWinPoint scroll = Doc ? TWinPoint{Doc->View().ScrollPos().x, Doc->View().ScrollPos().y} : TWinPoint{};
  // Adds the scroll position and takes off the area's origin. With a scroll of 300 and an area
  // that starts at 20, window x 150 is document x 430. DocumentToWindow is the exact inverse.
  return {point.x + scroll.x - DocArea.left, point.y + scroll.y - DocArea.top};
}

TWinPoint TDocForm::DocumentToWindow(TWinPoint point) const {
  const TWinPoint scroll = Doc ? TWinPoint{Doc->View().ScrollPos().x, Doc->View().ScrollPos().y} : TWinPoint{};
  return {point.x - scroll.x + DocArea.left, point.y - scroll.y + DocArea.top};
}

// Cuts the rectangle in place and answers false if nothing of it lies in the area; the rectangle
// is then empty and not to be used.
bool TDocForm::ClipToDocArea(TRect& rect) const {
  rect.left = std::max(rect.left, DocArea.left);
  rect.top = std::max(rect.top, DocArea.top);
  rect.right = std::min(rect.right, DocArea.right);
  rect.bottom = std::min(rect.bottom, DocArea.bottom);
  return !rect.IsEmpty();
}

// The page size decides how large the thumb is, so a bar is recalculated only when the visible
// height or width really changed.
void TDocForm::UpdateScrollBarPages() {
  if (VScrollBar->PageSize != DocArea.height) {
    VScrollBar->PageSize = DocArea.height;
    VScrollBar->Recalculate(PaneRect.Height());
  }
  if (HScrollBar->PageSize != DocArea.width) {
    HScrollBar->PageSize = DocArea.width;
    HScrollBar->Recalculate(HScrollBar->width());
  }
}

void TDocForm::SetScrollBarPages(int32_t width, int32_t pageWidth, int32_t height, int32_t pageHeight) {
  const bool verticalBefore = !VScrollBar->isHidden();
  // The flag keeps ScrollBarChange from taking these changes for the user's scrolling. Its former
  // state is put back at the end, so a caller that has set it already keeps it set.
  const uint32_t programScroll = Flags & kProgramScroll;
  Flags |= kProgramScroll;
  for (auto [bar, size, page] : {std::tuple{HScrollBar, width, pageWidth}, std::tuple{VScrollBar, height, pageHeight}}) {
    bar->SaveRange();
    bar->Min = 0;
    // A document that fits the area leaves nothing to scroll: an empty range.
    const int32_t areaSize = bar == VScrollBar ? DocArea.height : DocArea.width;
    // The range includes its end: a document of 1000 pixels in an area of 400 gets 0 to 999. With
    // Max equal to Min the vertical bar is hidden by ArrangeControls.
    bar->Max = size > areaSize ? size - 1 : 0;
    bar->LargeChange = std::max(1, page);
    bar->UpdateIfRangeChanged();
  }
  Flags = (Flags & ~kProgramScroll) | programScroll;
  const bool verticalNow = m_verticalWanted && VScrollBar->Max > VScrollBar->Min;
  // If the vertical bar neither came nor went, or the area is fixed, the document area stays and
  // new page sizes are enough.
  if (verticalNow == verticalBefore || m_fixedPaintArea) {
    UpdateScrollBarPages();
    return;
  }
  // The vertical bar came or went: the document area changes, and the pages are placed again
  // once the arrangement that asked has finished.
  ArrangeControls(FromQRect(m_window->rect()));
  // The call keeps the window and not the form, and asks the window for its form when it runs,
  // since the form may be gone by then.
  TDocFormWindow* window = m_window;
  platform::ui::PostCall(window, [window] {
    TDocForm* form = window->Form();
    if (!form || !form->CanEdit()) return;
    form->Doc->View().FollowClientSize();
  });
}

// Moves the thumbs to where the view already is; under the flag ScrollBarChange returns at once
// and the view is not scrolled a second time.
void TDocForm::SetScrollBarPositions(int32_t x, int32_t y) {
  const uint32_t programScroll = Flags & kProgramScroll;
  Flags |= kProgramScroll;
  HScrollBar->SetPosition(x);
  VScrollBar->SetPosition(y);
  Flags = (Flags & ~kProgramScroll) | programScroll;
}

void TDocForm::UpdateLayout() {
  if (!CanEdit()) return;
  ArrangeControls(FromQRect(m_window->rect()));
  Doc->View().RefreshClientRect();
  Doc->View().SetZoom(Doc->View().Zoom());
  UpdateCaret();
}

void TDocForm::PlaceStaggered() {
  platform::ui::TMdiArea* area = DocFormHooks().mdiArea;
  if (!area || !m_window) return;
  const TRect client = area->ClientRect();
  TWinPoint& offset = StaggerOffset();
  // The first child starts again at the corner. Each further one moves by the height of a caption
  // plus a frame, so that the title of the window beneath stays in view.
  if (area->Children().size() <= 1) {
    offset = {0, 0};
  } else {
    const int32_t step = platform::ui::FrameSize() + platform::ui::CaptionHeight();
    offset = {offset.x + step, offset.y + step};
  }
  constexpr int32_t kMinimumClient = 100;
  // Keeps at least 200 pixels of the area free: in a client 800 wide the offset falls back to 0 as
  // soon as it reaches 600.
  if (2 * kMinimumClient + offset.x >= client.Width() || 2 * kMinimumClient + offset.y >= client.Height()) offset = {0, 0};
  area->SetNormalPlacement(m_window, {offset.x + 6, offset.y + 6, client.Width() - 12, client.Height() - 12});
}

void TDocForm::UpdateFileIcon() {
  if (!CanEdit()) return;
  m_window->setWindowIcon(QIcon(platform::ui::SmallFileTypeIcon(Doc->fileName, InterfaceColors().barBackground)));
}

// Uses the screen the window is on; before there is a window or a screen, the base class answers.
int32_t TDocForm::MonitorHeight() const {
  if (m_window && m_window->screen()) return m_window->screen()->geometry().height();
  return TDocWindow::MonitorHeight();
}

// ---- Painting

void TDocForm::PaintRegion(const TRect& bounds) {
  if (!CanEdit()) return;
  TServiceBitmap& bitmap = ServiceBitmap();
  // The clip is cut to the shared bitmap, and PaintDocument draws within it. The result comes back
  // to the window through ShowBitmapRect. The clip must be reset, as the bitmap is shared by all
  // forms.
  bitmap.Clip = {std::max(bounds.left, 0), std::max(bounds.top, 0), std::min(bounds.right, bitmap.Width()),
                 std::min(bounds.bottom, bitmap.Height())};
  PaintDocument(*Doc, nullptr);
  bitmap.ResetClip();
}

void TDocForm::ShowBitmapRect(const TRect& rect) {
  // The painter's output goes to the window, except while PaintInto has set a target; then it is
  // copied into that bitmap at the offset of the current piece.
  if (!m_paintTarget) {
    if (m_window && m_window->Form()) m_window->Show(rect);
    return;
  }
  const platform::TBitmap& source = ServiceBitmap().Dib();
  const int32_t left = std::max(rect.left, 0);
  // The copy is limited by the source as well as by the target: near the right edge a piece may be
  // wider than what is left of the target.
  const int32_t right = std::min({rect.right, source.Width(), m_paintTarget->Width() - m_paintOffset.x});
  const int32_t bottom = std::min({rect.bottom, source.Height(), m_paintTarget->Height() - m_paintOffset.y});
  if (right <= left) return;
  for (int32_t y = std::max(rect.top, 0); y < bottom; ++y)
    std::memcpy(m_paintTarget->ScanLine(y + m_paintOffset.y) + 4 * (left + m_paintOffset.x), source.ScanLine(y) + 4 * left,
                static_cast<size_t>(4 * (right - left)));
}

// Paints the view into a bitmap of any size, piece by piece, because the shared bitmap may be
// smaller. With a shared width of 1000 a target 2500 wide takes pieces at 0, 1000 and 2000, the
// last one 500 wide.
void TDocForm::PaintInto(platform::TBitmap& bitmap) {
  if (!CanEdit() || bitmap.IsEmpty()) return;
  // ShowBitmapRect copies rows at 4 bytes per pixel, so the target must have 32 bits before the
  // first piece arrives.
  bitmap.ConvertTo(platform::TPixelFormat::Bits32);
  TDoc& doc = *Doc;
  TServiceBitmap& shared = ServiceBitmap();
  const ::TPoint scroll = doc.View().ScrollPos();
  m_paintTarget = &bitmap;
  for (int32_t top = 0; top < bitmap.Height(); top += shared.Height()) {
    for (int32_t left = 0; left < bitmap.Width(); left += shared.Width()) {
      {
        // The piece is brought to the shared bitmap's origin by scrolling that records only.
        TFlagGuard quiet(doc.Flags(), {TDocFlag::ScrollRecordsOnly, TDocFlag::NoScrollClamp});
        doc.View().ScrollTo(scroll.x + left, scroll.y + top);
      }
      m_paintOffset = {left, top};
      shared.Clip = {0, 0, std::min(shared.Width(), bitmap.Width() - left), std::min(shared.Height(), bitmap.Height() - top)};
      PaintDocument(doc, nullptr);
      shared.ResetClip();
    }
  }
  m_paintTarget = nullptr;
  // The scroll position is put back under the same two flags, so the window's own picture doesn't
  // move.
  TFlagGuard quiet(doc.Flags(), {TDocFlag::ScrollRecordsOnly, TDocFlag::NoScrollClamp});
  doc.View().ScrollTo(scroll.x, scroll.y);
}

void TDocForm::ScrollContents(int32_t dx, int32_t dy) {
  if (m_window) m_window->Scroll(dx, dy, DocArea.Rect());
}

// Paints at once instead of waiting for the event loop; a window that isn't visible has nothing to
// paint.
void TDocForm::UpdateNow() {
  if (m_window && m_window->isVisible()) m_window->repaint();
}

void TDocForm::RepaintAll() {
  if (m_window) m_window->Invalidate();
}

// ---- Caret

bool TDocForm::HasFocus() const { return m_window && m_window->hasFocus(); }

// A caret is shown only in a focused window with no text or shape selected, outside a dialog
// preview, and while no mouse operation or ruler drag is running.
bool TDocForm::CanShowCaret() const {
  if (!CanEdit() || !HasFocus()) return false;
  const TDoc& doc = *Doc;
  if (doc.View().IsSpotlightOn() && (SpotlightOptions().flags & spotlight_flags::kHideCursor)) return false;
  return !HasSelection(doc) && doc.selectedShapes.empty() && !doc.Flags().Test(TDocFlag::DialogPreview) &&
         !IsMouseOperationRunning();
}

// Only records the wish; the idle hook calls ShowCaretNow later. A caret moved many times in one
// go is thus shown once, at its last place.
bool TDocForm::RequestShowCaret() {
  Flags &= ~kCaretRequested;
  const bool may = CanShowCaret();
  if (may) Flags |= kCaretRequested;
  return may;
}

void TDocForm::ShowCaretNow() {
  if (IsCustomizing() || !m_window) return;
  platform::ui::ShowCaret(m_window);
  Flags = (Flags & ~kCaretRequested) | kCaretShown;
}

void TDocForm::HideCaret() {
  // Hides only what ShowCaretNow has shown, so repeated calls don't hide the platform's caret
  // twice.
  if (!(Flags & kCaretShown)) return;
  platform::ui::HideCaret(m_window);
  Flags &= ~kCaretShown;
}

void TDocForm::UpdateCaret() {
  if (!CanEdit()) return;
  const bool focused = HasFocus();
  // The old caret goes before its shape is worked out anew. In a window without focus the shape
  // and the rulers are still brought up to date, but no caret is made, since it may belong to
  // another window.
  if (focused) {
    HideCaret();
    if (platform::ui::CaretOwner() == m_window) platform::ui::DestroyCaret();
  }
  Doc->Layout().UpdateCaretShape(*Doc);
  // The rulers follow the caret; they repaint only when what they show changed.
  UpdateRulers();
  if (!focused) return;
  const TCaretMetrics& metrics = Doc->caretState.metrics;
  const platform::TBitmap& bitmap = CaretBitmap();
  // If there is a caret bitmap it becomes the caret; otherwise a plain block is made, at least 1
  // pixel wide and high so that it can be seen.
  if (!bitmap.IsEmpty()) platform::ui::CreateCaret(m_window, std::make_shared<platform::TBitmap>(bitmap));
  else platform::ui::CreateCaret(m_window, std::max(1, metrics.width), std::max(1, metrics.height));
  platform::ui::SetCaretPos(DocumentToWindow({Doc->caretState.x, Doc->caretState.y}));
  RequestShowCaret();
}

// ---- Scroll bars and wheel

void TDocForm::ScrollBarChange(TScrollBarEx& bar) {
  // Changes made by the program itself carry kProgramScroll and are passed over; otherwise view
  // and bar would keep setting each other.
  if ((Flags & kProgramScroll) || !CanEdit()) return;
  TDoc& doc = *Doc;
  if (&bar == VScrollBar) {
    // Near the end of what is paginated so far: a quarter more pages.
    if (MulDiv(bar.Max, 9, 10) < bar.Position() && !doc.Flags().Test(TDocFlag::AllPagesExist)) {
      const auto pages = static_cast<int32_t>(doc.Pages().size());
      // With 40 pages so far, pages 40 to 50 are added. It happens when the thumb has passed nine
      // tenths of the range, at 901 of 1000, so dragging on finds more document.
      doc.Layout().Paginate(doc, pages, pages + pages / 4);
    }
    doc.View().ScrollToY(bar.Position());
  } else {
    doc.View().ScrollTo(bar.Position(), doc.View().ScrollPos().y);
  }
  NoteUserActivity();
}

void TDocForm::BrowseButtonClick(uint8_t part) {
  if (!CanEdit() || !DocFormHooks().executeCommand) return;
  // The two outer buttons browse back and on, the middle one opens the choice; the hint below
  // pairs the parts with the same three commands.
  const int32_t id = part == TScrollBarEx::Extra1 ? kBrowsePrevious : part == TScrollBarEx::Extra2 ? kBrowseSelect : kBrowseNext;
  DocFormHooks().executeCommand(id);
}

platform::ui::THintAnswer TDocForm::BrowseButtonHint(platform::ui::THintInfo& info) const {
  // Static because info.data keeps a pointer to one of its elements after the function has
  // returned.
  static constexpr std::array<int32_t, 3> kCommands{kBrowsePrevious, kBrowseSelect, kBrowseNext};
  const uint8_t part = VScrollBar->PartAt(info.cursor);
  if (!CanEdit() || part < TScrollBarEx::Extra1 || part > TScrollBarEx::Extra3 || !DocFormHooks().commandHint)
    return platform::ui::THintAnswer::NoHint;
  const int32_t& command = kCommands[static_cast<size_t>(part - TScrollBarEx::Extra1)];
  info.text = DocFormHooks().commandHint(command);
  info.data = &command;
  info.reshowTimeoutMs = 200;
  return platform::ui::THintAnswer::Show;
}

void TDocForm::MouseWheel(uint8_t shift, int32_t delta, int32_t lines, int32_t direction) {
  if (!CanEdit()) return;
  if (IsCustomizing()) {
    NoteUserActivity();
    return;
  }
  TDocView& view = Doc->View();
  // With Alt or a mouse button held the wheel does nothing to the view. Ctrl must be the only bit
  // set to zoom; Ctrl with Shift does nothing either.
  const uint8_t others = shift & ~(platform::ui::kShiftBit | platform::ui::kCtrlBit);
  if (shift == platform::ui::kCtrlBit) {
    if (DocFormHooks().executeCommand) DocFormHooks().executeCommand(direction == -1 ? kZoomIn : kZoomOut);
  } else if (others == 0 && !(shift & platform::ui::kCtrlBit)) {
    // One notch is 120 units: 240 gives 2 steps. A device that sends smaller amounts still gets
    // one step for each event.
    const int32_t notches = std::max(1, delta / 120);
    const int32_t page = VScrollBar->LargeChange;
    for (int32_t i = 0; i < notches; ++i) {
      // A whole page is scrolled with Shift, when the system setting says -1, or when the set
      // number of lines would reach a page or more.
      if ((shift & platform::ui::kShiftBit) || lines == -1 || lines * kSmallChange >= page) {
        view.ScrollToY(view.ScrollPos().y + page * direction);
      } else {
        for (int32_t line = 0; line < lines; ++line) view.ScrollToY(view.ScrollPos().y + kSmallChange * direction);
      }
    }
  }
  NoteUserActivity();
}

// ---- Page hint while the thumb is dragged

int32_t TDocForm::PageNearestToViewMiddle() const {
  // Compares only the first page of each row, as the pages of a row share a height on the screen.
  // Needs at least one page, which ShowPageHint makes sure of.
  const std::vector<TPage*>& pages = Doc->Pages();
  const auto count = static_cast<int32_t>(pages.size());
  const int32_t middle = VScrollBar->Position() + DocArea.height / 2;
  const int32_t perRow = std::max(1, Doc->layoutState.pagesPerRow);
  auto distance = [&](int32_t i) {
    const TRect& r = pages[static_cast<size_t>(i)]->pixelRect;
    return std::abs((r.top + r.bottom) / 2 - middle);
  };
  int32_t best = 0;
  int32_t bestDistance = distance(0);
  for (int32_t i = perRow; i < count; i += perRow) {
    const int32_t d = distance(i);
    // Going down the rows, the distance to the middle first falls and then grows, so the first row
    // that is no nearer ends the search.
    if (d >= bestDistance) break;
    best = i;
    bestDistance = d;
  }
  // From the nearest page it steps back to one that holds main text, or to page 0 if none before
  // it does.
  best = std::min(best, count - 1);
  while (best > 0 && !HasMainTextLine(*pages[static_cast<size_t>(best)])) --best;
  return best;
}

// Finds the headings that lead to the given page: one heading to start from, then the higher
// levels before it, then deeper ones after it on the page. The result has one line per heading,
// each further indented.
std::u16string TDocForm::HeadingPath(int32_t page) const {
  TDoc& doc = *Doc;
  std::vector<const TLine*> lines;
  CollectMainTextLines(*doc.Pages()[static_cast<size_t>(page)], lines);
  if (lines.empty()) return {};
  auto parOf = [](const TLine* line) { return line->Par->GetIndex(); };
  const bool printLayout = doc.View().ViewMode() == TViewMode::PrintLayout;
  const int32_t middle = VScrollBar->Position() + DocArea.height / 2;
  int32_t found = -1;
  size_t foundLine = 0;
  if (printLayout) {
    // In Print Layout the lines are searched from the last one back, so the heading found is the
    // nearest one above the middle of the view.
    for (size_t i = lines.size(); i-- > 0;) {
      const int32_t par = parOf(lines[i]);
      if (OutlineLevelOf(doc, par) >= kBodyTextLevel) continue;
      const TBox& box = *lines[i]->Box;
      const int32_t top = MapBoxPointToDocument(box, {box.pixelInsets.left, box.pixelInsets.top}).y +
                          doc.View().TwipsToPixelsY(lines[i]->Top);
      if (top < middle) {
        found = par;
        foundLine = i;
        break;
      }
    }
  } else {
    for (size_t i = 0; i < lines.size() && found < 0; ++i)
      if (OutlineLevelOf(doc, parOf(lines[i])) < kBodyTextLevel) {
        found = parOf(lines[i]);
        foundLine = i;
      }
  }
  if (found < 0) {
    for (int32_t par = parOf(lines.front()) - 1; par >= 0 && found < 0; --par)
      if (OutlineLevelOf(doc, par) < kBodyTextLevel) found = par;
    // The heading lies before this page. A line index past the end keeps the search for deeper
    // headings on the page from starting.
    foundLine = lines.size();
  }
  if (found < 0) return {};

  // One place per outline level, -1 where the path has no heading of that level.
  std::array<int32_t, kHeadingLevels> path;
  path.fill(-1);
  int32_t level = OutlineLevelOf(doc, found);
  path[static_cast<size_t>(level)] = found;
  // Goes back through the document and takes a paragraph only if it stands higher than the last
  // one taken. From level 3, an earlier level 1 is taken and level 2 stays empty; then only level
  // 0 counts, and with it the search ends.
  for (int32_t par = found - 1; par >= 0 && level > 0; --par) {
    const int32_t parLevel = OutlineLevelOf(doc, par);
    if (parLevel <= level - 1) {
      path[static_cast<size_t>(parLevel)] = par;
      level = parLevel;
    }
  }
  // Deeper headings later on the same page.
  int32_t nextLevel = OutlineLevelOf(doc, found) + 1;
  int32_t lastPar = found;
  for (size_t i = foundLine + 1; i < lines.size() && nextLevel < kHeadingLevels; ++i) {
    const int32_t par = parOf(lines[i]);
    // A heading can run over several lines; the later ones belong to the paragraph just taken.
    if (par == lastPar) continue;
    const int32_t parLevel = OutlineLevelOf(doc, par);
    // Each heading taken must be deeper than the one before it: after level 1, a level 3 is taken,
    // and a following level 2 is passed over because nextLevel is then 4.
    if (parLevel >= kBodyTextLevel || parLevel < nextLevel) continue;
    path[static_cast<size_t>(parLevel)] = par;
    lastPar = par;
    nextLevel = parLevel + 1;
  }

  QFont font = m_window->font();
  font.setBold(true);
  const QFontMetrics metrics(font);
  const int screenWidth = m_window->screen() ? m_window->screen()->geometry().width() : ScreenWidth;
  // A line may take two fifths of the screen less 6 pixels: 762 on a screen 1920 wide. The bold
  // font is measured because the hint's label is bold as well.
  const int maxWidth = screenWidth * 2 / 5 - 6;
  std::u16string text;
  int written = 0;
  for (int32_t par : path) {
    if (par < 0) continue;
    const QString line = QString(written * 7, QLatin1Char(' ')) + QString::fromStdU16String(GetParDisplayText(doc, par));
    if (!text.empty() || printLayout) text += u"\n";
    text += metrics.elidedText(line, Qt::ElideRight, maxWidth).replace(QChar(0x2026), QStringLiteral("...")).toStdU16String();
    ++written;
  }
  return text;
}

// Called for each move of the dragged thumb. The first call makes the popup and sets
// kPageHintShown; later ones only change its text, until HidePageHint deletes it on release.
void TDocForm::ShowPageHint() {
  if (!CanEdit() || Doc->Pages().size() <= 1) return;
  if (!(Flags & kPageHintShown)) {
    Flags |= kPageHintShown;
    m_pageHint.lastPage = kNoPageShown;
    m_pageHint.text.clear();
    auto* popup = platform::ui::MakeLabelPopup(m_window, QStringLiteral("pageHint"), 4);
    auto* label = popup->findChild<QLabel*>();
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setPalette(QPalette(QPalette::ToolTipText, QPalette::ToolTipBase));
    m_pageHint.window = popup;
  }
  const int32_t page = PageNearestToViewMiddle();
  const bool printLayout = Doc->View().ViewMode() == TViewMode::PrintLayout;
  // Within one page of Print Layout the hint stays as it is.
  if (printLayout && page == m_pageHint.lastPage) return;
  m_pageHint.lastPage = page;
  std::u16string text;
  if (printLayout) text = u"Page " + QString::number(page + 1).toStdU16String();
  const std::u16string headings = HeadingPath(page);
  text += text.empty() && !headings.empty() ? headings.substr(1) : headings;
  // An unchanged text needs no new layout or placing of the popup, which matters while the thumb
  // is being dragged.
  if (text == m_pageHint.text) return;
  m_pageHint.text = text;
  PlaceHint();
}

void TDocForm::PlaceHint() {
  auto* popup = static_cast<platform::ui::TNonActivatingPopup*>(m_pageHint.window.data());
  if (!popup) return;
  if (m_pageHint.text.empty()) {
    popup->hide();
    return;
  }
  popup->findChild<QLabel*>()->setText(QString::fromStdU16String(m_pageHint.text));
  popup->adjustSize();
  // During one drag the hint only grows wider, so its left edge doesn't jump with every heading;
  // HidePageHint sets the width back for the next drag.
  m_pageHint.widest = std::max(m_pageHint.widest, popup->width() + 2);
  popup->resize(m_pageHint.widest, popup->height() + 2);
  const QPoint topRight = m_window->mapToGlobal(QPoint(DocArea.right, DocArea.top));
  // The hint's right edge stands at the right edge of the document area, beside the scroll bar; if
  // it is wider than the room to its left, it starts at screen x 0.
  popup->ShowAt({std::max(0, topRight.x() - m_pageHint.widest), topRight.y()});
}

void TDocForm::HidePageHint() {
  if (!(Flags & kPageHintShown)) return;
  delete m_pageHint.window.data();
  Flags &= ~kPageHintShown;
  m_pageHint.widest = 0;
}

// ---- Rulers

bool TDocForm::RulerDragging() const { return (Ruler && Ruler->Dragging()) || (VerRuler && VerRuler->Dragging()); }

bool TDocForm::IsMouseOperationRunning() const { return (Flags & kMouseOperationBits) != 0 || RulerDragging(); }

// The rulers keep their own drag state, which is not in Flags, so it is added here as
// kRulerTracking.
uint32_t TDocForm::InteractionState() const { return (Flags & kMouseBits) | (RulerDragging() ? kRulerTracking : 0); }

void TDocForm::UpdateRulers() {
  if (!CanEdit()) return;
  const TDocFormOptions& options = DocFormOptions();
  // Rulers that don't show are not worked out; this is called for each change of the caret, so the
  // saving counts.
  if (options.fullScreen && options.fullScreenHidesRulers) return;
  for (TRuler* ruler : {Ruler, VerRuler})
    if (ruler && !ruler->isHidden()) ruler->UpdateFromDocument();
}

void TDocForm::ResetRulerCaches() {
  for (TRuler* ruler : {Ruler, VerRuler})
    if (ruler) ruler->SetState({});
}

// ---- Window messages

void TDocForm::WMCancelMode() {
  // The common end of mouse operations, used by button releases, loss of focus, leaving drags and
  // new presses. It may be called when nothing is running.
  if (!CanEdit()) return;
  // Taken before the flags are cleared below, because it decides at the end whether the caret must
  // be built again.
  const bool running = IsMouseOperationRunning();
  for (TRuler* ruler : {Ruler, VerRuler}) ruler->WMCancelMode();
  CancelObjectDrag(*this);
  EraseDragFeedback();
  platform::ui::KillTimer(m_window, kAutoScrollTimer);
  platform::ui::KillTimer(m_window, kWheelScrollTimer);
  if (DocFormHooks().clearStatusMessage) DocFormHooks().clearStatusMessage();
  if (Flags & kHandScrolling) FireSoundEvent(kHandScrollEndSoundEvent);
  // A selection cut short keeps its anchor at an end, and Ctrl's multi-range base ends with it.
  if ((Flags & kMouseSelection) && HasSelection(*Doc)) AdjustAnchorToSelection(*Doc);
  // Comes after the sound and the selection's anchor, which still read these bits, and before
  // UpdateCaret, which shows no caret while an operation seems to be running.
  Flags &= ~kMouseBits;
  Doc->selectionState.base->Clear();
  if (platform::ui::CaptureHolder() == m_window) platform::ui::ReleaseCapture();
  platform::ui::ClipCursor(std::nullopt);
  if (running) UpdateCaret();
  HideInPlacePopupLists();
}

// True lets the document close. No question is asked if nothing worth saving has changed;
// otherwise Yes saves and allows the close only if the save succeeded, No allows it, and Cancel
// keeps the document open.
bool TDocForm::FormCloseQuery() {
  if (IsCustomizing()) return false;
  if (!CanEdit()) return true;
  TDoc& doc = *Doc;
  const TUndoHistory& history = doc.History();
  const bool onlyHeaderFooter = history.Count() == 1 && history.At(0).nameIndex == unHeaderFooter;
  // The distance from the last save in the undo history. With the marker at 4 and the cursor at 5,
  // the one operation at 5 decides: locking the selection or fast navigation alone doesn't bring
  // up the question.
  const int32_t sinceSave = history.Cursor() - history.savedMarker;
  const bool onlyViewChange = sinceSave == 1 && history.Cursor() >= 0 &&
                              (history.At(history.Cursor()).nameIndex == unLockSelection ||
                               history.At(history.Cursor()).nameIndex == unFastNavigation);
  if (!doc.IsModified() || doc.fileSettings.isZoridaVuro || onlyHeaderFooter || onlyViewChange) return true;
  doc.ActivateWindow();
  const int result = ShowMessageBoxFmtW(kSaveChangesQuestion, doc.fileName.filename().u16string(),
                                        TMessageKind::Confirmation, kMbYes | kMbNo | kMbCancel);
  if (result == kResultNo) return true;
  // The box's event loop may have closed the document meanwhile.
  if (result != kResultYes || !CanEdit()) return false;
  return Save(doc) == TSaveResult::Saved;
}

void TDocForm::FormClose() {
  if (!CanEdit()) return;
  if (DocFormHooks().closeDocument) DocFormHooks().closeDocument(*Doc);
  // Touches no member of the form, since closing the document may have detached it by now.
  FireSoundEvent(kCloseSoundEvent);
}

void TDocForm::WMMDIActivate(bool activated) {
  if (!CanEdit() || !activated) return;
  InvalidateUserInterface();
  // While a document is loading, the status line may show the progress and is left alone.
  if (!Doc->Flags().Test(TDocFlag::Loading) && DocFormHooks().clearStatusMessage) DocFormHooks().clearStatusMessage();
  m_window->setFocus();
}

void TDocForm::WMSetFocus() {
  if (!CanEdit()) return;
  HideInactiveCaret(*this);
  if (CanShowCaret()) UpdateCaret();
  InvalidateUserInterface();
}

void TDocForm::WMKillFocus() {
  HideCaret();
  if (platform::ui::CaretOwner() == m_window) platform::ui::DestroyCaret();
  constexpr uint32_t kOleDrag = 0x8;
  constexpr uint32_t kFocusLossBits = 0x0F0C0627;
  // A drag cut short by the focus going elsewhere erases its feedback and changes nothing.
  if (!(Flags & kOleDrag) && (Flags & kMouseBits)) WMCancelMode();
  // During a system drag the focus can go elsewhere while the drag is still on, so its state is
  // kept; otherwise the listed bits are dropped even if no operation was running.
  if (!(Flags & kOleDrag)) Flags &= ~kFocusLossBits;
  if (platform::ui::CaptureHolder() == m_window) platform::ui::ReleaseCapture();
  HideInPlacePopupsOnFocusLoss();
}

// Opens the context menu from the keyboard by playing a right press at the caret, so mouse and
// keyboard share one path.
void TDocForm::WMContextMenu() {
  if (IsCustomizing() || !CanEdit()) return;
  TDoc& doc = *Doc;
  if (HasSelection(doc) && !IsPosSelected(doc, doc.caret)) {
    TTextPos last = doc.Selection().GetOuterRange().end;
    // The end of a selection lies behind its last character, so one is taken off: an end at 5
    // gives 4, a place inside the selection. The press below then hits the selection and keeps it.
    if (last.character > 0) --last.character;
    doc.Layout().SetCaretPos(doc, last, 0);
  }
  doc.Layout().UpdateCaretShape(doc);
  const TCaretMetrics& metrics = doc.caretState.metrics;
  const TWinPoint caret = DocumentToWindow({doc.caretState.x + metrics.xOffset, doc.caretState.y + metrics.yOffset});
  const int32_t height = std::max(1, metrics.height);
  const QPoint top = m_window->mapToGlobal(QPoint(0, caret.y));
  const int screenRight = m_window->screen() ? m_window->screen()->geometry().right() + 1 : ScreenWidth;
  // A strip as high as the caret's line, from the window's left edge to the screen's right edge;
  // the menu is placed so as to leave this line in view.
  const TRect exclusion{top.x(), top.y(), screenRight, top.y() + height};
  Flags |= kKeyboardContextMenu;
  // Points to a local variable, so it must be set back to null before the function returns.
  MenuExclusion = &exclusion;
  // One pixel right of the caret and half way down its height, so that the hit falls in the
  // caret's own line.
  WMRButtonDown(kKeyRight, {caret.x + 1, caret.y + std::max(1, height / 2)});
  MenuExclusion = nullptr;
  Flags &= ~kKeyboardContextMenu;
}

void TDocForm::Activate() {
  if (DocFormHooks().mdiArea && m_window) DocFormHooks().mdiArea->Activate(m_window);
}

// ---- Installation

namespace {

// Shows requested carets at the idle pass, in front of the idle work already installed.
void InstallCaretIdleHook() {
  // A second installation would chain the hook to itself once more, so repeated calls do nothing.
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The previous hook is known only as the result of installing the new one, which already has to
  // refer to it. The shared holder is captured empty and filled by that same call.
  auto previous = std::make_shared<platform::ui::TIdleHook>();
  *previous = platform::ui::SetIdleHook([previous](bool& done) {
    for (TDoc* doc : OpenDocuments()) {
      TDocForm* form = DocFormOf(*doc);
      if (form && (form->Flags & TDocForm::kCaretRequested) && form->CanEdit()) form->ShowCaretNow();
    }
    if (*previous) (*previous)(done);
  });
}

}  // namespace

// Must run before the first document asks for its window; from then on each document gets a form
// of this kind, owned by the document's side through the returned pointer.
void InstallDocFormFactory() {
  InstallCaretIdleHook();
  SetDocWindowFactory([](TDoc& doc) -> std::unique_ptr<TDocWindow> { return std::make_unique<TDocForm>(doc); });
  InstallSplitPaneHost();
}

void AttachDocFormsToMdiArea(platform::ui::TMdiArea& area) {
  DocFormHooks().mdiArea = &area;
  area.SetActivationHandler([](QWidget* child) {
    // Children of other kinds give a null form; the active document is then set to null as well,
    // so commands don't go to a document that is no longer in front.
    auto* window = dynamic_cast<TDocFormWindow*>(child);
    TDocForm* form = window ? window->Form() : nullptr;
    if (form && form->CanEdit()) form->WMMDIActivate(true);
    if (DocFormHooks().setActiveDocument) DocFormHooks().setActiveDocument(form && form->CanEdit() ? form->Doc : nullptr);
  });
}

void ShowDocForm(TDoc& doc) {
  TDocForm* form = DocFormOf(doc);
  platform::ui::TMdiArea* area = DocFormHooks().mdiArea;
  if (!form) return;
  form->UpdateFileIcon();
  if (!area) {
    form->Widget()->show();
    return;
  }
  // As MDI children do, a window opened while the front one is maximised opens maximised.
  const std::vector<QWidget*> children = area->Children();
  // Looked up before the new window joins the area, which might otherwise be taken for the front
  // one. The first visible child counts as the front.
  const auto front = std::find_if(children.begin(), children.end(), [](const QWidget* child) { return child->isVisible(); });
  const bool maximised = front != children.end() && area->State(*front) == platform::ui::TMdiChildState::Maximized;
  area->AddChild(form->Widget());
  // The normal place is set even for a window that opens maximised, so that it has somewhere to go
  // when it is restored.
  form->PlaceStaggered();
  area->SetState(form->Widget(), maximised ? platform::ui::TMdiChildState::Maximized : platform::ui::TMdiChildState::Normal);
  area->Activate(form->Widget());
}
