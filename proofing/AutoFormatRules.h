#pragma once
// What the rules of the AutoCorrect engine share: the place they work at, the options in force
// and the text services of one paragraph. Each rule unit defines its rules' functions; the
// engine (AutoFormatEngine.cpp) calls them in rule order.

#include <cstdint>
#include <string>
#include <string_view>

#include "base/FormatProps.h"
#include "document/model/TextRange.h"
#include "proofing/AutoCorrectTyping.h"

class TAutocorrectLangOptions;
class TDoc;

struct TAutoFormatContext {
  TDoc& doc;
  TTextPos pos;  // moved by every change before it
  int32_t language;
  TAutoFormatMode mode;
  TAutocorrectLangOptions& options;
  uint32_t programFlags;  // "Autocorrect" "Flags"
  bool changed = false;
  bool madeTable = false;

  bool Typing() const { return mode == TAutoFormatMode::Typing; }
};

// What one pass of the engine did.
struct TAutoFormatResult {
  TTextPos pos;  // the position as the changes moved it
  bool changed = false;
  bool madeTable = false;
};
TAutoFormatResult RunAutoFormat(TDoc& doc, const TTextPos& position, uint32_t ruleMask, int32_t languageId,
                                TAutoFormatMode mode);

// ---- Text of the position's paragraph.
// The paragraph's characters before its mark.
std::u16string ParTextOf(TDoc& doc, int32_t par);
// The word whose last character lies before the position, over the non-word characters between;
// length 0 when none.
TTextSpan WordBeforePosition(TDoc& doc, const TTextPos& pos);
std::u16string SpanText(TDoc& doc, const TTextSpan& span);
TTextRange SpanToRange(const TTextSpan& span);

// ---- What no rule touches.
bool IsOtherException(const TAutoFormatContext& c, std::u16string_view word);
bool IsInSymbolFont(TDoc& doc, const TTextSpan& span);
bool IsInsideField(TDoc& doc, const TTextSpan& span);
// In a symbol font or inside a field.
bool IsProtectedText(TDoc& doc, const TTextSpan& span);
// The spell checker of the language knows the word (asked without messages).
bool IsKnownWord(std::u16string_view word, int32_t language);

// ---- Changes, each recorded in the last-change record and shifting the position.
// Types the text over the span in the look of its first character.
void ReplaceSpan(TAutoFormatContext& c, const TTextSpan& span, std::u16string_view text, int rule);
// The same number of characters in place, formatting untouched.
void RewriteSpan(TAutoFormatContext& c, const TTextSpan& span, std::u16string_view text, int rule);
void FormatSpan(TAutoFormatContext& c, const TTextSpan& span, const TCharProps& props, int rule);
void InsertAt(TAutoFormatContext& c, const TTextPos& at, std::u16string_view text, int rule);
void DeleteSpan(TAutoFormatContext& c, const TTextSpan& span, int rule);

// ---- The rules (true when they changed the document).
bool ReplaceTextRule(TAutoFormatContext& c);
bool TwoInitialCapitalsRule(TAutoFormatContext& c);
bool CapsLockRule(TAutoFormatContext& c);
bool SentenceCapitalRule(TAutoFormatContext& c);
bool QuotesRule(TAutoFormatContext& c);
bool SpareSpacesRule(TAutoFormatContext& c);
bool MissingSpacesRule(TAutoFormatContext& c);
bool NonBreakingSpacesRule(TAutoFormatContext& c);
bool OrdinalsRule(TAutoFormatContext& c);
bool FractionsRule(TAutoFormatContext& c);
bool HyperlinksRule(TAutoFormatContext& c);
bool LanguageRule(TAutoFormatContext& c, int index);
bool AutomaticListsRule(TAutoFormatContext& c);
bool TablesRule(TAutoFormatContext& c);
bool HorizontalLinesRule(TAutoFormatContext& c);
