/*
 * Tallies the language at character 0 of every paragraph from the last endnote paragraph back to
 * paragraph 0 and returns the one with the highest tally.
 */
#include "proofing/MainLanguage.h"

#include <utility>
#include <vector>

#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"

int32_t MainLanguage(TDoc& doc) {
  std::vector<std::pair<int32_t, int32_t>> counts;  // language, paragraphs; in the order met
  for (int32_t par = doc.StoryLastPar(TStory::Endnotes); par >= 0; --par) {
    const int32_t language = LanguageAt(doc, par, 0);
    auto it = counts.begin();
    while (it != counts.end() && it->first != language) ++it;
    if (it == counts.end()) counts.emplace_back(language, 1);
    else ++it->second;
  }
  int32_t best = 0;
  int32_t bestCount = 0;
  // With >= a later entry takes a tie such as 3 against 3; with no paragraphs the result stays 0.
  for (const auto& [language, count] : counts)
    if (count >= bestCount) {
      best = language;
      bestCount = count;
    }
  return best;
}
