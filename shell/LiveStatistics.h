#pragma once
// The live counts of the status bar: characters without spaces, characters with spaces and
// words of the selection or of the whole document (main text and notes), counted in slices of
// at most 10 ms at least 50 ms apart, so that typing never waits for them. Each paragraph's
// counts are cached by its text revision (unique over the run): only changed paragraphs are
// counted again.

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "document/model/TextStatistics.h"

class TDoc;

class TLiveStatistics {
 public:
  static constexpr uint32_t kSliceMs = 10;
  static constexpr uint32_t kSliceGapMs = 50;

  // Serves the first of the documents whose counts are not up to date, for one slice, when more
  // than 50 ms passed since the last slice; true when a slice ran.
  bool RunSlice(const std::vector<TDoc*>& docs);
  // True when the document's counts are up to date with its text and selection.
  bool IsDone(const TDoc& doc) const;
  // The counts of the selection, or of the whole document without one; null before the first
  // complete count.
  const TTextCounts* Counts(const TDoc& doc) const;
  // The whole document's counts, with or without a selection; null before the first complete count.
  const TTextCounts* WholeCounts(const TDoc& doc) const;
  // Drops what is kept for documents no longer in the list.
  void Prune(const std::vector<TDoc*>& open);

 private:
  struct TDocCounts {
    std::unordered_map<uint64_t, TTextCounts> cache;  // by paragraph text revision
    int32_t cursor = -1;  // the next paragraph to count, counting down; negative done
    uint64_t textSignature = 0;
    uint64_t selectionSignature = 0;  // of the selection last totalled
    bool started = false;
    bool hasCounts = false, hasWhole = false;
    TTextCounts counts, whole;
  };
  void Total(TDoc& doc, TDocCounts& state);

  std::map<const TDoc*, TDocCounts> m_docs;
  uint32_t m_lastSlice = 0;
  bool m_anySlice = false;
};

// The paragraphs the statistics count: the main text, then the footnotes and endnotes.
int32_t CountedParagraphs(const TDoc& doc);
