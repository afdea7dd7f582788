#pragma once
// Saved searches: named copies of a find or find-and-replace (both texts, both format conditions,
// the options without the direction) in one program-wide list sorted by name, kept in the
// settings as the RTF text of a document of five paragraphs per search; and the operations that
// move a search between the list and the Find and Replace window.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "panels/SearchEngine.h"

class TFindReplaceModel;

struct TSavedSearch {
  std::u16string name;  // never blank, never holding '|', unique without regard to case
  bool withReplacement = false;
  uint8_t options = 0;  // the window's bits 0 exact match, 1 whole words, 3 use wildcards
  std::u16string findText;
  std::u16string replaceText;
  TFindFormat findFormat;
  TFindFormat replaceFormat;

  // The same options, texts and formats (the name aside).
  bool SameSearch(const TSavedSearch& other) const;
};

using TSavedSearchList = std::vector<std::unique_ptr<TSavedSearch>>;

// The option bits a saved search keeps.
constexpr uint8_t kSavedSearchOptionBits = 0x0B;

// The stored text read into searches in name order: empty when it is no document or its
// paragraphs are not groups of five; the searches before a damaged header otherwise.
TSavedSearchList ReadSavedSearches(std::string_view storedText);
// The stored text of the searches (empty for none).
std::string WriteSavedSearches(const TSavedSearchList& searches);
void SortSavedSearches(TSavedSearchList& searches);

// The program's list, filled from the settings' "SavedSearches" on first use.
TSavedSearchList& SavedSearches();
void LoadSavedSearches();
// Writes the list into the settings' text.
void SaveSavedSearches();
// Forgets the list so that the next use reads the settings again.
void ResetSavedSearches();
// Null when no saved search has the name (compared without regard to case).
TSavedSearch* FindSavedSearch(std::u16string_view name);

// The description of the editor dialog and the batch hints: lines joined by CR LF.
std::u16string DescribeSavedSearch(const TSavedSearch& search);

// The window's current search, without a name.
TSavedSearch BuildSavedSearch(const TFindReplaceModel& model);
// Makes the saved search the window's current search; the direction stays.
void ApplySavedSearch(TFindReplaceModel& model, const TSavedSearch& search);
// "Save Search As...": asks for a name and adds the current search; false when nothing was saved.
bool SaveSearchAs(TFindReplaceModel& model);
// A name a saved search may take: the message of a refused one, empty when it is fine.
std::string RefusedSearchName(std::u16string_view name);
