/*
 * Breaks a paragraph's content into lines, from its start or from a given line on, either at one
 * full width or in pieces beside obstacles. FormatParLines restores the character state at the
 * starting point, selects the font, releases the lines to be replaced and then runs a content
 * cursor through FormatLine until the content is used up. With a wrap context, TWrapLoop drives
 * that cursor row by row and goes over to plain lines below the last obstacle. A new line starts
 * where the paragraph's last line ends, so lines have to be made and formatted strictly in order.
 */
#include "document/layout/ParLines.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/TabTable.h"
#include "document/layout/CharStates.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LayoutUnits.h"
#include "document/layout/LineFormatter.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/WrapContext.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Line.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/ParTextPool.h"

namespace {

// The character state that the content's property tokens have set before the byte offset.
TCharProps CharPropsAtOffset(const TPar& par, int32_t offset) {
  TCharProps state = DefaultCharProps();
  const TMemory& content = par.Content();
  TContentWalker walker(content.Data(), content.Length());
  TContentItem item;
  // A token standing exactly at the offset is left out, because the formatter reads on from there
  // and meets it itself.
  while (walker.Next(item) && item.offset < offset)
    if (item.isToken && item.token.tag <= cpLanguage) state[item.token.tag] = item.token.value;
  return state;
}

void ReleaseLinesFrom(TPar& par, size_t first) {
  std::vector<TLine*>& lines = par.Lines();
  while (lines.size() > first) {
    TLine* line = lines.back();
    lines.pop_back();
    ReleaseLine(line);
  }
}

// The right and bottom edges lie outside, so a point moved to an obstacle's right edge has left
// that obstacle.
bool PointInRect(int32_t x, int32_t y, const TRect& r) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// Places lines around obstacles. While an obstacle ends below the current Y, each row is filled
// with pieces from left to right; if none fits, the search moves down to a place where one may.
// The wrap context carries the position from row to row and is shared with FormatLine.
class TWrapLoop {
 public:
  TWrapLoop(TLayoutContext& context, TPar& par, int32_t width, TWrapContext& wrap, TContentCursor& cursor,
            std::u16string_view text)
      : m_context(context), m_par(par), m_width(width), m_wrap(wrap), m_cursor(cursor), m_text(text) {}
  void Run();

 private:
  TLine& AddLine(uint32_t flags);
  void PlaceRow();
  void SearchDown();
  void FinishRow(size_t count0);

  TLayoutContext& m_context;
  TPar& m_par;
  int32_t m_width;
  TWrapContext& m_wrap;
  TContentCursor& m_cursor;
  std::u16string_view m_text;
  int32_t m_x0 = 0;
  // Once set it stays set: Y has passed the bottom of the last obstacle, and the rest is formatted
  // as ordinary lines.
  bool m_plain = false;
  // Set when a row took no piece and Y was moved down; the next plain line is then fixed at that Y
  // instead of following the line above.
  bool m_fixY = false;
  // SearchDown has already tested the X it left, so the next PlaceRow starts there and not at the
  // indent.
  bool m_found = false;
};

TLine& TWrapLoop::AddLine(uint32_t flags) {
  std::vector<TLine*>& lines = m_par.Lines();
  TLine* line = NewLine(m_context, m_par);
  line->RightLimit = m_width;
  line->Index = static_cast<int32_t>(lines.size());
  line->Flags |= flags;
  // Pieces of one row share a visual line: a first piece, a second piece and a plain line after
  // them get 0, 0 and 1.
  const bool newRow = !(flags & lfWrapPiece) || (flags & lfFirstPiece);
  line->VisualLine = lines.empty() ? 0 : lines.back()->VisualLine + (newRow ? 1 : 0);
  lines.push_back(line);
  return *line;
}

void TWrapLoop::Run() {
  m_wrap.RightLimit = m_width;
  m_wrap.Pieces.clear();
  m_wrap.PieceWidth = 1;
  while (!m_cursor.Exhausted()) {
    if (m_plain) {
      TLine& line = AddLine(m_fixY ? uint32_t{lfFixedTop} : 0u);
      if (m_fixY) line.Top = m_wrap.Y;
      m_fixY = false;
      FormatLine(m_context, line, m_cursor, m_text, nullptr);
      if (line.ContentLength == 0) break;  // nothing more can be placed
      continue;
    }
    m_plain = std::none_of(m_wrap.Obstacles.begin(), m_wrap.Obstacles.end(), [&](const TRect& o) { return o.bottom > m_wrap.Y; });
    if (m_plain) continue;
    PlaceRow();
  }
  m_wrap.Pieces.clear();
  std::vector<TLine*>& lines = m_par.Lines();
  if (lines.empty()) return;
  // With rows of pieces A1 A2 and B1 B2, A1 and A2 are marked as the first row and B1 and B2 as
  // the last; a single row gets both marks.
  if (lines.front()->HasFlag(lfWrapPiece)) {
    lines.front()->Flags |= lfFirstRow;
    for (size_t i = 1; i < lines.size() && lines[i]->HasFlag(lfWrapPiece) && !lines[i]->HasFlag(lfFirstPiece); ++i)
      lines[i]->Flags |= lfFirstRow;
  }
  if (lines.back()->HasFlag(lfWrapPiece)) {
    for (size_t i = lines.size(); i-- > 0;) {
      lines[i]->Flags |= lfLastRow;
      if (lines[i]->HasFlag(lfFirstPiece)) break;
    }
  }
}

void TWrapLoop::PlaceRow() {
  std::vector<TLine*>& lines = m_par.Lines();
  const size_t count0 = lines.size();
  m_wrap.Pieces.clear();
  m_wrap.LineHeight = 0;
  if (m_found) {
    m_found = false;
  } else {
    const int32_t next = lines.empty() ? 0 : lines.back()->FirstChar + lines.back()->CharCount;
    m_wrap.X = LayoutToTwipsX(m_par.Owner(), IndentAt(m_par, next));
    m_x0 = m_wrap.X;
    // Stepping out of one obstacle can lead into another tested earlier. With obstacles 80 to 300
    // and 0 to 100 in that order, X goes from 50 to 100 and only on the second pass to 300. X only
    // grows, so the loop ends.
    for (bool moved = true; moved;) {
      moved = false;
      for (const TRect& obstacle : m_wrap.Obstacles)
        if (PointInRect(m_wrap.X, m_wrap.Y, obstacle)) {
          m_wrap.X = obstacle.right;
          moved = true;
        }
    }
  }
  while (!m_cursor.Exhausted() && m_wrap.X < m_wrap.RightLimit) {
    const int32_t xBefore = m_wrap.X;
    TLine& line = AddLine(lfWrapPiece | lfFixedTop | (lines.size() == count0 ? uint32_t{lfFirstPiece} : 0u));
    line.Top = m_wrap.Y;
    m_wrap.Pieces.push_back({m_wrap.X, m_wrap.Y, m_wrap.X, m_wrap.Y});
    FormatLine(m_context, line, m_cursor, m_text, &m_wrap);
    // An empty piece is taken back together with its entry in Pieces, which keeps both lists
    // parallel for FinishRow. Trying again makes sense only if FormatLine moved X further right.
    if (line.ContentLength != 0) continue;
    lines.pop_back();
    ReleaseLine(&line);
    m_wrap.Pieces.pop_back();
    if (m_wrap.X <= xBefore) break;  // no way further along this row
  }
  if (lines.size() == count0) {
    m_fixY = true;
    m_par.SetFlags(pfWrapsAround);
    SearchDown();
    return;
  }
  m_fixY = false;
  FinishRow(count0);
}

// No piece fitted on the row: the first y below, at obstacle bottoms, where a probe of the failed
// piece's width fits.
void TWrapLoop::SearchDown() {
  // Run places a row only while some obstacle ends below Y, so there is a bottom to start from.
  int32_t y = INT32_MAX;
  for (const TRect& obstacle : m_wrap.Obstacles)
    if (obstacle.bottom > m_wrap.Y) y = std::min(y, obstacle.bottom);
  for (;;) {
    m_wrap.X = m_x0;
    m_wrap.Y = kNoRowY;
    int32_t step = INT32_MAX;
    const TRect probeSize{0, 0, m_wrap.PieceWidth, std::max(1, m_wrap.LineHeight)};
    // Y ends up as y only if the last round over the obstacles met none. With a piece width of 100
    // and a limit of 500, an obstacle from 50 to 200 moves X from 0 to 200 and the round starts
    // again; one reaching to 450 leaves no room, as 550 exceeds 500. Then y goes down by the
    // smallest step that clears an obstacle just met.
    for (size_t i = m_wrap.Obstacles.size(); i-- > 0;) {
      const TRect& obstacle = m_wrap.Obstacles[i];
      const TRect probe{m_wrap.X, y, m_wrap.X + probeSize.right, y + probeSize.bottom};
      if (!RectsIntersect(probe, obstacle)) {
        m_wrap.Y = y;
        continue;
      }
      m_wrap.X = obstacle.right;
      step = std::min(step, obstacle.bottom - y);
      m_wrap.Y = kNoRowY;
      if (m_wrap.X + m_wrap.PieceWidth > m_wrap.RightLimit) break;  // no room at this y
      i = m_wrap.Obstacles.size();  // test them all again
    }
    if (m_wrap.Y != kNoRowY) break;
    y += step;
  }
  m_found = true;
}

void TWrapLoop::FinishRow(size_t count0) {
  std::vector<TLine*>& lines = m_par.Lines();
  m_wrap.Y = m_wrap.Pieces.front().bottom;
  for (size_t i = count0; i < lines.size(); ++i) {
    TLine& line = *lines[i];
    const TRect& piece = m_wrap.Pieces[i - count0];
    line.RightLimit = m_wrap.RightLimit;
    // Alignment reaches up to the shape that stopped the piece.
    const TRect band{piece.left, piece.top, m_wrap.RightLimit, std::max(piece.bottom, piece.top + 1)};
    for (const TRect& obstacle : m_wrap.Obstacles)
      if (obstacle.left >= piece.right && RectsIntersect(band, obstacle)) line.RightLimit = std::min(line.RightLimit, obstacle.left);
  }
  // The pieces of a row must share a baseline: ascents of 180 and 240 both become 240. The maximum
  // is gathered in the first piece before it is handed to the others.
  TLine& first = *lines[count0];
  for (size_t i = count0 + 1; i < lines.size(); ++i) {
    first.Ascent = std::max(first.Ascent, lines[i]->Ascent);
    first.Descent = std::max(first.Descent, lines[i]->Descent);
    first.TextAscent = std::max(first.TextAscent, lines[i]->TextAscent);
  }
  for (size_t i = count0 + 1; i < lines.size(); ++i) {
    lines[i]->Ascent = first.Ascent;
    lines[i]->Descent = first.Descent;
    lines[i]->TextAscent = first.TextAscent;
  }
}

}  // namespace

// The caller appends the line itself. The paragraph's last line must already be formatted, and the
// context's font must hold the state at this point, because both are recorded here as the new
// line's start.
TLine* NewLine(TLayoutContext& context, TPar& par) {
  TLine* line = par.Owner().Layout().NewLine();
  const std::vector<TLine*>& lines = par.Lines();
  if (!lines.empty()) {
    const TLine& last = *lines.back();
    line->ContentOffset = last.ContentOffset + last.ContentLength;
    line->FirstChar = last.FirstChar + last.CharCount;
  } else {
    line->ContentOffset = 0;
    line->FirstChar = 0;
  }
  line->StartState = InternCharState(par.Owner(), context.Font().state);
  line->Flags = lfShadeFields;
  line->Par = &par;
  line->LineNumber = 0;
  line->FootnoteRef = nullptr;
  line->EndnoteRef = nullptr;
  return line;
}

void ReleaseLine(TLine* line) {
  if (!line) return;
  if (line->Par) line->Par->Owner().Layout().ReleaseLine(line);
  else delete line;
}

void RebuildParLines(TPar& par, TFormatNow formatNow, int32_t width) {
  ReleaseLinesFrom(par, 0);
  if (formatNow == TFormatNow::No) {
    par.ClearFlags(pfLinesValid | pfNormalized);
    return;
  }
  NormalizeParContent(par);
  // A negative indent widens the lines past the given width, 9000 with -500 giving 9500; draft
  // view keeps them at 9000.
  int32_t rightIndent = GetParProp(par.Format(), ppRightIndent);
  if (rightIndent < 0 && par.Owner().View().IsDraft()) rightIndent = 0;
  FormatParLines(LayoutContextOf(par.Owner()), par, 0, width - rightIndent, nullptr);
  par.SetFlags(pfLinesValid);
}

void FormatParLines(TLayoutContext& context, TPar& par, int32_t fromLine, int32_t width, TWrapContext* wrap) {
  TDoc& doc = par.Owner();
  FontManager();  // the default character format names its font once the manager runs
  std::vector<TLine*>& lines = par.Lines();
  if (lines.empty()) fromLine = 0;
  if (fromLine <= 0) {
    fromLine = 0;
    par.ClearFlags(pfWrapsAround);
  }
  // A caller may have pinned the text already; only a pin made here is undone at the end.
  const bool pinnedBefore = PinnedTextOf(par) != nullptr;
  if (!pinnedBefore) PinParText(par);
  {
    const TParText text = GetParText(par);
    TContentCursor cursor{0, par.Content().Length()};
    TCharProps state;
    const size_t count = lines.size();
    if (fromLine == 0) {
      state = DefaultCharProps();
    } else if (static_cast<size_t>(fromLine) < count) {
      // The start state and offset are taken from the old line now, because ReleaseLinesFrom below
      // releases it.
      const TLine& from = *lines[static_cast<size_t>(fromLine)];
      LoadCharState(doc, state, from.StartState);
      cursor.offset = from.ContentOffset;
    } else {
      const TLine& last = *lines.back();
      cursor.offset = last.ContentOffset + last.ContentLength;
      // No line starts here to supply a saved state, so it is found by replaying the content's
      // property tokens.
      state = CharPropsAtOffset(par, cursor.offset);
      fromLine = static_cast<int32_t>(count);
    }
    TabManager().PrepareTabs(doc.defaultTabWidth, par.Format());
    state[cpSize] = HalfPointsToLayout(doc, state[cpSize]);
    if (state[cpKerning] > 0) state[cpKerning] = HalfPointsToLayout(doc, state[cpKerning]);
    context.SelectLayoutFont(doc, state, kFormatterFontOptions);
    ReleaseLinesFrom(par, static_cast<size_t>(fromLine));

    const TField* dropCap = fromLine == 0 ? DropCapOfPar(par) : nullptr;
    if (dropCap) {
      cursor.end = std::min(cursor.end, par.CharToOffset(FieldRange(doc, *dropCap).end.character));
      TLine* line = NewLine(context, par);
      line->RightLimit = width;
      line->Index = 0;
      line->VisualLine = 0;
      line->Flags |= lfDropCap;
      lines.push_back(line);
      // The drop cap never breaks; the rest of the paragraph follows from line 1.
      const bool noLimit = doc.layoutState.noLimit;
      // The setting belongs to the whole document, so the previous value is put back right after
      // this one line.
      doc.layoutState.noLimit = true;
      FormatLine(context, *line, cursor, text.Text(), nullptr);
      doc.layoutState.noLimit = noLimit;
    } else if (!wrap) {
      // At least one line, but no empty line after a paragraph's last one.
      while (lines.empty() || !cursor.Exhausted()) {
        TLine* line = NewLine(context, par);
        line->RightLimit = width;
        line->Index = line->VisualLine = static_cast<int32_t>(lines.size());
        lines.push_back(line);
        FormatLine(context, *line, cursor, text.Text(), nullptr);
        if (line->ContentLength == 0) break;  // nothing more to place
      }
    } else {
      TWrapLoop(context, par, width, *wrap, cursor, text.Text()).Run();
    }

    for (size_t i = static_cast<size_t>(fromLine); i < lines.size(); ++i) {
      TLine& line = *lines[i];
      CompleteLine(line);
      if (!wrap || !line.HasFlag(lfFixedTop) || par.HasFlag(pfWrapsAround)) continue;
      // The band spans the full width, so an obstacle beside a piece counts as well. The flag set
      // here also makes RelayoutParInPlace refuse the paragraph.
      const TRect band{0, line.Top, width, line.Top + line.Height};
      if (std::any_of(wrap->Obstacles.begin(), wrap->Obstacles.end(), [&](const TRect& o) { return RectsIntersect(band, o); }))
        par.SetFlags(pfWrapsAround);
    }
  }
  if (!pinnedBefore) UnpinParText();
}
