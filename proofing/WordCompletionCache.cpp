/*
 * Packs two counted word lists into one compressed byte string and unpacks them again, working in
 * memory only. Writing lays out texts and counts through AppendPart, compresses the four parts
 * together and records their sizes in the header. Reading goes the other way: the header sizes
 * tell how much to inflate and where to cut, then ReadPart pairs lines with counts. A failure in
 * either list gives no result at all, not half of one.
 */
#include "proofing/WordCompletionCache.h"

#include <string_view>

#include "base/WordLists.h"
#include "platform/ByteOrder.h"

namespace {

// The lines of one text part with their counts; none when the text or the counts do not fit.
std::optional<std::vector<TCountedWord>> ReadPart(std::string_view text, std::string_view counts) {
  // The empty test must come first, as back() on an empty view is undefined.
  if (text.empty() || text.back() != '\0' || counts.size() % 4 != 0) return std::nullopt;
  text.remove_suffix(1);
  std::vector<TCountedWord> entries;
  const size_t expected = counts.size() / 4;
  entries.reserve(expected);
  size_t start = 0;
  // An empty text skips the loop, so an empty list, stored as a lone 0 byte with no counts, reads
  // back as empty and not as one empty line. For "cat\r\ndog" with 8 count bytes, start is 0 and
  // then 5; no separator follows "dog", which ends the loop.
  while (!text.empty() && start <= text.size()) {
    const size_t end = text.find("\r\n", start);
    const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (entries.size() == expected) return std::nullopt;  // more lines than counts
    const auto* count = reinterpret_cast<const uint8_t*>(counts.data()) + 4 * entries.size();
    entries.push_back({std::string(line), platform::ReadU32LE(count)});
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  // Catches counts left over. The opposite case, too many lines, has to be caught inside the loop,
  // before a count is read past the end.
  if (entries.size() != expected) return std::nullopt;
  return entries;
}

void AppendPart(std::string& text, std::string& counts, const std::vector<TCountedWord>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    // Separators go only between entries: ReadPart would take a trailing one as a further, empty
    // line and find no count for it.
    if (i > 0) text += "\r\n";
    text += entries[i].text;
    uint8_t count[4];
    platform::WriteU32LE(count, entries[i].count);
    counts.append(reinterpret_cast<const char*>(count), 4);
  }
  text += '\0';
}

}  // namespace

std::optional<TWordCompletionCacheHeader> ReadWordCompletionCacheHeader(std::span<const uint8_t> fileStart) {
  if (fileStart.size() <= kWordCompletionHeaderSize) return std::nullopt;
  if (platform::ReadU32LE(fileStart.data()) != kWordCompletionCacheMagic) return std::nullopt;
  const uint8_t* p = fileStart.data();
  return TWordCompletionCacheHeader{platform::ReadU32LE(p + 4), platform::ReadU32LE(p + 8),
                                    platform::ReadU32LE(p + 12), platform::ReadU32LE(p + 16)};
}

std::optional<TWordCompletionCacheLists> ReadWordCompletionCacheBody(const TWordCompletionCacheHeader& header,
                                                                     std::span<const uint8_t> stream) {
  // The sizes come straight from the file, so they are checked before the total is used for
  // inflating. Four parts at the cap make at most 256 MiB.
  for (const uint32_t size : {header.dictionaryText, header.dictionaryCounts, header.typedText, header.typedCounts})
    if (size > kMaxWordCompletionPartBytes) return std::nullopt;
  const size_t total = size_t{header.dictionaryText} + header.dictionaryCounts + header.typedText + header.typedCounts;
  const std::optional<std::string> bytes = InflateZlibStream(stream, total);
  if (!bytes || bytes->size() != total) return std::nullopt;
  std::string_view rest(*bytes);
  // Cuts the parts off the front in file order. remove_prefix needs that many bytes to remain,
  // which the exact match with the total ensures. The views point into bytes, which must therefore
  // live until ReadPart has copied the lines.
  const auto take = [&](uint32_t size) {
    const std::string_view part = rest.substr(0, size);
    rest.remove_prefix(size);
    return part;
  };
  const std::string_view dictionaryText = take(header.dictionaryText);
  const std::string_view dictionaryCounts = take(header.dictionaryCounts);
  const std::string_view typedText = take(header.typedText);
  const std::string_view typedCounts = take(header.typedCounts);
  std::optional<std::vector<TCountedWord>> dictionary = ReadPart(dictionaryText, dictionaryCounts);
  std::optional<std::vector<TCountedWord>> typed = ReadPart(typedText, typedCounts);
  if (!dictionary || !typed) return std::nullopt;
  return TWordCompletionCacheLists{std::move(*dictionary), std::move(*typed)};
}

std::optional<TWordCompletionCacheLists> ReadWordCompletionCache(std::span<const uint8_t> file) {
  const std::optional<TWordCompletionCacheHeader> header = ReadWordCompletionCacheHeader(file);
  if (!header) return std::nullopt;
  return ReadWordCompletionCacheBody(*header, file.subspan(kWordCompletionHeaderSize));
}

std::optional<std::string> WriteWordCompletionCache(const std::vector<TCountedWord>& dictionaryWords,
                                                    const std::vector<TCountedWord>& typedWords) {
  std::string dictionaryText, dictionaryCounts, typedText, typedCounts;
  AppendPart(dictionaryText, dictionaryCounts, dictionaryWords);
  AppendPart(typedText, typedCounts, typedWords);
  // The order of the parts must match the order in which ReadWordCompletionCacheBody takes them.
  const std::optional<std::string> stream =
      DeflateZlibStream(dictionaryText + dictionaryCounts + typedText + typedCounts);
  if (!stream) return std::nullopt;
  std::string file(kWordCompletionHeaderSize, '\0');
  auto* header = reinterpret_cast<uint8_t*>(file.data());
  platform::WriteU32LE(header, kWordCompletionCacheMagic);
  // Sizes are those before compression: the words "cat" and "dog" give 3 + 2 + 3 + 1 = 9 text
  // bytes and 8 count bytes.
  platform::WriteU32LE(header + 4, static_cast<uint32_t>(dictionaryText.size()));
  platform::WriteU32LE(header + 8, static_cast<uint32_t>(dictionaryCounts.size()));
  platform::WriteU32LE(header + 12, static_cast<uint32_t>(typedText.size()));
  platform::WriteU32LE(header + 16, static_cast<uint32_t>(typedCounts.size()));
  return file + *stream;
}
