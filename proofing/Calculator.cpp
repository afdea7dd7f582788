/*
 * Evaluates every paragraph part of the selection as an expression of its own and adds up the
 * values. One evaluation context passes through all parts; it carries the error place and message
 * to the error display, or goes on to format the sum. The sum is then typed into the document or
 * put on the clipboard, while an error stops the command before either happens.
 */
#include "proofing/Calculator.h"

#include <optional>
#include <string>

#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/ClipboardText.h"
#include "platform/Utf.h"
#include "proofing/ExpressionDetection.h"
#include "proofing/ExpressionEvaluator.h"
#include "proofing/ExpressionText.h"

namespace {

// Selects the failing part of the paragraph (the caret alone for an empty one) and shows the error.
void ShowCalculationError(TDoc& doc, int32_t par, int32_t offset, const TEvaluationContext& context) {
  TTextPos start;
  TTextPos end;
  // The error position counts from the start of the evaluated part. With a part starting at 12, an
  // error at 3 of length 2 selects 15 to 17.
  SetTextPos(start, par, offset + context.errorPosition);
  SetTextPos(end, par, offset + context.errorPosition + context.errorLength);
  SelectRange(doc, start, end, sfReplace);
  doc.Layout().SetCaretPos(doc, end, 0);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
  ShowMessageBox(FormatOneArgument(kMsgCalculationError, context.errorMessage), TMessageKind::Error, kMbOk);
}

// The sum of every paragraph part of every selected range; none after an error, which is shown.
std::optional<long double> SumSelection(TDoc& doc, TEvaluationContext& context) {
  long double sum = 0;
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t r = 0; r < selection.GetCount(); ++r) {
    const TTextRange range = selection.GetRange(r);
    for (int32_t par = range.start.paragraph; par <= range.end.paragraph && par < doc.ParCount(); ++par) {
      const int32_t length = ExpressionParLength(doc, par);
      // Only the first and last paragraphs are cut by the selection. With lengths of 10, a range
      // from character 4 of paragraph 3 to character 2 of paragraph 5 gives 4 to 10, 0 to 10 and 0
      // to 2.
      const int32_t first = par == range.start.paragraph ? std::min(range.start.character, length) : 0;
      const int32_t end = par == range.end.paragraph ? std::min(range.end.character, length) : length;
      // Empty parts are skipped, not evaluated, so blank paragraphs cause no error. A selection
      // made of nothing else sums to 0.
      if (end <= first) continue;
      const std::optional<long double> value = EvaluateSafely(GetExpressionText(doc, {par, first, end - first}), context);
      if (!value) {
        ShowCalculationError(doc, par, first, context);
        return std::nullopt;
      }
      sum += *value;
    }
  }
  return sum;
}

}  // namespace

void CalculateExpression(TDoc& doc) {
  if (!HasSelection(doc)) {
    if (ShowOptionalMessage(OptionalMessages[kOptMsgDetectExpression].text, TMessageKind::Confirmation,
                            kOptMsgDetectExpression) != kResultYes)
      return;
    if (!DetectExpression(doc)) ShowInfo(kMsgNoExpressionDetected);
    return;
  }
  TEvaluationContext context;
  const std::optional<long double> sum = SumSelection(doc, context);
  if (!sum) return;
  const std::string result = FormatCalculationResult(*sum, context);

  if (ShellServices().FlagsDOff() & kFlagsDOffTypeCalculationResult) {
    const TTextRange first = doc.Selection().GetRange(0);
    // Typing replaces the first range only; the other ranges keep their text.
    if (doc.Selection().GetCount() > 1) SelectRange(doc, first.start, first.end, sfReplace);
    PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = platform::Utf8ToUtf16(result)});
  } else {
    platform::SetClipboardTextWithProgramWord(result, kCalculationResultProgramWord);
  }
  ShellServices().FireEvent(kCalculationDoneEvent);
  ShellServices().InvalidateUserInterface();
}
