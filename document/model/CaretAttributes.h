#pragma once
// The character properties in effect at a place of the text, the formats a selection has in
// common, and the attributes around the caret: what the next typed character receives (the
// typing attributes) and the characters on either side of the caret.

#include <cstdint>
#include <optional>

#include "base/FormatProps.h"
#include "document/model/TextRange.h"

class TCompoundFragment;
class TDoc;
class TPar;

// The character properties in effect at character i (after the last when i is the count),
// straight from the paragraph's tokens.
void CharPropsAt(const TPar& par, int32_t i, TCharProps& props);

// The properties of the character before the position (of the first character at character 0).
// Unless state flag RawCharAttributes is set, the look of a hyperlink, a SYMBOL field's font and a
// note reference's raising do not run on past their range object: those slots come from the
// nearest character outside it, and at a drop cap's end the next character counts.
void ParCharAttrsAt(TDoc& doc, int32_t par, int32_t i, TCharProps& props);
void CharAttrsAt(TDoc& doc, const TTextPos& pos, TCharProps& props);
int32_t LanguageAt(TDoc& doc, int32_t par, int32_t i);
// What typed text at the position looks like (the attributes at it).
TCharProps TypingAttributesAt(TDoc& doc, const TTextPos& pos);

// The character properties common to the text of the ranges (slots that differ are unset); the
// state at its start for an empty range; the defaults when no paragraph counts.
void GetCommonCharFormat(TDoc& doc, const TCompoundFragment& ranges, TCharProps& props);
void GetCommonCharFormat(TDoc& doc, const TTextRange& range, TCharProps& props);
// The paragraph format common to the paragraphs the ranges touch, row-end paragraphs skipped;
// the default paragraph format when none counts.
void GetCommonParFormat(TDoc& doc, const TCompoundFragment& ranges, TParFormat& format);
void GetCommonParFormat(TDoc& doc, const TTextRange& range, TParFormat& format);

// The pending typing format of the caret's place: the attributes there once the caret moved,
// as the selection handling finds them on every move; formats set at the caret change it.
TCharProps& PendingTypingFormat(TDoc& doc);
// Sets the document's typing, left and right attributes for the position: from the selection's
// first range when there is one (unless forced), from the position when forced or when the caret
// is elsewhere, else from the pending typing format with the sides read around the caret.
void UpdateTypingAttrs(TDoc& doc, const TTextPos& pos, bool force);
// The document's range edge attributes: the raw properties of the characters at the range's
// start and at its end.
void SaveRangeEdgeAttrs(TDoc& doc, const TTextRange& range);

// The program-wide mouse tool, which typing at the caret follows; the shell sets it.
enum class TMouseMode : uint8_t {
  Normal = 0, EasyHand = 1, FormatBrush = 2, Magnifier = 3, Highlighter = 4, FontColor = 5, FormatPicker = 6
};
struct TMouseTool {
  TMouseMode mode = TMouseMode::Normal;
  std::optional<TCharProps> brushFormat;  // the format brush's character format, when it carries one
  uint32_t highlighterColor = 0;
  uint32_t fontColor = 0;
};
TMouseTool& MouseTool();
