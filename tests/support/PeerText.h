#pragma once
// Comparing the text we read with the text other programs print for the same file: blanks of
// every kind collapsed, each paragraph as the user reads it, found in order in the tool's text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "platform/Utf.h"

namespace testsupport {

// Blanks of every kind collapsed to one space, as the tools lay text out their own ways.
inline std::string Collapsed(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // U+00A0 in UTF-8.
    const bool noBreakSpace = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0;
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '|' || c == '\f' || noBreakSpace;
    if (noBreakSpace) ++i;
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

inline std::string Trimmed(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The text of each paragraph of a story as the user reads it: no marks, blanks collapsed.
inline std::vector<std::string> ParagraphTexts(const TDoc& doc, TStory story) {
  std::vector<std::string> texts;
  if (doc.StoryParCount(story) == 0) return texts;
  for (int32_t i = doc.StoryFirstPar(story); i <= doc.StoryLastPar(story); ++i) {
    std::u16string text;
    doc.Par(i).BuildText(text);
    std::u16string shown;
    for (char16_t c : text) shown += c < 32 || c == u'\u00A0' ? u' ' : c;
    const std::string collapsed = Trimmed(Collapsed(platform::Utf16ToUtf8(shown)));
    if (!collapsed.empty()) texts.push_back(collapsed);
  }
  return texts;
}

// Every paragraph we read is found, in order, in the tool's text.
inline void ExpectParagraphsIn(const std::vector<std::string>& paragraphs, const std::string& text, const std::string& tool) {
  size_t at = 0;
  for (const std::string& paragraph : paragraphs) {
    const size_t found = text.find(Trimmed(paragraph), at);
    EXPECT_NE(found, std::string::npos) << tool << " lacks \"" << paragraph << "\" after position " << at << " of\n" << text;
    if (found != std::string::npos) at = found + Trimmed(paragraph).size();
  }
}

}  // namespace testsupport
