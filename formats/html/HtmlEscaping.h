#pragma once
// How document texts become HTML: text content, attribute values, URLs and link
// targets. Every text of a document that reaches the page goes through one of
// these, so no name, address or tip can end an attribute or add an element.

#include <string>
#include <string_view>

// Text content in UTF-8: a blank followed by another blank becomes U+00A0 (so
// runs of blanks keep their width), and "&", "<", ">" become entities; double
// quotes stay as they are.
std::string HtmlEscapeText(std::u16string_view text);
// The text without the characters XML 1.0 forbids (controls but tab, line feed and carriage
// return, lone surrogates, U+FFFE and U+FFFF), so that it stays well-formed in XHTML.
std::u16string DropXmlForbiddenChars(std::u16string_view text);
// An attribute value for double quotes in UTF-8: "&", "<", ">" and the double
// quote as entities.
std::string HtmlEscapeAttribute(std::u16string_view text);
std::string HtmlEscapeAttribute(std::string_view utf8);
// A URL in UTF-8 for an href or src: backslashes become "/", blanks, quotes,
// angle brackets, control characters and non-ASCII bytes are percent-encoded;
// "&" becomes "&amp;".
std::string HtmlUrlAttribute(std::u16string_view url);
// Whether the text begins with the lower-case ASCII prefix, letter case ignored ("WWW." for "www.").
bool StartsWithNoCase(std::u16string_view text, std::u16string_view lowerPrefix);
// Targets that run code or carry content of their own: "javascript:",
// "vbscript:", "data:" (letter case, blanks and control characters before the
// colon ignored, as browsers do).
bool IsUnsafeLinkTarget(std::u16string_view target);
