#pragma once
// The live counts of the status bar: characters without spaces, characters with spaces and
// words of the selection or of the whole document (main text and notes), counted in slices of
// at most 10 ms at least 50 ms apart, so that typing never waits for them. Each paragraph's
// counts are cached with its text revision; only changed paragraphs are counted again.

#include <cstdint>
#include <map>
#include <vector>

class TDoc;
class TPar;

struct TTextCounts {
  int64_t charsWithoutSpaces = 0;
  int64_t charsWithSpaces = 0;
  int64_t words = 0;
  TTextCounts& operator+=(const TTextCounts& other);
  bool operator==(const TTextCounts&) const = default;
};

// The counts of the paragraph's characters from first to last (exclusive); the paragraph mark is
// no character.
TTextCounts CountParagraphText(const TPar& par, int32_t first, int32_t last);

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
  // The whole document's counts; null before the first complete count without a selection.
  const TTextCounts* WholeCounts(const TDoc& doc) const;
  // Drops what is kept for documents no longer in the list.
  void Prune(const std::vector<TDoc*>& open);

 private:
  struct TCachedPar {
    uint64_t revision = 0;
    TTextCounts counts;
  };
  struct TDocCounts {
    std::vector<const TPar*> pars;  // the counted paragraphs, main text then notes
    std::vector<TCachedPar> cache;  // parallel to pars; revision 0 not counted yet
    int32_t cursor = -1;            // counting down; negative done
    uint64_t signature = 0;         // of the text and selection last totalled
    bool hasCounts = false, hasWhole = false;
    TTextCounts counts, whole;
  };
  static uint64_t Signature(const TDoc& doc);
  void Restart(const TDoc& doc, TDocCounts& state);
  void Total(const TDoc& doc, TDocCounts& state);

  std::map<const TDoc*, TDocCounts> m_docs;
  uint32_t m_lastSlice = 0;
  bool m_anySlice = false;
};
