/*
 * Turns text resources into lists of lines and undoes their front coding. The loaders find the
 * bytes, inflate them if zipped and split them with SplitTextLines. They do not expand the codes:
 * the caller runs ExpandFrontCoding afterwards, once per list. The zlib functions also work on
 * their own.
 */
#include "base/WordLists.h"

#include <zlib.h>

#include "resources/Resources.h"

namespace {

constexpr std::string_view kTxtResourceType = "TXT";
constexpr int kFirstCode = 14;
constexpr int kLastCode = 31;

template <typename TString>
void ExpandPart(TString& part, const TString& previous) {
  if (part.empty() || part[0] < kFirstCode || part[0] > kLastCode) return;
  // Code 16 takes 3 units: after "hotel", code 16 and "spot" give "hotspot". A shorter previous
  // part is taken whole.
  const size_t length = static_cast<size_t>(part[0]) - 13;
  part = previous.substr(0, length) + part.substr(1);
}

template <typename TString>
void Expand(std::vector<TString>& list) {
  // The first line has no predecessor and is taken literally.
  if (list.size() < 2) return;
  const auto tabOf = [](const TString& line) { return line.find(static_cast<typename TString::value_type>('\t')); };
  size_t tab = tabOf(list[0]);
  TString previousA = list[0].substr(0, tab);
  TString previousB = tab == TString::npos ? TString() : list[0].substr(tab + 1);
  for (size_t i = 1; i < list.size(); ++i) {
    TString& line = list[i];
    tab = tabOf(line);
    TString a = line.substr(0, tab);
    TString b = tab == TString::npos ? TString() : line.substr(tab + 1);
    // Expanded before being remembered, because the next line's code counts units of the full
    // text.
    ExpandPart(a, previousA);
    ExpandPart(b, previousB);
    line = a;
    // A line without a tab stays without one, and leaves an empty second part for the next line.
    if (tab != TString::npos) {
      line += static_cast<typename TString::value_type>('\t');
      line += b;
    }
    previousA = std::move(a);
    previousB = std::move(b);
  }
}

}  // namespace

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // Blank lines inside the text do become empty entries.
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // CR LF is skipped as one line end; otherwise it would add an empty line.
    start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

std::optional<std::string> InflateZlibStream(std::span<const uint8_t> stream, size_t maxBytes) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return std::nullopt;
  // The cast only suits zlib's field type; inflate does not write to its input.
  z.next_in = const_cast<Bytef*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  std::string out;
  char buffer[16384];
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    status = inflate(&z, Z_NO_FLUSH);
    const size_t produced = sizeof buffer - z.avail_out;
    // Written as a subtraction so it cannot overflow; `out` never grows past maxBytes, so the
    // difference is never negative.
    if (produced > maxBytes - out.size()) {
      status = Z_MEM_ERROR;  // past the bound: a bomb, or more than the caller can use
      break;
    }
    out.append(buffer, produced);
    if (status == Z_BUF_ERROR && z.avail_in == 0) break;  // the stream stops short
  }
  inflateEnd(&z);
  // Only Z_STREAM_END means that the whole stream was read and its checksum matched.
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

std::optional<std::string> DeflateZlibStream(std::string_view bytes) {
  // An upper limit for the buffer; compress2 then sets `size` to the length really written.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    return std::nullopt;
  out.resize(size);
  return out;
}

void LoadFromTxtResource(std::vector<std::string>& list, std::string_view name) {
  const std::span<const uint8_t> bytes = FindResource(kTxtResourceType, name);
  list = SplitTextLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void LoadFromZippedTxtResource(std::vector<std::string>& list, std::string_view name) {
  // Cleared first, so both a missing and a damaged resource leave the list empty.
  list.clear();
  const std::span<const uint8_t> bytes = FindResource(kTxtResourceType, name);
  if (bytes.empty()) return;
  if (const std::optional<std::string> text = InflateZlibStream(bytes)) list = SplitTextLines(*text);
}

void ExpandFrontCoding(std::vector<std::string>& list) { Expand(list); }

void ExpandFrontCoding(std::vector<std::u16string>& list) { Expand(list); }
