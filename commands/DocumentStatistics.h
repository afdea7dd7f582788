#pragma once
// The statistics boxes: the word count of one document (its selection, or the whole text) with
// the file's size, format and dates, and the summed statistics of the documents selected on the
// document bar.

#include <cstdint>
#include <string>
#include <vector>

class TDoc;

// The caption and text of a statistics box.
struct TStatisticsBox {
  std::string caption;
  std::string text;  // lines end in "\r"
};

// Counts the selection (the whole text without one) in full and builds the box.
TStatisticsBox DocumentStatisticsBox(TDoc& doc);
// The word count command: counts, plays the word count sound and shows the box.
void ShowStatistics(TDoc& doc);

// The summed statistics of the documents, each counted whole whatever is selected in it.
std::string SelectedDocumentsStatisticsText(const std::vector<TDoc*>& documents);
// Counts the documents and shows the text in a plain box titled "Selected Documents Statistics".
void ShowSelectedDocumentsStatistics(const std::vector<TDoc*>& documents);
