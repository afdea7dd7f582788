#pragma once
// The word-completion lists of one spell checker: dictionary words met in the user's writing and
// the phrases the user typed, each with its count. They are read from the ".cache" file beside
// the checker's settings by a thread of idle priority; every use waits for that thread first.

#include <atomic>
#include <filesystem>
#include <string_view>
#include <thread>

#include "proofing/CountedWordList.h"

class TWordCompletionLists {
 public:
  TWordCompletionLists() = default;
  // Waits for the loader.
  ~TWordCompletionLists();
  TWordCompletionLists(const TWordCompletionLists&) = delete;
  TWordCompletionLists& operator=(const TWordCompletionLists&) = delete;

  // The cache file of a settings file.
  static std::filesystem::path CachePath(const std::filesystem::path& settingsPath);

  // Empties both lists and, when the file is longer than its header and starts with the magic,
  // starts the loader on it. A damaged file leaves the lists empty; nothing is reported.
  void StartLoad(const std::filesystem::path& cacheFile, int languageId);
  // True once no loader runs (it may have finished without being waited for).
  bool LoadFinished() const { return !m_loading.load(std::memory_order_acquire); }
  // Raises the loader to normal priority and waits until it is done.
  void WaitForWordCompletionLoad();
  // Rewrites the file when both lists hold entries; false when writing failed.
  [[nodiscard]] bool Save(const std::filesystem::path& cacheFile);

  // A dictionary word of at least 3 characters: added with count 0 or counted once more.
  void CountDictionaryWord(std::string_view word);
  // A typed phrase: added with count 1 or counted once more.
  void CountTypedPhrase(std::string_view phrase);

  // The lists, after the loader is done.
  const TCountedWordList& DictionaryWords();
  const TCountedWordList& TypedWords();
  // Replaces the typed phrases (the user edited them).
  void AssignTypedWords(std::vector<TCountedWord> entries);

 private:
  void Load(std::filesystem::path cacheFile);

  TCountedWordList m_dictionaryWords;
  TCountedWordList m_typedWords;
  // Set before the loader starts, cleared by it last (release), read with acquire: the lists
  // belong to the loader until then.
  std::atomic<bool> m_loading{false};
  std::thread m_loader;
};
