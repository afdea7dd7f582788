#pragma once
// The ".cache" file of a spell checker's word-completion lists: a 20-byte header (magic, then the
// byte sizes T1, V1, T2, V2 of the four parts) and one zlib stream holding the dictionary words
// joined with CR LF and ended by a 0 byte, their 32-bit counts, then the typed phrases and theirs.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "proofing/CountedWordList.h"

constexpr uint32_t kWordCompletionCacheMagic = 0xBFE54B04;
constexpr size_t kWordCompletionHeaderSize = 20;
// No part may claim more: a hostile header must not make the loader reserve gigabytes.
constexpr uint32_t kMaxWordCompletionPartBytes = 64u << 20;

struct TWordCompletionCacheHeader {
  uint32_t dictionaryText = 0;    // T1
  uint32_t dictionaryCounts = 0;  // V1
  uint32_t typedText = 0;         // T2
  uint32_t typedCounts = 0;       // V2
};

struct TWordCompletionCacheLists {
  std::vector<TCountedWord> dictionaryWords;
  std::vector<TCountedWord> typedWords;
};

// The header of a file longer than the header that starts with the magic; none otherwise.
std::optional<TWordCompletionCacheHeader> ReadWordCompletionCacheHeader(std::span<const uint8_t> fileStart);
// The lists of the zlib stream after the header. None when a size is past the cap, the stream
// does not inflate to exactly the four parts, a text lacks its final 0 byte, or a count array
// does not hold one count per line of its text.
std::optional<TWordCompletionCacheLists> ReadWordCompletionCacheBody(const TWordCompletionCacheHeader& header,
                                                                     std::span<const uint8_t> stream);
// Both steps over a whole file.
std::optional<TWordCompletionCacheLists> ReadWordCompletionCache(std::span<const uint8_t> file);
// The whole file of the lists; none when compressing fails.
std::optional<std::string> WriteWordCompletionCache(const std::vector<TCountedWord>& dictionaryWords,
                                                    const std::vector<TCountedWord>& typedWords);
