#pragma once
// Writes hyperlink-box markup as the formatting reports spell it: "{n}" in a format stands for the
// character with code n, and "%d" / "%s" take the arguments in order. Arguments from the document
// (names, descriptions) go in as plain text, their control characters made spaces, so a name can
// never open a link or change the report's markup; pieces the report builds itself go in as
// markup.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

struct TMarkupArg {
  TMarkupArg(std::string value) : text(std::move(value)) {}  // NOLINT: plain text by default
  TMarkupArg(const char* value) : text(value) {}              // NOLINT
  std::string text;
  bool markup = false;
};
// An argument already written in the "{n}" notation.
TMarkupArg Marked(std::string text);
// The "{n}" codes of the text as characters.
std::string MarkupText(std::string_view text);

class TRevealMarkup {
 public:
  explicit TRevealMarkup(std::string& out) : m_out(out) {}
  void Raw(std::string_view text) { m_out += MarkupText(text); }
  void Format(std::string_view format, std::initializer_list<TMarkupArg> args);
  // The check box link: {1}{2}id{3}{8 or 9}{1}.
  void CheckBox(int32_t id, bool checked);
  // "{160}{1}{2}a:b{3}{4}hint{4}{18}image{18}{1}".
  void IconLink(int32_t action, uint32_t object, const std::string& hint, int image);
  // The expand box link and the bold plain link of the category's name.
  void CategoryHeader(int category, std::string_view name, bool expanded);

 private:
  std::string& m_out;
};
