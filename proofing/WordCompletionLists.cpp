/*
 * Owns the two lists and the thread that fills them from the cache file. StartLoad empties the
 * lists and hands them to the loader; the methods that touch them afterwards first join that
 * thread, so the lists need no lock. The owner's calls are expected from one thread, since joining
 * and starting the loader are not guarded themselves.
 */
#include "proofing/WordCompletionLists.h"

#include <fstream>
#include <optional>

#include "platform/FileIo.h"
#include "platform/ThreadPriority.h"
#include "proofing/WordCompletionCache.h"

TWordCompletionLists::~TWordCompletionLists() { WaitForWordCompletionLoad(); }

std::filesystem::path TWordCompletionLists::CachePath(const std::filesystem::path& settingsPath) {
  std::filesystem::path path = settingsPath;
  path.replace_extension(".cache");
  return path;
}

void TWordCompletionLists::StartLoad(const std::filesystem::path& cacheFile, int languageId) {
  // An earlier loader may still be writing the lists, and assigning to a std::thread that is still
  // joinable would end the program.
  WaitForWordCompletionLoad();
  m_dictionaryWords.Clear();
  m_typedWords.Clear();
  m_dictionaryWords.SetLanguage(languageId);
  m_typedWords.SetLanguage(languageId);
  std::ifstream file(cacheFile, std::ios::binary);
  uint8_t start[kWordCompletionHeaderSize + 1] = {};
  if (!file.read(reinterpret_cast<char*>(start), sizeof start)) return;
  if (!ReadWordCompletionCacheHeader(start)) return;
  // Set before the thread exists: set afterwards, it could overwrite the loader's own false and
  // LoadFinished would never turn true. The path is captured by value because the loader can
  // outlive the caller's argument.
  m_loading.store(true, std::memory_order_relaxed);
  m_loader = std::thread([this, cacheFile] { Load(cacheFile); });
  platform::SetThreadPriority(m_loader, platform::TThreadPriority::Idle);
}

void TWordCompletionLists::Load(std::filesystem::path cacheFile) {
  std::optional<TWordCompletionCacheLists> lists;
  try {
    const std::vector<uint8_t> bytes = platform::ReadWholeFile(cacheFile);
    lists = ReadWordCompletionCache(bytes);
  } catch (const platform::EFileError&) {
    // An unreadable cache is a missing one.
  }
  if (lists) {
    m_dictionaryWords.Assign(std::move(lists->dictionaryWords));
    m_typedWords.Assign(std::move(lists->typedWords));
  }
  m_loading.store(false, std::memory_order_release);
}

void TWordCompletionLists::WaitForWordCompletionLoad() {
  // Not joinable means no loader was started or it was already joined, so repeated calls cost
  // little. Raising the priority keeps the caller from waiting on a thread that runs only when the
  // machine is idle.
  if (!m_loader.joinable()) return;
  platform::SetThreadPriority(m_loader, platform::TThreadPriority::Normal);
  m_loader.join();
}

bool TWordCompletionLists::Save(const std::filesystem::path& cacheFile) {
  WaitForWordCompletionLoad();
  // With either list empty nothing is written, an existing file stays as it is, and the result
  // still counts as success.
  if (m_dictionaryWords.Empty() || m_typedWords.Empty()) return true;
  const std::optional<std::string> file = WriteWordCompletionCache(m_dictionaryWords.Entries(), m_typedWords.Entries());
  if (!file) return false;
  try {
    platform::WriteFileAtomically(cacheFile, reinterpret_cast<const uint8_t*>(file->data()), file->size());
  } catch (const platform::EFileError&) {
    return false;
  }
  return true;
}

void TWordCompletionLists::CountDictionaryWord(std::string_view word) {
  WaitForWordCompletionLoad();
  // The length is in bytes of the word as passed. Starting from 0, a word met three times has
  // count 2, while a phrase typed three times has count 3.
  if (word.size() >= 3) m_dictionaryWords.Count(word, 0, 1);
}

void TWordCompletionLists::CountTypedPhrase(std::string_view phrase) {
  WaitForWordCompletionLoad();
  m_typedWords.Count(phrase, 1, 1);
}

const TCountedWordList& TWordCompletionLists::DictionaryWords() {
  WaitForWordCompletionLoad();
  return m_dictionaryWords;
}

const TCountedWordList& TWordCompletionLists::TypedWords() {
  WaitForWordCompletionLoad();
  return m_typedWords;
}

void TWordCompletionLists::AssignTypedWords(std::vector<TCountedWord> entries) {
  WaitForWordCompletionLoad();
  m_typedWords.Assign(std::move(entries));
}
