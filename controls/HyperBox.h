#pragma once
// THyperBox: a word-wrapped text that carries its own markup in control characters (links with
// numeric ids, bold, colours, line backgrounds, expand boxes, check boxes, rules, glyphs and
// colour swatches), laid out into lines, painted by the owner's colours and reporting clicks,
// hot links, hints and link drags through callbacks. Positions are 0-based indexes into Text.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/HintManager.h"

class TScrollBarEx;
class THyperBox;

// The markup characters.
namespace hyperbox {
constexpr char16_t kLink = 1;           // opens, and the next kLink or kPlainLink closes, a link
constexpr char16_t kIdStart = 2;        // the id in decimal, optionally ":" and a second id
constexpr char16_t kIdEnd = 3;
constexpr char16_t kHint = 4;           // kHint hint text kHint, right after kIdEnd
constexpr char16_t kPlainLink = 5;      // a link never hot, pressed or clicked, without link styling
constexpr char16_t kExpandedBox = 6;    // minus
constexpr char16_t kCollapsedBox = 7;   // plus
constexpr char16_t kUnchecked = 8;
constexpr char16_t kChecked = 9;
constexpr char16_t kBlankBox = 11;      // empty space as wide as a box
constexpr char16_t kBold = 12;          // toggles
constexpr char16_t kLineEnd = 13;
constexpr char16_t kTextColor = 14;     // kTextColor colour kTextColor; empty: the default colour
constexpr char16_t kAlternateColor = 15;  // toggles between the alternate and the default colour
constexpr char16_t kLineBackground = 16;  // kLineBackground colour kLineBackground; empty: the box's
constexpr char16_t kRule = 17;
constexpr char16_t kGlyph = 18;         // kGlyph number of a shared glyph kGlyph
constexpr char16_t kSwatch = 19;        // kSwatch colour kSwatch
constexpr char16_t kIndent12 = 20;      // toggles
constexpr char16_t kIndent22 = 21;      // toggles
constexpr char16_t kCentre = 22;        // toggles
constexpr char16_t kNoBreakSpace = 160;
}  // namespace hyperbox

struct THyperBoxHLink {
  bool plain = false;       // opened with kPlainLink
  int32_t start = 0;        // the opening character
  int32_t end = 0;          // the closing character
  uint32_t id = 0;          // the bits of the decimal number, negative ones included
  uint32_t secondId = 0;    // 0 when absent
  std::u16string hint;
};

// The state of text and line that the markup changes, carried from character to character.
struct THyperBoxState {
  bool bold = false;
  bool indent12 = false;
  bool indent22 = false;
  bool centre = false;
  uint32_t textColor = 0;
  uint32_t background = 0;
  friend bool operator==(const THyperBoxState&, const THyperBoxState&) = default;
};

// One laid-out line: its characters, their widths (zero for markup) and the state at its start.
struct THyperBoxLine {
  int32_t start = 0;
  int32_t count = 0;
  std::vector<int32_t> widths;  // one per character
  int32_t width = 0;            // the sum, plus the start's indent
  THyperBoxState startState;
  // The x of the first character's left edge from the line's own x.
  int32_t ContentOffset(int32_t layoutWidth) const;
};

class THyperBox : public platform::ui::TCustomControl {
 public:
  static constexpr int32_t kUnlimitedLines = INT32_MAX;
  // The drag-scroll timer's id and interval.
  static constexpr int kDragScrollTimer = 1;
  static constexpr int kDragScrollIntervalMs = 200;
  static constexpr int kHintRecheckMs = 300;

  explicit THyperBox(QWidget* owner = nullptr);
  ~THyperBox() override;

  std::u16string Text;
  // Lays the text out for the width (0: the control's) and rebuilds the links; the first visible
  // line is the owner's variable when given, else the box's own.
  void Reflow(int32_t width = 0, int32_t* firstLine = nullptr);
  int32_t GetLineHeight();
  int32_t TextHeight();
  void SetLineHeight(int32_t height) { m_lineHeight = height; }

  const std::vector<THyperBoxLine>& Lines() const { return m_lines; }
  const std::vector<THyperBoxHLink>& Links() const { return m_links; }
  int32_t LineCount() const { return static_cast<int32_t>(m_lines.size()); }
  // The line's characters as shown (markup left out), for tests and copies.
  std::u16string ShownLineText(int32_t line) const;
  int32_t FirstLine() const { return *m_firstLine; }
  void SetFirstLine(int32_t line) { *m_firstLine = line; }
  int32_t LayoutWidth() const { return m_layoutWidth; }
  int32_t WidestLine() const { return m_widestLine; }
  int32_t LinesPerPage = kUnlimitedLines;
  int32_t HorizontalOffset = 0;  // 0 or negative
  int32_t TopMargin() const { return m_topMargin; }
  static int32_t LeftMargin();

  uint32_t BackgroundColor;
  uint32_t TextColor;
  uint32_t LinkColor = 0xFF0000;
  uint32_t HotLinkColor = 0x0000FF;
  uint32_t AlternateColor = 0xA0A0A0;
  bool LinksActive = true;
  bool SunkenFrame = true;
  bool InvertPicturesWhenDark = false;
  bool LinksCanBeDragged = false;
  bool PaintingSuspended = false;
  platform::TFontFaceRequest FontFace;

  // The last link whose start <= index < end, else none.
  const THyperBoxHLink* LinkAtIndex(int32_t index) const;
  // The link under the client point, else none.
  const THyperBoxHLink* LinkAtPoint(platform::TPoint point) const;
  // Where the link's shown characters lie on its first line on the page, in client pixels; empty
  // when no part of it is on the page.
  platform::TRect LinkRect(const THyperBoxHLink& link) const;
  const THyperBoxHLink* HotLink() const { return LinkOrNull(m_hotLink); }
  const THyperBoxHLink* PressedLink() const { return LinkOrNull(m_pressedLink); }
  bool IsDraggingLink() const { return m_draggingLink; }
  bool ScrollBarInUse() const { return m_scrollBarInUse; }
  TScrollBarEx* ScrollBar() const { return m_scrollBar; }
  // Scrolls the lines for a drag outside the box: one timer step with the mouse at the client point.
  void DragScrollStep(platform::TPoint mouse);

  // Paints the whole control on the canvas, its origin the control's top left.
  void PaintTo(platform::TCanvas& canvas);

  // Callbacks, each tested for being set before it is called.
  std::function<void(const THyperBoxHLink& link, platform::TPoint point, bool doubleClick)> OnLinkClick;
  std::function<int(uint32_t id)> OnGetCursor;
  std::function<void(const THyperBoxHLink& link, uint32_t& color)> OnGetLinkColor;
  std::function<void(platform::ui::THintInfo& info, uint32_t id, uint32_t secondId)> OnLinkHint;
  std::function<void()> OnHotLinkChange;
  std::function<void(int command)> OnMenuCommand;
  std::function<void(THyperBox& sender, int& cursor)> OnLinkDrag;
  std::function<void(THyperBox& sender)> OnLinkDragEnd;
  // Moves the first line when drag-scrolling; the tree follows it with its bar.
  std::function<void(int32_t firstLine)> OnDragScroll;

  // The mouse as the box handles it; client pixels.
  void MouseMove(platform::TPoint point, bool leftButtonHeld);
  void MousePress(platform::TPoint point);
  void MouseRelease(platform::TPoint point);
  void MouseDoubleClick(platform::TPoint point);
  void MouseLeave();
  void CancelMode() override;
  // The cursor number the pointer shows now (1 the arrow).
  int CursorNumber() const { return m_cursor; }

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  friend class THyperBoxPainter;
  platform::ui::THintAnswer LinkHint(platform::ui::THintInfo& info);
  void BuildLines(platform::TCanvas& canvas, int32_t width);
  void MeasureLine(platform::TCanvas& canvas, THyperBoxLine& line, THyperBoxState& state, int32_t width);
  int32_t CharWidth(platform::TCanvas& canvas, int32_t index, bool bold);
  void BuildLinks();
  void UpdateScrollBar();
  void ScrollBarChange();
  void SetHotLink(int32_t link);
  // The last line shown on the page, or the last line when the page is unlimited.
  int32_t LastLineOnPage() const;
  int32_t LinkIndexAtPoint(platform::TPoint point) const;
  // The link that may become hot at the point: plain links never do.
  int32_t HotLinkAt(platform::TPoint point) const;
  const THyperBoxHLink* LinkOrNull(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(m_links.size()) ? &m_links[index] : nullptr;
  }
  void StopDragScroll();
  void UpdateCursor();
  platform::TCanvasFont CanvasFont(bool bold) const;
  THyperBoxState ResetState() const;

  std::vector<THyperBoxLine> m_lines;
  std::vector<THyperBoxHLink> m_links;
  int32_t m_ownFirstLine = 0;
  int32_t* m_firstLine = &m_ownFirstLine;
  int32_t m_lineHeight = 0;
  int32_t m_textHeight = 0;
  int32_t m_textAscent = 0;
  int32_t m_topMargin;
  int32_t m_layoutWidth = 0;
  int32_t m_widestLine = 0;
  bool m_reflowed = false;
  bool m_scrollBarInUse = false;
  bool m_scrollBarChanging = false;
  bool m_draggingLink = false;
  TScrollBarEx* m_scrollBar;
  int32_t m_hotLink = -1;
  int32_t m_pressedLink = -1;
  platform::TPoint m_downPoint;
  platform::TPoint m_mouse{-1, -1};
  bool m_mouseInside = false;
  int m_cursor = 1;
  // Widths of characters by bold and code unit, measured once per font.
  std::unordered_map<uint32_t, int32_t> m_charWidths;
  platform::TFontFaceRequest m_measuredFace;
};

// The commands of the "HYPERBOX" menu.
constexpr int kHyperBoxExpandAll = 6590;
constexpr int kHyperBoxCollapseAll = 6591;
// The box whose "HYPERBOX" menu opened last; its OnMenuCommand gets the menu's commands.
void SetHyperBoxMenuOwner(THyperBox* box);
// Passes the command to that box's OnMenuCommand; false when there is no such box or callback.
bool RunHyperBoxMenuCommand(int command);

// The link markup of MakeHyperBoxLink: id, ":" and the second id, then the text; wide text, so
// names outside any 8-bit code page stay as they are.
std::u16string MakeHyperBoxLink(int32_t id, int32_t secondId, std::u16string_view text);
std::u16string MakeHyperBoxLinkById(int32_t id, std::u16string_view text);
// The box takes the interface colours of the current colour mode.
void ApplyGuiColorsToHyperBox(THyperBox& box);
// The value of a decimal number of markup: its 32 bits, negative numbers as their complement; 0
// for text that is no number or a number too long for 32 bits.
uint32_t ParseHyperBoxNumber(std::u16string_view digits);
