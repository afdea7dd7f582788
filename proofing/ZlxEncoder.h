#pragma once
// Writes ".zlx" fixed lexicons: the build's proofing data and the tests (the program only reads
// them).

#include <cstdint>
#include <string>
#include <vector>

enum class TZlxTabs { None, Replacements };

// Sorts the words as the language does without regard to case and front-codes them; a word
// that differs from the one before in the case of its first letter is coded by the case flag.
std::vector<uint8_t> EncodeZlx(std::vector<std::string> words, int languageId, TZlxTabs tabs = TZlxTabs::None);
// A ".zlx" image around a word stream as given, with the header's counts as given.
std::vector<uint8_t> ZlxImage(const std::string& stream, uint32_t wordCount, uint32_t blockSize, int languageId,
                              TZlxTabs tabs = TZlxTabs::None);
