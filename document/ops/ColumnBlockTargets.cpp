#include "document/ops/ColumnBlockTargets.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/TableStructure.h"
#include "document/ops/TextInsertion.h"

namespace {

// The line of the paragraph that holds the character (the last one past its end); null when the
// paragraph has no lines.
const TLine* LineOfChar(TPar& par, int32_t character) {
  const std::vector<TLine*>& lines = par.Lines();
  for (const TLine* line : lines)
    if (character < line->FirstChar + line->CharCount) return line;
  return lines.empty() ? nullptr : lines.back();
}

// The character boundary of the line nearest to x (layout units), never past the paragraph's
// mark. A line without positions answers its first character.
int32_t CharAtX(const TPar& par, const TLine& line, int32_t x) {
  const int32_t lastChar = std::max(0, par.CharCount() - 1);
  int32_t best = line.FirstChar;
  int32_t bestDistance = INT32_MAX;
  const auto count = std::min(static_cast<int32_t>(line.Positions.size()) - 1, line.CharCount);
  for (int32_t k = 0; k <= count; ++k) {
    const int32_t distance = std::abs(line.Positions[static_cast<size_t>(k)] - x);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = line.FirstChar + k;
    }
  }
  return std::min(best, lastChar);
}

// Walks the laid-out lines below a start position: those of its paragraph, then of the
// following paragraphs up to the last one allowed.
class TLinesBelow {
 public:
  TLinesBelow(TDoc& doc, const TTextPos& start, int32_t lastPar) : m_doc(doc), m_par(start.paragraph), m_lastPar(lastPar) {
    PaginateToPar(doc, m_par);
    TPar& par = doc.Par(m_par);
    if (const TLine* line = LineOfChar(par, start.character)) {
      m_line = line->Index;
      const int32_t k = start.character - line->FirstChar;
      if (k >= 0 && k < static_cast<int32_t>(line->Positions.size())) m_x = line->Positions[static_cast<size_t>(k)];
    }
  }

  // The target in the next line; false when the paragraphs allowed have no more lines.
  bool Next(TTextPos& target) {
    TPar* par = &m_doc.Par(m_par);
    if (m_line + 1 < static_cast<int32_t>(par->Lines().size())) {
      ++m_line;
    } else {
      do {
        if (++m_par > m_lastPar) return false;
      } while (IsRowEnd(m_doc, m_par) || IsMergedContinuationCell(m_doc, m_par));
      PaginateToPar(m_doc, m_par);
      par = &m_doc.Par(m_par);
      m_line = 0;
    }
    // A paragraph that is not laid out counts as one line that starts it.
    const std::vector<TLine*>& lines = par->Lines();
    const int32_t character = lines.empty() ? 0 : CharAtX(*par, *lines[static_cast<size_t>(m_line)], m_x);
    target = TextPosAt(m_par, character);
    return true;
  }

 private:
  TDoc& m_doc;
  int32_t m_par;
  int32_t m_lastPar;
  int32_t m_line = 0;
  int32_t m_x = 0;
};

}  // namespace

std::vector<TTextPos> PrepareColumnBlockTargets(TDoc& doc, const TTextPos& start, int32_t count) {
  std::vector<TTextPos> targets;
  if (count <= 0) return targets;
  targets.push_back(start);
  const int32_t lastPar = IsTablePar(doc, start.paragraph) ? CellRange(doc, start.paragraph).end.paragraph
                                                           : doc.StoryLastPar(doc.StoryOfPar(start.paragraph));
  TLinesBelow below(doc, start, lastPar);
  TTextPos target;
  while (static_cast<int32_t>(targets.size()) < count && below.Next(target)) targets.push_back(target);
  const auto missing = count - static_cast<int32_t>(targets.size());
  if (missing == 0) return targets;
  // The story (or cell) ends first: one new paragraph per remaining line.
  const TTextPos end = TextPosAt(lastPar, std::max(0, doc.Par(lastPar).CharCount() - 1));
  const TCharProps typing = TypingAttributesAt(doc, end);
  InsertPlainText(doc, std::u16string(static_cast<size_t>(missing), u'\r'), end, ifNoFallbackFonts, &typing);
  for (int32_t k = 1; k <= missing; ++k) targets.push_back(TextPosAt(lastPar + k, 0));
  return targets;
}
