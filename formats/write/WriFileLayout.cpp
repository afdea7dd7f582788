#include "formats/write/WriFileLayout.h"

#include <algorithm>

#include "platform/ByteOrder.h"

namespace {

constexpr uint16_t kDefaultProperties = 0xFFFF;
// Entries of a run page: a 32-bit first offset, then 6 bytes each, the count in the last byte.
constexpr uint32_t kRunEntriesAt = 4;
constexpr uint32_t kRunEntrySize = 6;
constexpr uint32_t kRunCountAt = kWriPageSize - 1;

uint32_t PageCountOf(uint64_t fileSize) { return static_cast<uint32_t>(std::min<uint64_t>(fileSize / kWriPageSize, UINT32_MAX)); }
uint32_t PageCountOf(std::span<const uint8_t> file) { return PageCountOf(file.size()); }

}  // namespace

TWriHeader ReadWriHeader(std::span<const uint8_t> headerPage, uint64_t fileSize) {
  if (headerPage.size() < kWriPageSize || fileSize < kWriPageSize) throw EWriDamaged("no header page");
  TWriHeader header;
  header.textEnd = platform::ReadU32LE(&headerPage[14]);
  header.paraPage = platform::ReadU16LE(&headerPage[18]);
  header.fontPage = platform::ReadU16LE(&headerPage[28]);
  header.pageCount = platform::ReadU16LE(&headerPage[kWriPageCountOffset]);
  if (header.pageCount == 0) header.pageCount = PageCountOf(fileSize);
  if (header.textEnd < kWriTextStart || header.textEnd > fileSize) throw EWriDamaged("text outside the file");
  header.charPage = (header.textEnd + kWriPageSize - 1) / kWriPageSize;
  // Character runs fill the pages between the text and the paragraph runs: at least one.
  if (header.paraPage <= header.charPage || header.paraPage >= PageCountOf(fileSize))
    throw EWriDamaged("run pages outside the file");
  // The font table, when there is one, follows the paragraph runs.
  if (header.fontPage < header.pageCount && header.fontPage <= header.paraPage)
    throw EWriDamaged("font table among the runs");
  return header;
}

bool IsSoundWriHeader(std::span<const uint8_t> headerPage, uint64_t fileSize) {
  try {
    (void)ReadWriHeader(headerPage, fileSize);
    return true;
  } catch (const EWriDamaged&) {
    return false;
  }
}

TWriRunPages::TWriRunPages(std::span<const uint8_t> file, uint32_t firstPage, uint32_t endPage)
    : m_file(file), m_page(firstPage), m_endPage(std::min(endPage, PageCountOf(file))) {}

void TWriRunPages::EnterPage(uint32_t page) {
  if (page >= m_endPage) throw EWriDamaged("no run left for the text");
  m_page = page;
  m_entered = true;
  m_entry = 0;
  m_entryCount = m_file[static_cast<size_t>(page) * kWriPageSize + kRunCountAt];
  if (kRunEntriesAt + m_entryCount * kRunEntrySize > kRunCountAt) throw EWriDamaged("more runs than the page holds");
}

TWriRun TWriRunPages::Next() {
  while (!m_entered || m_entry >= m_entryCount) EnterPage(m_entered ? m_page + 1 : m_page);
  const size_t pageStart = static_cast<size_t>(m_page) * kWriPageSize;
  const uint8_t* entry = &m_file[pageStart + kRunEntriesAt + m_entry * kRunEntrySize];
  ++m_entry;
  TWriRun run;
  run.end = platform::ReadU32LE(entry);
  // Runs follow each other through the text; one that ends before the last would send the
  // reader back over text it has read.
  if (run.end < m_previousEnd) throw EWriDamaged("a run goes back");
  m_previousEnd = run.end;
  const uint16_t offset = platform::ReadU16LE(entry + 4);
  if (offset == kDefaultProperties) return run;
  const size_t at = pageStart + kRunEntriesAt + offset;
  const size_t pageEnd = pageStart + kRunCountAt;
  if (at >= pageEnd || at + 1 + m_file[at] > pageEnd) throw EWriDamaged("properties outside their page");
  run.hasProperties = true;
  run.properties = m_file.subspan(at + 1, m_file[at]);
  run.propertiesAt = static_cast<uint32_t>(at);
  return run;
}
