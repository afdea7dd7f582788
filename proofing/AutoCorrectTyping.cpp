#include "proofing/AutoCorrectTyping.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/CharClasses.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/Urls.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/CompoundFragment.h"
#include "document/model/PostActions.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/SubOperation.h"
#include "proofing/AutoFormatRules.h"

namespace {

// Rules 0, 1, 2, 4 and 8 to 16: sentence capitals run apart, the spacing rules only in the run.
constexpr uint32_t kTypingRules = 0x1FF17;
// The rules of Enter that work on the paragraph as a whole rather than on what was just typed.
constexpr uint32_t kParagraphRules = RuleBit(acrAutomaticLists) | RuleBit(acrTables) | RuleBit(acrHorizontalLines);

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

// A place where the user undid what AutoCorrect did as they typed: its document and paragraph,
// and that paragraph's text up to the place, as typed.
struct TDeclinedPlace {
  int32_t document = 0;  // the document's number; 0: none
  int32_t paragraph = -1;
  std::u16string textBefore;
  bool operator==(const TDeclinedPlace&) const = default;
};

// Only the last one is kept: it matters while the user types on right after the Undo.
TDeclinedPlace& DeclinedPlace() {
  static TDeclinedPlace place;
  return place;
}

// The paragraph's text before the position.
std::u16string TextBefore(TDoc& doc, const TTextPos& pos) {
  std::u16string text = ParTextOf(doc, pos.paragraph);
  text.resize(std::min(text.size(), static_cast<size_t>(std::max(pos.character, 0))));
  return text;
}

// The user undid a correction made at this place and has typed no more than separators since.
bool IsDeclinedPlace(TDoc& doc, const TTextPos& pos) {
  const TDeclinedPlace& declined = DeclinedPlace();
  if (declined.document != doc.Number() || declined.paragraph != pos.paragraph) return false;
  const std::u16string text = TextBefore(doc, pos);
  if (!text.starts_with(declined.textBefore)) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(declined.textBefore.size()), text.end(), IsNonWordChar);
}

// Recorded with a correction: undoing the correction declines it for its place, redoing it
// takes that back.
class TDeclineOnUndoOperation : public TSubOperation {
 public:
  TDeclineOnUndoOperation(TDoc& doc, TDeclinedPlace place) : TSubOperation(doc), m_place(std::move(place)) {}
  void Undo() override { DeclinedPlace() = m_place; }
  void Redo() override {
    if (DeclinedPlace() == m_place) DeclinedPlace() = {};
  }

 private:
  TDeclinedPlace m_place;
};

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
  // A correction the user undid stays undone: only the rules of the paragraph as a whole run.
  const bool declined = IsDeclinedPlace(doc, position);
  TDeclinedPlace place{doc.Number(), position.paragraph, declined ? std::u16string() : TextBefore(doc, position)};
  const uint32_t mask = TypingMask(a.character) & (declined ? kParagraphRules : ~0u);

  TAutoFormatResult result = RunAutoFormat(doc, position, mask, language, TAutoFormatMode::Typing);
  if (!declined && !result.madeTable && result.pos.paragraph < doc.ParCount()) {
    const TTextSpan word = WordBeforePosition(doc, result.pos);
    if (word.length > 0 && !addressStart && a.character != u'@') {
      const TTextPos after = TextPosAt(word.paragraph, word.first + word.length + 1);
      const TAutoFormatResult capital =
          RunAutoFormat(doc, after, RuleBit(acrSentenceCapital), language, TAutoFormatMode::Typing);
      result.changed = result.changed || capital.changed;
    }
  }
  if (!result.changed) return false;
  if (!declined) Perform(std::make_unique<TDeclineOnUndoOperation>(doc, std::move(place)));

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
