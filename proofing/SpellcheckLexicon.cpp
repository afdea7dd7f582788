/*
 * Reads, searches and edits word lists of two kinds. A fixed lexicon is a compressed image that
 * ReadFixed checks, expands and decodes into one block of 0-terminated words with an index of
 * their starts; a text lexicon is a sorted vector of lines that can be changed and saved. Find
 * serves both and relies on the words being in the code page's caseless order, which ReadText
 * establishes by sorting and AddWord preserves. Damaged input is reported by throwing
 * ELexiconDamaged, a failed save by returning false.
 */
#include "proofing/SpellcheckLexicon.h"

#include <algorithm>
#include <zlib.h>

#include "platform/FileIo.h"
#include "platform/Utf.h"
#include "proofing/LanguageCodePage.h"

namespace {

// Ends each word in the decompressed stream, so it cannot occur inside a word.
constexpr uint8_t kWordEnd = 0x7F;
// After the first word, a leading byte up to this value is a count of letters shared with the
// previous word; a larger one is already the first letter.
constexpr uint8_t kLargestPrefix = 0x3F;
constexpr uint8_t kTab = 9;
// zlib cannot expand data by more than this factor; a header claiming more is damaged.
constexpr uint64_t kLargestExpansion = 1032;
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Little-endian whatever the machine. There is no bounds check: the caller guarantees four bytes
// from the given position.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
         static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Memory grows with what the stream really holds, never with what a header claims.
std::vector<uint8_t> Inflate(std::span<const uint8_t> compressed, size_t expectedSize) {
  constexpr size_t kChunk = 1 << 16;
  std::vector<uint8_t> out;
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) throw ELexiconDamaged("zlib could not start");
  // zlib declares its input pointer as non-const but does not write through it.
  stream.next_in = const_cast<Bytef*>(compressed.data());
  stream.avail_in = static_cast<uInt>(compressed.size());
  int result = Z_OK;
  // One byte beyond the header's length tells a longer stream (read up to that length) from a
  // stream cut short.
  while (result == Z_OK && out.size() <= expectedSize) {
    const size_t before = out.size();
    out.resize(before + std::min(kChunk, expectedSize + 1 - before));
    stream.next_out = out.data() + before;
    stream.avail_out = static_cast<uInt>(out.size() - before);
    result = inflate(&stream, Z_NO_FLUSH);
    // Drops the part of the chunk that inflate did not fill, so the size is again the count of
    // real bytes.
    out.resize(out.size() - stream.avail_out);
  }
  inflateEnd(&stream);
  // With an expected size of 10, a stream that goes on stops the loop at 11 bytes and is cut to 10
  // below. A stream that breaks off at 7 without its end mark is damaged, while one that properly
  // ends at 7 is accepted.
  if (result != Z_STREAM_END && out.size() <= expectedSize) throw ELexiconDamaged("damaged compressed word list");
  out.resize(std::min(out.size(), expectedSize));
  return out;
}

}  // namespace

TSpellcheckLexicon::TSpellcheckLexicon(TLexiconKind kind, int languageId, std::filesystem::path path)
    : m_kind(kind),
      m_path(std::move(path)),
      m_languageId(languageId),
      m_codePage(&TLanguageCodePage::ForLanguage(languageId)) {
  std::fill(std::begin(m_firstIndex), std::end(m_firstIndex), kNoWord);
  std::fill(std::begin(m_lastIndex), std::end(m_lastIndex), kNoWord);
}

bool TSpellcheckLexicon::IsFixedImage(std::span<const uint8_t> bytes) {
  return bytes.size() >= kFixedHeaderSize && ReadU32(bytes, 0) == kFixedMagic;
}

std::unique_ptr<TSpellcheckLexicon> TSpellcheckLexicon::ReadFixed(std::span<const uint8_t> bytes,
                                                                  std::filesystem::path path) {
  // Also makes sure that the header is complete before its fields are read.
  if (!IsFixedImage(bytes)) throw ELexiconDamaged("no fixed lexicon");
  const uint32_t wordCount = ReadU32(bytes, 4);
  const uint32_t streamSize = ReadU32(bytes, 8);
  const uint32_t blockSize = ReadU32(bytes, 12);
  const auto languageId = static_cast<int>(ReadU32(bytes, 16) & 0xFFFF);
  const bool hasReplacements = bytes[20] == 1;
  const std::span<const uint8_t> compressed = bytes.subspan(kFixedHeaderSize);
  // The sizes are checked against what the file can hold before anything is allocated by them.
  if (streamSize > compressed.size() * kLargestExpansion) throw ELexiconDamaged("word list larger than the file allows");
  // The densest word takes three stream bytes (prefix, one letter, end mark) and yields 63 + 1 + 1
  // = 65 block bytes, so 65 per stream byte is a generous limit. The product is taken in 64 bits
  // so that it cannot overflow.
  if (wordCount > streamSize || blockSize > uint64_t{streamSize} * (kLargestPrefix + 2)) {
    throw ELexiconDamaged("header sizes do not fit the word list");
  }
  auto lexicon = std::unique_ptr<TSpellcheckLexicon>(new TSpellcheckLexicon(TLexiconKind::Fixed, languageId, std::move(path)));
  lexicon->DecodeWords(Inflate(compressed, streamSize), wordCount, blockSize);
  lexicon->IndexFirstBytes();
  // A tab separates a word from its replacements. Turning it into 0 makes each part a string of
  // its own, and this has to wait until decoding is over, where a 0 inside a word counts as
  // damage.
  if (hasReplacements) std::replace(lexicon->m_block.begin(), lexicon->m_block.end(), static_cast<char>(kTab), '\0');
  return lexicon;
}

// Rebuilds each word from the shared prefix and its own rest. The bytes "cat" 7F 03 "s" 7F give
// "cat" and then "cats": the block holds 9 bytes with both closing zeros, and the index is 0, 4,
// 9. A list with fewer words or bytes than the header states is accepted, one with more is not.
void TSpellcheckLexicon::DecodeWords(std::span<const uint8_t> stream, uint32_t wordCount, uint32_t blockSize) {
  // Every word takes at least two bytes of the stream; the block grows as words are decoded.
  m_index.reserve(std::min<size_t>(wordCount, stream.size() / 2 + 1) + 1);
  m_block.reserve(std::min<size_t>(blockSize, stream.size() * 4));
  const auto put = [&](char byte) {
    if (m_block.size() == blockSize) throw ELexiconDamaged("words larger than the header's block");
    m_block.push_back(byte);
  };
  size_t previousStart = 0;
  size_t previousLength = 0;
  size_t at = 0;
  while (at < stream.size()) {
    if (m_index.size() == wordCount) throw ELexiconDamaged("more words than the header counts");
    const bool first = m_index.empty();
    size_t prefix = 0;
    // The first word has nothing to share and so no prefix byte. A later word that begins with a
    // byte up to 3F, such as a digit, needs an explicit prefix, or its first letter would be taken
    // for one.
    if (!first && stream[at] <= kLargestPrefix) {
      prefix = stream[at++];
      if (prefix > previousLength) throw ELexiconDamaged("prefix longer than the previous word");
    }
    const size_t start = m_block.size();
    for (size_t i = 0; i < prefix; ++i) put(m_block[previousStart + i]);
    const size_t restStart = at;
    while (at < stream.size() && stream[at] != kWordEnd) put(static_cast<char>(stream[at++]));
    if (at == stream.size()) throw ELexiconDamaged("unterminated word");
    const size_t restLength = at - restStart;
    ++at;
    if (restLength == 0) throw ELexiconDamaged("empty word");
    // A 0 closing the word asks for its first letter in the other case; anywhere else it is damage.
    const bool flipCase = m_block.back() == '\0';
    if (flipCase) m_block.pop_back();
    if (m_block.find('\0', start) != std::string::npos) throw ELexiconDamaged("0 byte inside a word");
    if (m_block.size() == start) throw ELexiconDamaged("empty word");
    if (flipCase) m_block[start] = static_cast<char>(m_codePage->OtherCase(static_cast<uint8_t>(m_block[start])));
    // The next prefix counts letters of the finished word, after the case switch and without the
    // closing 0.
    previousStart = start;
    previousLength = m_block.size() - start;
    put('\0');
    m_index.push_back(static_cast<uint32_t>(start));
  }
  // One extra entry marks the end of the block, so the end of the last word is found like that of
  // the others.
  m_index.push_back(static_cast<uint32_t>(m_block.size()));
}

// Records for each first byte the range of words that begin with it, then widens letters to both
// cases. If "A" covers words 0 to 4 and "a" covers 2 to 9, both end up with 0 to 9, since caseless
// order mixes the two. Meeting the second case later changes nothing, as the merged range is
// already the widest.
void TSpellcheckLexicon::IndexFirstBytes() {
  bool present[256] = {};
  for (size_t word = 0; word + 1 < m_index.size(); ++word) {
    const auto byte = static_cast<uint8_t>(m_block[m_index[word]]);
    if (m_firstIndex[byte] == kNoWord) m_firstIndex[byte] = static_cast<uint32_t>(word);
    m_lastIndex[byte] = static_cast<uint32_t>(word);
  }
  for (char c : m_block) present[static_cast<uint8_t>(c)] = true;
  // A search covers the words beginning with either case of the first letter.
  for (int byte = 32; byte < 256; ++byte) {
    const uint8_t upper = m_codePage->Upper(static_cast<uint8_t>(byte));
    const uint8_t lower = m_codePage->Lower(static_cast<uint8_t>(byte));
    if (upper == lower) continue;
    uint32_t first = kNoWord;
    uint32_t last = kNoWord;
    for (uint8_t form : {upper, lower}) {
      if (m_firstIndex[form] == kNoWord) continue;
      first = first == kNoWord ? m_firstIndex[form] : std::min(first, m_firstIndex[form]);
      last = last == kNoWord ? m_lastIndex[form] : std::max(last, m_lastIndex[form]);
    }
    m_firstIndex[byte] = first;
    m_lastIndex[byte] = last;
  }
  // Collects, in ascending order, the bytes from 32 up that occur in the block, including those in
  // replacements.
  m_characters.clear();
  for (int byte = 32; byte < 256; ++byte) {
    if (present[byte] && byte != kTab) m_characters += static_cast<char>(byte);
  }
}

// Text with a UTF-8 mark is converted to the language's code page; without the mark the bytes are
// taken as being in that code page already.
std::unique_ptr<TSpellcheckLexicon> TSpellcheckLexicon::ReadText(std::span<const uint8_t> bytes, int languageId,
                                                                 std::filesystem::path path) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.find('\0') != std::string_view::npos) throw ELexiconDamaged("no text");
  auto lexicon = MakeText(languageId, std::move(path));
  // Declared outside the branch because text becomes a view into it and is read until the end of
  // the loop.
  std::string converted;
  if (text.starts_with(kUtf8Bom)) {
    converted = lexicon->CodePage().Encode(platform::Utf8ToUtf16(text.substr(kUtf8Bom.size())));
    text = converted;
  }
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + (text.substr(end).starts_with("\r\n") ? 2 : 1);
    if (line.empty() || line.front() == '#' || line.front() == ';') {
      // Blank and comment lines are not kept, so the lexicon already differs from its file and the
      // next Save rewrites it without them.
      lexicon->m_changed = true;
      continue;
    }
    lexicon->m_words.emplace_back(line);
  }
  const TLanguageCodePage& page = lexicon->CodePage();
  // Find searches by halving and needs this order. The stable sort keeps words that differ just in
  // case in the order of the file.
  std::stable_sort(lexicon->m_words.begin(), lexicon->m_words.end(),
                   [&](const std::string& a, const std::string& b) { return page.CompareIgnoringCase(a, b) < 0; });
  return lexicon;
}

std::unique_ptr<TSpellcheckLexicon> TSpellcheckLexicon::MakeText(int languageId, std::filesystem::path path) {
  return std::unique_ptr<TSpellcheckLexicon>(new TSpellcheckLexicon(TLexiconKind::Text, languageId, std::move(path)));
}

size_t TSpellcheckLexicon::WordCount() const {
  return m_kind == TLexiconKind::Text ? m_words.size() : m_index.size() - 1;
}

// Position of the 0 that closes the whole entry, replacements included.
size_t TSpellcheckLexicon::EntryEnd(size_t index) const { return m_index[index + 1] - 1; }

// For a fixed lexicon the view stops at the first 0, so replacements are not part of the word. For
// a text lexicon it points into m_words and does not survive adding or removing a word.
std::string_view TSpellcheckLexicon::Word(size_t index) const {
  if (m_kind == TLexiconKind::Text) return m_words[index];
  return std::string_view(m_block.data() + m_index[index]);
}

bool TSpellcheckLexicon::HasReplacements(size_t index) const {
  return m_kind == TLexiconKind::Fixed && m_index[index] + Word(index).size() < EntryEnd(index);
}

// For "teh", "the", "ten" stored at 0, the entry ends at 11: reading starts at 4, goes on at 8 and
// stops when 12 is past the end.
std::vector<std::string_view> TSpellcheckLexicon::Replacements(size_t index) const {
  std::vector<std::string_view> parts;
  if (!HasReplacements(index)) return parts;
  const size_t end = EntryEnd(index);
  for (size_t at = m_index[index] + Word(index).size() + 1; at <= end;) {
    const std::string_view part(m_block.data() + at);
    parts.push_back(part);
    at += part.size() + 1;
  }
  return parts;
}

// Returns the half-open range of entries equal to the word when case is ignored: in Apple, cat,
// Cat, dog the word "CAT" gives 1 to 3. When the search finds no match, both ends are the place
// where the word would belong.
TLexiconRange TSpellcheckLexicon::Find(std::string_view word) const {
  if (word.empty()) return {};
  size_t low = 0;
  size_t high = WordCount();
  if (m_kind == TLexiconKind::Fixed) {
    const auto byte = static_cast<uint8_t>(word.front());
    if (m_firstIndex[byte] == kNoWord) return {};
    low = m_firstIndex[byte];
    high = size_t{m_lastIndex[byte]} + 1;
  }
  // The first entry not before the word, then every entry equal to it.
  size_t count = high - low;
  while (count > 0) {
    const size_t step = count / 2;
    if (m_codePage->CompareIgnoringCase(Word(low + step), word) < 0) {
      low += step + 1;
      count -= step + 1;
    } else {
      count = step;
    }
  }
  size_t last = low;
  while (last < high && m_codePage->CompareIgnoringCase(Word(last), word) == 0) ++last;
  return {low, last};
}

// For text lexicons, as the positions from Find are used on m_words. Just the exact spelling is a
// duplicate: "Cat" may join "cat" and goes after it, which keeps the order.
bool TSpellcheckLexicon::AddWord(std::string_view word) {
  const TLexiconRange range = Find(word);
  for (size_t i = range.first; i < range.last; ++i) {
    if (m_words[i] == word) return false;
  }
  m_words.insert(m_words.begin() + static_cast<ptrdiff_t>(range.last), std::string(word));
  m_changed = true;
  return true;
}

// Removes the entry with exactly this spelling and leaves its variants in other case alone; false
// when there is none.
bool TSpellcheckLexicon::RemoveWord(std::string_view word) {
  const TLexiconRange range = Find(word);
  for (size_t i = range.first; i < range.last; ++i) {
    if (m_words[i] != word) continue;
    m_words.erase(m_words.begin() + static_cast<ptrdiff_t>(i));
    m_changed = true;
    return true;
  }
  return false;
}

std::string TSpellcheckLexicon::TextFileBytes() const {
  std::string joined;
  for (size_t i = 0; i < m_words.size(); ++i) {
    if (i > 0) joined += "\r\n";
    joined += m_words[i];
  }
  const std::string utf8 = platform::Utf16ToUtf8(m_codePage->Decode(joined));
  // The mark is needed once a byte lies above 127, because ReadText would otherwise take the UTF-8
  // for code page text. Pure ASCII reads the same either way.
  const bool beyondAscii = std::any_of(joined.begin(), joined.end(), [](char c) { return static_cast<uint8_t>(c) > 127; });
  return beyondAscii ? std::string(kUtf8Bom) + utf8 : utf8;
}

// Having nothing to write counts as success. After a failed write m_changed stays set, so a later
// call tries again.
bool TSpellcheckLexicon::Save() {
  if (m_kind != TLexiconKind::Text || m_path.empty() || !m_changed) return true;
  const std::string bytes = TextFileBytes();
  try {
    platform::WriteFileAtomically(m_path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  } catch (const std::exception&) {
    return false;
  }
  m_changed = false;
  return true;
}
