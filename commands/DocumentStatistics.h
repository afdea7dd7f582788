#pragma once
// The statistics of the document bar's selected documents, summed and shown in one box.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TDoc;

// What is counted of a whole document.
struct TDocumentCounts {
  int64_t words = 0, sentences = 0, charsWithoutSpaces = 0, charsWithSpaces = 0, paragraphs = 0, lines = 0;
  int64_t pages = 0;  // only of documents in the Print Layout view
  int64_t fileSize = 0;
  std::array<int32_t, 7> documentsPerFormat{};  // by format code 0 to 6
};

// Counts the whole main text of the document, whatever is selected.
TDocumentCounts CountDocument(TDoc& doc);
// The summed counts as the box shows them.
std::string SelectedDocumentsStatisticsText(const std::vector<TDoc*>& documents);
// Counts the documents and shows the text in a plain box titled "Selected Documents Statistics".
void ShowSelectedDocumentsStatistics(const std::vector<TDoc*>& documents);
