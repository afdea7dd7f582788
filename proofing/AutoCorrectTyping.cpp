#include "proofing/AutoCorrectTyping.h"

#include <algorithm>

#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/Urls.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/CompoundFragment.h"
#include "document/model/PostActions.h"
#include "document/ops/OperationDispatcher.h"
#include "proofing/AutoFormatRules.h"

namespace {

// Rules 0, 1, 2, 4 and 8 to 16: sentence capitals run apart, the spacing rules only in the run.
constexpr uint32_t kTypingRules = 0x1FF17;

bool IsDashChar(char16_t c) {
  return c == u'-' || c == 12 || c == 15 || c == u'\u2010' || c == u'\u2011' || c == u'\u2013' || c == u'\u2014' ||
         c == u'\u2015';
}

uint32_t TypingMask(char16_t typed) {
  uint32_t mask = kTypingRules;
  const bool endsAddress = typed == 9 || typed == 11 || typed == 12 || typed == 13 || typed == 15 || typed == u' ' ||
                           IsDashChar(typed);
  if (!endsAddress) mask &= ~RuleBit(acrHyperlinks);
  if (typed != 13) mask &= ~(RuleBit(acrAutomaticLists) | RuleBit(acrTables) | RuleBit(acrHorizontalLines));
  return mask;
}

// The text before the position back to the last blank begins like an Internet address.
bool BeginsLikeAddress(TDoc& doc, const TTextPos& pos) {
  const std::u16string text = ParTextOf(doc, pos.paragraph);
  int32_t end = std::min<int32_t>(pos.character, static_cast<int32_t>(text.size()));
  while (end > 0 && (text[static_cast<size_t>(end - 1)] == u' ' || text[static_cast<size_t>(end - 1)] == u'\t')) --end;
  int32_t start = end;
  while (start > 0 && text[static_cast<size_t>(start - 1)] != u' ' && text[static_cast<size_t>(start - 1)] != u'\t') --start;
  return HasKnownUrlScheme(std::u16string_view(text).substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

int32_t TypingLanguage(TDoc& doc, const TTextPos& pos) {
  const int32_t language = doc.typingAttrs[cpLanguage];
  return language > 0 ? language : LanguageAt(doc, pos.paragraph, pos.character);
}

bool AutoCorrectTypedCharMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TAutoCorrectCharArgs>(args);
  AutoCorrectLastChange() = {};
  const TTextPos position = a.position;
  if (position.paragraph < 0 || position.paragraph >= doc.ParCount()) return false;
  const bool addressStart = BeginsLikeAddress(doc, position);
  const TCharProps typingFormat = doc.typingAttrs;
  const TTextPos caret = doc.caret;
  const int32_t language = TypingLanguage(doc, position);

  TAutoFormatResult result = RunAutoFormat(doc, position, TypingMask(a.character), language, TAutoFormatMode::Typing);
  if (!result.madeTable && result.pos.paragraph < doc.ParCount()) {
    const TTextSpan word = WordBeforePosition(doc, result.pos);
    if (word.length > 0 && !addressStart && a.character != u'@') {
      const TTextPos after = TextPosAt(word.paragraph, word.first + word.length + 1);
      const TAutoFormatResult capital =
          RunAutoFormat(doc, after, RuleBit(acrSentenceCapital), language, TAutoFormatMode::Typing);
      result.changed = result.changed || capital.changed;
    }
  }
  if (!result.changed) return false;

  doc.typingAttrs = typingFormat;
  TTextPos newCaret = caret;
  if (result.madeTable) {
    newCaret = TextPosAt(result.pos.paragraph, 0);
  } else if (result.pos.paragraph == caret.paragraph) {
    newCaret = result.pos;
    if (a.character == 11 || a.character == 12 || a.character == 15) ++newCaret.character;
  }
  // Rules that select what they change leave no selection behind for the next key.
  doc.Selection().Clear();
  TPostActions& after = doc.CurrentPostActions();
  if (after.selection) after.selection->Clear();
  doc.caret = newCaret;
  after.caret = newCaret;
  return true;
}

bool AutoCorrectRuleMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TAutoCorrectRangeArgs>(args);
  AutoCorrectLastChange() = {};
  const TTextPos position = a.range.start;
  if (a.flag >= kAutoCorrectRuleCount || position.paragraph < 0 || position.paragraph >= doc.ParCount()) return false;
  const int32_t language = LanguageAt(doc, position.paragraph, position.character);
  const TAutoFormatResult result = RunAutoFormat(doc, position, RuleBit(a.flag), language, TAutoFormatMode::Run);
  doc.caret = result.pos;
  doc.CurrentPostActions().caret = result.pos;
  return result.changed;
}

}  // namespace

std::array<uint8_t, kAutoCorrectRuleCount>& RunRuleState() {
  static std::array<uint8_t, kAutoCorrectRuleCount> state{};
  return state;
}

std::vector<std::u16string>& RunRejectedTexts() {
  static std::vector<std::u16string> texts;
  return texts;
}

TAutoCorrectLastChange& AutoCorrectLastChange() {
  static TAutoCorrectLastChange last;
  return last;
}

bool AutoCorrectTypedChar(TDoc& doc, char16_t character, const TTextPos& position) {
  if (!(static_cast<uint32_t>(AutocorrectSectionOptions().flags) & acoAsYouType)) return false;
  return PerformOperation(doc, TOperationKind::AutoCorrectTypedChar, TAutoCorrectCharArgs{character, position});
}

bool AutoCorrectRule(TDoc& doc, const TTextPos& position, int rule) {
  if (rule < 0 || rule >= kAutoCorrectRuleCount) return false;
  return PerformOperation(doc, TOperationKind::AutoCorrectRange,
                          TAutoCorrectRangeArgs{{position, position}, static_cast<uint8_t>(rule)});
}

void InstallAutoCorrectMethods() {
  SetOperationMethods(TOperationKind::AutoCorrectTypedChar, {.method = AutoCorrectTypedCharMethod});
  SetOperationMethods(TOperationKind::AutoCorrectRange, {.method = AutoCorrectRuleMethod});
}
