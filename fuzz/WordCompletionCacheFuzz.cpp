// A spell checker's ".cache" file sits in the user's folder where anything may replace it: any
// bytes must be refused or read into lists without a read out of bounds or a huge allocation,
// and whatever is read must search.

#include <cstddef>
#include <cstdint>
#include <span>

#include "proofing/CountedWordList.h"
#include "proofing/WordCompletionCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::optional<TWordCompletionCacheLists> lists = ReadWordCompletionCache(std::span(data, size));
  if (!lists) return 0;
  TCountedWordList words;
  words.SetLanguage(1033);
  words.Assign(std::move(lists->dictionaryWords));
  for (const char* prefix : {"", "a", "ABC", "\xff"}) (void)words.WithPrefix(prefix);
  return 0;
}
