#pragma once
// A shown document of plain paragraphs with the find state and scripted answers that the find
// commands work with, and the document read back as text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/model/CaretAttributes.h"
#include "document/model/DocNavigation.h"
#include "document/model/Paragraph.h"
#include "panels/FindReplaceState.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/TextDocument.h"

// Paragraph text as the tests write it: "|" between paragraphs, breaks and objects by code.
inline std::string ShownText(std::u16string_view codes) {
  std::string out;
  for (char16_t c : codes) {
    if (c == 2) continue;  // the paragraph mark ends every paragraph
    if (c == 9) {
      out += "<tab>";
    } else if (c < 32) {
      out += "<" + std::to_string(static_cast<int>(c)) + ">";
    } else {
      out += platform::Utf16ToUtf8(std::u16string(1, c));
    }
  }
  return out;
}

struct TFindDoc {
  // Each text becomes one paragraph; the caret is at the start.
  explicit TFindDoc(const std::vector<std::u16string>& texts) : shown(Paragraphs(texts)) { state.windowVisible = true; }

  static std::vector<TParDescription> Paragraphs(const std::vector<std::u16string>& texts) {
    std::vector<TParDescription> pars;
    for (const std::u16string& text : texts) pars.push_back({Text(text).Mark()});
    return pars;
  }

  TDoc& doc() { return shown.doc(); }

  void Options(const std::u16string& find, const std::u16string& replace, uint8_t optionBits = 0) {
    state.findText = find;
    state.replaceText = replace;
    state.options = TSearchOptions::FromByte(optionBits);
  }

  void PlaceCaret(int32_t par, int32_t ch) {
    doc().caret = At(par, ch);
    doc().Selection().SetRange(par, ch, par, ch);
  }
  void Select(int32_t startPar, int32_t startCh, int32_t endPar, int32_t endCh) {
    doc().Selection().SetRange(startPar, startCh, endPar, endCh);
    doc().caret = At(endPar, endCh);
  }

  std::string DocText() {
    std::string out;
    std::u16string text;
    for (int32_t i = 0; i < doc().ParCount(); ++i) {
      doc().Par(i).BuildText(text);
      out += (i > 0 ? "|" : "") + ShownText(text);
    }
    return out;
  }

  std::string RangeText(const TTextRange& range) {
    std::string out;
    std::u16string text;
    for (int32_t p = range.start.paragraph; p <= range.end.paragraph; ++p) {
      doc().Par(p).BuildText(text);
      const size_t from = p == range.start.paragraph ? static_cast<size_t>(range.start.character) : 0;
      const size_t to = p == range.end.paragraph ? static_cast<size_t>(range.end.character) : text.size();
      if (p > range.start.paragraph) out += "|";
      out += ShownText(std::u16string_view(text).substr(from, to - from));
    }
    return out;
  }

  // The selected ranges as "par:ch-par:ch" joined by spaces.
  std::string Selection() {
    std::string out;
    const TCompoundFragment& selection = doc().Selection();
    for (int32_t i = 0; i < selection.GetCount(); ++i) {
      const TTextRange& r = selection.GetRange(i);
      out += (i > 0 ? " " : "") + std::to_string(r.start.paragraph) + ":" + std::to_string(r.start.character) + "-" +
             std::to_string(r.end.paragraph) + ":" + std::to_string(r.end.character);
    }
    return out;
  }

  // The texts of the prompts asked so far, each shortened to its first line.
  std::vector<std::string> Asked() {
    std::vector<std::string> asked;
    for (const platform::TPrompt& prompt : prompts.Asked()) asked.push_back(prompt.text.substr(0, prompt.text.find('\n')));
    return asked;
  }

  int32_t CharProp(int32_t par, int32_t ch, int slot) {
    TCharProps props;
    ParCharAttrsAt(doc(), par, ch + 1, props);
    return props[static_cast<size_t>(slot)];
  }

  TTextDoc shown;
  TFindReplaceState state;
  platform::TScriptedPrompts prompts;
};

constexpr char kAskOtherEnd[] = "Corvanta has reached one end of the document.";
constexpr char kAskRemainder[] = "Corvanta has finished searching the selection.";
constexpr char kNothingFound[] = "No (other) instance of the search item could be found.";
