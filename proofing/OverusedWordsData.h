#pragma once
// The word data the overused-words analysis compares with, one set per language: the built-in
// tables of inflected forms and homophones, the user's own tables, the word pairs to ignore and
// the unwanted words and phrases. Loaded on first request and kept to the end of the program;
// the user's part is stored in the "OverusedWords" "CustomData" setting. Texts are 8-bit, in the
// code page of the language.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TLanguageCodePage;

struct TWordIndexItem {
  std::string text;
  int32_t number = 0;
};

// A list kept in the language's order without regard to case; duplicates stay, and a lookup
// finds the first of several equal items.
class TWordIndex {
 public:
  explicit TWordIndex(int languageId);

  void Clear() { m_items.clear(); }
  // Appends without sorting (the caller sorts, or the items come in order).
  void Append(std::string text, int32_t number) { m_items.push_back({std::move(text), number}); }
  // Inserts at the item's place in the order, before equal items.
  void Insert(std::string text, int32_t number);
  // Stable: equal items keep their order.
  void Sort();
  // The first item equal to the text; -1 when none.
  int32_t Find(std::string_view text) const;
  // The items equal to the text (they lie together).
  std::span<const TWordIndexItem> EqualRange(std::string_view text) const;
  bool Contains(std::string_view text) const { return Find(text) >= 0; }
  void RemoveAt(int32_t i) { m_items.erase(m_items.begin() + i); }

  int Compare(std::string_view a, std::string_view b) const;
  const std::vector<TWordIndexItem>& Items() const { return m_items; }
  // The texts in order.
  std::vector<std::string> Texts() const;
  bool Empty() const { return m_items.empty(); }
  size_t Size() const { return m_items.size(); }

 private:
  const TLanguageCodePage* m_page;
  std::vector<TWordIndexItem> m_items;
};

class TOverusedWords_LangData {
 public:
  explicit TOverusedWords_LangData(int32_t languageId);

  int32_t languageId;
  std::vector<std::string> builtinGroups;
  TWordIndex builtinForms;
  TWordIndex builtinHomophones;
  std::vector<std::string> userInflections;
  std::vector<std::string> userHomophones;
  TWordIndex userInflectionIndex;
  TWordIndex userHomophoneIndex;
  TWordIndex ignoreList;     // "first,second"
  TWordIndex unwantedList;
  std::map<std::string, bool> rootAnswers;  // ShareRoot's cache, by "first/second" with case
  std::string defaultIgnoreText;  // English only: the seven pairs the ignore list starts with

  // Equal by the language's order without regard to case.
  bool SameText(std::string_view a, std::string_view b) const;
  // Rebuilds the user's indexes from their groups, merging inflection groups that share a form.
  void RebuildCustomIndexes();
  // The ignore list's text as stored (lines joined with CR LF).
  std::string IgnoreText() const;
  // Anything of the user's own, which the settings keep.
  bool HoldsUserData() const;
};

// Where the built-in tables and their cache come from; tests give small hand-made resources.
struct TOverusedWordsSources {
  // The bytes of a zlib-compressed "TXT" resource; empty when the program has none.
  std::function<std::span<const uint8_t>(std::string_view name)> resource;
  // The per-user data folder that holds the cache files.
  std::function<std::filesystem::path()> cacheFolder;
};
TOverusedWordsSources& OverusedWordsSources();

// Appends to the list the forms of the group whose first index item equals the word, each with
// the number; nothing when no item is equal.
struct TNumberedForm {
  std::string form;
  int32_t number = 0;
};
void LookupInflectedForms(const TOverusedWords_LangData& data, std::string_view word, int32_t number,
                          std::vector<TNumberedForm>& out, const TWordIndex& index,
                          const std::vector<std::string>& groups);
bool IsHomophonePair(const TOverusedWords_LangData& data, std::string_view first, std::string_view second,
                     const TWordIndex& index);
bool IsIgnoredPair(std::string_view first, std::string_view second, const TOverusedWords_LangData& data);

// The group lines of the zlib-compressed resource with their items in the index (numbered by
// line); with a cache file, read from it when it is usable and written when it is not.
std::vector<std::string> LoadWordListWithCache(TWordIndex& index, std::string_view resourceName,
                                               const std::optional<std::string>& cacheName);
// The items of the resource lines, front coding expanded across the whole text.
void ExpandFrontCodedItems(std::vector<std::string>& lines);

// ---- The cache file's bytes (decompressed): read gives false and empty lists when any length
// runs past the end or the leading field is not the resource's CRC-32.
std::string EncodeWordListCache(uint32_t resourceCrc, const std::vector<std::string>& groups, const TWordIndex& index);
[[nodiscard]] bool DecodeWordListCache(std::string_view bytes, uint32_t resourceCrc, std::vector<std::string>& groups,
                                       TWordIndex& index);

// ---- The user's data of every language, as stored.
struct TOverusedWordsRecord {
  int32_t languageId = 0;
  std::string inflections;  // lines joined with CR LF
  std::string homophones;
  std::string ignore;
  std::string unwanted;
  bool operator==(const TOverusedWordsRecord&) const = default;
};
// The records back to back; reading stops at a record that runs past the data, keeping the ones
// before it.
std::vector<TOverusedWordsRecord> DecodeCustomData(std::string_view bytes);
std::string EncodeCustomData(const std::vector<TOverusedWordsRecord>& records);

// The data of the language (low 10 bits of the id), loaded on first request; never fails.
TOverusedWords_LangData& LoadOverusedWordsData(int32_t languageId);
// The "CustomData" value to store: as read while no language was loaded, else the records of the
// loaded languages that hold something of the user's.
std::string OverusedWordsCustomData();
// Every language loaded so far, in load order.
std::vector<TOverusedWords_LangData*> LoadedOverusedWordsData();
// Forgets every loaded language (tests start afresh).
void ResetOverusedWordsData();

// ---- The user's lists as the list editor gives them back.
enum class TOverusedList { Ignore = 0, Inflections = 1, Homophones = 2 };
// The editor accepts an entry: not empty, no empty item, no comma at its end, exactly two items
// for the ignore list and two or more for the others.
bool ValidateListEntry(std::string_view entry, TOverusedList list);
// Trims each entry and its items; an entry left with fewer than two items goes.
void NormalizeListEntries(std::vector<std::string>& entries);
