/*
 * Finds the property list that governs a byte of the document and turns it into the formatting in
 * effect. TWordBinTable leads from a position to a page and from there to a run, and hands out a
 * list only when it differs from the one found last. The lookup functions apply that list to a
 * fresh record, and the merge functions lay the records over the defaults. They share the context:
 * LookupWordParagraph leaves the style's character properties there for MergeWordCharacters, so a
 * paragraph has to be looked up before its characters are merged.
 */
#include "formats/word/WordPropertyLookup.h"

#include <algorithm>

#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/Document.h"

namespace {

// Does not check the range; callers make sure that four bytes follow at.
uint32_t Dword(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

constexpr size_t kRunCountByte = kWordPageSize - 1;

}  // namespace

TWordBinTable::TWordBinTable(TWordVersion version, TWordPropertyKind kind, std::span<const uint8_t> plcfBte,
                             bool complex, TPageReader readPage)
    : m_version(version), m_kind(kind), m_complex(complex), m_readPage(std::move(readPage)) {
  const size_t pageSize = version == TWordVersion::Word97 ? 4 : 2;
  if (plcfBte.size() < 4) return;
  // There are n + 1 positions of 4 bytes and n page numbers, so a Word 97 table of 20 bytes lists
  // 2 pages. Page i covers the positions from entry i up to entry i + 1.
  const size_t n = (plcfBte.size() - 4) / (4 + pageSize);
  for (size_t i = 0; i <= n; ++i) m_positions.push_back(Dword(plcfBte, i * 4));
  m_positionsSorted = std::is_sorted(m_positions.begin(), m_positions.end());
  const size_t pagesAt = (n + 1) * 4;
  for (size_t i = 0; i < n; ++i) {
    const size_t at = pagesAt + i * pageSize;
    m_pages.push_back(pageSize == 4 ? Dword(plcfBte, at) : (plcfBte[at] | uint32_t{plcfBte[at + 1]} << 8));
  }
}

bool TWordBinTable::LoadPage(uint32_t pageNumber) {
  if (m_pageNumber == pageNumber) return true;
  // Forgotten before the read, because a failed read may leave m_page half overwritten and it must
  // not pass for the cached page.
  m_pageNumber = -1;
  if (!m_readPage || !m_readPage(pageNumber, m_page)) return false;
  m_pageNumber = pageNumber;
  return true;
}

// Finds the run of the loaded page that holds position; false when the page has none.
bool TWordBinTable::FindInPage(uint32_t position, std::optional<TFound>& found) {
  const size_t runs = m_page[kRunCountByte];
  const size_t entrySize = m_kind == TWordPropertyKind::Character ? 1 : (m_version == TWordVersion::Word97 ? 13 : 7);
  const size_t entriesAt = 4 * (runs + 1);
  // The run table must end before the count byte. A character page fits 101 runs (408 + 101
  // bytes); a count of 102 would need 514 and is refused as damaged.
  if (runs == 0 || entriesAt + runs * entrySize > kRunCountByte) return false;
  const std::span<const uint8_t> page(m_page);
  size_t run = runs;
  for (size_t i = 0; i < runs; ++i) {
    if (Dword(page, i * 4) <= position && position < Dword(page, i * 4 + 4)) {
      run = i;
      break;
    }
  }
  if (run == runs) return false;
  // The range is noted even when the list proves to be the same, so that InLastRun answers for the
  // new run.
  m_runStart = Dword(page, run * 4);
  m_runEnd = Dword(page, run * 4 + 4);
  const int offset = page[entriesAt + run * entrySize];
  // Runs of a page may share one list. Returning true with found left empty says that the position
  // was found but brings nothing new. The page has to match too, as the same offset on another
  // page is another list.
  if (offset == m_lastOffset && m_pageNumber == m_lastRunPage) return true;  // the same properties
  m_lastOffset = offset;
  m_lastRunPage = m_pageNumber;

  TFound result;
  // Offsets count 16-bit words, so 200 means byte 400. Offset 0 marks a run without properties and
  // leaves the list empty.
  const size_t at = static_cast<size_t>(offset) * 2;
  if (offset != 0 && at < kRunCountByte) {
    size_t start = at + 1;
    size_t length = page[at];
    if (m_kind == TWordPropertyKind::Paragraph) {
      if (m_version == TWordVersion::Word6) {
        length *= 2;
      } else if (length == 0) {
        // A zero count byte: the next byte counts the list's 16-bit words.
        length = at + 1 < kRunCountByte ? 2 * size_t{page[at + 1]} : 0;
        start = at + 2;
      } else {
        // The count includes the count byte itself: 5 words are 10 bytes, of which 9 belong to the
        // list.
        length = 2 * length - 1;
      }
    }
    // A damaged count or offset is cut at the end of the page's list area instead of reaching
    // beyond the page.
    start = std::min(start, kRunCountByte);
    result.list = page.subspan(start, std::min(length, kRunCountByte - start));
  }
  found = result;
  return true;
}

std::optional<TWordBinTable::TFound> TWordBinTable::Lookup(uint32_t position) {
  if (InLastRun(position)) return std::nullopt;
  std::optional<TFound> found;
  if (!m_walkingPages) {
    // The first page whose range ends after the position: by halving in a well-formed table, one
    // page after another in a damaged one, where both would not agree.
    size_t entry = m_pages.size();
    if (m_positionsSorted && !m_pages.empty()) {
      const auto ends = m_positions.begin() + 1;  // one more position than pages
      // Finds the first end above the position: with positions 0, 100 and 200, position 100
      // belongs to entry 1, since ends are exclusive.
      entry = static_cast<size_t>(std::upper_bound(ends, ends + static_cast<std::ptrdiff_t>(m_pages.size()), position) - ends);
    } else {
      for (size_t i = 0; i < m_pages.size(); ++i) {
        if (position < m_positions[i + 1]) {
          entry = i;
          break;
        }
      }
    }
    // The start is checked as well, because a position before the first page also finds an entry
    // by its end.
    if (entry < m_pages.size() && position >= m_positions[entry] && LoadPage(m_pages[entry]) &&
        FindInPage(position, found))
      return found;
    if (m_complex) return std::nullopt;
    // Files without a piece table may list only some of their pages; the others follow on.
    m_walkingPages = true;
    if (m_pageNumber < 0 && !m_pages.empty()) LoadPage(m_pages.front());
  }
  if (m_pageNumber < 0) return std::nullopt;
  if (FindInPage(position, found)) return found;
  // Walking moves on by at most one page per lookup and never back, so it relies on positions
  // being asked for in rising order.
  const auto next = static_cast<uint32_t>(m_pageNumber + 1);
  if (LoadPage(next) && FindInPage(position, found)) return found;
  return std::nullopt;
}

bool LookupWordParagraph(TWordFormatContext& context, TWordBinTable& table, uint32_t position, TWordPap& pap) {
  const auto found = table.Lookup(position);
  // On false, pap and the context's style characters stay as the earlier lookup left them, which
  // is right for an unchanged run.
  if (!found) return false;
  ApplyWordPapx(context, found->list, pap, TWordParMode::Paragraph);
  const TStyleList& styles = context.Load.Doc.Styles();
  const int32_t style = GetParProp(pap.format, ppStyle);
  // Reset first, so that a paragraph with an invalid style does not inherit the characters of the
  // paragraph before.
  context.ParStyleChars = AllUnsetCharProps();
  if (styles.IsValidIndex(style)) ResolveStyleFormats(styles[style], &context.ParStyleChars, nullptr, TResolveFlags::StartUnset);
  return true;
}

bool LookupWordCharacters(TWordFormatContext& context, TWordBinTable& table, uint32_t position, TWordChp& chp) {
  const auto found = table.Lookup(position);
  if (!found) return false;
  ApplyWordChpx(context, found->list, chp);
  return true;
}

void MergeWordParagraph(TWordFormatContext& context, const TWordPap& lookedUp, std::span<const uint8_t> pieceModifiers,
                        TWordPap& merged) {
  merged.Clear();
  GetDefaultParProps(merged.format);
  OverlayParFormat(merged.format, lookedUp.format);
  merged.row = lookedUp.row;
  merged.dropCap = lookedUp.dropCap;
  merged.dropCapDistance = lookedUp.dropCapDistance;
  if (!pieceModifiers.empty()) ApplyWordParModifiers(context, pieceModifiers, merged, TWordParMode::Piece);
  // Read after the piece's modifiers, which may change the tab table and use context.Load.TabStops
  // as their workspace.
  const int32_t tabs = GetParProp(merged.format, ppTabTable);
  context.Load.TabStops = TabManager().Table(tabs == kUnsetProp ? 0 : tabs);
}

namespace {

// The charsets of East Asian fonts: Japanese, simplified and traditional Chinese.
bool IsEastAsianCharset(int32_t charset) { return charset == 128 || charset == 134 || charset == 136; }

// Applies only to a hint of 1. A font set for East Asian text wins, and its charset is looked up
// by its record. Otherwise a font that is already East Asian stays, and any other gives way to the
// first East Asian font of the file, if there is one.
void ApplyEastAsianHint(const TWordFormatContext& context, TWordChp& state) {
  if (state[wcEastAsianHint] != 1) return;
  if (state[wcEastAsianFont] != -1 && state[wcEastAsianFont] != kUnsetProp) {
    state[cpFont] = state[wcEastAsianFont];
    for (const TWordFont& font : context.Fonts) {
      if (static_cast<int32_t>(font.record) == state[cpFont]) {
        state[wcCharset] = font.charset;
        break;
      }
    }
    return;
  }
  if (IsEastAsianCharset(state[wcCharset])) return;
  for (const TWordFont& font : context.Fonts) {
    if (IsEastAsianCharset(font.charset)) {
      state[cpFont] = static_cast<int32_t>(font.record);
      state[wcCharset] = font.charset;
      return;
    }
  }
}

}  // namespace

void MergeWordCharacters(TWordFormatContext& context, const TWordChp& run, std::span<const uint8_t> pieceModifiers,
                         TWordChp& state) {
  state = UnsetWordChp();
  TCharProps defaults;
  GetDefaultCharProps(defaults);
  std::copy(defaults.begin(), defaults.end(), state.begin());
  state[cpSize] = 20;
  state[cpLanguage] = context.Language;
  // The style's properties cover only the formatting slots; widened to a full record with the rest
  // unset, they can go through the same overlay as the run's.
  TWordChp ofStyle = UnsetWordChp();
  std::copy(context.ParStyleChars.begin(), context.ParStyleChars.end(), ofStyle.begin());
  OverlayWordChp(context, state, ofStyle);
  // Comes after the style, which has no reader slots, and before the run, whose values must win
  // over these defaults.
  SetWordChpReaderDefaults(state);
  OverlayWordChp(context, state, run);
  if (!pieceModifiers.empty()) {
    // The piece gets a record of its own, so that its relative toggles are resolved against the
    // state so far by the overlay.
    TWordChp ofPiece;
    ApplyWordChpx(context, pieceModifiers, ofPiece);
    OverlayWordChp(context, state, ofPiece);
  }
  // Comes last, since both the run and the piece may set the hint and the fonts it chooses
  // between.
  ApplyEastAsianHint(context, state);
}
