/*
 * Lays out, paints and runs a bar of buttons, one for each open document, in the order of the
 * dispatcher's list. Rebuild copies that list into m_buttons, Arrange turns the view options and
 * the bar's size into rectangles in m_arrangement, and painting and hit tests read those
 * rectangles by button index. On a tool band, a second TDocBar takes the buttons that do not fit;
 * its owner fills and arranges it, and both use the same indexes. Clicks and drags act through the
 * dispatcher and the commands, not on documents directly. A button keeps a plain document pointer,
 * so it is looked up in the open list before it is followed.
 */
#include "shell/DocBar.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

#include "base/ProgramOptions.h"
#include "controls/CommandBarBand.h"
#include "base/ResourceMenus.h"
#include "commands/Command.h"
#include "commands/CommandMenus.h"
#include "commands/DynamicMenus.h"
#include "commands/EditCommands.h"
#include "commands/FileCommands.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarButton.h"
#include "controls/CommandBarHooks.h"
#include "controls/CommandBarMetrics.h"
#include "controls/InterfaceColors.h"
#include "controls/ToolbarImages.h"
#include "document/model/Document.h"
#include "platform/PainterCanvas.h"
#include "platform/TickClock.h"
#include "platform/ui/Capture.h"
#include "platform/ui/Cursors.h"
#include "platform/ui/FileTypeIcon.h"
#include "platform/ui/HintManager.h"
#include "platform/ui/SystemFonts.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowTimers.h"
#include "shell/DocDispatcher.h"
#include "shell/DocumentSelection.h"
#include "shell/InterfaceRefresh.h"
#include "shell/MainForm.h"

// The wait of "about a second" is really set by kDocBarHoverMs, the delay DropHoverOver gives its
// timer, so the two have to change together.
const char* const kDocBarDropRefusedText =
    "You cannot drop an item onto a document button.\r\rBut if you drag the item over a document button without "
    "releasing the mouse button for about a second, the corresponding document window will be activated and you can "
    "then drag the item into the document window.";

namespace {

using platform::TRect;

constexpr uint32_t kFlagFileExtensions = 0x80;
constexpr uint32_t kFlagSortedButtons = 0x400;
constexpr uint32_t kFlagListMode = 0x800;
constexpr uint32_t kFlagCentredButtons = 0x8000;
constexpr uint32_t kFlagsDOnDoubleClickSaves = 0x1000;
constexpr uint32_t kEditFlagAcceptsDrops = 0x1;
// Serves as the close button's tag and to look up its image. The click itself runs kCommandClose.
constexpr int32_t kCloseImageCommand = 1000000000;
constexpr int32_t kZoridaVuroImage = 1000000022;
constexpr int32_t kZoridaVuroCollectingImage = 1000000023;
// This size and the next are unscaled; they pass through ScaleToScreen before use.
constexpr int32_t kCloseButtonSize = 12;
constexpr int32_t kIconSize = 16;
constexpr uint32_t kModifiedCaptionColor = 0x0000FF;  // red, 0x00BBGGRR
constexpr char16_t kMoreCaption[] = u"More...";

bool ViewFlag(uint32_t bit) { return (ViewOptions().flags & bit) != 0; }
bool Sorted() { return ViewFlag(kFlagSortedButtons); }

// Fractions are cut off, not rounded: 12.9 becomes 12.
platform::TPoint PointOf(const QPointF& p) { return {static_cast<int32_t>(p.x()), static_cast<int32_t>(p.y())}; }

// Compares addresses only and never follows doc, so it can be asked about a document that has
// already been closed. Null counts as not open.
bool IsOpen(const TDoc* doc) {
  const std::vector<TDoc*>& open = DispatchedDocuments();
  return doc && std::find(open.begin(), open.end(), doc) != open.end();
}

// Does nothing without a dispatcher or when doc is already the active document, so callers need
// not test for either.
void ActivateDocument(TDoc& doc) {
  if (DocDispatcher() && &doc != ActiveDocument()) DocDispatcher()->ActivateDocument(doc);
}

platform::TCanvasFont BarFont(uint32_t color) {
  platform::TCanvasFont font;
  font.face = platform::ui::SystemFontFace(platform::ui::TSystemFont::Caption);
  font.color = color;
  return font;
}

// The bitmap turned a quarter turn clockwise.
platform::TBitmap TurnedQuarter(const platform::TBitmap& source) {
  platform::TBitmap turned;
  if (!turned.SetSize(source.Height(), source.Width(), platform::TPixelFormat::Bits32)) return turned;
  // The top row becomes the right-hand column. In a source 3 wide and 2 high, pixel (0,0) goes to
  // (1,0) of a result 2 wide and 3 high, and pixel (2,0) goes to (1,2).
  for (int y = 0; y < source.Height(); ++y)
    for (int x = 0; x < source.Width(); ++x) turned.SetPixelColor(source.Height() - 1 - y, x, source.PixelColor(x, y));
  return turned;
}

// Names compared as a user reads them: "Letter" and "letter" look alike.
QString Folded(const std::u16string& name) { return QString::fromStdU16String(name).toCaseFolded(); }

// The indexes of the names that another name equals.
std::vector<bool> Collisions(const std::vector<std::u16string>& names) {
  std::vector<bool> collides(names.size(), false);
  for (size_t i = 0; i < names.size(); ++i)
    for (size_t j = i + 1; j < names.size(); ++j)
      if (Folded(names[i]) == Folded(names[j])) collides[i] = collides[j] = true;
  return collides;
}

}  // namespace

// Makes names longer only where they clash, in two passes. Without extensions, a/Letter.doc,
// b/letter.txt and b/letter.doc all start as "letter" in some case, so each takes its full file
// name. Letter.doc and letter.doc still clash, since case is ignored, and become "Letter.doc (a)"
// and "letter.doc (b)", while letter.txt stays as it is. The result has one name per path, in the
// same order, which Rebuild relies on.
std::vector<std::u16string> DocBarDisplayNames(const std::vector<std::filesystem::path>& paths, bool showExtensions) {
  std::vector<std::u16string> names;
  for (const std::filesystem::path& path : paths)
    names.push_back(showExtensions ? path.filename().u16string() : path.stem().u16string());
  if (!showExtensions) {
    const std::vector<bool> collides = Collisions(names);
    for (size_t i = 0; i < names.size(); ++i)
      if (collides[i]) names[i] = paths[i].filename().u16string();
  }
  // One file name in several folders: the folder tells them apart.
  const std::vector<bool> collides = Collisions(names);
  for (size_t i = 0; i < names.size(); ++i)
    if (collides[i] && paths[i].has_parent_path())
      names[i] += u" (" + paths[i].parent_path().filename().u16string() + u")";
  return names;
}

TDocBar::TDocBar(QWidget* parent) : TCustomControl(parent) {
  // Moves must arrive with no mouse button held: the close button and the resize cursor both
  // follow the hovering mouse.
  setMouseTracking(true);
  setAcceptDrops(true);
  // The buttons are children of the bar, so Qt deletes them with it. They start hidden; Arrange
  // shows the scroll buttons and ShowCloseButton the close button.
  const auto makeButton = [this](int32_t tag) {
    auto* button = new TCommandBarButton(this);
    button->Tag = tag;
    button->hide();
    return button;
  };
  m_scrollBack = makeButton(-1);
  m_scrollForward = makeButton(+1);
  m_scrollBack->OnClick = [this](TCommandBarButton&) { Scroll(-1); };
  m_scrollForward->OnClick = [this](TCommandBarButton&) { Scroll(+1); };
  m_closeButton = makeButton(kCloseImageCommand);
  // A negative answer becomes 0, so ImageIndex is never below zero.
  m_closeButton->ImageIndex = std::max(0, GetCommandImageIndex(kCloseImageCommand));
  m_closeButton->ImageWidth = m_closeButton->ImageHeight = ScaleToScreen(kCloseButtonSize);
  m_closeButton->resize(ScaleToScreen(kCloseButtonSize), ScaleToScreen(kCloseButtonSize));
  m_closeButton->OnClick = [this](TCommandBarButton&) { CloseButtonClick(); };
  platform::ui::SetHintHandler(m_closeButton, [](platform::ui::THintInfo& info) {
    info.text = u"Close";
    return platform::ui::THintAnswer::Show;
  });
  // The hint is chosen by the button under the cursor and gives the full path, which the button's
  // shortened caption may leave out. Between buttons there is no hint.
  platform::ui::SetHintHandler(this, [this](platform::ui::THintInfo& info) {
    const int index = ButtonAt(info.cursor);
    if (index < 0) return platform::ui::THintAnswer::NoHint;
    info.text = m_buttons[static_cast<size_t>(index)].path.u16string();
    info.data = m_buttons[static_cast<size_t>(index)].doc;
    return platform::ui::THintAnswer::Show;
  });
  hide();
}

TDocBar::~TDocBar() {
  // The hover timer runs on the top-level window and its callback holds this bar, so it must not
  // fire once the bar is gone.
  if (QWidget* top = window(); top && top != this) platform::ui::KillTimer(top, kDocBarHoverTimer);
  // The overflow bar's parent is the extension bar, so Qt's parent ownership does not delete it
  // along with this one.
  delete m_overflowBar.data();
}

// ---- Building and arranging

void TDocBar::Rebuild() {
  m_rebuildRequested = false;
  // Sorting has to come first: the buttons, paths and names below are all taken from the
  // dispatcher's list by index.
  if (Sorted()) SortDispatchedDocumentsByName();
  // HideCloseButton also reaches the overflow bar, but it keeps a close button whose owner is
  // still under the mouse. The next two lines therefore drop this bar's own in any case, because
  // m_closeOwner is an index into the list about to be cleared.
  HideCloseButton();
  m_closeButton->hide();
  m_closeOwner = -1;
  m_buttons.clear();
  std::vector<std::filesystem::path> paths;
  for (const TDoc* doc : DispatchedDocuments()) paths.push_back(doc->fileName);
  const std::vector<std::u16string> names = DocBarDisplayNames(paths, ViewFlag(kFlagFileExtensions));
  for (size_t i = 0; i < paths.size(); ++i) m_buttons.push_back({DispatchedDocuments()[i], paths[i], names[i]});
  m_active = IndexOfDoc(ActiveDocument());
  Arrange(false);
}

// Gathers what the layout depends on, so that Arrange and the drop position work from the same
// input.
TDocBarInput TDocBar::ArrangeInput() const {
  TDocBarInput in;
  in.side = m_side;
  in.listMode = ViewFlag(kFlagListMode);
  in.rows = std::max<int32_t>(1, ViewOptions().documentBar[2]);
  in.width = width();
  in.height = height();
  in.count = ButtonCount();
  in.first = m_first;
  in.active = m_active;
  in.centred = ViewFlag(kFlagCentredButtons);
  if (m_side == TDocBarSide::Band) {
    const TCommandBarMetrics& bar = CommandBarMetrics();
    in.bandButtonSize = bar.ButtonSize;
    in.bandGap = bar.ButtonGap;
    // On a band the row count comes from the height, not from the stored option. With buttons of
    // 22 and a gap of 2, a height of 50 gives 50 / 24 = 2 rows; a height below 24 still gives one.
    in.rows = std::max(1, height() / (bar.ButtonSize + bar.ButtonGap));
  }
  return in;
}

void TDocBar::Arrange(bool bringActiveIntoView) {
  // An overflow bar is arranged by its embedded bar, with the buttons it has no room for.
  if (m_owner != nullptr) {
    // This early return also stops recursion: when the owner sets the overflow bar's geometry, its
    // resizeEvent lands here and only repaints.
    InvalidateAll();
    return;
  }
  TDocBarInput in = ArrangeInput();
  in.bringActiveIntoView = bringActiveIntoView;
  m_arrangement = ArrangeDocBar(in);
  // The layout may begin at another button than the one asked for, for instance to bring the
  // active one into view. Storing it makes the next Arrange and Scroll carry on from there.
  m_first = m_arrangement.first;
  const bool side = m_arrangement.mode == TDocBarMode::Upright || m_arrangement.mode == TDocBarMode::List;
  for (TCommandBarButton* button : {m_scrollBack, m_scrollForward}) {
    const bool back = button == m_scrollBack;
    const TRect& r = back ? m_arrangement.scrollBack : m_arrangement.scrollForward;
    button->setVisible(m_arrangement.scrollShown);
    if (!m_arrangement.scrollShown) continue;
    const int32_t image = side ? (back ? 151122 : 151123) : (back ? 151120 : 151121);
    button->ImageIndex = std::max(0, GetCommandImageIndex(image));
    button->ImageWidth = button->ImageHeight = std::min(r.Width(), r.Height());
    button->setGeometry(r.left, r.top, r.Width(), r.Height());
    button->SetItemEnabled(back ? m_arrangement.backEnabled : m_arrangement.forwardEnabled);
  }
  // An empty rectangle means the owner is not shown in the new layout, so its close button would
  // float over something else.
  if (m_closeOwner >= 0 && ButtonRect(m_closeOwner).IsEmpty()) {
    m_closeButton->hide();
    m_closeOwner = -1;
  }
  ArrangeOverflow();
  InvalidateAll();
}

void TDocBar::ArrangeOverflow() {
  // Only a bar that sits directly in a TCommandBar, on a band, can overflow. In other cases the
  // code falls into the branch that clears an overflow bar left from before.
  auto* host = m_side == TDocBarSide::Band ? dynamic_cast<TCommandBar*>(parentWidget()) : nullptr;
  TCommandBar* extension = host != nullptr ? host->ExtensionBar() : nullptr;
  if (extension == nullptr || m_arrangement.overflow <= 0) {
    if (m_overflowBar == nullptr) return;
    m_overflowBar->hide();
    // The copied buttons are dropped along with their rectangles, so the hidden bar keeps no
    // document pointers and has nothing to hit or paint.
    m_overflowBar->m_buttons.clear();
    m_overflowBar->m_arrangement = {};
    // Everything fits: the extension window has nothing to show.
    if (extension != nullptr) extension->resize(extension->width(), 0);
    return;
  }
  if (m_overflowBar == nullptr) {
    m_overflowBar = new TDocBar(extension);
    // The owner is set before the side, so that any Arrange from here on takes the overflow path
    // and does not work out a layout of its own.
    m_overflowBar->m_owner = this;
    m_overflowBar->SetSide(TDocBarSide::Band);
  } else if (m_overflowBar->parentWidget() != extension) {
    // Qt hides a widget when its parent changes; the show() below brings it back.
    m_overflowBar->setParent(extension);
  }
  TDocBar& overflow = *m_overflowBar;
  // The whole list is copied, not just the part that overflows, so that an index means the same
  // document on both bars. With 10 documents and 6 visible here, start is 6 and the overflow bar
  // shows indexes 6 to 9.
  overflow.m_buttons = m_buttons;
  overflow.m_active = m_active;
  const TCommandBarMetrics& bar = CommandBarMetrics();
  const QScreen* screen = this->screen();
  TDocBarOverflowInput in;
  in.count = ButtonCount();
  in.start = m_arrangement.visible;
  in.perLine = m_arrangement.perLine;
  in.width = width();
  in.sideBand = CommandBarHooks().BandPosition() != 0;
  in.monitorWidth = screen ? screen->geometry().width() : 1024;
  in.monitorHeight = screen ? screen->geometry().height() : 768;
  in.bandButtonSize = bar.ButtonSize;
  in.bandGap = bar.ButtonGap;
  overflow.m_arrangement = ArrangeDocBarOverflow(in);
  if (overflow.m_closeOwner >= 0 && overflow.ButtonRect(overflow.m_closeOwner).IsEmpty()) overflow.ShowCloseButton(-1);
  const int overflowWidth = overflow.m_arrangement.buttonLength * overflow.m_arrangement.perLine;
  const int overflowHeight = overflow.m_arrangement.thickness;
  const int inset = x();
  // The bar's own x position serves as the margin: left, right and below, but not above. With an
  // inset of 4 and an overflow of 200 by 48, the extension becomes at least 208 wide and exactly
  // 52 high. It is never made narrower here.
  extension->resize(std::max(extension->width(), overflowWidth + 2 * inset), overflowHeight + inset);
  overflow.setGeometry(inset, 0, overflowWidth, overflowHeight);
  overflow.show();
  overflow.InvalidateAll();
  // An open extension window follows the bar's new size.
  if (host->ExtensionShown() && host->ExtensionForm() != nullptr)
    host->ExtensionForm()->resize(std::max(host->ExtensionForm()->width(), extension->width()), extension->height());
}

int TDocBar::IndexOfDoc(const TDoc* doc) const {
  for (size_t i = 0; i < m_buttons.size(); ++i)
    if (m_buttons[i].doc == doc) return static_cast<int>(i);
  return -1;
}

// Removes the button without arranging, so m_arrangement keeps its old rectangles until the next
// Arrange. The close owner and the pressed button are indexes that the removal may have shifted,
// so both are reset; the active index is looked up again.
void TDocBar::DeleteButton(int index) {
  if (index < 0 || index >= ButtonCount()) return;
  m_buttons.erase(m_buttons.begin() + index);
  m_closeButton->hide();
  m_closeOwner = -1;
  m_pressed = -1;
  m_active = IndexOfDoc(ActiveDocument());
}

// Rearranges only if the active button changed or must be brought into view, so repeated calls
// with the same document cost little. A document without a button gives index -1, and no button is
// then drawn as active.
void TDocBar::SetActiveDoc(const TDoc* doc, bool bringIntoView) {
  // A request stays pending until the bar has a size to bring the button into.
  if (m_activeIntoViewRequested && height() > 0 && width() > 0) {
    m_activeIntoViewRequested = false;
    bringIntoView = true;
  }
  const int index = IndexOfDoc(doc);
  const bool changed = index != m_active;
  m_active = index;
  if (bringIntoView || changed) Arrange(bringIntoView);
}

// Answers for the side passed in, not for the bar's present one. With a least list width of 100, a
// list with nothing stored is 200 wide, a stored 60 gives 100 and a stored 250 gives 250. An
// embedded bar gets 0, as its size does not come from here.
int32_t TDocBar::Thickness(TDocBarSide side) {
  const int32_t rows = std::max<int32_t>(1, ViewOptions().documentBar[2]);
  switch (DocBarModeOf(side, ViewFlag(kFlagListMode))) {
    case TDocBarMode::Across:
    case TDocBarMode::Upright: return DocBarThickness(rows);
    case TDocBarMode::List: {
      const TDocBarMetrics& m = DocBarMetrics();
      const int32_t stored = ViewOptions().documentBarWidth;
      return std::max(m.leastListWidth, stored > 0 ? stored : 2 * m.leastListWidth);
    }
    case TDocBarMode::Embedded: break;
  }
  return 0;
}

// An index outside the arrangement gives an empty rectangle, which callers read as "not shown".
// This covers -1 and buttons the layout has not yet seen.
TRect TDocBar::ButtonRect(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= m_arrangement.buttons.size()) return {};
  return m_arrangement.buttons[static_cast<size_t>(index)];
}

int TDocBar::ButtonAt(platform::TPoint point) const {
  for (int i = 0; i < ButtonCount(); ++i)
    if (ButtonRect(i).Contains(point)) return i;
  return -1;
}

void TDocBar::Scroll(int tag) {
  m_first = ScrollDocBar(m_arrangement, ButtonCount(), tag);
  // Passing true here would pull the view back to the active button and undo the scroll.
  Arrange(false);
}

void TDocBar::resizeEvent(QResizeEvent* event) {
  TCustomControl::resizeEvent(event);
  Arrange(false);
}

// ---- The close button

void TDocBar::ShowCloseButton(int index) {
  // Mouse moves within one button end here, so the bar is not repainted for each of them.
  if (index == m_closeOwner) return;
  // The owner's frame is drawn by PaintButton, so both the old owner and the new one need
  // repainting.
  if (m_closeOwner >= 0) Invalidate(ButtonRect(m_closeOwner));
  m_closeOwner = index;
  if (index < 0) {
    m_closeButton->hide();
    return;
  }
  const TRect r = ButtonRect(index);
  const TDocBarMetrics& m = DocBarMetrics();
  const int size = m_closeButton->width();
  const bool upright = m_arrangement.mode == TDocBarMode::Upright;
  // An upright button is its lying picture turned clockwise, so the end of the caption is at the
  // bottom, and the close button goes there, centred across the width. Otherwise it sits at the
  // top right: with a right edge of 200, a size of 12 and an edge of 3, its left is 185.
  const int top = upright ? r.bottom - size - m.edge : r.top + m.edge;
  const int left = upright ? r.left + (r.Width() - size) / 2 : r.right - size - m.edge;
  m_closeButton->move(left, top);
  m_closeButton->show();
  m_closeButton->raise();
  Invalidate(r);
}

void TDocBar::HideCloseButton() {
  if (m_overflowBar != nullptr) m_overflowBar->HideCloseButton();
  if (m_closeOwner < 0) return;
  // The mouse position is read afresh, because callers such as Rebuild have no mouse event at
  // hand. The close button stays while the mouse is still over its owner.
  const QPoint mouse = mapFromGlobal(QCursor::pos());
  if (ButtonRect(m_closeOwner).Contains({mouse.x(), mouse.y()}) && underMouse()) return;
  ShowCloseButton(-1);
}

void TDocBar::CloseButtonClick() {
  // The index is saved first, because ShowCloseButton(-1) resets m_closeOwner.
  const int index = m_closeOwner;
  ShowCloseButton(-1);
  if (index < 0 || index >= ButtonCount()) return;
  TDoc* doc = m_buttons[static_cast<size_t>(index)].doc;
  if (!IsOpen(doc)) return;
  // The close command is given no document, so the right one must be active before it runs.
  ActivateDocument(*doc);
  ExecuteCommand(kCommandClose);
}

void TDocBar::leaveEvent(QEvent* event) {
  TCustomControl::leaveEvent(event);
  if (!m_dragging) HideCloseButton();
}

// ---- Mouse

bool TDocBar::InResizeEdge(platform::TPoint point) const {
  const int32_t edge = DocBarMetrics().edge;
  switch (m_side) {
    case TDocBarSide::Top: return point.y >= height() - edge;
    case TDocBarSide::Bottom: return point.y < edge;
    case TDocBarSide::Left: return point.x >= width() - edge;
    case TDocBarSide::Right: return point.x < edge;
    case TDocBarSide::Band: break;
  }
  return false;
}

void TDocBar::ResizeTo(platform::TPoint point) {
  const bool across = m_side == TDocBarSide::Top || m_side == TDocBarSide::Bottom;
  if (across) {
    const int32_t distance = m_side == TDocBarSide::Top ? point.y : height() - point.y;
    SetRows(DocBarRowsAtDistance(distance));
    return;
  }
  // The column under the mouse counts as part of a left-hand bar, hence the + 1: a mouse at x = 99
  // asks for a width of 100.
  const int32_t wanted = m_side == TDocBarSide::Left ? point.x + 1 : width() - point.x;
  if (!ViewFlag(kFlagListMode)) {
    // Upright buttons: the width snaps to whole rows.
    SetRows(DocBarRowsForWidth(wanted));
    return;
  }
  const QScreen* screen = this->screen();
  // A third of the screen is the limit, so 1920 gives 640. The std::max keeps the upper bound from
  // falling below the lower one, which std::clamp requires.
  const int32_t largest = std::max(DocBarMetrics().leastListWidth, (screen ? screen->geometry().width() : 1024) / 3);
  int32_t& stored = ViewOptions().documentBarWidth;
  const int32_t width = std::clamp(wanted, DocBarMetrics().leastListWidth, largest);
  // A drag sends many moves; the interface is refreshed only for those that change the stored
  // width.
  if (stored == width) return;
  stored = width;
  UpdateUserInterface();
}

void TDocBar::mousePressEvent(QMouseEvent* event) {
  const platform::TPoint point = PointOf(event->position());
  if (event->button() == Qt::RightButton && m_dragging) {
    CancelDrag();
    return;
  }
  if (event->button() != Qt::LeftButton) {
    TCustomControl::mousePressEvent(event);
    return;
  }
  if (CommandManager().ToolbarCustomizing()) return;
  // Tested before the buttons, so a press on the edge resizes even where a button reaches into it.
  if (InResizeEdge(point)) {
    m_resizing = true;
    return;
  }
  // A press only records where it happened. The release makes it a click and mouseMoveEvent may
  // make it a drag; a press beside the buttons leaves -1, which prevents both.
  m_pressed = ButtonAt(point);
  m_pressPoint = point;
  m_morePressed = m_pressed < 0 && m_arrangement.more.Contains(point);
  if (m_pressed >= 0) ShowCloseButton(-1);
}

void TDocBar::mouseMoveEvent(QMouseEvent* event) {
  const platform::TPoint point = PointOf(event->position());
  if (m_resizing) {
    ResizeTo(point);
    return;
  }
  if (m_pressed >= 0 && (event->buttons() & Qt::LeftButton)) {
    const int distance = platform::ui::DragDistance();
    // Movement along either axis is enough: with a distance of 4, a move of 4 across and 0 down
    // starts the drag. Once m_dragging is set, moving back towards the press point does not end
    // it.
    if (!m_dragging && (std::abs(point.x - m_pressPoint.x) >= distance || std::abs(point.y - m_pressPoint.y) >= distance))
      StartDrag();
    if (m_dragging) TrackDrag(point);
    return;
  }
  const bool across = m_side == TDocBarSide::Top || m_side == TDocBarSide::Bottom;
  platform::ui::SetControlCursor(this, !InResizeEdge(point) ? platform::ui::TStandardCursor::Arrow
                                       : across           ? platform::ui::TStandardCursor::SizeNS
                                                          : platform::ui::TStandardCursor::SizeWE);
  ShowCloseButton(ButtonAt(point));
}

void TDocBar::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const platform::TPoint point = PointOf(event->position());
  if (m_resizing) {
    m_resizing = false;
    return;
  }
  if (m_dragging) {
    EndDrag(point);
    return;
  }
  // A click needs press and release on the same button. m_pressed is cleared before the click is
  // handled, as its commands may change the buttons.
  const int pressed = std::exchange(m_pressed, -1);
  if (pressed >= 0 && ButtonAt(point) == pressed) ButtonClick(pressed, event->modifiers());
  // "More...": the list of every open document.
  if (std::exchange(m_morePressed, false) && m_arrangement.more.Contains(point)) ExecuteCommand(kCmdActivateOtherDocument);
}

void TDocBar::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && ButtonAt(PointOf(event->position())) >= 0 &&
      (GeneralOptions().flagsDOn & kFlagsDOnDoubleClickSaves) != 0) {
    ExecuteCommand(kCommandSave);
    return;
  }
  // Qt sends a double click in place of the second press, so it is passed on as a press; otherwise
  // two quick clicks on different uses of the bar would lose the second. When it saves instead,
  // m_pressed stays -1 and the release that follows does nothing.
  mousePressEvent(event);
}

void TDocBar::ButtonClick(int index, Qt::KeyboardModifiers modifiers) {
  TDoc* doc = m_buttons[static_cast<size_t>(index)].doc;
  if (!IsOpen(doc)) return;
  const std::vector<TDoc*>& open = DispatchedDocuments();
  // The selection changes before the activation below, because the active document is passed in as
  // its starting point and activating doc first would lose it. With Shift and Ctrl both held,
  // Shift wins.
  if (modifiers & Qt::ShiftModifier) {
    DocumentSelection().AddRange(open, ActiveDocument(), doc);
    InvalidateUserInterface();
  } else if (modifiers & Qt::ControlModifier) {
    DocumentSelection().Toggle(open, ActiveDocument(), doc);
    InvalidateUserInterface();
  }
  InvalidateAll();
  ActivateDocument(*doc);
}

// The count is kept in one byte, so rows must lie between 1 and 255. Readers raise a stored 0 to
// one row. An unchanged count returns early, so dragging the edge refreshes only when it snaps to
// another row.
void TDocBar::SetRows(int32_t rows) {
  uint8_t& stored = ViewOptions().documentBar[2];
  if (stored == rows) return;
  stored = static_cast<uint8_t>(rows);
  UpdateUserInterface();
}

void TDocBar::CancelMode() {
  if (m_dragging) CancelDrag();
  m_pressed = -1;
  m_resizing = false;
}

// ---- Dragging a button

void TDocBar::StartDrag() {
  m_dragging = true;
  ShowCloseButton(-1);
  // Held until the drop: the moves reach this bar over the other one of the tool band too, the
  // extension window stays open, and Esc or a lost focus cancels the drag.
  platform::ui::SetCapture(this);
}

// Gives the overflow bar only while it can be a drop target, that is, visible and with at least
// one button; otherwise null.
TDocBar* TDocBar::ShownOverflowBar() const {
  TDocBar* overflow = m_overflowBar.data();
  return overflow != nullptr && overflow->isVisible() && overflow->m_arrangement.visible > 0 ? overflow : nullptr;
}

// Works from either bar. The overflow bar is included even when hidden, so that a marker left on
// it is cleared too.
std::vector<TDocBar*> TDocBar::DragBars() {
  TDocBar& main = m_owner != nullptr ? *m_owner : *this;
  std::vector<TDocBar*> bars{&main};
  if (main.m_overflowBar != nullptr) bars.push_back(main.m_overflowBar.data());
  return bars;
}

TDocBar::TDrop TDocBar::DropPositionAt(platform::TPoint point) {
  const int32_t drag = platform::ui::DragDistance();
  TDocBar& main = m_owner != nullptr ? *m_owner : *this;
  TDocBar* overflow = main.ShownOverflowBar();
  // The point is relative to the bar that holds the capture, which may be either one, so it is
  // carried over into the main bar's coordinates. If the overflow bar's corner is at (0,40) there,
  // its point (10,5) becomes (10,45).
  const QPoint onMain = main.mapFromGlobal(mapToGlobal(QPoint(point.x, point.y)));
  const TDocBarInput mainInput = main.ArrangeInput();
  TDrop drop;
  if (overflow == nullptr) {
    drop.position = DocBarDropPositionAt(main.m_arrangement, mainInput, {onMain.x(), onMain.y()}, drag, drag);
  } else {
    const TDocBarInput overflowInput = overflow->ArrangeInput();
    const QPoint origin = main.mapFromGlobal(overflow->mapToGlobal(QPoint(0, 0)));
    const TDocBarPair bars{main.m_arrangement, mainInput, overflow->m_arrangement, overflowInput, {origin.x(), origin.y()}};
    drop.position = DocBarDropPositionAt(bars, {onMain.x(), onMain.y()}, drag, drag);
  }
  // drop.bar stays null when there is no place to insert; outsideDragZone then tells a drop nearby
  // from one far away.
  if (drop.position.before >= 0) drop.bar = drop.position.onOverflowBar ? overflow : &main;
  return drop;
}

void TDocBar::ShowMarker(const TRect& marker) {
  if (marker == m_marker) return;
  // Both the old and the new place are invalidated, since PaintWindow draws the marker as part of
  // the whole picture.
  Invalidate(m_marker);
  m_marker = marker;
  Invalidate(m_marker);
}

void TDocBar::TrackDrag(platform::TPoint point) {
  const TDrop drop = DropPositionAt(point);
  // The marker stays empty unless a drop here would move the button, and an empty marker wipes the
  // previous one. EndDrag applies the same tests, so cursor and marker foretell what a release
  // will do.
  TRect marker{};
  if (drop.bar == nullptr) {
    // Far off the bar the document would close; near it nothing happens.
    if (drop.position.outsideDragZone) platform::ui::SetControlCursor(this, "DragRmv", {0, 0});
    else platform::ui::SetControlCursor(this, platform::ui::TStandardCursor::No);
  } else if (!DocBarMoveAllowed(m_pressed, drop.position.before, Sorted())) {
    platform::ui::SetControlCursor(this, platform::ui::TStandardCursor::No);
  } else {
    marker = drop.position.marker;
    platform::ui::SetControlCursor(this, platform::ui::TStandardCursor::Drag);
  }
  // The marker shows on the bar under the mouse only.
  for (TDocBar* bar : DragBars()) bar->ShowMarker(bar == drop.bar ? marker : TRect{});
}

void TDocBar::CancelDrag() {
  // Cleared before the capture is released, so that if the release leads to CancelMode, it finds
  // no drag left to cancel.
  m_dragging = false;
  m_pressed = -1;
  for (TDocBar* bar : DragBars()) bar->ShowMarker({});
  platform::ui::SetControlCursor(this, platform::ui::TStandardCursor::Arrow);
  if (platform::ui::CaptureHolder() == this) platform::ui::ReleaseCapture();
}

void TDocBar::EndDrag(platform::TPoint point) {
  // Saved first, because CancelDrag resets m_pressed.
  const int from = m_pressed;
  CancelDrag();
  if (from < 0 || from >= ButtonCount()) return;
  TDoc* doc = m_buttons[static_cast<size_t>(from)].doc;
  if (!IsOpen(doc)) return;
  const TDrop drop = DropPositionAt(point);
  if (drop.bar == nullptr) {
    if (!drop.position.outsideDragZone) return;
    // Dragged far away: the document closes, with its usual save question.
    ActivateDocument(*doc);
    ExecuteCommand(kCommandClose);
    return;
  }
  if (!DocBarMoveAllowed(from, drop.position.before, Sorted())) return;
  // Both bars of the tool band number their buttons as the open list does.
  const int target = DocBarMoveTarget(from, drop.position.before);
  const std::vector<TDoc*>& open = DispatchedDocuments();
  const auto at = std::find(open.begin(), open.end(), doc);
  // Both lists are checked before anything moves, as documents may have opened or closed during
  // the drag.
  if (at == open.end() || target >= static_cast<int>(open.size())) return;
  MoveDispatchedDocument(static_cast<size_t>(at - open.begin()), static_cast<size_t>(target));
  const TDocBarButton moved = m_buttons[static_cast<size_t>(from)];
  // The target counts positions after the button has been taken out. With A B C D, moving index 1
  // to target 2 gives A C D and then A C B D, so m_buttons matches the dispatcher's new order.
  m_buttons.erase(m_buttons.begin() + from);
  m_buttons.insert(m_buttons.begin() + target, moved);
  m_active = IndexOfDoc(ActiveDocument());
  // On a band the two bars hold separate copies of the buttons and only this one has been
  // reordered, so the main bar rebuilds and refills the other.
  if (m_side == TDocBarSide::Band) (m_owner != nullptr ? m_owner : this)->RequestRebuild();
  else Arrange(false);
  ProgramStateFlags |= kStateRebuildWindowList;
  UpdateUserInterface();
}

// ---- Something dragged from another program

namespace {

// Move when the program takes dropped files, the source allows it and Ctrl alone is not held;
// Copy when the source allows copying or moving otherwise.
Qt::DropAction HoverAction(Qt::DropActions allowed, Qt::KeyboardModifiers keys) {
  if ((EditOptions().flags & kEditFlagAcceptsDrops) == 0) return Qt::IgnoreAction;
  // Only Ctrl by itself turns a move into a copy; Ctrl with Shift still moves.
  if ((allowed & Qt::MoveAction) && keys != Qt::ControlModifier) return Qt::MoveAction;
  if (allowed & (Qt::CopyAction | Qt::MoveAction)) return Qt::CopyAction;
  return Qt::IgnoreAction;
}

}  // namespace

void TDocBar::dragEnterEvent(QDragEnterEvent* event) {
  // Taken so that the moves arrive; the drop itself is refused.
  event->setDropAction(HoverAction(event->possibleActions(), event->modifiers()));
  event->accept();
}

void TDocBar::dragMoveEvent(QDragMoveEvent* event) {
  if ((EditOptions().flags & kEditFlagAcceptsDrops) == 0) {
    event->ignore();
    return;
  }
  const int index = ButtonAt(PointOf(event->position()));
  // Off the buttons this passes null, which stops a hover that is running.
  DropHoverOver(index >= 0 ? m_buttons[static_cast<size_t>(index)].doc : nullptr);
  const Qt::DropAction action = index >= 0 ? HoverAction(event->possibleActions(), event->modifiers()) : Qt::IgnoreAction;
  event->setDropAction(action);
  if (action == Qt::IgnoreAction) event->ignore();
  else event->accept();
}

void TDocBar::dragLeaveEvent(QDragLeaveEvent* event) {
  DropHoverOver(nullptr);
  event->accept();
}

void TDocBar::dropEvent(QDropEvent* event) {
  DropHoverOver(nullptr);
  // Only a drop without URLs is noted as refused; a drop of files is turned away without setting
  // the flag.
  if (!event->mimeData()->hasUrls()) m_refusedDrop = true;
  event->setDropAction(Qt::IgnoreAction);
  event->ignore();
}

void TDocBar::DropHoverOver(const TDoc* doc) {
  // Moves over the same button return here, so they do not restart the wait. m_dropHover also
  // keeps its value after the timer fires, so resting on the button does not start a second wait.
  if (doc == m_dropHover) return;
  QWidget* top = window();
  platform::ui::KillTimer(top, kDocBarHoverTimer);
  m_dropHover = doc;
  if (doc && doc != ActiveDocument())
    platform::ui::SetTimer(top, kDocBarHoverTimer, kDocBarHoverMs, [this](int) { DropHoverTimer(); });
}

void TDocBar::DropHoverTimer() {
  // The timer is stopped at once, so it fires a single time per hover.
  platform::ui::KillTimer(window(), kDocBarHoverTimer);
  TDoc* doc = nullptr;
  // The document may have closed during the wait, so m_dropHover is only compared by address, and
  // the pointer used comes from the open list.
  for (TDoc* open : DispatchedDocuments())
    if (open == m_dropHover) doc = open;
  if (!doc || (MainForm() && !MainForm()->IsEnabled())) return;
  ActivateDocument(*doc);
}

// Reads and clears in one step, so each refused drop is reported once.
bool TDocBar::TakeRefusedDrop() { return std::exchange(m_refusedDrop, false); }

// ---- The bar's menu

void TDocBar::contextMenuEvent(QContextMenuEvent* event) {
  if (m_dragging) return;
  // Built on first use and then kept; as a child of the bar it is deleted with it.
  if (!m_menu) {
    m_menu = new QMenu(this);
    LoadMenuResource(m_menu, "DOCBAR");
    BindPopupMenu(m_menu);
  }
  m_menu->popup(event->globalPos());
}

// ---- Painting

const platform::TBitmap& TDocBar::IconOf(const TDocBarButton& button) {
  // Icons are cached by extension, so files of one type share a single lookup. Files without an
  // extension all share the entry with the empty key.
  const std::u16string extension = button.path.extension().u16string();
  auto it = m_iconCache.find(extension);
  if (it == m_iconCache.end()) {
    // The type comes from the name alone: no file is needed, and a missing one gets its type's icon.
    const std::filesystem::path name = button.path.empty() ? std::filesystem::path("untitled") : button.path.filename();
    it = m_iconCache.emplace(extension, platform::ui::SmallFileTypeIconBitmap(name, InterfaceColors().barBackground)).first;
  }
  return it->second;
}

// Takes one character off the end until the rest and an ellipsis fit. With equal widths and room
// for five, "Letter" becomes "Lett…". If nothing fits, the ellipsis alone is returned, even when
// it is wider than the room.
std::u16string TDocBar::FittedCaption(platform::TCanvas& canvas, const std::u16string& text, int32_t width) const {
  if (canvas.TextExtent(text).width <= width) return text;
  std::u16string shortened = text;
  while (!shortened.empty() && canvas.TextExtent(shortened + u"\u2026").width > width) shortened.pop_back();
  return shortened + u"\u2026";
}

void TDocBar::DrawButtonFace(platform::TCanvas& canvas, const TDocBarButton& button, const TRect& rect, bool active) {
  const TInterfaceColors& colors = InterfaceColors();
  const TDocBarMetrics& m = DocBarMetrics();
  canvas.FillRect(rect, active ? colors.window : colors.barBackground);
  const int32_t iconSize = ScaleToScreen(kIconSize);
  // The icon is centred by height and the same gap is kept on both sides of it. In a button 24
  // high with an icon of 16, the inset is 4 and the caption starts at 2 * 4 + 16 = 24.
  const int32_t inset = (rect.Height() - iconSize) / 2;
  // Declared outside the branch because icon may point to it until the drawing below is done.
  platform::TBitmap zoridaVuro;
  const platform::TBitmap* icon = nullptr;
  if (button.doc && button.doc->fileSettings.isZoridaVuro) {
    zoridaVuro = GetCommandImageBitmap(EditCommandState().zoridaVuroCollects ? kZoridaVuroCollectingImage : kZoridaVuroImage);
    icon = &zoridaVuro;
  } else {
    icon = &IconOf(button);
  }
  if (!icon->IsEmpty())
    canvas.DrawBitmap(platform::BoundsRect(rect.left + inset, rect.top + inset, iconSize, iconSize), *icon,
                      platform::TStretchMode::Smooth);
  const bool modified = button.doc && button.doc->IsModified();
  canvas.SetFont(BarFont(modified ? kModifiedCaptionColor : colors.text));
  canvas.SetTextBackground(false, 0);
  const std::u16string caption = FittedCaption(canvas, button.displayName, rect.Width() - m.captionRoom);
  const platform::TTextExtent extent = canvas.TextExtent(caption);
  canvas.TextOut(rect.left + 2 * inset + iconSize, rect.top + (rect.Height() - extent.height) / 2, caption);
}

void TDocBar::PaintButton(platform::TCanvas& canvas, int index) {
  const TRect rect = ButtonRect(index);
  if (rect.IsEmpty()) return;
  const TDocBarButton& button = m_buttons[static_cast<size_t>(index)];
  // A closed document's button waits for the rebuild; its document is not followed.
  if (!IsOpen(button.doc)) return;
  const TInterfaceColors& colors = InterfaceColors();
  const bool active = index == m_active;
  if (m_arrangement.mode == TDocBarMode::Upright) {
    // Drawn lying down, then turned upright.
    platform::TBitmap lying;
    // Width and height are swapped: a button 24 wide and 150 high is drawn as 150 by 24, and the
    // turn gives 24 by 150 again.
    if (!lying.SetSize(rect.Height(), rect.Width(), platform::TPixelFormat::Bits32)) return;
    {
      // The inner scope ends this canvas before TurnedQuarter reads the bitmap's pixels.
      platform::TPainterCanvas lyingCanvas(lying);
      DrawButtonFace(lyingCanvas, button, {0, 0, rect.Height(), rect.Width()}, active);
    }
    canvas.DrawBitmap(rect, TurnedQuarter(lying), platform::TStretchMode::Fast);
  } else {
    DrawButtonFace(canvas, button, rect, active);
  }
  if (active || index == m_closeOwner) canvas.FrameRect(rect, colors.grayText);
  // Drawn after the grey frame so that it covers it: a document that is both selected and active
  // shows the highlight. The second frame, one pixel further in, makes it thicker.
  if (DocumentSelection().Contains(button.doc)) {
    canvas.FrameRect(rect, colors.highlight);
    canvas.FrameRect({rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1}, colors.highlight);
  }
}

void TDocBar::PaintMoreButton(platform::TCanvas& canvas) {
  const TRect& rect = m_arrangement.more;
  if (rect.IsEmpty()) return;
  const TInterfaceColors& colors = InterfaceColors();
  canvas.FillRect(rect, colors.barBackground);
  canvas.SetFont(BarFont(colors.text));
  canvas.SetTextBackground(false, 0);
  // A button without a document centres its caption.
  const platform::TTextExtent extent = canvas.TextExtent(kMoreCaption);
  canvas.TextOut(rect.left + (rect.Width() - extent.width) / 2, rect.top + (rect.Height() - extent.height) / 2, kMoreCaption);
  canvas.FrameRect(rect, colors.grayText);
}

void TDocBar::PaintWindow(platform::TCanvas& canvas, const platform::TRegion& /*updateRegion*/) {
  const TInterfaceColors& colors = InterfaceColors();
  const TDocBarMetrics& m = DocBarMetrics();
  const TRect all{0, 0, width(), height()};
  canvas.FillRect(all, colors.barBackground);
  if (m_side != TDocBarSide::Band) {
    const uint32_t border = colors.grayText;
    canvas.FillRect({0, 0, all.right, m.frame}, border);
    if (m_side == TDocBarSide::Left) canvas.FillRect({all.right - m.frame, 0, all.right, all.bottom}, border);
    if (m_side == TDocBarSide::Right) canvas.FillRect({0, 0, m.frame, all.bottom}, border);
  }
  for (int i = 0; i < ButtonCount(); ++i) PaintButton(canvas, i);
  PaintMoreButton(canvas);
  // Inverted last, over the finished picture. Each paint begins by filling the background, so the
  // marker is not inverted a second time, which would make it vanish.
  if (!m_marker.IsEmpty()) canvas.InvertRect(m_marker);
  if (PersonalizeHighlight) PaintPersonalizeHighlight(*this, *this, canvas);
}
