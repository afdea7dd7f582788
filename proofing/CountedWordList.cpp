/*
 * Keeps words with counts in a sorted vector, so that lookups and prefix queries are binary
 * searches. Less defines the order, and Assign, Count, CountOf and WithPrefix all depend on it. A
 * change of language changes the folding and therefore needs a new sort.
 */
#include "proofing/CountedWordList.h"

#include <algorithm>

#include "proofing/LanguageCodePage.h"

void TCountedWordList::SetLanguage(int languageId) {
  m_page = &TLanguageCodePage::ForLanguage(languageId);
  // Moving into the by-value parameter empties the member before Assign refills it.
  Assign(std::move(m_entries));
}

uint8_t TCountedWordList::Fold(char c) const {
  const auto byte = static_cast<uint8_t>(c);
  if (m_page) return m_page->Lower(byte);
  return byte >= 'A' && byte <= 'Z' ? static_cast<uint8_t>(byte + 32) : byte;
}

int TCountedWordList::CompareFolded(std::string_view a, std::string_view b) const {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const uint8_t x = Fold(a[i]);
    const uint8_t y = Fold(b[i]);
    // Folded bytes are compared unsigned, so codes above 0x7F sort after ASCII.
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool TCountedWordList::Less(std::string_view a, std::string_view b) const {
  const int folded = CompareFolded(a, b);
  // "Polish" and "polish" fold alike; the byte order then puts the capital first.
  return folded != 0 ? folded < 0 : a < b;
}

void TCountedWordList::Assign(std::vector<TCountedWord> entries) {
  std::ranges::stable_sort(entries, [&](const TCountedWord& a, const TCountedWord& b) { return Less(a.text, b.text); });
  m_entries.clear();
  m_entries.reserve(entries.size());
  for (TCountedWord& entry : entries) {
    // Sorting has made equal spellings neighbours, so comparing with the last kept entry is
    // enough: counts 3 and 4 become 7.
    if (!m_entries.empty() && m_entries.back().text == entry.text) {
      m_entries.back().count += entry.count;
      continue;
    }
    m_entries.push_back(std::move(entry));
  }
}

void TCountedWordList::Count(std::string_view word, uint32_t initial, uint32_t increment) {
  const auto place = std::ranges::lower_bound(m_entries, word, [&](std::string_view a, std::string_view b) { return Less(a, b); },
                                              &TCountedWord::text);
  if (place != m_entries.end() && place->text == word) {
    place->count += increment;
    return;
  }
  // Inserting at the lower bound keeps the order, but it can move the entries and invalidate spans
  // from WithPrefix.
  m_entries.insert(place, TCountedWord{std::string(word), initial});
}

std::optional<uint32_t> TCountedWordList::CountOf(std::string_view word) const {
  const auto place = std::ranges::lower_bound(m_entries, word, [&](std::string_view a, std::string_view b) { return Less(a, b); },
                                              &TCountedWord::text);
  // An empty result means the word is absent, which differs from a count of 0.
  if (place == m_entries.end() || place->text != word) return std::nullopt;
  return place->count;
}

std::span<const TCountedWord> TCountedWordList::WithPrefix(std::string_view prefix) const {
  const auto head = [&](const TCountedWord& entry) {
    return std::string_view(entry.text).substr(0, prefix.size());
  };
  // For "ca" in Car, card, Cat, dog the run is the first three. An empty prefix matches every
  // entry.
  const auto first = std::ranges::partition_point(m_entries, [&](const TCountedWord& e) { return CompareFolded(head(e), prefix) < 0; });
  const auto last = std::partition_point(first, m_entries.end(),
                                         [&](const TCountedWord& e) { return CompareFolded(head(e), prefix) == 0; });
  return {first, last};
}
