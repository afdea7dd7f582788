/*
 * Turns document text into UTF-8 HTML pieces in two layers: a private escaper replaces the markup
 * characters, and the public functions prepare the input and choose whether double quotes are
 * replaced as well. URLs take a byte loop of their own because they need percent-encoding, and
 * link targets are judged by the scheme before their first colon. No state is kept between calls.
 */
#include "formats/html/HtmlEscaping.h"

#include <array>
#include <cstdio>

#include "platform/Utf.h"

namespace {

// Markup characters as entities; double quotes too where the text goes into an attribute.
std::string EscapeMarkup(std::string_view utf8, bool quotes) {
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (quotes) {
          out += "&quot;";
          break;
        }
        [[fallthrough]];
      default: out += c;
    }
  }
  return out;
}

}  // namespace

// Only A to Z are folded, by adding 32, so a capital in the prefix itself would never match.
bool StartsWithNoCase(std::u16string_view text, std::u16string_view lowerPrefix) {
  if (text.size() < lowerPrefix.size()) return false;
  for (size_t i = 0; i < lowerPrefix.size(); ++i) {
    char16_t c = text[i];
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    if (c != lowerPrefix[i]) return false;
  }
  return true;
}

std::u16string DropXmlForbiddenChars(std::u16string_view text) {
  std::u16string kept;
  kept.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') continue;
    if (c == 0xFFFE || c == 0xFFFF) continue;
    if (c >= 0xD800 && c <= 0xDBFF) {
      // A valid surrogate pair is kept whole and its second half skipped; a lead without its trail
      // is dropped by the continue below.
      if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
        kept += c;
        kept += text[++i];
      }
      continue;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) continue;
    kept += c;
  }
  return kept;
}

std::string HtmlEscapeText(std::u16string_view text) {
  std::u16string spaced(text);
  for (size_t i = 0; i + 1 < spaced.size(); ++i) {
    // Looks one character ahead, so the last blank of a run stays breakable: three blanks become
    // U+00A0, U+00A0, blank.
    if (spaced[i] == u' ' && spaced[i + 1] == u' ') spaced[i] = 0x00A0;
  }
  return EscapeMarkup(platform::Utf16ToUtf8(spaced), false);
}

std::string HtmlEscapeAttribute(std::string_view utf8) { return EscapeMarkup(utf8, true); }

std::string HtmlEscapeAttribute(std::u16string_view text) { return HtmlEscapeAttribute(platform::Utf16ToUtf8(text)); }

std::string HtmlUrlAttribute(std::u16string_view url) {
  std::string out;
  // Works on UTF-8 bytes, so "a ü" gives "a%20%C3%BC"; a "%" passes through, which keeps escapes
  // already present from being encoded twice.
  for (unsigned char c : platform::Utf16ToUtf8(url)) {
    if (c == '\\') {
      out += '/';
    } else if (c == '&') {
      out += "&amp;";
    } else if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '`') {
      std::array<char, 4> hex{};
      std::snprintf(hex.data(), hex.size(), "%%%02X", c);
      out += hex.data();
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool IsUnsafeLinkTarget(std::u16string_view target) {
  const size_t colon = target.find(u':');
  if (colon == std::u16string_view::npos) return false;
  std::string scheme;
  for (char16_t c : target.substr(0, colon)) {
    if (c <= 0x20) continue;  // browsers skip blanks, tabs and line breaks inside the scheme
    if (c >= 0x80) return false;
    scheme += static_cast<char>(c >= u'A' && c <= u'Z' ? c + 32 : c);
    // The longest scheme looked for has ten letters, so a longer one cannot match.
    if (scheme.size() > 10) return false;
  }
  return scheme == "javascript" || scheme == "vbscript" || scheme == "data";
}
