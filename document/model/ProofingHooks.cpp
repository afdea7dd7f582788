#include "document/model/ProofingHooks.h"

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

void TProofingHooks::CountWords(TDoc& doc, int32_t& words, int32_t& characters) {
  words = 0;
  characters = 0;
  std::u16string text;
  for (int32_t p = 0; p < doc.StoryParCount(TStory::Main); ++p) {
    doc.Par(p).BuildText(text);
    bool inWord = false;
    for (const char16_t c : text) {
      if (c == scParagraphMark) continue;
      ++characters;
      const bool blank = c == u' ' || c == u'\t' || c == 0xA0 || c < 0x20;
      if (!blank && !inWord) ++words;
      inWord = !blank;
    }
  }
}
