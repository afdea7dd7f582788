#pragma once
// TThesData: one thesaurus file in memory, indexed by headword without regard to case, and the
// program's list of loaded thesauri. A file is UTF-8 text after a byte-order mark: entries of a
// header line "headword|count" followed by that many meaning lines "(part of speech)|syn|syn".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TSpellcheckManager;

class TThesData {
 public:
  // Loads and indexes the file; an unreadable or invalid one shows its error and keeps the
  // entries read before the fault.
  explicit TThesData(const std::filesystem::path& path);
  // Indexes the bytes of a file; Valid() tells whether all of them were read.
  static TThesData FromBytes(std::string_view bytes);

  bool Valid() const { return m_valid; }
  size_t Count() const { return m_entries.size(); }
  std::u16string_view Headword(size_t index) const;
  // The entry whose headword is the word without regard to case.
  std::optional<size_t> Find(std::u16string_view word) const;
  // The entry's meaning lines, in file order.
  std::vector<std::u16string_view> Meanings(size_t index) const;
  // Headwords that begin with the prefix without regard to case, in list order, from the first
  // such entry on; `visit` answers false to stop.
  template <typename TVisit>
  void ForEachWithPrefix(std::u16string_view prefix, TVisit visit) const {
    for (size_t i = LowerBound(prefix); i < m_entries.size() && StartsWithNoCase(Headword(i), prefix); ++i)
      if (!visit(i)) return;
  }

  // Compares without regard to case, unit by unit, as the index is sorted.
  static int CompareNoCase(std::u16string_view a, std::u16string_view b);
  static bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix);

 private:
  struct TEntry {
    uint32_t headStart;
    uint32_t headLength;
    uint32_t meaningsStart;
    uint32_t meaningsEnd;  // the end of the last meaning line, before its line end
    uint32_t count;
  };
  TThesData() = default;
  void Index(std::string_view bytes);
  size_t LowerBound(std::u16string_view word) const;

  std::u16string m_text;
  std::vector<TEntry> m_entries;
  bool m_valid = false;
};

// The languages (by primary id) that have a thesaurus.
bool ThesaurusLanguageSupported(int languageId);
// The language's ".thes" file in the dictionary folder; empty when the language has none or no
// spellchecker names it.
std::filesystem::path GetThesaurusPath(TSpellcheckManager& manager, int languageId);
// The thesaurus of the file, loaded on the first request of the run.
const TThesData& LoadedThesaurus(const std::filesystem::path& path);
bool ThesaurusLoaded(const std::filesystem::path& path);
