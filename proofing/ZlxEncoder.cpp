/*
 * Turns a word list into a lexicon image: a 24-byte header followed by the zlib-compressed stream.
 * A word after the first is stored as the length of the prefix it shares with the word before, the
 * remaining bytes and the end mark 0x7F, which is why the words are sorted first.
 */
#include "proofing/ZlxEncoder.h"

#include <algorithm>
#include <zlib.h>

#include "proofing/LanguageCodePage.h"
#include "proofing/SpellcheckLexicon.h"

namespace {

constexpr size_t kLargestPrefix = 0x3F;

size_t CommonPrefix(const std::string& a, const std::string& b) {
  size_t length = 0;
  while (length < a.size() && length < b.size() && a[length] == b[length]) ++length;
  return length;
}

// Lowest byte first: 0x1234 becomes 34 12 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

}  // namespace

std::vector<uint8_t> ZlxImage(const std::string& stream, uint32_t wordCount, uint32_t blockSize, int languageId,
                              TZlxTabs tabs) {
  std::vector<uint8_t> out;
  PutU32(out, TSpellcheckLexicon::kFixedMagic);
  PutU32(out, wordCount);
  PutU32(out, static_cast<uint32_t>(stream.size()));
  PutU32(out, blockSize);
  PutU32(out, static_cast<uint32_t>(languageId));
  out.insert(out.end(), {tabs == TZlxTabs::Replacements ? uint8_t{1} : uint8_t{0}, 0, 0, 0});
  // compress takes the room available in size and leaves the number of bytes written there, so
  // only that many are copied.
  uLongf size = compressBound(static_cast<uLong>(stream.size()));
  std::vector<uint8_t> compressed(size);
  compress(compressed.data(), &size, reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size()));
  out.insert(out.end(), compressed.begin(), compressed.begin() + static_cast<ptrdiff_t>(size));
  return out;
}

std::vector<uint8_t> EncodeZlx(std::vector<std::string> words, int languageId, TZlxTabs tabs) {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(languageId);
  std::stable_sort(words.begin(), words.end(),
                   [&](const std::string& a, const std::string& b) { return page.CompareIgnoringCase(a, b) < 0; });
  std::string stream;
  size_t blockSize = 0;
  const std::string* previous = nullptr;
  for (const std::string& word : words) {
    // Counts the words at full length with one byte for each end, as they are before front coding.
    blockSize += word.size() + 1;
    if (!previous) {
      stream += word + '\x7F';
      previous = &word;
      continue;
    }
    std::string flipped = word;
    flipped[0] = static_cast<char>(page.OtherCase(static_cast<uint8_t>(word[0])));
    // At least one byte of the word follows the prefix.
    const size_t plain = std::min({CommonPrefix(*previous, word), word.size() - 1, kLargestPrefix});
    const size_t viaFlip = flipped == word ? 0 : std::min({CommonPrefix(*previous, flipped), word.size() - 1, kLargestPrefix});
    // "Polish" after "polish" shares nothing as written but 5 bytes with its first letter flipped,
    // so it becomes 5, "h", 0, 0x7F.
    const bool flip = viaFlip > plain;
    const std::string& coded = flip ? flipped : word;
    const size_t prefix = flip ? viaFlip : plain;
    // A zero prefix is left out unless the word's own first byte could pass for a length: "dog"
    // after "cat" starts at its d, while "3d" after "2d" gets a 0 in front.
    if (prefix > 0 || static_cast<uint8_t>(word[0]) <= kLargestPrefix) stream += static_cast<char>(prefix);
    stream += coded.substr(prefix);
    if (flip) stream += '\0';
    stream += '\x7F';
    previous = &word;
  }
  return ZlxImage(stream, static_cast<uint32_t>(words.size()), static_cast<uint32_t>(blockSize), languageId, tabs);
}
