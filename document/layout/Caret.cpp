/*
 * Builds the caret as a bitmap, works out where it stands and moves it. SetCaretPos is the main
 * path: it stores the new position in doc.caret, refreshes the typing attributes, then calls
 * UpdateCaretShape and ComputeCaretPoint in that order, because the point subtracts offsets held
 * in the shape's metrics. Both keep their results in doc.caretState, which the rectangle,
 * on-screen and drawing functions read. The pixels live in one static bitmap shared by all
 * documents, so a document that is not active gets measures without drawing.
 */
#include "document/layout/Caret.h"

#include "document/layout/CaretPreview.h"

#include <algorithm>
#include <optional>

#include "base/OptionRecords.h"
#include "base/ShellServices.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocShell.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/ProofingHooks.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SpotlightRange.h"
#include "platform/Canvas.h"
#include "platform/PainterCanvas.h"

namespace {

constexpr uint32_t kDefaultPackedFlags = 0x01050000;
constexpr uint32_t kInvertingColor = 0xFFFFFF;
constexpr int kDotSource = 64;

int32_t CeilDiv(int32_t a, int32_t b) { return (a + b - 1) / b; }

platform::TBitmap& SharedCaretBitmap() {
  static platform::TBitmap bitmap;
  return bitmap;
}

// The indicator dot, drawn large once and scaled down; kept while its colours and size stay.
struct TIndicatorDot {
  platform::TBitmap bitmap;
  uint32_t fill = 0;
  uint32_t border = 0;
  int32_t diameter = 0;
};

// A cache of one dot: a call with other colours or another diameter redraws the same static
// bitmap, so a reference returned earlier shows the new dot. The key fields are stored last, once
// the drawing is done.
const platform::TBitmap& IndicatorDot(uint32_t border, uint32_t fill, int32_t diameter) {
  static TIndicatorDot dot;
  if (!dot.bitmap.IsEmpty() && dot.fill == fill && dot.border == border && dot.diameter == diameter) return dot.bitmap;
  platform::TBitmap large;
  if (!large.SetSize(kDotSource, kDotSource, platform::TPixelFormat::Bits24)) return dot.bitmap;
  {
    platform::TPainterCanvas canvas(large);
    canvas.SetPen({border, 3, platform::TPenStyle::Solid});
    canvas.SetBrush({fill, platform::TBrushStyle::Solid});
    canvas.Ellipse({2, 2, kDotSource - 2, kDotSource - 2});
  }
  if (!dot.bitmap.SetSize(diameter, diameter, platform::TPixelFormat::Bits24)) return dot.bitmap;
  {
    platform::TPainterCanvas canvas(dot.bitmap);
    canvas.DrawBitmap({0, 0, diameter, diameter}, large, {0, 0, kDotSource, kDotSource},
                      platform::TStretchMode::Smooth);
  }
  dot.fill = fill;
  dot.border = border;
  dot.diameter = diameter;
  return dot.bitmap;
}

int32_t PropOrZero(const TCharProps& attrs, int slot) { return attrs[slot] == kUnsetProp ? 0 : attrs[slot]; }

// The laid-out line that holds the caret, null while it is not placed.
TLine* CaretLine(TDoc& doc) {
  if (doc.caret.paragraph < 0 || doc.caret.paragraph >= doc.ParCount()) return nullptr;
  std::vector<TLine*>& lines = doc.Par(doc.caret.paragraph).Lines();
  if (lines.empty()) return nullptr;
  TLine* line = lines[static_cast<size_t>(std::clamp(doc.caret.line, 0, static_cast<int32_t>(lines.size()) - 1))];
  return line->Box ? line : nullptr;
}

bool IsLastLinePlaced(TPar& par) {
  return par.HasFlag(pfLinesValid) && !par.Lines().empty() && par.Lines().back()->Box != nullptr;
}

int32_t PageIndexOfBox(const TBox* box) {
  while (box && box->kind != TBoxKind::Page) box = box->parent;
  return box ? static_cast<const TPage*>(box)->pageIndex : 0;
}

// The paragraph, section and cell marks and the breaks that end a line.
bool IsLineEndBreak(char16_t c) { return c >= 2 && c <= 8; }

}  // namespace

bool IsItalic(const TCharProps& attrs) { return attrs[cpItalic] != kUnsetProp && attrs[cpItalic] > 0; }

// Each byte is judged on its own: 0x0A1E0301 turns the indicator on and gives insert thickness 3,
// while 30 is above 20 and 10 above 9, so the overwrite thickness becomes 5 and the size 1. A size
// of 0 passes here and is raised to 1 when the caret is measured.
void TTextCursorOptions::SetPackedFlags(uint32_t packed) {
  auto byteOf = [](uint32_t value, int index) { return static_cast<int32_t>((value >> (8 * index)) & 0xFF); };
  auto inRange = [&](int index, int32_t high) {
    const int32_t value = byteOf(packed, index);
    return value <= high ? value : byteOf(kDefaultPackedFlags, index);
  };
  indicator = (byteOf(packed, 0) & 1) != 0;
  insertThickness = inRange(1, 20);
  overwriteThickness = inRange(2, 20);
  indicatorSize = inRange(3, 9);
}

// Nothing is masked, so each value must fit its byte, or it would run into the next one.
uint32_t TTextCursorOptions::PackedFlags() const {
  return (indicator ? 1u : 0u) | static_cast<uint32_t>(insertThickness) << 8 |
         static_cast<uint32_t>(overwriteThickness) << 16 | static_cast<uint32_t>(indicatorSize) << 24;
}

TTextCursorOptions& TextCursorOptions() { return OptionRecords().Get<TTextCursorOptions>(); }

TCaretMetrics PaintCaretBitmap(const TDoc& doc, const TTextCursorOptions& options, uint32_t flags) {
  return PaintCaretBitmapInto(doc, options, flags, SharedCaretBitmap());
}

// The measures are worked out first and are returned even when nothing is drawn. With ascent 15,
// descent 5, a bar of 2 and indicator size 1 at 96 pixels per inch, the dot starts at 7 and is
// rounded to 8, so an upright caret is 8 wide and 34 high, with its bar 3 from the left and 7
// below the top.
TCaretMetrics PaintCaretBitmapInto(const TDoc& doc, const TTextCursorOptions& options, uint32_t flags,
                                   platform::TBitmap& bitmap) {
  const bool overwrite = (flags & cbOverwrite) != 0;
  int32_t t = kSystemCaretWidth;
  uint32_t fill = kInvertingColor;
  const uint32_t dotFill = ~options.indicatorColor & 0xFFFFFF;
  const int32_t thickness = overwrite ? options.overwriteThickness : options.insertThickness;
  const uint32_t color = overwrite ? options.overwriteColor : options.insertColor;
  if (thickness > 0) t = thickness;
  // The complement over white shows the wanted colour: 0x0000FF becomes 0xFFFF00. The inverting
  // colour is left out, since its complement is black, which changes no pixel.
  if (color != kInvertingColor) fill = ~color & 0xFFFFFF;
  int32_t d = 0;
  const bool goBackMark = doc.caretState.goBackMarkTime != 0;
  if (options.indicator || goBackMark) {
    const int32_t size = goBackMark ? 9 : std::clamp(options.indicatorSize, 1, 9);
    d = (2 * size + 5) * doc.View().PixelsPerInchY() / 96;
    // Dot and bar need the same parity, so that half their difference is a whole number and the
    // dot sits centred on the bar.
    if ((d ^ t) & 1) ++d;
  }
  const TCaretState& state = doc.caretState;
  const int32_t h = std::max(1, state.fontAscent + state.fontDescent);
  // The slant moves one pixel right for each four rows, rounded up: a height of 18 gives 5 steps.
  const int32_t s = options.italicCursors && IsItalic(state.attrs) ? CeilDiv(h, 4) : 0;
  TCaretMetrics m;
  m.width = s > 0 ? t + s - 1 : t;
  m.height = h;
  // A slanted bar has its foot left of the text position and crosses it near the baseline; a
  // descent of 5 gives an offset of 3.
  m.xOffset = s > 0 ? CeilDiv(state.fontDescent, 4) + 1 : 0;
  int32_t barStart = 0;
  if (d > 0) {
    if (s > 0) {
      m.width += d + 2;
      barStart = CeilDiv(d, 2);
    } else if (d > t) {
      m.width = d;
      barStart = (d - t) / 2;
    }
    m.xOffset += barStart;
    // Each dot shares one row with the bar, hence d - 1 rather than d above and below.
    m.yOffset = d - 1;
    m.height += 2 * (d - 1);
  }
  if (!(flags & cbActiveDocument)) return m;

  if (!bitmap.SetSize(m.width, m.height, platform::TPixelFormat::Bits24)) return m;
  bitmap.Fill(0);  // exclusive or with black leaves the pixels as they are
  platform::TPainterCanvas canvas(bitmap);
  if (d > 0) {
    const platform::TBitmap& dot = IndicatorDot(fill, dotFill, d);
    const int32_t x = barStart + (t - d) / 2;
    canvas.DrawBitmap({x + s, 0, x + s + d, d}, dot, {0, 0, d, d}, platform::TStretchMode::Fast);
    const int32_t bottomX = x - (s > 0 && (d & 1) ? 1 : 0);
    canvas.DrawBitmap({bottomX, m.height - d, bottomX + d, m.height}, dot, {0, 0, d, d}, platform::TStretchMode::Fast);
  }
  const int32_t top = m.yOffset;
  if (s == 0) {
    canvas.FillRect({barStart, top, barStart + t, top + h}, fill);
    return m;
  }
  // Slanted: steps four pixels high, each one further right going up.
  for (int32_t step = 0; step < s; ++step) {
    // With a height of 18, the first four steps are 4 rows high and the fifth is cut at the bar's
    // top to 2 rows.
    const int32_t bottom = top + h - 4 * step;
    canvas.FillRect({barStart + step, std::max(top, bottom - 4), barStart + step + t, bottom}, fill);
  }
  return m;
}

const platform::TBitmap& CaretBitmap() { return SharedCaretBitmap(); }

// Must run before ComputeCaretPoint, which reads the ascent, descent and metrics set here. The
// attributes are chosen first because they decide both the font and the slant.
void UpdateCaretShape(TDoc& doc) {
  TCaretState& state = doc.caretState;
  const bool fromPosition = HasSelection(doc) || (doc.Flags().Test(TDocFlag::AttrsFromCaretPosition) &&
                                                  !doc.Flags().Test(TDocFlag::KeepTypingAttrs));
  if (fromPosition) CharAttrsAt(doc, doc.caret, state.attrs);
  else state.attrs = doc.typingAttrs;
  TLayoutContext& context = LayoutContextOf(doc);
  context.SelectLayoutFont(doc, state.attrs, lfoZoomSize);
  state.fontAscent = context.Font().ascent;
  state.fontDescent = context.Font().descent;
  // Only the active document draws into the program's one caret bitmap; without a shell every
  // document with a window counts as active.
  const TDoc* active = DocShell().ActiveDocument();
  const bool isActive = doc.Window() != nullptr && (active == nullptr || active == &doc);
  const TTextCursorOptions& options = TextCursorOptions();
  state.metrics = PaintCaretBitmap(doc, options, (isActive ? cbActiveDocument : 0u) |
                                                     (options.overwriteMode ? cbOverwrite : 0u));
}

void ComputeCaretPoint(TDoc& doc) {
  TLine* line = CaretLine(doc);
  if (line == nullptr) return;
  TCaretState& state = doc.caretState;
  const TDocView& view = doc.View();
  const TPoint origin = MapBoxPointToDocument(*line->Box, {line->Box->pixelInsets.left, line->Box->pixelInsets.top});
  const int32_t index = std::clamp(doc.caret.character - line->FirstChar, 0, line->CharCount);
  state.x = origin.x + view.ZoomScale(GetLineCharX(LayoutContextOf(doc), *line, index)) - state.metrics.xOffset;
  const int32_t baseline = origin.y + view.TwipsToPixelsY(line->Top) + GetLineBaselinePixels(doc, *line, 0);
  const int32_t a = state.fontAscent;
  const int32_t d = state.fontDescent;
  int32_t top = baseline - a;
  // Values 1 and 2 stretch the distance from the baseline by 100/65. With ascent 13 and descent 4,
  // value 1 puts the top 20 above the baseline, and value 2 puts the bottom 6 below it.
  const int32_t position = PropOrZero(state.attrs, cpVerticalPosition);
  if (position == 1) top = baseline - a * 100 / 65;
  if (position == 2) top = baseline + d * 100 / 65 - a - d;
  // The offset is in points, 20 twips each; a positive one raises the caret and an unset one
  // counts as 0.
  top -= view.TwipsToPixelsY(PropOrZero(state.attrs, cpVerticalOffset) * 20);
  state.y = top - state.metrics.yOffset;
}

TRect GetCaretRect(const TDoc& doc) {
  const TCaretState& state = doc.caretState;
  return {state.x - 14, state.y - 2, state.x + state.metrics.width + 14, state.y + state.metrics.height + 2};
}

bool IsCaretOnScreen(const TDoc& doc) {
  const TRect r = GetCaretRect(doc);
  const TPoint scroll = doc.View().ScrollPos();
  const TRect& client = doc.View().ClientRect();
  // The whole rectangle has to fit, its margins included, so a caret less than 14 pixels from the
  // client's left or right edge counts as off screen.
  return r.left >= scroll.x && r.top >= scroll.y && r.right <= scroll.x + client.Width() &&
         r.bottom <= scroll.y + client.Height();
}

void InvertCaret(const TDoc& doc, platform::TCanvas& canvas, TPoint areaOrigin) {
  const platform::TBitmap& bitmap = CaretBitmap();
  if (bitmap.IsEmpty()) return;
  const TPoint scroll = doc.View().ScrollPos();
  // Exclusive or undoes itself only at the same place with the same bitmap, so point, scroll
  // position and shape must not change between the two draws.
  const int32_t x = areaOrigin.x + doc.caretState.x - scroll.x;
  const int32_t y = areaOrigin.y + doc.caretState.y - scroll.y;
  canvas.BlendBitmap({x, y, x + bitmap.Width(), y + bitmap.Height()}, bitmap, {0, 0, bitmap.Width(), bitmap.Height()},
                     platform::TRasterOp::Xor);
}

// Asks for 2 more pages, then 4, then 8, until the paragraph's last line has a box or no more
// pages can come. The document needs at least one paragraph, since the index is clamped to the
// range from 0 to the last. When no line is found, line and page keep their old values.
void LocatePosition(TDoc& doc, TTextPos& pos) {
  pos.paragraph = std::clamp(pos.paragraph, 0, doc.ParCount() - 1);
  TPar& par = doc.Par(pos.paragraph);
  const bool paginated = doc.StoryOfPar(pos.paragraph) != TStory::HeadersFooters;
  int32_t step = 2;
  for (bool first = true; paginated && !IsLastLinePlaced(par); first = false, step *= 2) {
    auto pages = static_cast<int32_t>(doc.Pages().size());
    int32_t keep = pages;
    if (first) {
      const int32_t heading = ExpandCollapsedAroundPar(doc, pos.paragraph);
      if (heading >= 0) {
        // The opened text is laid out from the heading's page on.
        const int32_t page = doc.PageOfPar(heading);
        // Pages from the heading's page on are left out of the count to keep, so pagination starts
        // again there even if all pages exist.
        if (page != kNoPage) keep = std::min(keep, page);
        doc.Layout().Paint(doc, nullptr);
      }
    }
    if (keep == pages && doc.Flags().Test(TDocFlag::AllPagesExist)) break;
    doc.Layout().Paginate(doc, keep, pages + step);
    if (static_cast<int32_t>(doc.Pages().size()) == pages && doc.Flags().Test(TDocFlag::AllPagesExist) &&
        keep == pages)
      break;
  }
  const int32_t line = FindLine(par, pos.character, pos.line, TPreferPrevious::No);
  if (line < 0) return;
  pos.line = line;
  pos.page = PageIndexOfBox(par.Lines()[static_cast<size_t>(line)]->Box);
}

void SetCaretPos(TDoc& doc, const TTextPos& position, uint32_t flags) {
  TTextPos pos = position;
  pos.paragraph = std::clamp(pos.paragraph, 0, doc.ParCount() - 1);
  pos.character = std::clamp(pos.character, 0, doc.Par(pos.paragraph).CharCount());
  if (!doc.Flags().Test(TDocFlag::KeepShapeSelection) && !doc.selectedShapes.empty()) {
    doc.selectedShapes.clear();
    doc.Layout().Paint(doc, nullptr);
  }
  const TTextPos previous = doc.caret;
  doc.caret = pos;
  // With no selection to clear, the flag is dropped here so that it does not count as a reason for
  // a refresh below.
  if (!HasSelection(doc)) flags &= ~cfClearSelection;
  if (flags & cfClearSelection) ClearSelection(doc, 0);
  TPar& par = doc.Par(pos.paragraph);
  const std::vector<TLine*>& lines = par.Lines();
  const auto lineCount = static_cast<int32_t>(lines.size());
  // The drop cap has a line of its own; the caret at its letter stands on the text's line.
  if (doc.caret.line == 0 && lineCount > 1 && lines[0]->HasFlag(lfDropCap) && doc.caret.character == lines[0]->FirstChar)
    doc.caret.line = 1;
  // After a break that ends its line the caret stands before the break.
  if (!(flags & cfKeepAtBreak) && !HasSelection(doc) && doc.caret.line >= 0 && doc.caret.line < lineCount) {
    const TLine& line = *lines[static_cast<size_t>(doc.caret.line)];
    const int32_t lineEnd = line.FirstChar + line.CharCount;
    // For a line that starts at 10 and holds 5 characters, a caret at 15 goes back to 14 when
    // character 14 is such a break. The count test keeps lineEnd - 1 inside the line.
    if (line.CharCount > 0 && doc.caret.character == lineEnd && IsLineEndBreak(GetParChar(par, lineEnd - 1))) {
      --doc.caret.character;
      LocatePosition(doc, doc.caret);
    }
  }
  // The word being typed is judged once the caret leaves it or a selection is made; typing
  // itself moves the caret along the word.
  const TTextSpan pending = doc.spellState.pendingWord;
  const bool leftWord = doc.caret.paragraph != pending.paragraph || doc.caret.character < pending.first ||
                        doc.caret.character > pending.first + pending.length;
  if (doc.spellState.wordInProgress && !doc.Flags().Test(TDocFlag::Typing) && (leftWord || HasSelection(doc)))
    Proofing().CheckEditedWord(doc, true);
  if (flags & cfNoRefresh) return;
  // The line counts too, because one character position can show at the end of a line or at the
  // start of the next.
  const bool moved = !SamePos(previous, doc.caret) || previous.line != doc.caret.line;
  if (flags & cfOnlyWhenNeeded) {
    const bool needed = moved || (flags & cfClearSelection) || doc.Flags().Test(TDocFlag::TypingAttributesChanged);
    if (!needed) {
      // The point is computed afresh first, as the on-screen test relies on it; a caret out of
      // view goes on to the full refresh and the scrolling.
      ComputeCaretPoint(doc);
      if (IsCaretOnScreen(doc)) return;
    }
  }
  if (!HasSelection(doc)) {
    doc.caretState.typingParFormat = par.Format();
    // Has to come before UpdateCaretShape, which can take its font from these attributes.
    if (!doc.Flags().Test(TDocFlag::KeepTypingAttrs)) UpdateTypingAttrs(doc, doc.caret, moved);
  }
  TDocWindow* window = doc.Window();
  const bool focused = window != nullptr && window->HasFocus();
  // Hidden while the old bitmap and point still stand, because a caret drawn by exclusive or has
  // to be removed with the same ones.
  if (focused) window->HideCaret();
  if (!doc.Flags().Test(TDocFlag::KeepCaretShape)) UpdateCaretShape(doc);
  ComputeCaretPoint(doc);
  if (!doc.Flags().Test(TDocFlag::KeepView)) {
    doc.Layout().ScrollToCaret(doc, doc.Flags().Test(TDocFlag::Typing) ? TScrollMode::Typing : TScrollMode::Default);
    // Spotlight lights the caret's new line: the paint moves the band there and centres it when
    // a centring is pending.
    if (doc.View().IsSpotlightOn() && !SameRange(GetSpotlightRange(doc), LayoutContextOf(doc).PaintedSpotlightRange()))
      doc.Layout().Paint(doc, nullptr);
  }
  if (focused) window->UpdateCaret();
  ShellServices().InvalidateUserInterface();
}
