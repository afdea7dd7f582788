// "Find what" and "Replace with" texts are typed by users and kept in saved searches: any text
// must compile or be refused with its message, and a compiled pattern must run over a document
// without a crash, a read out of bounds or a search that never ends (the matcher has a budget).
// The first byte chooses wildcards and the replacement rules, the rest is UTF-16 text.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "panels/SearchEngine.h"

namespace {

// Two paragraphs of words, a table cell and a note.
TDoc& SmallDocument() {
  static std::unique_ptr<TDoc> doc = [] {
    auto made = CreateWindowlessDocument();
    const std::u16string texts[] = {u"Smith, John; Doe, Jane. aaa bbb", u"x\u00ADy caf\u00E9 12-34 \u201Cq\u201D", u"cell",
                                    u"note text"};
    for (int i = 0; i < 4; ++i) {
      std::unique_ptr<TPar> par = NewPar(*made);
      par->Format() = DefaultParFormat();
      if (i == 2) SetParProp(par->Format(), ppInTable, 1);
      par->AppendText(texts[i]);
      par->AppendToken(ttSpecialChar, i == 2 ? 4 : scParagraphMark);
      made->InsertPar(i, std::move(par), i == 3 ? TStory::Footnotes : TStory::Main);
    }
    return made;
  }();
  return *doc;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const uint8_t mode = data[0];
  std::u16string text;
  for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
  TSearchPatternInput input;
  input.text = text;
  input.wildcards = (mode & 1) ? TWildcards::On : TWildcards::Off;
  input.wholeWords = (mode & 2) != 0;
  TToken find;
  if (!CompileSearchPattern(find, input)) return 0;
  // The same text as a replacement of itself.
  TToken replace;
  TSearchPatternInput replacement = input;
  replacement.use = TPatternUse::Replace;
  replacement.findRoot = &find;
  (void)CompileSearchPattern(replace, replacement);

  TSearchRequest request;
  request.doc = &SmallDocument();
  request.root = &find;
  request.options = TSearchOptions::FromByte(mode >> 2);
  request.attemptBudget = 20'000;
  if (request.options.backward) request.start = TextPosAt(SmallDocument().ParCount() - 1, 0);
  for (int found = 0; found < 50; ++found) {
    const TSearchResult result = SearchRange(request);
    if (!result.found) break;
    if (request.options.backward) {
      request.limit = result.complete.start;
      request.start = result.complete.start;
      --request.start.character;
    } else {
      request.start = result.complete.end;
    }
  }
  return 0;
}
