/*
 * Runs the comparison of two fragments as a small state machine kept in the document's
 * formattingComparison. RecordComparisonSelection moves it from no fragment to the first and then
 * to both, WriteComparisonText writes the prompt or the result for the state reached, and
 * EndComparison clears it. The links in the text carry action numbers and arguments, among them
 * the fragment index that ApplyComparedFormatting expects. Formats are not stored with the ranges:
 * ComparedFormatsOf reads them from the document at each call, so text and application follow its
 * present formatting.
 */
#include "panels/FormatComparison.h"

#include "base/FormatDescription.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TableStructure.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "panels/RevealMarkup.h"
#include "panels/RevealReport.h"
#include "platform/Utf.h"

using namespace reveal;

namespace {

// An unset slot in a common format means the fragment holds differing values. Character style and
// language are skipped because ComparedFormatsOf unsets them itself, which would make each
// fragment look mixed.
bool HasMixedChars(const TCharProps& chars) {
  for (size_t slot = 0; slot < chars.size(); ++slot)
    if (slot != cpCharStyle && slot != cpLanguage && chars[slot] == kUnsetProp) return true;
  return false;
}

// The attributes from ppList to ppCollapsed are skipped for the same reason: ComparedFormatsOf has
// cleared them.
bool HasMixedPar(const TParFormat& par) {
  for (int attribute = 0; attribute < kParPropCount; ++attribute)
    if ((attribute < ppList || attribute > ppCollapsed) && IsParPropUnset(par, attribute)) return true;
  return false;
}

TTextRange OuterSelection(const TDoc& doc) { return doc.Selection().GetOuterRange(); }

std::string Number(int64_t value) { return std::to_string(value); }

void WriteDifferences(TDoc& doc, TRevealMarkup& out, const TComparedFormats (&formats)[2],
                      const uint32_t (&fragments)[2]) {
  out.Raw("\r{12}Formatting differences:{12}");
  for (int i = 0; i < 2; ++i) {
    const int other = 1 - i;
    // Works on copies, since the removal changes its argument and the full formats are needed
    // again as the other side in the next round. What remains is what fragment i has and the other
    // does not share.
    TCharProps chars = formats[i].chars;
    RemoveEqualCharProps(chars, formats[other].chars);
    TParFormat par = formats[i].par;
    RemoveEqualParProps(par, formats[other].par);
    // The style is taken out of the paragraph properties to get a link of its own below instead of
    // a place in parText.
    const int32_t style = GetParProp(par, ppStyle);
    ClearParProp(par, ppStyle);
    const std::string charText = DescribeFormat(&chars, nullptr, ", ", TDescribeFlags::Negatives);
    const std::string parText = DescribeFormat(nullptr, &par, ", ", TDescribeFlags::Negatives);
    const bool hasStyle = doc.Styles().IsValidIndex(style);
    // A side with nothing of its own to show gets neither a sentence nor a link to apply it.
    if (charText.empty() && parText.empty() && !hasStyle) continue;
    out.Format("\r\rThe {1}{2}%d:%d{3}fragment {12}#%d{12}{1} is formatted with ",
               {Number(kSelectFragments), Number(fragments[i]), Number(i + 1)});
    bool written = false;
    // Empty texts are dropped before the separator is written, so with no character differences
    // the list starts at the paragraph text without a leading comma.
    const auto item = [&](int32_t action, const std::string& text) {
      if (text.empty()) return;
      if (written) out.Raw(", ");
      out.Format("{1}{2}%d:%d{3}%s{1}", {Number(action), Number(fragments[i]), text});
      written = true;
    };
    item(kFragmentFont, charText);
    item(kFragmentParagraph, parText);
    if (hasStyle) item(kChooseStyle, "the \"" + platform::Utf16ToUtf8(doc.Styles()[style].DisplayName) + "\" style");
    out.Raw(".");
    // The link carries the source as an index from 0, while the text names the target counted from
    // 1: for i = 0 the argument is 0 and the text says "#2".
    out.Format("{21}\r\r{1}{2}%d:%d{3}{12}Apply the above formatting to the fragment #%d.{12}{1}{21}",
               {Number(kApplyFormatting), Number(i), Number(other + 1)});
  }
}

}  // namespace

// The index must be that of a recorded range; at() throws for any other.
TComparedFormats ComparedFormatsOf(TDoc& doc, int fragment) {
  TComparedFormats formats;
  const TTextRange& range = doc.formattingComparison.ranges.at(static_cast<size_t>(fragment));
  GetCommonCharFormat(doc, range, formats.chars);
  GetCommonParFormat(doc, range, formats.par);
  // Unset on both sides, these slots compare as equal and never show up as a difference.
  formats.chars[cpCharStyle] = kUnsetProp;
  formats.chars[cpLanguage] = kUnsetProp;
  for (int attribute = ppList; attribute <= ppCollapsed; ++attribute) ClearParProp(formats.par, attribute);
  return formats;
}

void WriteComparisonText(TDoc& doc, TRevealLinks& links, TRevealMarkup& out) {
  TFormattingComparison& comparison = doc.formattingComparison;
  // The number of ranges is checked along with the state because both are indexed below; a
  // mismatch falls through to the prompts.
  if (comparison.state == TComparisonState::BothTaken && comparison.ranges.size() == 2) {
    const TComparedFormats formats[2] = {ComparedFormatsOf(doc, 0), ComparedFormatsOf(doc, 1)};
    const uint32_t fragments[2] = {links.AddRange(comparison.ranges[0]), links.AddRange(comparison.ranges[1])};
    if (SameCharProps(formats[0].chars, formats[1].chars) && SameParProps(formats[0].par, formats[1].par)) {
      out.Format("\rThe selected {1}{2}%d:%d{3}fragment{160}{12}#1{12}{1} and {1}{2}%d:%d{3}fragment{160}{12}#2{12}{1} are "
                 "identically formatted.",
                 {Number(kSelectFragments), Number(fragments[0]), Number(kSelectFragments), Number(fragments[1])});
    } else {
      WriteDifferences(doc, out, formats, fragments);
    }
    // Done for identical fragments too: two fragments can agree in their common formats and still
    // both hold unset, that is mixed, values.
    const bool mixed[2] = {HasMixedChars(formats[0].chars) || HasMixedPar(formats[0].par),
                           HasMixedChars(formats[1].chars) || HasMixedPar(formats[1].par)};
    if (mixed[0] && mixed[1]) {
      out.Raw("\r\rNote that both selected fragments include differently formatted subfragments.");
    } else if (mixed[0] || mixed[1]) {
      const int i = mixed[0] ? 0 : 1;
      out.Format("\r\rNote that the selected {1}{2}%d:%d{3}fragment{160}{12}#%d{12}{1} includes differently formatted "
                 "subfragments.",
                 {Number(kSelectFragments), Number(fragments[i]), Number(i + 1)});
    }
    out.Format("{22}\r\r\r\r{12}{1}{2}%d{3}%s{1}{12}{22}\r\r", {Number(kEndComparison), "[  Close  ]"});
    return;
  }
  if (comparison.state == TComparisonState::FirstTaken && !comparison.ranges.empty()) {
    out.Format("\rThe {1}{2}%d:%d{3}first selection fragment{1} has been recorded.\r\rPlease select the {12}second "
               "fragment{12} in the document whose formatting you would like to compare to the previously selected "
               "fragment, then click the {12}OK{12} button below.",
               {Number(kSelectFragments), Number(links.AddRange(comparison.ranges[0]))});
  } else {
    out.Raw("\rPlease select the {12}first fragment{12} in the document whose formatting you would like to compare, then "
            "click the {12}OK{12} button below.");
  }
  out.Raw("\r\rOr click the {12}Cancel{12} button below to cancel comparing formatting.\r\r\r{22}\r{12}");
  // The caret's paragraph is checked against the count before IsRowEnd is asked about it. With no
  // selection, or with the caret at a row end, OK is written as plain dimmed text without a link.
  const bool canRecord = HasSelection(doc) && !(doc.caret.paragraph < doc.ParCount() && IsRowEnd(doc, doc.caret.paragraph));
  if (canRecord) {
    out.Format("{1}{2}%d{3}%s{1}", {Number(kRecordSelection), "[    OK    ]"});
  } else {
    out.Raw("{15}[    OK    ]{15}");
  }
  out.Format("       {1}{2}%d{3}%s{1}{22}{12}\r\r", {Number(kEndComparison), "[  Cancel  ]"});
}

bool RecordComparisonSelection(TDoc& doc) {
  TFormattingComparison& comparison = doc.formattingComparison;
  if (!HasSelection(doc)) return false;
  // A selection of several parts is recorded as the one range that encloses them.
  const TTextRange selection = OuterSelection(doc);
  if (comparison.state == TComparisonState::FirstTaken && !comparison.ranges.empty() &&
      SameRange(comparison.ranges[0], selection)) {
    // State and ranges stay as they were, so another second fragment can be selected straight
    // away.
    ShowInfo(kMsgSelectDifferentFragment);
    return false;
  }
  if (comparison.state == TComparisonState::FirstTaken && !comparison.ranges.empty()) {
    // Cutting back to the first range leaves exactly two after the push, as the BothTaken branches
    // require.
    comparison.ranges.resize(1);
    comparison.ranges.push_back(selection);
    comparison.state = TComparisonState::BothTaken;
  } else {
    // Any other state, a finished comparison included, starts over with this selection as the
    // first fragment.
    comparison.ranges = {selection};
    comparison.state = TComparisonState::FirstTaken;
  }
  // The selection collapses to its start, so the next fragment has to be selected afresh.
  SelectRange(doc, selection.start, selection.start, sfReplace);
  return true;
}

void EndComparison(TDoc& doc) {
  doc.formattingComparison.state = TComparisonState::None;
  doc.formattingComparison.ranges.clear();
}

void ApplyComparedFormatting(TDoc& doc, int from) {
  TFormattingComparison& comparison = doc.formattingComparison;
  if (comparison.state != TComparisonState::BothTaken || comparison.ranges.size() != 2 || from < 0 || from > 1) return;
  const TComparedFormats formats = ComparedFormatsOf(doc, from);
  // The target is the other fragment (from 0 gives range 1). It is a copy, so the pointers handed
  // to both operations refer to a range that stays the same while the document changes.
  const TTextRange target = comparison.ranges[static_cast<size_t>(1 - from)];
  // Taken before the first operation, so that the join below covers both and a single undo takes
  // them back.
  const uint32_t before = doc.History().UndoOperationId();
  TFormatCharactersArgs chars;
  chars.range = &target;
  chars.props = &formats.chars;
  PerformOperation(doc, TOperationKind::FormatCharacters, chars);
  TFormatParagraphsArgs par;
  par.range = &target;
  par.format = &formats.par;
  PerformOperation(doc, TOperationKind::FormatParagraphs, par);
  JoinOperationsSince(doc, before, unPasteAllFormatting);
  SelectRange(doc, target.start, target.start, sfReplace);
}
