/*
 * Appends report markup to a string the caller owns. Format splits its template at the
 * placeholders: template text and arguments made with Marked have their "{n}" codes turned into
 * characters, while other arguments only pass through PlainText. The link writers are fixed
 * templates over Format.
 */
#include "panels/RevealMarkup.h"

#include <charconv>

namespace {

// The unsigned cast keeps UTF-8 bytes from 0x80 up, which would compare as negative where char is
// signed.
std::string PlainText(std::string_view text) {
  std::string plain(text);
  for (char& c : plain)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return plain;
}

// UTF-8 of a code below 0x800.
void AppendCode(std::string& out, unsigned code) {
  // Code 160 takes the two-byte branch and becomes 0xC2 0xA0.
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

TMarkupArg Marked(std::string text) {
  TMarkupArg arg(std::move(text));
  arg.markup = true;
  return arg;
}

std::string MarkupText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '{') {
      const size_t close = text.find('}', i);
      unsigned code = 0;
      if (close != std::string_view::npos && close > i + 1) {
        const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + close, code);
        // The braces must hold nothing but a decimal number below 0x800; otherwise the brace is
        // copied as ordinary text.
        if (error == std::errc() && end == text.data() + close && code < 0x800) {
          AppendCode(out, code);
          i = close;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

void TRevealMarkup::Format(std::string_view format, std::initializer_list<TMarkupArg> args) {
  auto next = args.begin();
  size_t from = 0;
  for (size_t i = 0; i + 1 < format.size(); ++i) {
    // Once the arguments run out, further placeholders stay in the output as written.
    if (format[i] != '%' || (format[i + 1] != 'd' && format[i + 1] != 's') || next == args.end()) continue;
    m_out += MarkupText(format.substr(from, i - from));
    m_out += next->markup ? MarkupText(next->text) : PlainText(next->text);
    ++next;
    from = i + 2;
    ++i;
  }
  m_out += MarkupText(format.substr(from));
}

void TRevealMarkup::CheckBox(int32_t id, bool checked) {
  Format(checked ? "{1}{2}%d{3}{9}{1}" : "{1}{2}%d{3}{8}{1}", {std::to_string(id)});
}

void TRevealMarkup::IconLink(int32_t action, uint32_t object, const std::string& hint, int image) {
  Format("{160}{1}{2}%d:%d{3}{4}%s{4}{18}%d{18}{1}",
         {std::to_string(action), std::to_string(object), hint, std::to_string(image)});
}

void TRevealMarkup::CategoryHeader(int category, std::string_view name, bool expanded) {
  Format(expanded ? "{1}{2}%d{3}{6}{1}" : "{1}{2}%d{3}{7}{1}", {std::to_string(category)});
  Format("{12}{5}{2}%d{3}%s", {std::to_string(category), std::string(name)});
  Raw(expanded ? ":{12}{5}" : "{12}{5}");
}
