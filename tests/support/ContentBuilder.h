#pragma once
// Builds paragraph content streams for tests and prints them back in a readable form:
// text runs as they are, tokens as <tag:value> (<mark> for the paragraph mark).

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/ContentToken.h"
#include "base/Memory.h"
#include "document/model/Paragraph.h"

class TContentBuilder {
 public:
  TContentBuilder() = default;
  TContentBuilder(const TContentBuilder& other) { m_content.Assign(other.m_content); }

  TContentBuilder& Text(std::u16string_view text) {
    m_content.AppendText(text);
    return *this;
  }
  TContentBuilder& Token(uint8_t tag, int32_t value) {
    AppendContentToken(m_content, tag, value);
    return *this;
  }
  TContentBuilder& Mark() { return Token(ttSpecialChar, scParagraphMark); }
  TContentBuilder& Start(THandle object) { return Token(ttFieldStart, static_cast<int32_t>(object)); }
  TContentBuilder& End(THandle object) { return Token(ttFieldEnd, static_cast<int32_t>(object)); }

  const TMemory& Memory() const { return m_content; }

  // Puts the content into the paragraph through the outside-content check.
  void Into(TPar& par) const {
    if (par.SetOutsideContent(m_content.Data(), m_content.Length()) != TParContentError::None)
      throw std::runtime_error("test content refused");
  }

 private:
  TMemory m_content;
};

// How DescribeContent writes a token other than a paragraph mark; empty: "<tag:value>".
using TTokenDescriber = std::function<std::string(const TContentToken&)>;

inline std::string DescribeContent(const TMemory& content, const TTokenDescriber& describeToken = {}) {
  std::string out;
  TContentWalker walker(content.Data(), content.Length());
  TContentItem item;
  while (walker.Next(item)) {
    if (!item.isToken) {
      for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2) {
        const char16_t unit = ReadTextUnit(content.Data(), offset);
        out += unit < 0x80 ? std::string(1, static_cast<char>(unit)) : "\\u" + std::to_string(unit);
      }
    } else if (item.token.tag == ttSpecialChar && item.token.value == scParagraphMark) {
      out += "<mark>";
    } else if (describeToken) {
      out += describeToken(item.token);
    } else {
      out += "<" + std::to_string(item.token.tag) + ":" + std::to_string(item.token.value) + ">";
    }
  }
  if (walker.Offset() != content.Length()) out += "<cut>";
  return out;
}
