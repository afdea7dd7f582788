/*
 * Turns the address of a page's picture into a picture shape in two steps.
 * ResolveHtmlPictureSource sorts the address into embedded bytes, a file on this machine or a web
 * address, without reading or downloading anything. LoadHtmlPicture then acts on that result and
 * brings embedded and downloaded bytes through a temporary file, so that one file loader serves
 * all three kinds. ChooseSrcsetCandidate stands apart and picks one address out of a srcset list.
 * Failures show as an unfilled source, an empty string or a null shape.
 */
#include "formats/html/HtmlReaderPictures.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>
#include <system_error>

#include "base/Files.h"
#include "base/TempFiles.h"
#include "base/TextFormat.h"
#include "base/Urls.h"
#include "document/ops/PictureShapeLoader.h"
#include "platform/Utf.h"

namespace {

// Only A to Z of the text are lowered, never the prefix, so the prefix must be passed in lower
// case: "File:" as prefix would match nothing.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

int HexValue(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// "%xx" escapes decoded as UTF-8 bytes.
std::string PercentDecoded(std::u16string_view text) {
  const std::string bytes = platform::Utf16ToUtf8(text);
  std::string decoded;
  for (size_t i = 0; i < bytes.size(); ++i) {
    // An incomplete or non-hex escape is kept as it stands, so "100%" comes out unchanged.
    if (bytes[i] == '%' && i + 2 < bytes.size() && HexValue(static_cast<unsigned char>(bytes[i + 1])) >= 0 &&
        HexValue(static_cast<unsigned char>(bytes[i + 2])) >= 0) {
      // For "%C3" this gives 12 * 16 + 3 = 195, one byte of a possibly longer UTF-8 sequence,
      // which is why the result is collected in bytes.
      decoded += static_cast<char>(HexValue(static_cast<unsigned char>(bytes[i + 1])) * 16 + HexValue(static_cast<unsigned char>(bytes[i + 2])));
      i += 2;
      continue;
    }
    decoded += bytes[i];
  }
  return decoded;
}

// A "file:" address names a file of this machine only without a host or with "localhost";
// a path under another host would be read here as a local path it never meant.
std::optional<std::filesystem::path> LocalFileOf(std::u16string_view address) {
  // The caller must have checked for "file:" already; these are its five characters.
  std::u16string_view rest = address.substr(5);
  if (rest.starts_with(u"//")) {
    rest.remove_prefix(2);
    const size_t slash = rest.find(u'/');
    if (slash == std::u16string_view::npos) return std::nullopt;
    const std::u16string_view host = rest.substr(0, slash);
    if (!host.empty() && !StartsWithNoCase(host, u"localhost")) return std::nullopt;
    // Together with the prefix test this demands exactly "localhost", so "localhost.example" is
    // refused.
    if (!host.empty() && host.size() != 9) return std::nullopt;
    rest.remove_prefix(slash);
  }
  // The query and fragment are cut before decoding, so an escaped "%23" or "%3F" stays part of the
  // file name. When neither mark is found, both searches give npos and the whole text is kept.
  rest = rest.substr(0, std::min(rest.find(u'?'), rest.find(u'#')));
  if (!rest.starts_with(u'/')) return std::nullopt;
  return std::filesystem::path(PercentDecoded(rest));
}

// Gives the extension with its dot, or nothing. A dot before the last slash belongs to a folder,
// and what remains may have at most five ASCII letters or digits, because the result goes into a
// temporary file's name: "img/a.jpeg" gives ".jpeg", "v1.2/a" gives nothing.
std::string ExtensionOf(std::u16string_view path) {
  const size_t dot = path.rfind(u'.');
  const size_t slash = path.rfind(u'/');
  if (dot == std::u16string_view::npos || (slash != std::u16string_view::npos && dot < slash)) return {};
  const std::string extension = platform::Utf16ToUtf8(path.substr(dot));
  const bool plain = extension.size() <= 6 && std::all_of(extension.begin() + 1, extension.end(), [](char c) {
                       return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                     });
  return plain && extension.size() > 1 ? extension : std::string();
}

// Removes the file whatever happens to the picture made from it.
struct TTempFileScope {
  std::filesystem::path path;
  ~TTempFileScope() {
    std::error_code error;
    if (!path.empty()) std::filesystem::remove(path, error);
  }
};

}  // namespace

// Returns the address with the largest descriptor number, whatever its unit letter; on a tie the
// later one wins. Entries without a descriptor are skipped, so the result can be empty. "a.png 1x,
// b.png 2x" gives "b.png".
std::u16string ChooseSrcsetCandidate(std::u16string_view srcset) {
  std::vector<std::u16string_view> candidates;
  const auto split = [&](std::u16string_view separator) {
    candidates.clear();
    size_t start = 0;
    while (start <= srcset.size()) {
      const size_t end = std::min(srcset.find(separator, start), srcset.size());
      candidates.push_back(srcset.substr(start, end - start));
      start = end + separator.size();
    }
  };
  // Comma with space is tried first, since an address may itself contain commas; the bare comma is
  // used only if that split found a single entry.
  split(u", ");
  if (candidates.size() == 1) split(u",");
  std::u16string chosen;
  double largest = -1;
  for (std::u16string_view candidate : candidates) {
    while (!candidate.empty() && candidate.front() == u' ') candidate.remove_prefix(1);
    while (!candidate.empty() && candidate.back() == u' ') candidate.remove_suffix(1);
    const size_t space = candidate.rfind(u' ');
    if (space == std::u16string_view::npos) continue;
    std::u16string_view descriptor = candidate.substr(space + 1);
    if (descriptor.size() < 2) continue;
    descriptor.remove_suffix(1);
    const std::string number = platform::Utf16ToUtf8(descriptor);
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    // The number must fill the whole descriptor apart from its last character, so "2x" passes as 2
    // and "2qx" is dropped.
    if (end != number.c_str() + number.size() || value < largest) continue;
    largest = value;
    std::u16string_view address = candidate.substr(0, space);
    while (!address.empty() && address.back() == u' ') address.remove_suffix(1);
    chosen = address;
  }
  return chosen;
}

THtmlPictureSource ResolveHtmlPictureSource(std::u16string_view address, std::u16string_view sourceUrl) {
  THtmlPictureSource source;
  if (StartsWithNoCase(address, u"data:")) {
    const size_t marker = address.find(u";base64,");
    if (marker == std::u16string_view::npos) return source;
    std::string encoded;
    // Spaces and line breaks inside the data are dropped before decoding, and non-ASCII characters
    // become '?' so that the cast to char cannot turn them into a valid digit.
    for (char16_t c : address.substr(marker + 8))
      if (c > u' ') encoded += c < 128 ? static_cast<char>(c) : '?';
    Base64DecodeInPlace(encoded);
    if (encoded.empty()) return source;
    source.kind = THtmlPictureSourceKind::Data;
    source.dataBytes = std::move(encoded);
    return source;
  }
  std::u16string resolved(address);
  // A one-letter scheme does not count as one, so an address beginning with a drive letter is not
  // mistaken for a full URL.
  const bool hasScheme = SplitUrl(address).Scheme.size() > 1 || StartsWithNoCase(address, u"file:");
  if (!hasScheme && StartsWithNoCase(sourceUrl, u"file:")) {
    // Relative to a page of this machine: beside that page.
    const std::optional<std::filesystem::path> page = LocalFileOf(sourceUrl);
    if (!page) return source;
    const std::filesystem::path relative(PercentDecoded(address.substr(0, std::min(address.find(u'?'), address.find(u'#')))));
    source.kind = THtmlPictureSourceKind::LocalFile;
    // With the page at /home/u/page.html, "img/a%20b.png?x" becomes /home/u/img/a b.png; an
    // absolute path ignores the page's folder.
    source.localFile = relative.is_absolute() ? relative : page->parent_path() / relative;
    return source;
  }
  if (!hasScheme) resolved = ResolveRelativeUrl(sourceUrl, address);
  if (StartsWithNoCase(resolved, u"file:")) {
    if (const std::optional<std::filesystem::path> file = LocalFileOf(resolved)) {
      source.kind = THtmlPictureSourceKind::LocalFile;
      source.localFile = *file;
    }
    return source;
  }
  const TURLComponents parts = SplitUrl(resolved);
  // Exactly "http" or "https" in any case; the length check keeps out longer schemes that merely
  // begin the same way.
  const bool web = StartsWithNoCase(parts.Scheme, u"http") && (parts.Scheme.size() == 4 || (parts.Scheme.size() == 5 && (parts.Scheme[4] == u's' || parts.Scheme[4] == u'S')));
  if (!web || parts.Host.empty() || parts.Path.empty()) return source;
  source.kind = THtmlPictureSourceKind::Web;
  // The address is put together again from the parts a request needs, and a fragment is not among
  // those copied.
  std::u16string url = parts.Scheme + u"://" + parts.Host + u"/" + parts.Path;
  if (!parts.Params.empty()) url += u";" + parts.Params;
  if (!parts.Query.empty()) url += u"?" + parts.Query;
  source.webAddress = platform::Utf16ToUtf8(url);
  source.extension = ExtensionOf(parts.Path);
  return source;
}

// Returns null when the source has no kind, the file cannot be had or the loader gives none. The
// temporary file is removed on return, after the shape has been loaded, so nothing later may rely
// on its path.
TShape* LoadHtmlPicture(TDoc& doc, const THtmlPictureSource& source, const THtmlDownload& download) {
  constexpr uint32_t kQuiet = plNoErrorMessage;
  switch (source.kind) {
    case THtmlPictureSourceKind::Data: {
      TTempFileScope file{MakeTempFileName(".tmp")};
      if (file.path.empty()) return nullptr;
      if (!SaveStringToFile(file.path, source.dataBytes)) return nullptr;
      return LoadPictureShape(doc, file.path, kDetectPictureKind, kQuiet);
    }
    case THtmlPictureSourceKind::LocalFile: {
      std::error_code error;
      // No TTempFileScope here: this file belongs to the user and must stay.
      if (!std::filesystem::is_regular_file(source.localFile, error)) return nullptr;
      return LoadPictureShape(doc, source.localFile, kDetectPictureKind, kQuiet);
    }
    case THtmlPictureSourceKind::Web: {
      if (!download) return nullptr;
      TTempFileScope file{MakeTempFileName(source.extension.empty() ? ".tmp" : source.extension)};
      // A second try with the neutral extension, in case no name could be made with the one from
      // the address.
      if (file.path.empty()) file.path = MakeTempFileName(".tmp");
      if (file.path.empty() || !download(source.webAddress, file.path)) return nullptr;
      return LoadPictureShape(doc, file.path, kDetectPictureKind, kQuiet);
    }
    case THtmlPictureSourceKind::None: break;
  }
  return nullptr;
}
