#pragma once
// The 512-byte pages that hold the property lists of character runs and paragraphs of a Word
// file being written: run boundaries from the front, property lists from the back, identical
// lists of one page shared. The pages go to the document stream at multiples of 512 and a bin
// table names each page's first position.

#include <cstdint>
#include <span>
#include <vector>

#include "formats/word/WordPropertyLookup.h"

class TWordPropertyPages {
 public:
  explicit TWordPropertyPages(TWordPropertyKind kind);

  // The run [start, end) of document-stream positions with its property list (empty for none).
  void AddRun(uint32_t start, uint32_t end, std::span<const uint8_t> list);
  // Appends the pages to the stream, padded to the next multiple of 512 first; the result is
  // the bin table.
  std::vector<uint8_t> WritePages(std::vector<uint8_t>& stream);
  size_t PageCount() const;

 private:
  void StartPage();
  void ClosePage();
  size_t EntrySize() const;
  size_t RunsEnd() const;
  int32_t FindList(std::span<const uint8_t> list) const;

  TWordPropertyKind m_kind;
  std::vector<TWordPage> m_pages;
  TWordPage m_page{};
  size_t m_runs = 0;
  size_t m_top = 0;  // where the next list ends
  std::vector<uint32_t> m_firstPositions;
  std::vector<uint32_t> m_lastPositions;
  uint32_t m_pageFirst = 0;
  uint32_t m_pageLast = 0;
};
