#include "document/model/ProofingHooks.h"

#include <algorithm>
#include <climits>
#include <string>

#include "base/ContentToken.h"
#include "document/model/Document.h"
#include "document/model/HookSlot.h"
#include "document/model/Paragraph.h"

namespace {
THookSlot<TProofingHooks>& Slot() {
  static THookSlot<TProofingHooks> slot;
  return slot;
}
}  // namespace

TProofingHooks& Proofing() { return Slot().Get(); }

TProofingHooks* SetProofingHooks(TProofingHooks* hooks) { return Slot().Install(hooks); }

TTextCounts& TTextCounts::operator+=(const TTextCounts& other) {
  charsWithoutSpaces += other.charsWithoutSpaces;
  charsWithSpaces += other.charsWithSpaces;
  words += other.words;
  return *this;
}

void TProofingHooks::CountWords(TDoc& doc, int32_t& words, int32_t& characters) {
  TTextCounts total;
  for (int32_t p = 0; p < doc.StoryParCount(TStory::Main); ++p) total += CountParagraph(doc.Par(p), 0, INT32_MAX);
  words = static_cast<int32_t>(total.words);
  characters = static_cast<int32_t>(total.charsWithSpaces);
}

TTextCounts TProofingHooks::CountParagraph(TPar& par, int32_t first, int32_t last) {
  TTextCounts counts;
  std::u16string text;
  par.BuildText(text);
  const auto end = static_cast<size_t>(std::clamp<int64_t>(last, 0, static_cast<int64_t>(text.size())));
  bool inWord = false;
  for (size_t i = static_cast<size_t>(std::max(first, 0)); i < end; ++i) {
    const char16_t c = text[i];
    if (c == scParagraphMark) continue;
    ++counts.charsWithSpaces;
    const bool blank = c == u' ' || c == u'\t' || c == 0xA0 || c < 0x20;
    if (!blank) ++counts.charsWithoutSpaces;
    if (!blank && !inWord) ++counts.words;
    inWord = !blank;
  }
  return counts;
}
