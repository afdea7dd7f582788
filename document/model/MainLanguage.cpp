/*
 * Counts the language at the start of each paragraph, walking backwards, and picks the most
 * frequent; without paragraphs the result is 0.
 */
#include "document/model/MainLanguage.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"

int32_t MainLanguage(TDoc& doc) {
  const int32_t counted = std::min(doc.ParCount(), doc.StoryParCount(TStory::Main) + doc.StoryParCount(TStory::Footnotes) +
                                                       doc.StoryParCount(TStory::Endnotes));
  // Languages in the order the backward walk meets them, with their paragraph counts.
  std::vector<std::pair<int32_t, int32_t>> counts;
  for (int32_t p = counted - 1; p >= 0; --p) {
    const int32_t language = LanguageAt(doc, p, 0);
    const auto it = std::ranges::find(counts, language, &std::pair<int32_t, int32_t>::first);
    if (it != counts.end()) ++it->second;
    else counts.emplace_back(language, 1);
  }
  int32_t best = 0;
  int32_t bestCount = 0;
  for (const auto& [language, count] : counts) {
    // Skipping only smaller counts lets a later entry win a tie: if two languages have 3
    // paragraphs each, the one met second is returned.
    if (count < bestCount) continue;
    best = language;
    bestCount = count;
  }
  return best;
}
