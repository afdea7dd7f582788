/*
 * Builds the frequency table of a document and reuses it while the undo position stays the same.
 * The builder reads the paragraphs from last to first into groups of equal text, sorts each
 * group's occurrences, marks groups to flag or drop, and copies the rest into one flat table. The
 * stages share m_groups and must run in that order, since marking relies on sorted records. Esc
 * can stop the stages before the table is made, and then the document is left without one.
 */
#include "proofing/WordFrequencies.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "document/model/CollapsedHeadings.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/MainLanguage.h"
#include "document/model/ParWordList.h"
#include "document/model/Paragraph.h"
#include "document/ops/UndoHistory.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/OverusedWordsData.h"

namespace {

constexpr int32_t kEnglish = 9;
constexpr int32_t kCheckEvery = 50;
constexpr int32_t kParagraphSteps = 100;
constexpr int32_t kGroupStepsFrom = 300;
constexpr int32_t kProgressRange = 410;

// Holds at least one record, since AddEntry creates a group and files its first record in one go.
// A dropped group is only marked with remove: erasing it would shift the indices in m_groupOf.
struct TGroup {
  std::string text;
  std::vector<TFrequencyRecord> records;
  bool remove = false;
};

bool IsWordByte(char c) {
  const auto byte = static_cast<uint8_t>(c);
  return byte >= 0x80 || std::isalnum(byte) || c == '\'';
}

std::vector<std::string_view> WordsOf(std::string_view phrase) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < phrase.size()) {
    while (i < phrase.size() && !IsWordByte(phrase[i])) ++i;
    const size_t start = i;
    while (i < phrase.size() && IsWordByte(phrase[i])) ++i;
    if (i > start) words.push_back(phrase.substr(start, i - start));
  }
  return words;
}

bool IsEnglishFillerWord(std::string_view word) {
  static constexpr std::array<std::string_view, 6> kFillers = {"a", "and", "or", "that", "the", "to"};
  return std::any_of(kFillers.begin(), kFillers.end(), [&](std::string_view filler) {
    return word.size() == filler.size() &&
           std::equal(word.begin(), word.end(), filler.begin(),
                      [](char a, char b) { return std::tolower(static_cast<uint8_t>(a)) == b; });
  });
}

// English phrases that open or close on an article, a conjunction or "to" say little; "to" with
// at least two words after it may open a verb phrase worth listing.
bool IsFillerPhrase(std::string_view text) {
  const std::vector<std::string_view> words = WordsOf(text);
  if (words.empty()) return false;
  // Of the fillers only "or" and "to" have two letters, so the first letter settles it. "to go" is
  // filler, "to go home" is not, and "to go to" fails on its last word.
  const bool opensWithTo = IsEnglishFillerWord(words.front()) && words.front().size() == 2 &&
                           std::tolower(static_cast<uint8_t>(words.front()[0])) == 't';
  if (IsEnglishFillerWord(words.front()) && !(opensWithTo && words.size() > 2)) return true;
  return IsEnglishFillerWord(words.back());
}

bool Before(const TFrequencyRecord& a, const TFrequencyRecord& b) {
  return a.par != b.par ? a.par < b.par : a.start < b.start;
}

// Every occurrence of the shorter group lies inside one of the longer group's.
bool LiesInside(const std::vector<TFrequencyRecord>& shorter, const std::vector<TFrequencyRecord>& longer) {
  // Both lists must be sorted by Before, so j only moves forward. For a shorter occurrence at 4 to
  // 9 and longer ones at 0 to 9 and 20 to 29 of the same paragraph, j stops at 1, and the look
  // back finds the end 9 at index 0.
  size_t j = 0;
  for (const TFrequencyRecord& occurrence : shorter) {
    while (j < longer.size() && !Before(occurrence, longer[j])) ++j;
    bool inside = false;
    // The longer occurrences starting at or before this one that can still reach past its end.
    for (size_t k = j; k-- > 0 && longer[k].par == occurrence.par && !inside;)
      inside = longer[k].end >= occurrence.end;
    if (!inside) return false;
  }
  return true;
}

class TFrequencyBuilder {
 public:
  TFrequencyBuilder(TDoc& doc, const TEscapeCheck& escapePressed)
      : m_doc(doc),
        m_escapePressed(escapePressed),
        m_page(TLanguageCodePage::ForLanguage(0)),
        m_progress("Retrieving word frequencies... Press Esc to cancel.", kProgressRange) {}

  std::shared_ptr<TWordFrequencyTable> Build() {
    if (!CollectParagraphs() || !GroupEntries() || !MarkGroups()) return nullptr;
    return MakeTable();
  }

 private:
  bool Cancelled() { return m_escapePressed && m_escapePressed(); }

  bool CollectParagraphs() {
    const int32_t last = m_doc.StoryLastPar(TStory::Endnotes);
    int32_t done = 0;
    for (int32_t par = last; par >= 0; --par, ++done) {
      if (done % kCheckEvery == 0) {
        m_progress.Step(done * kParagraphSteps / std::max(last + 1, 1));
        if (Cancelled()) return false;
      }
      if (IsParHidden(m_doc, par)) continue;
      const TParWordList& list = BuildWordList(m_doc.Par(par), par);
      for (const TWordListEntry& entry : list.entries) AddEntry(entry);
    }
    return true;
  }

  // Equal texts without regard to case make one group, shown as written at its first occurrence.
  void AddEntry(const TWordListEntry& entry) {
    const uint32_t flags = (entry.numberLike ? kFrequencyNumber : 0) | (entry.phrase ? kFrequencyPhrase : 0);
    const TFrequencyRecord record{entry.par, entry.first, entry.end, flags, 0};
    // The map stores an index, not a pointer, because m_groups may move its elements as it grows.
    // The size is read before the push, so it is the index the new group gets.
    auto [it, added] = m_groupOf.try_emplace(m_page.ToLower(entry.text), static_cast<int32_t>(m_groups.size()));
    if (added) m_groups.push_back({entry.text, {}, false});
    TGroup& group = m_groups[it->second];
    // Paragraphs arrive last to first, so an earlier occurrence can turn up later. Swapping it to
    // the front keeps the first record the earliest without shifting the others, whose order
    // GroupEntries settles. With "The" in paragraph 5 and "the" in paragraph 2 the group ends up
    // shown as "the".
    if (!added && Before(record, group.records.front())) {
      group.text = entry.text;
      group.records.push_back(record);
      std::swap(group.records.front(), group.records.back());
      return;
    }
    group.records.push_back(record);
  }

  bool GroupEntries() {
    for (TGroup& group : m_groups) {
      std::stable_sort(group.records.begin(), group.records.end(), Before);
      // Only after the sort is the front record final, and it alone carries the count; the others
      // keep 0.
      group.records.front().count = static_cast<int32_t>(group.records.size());
    }
    m_progress.Step(kGroupStepsFrom);
    return !Cancelled();
  }

  const TGroup* GroupOfText(const std::string& text) const {
    const auto it = m_groupOf.find(m_page.ToLower(text));
    return it == m_groupOf.end() ? nullptr : &m_groups[it->second];
  }

  // A longer repeated phrase that starts or ends where this one does and holds all its
  // occurrences says the same; the shorter one is not listed on its own.
  bool InsideLongerPhrase(const TGroup& group) {
    // Looking at one paragraph is enough: a phrase that holds all the occurrences must also hold
    // the first one.
    const TFrequencyRecord& first = group.records.front();
    const TParWordList& list = BuildWordList(m_doc.Par(first.par), first.par);
    for (const TWordListEntry& entry : list.entries) {
      if (!entry.phrase || entry.end - entry.first <= first.end - first.start) continue;
      if (entry.first != first.start && entry.end != first.end) continue;
      const TGroup* longer = GroupOfText(entry.text);
      // The size test keeps a phrase that repeats within the longer one: two longer occurrences
      // holding it twice each give 2 against 4, so it stays listed.
      if (longer && !longer->remove && longer->records.size() >= group.records.size() &&
          LiesInside(group.records, longer->records))
        return true;
    }
    return false;
  }

  bool MarkGroups() {
    m_mainLanguage = MainLanguage(m_doc);
    const TOverusedWords_LangData& data = LoadOverusedWordsData(m_mainLanguage);
    // The low ten bits are the primary language, so 0x0409 and 0x0809 both count as English.
    const bool english = (m_mainLanguage & 0x3FF) == kEnglish;
    const int32_t total = static_cast<int32_t>(m_groups.size());
    std::vector<TGroup*> repeatedPhrases;
    int32_t done = 0;
    for (int32_t i = total - 1; i >= 0; --i, ++done) {
      if (done % kCheckEvery == 0) {
        m_progress.Step(kGroupStepsFrom + done * 50 / std::max(total, 1));
        if (Cancelled()) return false;
      }
      TGroup& group = m_groups[i];
      TFrequencyRecord& head = group.records.front();
      // Tested before the phrase rules, so an unwanted phrase is listed even when it occurs once
      // or ends in a filler word. The flag goes on the first record, where FlagsOf reads it.
      if (data.unwantedList.Contains(group.text)) {
        head.flags |= kFrequencyUnwanted;
        continue;
      }
      if (!(head.flags & kFrequencyPhrase)) continue;
      group.remove = group.records.size() == 1 || (english && IsFillerPhrase(group.text));
      // The pointers stay valid because m_groups no longer grows.
      if (!group.remove) repeatedPhrases.push_back(&group);
    }
    // Only a longer phrase that is listed itself stands for the shorter one; one dropped for its
    // filler words would take both out of the list.
    const int32_t phrases = static_cast<int32_t>(repeatedPhrases.size());
    for (int32_t i = 0; i < phrases; ++i) {
      if (i % kCheckEvery == 0) {
        m_progress.Step(kGroupStepsFrom + 50 + i * 50 / std::max(phrases, 1));
        if (Cancelled()) return false;
      }
      repeatedPhrases[i]->remove = InsideLongerPhrase(*repeatedPhrases[i]);
    }
    return true;
  }

  std::shared_ptr<TWordFrequencyTable> MakeTable() {
    auto table = std::make_shared<TWordFrequencyTable>();
    std::vector<const TGroup*> kept;
    for (const TGroup& group : m_groups)
      if (!group.remove) kept.push_back(&group);
    std::stable_sort(kept.begin(), kept.end(), [this](const TGroup* a, const TGroup* b) {
      return m_page.CompareIgnoringCase(a->text, b->text) < 0;
    });
    for (const TGroup* group : kept) {
      // firstRecord is the number of records before the group is appended, and so the index of the
      // one with the count: groups of 3 and 2 records start at 0 and 3.
      table->items.push_back({group->text, static_cast<int32_t>(table->records.size())});
      table->records.insert(table->records.end(), group->records.begin(), group->records.end());
    }
    table->builtAt = CurrentUndoPosition(m_doc);
    table->mainLanguage = m_mainLanguage;
    m_progress.Step(kProgressRange);
    return table;
  }

  TDoc& m_doc;
  const TEscapeCheck& m_escapePressed;
  const TLanguageCodePage& m_page;
  TProgressDisplay m_progress;
  std::vector<TGroup> m_groups;
  std::unordered_map<std::string, int32_t> m_groupOf;
  int32_t m_mainLanguage = 0;
};

}  // namespace

TUndoPosition CurrentUndoPosition(const TDoc& doc) {
  return {doc.History().LastOperationId(), doc.History().NextRedoOperationId()};
}

const TWordFrequencyTable* WordFrequencies(TDoc& doc, const TEscapeCheck& escapePressed) {
  // The document holds the table, so the pointer should not be kept past a later call, which may
  // replace it.
  if (doc.wordFrequencies && doc.wordFrequencies->builtAt == CurrentUndoPosition(doc)) return doc.wordFrequencies.get();
  doc.wordFrequencies = TFrequencyBuilder(doc, escapePressed).Build();
  return doc.wordFrequencies.get();
}
