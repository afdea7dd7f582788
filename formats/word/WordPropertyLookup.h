#pragma once
// Finding the properties of a byte of the document stream: the bin tables name the 512-byte
// page that holds the run, and the page the run's property list. One page per kind is cached;
// a lookup inside the run found last changes nothing. Then the merges that turn the looked-up
// records into the properties in effect.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "formats/word/WordFormatContext.h"
#include "formats/word/WordPropertyModifiers.h"

constexpr size_t kWordPageSize = 512;
using TWordPage = std::array<uint8_t, kWordPageSize>;

enum class TWordPropertyKind : uint8_t { Paragraph, Character };

class TWordBinTable {
 public:
  // Reads the page with that number of the document stream; false when it cannot.
  using TPageReader = std::function<bool(uint32_t pageNumber, TWordPage& page)>;

  // plcfBte is the whole bin table; complex tells whether the file has a piece table (a file
  // without one may list only some pages, the others following one another).
  TWordBinTable(TWordVersion version, TWordPropertyKind kind, std::span<const uint8_t> plcfBte, bool complex,
                TPageReader readPage);

  // The property list of the run holding the byte at position, when it is another run's than
  // the last lookup's. Empty spans for a run without properties; nothing when the run is the same
  // or the position is not found. The span lives until the next lookup.
  struct TFound {
    std::span<const uint8_t> list;
  };
  std::optional<TFound> Lookup(uint32_t position);
  // True when the position lies in the run found last: Lookup would find nothing new.
  bool InLastRun(uint32_t position) const { return m_runStart <= position && position < m_runEnd; }

 private:
  bool FindInPage(uint32_t position, std::optional<TFound>& found);
  bool LoadPage(uint32_t pageNumber);

  TWordVersion m_version;
  TWordPropertyKind m_kind;
  bool m_complex;
  TPageReader m_readPage;
  std::vector<uint32_t> m_positions;
  bool m_positionsSorted = true;
  std::vector<uint32_t> m_pages;
  TWordPage m_page{};
  int64_t m_pageNumber = -1;
  int64_t m_runStart = -1;
  int64_t m_runEnd = -1;
  int m_lastOffset = -1;
  int64_t m_lastRunPage = -1;
  bool m_walkingPages = false;
};

// Looks up the paragraph properties at position; true when they changed, pap then holding the
// run's list applied afresh and the context the style's character properties.
bool LookupWordParagraph(TWordFormatContext& context, TWordBinTable& table, uint32_t position, TWordPap& pap);
// Looks up the character properties at position; true when they changed.
bool LookupWordCharacters(TWordFormatContext& context, TWordBinTable& table, uint32_t position, TWordChp& chp);

// The paragraph properties in effect: the defaults, the looked-up record's set values over them,
// then the piece's modifiers. The context's tab stops become the paragraph's.
void MergeWordParagraph(TWordFormatContext& context, const TWordPap& lookedUp, std::span<const uint8_t> pieceModifiers,
                        TWordPap& merged);
// The character properties in effect: the defaults with 10 pt and the file's language, the
// paragraph style's properties, the run's and the piece's, toggles resolved against the state.
void MergeWordCharacters(TWordFormatContext& context, const TWordChp& run, std::span<const uint8_t> pieceModifiers,
                         TWordChp& state);
