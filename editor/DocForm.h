#pragma once
// TDocForm: the window of one shown document, a child of the main window's MDI area. It places
// its scroll bars, works out where the document area lies, turns painting into the document's
// painter (through the shared off-screen bitmap, only the update region), keeps the caret in
// step with the document, and turns scroll bars and the wheel into scrolling, zooming and browse
// commands. The document owns the form; once the document is gone the form's window ignores
// every event and is freed after the events already queued for it. A document closed inside one
// of the form's own event handlers (a command run from a key) frees the form only after that
// handler has returned.

#include <QPointer>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

#include "controls/ThemeableCtrls.h"
#include "document/layout/BoxTree.h"
#include "document/model/CaretPlacement.h"
#include "document/model/DocView.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "editor/CharTyping.h"
#include "editor/DocHitTest.h"
#include "editor/KeyInput.h"
#include "editor/ObjectDrag.h"
#include "editor/VerticalMoves.h"
#include "document/model/DocWindow.h"
#include "platform/Bitmap.h"
#include "platform/Geometry.h"
#include "platform/ui/HintManager.h"
#include "platform/ui/SystemDrag.h"

class QWidget;
class TDoc;
namespace platform {
class TClipboardSource;
}
class TDocFormWindow;
class TRuler;
class TSVInactivePane;
class TSVResizer;
class TTableRow;
struct TLine;
namespace platform::ui {
class TMdiArea;
}

// The document area in client pixels.
struct TDocArea {
  int32_t left = 0, top = 0, right = 0, bottom = 0, width = 0, height = 0;
  platform::TRect Rect() const { return {left, top, right, bottom}; }
};

class TDocForm : public TDocWindow {
 public:
  // Bits of Flags.
  static constexpr uint32_t kCaretRequested = 0x0800;   // shown at the next idle pass
  static constexpr uint32_t kCaretShown = 0x1000;
  static constexpr uint32_t kInvertedCaret = 0x2000;  // a text drag's drop caret shows here
  static constexpr uint32_t kProgramScroll = 0x4000;   // scroll-bar changes made by the program
  static constexpr uint32_t kPageHintShown = 0x8000;
  static constexpr uint32_t kMouseSelection = 0x20;
  static constexpr uint32_t kHandScrolling = 0x10000;
  static constexpr uint32_t kKeyboardContextMenu = 0x400000;
  // The mouse bits a cancel clears, and those that count as a running mouse operation.
  static constexpr uint32_t kMouseBits = 0x0F0D06A7;
  static constexpr uint32_t kMouseOperationBits = 0x0F050681;
  static constexpr int32_t kSmallChange = 16;
  // Browse commands of the extra buttons: previous object, select the object, next object.
  static constexpr int32_t kBrowsePrevious = 4225;
  static constexpr int32_t kBrowseNext = 4226;
  static constexpr int32_t kBrowseSelect = 4227;
  static constexpr int32_t kZoomIn = 6196;
  static constexpr int32_t kZoomOut = 6195;
  static constexpr int32_t kNoGoalX = static_cast<int32_t>(0x80000000);

  explicit TDocForm(TDoc& doc);
  ~TDocForm() override;
  TDocForm(const TDocForm&) = delete;
  TDocForm& operator=(const TDocForm&) = delete;
  // Freeing the form while one of its event handlers runs only detaches it (CanEdit() turns
  // false); the outermost handler's TEventScope frees it on the way out.
  void operator delete(TDocForm* form, std::destroying_delete_t);

  // Marks an event handler of the form as running for its lifetime.
  class TEventScope {
   public:
    explicit TEventScope(TDocForm& form);
    ~TEventScope();
    TEventScope(const TEventScope&) = delete;
    TEventScope& operator=(const TEventScope&) = delete;

   private:
    TDocForm& m_form;
  };

  // The document; null once it has detached itself.
  TDoc* Doc = nullptr;
  uint32_t Flags = 0;
  TDocArea DocArea;
  platform::TRect PaneRect;
  // The splitter bar and the inactive pane of a split view (kept while the split is off).
  platform::TRect SplitterRect;
  platform::TRect OtherPaneRect;
  TSVInactivePane* InactivePane = nullptr;  // made when the document is first split
  TSVResizer* Resizer = nullptr;
  int32_t GoalX = kNoGoalX;
  TScrollBarEx* VScrollBar = nullptr;
  TScrollBarEx* HScrollBar = nullptr;
  // The rulers along the top and the left (children of the window).
  TRuler* Ruler = nullptr;
  TRuler* VerRuler = nullptr;

  QWidget* Widget() const;
  // False while the program ends, once the document is gone or while the window is destroyed.
  bool CanEdit() const;
  bool IsMouseOperationRunning() const;
  bool RulerDragging() const;

  // ---- Layout.
  void ArrangeControls(const platform::TRect& client);
  platform::TRect ComputeDocArea(const platform::TRect& client) const;
  // The area of a document painted into a bitmap of that size.
  void SetPaintArea(int32_t width, int32_t height);
  // Paints the document area as it is scrolled now into the bitmap (made 32 bits a pixel),
  // through the shared off-screen bitmap piece by piece when the bitmap is larger.
  void PaintInto(platform::TBitmap& bitmap);
  platform::TPoint WindowToDocument(platform::TPoint point) const;
  platform::TPoint DocumentToWindow(platform::TPoint point) const;
  // Clips to the document area; false when nothing is left.
  bool ClipToDocArea(platform::TRect& rect) const;
  void UpdateScrollBarPages();
  // The window's small icon: the desktop's icon for the document file's type, opaque over the
  // interface's bar colour. For a new document, after a save under a new name and when the
  // interface colours change.
  void UpdateFileIcon();
  // Where the window goes in the MDI area: staggered below the previous child.
  void PlaceStaggered();

  // ---- Hit testing (DocHitTest.cpp).
  // What lies under the client point; only stories of the set count (empty: all). The result:
  // the point lies outside the Spotlight.
  bool HitTest(int32_t x, int32_t y, TDocHitInfo& info, TStorySet stories = 0) const;
  // The innermost object of the kind and type at the position; none when it starts at the
  // position and that character's left edge is at or right of the point's x (client pixels).
  TField* FieldAtHit(const TTextPos& pos, TFieldKind kind, uint8_t fieldType, const TFieldTypeSet* excluded,
                     int32_t pointX) const;
  // The client point in the wrap polygon's space (21600 units a side) of the shape whose wrap
  // points are edited; (0, 0) when none is.
  platform::TPoint PointToWrapPolygon(int32_t x, int32_t y) const;

  // ---- Mouse selection (MouseSelection.cpp).
  static constexpr uint8_t kWordUnit = 4;
  // The unit of the running mouse selection: 4 words (a double click), else characters.
  uint8_t SelectionUnit = 0;
  // The word a double click selected, which a word-wise drag keeps.
  TTextRange WordRange;
  // Extends the selection from the document's anchor to the position, by words where the option
  // or the unit asks; with Ctrl the range is added to the selection.
  void ExtendSelectionTo(const TTextPos& pos, bool ctrl);
  // Forgets the pointer position of a word-wise drag (a new click).
  void ResetWordDrag() { m_lastPointer.paragraph = kNoHitParagraph; }
  // Moves the caret to the position (back over hidden paragraphs), the selection kept.
  void MoveCaretKeepingSelection(TTextPos pos);
  // A block selection from the anchor may reach the paragraph: neither in a table, or both in one
  // cell.
  bool CanBlockSelectTo(int32_t paragraph, int32_t anchorParagraph) const;
  // An Alt drag: the fixed and the moving end, each with its x from the left of its line's box,
  // and, ordered, where the band of lines starts and ends.
  struct TBlockSelection {
    TTextPos anchor;
    TTextPos current;
    int32_t anchorX = 0;
    int32_t currentX = 0;
    TTextPos start;             // its line index set
    int32_t startLineFirst = 0;  // the first character of the start line
    TTextPos end;
    int32_t endLineAfter = 0;    // the character after the end line
    // The lines of the band without a selected character (paragraph and line).
    std::vector<TTextPos> emptyRows;
  };
  TBlockSelection BlockSelection;
  // Moves the block to the record's current end: every line of the band from the anchor's line to
  // the current one selects its characters between the two x (one range a line), in paragraphs a
  // block from the anchor may reach; what changed is repainted.
  void UpdateBlockSelection(const TBlockSelection& block);
  // Selects list labels from a click at the position: with a paragraph (>= 0) that paragraph's
  // label joins or leaves the label selection; else by click count (1 the paragraph, 2 its list's
  // labels of its level, 3 all its list's labels) the labels of the list.
  void SelectListLabels(const TTextPos& pos, uint8_t clicks, int32_t paragraph);
  // Easy Hand: the press starts it, moves scroll the document by the distance from the press,
  // the cursor kept where the scroll position stays within the document.
  void BeginHandScroll(int32_t x, int32_t y);
  void HandScroll(int32_t x, int32_t y);
  // The x (twips) of the table border being dragged.
  int32_t DraggedBorderX = 0;
  // The cells left and right of the dragged border in the row, -1 at the row's edges and when
  // no boundary of the row lies there.
  struct TBorderCells {
    int32_t left = -1;
    int32_t right = -1;
  };
  TBorderCells BorderCellsOf(const TTableRow& row) const;

  // ---- Drag feedback (DragFeedback.cpp): outlines drawn by inversion over the window, so that
  // drawing one again erases it.
  enum class TFeedbackKind : uint8_t { FocusRect, DottedLine, InvertedRect, XorBitmap };
  struct TDragFeedback {
    TFeedbackKind kind = TFeedbackKind::FocusRect;
    platform::TRect rect;   // client pixels; a dotted line runs along its top or its left edge
    bool vertical = false;  // a dotted line down the left edge
    std::shared_ptr<const platform::TBitmap> bitmap = nullptr;  // an XOR bitmap's pixels, placed at the top-left
    bool operator==(const TDragFeedback&) const = default;
  };
  // Draws the outline, or erases it where it is shown.
  void ToggleDragFeedback(const TDragFeedback& feedback);
  // Erases every outline shown.
  void EraseDragFeedback();
  int32_t DragFeedbackShown() const { return static_cast<int32_t>(m_dragFeedback.size()); }

  // ---- Object drags (ObjectDrag.cpp, ShapeDrag.cpp, TableDrag.cpp): the records of the
  // running one.
  TObjectDragState ObjectDrags;

  // ---- Auto-scroll while dragging (AutoScroll.cpp).
  static constexpr uint32_t kInternalTextDrag = 0x1;  // a press on the selection; moves drag it
  static constexpr uint32_t kShapeMove = 0x1000000;
  static constexpr int kAutoScrollTimer = 3;
  // Key flags of the pointer moves the timer sends: the left button, and Ctrl when held.
  static constexpr uint8_t kAutoScrollLeftButton = 0x1;
  static constexpr uint8_t kAutoScrollCtrl = 0x8;
  platform::TPoint AutoScrollPoint;
  uint8_t AutoScrollKeys = kAutoScrollLeftButton;
  uint32_t AutoScrollStart = 0;  // tick count of the last real pointer move
  // Each pointer move of a drag (client pixels): starts the auto-scroll timer when the point
  // lies within 16 pixels of the document area's edge or beyond it, else stops it.
  void StartDragAutoScroll(platform::TPoint point, bool ctrl);
  // One tick of the auto-scroll timer.
  void AutoScrollStep();
  // A table drag scrolls only as far as its allowed range needs.
  void KeepTableDragRangeInView(::TPoint current, ::TPoint& target) const;

  // ---- Mouse (MouseClicks.cpp, MouseMoves.cpp, TextDrag.cpp). Mouse messages carry the key
  // state (the bits below) and the client point.
  static constexpr uint8_t kKeyLeft = 0x1, kKeyRight = 0x2, kKeyShift = 0x4, kKeyCtrl = 0x8;
  // One Magnifying Glass step around the client point (none: the document area's centre): 25 %,
  // 10 % with Ctrl, 100 % with Shift.
  void MagnifierClick(std::optional<platform::TPoint> point, bool zoomIn, uint8_t keys);
  // Mouse states, bits of Flags.
  static constexpr uint32_t kCopyDrag = 0x2;
  static constexpr uint32_t kSystemDragRunning = 0x8;
  static constexpr uint32_t kDragStatusShown = 0x10;
  static constexpr uint32_t kBlockSelecting = 0x80;
  static constexpr uint32_t kClearOnRelease = 0x100;
  static constexpr uint32_t kHyperlinkPending = 0x80000;
  static constexpr uint32_t kWheelScrolling = 0x40000;
  // The states a hover leaves alone: any drag or selection under way.
  static constexpr uint32_t kDragStates = kInternalTextDrag | kMouseSelection | kBlockSelecting | kObjectDragStates;
  // Selection units of a mouse selection.
  enum TSelectionUnit : uint8_t { suCharacter = 0, suSentence = 1, suLine = 2, suParagraph = 3, suWord = 4, suCell = 5,
                                  suColumn = 6, suRow = 7 };
  static constexpr int32_t kNoPoint = static_cast<int32_t>(0x80000000);
  struct TMousePress {
    platform::TPoint press{kNoPoint, kNoPoint};      // screen point of the last left press
    platform::TPoint dragStart{kNoPoint, kNoPoint};  // screen point where a drag became pending
    uint32_t doubleClickTicks = 0;                    // 0: no double click recorded
    uint32_t eventTicks = 0;                          // the window system's time of the press, 0: none
    platform::TPoint doubleClickPoint;
    platform::TPoint hyperlinkPress;                  // client point of a pending hyperlink
    TTextPos charAnchor;
    TTextPos dropTarget{.paragraph = kNoHitParagraph};
    TBox* anchorTableBox = nullptr;
  };
  TMousePress MousePress;
  void WMLButtonDown(uint8_t keys, platform::TPoint point);
  void WMLButtonUp(uint8_t keys, platform::TPoint point);
  void WMLButtonDblClk(uint8_t keys, platform::TPoint point);
  void WMMouseMove(uint8_t keys, platform::TPoint point);
  // The drag sound once a drag, and the status text of a move or a copy.
  void ShowDragStatus();
  // Ctrl pressed or released during a text drag whose drop caret shows: copy or move.
  void SwitchTextDragCopy(bool copy);
  // Selects the SYMBOL field and opens the Insert Symbol window on its font (the default symbol
  // font when that is not installed) and character (SymbolFieldEditing.cpp).
  void EditSymbolField(TField& field);
  // The pointer moved the drag distance from the screen point (at once from none).
  static bool BeyondDragDistance(platform::TPoint from, platform::TPoint to);
  // The client point of the middle press that started wheel scrolling.
  platform::TPoint WheelPress;

  // ---- Right and middle buttons (ContextMenu.cpp).
  // The text position of the last right click (a field's start when it was on a field).
  TTextPos ContextPos;
  // Set while the keyboard asks for the context menu: the band (screen pixels) the menu leaves
  // free, the caret's line.
  const platform::TRect* MenuExclusion = nullptr;
  static constexpr int kWheelScrollTimer = 11;
  void WMRButtonDown(uint8_t keys, platform::TPoint point);
  void WMRButtonUp();
  void WMRButtonDblClk(uint8_t keys, platform::TPoint point);
  void WMMButtonDown(platform::TPoint point);
  void WMMButtonUp();
  // The section bits of what lies at the selection or the caret: the clipboard always, fields,
  // hyperlinks, tables of contents, notes, indexes, headings and drop caps (fieldType: the type
  // of the field under the click, 255 none).
  uint16_t GetContextMenuSections(uint8_t fieldType);
  // Composes the sections' menu and shows it at the screen point.
  void PopupContextMenu(platform::TPoint screen, uint16_t sections);
  // The selection is exactly a misspelt word (or one without a spell checker) with a spelling
  // menu to show; the caret then stays at the word's end.
  bool CanShowSpellingMenu();
  // One tick of wheel scrolling with the pointer at the client point: each axis on which the
  // pointer lies more than 16 pixels from the anchor moves by the distance / 20.
  void WheelScrollStep(platform::TPoint pointer);

  // ---- Drops from other programs (DocDrop.cpp): the window is the target of a drag over it,
  // whose drop caret and auto-scroll go as for a drag of its own text.
  static constexpr uint32_t kDropTargetState = 0x4;
  static constexpr uint8_t kAllowCopy = 0x1, kAllowMove = 0x2;
  platform::ui::TDropEffect DragEnter(platform::TClipboardSource& data, uint8_t keys, platform::TPoint point,
                                     uint8_t allowed);
  platform::ui::TDropEffect DragOver(uint8_t keys, platform::TPoint point);
  void DragLeave();
  // Inserts what was dropped; the effect is none unless something was inserted.
  platform::ui::TDropEffect Drop(platform::TClipboardSource& data, uint8_t keys, platform::TPoint point);

  // ---- Hover hints (HoverHints.cpp): the hint for the client point of the request.
  platform::ui::THintAnswer CMHintShow(platform::ui::THintInfo& info);
  // ---- Keys (KeyInput.cpp).
  // Key-downs of non-modifier keys since the last release (above 1 while a key repeats).
  int32_t KeyCount = 0;
  // The virtual key of the last key-down; 0 after a typed character.
  int32_t LastKey = 0;
  // The caret rectangle (client pixels) kept over a series of PgUp and PgDn presses.
  platform::TRect PageKeyCaretRect;
  // When arrow-key nudging of the selected shapes began (tick clock), 0 none.
  uint32_t NudgeStart = 0;
  TGoalColumn Goal;
  // A key press from the window system, through the key, system-key and character paths; true
  // when the window used it.
  bool KeyPress(const platform::ui::TKeyStroke& stroke);
  bool KeyRelease(const platform::ui::TKeyStroke& stroke);
  // Text an input method committed, each character typed as entered by its code.
  void InputMethodCommit(std::u16string_view text);
  // The caret rectangle in client pixels, which input methods place their windows by.
  platform::TRect InputCaretRect() const;
  void CNKeyDown(TKeyMessage& message);
  void WMKeyDown(TKeyMessage& message);
  void WMKeyUp(TKeyMessage& message);
  void CNChar(char32_t ch, TKeyMessage& message);
  void WMSysKeyDown(TKeyMessage& message);
  void WMSysKeyUp(TKeyMessage& message);
  void WMSysChar(char32_t ch, TKeyMessage& message);

  // ---- Typing (CharTyping.cpp).
  // Types the character (a code point) into the document; handled, when given, becomes true
  // once the character was processed and stays as it was when it was refused.
  void TypeChar(char32_t ch, bool* handled = nullptr);
  // Enters a character by its code text ("X" alone converts around the caret, Alt+X).
  void EnterCharCode(std::string_view code);

  // ---- Vertical moves (VerticalMoves.cpp).
  // Takes the goal column from the caret when none is set.
  void ComputeGoalX();
  int32_t CharAtGoalX(TLine& line);
  // The line the caret moves to, in the goal column's piece of a row.
  TLine* LineAboveOrBelow(TLine& line, uint8_t story, TVerticalDirection direction);
  // After a handled navigation key: the caret at the moving end of a one-range selection.
  void KeepCaretAtSelectionEnd();
  // Tab with floating shapes selected: the next (backwards: previous) one in document order.
  bool SelectNextFloatingShape(bool backwards);

  // ---- Caret.
  bool CanShowCaret() const;
  // Asks for the caret at the next idle pass when it may show; returns whether it may.
  bool RequestShowCaret();
  void ShowCaretNow();

  // ---- Scroll bars and wheel.
  void ScrollBarChange(TScrollBarEx& bar);
  void ShowPageHint();
  void HidePageHint();
  const std::u16string& PageHintText() const { return m_pageHint.text; }
  void BrowseButtonClick(uint8_t part);
  // The hint of the browse button under the point of the vertical bar: its command's hint, which
  // follows the pointer from button to button; no hint elsewhere on the bar.
  platform::ui::THintAnswer BrowseButtonHint(platform::ui::THintInfo& info) const;
  // shift: bits 1 Shift, 4 Ctrl, 0x10 left and 0x20 right button; delta the absolute wheel
  // distance; lines per notch (-1 a page); direction +1 down, -1 up.
  static constexpr uint8_t kLeftButton = 0x10;
  static constexpr uint8_t kRightButton = 0x20;
  void MouseWheel(uint8_t shift, int32_t delta, int32_t lines, int32_t direction);

  // ---- Window messages.
  void WMCancelMode();
  // Whether the window may close; asks to save a modified document.
  bool FormCloseQuery();
  void FormClose();
  void WMMDIActivate(bool activated);
  void WMSetFocus();
  void WMKillFocus();
  // A context menu asked for from the keyboard: a right press at the caret.
  void WMContextMenu();
  // Paints the update region (client pixels) through the document's painter.
  void PaintRegion(const platform::TRect& bounds);

  // ---- TDocWindow.
  platform::TRect ArrangeControls() override;
  bool HasFocus() const override;
  void HideCaret() override;
  bool CaretNeedsUpdate() const override { return CanEdit(); }
  void UpdateCaret() override;
  void ScrollContents(int32_t dx, int32_t dy) override;
  void UpdateNow() override;
  void RepaintAll() override;
  void SetScrollBarPositions(int32_t x, int32_t y) override;
  void UpdateRulers() override;
  void ResetRulerCaches() override;
  void UpdateLayout() override;
  // A ruler drag counts as a tracking mouse operation.
  uint32_t InteractionState() const override;
  void ForgetHitTestCache() override {}
  void Activate() override;
  int32_t MonitorHeight() const override;
  void SetScrollBarPages(int32_t width, int32_t pageWidth, int32_t height, int32_t pageHeight) override;
  void ShowBitmapRect(const platform::TRect& rect) override;

 private:
  // ---- Mouse.
  void PressLeft(uint8_t keys, platform::TPoint point);
  // One handling of a right press; true when the press is to be handled again.
  bool PressRightOnce(uint8_t keys, platform::TPoint point);
  // The time of the press being handled: the window system's, so that a program busy when the
  // clicks arrive does not take two slow ones for a double or triple click; else the tick count.
  uint32_t TakePressTicks();
  void PressOnText(uint8_t keys, const TDocHitInfo& hit, bool triple, bool alt);
  void PressOnTableZone(const TDocHitInfo& hit, bool triple);
  // Ctrl+click in a cell, column or row zone: the cells join the multi-selection, or leave it
  // when all of them are selected.
  void ToggleZoneCells(const TDocHitInfo& hit, bool triple);
  // Ctrl+click on the selection in a selected cell: the cell leaves the multi-selection.
  void RemoveSelectedCell(const TDocHitInfo& hit);
  // A press or double click on a table's insertion button: a row or a column inserted there.
  void InsertAtTableMarker(const TDocHitInfo& hit);
  // A press beside the text while a header or footer is edited: the page's header or footer
  // under the point becomes the edited one; false when nothing changed.
  bool SwitchEditedHeaderFooter(const TDocHitInfo& hit);
  // A double click on a note reference goes to its note text, on a note's number back to the
  // reference; false when the hit holds neither.
  bool JumpBetweenNoteAndReference(const TDocHitInfo& hit);
  // A press on a floating shape selects it (Shift or Ctrl add or remove it) and makes the move
  // of the selected shapes pending.
  void PressOnFloatingShape(uint8_t keys, const TDocHitInfo& hit, platform::TPoint point);
  // The anchor and the unit of a mouse selection that moves extend; the mouse captured.
  void BeginMouseSelection(const TTextPos& anchor, uint8_t unit);
  // The word under a double click (or the mark beside it) selected, how: the selection flags.
  void SelectWordAt(const TDocHitInfo& hit, uint32_t how);
  // A move of a mouse selection; the cursor to show, 0 to leave it.
  int32_t TrackSelection(uint8_t keys, platform::TPoint point, const TDocHitInfo& hit, bool onText);
  void ExtendByUnit(uint8_t keys, const TTextPos& pos);
  // A column selection extended to the position: every cell between the anchor's column and the
  // pointer's joins the selection base; out of the table, text from the column's far end.
  void ExtendColumnsTo(const TTextPos& pos, bool adding);
  // With no mouse interaction running, the table under the pointer shows its handles and the
  // insertion button under it, and the heading under it its collapse mark.
  void FollowHover(const TDocHitInfo& hit);
  int32_t TrackTextDrag(uint8_t keys, platform::TPoint point, const TDocHitInfo& hit, bool onText);
  void ToggleDropCaret();
  // In a split view a drag well inside the other pane makes it the active one; true then.
  bool EnterPaneUnder(platform::TPoint point);
  void StartSystemDrag();
  // The release of a text drag: a click into the selection, a drop, or a range taken out.
  void EndTextDrag(uint32_t state, const TDocHitInfo& hit);
  void CommitTextDrop(bool copy, bool statusShown);
  TDragFeedback m_dropCaret;
  struct TDropTarget {
    bool accept = false;
    bool clipItem = false;
    uint8_t allowed = 0;
    platform::ui::TDropEffect last = platform::ui::TDropEffect::None;
  } m_drop;

  struct TPageHint {
    int32_t lastPage = static_cast<int32_t>(0x80000000);
    std::u16string text;
    QPointer<QWidget> window;
    int32_t widest = 0;
  };
  void Detach();
  // The navigation keys; true when the key was used.
  bool NavigationKey(const TKeyMessage& message);
  bool PageKey(bool up, TPlaceMode mode);
  void NudgeSelectedShapes(int virtualKey, bool resize);
  // Alt+X: the hexadecimal digits before the caret (or selected) become their character, else the
  // character becomes its code.
  void ConvertCodeAtCaret();
  // The piece of a split row (lines first..last of the box) under the goal column.
  TLine* PieceAtGoalX(TBox& box, size_t first, size_t last);
  TLine* FindNearestLine(TBox& box, TLine& current, int32_t referenceY, uint8_t story, bool goalTableOnly, bool upwards);
  int32_t CharWindowX(const TTextPos& pos) const;
  // The hit test without the Spotlight check.
  void FillHitInfo(int32_t x, int32_t y, TDocHitInfo& info, TStorySet stories) const;
  // The point and edge of the edited wrap polygon under the client point.
  void WrapPolygonMarks(TDocHitInfo& info, platform::TPoint client) const;
  // The anchor mark, the floating shape and the selected shapes' sizing handles under the point.
  void ShapeMarks(TDocHitInfo& info, TPage& page, const ::TPoint& inPage, platform::TPoint client) const;
  void HitBoxes(TDocHitInfo& info, TPage& page, const ::TPoint& inPage, TStorySet stories) const;
  bool OnSelectedShapeBorder(const TShape* shape, const ::TPoint& inPage) const;
  void TableZones(TDocHitInfo& info, const ::TPoint& inPage) const;
  void CellBorders(TDocHitInfo& info, const ::TPoint& inPage) const;
  // The table near the point, its move and resize handles and the insertion button at its edges.
  void NearbyTable(TDocHitInfo& info, TPage& page, const ::TPoint& inPage) const;
  void InsertMarker(TDocHitInfo& info, const TTableBox& table, const ::TPoint& inPage, platform::TPoint client) const;
  // The clickable list label and the collapse marker left of the line's start; fromStart < 0.
  // The inline object at the hit's character drawn from left on the line at lineTop (document
  // pixels): its rectangle and, when it is the selected picture, the handle under the point.
  void InlinePicture(TDocHitInfo& info, const TLine& line, int32_t left, int32_t lineTop, const ::TPoint& point) const;
  void LeftBarMarkers(TDocHitInfo& info, TLine& line, int32_t fromStart) const;
  int32_t PageNearestToViewMiddle() const;
  std::u16string HeadingPath(int32_t page) const;
  void PlaceHint();

  QPointer<TDocFormWindow> m_window;
  // Event handlers of the form under way, and whether the form was freed meanwhile.
  int32_t m_eventDepth = 0;
  bool m_freeAfterEvents = false;
  bool m_verticalWanted = false;
  // A document painted into a bitmap keeps the area it was given.
  bool m_fixedPaintArea = false;
  // While painting into a bitmap: the bitmap and where the shared bitmap's origin lies on it.
  platform::TBitmap* m_paintTarget = nullptr;
  platform::TPoint m_paintOffset;
  TPageHint m_pageHint;
  TTextPos m_lastPointer{.paragraph = kNoHitParagraph};
  std::vector<TDragFeedback> m_dragFeedback;
  struct THandScroll {
    ::TPoint scroll;
    platform::TPoint press;
  } m_handScroll;
};

// The form of the document's window; null for a document without one (or with a test's).
TDocForm* DocFormOf(const TDoc& doc);
// The form of the active document.
TDocForm* ActiveDocForm();
// Makes shown documents get a TDocForm from now on.
void InstallDocFormFactory();
// Shows documents in the area: activating a child makes its document the active one.
void AttachDocFormsToMdiArea(platform::ui::TMdiArea& area);
// Shows the document's window in the MDI area (staggered) and activates it.
void ShowDocForm(TDoc& doc);
