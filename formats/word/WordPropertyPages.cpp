/*
 * Collects runs of positions and their property lists into fixed-size pages and writes the
 * finished pages out. AddRun fills one open page from both ends, boundaries and entries growing up
 * from byte 0 and lists growing down from m_top, until the next run no longer fits; ClosePage then
 * stores the page and starts a fresh one. Within a page a run must start where the run before it
 * ended. WritePages closes the open page, so it comes after the last AddRun.
 */
#include "formats/word/WordPropertyPages.h"

#include <algorithm>
#include <stdexcept>

#include "formats/word/WordModifierWriter.h"

namespace {

constexpr size_t kRunCountByte = kWordPageSize - 1;
constexpr size_t kParEntrySize = 13;  // the list's word offset and a 12-byte layout hint left 0
constexpr size_t kCharEntrySize = 1;

void PutLong(TWordPage& page, size_t at, uint32_t value) {
  for (size_t i = 0; i < 4; ++i) page[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetLong(const TWordPage& page, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= static_cast<uint32_t>(page[at + i]) << (8 * i);
  return value;
}

}  // namespace

TWordPropertyPages::TWordPropertyPages(TWordPropertyKind kind) : m_kind(kind) { StartPage(); }

size_t TWordPropertyPages::EntrySize() const {
  return m_kind == TWordPropertyKind::Paragraph ? kParEntrySize : kCharEntrySize;
}

// The boundaries (runs + 1 positions) and one entry per run.
size_t TWordPropertyPages::RunsEnd() const { return m_runs == 0 ? 0 : 4 * (m_runs + 1) + EntrySize() * m_runs; }

void TWordPropertyPages::StartPage() {
  m_page.fill(0);
  m_runs = 0;
  // The count byte at 511 is kept free; paragraph lists also leave out 510, so that their even
  // sizes end on an even position and need no rounding in AddRun.
  m_top = m_kind == TWordPropertyKind::Paragraph ? kRunCountByte - 1 : kRunCountByte;
}

void TWordPropertyPages::ClosePage() {
  if (m_runs == 0) return;
  m_page[kRunCountByte] = static_cast<uint8_t>(m_runs);
  m_pages.push_back(m_page);
  m_firstPositions.push_back(m_pageFirst);
  m_lastPositions.push_back(m_pageLast);
  StartPage();
}

// The word offset of a list of the page equal to this one, 0 when none; paragraph lists are
// compared as stored, padded to an even length.
int32_t TWordPropertyPages::FindList(std::span<const uint8_t> list) const {
  const size_t entriesAt = 4 * (m_runs + 1);
  for (size_t run = m_runs; run-- > 0;) {
    // An entry starts with the list's offset in 2-byte words, which lets one byte reach the whole
    // page; 0 marks a run without a list, as byte 0 belongs to a boundary.
    const uint8_t offset = m_page[entriesAt + run * EntrySize()];
    if (offset == 0) continue;
    const size_t at = size_t{offset} * 2;
    if (m_kind == TWordPropertyKind::Character) {
      if (m_page[at] == list.size() && std::equal(list.begin(), list.end(), m_page.begin() + static_cast<ptrdiff_t>(at + 1)))
        return offset;
    } else if (list.size() % 2 == 0 && m_page[at] == 0 && size_t{m_page[at + 1]} * 2 == list.size() &&
               std::equal(list.begin(), list.end(), m_page.begin() + static_cast<ptrdiff_t>(at + 2))) {
      return offset;
    }
  }
  return 0;
}

void TWordPropertyPages::AddRun(uint32_t start, uint32_t end, std::span<const uint8_t> list) {
  const bool paragraph = m_kind == TWordPropertyKind::Paragraph;
  // Paragraph lists are kept in whole words.
  std::vector<uint8_t> padded(list.begin(), list.end());
  if (paragraph && padded.size() % 2 != 0) padded.push_back(0);
  if (padded.size() > (paragraph ? 2 * 255 : 255)) throw std::length_error("property list too long for a page");
  // The first run of a page brings two boundaries, a later one only its end.
  const size_t runCost = m_runs == 0 ? 8 + EntrySize() : 4 + EntrySize();
  const size_t free = m_top - RunsEnd();
  int32_t offset = 0;
  // The limits are one less than the runCost of a later run (4 + 13 and 4 + 1), so sharing is
  // tried only where the run itself still fits; a shared list then costs nothing more.
  if (m_runs > 0 && free > (paragraph ? 16u : 4u) && !padded.empty()) offset = FindList(padded);
  const size_t listCost = padded.empty() || offset != 0 ? 0 : padded.size() + (paragraph ? 2 : 1) + 1;
  if (m_runs > 0 && free < listCost + runCost) {
    ClosePage();
    offset = 0;
  }
  if (!padded.empty() && offset == 0) {
    size_t at = m_top - padded.size() - (paragraph ? 2 : 1);
    // Rounding down keeps the offset exact in words, and the spare byte in listCost pays for it: a
    // 3-byte character list on an empty page gives 511 - 3 - 1 = 507, so it goes to 506 and is
    // stored as offset 253.
    at &= ~size_t{1};
    if (paragraph) {
      m_page[at] = 0;
      m_page[at + 1] = static_cast<uint8_t>(padded.size() / 2);
      std::copy(padded.begin(), padded.end(), m_page.begin() + static_cast<ptrdiff_t>(at + 2));
    } else {
      m_page[at] = static_cast<uint8_t>(padded.size());
      std::copy(padded.begin(), padded.end(), m_page.begin() + static_cast<ptrdiff_t>(at + 1));
    }
    m_top = at;
    offset = static_cast<int32_t>(at / 2);
  }
  if (m_runs == 0) {
    PutLong(m_page, 0, start);
    m_pageFirst = start;
  } else {
    // The entries move up by one boundary to make room for the new end.
    const size_t entriesAt = 4 * (m_runs + 1);
    std::copy_backward(m_page.begin() + static_cast<ptrdiff_t>(entriesAt),
                       m_page.begin() + static_cast<ptrdiff_t>(entriesAt + EntrySize() * m_runs),
                       m_page.begin() + static_cast<ptrdiff_t>(entriesAt + 4 + EntrySize() * m_runs));
    if (GetLong(m_page, 4 * m_runs) != start) throw std::logic_error("property runs must follow one another");
  }
  ++m_runs;
  PutLong(m_page, 4 * m_runs, end);
  const size_t entriesAt = 4 * (m_runs + 1);
  std::fill_n(m_page.begin() + static_cast<ptrdiff_t>(entriesAt + EntrySize() * (m_runs - 1)), EntrySize(), uint8_t{0});
  m_page[entriesAt + EntrySize() * (m_runs - 1)] = static_cast<uint8_t>(offset);
  m_pageLast = end;
}

size_t TWordPropertyPages::PageCount() const { return m_pages.size() + (m_runs > 0 ? 1 : 0); }

std::vector<uint8_t> TWordPropertyPages::WritePages(std::vector<uint8_t>& stream) {
  ClosePage();
  stream.resize((stream.size() + kWordPageSize - 1) / kWordPageSize * kWordPageSize, 0);
  std::vector<uint8_t> bins;
  if (m_pages.empty()) return bins;
  // For n pages the table has n + 1 positions, then n page numbers; a page's last position also
  // stands for the first of the next.
  AppendWordLong(bins, m_firstPositions.front());
  for (const uint32_t last : m_lastPositions) AppendWordLong(bins, last);
  for (const TWordPage& page : m_pages) {
    // A stream of 1000 bytes was padded to 1024, so its first page gets number 2.
    AppendWordLong(bins, static_cast<uint32_t>(stream.size() / kWordPageSize));
    stream.insert(stream.end(), page.begin(), page.end());
  }
  return bins;
}
