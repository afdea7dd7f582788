/*
 * Counts text a few paragraphs at a time, so the work is spread over many calls of RunSlice. A
 * signature of the paragraph revisions tells whether a document's text changed; if so, a cursor
 * walks from the last counted paragraph to the first, filling a cache. Once the cursor passes the
 * first, Total adds up the cached counts for the document and the selection. A change of selection
 * alone repeats only the totalling.
 */
#include "shell/LiveStatistics.h"

#include <algorithm>
#include <climits>

#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "platform/TickClock.h"

namespace {

// The multiplication after each XOR makes the order of the values matter, so swapped paragraphs
// also change a signature.
uint64_t Mix(uint64_t hash, uint64_t value) { return (hash ^ value) * 0x100000001B3ull; }

uint64_t TextSignature(const TDoc& doc) {
  uint64_t hash = 0xCBF29CE484222325ull;
  const int32_t count = CountedParagraphs(doc);
  hash = Mix(hash, static_cast<uint64_t>(count));
  for (int32_t p = 0; p < count; ++p) hash = Mix(hash, doc.Par(p).TextRevision());
  return hash;
}

uint64_t SelectionSignature(const TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  // Zero is reserved for no selection, which is why the hash below has its lowest bit set.
  if (selection.IsEmpty()) return 0;
  uint64_t hash = 0xCBF29CE484222325ull;
  for (int32_t i = 0; i < selection.GetCount(); ++i) {
    const TTextRange& r = selection.GetRange(i);
    for (const int32_t v : {r.start.paragraph, r.start.character, r.end.paragraph, r.end.character})
      hash = Mix(hash, static_cast<uint32_t>(v));
  }
  return hash | 1;  // never the signature of no selection
}

}  // namespace

int32_t CountedParagraphs(const TDoc& doc) {
  const int32_t stories = doc.StoryParCount(TStory::Main) + doc.StoryParCount(TStory::Footnotes) +
                          doc.StoryParCount(TStory::Endnotes);
  // The cap keeps every index below the result valid for doc.Par.
  return std::min(stories, doc.ParCount());
}

bool TLiveStatistics::RunSlice(const std::vector<TDoc*>& docs) {
  const uint32_t now = platform::TickCount();
  // Before the first slice the stored time means nothing, hence the flag. A gap of exactly 50 ms
  // still waits.
  if (m_anySlice && platform::TickDiff(now, m_lastSlice) <= kSliceGapMs) return false;
  for (TDoc* doc : docs) {
    if (!doc) continue;
    TDocCounts& state = m_docs[doc];
    const uint64_t text = TextSignature(*doc);
    // The cache outlives the restart, so paragraphs with unchanged revisions are passed by a
    // lookup.
    if (!state.started || text != state.textSignature) {
      state.started = true;
      state.textSignature = text;
      state.cursor = CountedParagraphs(*doc) - 1;
    } else if (state.cursor < 0) {
      // The text is fully counted here, so an unchanged selection lets the next document have the
      // slice.
      if (SelectionSignature(*doc) == state.selectionSignature) continue;
      Total(*doc, state);
      m_lastSlice = platform::TickCount();
      m_anySlice = true;
      return true;
    }
    // The layout and the edits drop a paragraph's revision on every change, so a cached count
    // stays right for as long as its revision lives.
    while (state.cursor >= 0) {
      TPar& par = doc->Par(state.cursor);
      if (!state.cache.contains(par.TextRevision()))
        state.cache.emplace(par.TextRevision(), CountParagraphText(*doc, state.cursor, 0, INT32_MAX));
      --state.cursor;
      // The clock is checked after a paragraph is done, so every slice advances by at least one,
      // however long that paragraph takes.
      if (platform::TickDiff(platform::TickCount(), now) > kSliceMs) break;
    }
    if (state.cursor < 0) Total(*doc, state);
    // The gap runs from the end of the work: after a slice ending at tick 1012, the next can start
    // at 1063.
    m_lastSlice = platform::TickCount();
    m_anySlice = true;
    return true;
  }
  return false;
}

void TLiveStatistics::Total(TDoc& doc, TDocCounts& state) {
  const int32_t count = CountedParagraphs(doc);
  TTextCounts whole;
  std::unordered_map<uint64_t, TTextCounts> kept;
  for (int32_t p = 0; p < count; ++p) {
    const uint64_t revision = doc.Par(p).TextRevision();
    const auto it = state.cache.find(revision);
    const TTextCounts counts = it != state.cache.end() ? it->second : CountParagraphText(doc, p, 0, INT32_MAX);
    whole += counts;
    kept.emplace(revision, counts);
  }
  // Only revisions still in the document are carried over, which stops the cache growing with
  // every edit.
  state.cache = std::move(kept);
  state.selectionSignature = SelectionSignature(doc);
  state.whole = whole;
  state.hasWhole = true;
  const TCompoundFragment& selection = doc.Selection();
  if (selection.IsEmpty()) {
    state.counts = whole;
  } else {
    // Paragraphs a range covers whole add their cached counts; a partly covered one is counted
    // afresh for the covered part.
    TTextCounts selected;
    for (int32_t i = 0; i < selection.GetCount(); ++i) {
      const TTextRange& r = selection.GetRange(i);
      // Selected paragraphs beyond the counted ones are left out.
      const int32_t last = std::min(r.end.paragraph, count - 1);
      for (int32_t p = std::max(r.start.paragraph, 0); p <= last; ++p) {
        TPar& par = doc.Par(p);
        // For a range from paragraph 2, character 5 to paragraph 4, character 3, paragraph 2
        // counts from 5, paragraph 3 counts whole and paragraph 4 counts up to 3.
        const int32_t from = p == r.start.paragraph ? r.start.character : 0;
        const int32_t to = p == r.end.paragraph ? r.end.character : INT32_MAX;
        // The rebuilt cache holds every counted paragraph, so this lookup does not insert an empty
        // entry.
        if (from == 0 && to >= par.CharCount()) selected += state.cache[par.TextRevision()];
        else selected += CountParagraphText(doc, p, from, to);
      }
    }
    state.counts = selected;
  }
  state.hasCounts = true;
}

// Both signatures are computed anew, so an edit or a new selection shows here before any slice has
// noticed it.
bool TLiveStatistics::IsDone(const TDoc& doc) const {
  const auto it = m_docs.find(&doc);
  return it != m_docs.end() && it->second.started && it->second.cursor < 0 &&
         it->second.textSignature == TextSignature(doc) && it->second.selectionSignature == SelectionSignature(doc);
}

// During a recount this still gives the last finished totals. The pointer refers to the stored
// entry, so the next totalling overwrites it and pruning the document ends it.
const TTextCounts* TLiveStatistics::Counts(const TDoc& doc) const {
  const auto it = m_docs.find(&doc);
  return it != m_docs.end() && it->second.hasCounts ? &it->second.counts : nullptr;
}

const TTextCounts* TLiveStatistics::WholeCounts(const TDoc& doc) const {
  const auto it = m_docs.find(&doc);
  return it != m_docs.end() && it->second.hasWhole ? &it->second.whole : nullptr;
}

void TLiveStatistics::Prune(const std::vector<TDoc*>& open) {
  // Only addresses are compared, so a document in the map may already be destroyed.
  std::erase_if(m_docs, [&](const auto& entry) { return std::find(open.begin(), open.end(), entry.first) == open.end(); });
}
