/*
 * Converts two-sided settings to a three-digit code and keeps such codes per printer in a flat
 * list of lines. Names sit at even indexes with their code right after, and the lookups step by
 * two and rely on that pairing.
 */
#include "dialogs/print/DuplexSettings.h"

#include "base/TextFormat.h"

std::string EncodeDuplexSettings(const TDuplexSettings& settings) {
  // Only the low two bits of the paper handling are kept, so 6 is written as '2'.
  return {static_cast<char>('0' + static_cast<int>(settings.kind)), static_cast<char>('0' + static_cast<int>(settings.binding)),
          static_cast<char>('0' + (settings.paperHandling & 3))};
}

TDuplexSettings DecodeDuplexSettings(std::string_view code) {
  if (code.size() < 3) code = "000";
  auto digit = [&](size_t i, int max) {
    const int value = code[i] - '0';
    // Each digit falls back to 0 by itself: "129" reads as kind 1, binding 0 and paper handling 0.
    return value >= 0 && value <= max ? value : 0;
  };
  TDuplexSettings settings;
  settings.kind = static_cast<TPrinterKind>(digit(0, 1));
  settings.binding = static_cast<TBinding>(digit(1, 1));
  settings.paperHandling = static_cast<uint8_t>(digit(2, 3));
  return settings;
}

TPrinterDuplexList TPrinterDuplexList::FromSetting(std::string_view stored) {
  TPrinterDuplexList list;
  const std::string text = BarsToLineBreaks(stored);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    list.m_lines.push_back(text.substr(start, end - start));
    // Steps over the line break; after the last line this passes the end of the text and stops the
    // loop. Empty lines in between are kept, so they count in the pairing.
    start = end + 2;
  }
  // A name without its code is dropped, so the pairs stay aligned.
  if (list.m_lines.size() % 2 != 0) list.m_lines.pop_back();
  return list;
}

std::string TPrinterDuplexList::ToSetting() const {
  std::string text;
  for (size_t i = 0; i < m_lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += m_lines[i];
  }
  return EncodeMultiLineA(text);
}

std::optional<TDuplexSettings> TPrinterDuplexList::Find(std::string_view printer) const {
  for (size_t i = 0; i + 1 < m_lines.size(); i += 2)
    if (m_lines[i] == printer) return DecodeDuplexSettings(m_lines[i + 1]);
  return std::nullopt;
}

// The old pair is removed before the new one goes in front, so setting a listed printer again
// doesn't lengthen the list.
void TPrinterDuplexList::Set(std::string_view printer, const TDuplexSettings& settings) {
  for (size_t i = 0; i + 1 < m_lines.size(); i += 2)
    if (m_lines[i] == printer) {
      m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i), m_lines.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      break;
    }
  m_lines.insert(m_lines.begin(), {std::string(printer), EncodeDuplexSettings(settings)});
}
