/*
 * Splits addresses into parts, puts them together again and judges whether typed text is an
 * address. ResolveRelativeUrl splits both addresses with SplitUrl, fills the gaps of the relative
 * one from the base and joins the result with AssembleUrl. LooksLikeWebAddress combines the
 * smaller text tests. The domain suffixes are shared state: one text, plus a sorted lower-case
 * copy that is built at the first lookup and dropped whenever the text is replaced.
 */
#include "base/Urls.h"

#include <algorithm>
#include <array>
#include <vector>

#include "base/TextFormat.h"

namespace {

// The order of "http" and "https" does not matter, because HasUrlScheme wants the ':' directly
// after the scheme.
constexpr std::array<std::u16string_view, 5> kKnownSchemes = {u"ftp", u"http", u"https", u"mailto", u"file"};

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
  }
  return true;
}

std::u16string LowerAscii(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out) c = AsciiLower(c);
  return out;
}

void ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to) {
  for (size_t pos = text.find(from); pos != std::u16string::npos; pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
}

// Cuts the text at the first `separator` and returns what followed it.
std::u16string CutAt(std::u16string& text, char16_t separator) {
  const size_t pos = text.find(separator);
  if (pos == std::u16string::npos) return {};
  std::u16string tail = text.substr(pos + 1);
  text.resize(pos);
  return tail;
}

// `text` is what callers get and set; `lowered` is derived from it, and empty means not built yet.
struct TSuffixList {
  std::u16string text;
  std::vector<std::u16string> lowered;  // sorted
};

TSuffixList& Suffixes() {
  static TSuffixList list{u"au\rcom\rde\redu\rfr\rgov\rnet\rnz\rorg\rtv\ruk", {}};
  return list;
}

const std::vector<std::u16string>& LoweredSuffixes() {
  TSuffixList& list = Suffixes();
  if (list.lowered.empty() && !list.text.empty()) {
    std::u16string_view rest = list.text;
    while (!rest.empty()) {
      // Empty items, as from two carriage returns in a row or one at the end, are skipped.
      const size_t cr = rest.find(u'\r');
      const std::u16string_view item = rest.substr(0, cr);
      if (!item.empty()) list.lowered.push_back(LowerAscii(item));
      rest = cr == std::u16string_view::npos ? std::u16string_view() : rest.substr(cr + 1);
    }
    // HasKnownDomainSuffix uses a binary search, which needs this order.
    std::ranges::sort(list.lowered);
  }
  return list.lowered;
}

// Removes "./" and "../" segments from a merged path.
void RemoveDotSegments(std::u16string& path, bool hasHost) {
  while (path.starts_with(u"./")) path.erase(0, 2);
  ReplaceAll(path, u"/./", u"/");
  if (path == u".") {
    path.clear();
  } else if (path.ends_with(u"/.")) {
    // Only the dot goes: "a/." becomes "a/", still a folder.
    path.pop_back();
  }
  // Each pass removes one ".." with the segment before it: in "a/b/../c" the match is at 3 and the
  // segment starts at 2, so five characters go and "a/c" stays. The search starts over because a
  // removal can bring the next "/../" up against an earlier segment, as in "a/b/../../c".
  for (size_t pos = path.find(u"/../"); pos != std::u16string::npos; pos = path.find(u"/../")) {
    // At position 0 there is no segment before the match, and pos - 1 would wrap around.
    const size_t segmentStart = pos == 0 ? 0 : path.rfind(u'/', pos - 1);
    const size_t from = segmentStart == std::u16string::npos || pos == 0 ? 0 : segmentStart + 1;
    path.erase(from, pos + 4 - from);
    // AssembleUrl writes nothing for an empty path, so the root of a host is kept as "/".
    if (path.empty() && hasHost) path = u"/";
  }
  // A closing ".." has no slash after it, so the loop above misses it. "a/b/.." becomes "a/", with
  // the slash kept.
  if (path.ends_with(u"/..")) {
    const size_t pos = path.size() - 3;
    const size_t segmentStart = pos == 0 ? std::u16string::npos : path.rfind(u'/', pos - 1);
    path.erase(segmentStart == std::u16string::npos ? 0 : segmentStart + 1);
  }
  while (path.starts_with(u"../")) path.erase(0, 3);
}

std::u16string AssembleUrl(const TURLComponents& parts) {
  std::u16string out;
  if (!parts.Scheme.empty()) out += parts.Scheme + u':';
  if (!parts.Host.empty()) out += u"//" + parts.Host;
  // A path of "/" already is the slash; the general case below would write two.
  if (parts.Path == u"/") {
    out += u'/';
  } else if (!parts.Path.empty()) {
    out += u'/' + parts.Path;
  }
  if (!parts.Params.empty()) out += u';' + parts.Params;
  if (!parts.Query.empty()) out += u'?' + parts.Query;
  if (!parts.Fragment.empty()) out += u'#' + parts.Fragment;
  return out;
}

}  // namespace

TURLComponents SplitUrl(std::u16string_view address) {
  std::u16string text(address);
  ReplaceAll(text, u"///", u"//");
  text = TrimBlanks(text);
  TURLComponents parts;
  // Tested before the schemes; no known scheme is one letter long, so the two cannot be confused.
  if (text.size() >= 2 && text[1] == u':') {
    parts.Scheme = text.substr(0, 1);  // a drive letter
    text.erase(0, 2);
  } else {
    // An address without a scheme but with a host counts as http.
    if (text.starts_with(u"//")) text.insert(0, u"http:");
    for (std::u16string_view scheme : kKnownSchemes) {
      if (!HasUrlScheme(text, scheme)) continue;
      // The scheme keeps the case it was typed in; the extra character erased below is its ':'.
      parts.Scheme = text.substr(0, scheme.size());
      text.erase(0, scheme.size() + 1);
      if (scheme == u"file") {
        parts.IsFile = true;
        std::ranges::replace(text, u'\\', u'/');
      }
      break;
    }
  }
  // The order of the cuts matters: a '?' or ';' behind the '#' belongs to the fragment, and a ';'
  // behind the '?' to the query. "a;p?q#f?x" gives the fragment "f?x", the query "q", the params
  // "p" and the path "a".
  parts.Fragment = CutAt(text, u'#');
  parts.Query = CutAt(text, u'?');
  parts.Params = CutAt(text, u';');
  // Query and fragment are gone by now, so a "//" inside them is not taken for the start of a
  // host.
  if (const size_t slashes = text.find(u"//"); slashes != std::u16string::npos) {
    const size_t hostEnd = text.find(u'/', slashes + 2);
    parts.Host = text.substr(slashes + 2, hostEnd == std::u16string::npos ? std::u16string::npos : hostEnd - slashes - 2);
    // The slash after the host stays in the text and marks the path as absolute just below.
    text.erase(slashes, 2 + parts.Host.size());
  }
  if (text.starts_with(u'/')) {
    parts.AbsolutePath = true;
    text.erase(0, 1);
  }
  parts.Path = std::move(text);
  return parts;
}

std::u16string ResolveRelativeUrl(std::u16string_view base, std::u16string_view relative, TURLComponents* components) {
  const std::u16string baseText = TrimBlanks(base);
  const std::u16string relativeText = TrimBlanks(relative);
  TURLComponents parts = SplitUrl(relativeText);
  // For results that need no merging: the text is returned as it is and split only when the caller
  // wants the parts.
  const auto early = [components](const std::u16string& result) {
    if (components) *components = SplitUrl(result);
    return result;
  };
  if (baseText.empty()) return early(relativeText);
  if (relativeText.empty()) return early(baseText);
  if (!parts.Scheme.empty()) return early(relativeText);

  const TURLComponents baseParts = SplitUrl(baseText);
  parts.Scheme = baseParts.Scheme;
  parts.IsFile = baseParts.IsFile;
  if (parts.Host.empty()) parts.Host = baseParts.Host;
  if (!parts.AbsolutePath) {
    if (!parts.Path.empty()) {
      // The last segment of the base is dropped: "a/b/c.htm" gives the folder "a/b/", and with
      // "../d.htm" the merged "a/b/../d.htm" shrinks to "a/d.htm".
      const size_t lastSlash = baseParts.Path.rfind(u'/');
      const std::u16string folder =
          lastSlash == std::u16string::npos ? std::u16string() : baseParts.Path.substr(0, lastSlash + 1);
      parts.Path = folder + parts.Path;
      RemoveDotSegments(parts.Path, !parts.Host.empty());
    } else {
      // Without a path of its own the address stays on the base's document. "?x=1" replaces only
      // the query, while "#top" keeps params and query as well. The base's fragment is not taken
      // over.
      parts.Path = baseParts.Path;
      if (parts.Params.empty()) {
        parts.Params = baseParts.Params;
        if (parts.Query.empty()) parts.Query = baseParts.Query;
      }
    }
  }
  std::u16string result = AssembleUrl(parts);
  // The parts may be moved away only now that the result has been assembled from them.
  if (components) *components = std::move(parts);
  return result;
}

bool HasUrlScheme(std::u16string_view text, std::u16string_view scheme) {
  // The length is checked before the character after the scheme is read.
  return StartsWithNoCase(text, scheme) && text.size() > scheme.size() && text[scheme.size()] == u':';
}

bool HasKnownUrlScheme(std::u16string_view text) {
  // Neither a dot nor a ':' is required here; LooksLikeWebAddress asks for the dot separately.
  if (StartsWithNoCase(text, u"www")) return true;
  return std::ranges::any_of(kKnownSchemes, [text](std::u16string_view scheme) { return HasUrlScheme(text, scheme); });
}

// "x.com" and "v1.5" pass, "e.g." does not. A dot at the very end is not looked at, since nothing
// follows it.
bool HasDomainLikeDot(std::u16string_view text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'.') continue;
    if (IsDigit(text[i + 1])) return true;
    if (i + 2 < text.size() && IsAsciiLetter(text[i + 1]) && IsAsciiLetter(text[i + 2])) return true;
  }
  return false;
}

bool HasKnownDomainSuffix(std::u16string_view text) {
  const size_t dot = text.rfind(u'.');
  if (dot == std::u16string_view::npos || dot + 1 == text.size()) return false;
  // Everything behind the last dot is compared, so "example.com/page" does not match here.
  const std::u16string_view extension = text.substr(dot + 1);
  // "SETUP.COM" is turned down, whereas "setup.Com" is lowered and found. An extension without
  // letters does not count as capitals.
  const bool capitalsOnly = std::ranges::none_of(extension, [](char16_t c) { return c >= u'a' && c <= u'z'; }) &&
                            std::ranges::any_of(extension, [](char16_t c) { return c >= u'A' && c <= u'Z'; });
  if (capitalsOnly) return false;
  return std::ranges::binary_search(LoweredSuffixes(), LowerAscii(extension));
}

bool LooksLikeWebAddress(std::u16string_view text) {
  if (text.empty() || !HasDomainLikeDot(text)) return false;
  return HasKnownUrlScheme(text) || text.find(u'@') != std::u16string_view::npos || HasKnownDomainSuffix(text);
}

std::u16string EnsureUrlScheme(std::u16string_view text) {
  // Text beginning with "www" counts as known too and comes back without a scheme.
  if (HasKnownUrlScheme(text)) return std::u16string(text);
  return u"http://" + std::u16string(text);
}

// The reference is to the shared text itself, so it shows the new list after
// SetKnownDomainSuffixes.
const std::u16string& KnownDomainSuffixes() { return Suffixes().text; }

void SetKnownDomainSuffixes(std::u16string_view list) {
  Suffixes().text = std::u16string(list);
  // Without this, lookups would go on using the old suffixes; the empty list makes LoweredSuffixes
  // build it again.
  Suffixes().lowered.clear();
}
