/*
 * Sorts a stretch of paragraphs by exchanging pairs of them in the document, and keeps the list of
 * exchanges so that undo and redo need no new comparison. The first run works out the wanted order
 * from the paragraph texts and reaches it place by place. Each run then turns the list round for
 * the next one and marks numbering, page layout and dependent data as stale.
 */
#include "document/ops/SortParsOperation.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "base/ContentToken.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/TableStructure.h"
#include "platform/Collation.h"

namespace {

// The byte offset of the token that ends the paragraph.
int32_t EndTokenOffset(const TPar& par) {
  const auto location = LocateChar(par.Content().Data(), par.Content().Length(), par.CharCount() - 1, 0);
  return location && location->isToken ? location->offset : -1;
}

}  // namespace

TSortParsOperation::TSortParsOperation(TDoc& doc, int32_t firstPar, int32_t lastPar, bool descending)
    : TSubOperation(doc), m_firstPar(firstPar), m_lastPar(lastPar), m_descending(descending) {}

void TSortParsOperation::Undo() {
  // Taken before any exchange, because the paragraph is later searched for by its address to find
  // where it went.
  const TPar* formerFirstPar = &m_doc.Par(m_firstPar);
  if (!m_sorted) {
    Sort();
    m_sorted = true;
  } else {
    for (size_t i = 0; i + 1 < m_swaps.size(); i += 2) Exchange(m_swaps[i], m_swaps[i + 1]);
  }
  if (m_swaps.empty()) return;
  // Reversing the flat list reverses the order of the pairs and the two indexes within each pair,
  // which does not matter to an exchange. The list 0,1,1,2 becomes 2,1,1,0, so the next run
  // exchanges 2 with 1 first and then 1 with 0.
  std::reverse(m_swaps.begin(), m_swaps.end());
  // The paragraph that was first still carries its old layout, which tells the earliest page changed.
  int32_t formerFirst = m_firstPar;
  for (int32_t i = m_firstPar; i <= m_lastPar; ++i)
    if (&m_doc.Par(i) == formerFirstPar) formerFirst = i;
  m_doc.RenumberParIndexes(m_firstPar);
  MarkRepaginateFrom(m_doc, formerFirst);
  TDocStateFlags& flags = m_doc.Flags();
  for (TDocFlag flag : {TDocFlag::ListNumbersStale, TDocFlag::DocumentMapStale, TDocFlag::SectionRangesStale,
                        TDocFlag::RangeObjectsStale})
    flags.Set(flag);
}

// Entry k is the offset of the paragraph that belongs at place k: the texts c, a, b give 1, 2, 0
// in ascending order. A stretch with no paragraphs gives an empty list.
std::vector<int32_t> TSortParsOperation::WantedOrder() const {
  const int32_t count = std::max(m_lastPar - m_firstPar + 1, 0);
  std::vector<std::u16string> texts(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) m_doc.Par(m_firstPar + i).BuildText(texts[static_cast<size_t>(i)]);
  // Stable, so that paragraphs already in order are not exchanged.
  std::vector<int32_t> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
    const int result = platform::CompareTextCollated(texts[static_cast<size_t>(a)], texts[static_cast<size_t>(b)]);
    // Descending order turns the comparison round instead of the finished list, so equal texts
    // keep their present order both ways.
    return m_descending ? result > 0 : result < 0;
  });
  return order;
}

bool TSortParsOperation::NeedsSorting() const {
  const std::vector<int32_t> order = WantedOrder();
  // The order is a permutation of 0 to count - 1, so it is sorted only when each paragraph is
  // already in its place.
  return !std::is_sorted(order.begin(), order.end());
}

void TSortParsOperation::Sort() {
  const int32_t count = m_lastPar - m_firstPar + 1;
  if (count < 2) return;
  const std::vector<int32_t> order = WantedOrder();
  std::vector<int32_t> at(static_cast<size_t>(count));     // where each original paragraph is now
  std::vector<int32_t> holds(static_cast<size_t>(count));  // which original paragraph a place holds
  std::iota(at.begin(), at.end(), 0);
  std::iota(holds.begin(), holds.end(), 0);
  // Places before k are final, so the wanted paragraph is found at k or later. For c, a, b the
  // first step exchanges places 0 and 1, giving a, c, b, and the second exchanges 1 and 2. The two
  // tables must be updated with each exchange, as later steps look up where a displaced paragraph
  // went.
  for (int32_t k = 0; k < count; ++k) {
    const int32_t wanted = order[static_cast<size_t>(k)];
    const int32_t from = at[static_cast<size_t>(wanted)];
    if (from == k) continue;
    Exchange(m_firstPar + k, m_firstPar + from);
    m_swaps.push_back(m_firstPar + k);
    m_swaps.push_back(m_firstPar + from);
    const int32_t displaced = holds[static_cast<size_t>(k)];
    holds[static_cast<size_t>(from)] = displaced;
    at[static_cast<size_t>(displaced)] = from;
    holds[static_cast<size_t>(k)] = wanted;
    at[static_cast<size_t>(wanted)] = k;
  }
}

void TSortParsOperation::Exchange(int32_t a, int32_t b) {
  TPar& first = m_doc.Par(a);
  TPar& second = m_doc.Par(b);
  if (EndsCell(m_doc, a) || EndsCell(m_doc, b)) {
    // The end marks stay in their places: only the texts trade cells.
    const int32_t firstOffset = EndTokenOffset(first);
    const int32_t secondOffset = EndTokenOffset(second);
    if (firstOffset >= 0 && secondOffset >= 0) {
      uint8_t* firstToken = first.EditContent().Data() + firstOffset;
      uint8_t* secondToken = second.EditContent().Data() + secondOffset;
      // Both tokens are read before either is overwritten. Trading them here and then exchanging
      // the paragraphs brings each end mark back to the place it had.
      const TContentToken firstEnd = ReadContentToken(firstToken);
      const TContentToken secondEnd = ReadContentToken(secondToken);
      WriteContentToken(firstToken, secondEnd.tag, secondEnd.value);
      WriteContentToken(secondToken, firstEnd.tag, firstEnd.value);
      first.ContentChanged(0);
      second.ContentChanged(0);
    }
    m_doc.Layout().RebuildParLines(first, TRebreak::DropOnly, 0);
    m_doc.Layout().RebuildParLines(second, TRebreak::DropOnly, 0);
  }
  m_doc.ExchangePars(a, b);
}
