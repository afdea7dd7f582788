#pragma once
// The page layout of Windows Write files: 128-byte pages, the header in page 0, the text from
// byte 128, then pages of character runs, of paragraph runs and the font table. Every value the
// file gives is checked against the file before it is used; a bad one throws EWriDamaged.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>

constexpr uint32_t kWriPageSize = 128;
constexpr uint32_t kWriTextStart = 128;
// Where the header keeps the file's page count.
constexpr size_t kWriPageCountOffset = 96;

// A value of the file that cannot be right: the file is damaged.
class EWriDamaged : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TWriHeader {
  uint32_t textEnd = kWriTextStart;  // the offset just after the text (fcMac)
  uint32_t charPage = 0;             // the first page of character runs, the page after the text
  uint32_t paraPage = 0;             // the first page of paragraph runs
  uint32_t fontPage = 0;             // the font table's page
  uint32_t pageCount = 0;
};

// The header's values from the file's first page and its size; a page count of 0, which some
// writers leave, is the file's own. Throws EWriDamaged when the text, the run pages or the font
// table would lie outside the file or overlap each other.
TWriHeader ReadWriHeader(std::span<const uint8_t> headerPage, uint64_t fileSize);
// ReadWriHeader would take the header.
bool IsSoundWriHeader(std::span<const uint8_t> headerPage, uint64_t fileSize);

// One run of text with the same properties: where it ends and its property bytes (the file's,
// to be laid over the format's default bytes); no bytes for the default properties.
struct TWriRun {
  uint32_t end = 0;
  bool hasProperties = false;
  std::span<const uint8_t> properties;
  // Where the properties lie in the file: runs of equal place have equal properties.
  uint32_t propertiesAt = 0;
};

// Walks the runs of one kind from its first page on through the following pages, up to (not
// including) endPage.
class TWriRunPages {
 public:
  TWriRunPages(std::span<const uint8_t> file, uint32_t firstPage, uint32_t endPage);
  // The next run; throws EWriDamaged when there is none left in the pages, when a page claims
  // more entries than it holds, when properties lie outside their page or when a run ends before
  // the one before it.
  TWriRun Next();

 private:
  void EnterPage(uint32_t page);

  std::span<const uint8_t> m_file;
  uint32_t m_page;
  uint32_t m_endPage;
  uint32_t m_entry = 0;
  uint32_t m_entryCount = 0;
  uint32_t m_previousEnd = 0;
  bool m_entered = false;
};

// The run's property bytes laid over the default bytes (as many as both hold).
template <size_t N>
void OverlayWriProperties(std::array<uint8_t, N>& bytes, const TWriRun& run) {
  for (size_t i = 0; i < N && i < run.properties.size(); ++i) bytes[i] = run.properties[i];
}
