#pragma once
// A paragraph's laid-out lines as golden text for tests: per line its content offset and length,
// first character and count, positions (layout units), metrics, height, top and flags.

#include <cstdio>
#include <string>
#include <vector>

#include "document/model/Line.h"
#include "document/model/Paragraph.h"

inline std::string DumpLine(const TLine& line) {
  char head[256];
  std::snprintf(head, sizeof head, "#%d row %d: bytes %d+%d chars %d+%d asc %d tasc %d desc %d height %d top %d limit %d flags 0x%x\n  x",
                line.Index, line.VisualLine, line.ContentOffset, line.ContentLength, line.FirstChar, line.CharCount,
                line.Ascent, line.TextAscent, line.Descent, line.Height, line.Top, line.RightLimit, line.Flags);
  std::string out = head;
  for (const int32_t x : line.Positions) out += " " + std::to_string(x);
  return out + "\n";
}

inline std::string DumpParLines(TPar& par) {
  std::string out;
  for (const TLine* line : par.Lines()) out += DumpLine(*line);
  return out;
}

// The characters each line covers, marks as ¶ and other codes below U+0020 as <n>.
inline std::vector<std::string> LineTexts(TPar& par) {
  std::vector<std::string> out;
  std::u16string text;
  par.BuildText(text);
  for (const TLine* line : par.Lines()) {
    std::string s;
    for (int32_t i = line->FirstChar; i < line->FirstChar + line->CharCount && i < static_cast<int32_t>(text.size()); ++i) {
      const char16_t c = text[static_cast<size_t>(i)];
      if (c == 2) s += "¶";
      else if (c < 0x20) s += "<" + std::to_string(c) + ">";
      else if (c < 0x80) s += static_cast<char>(c);
      else s += "\\u" + std::to_string(c);
    }
    out.push_back(s);
  }
  return out;
}
