/*
 * Fits pasted text to the formatting of the place it went to. CapturePasteDestination has to run
 * before the insertion, while the position still shows the destination's own formatting;
 * AdaptPastedFormatting then applies it to the pasted range. Pictures take the typing attributes
 * whole, while prepared text gets a merge of pasted and destination values.
 */
#include "document/ops/PastedFormatAdaptation.h"

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/ops/DocumentImport.h"
#include "document/ops/FormatRecording.h"

namespace {

// The destination's value where the rule asks for it, else unset so that the pasted one stays.
TParFormat MergedParFormat(const TParFormat& pasted, const TParFormat& destination) {
  TParFormat merged = AllUnsetParFormat();
  const TParFormat& defaults = DefaultParFormat();
  for (int n = 0; n < kParPropCount; ++n) {
    // Style, tab table and table membership stay unset, so the pasted paragraphs keep their own.
    if (n == ppStyle || n == ppTabTable || n == ppInTable) continue;
    const bool pastedIsDefault = GetParProp(pasted, n) == GetParProp(defaults, n);
    const bool spacingOrIndent = n == ppFirstIndent || n == ppLeftIndent || n == ppLineSpacing || n == ppLineSpacingMode;
    // The two groups follow opposite rules. A pasted left indent that differs from the default
    // gives way to the destination's, while any other property gives way only if it equals the
    // default.
    if (spacingOrIndent ? !pastedIsDefault : pastedIsDefault) CopyParProp(merged, n, destination);
  }
  return merged;
}

TCharProps MergedCharProps(const TCharProps& pasted, const TCharProps& destination) {
  TCharProps merged;
  merged.fill(kUnsetProp);
  const TCharProps& defaults = DefaultCharProps();
  for (int n = 0; n < kCharPropCount; ++n) {
    const auto slot = static_cast<size_t>(n);
    if (n == cpFont) {
      const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(destination[slot]));
      // A symbol font at the destination is not taken over, as it would show the pasted letters as
      // symbols.
      if (!(ProgramEditFlags & kEditFlagKeepPastedFont) && !(font && font->IsSymbol)) merged[slot] = destination[slot];
    } else if (n == cpSize || n == cpLanguage || pasted[slot] == defaults[slot]) {
      merged[slot] = destination[slot];
    }
  }
  return merged;
}

// The range with an end at a paragraph start moved back to the end of the paragraph before.
TTextRange PastedPart(TDoc& doc, TTextRange range) {
  // A range from paragraph 3 to the start of paragraph 6 ends in paragraph 5 instead; with 12
  // characters there, at character 11.
  if (range.end.character == 0 && range.end.paragraph > range.start.paragraph) {
    const int32_t before = range.end.paragraph - 1;
    range.end = TextPosAt(before, std::max(0, doc.Par(before).CharCount() - 1));
  }
  return range;
}

}  // namespace

TPasteDestinationFormat CapturePasteDestination(TDoc& doc, const TTextPos& at) {
  return {doc.Par(at.paragraph).Format(), TypingAttributesAt(doc, at)};
}

void AdaptPastedFormatting(TDoc& doc, const TTextRange& pasted, const TPasteDestinationFormat& destination,
                           bool picture) {
  const bool prepared = (ProgramEditFlags & kEditFlagPreparedInsertion) && !(ProgramEditFlags & kEditFlagNoFormatAdaptation);
  // Ordinary text leaves here with its formatting as pasted; a picture goes on whatever the flags
  // say.
  if (IsRangeEmpty(pasted) || (!picture && !prepared)) return;
  TPostActions& post = doc.CurrentPostActions();
  // The selection and caret to be set after the operation are saved, so that the formatting calls
  // cannot displace them.
  const TFragmentPtr selection = CloneCompoundFragment(*post.selection);
  const TTextPos caret = post.caret;
  // A paragraph the paste ends at the start of holds none of it.
  const TTextRange characters = PastedPart(doc, pasted);
  if (picture) {
    FormatCharacterRange(doc, characters, destination.typing);
  } else {
    // Text within one paragraph leaves that paragraph's format alone. The test uses the full
    // range, because a single pasted paragraph with its mark no longer spans two once the end is
    // moved back.
    if (pasted.end.paragraph > pasted.start.paragraph) {
      TParFormat common;
      GetCommonParFormat(doc, characters, common);
      FormatParagraphs(doc, nullptr, &characters, MergedParFormat(common, destination.par));
    }
    TCharProps common;
    GetCommonCharFormat(doc, characters, common);
    FormatCharacterRange(doc, characters, MergedCharProps(common, destination.typing));
  }
  post.selection->Assign(*selection);
  post.caret = caret;
}
