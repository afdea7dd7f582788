/*
 * Changes paragraphs' outline level by applying a style that carries it, or else by writing it as
 * direct paragraph formatting. SetSelectionOutlineLevel cuts the selection into runs of like
 * paragraphs, opens one operation and passes the runs at another level to SetOutlineLevel. That
 * function decides from the first paragraph of its range alone and records into the operation
 * already open.
 */
#include "document/ops/OutlineLevel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/TableStructure.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/NoteOperations.h"
#include "document/ops/Refresh.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

namespace {

constexpr int kStyleNormal = 0;

// Reads the level after the style's formats are resolved; an unset or out-of-range value counts as
// body text, so callers can compare levels without testing for kUnsetProp.
int32_t StyleOutlineLevel(const TStyle& style) {
  TParFormat effective;
  ResolveStyleFormats(style, nullptr, &effective);
  const int32_t level = GetParProp(effective, ppOutlineLevel);
  return level == kUnsetProp || level < 0 || level > kBodyTextLevel ? kBodyTextLevel : level;
}

// The paragraphs first..last.
TTextRange Paragraphs(int32_t first, int32_t last) { return {TextPosAt(first, 0), TextPosAt(last, 0)}; }

void ApplyStyleTo(TDoc& doc, const TTextRange& paragraphs, int32_t style) {
  ApplyStyle(doc, nullptr, &paragraphs, nullptr, nullptr, TApplyFormats::Yes, style);
}

void SetLevelDirectly(TDoc& doc, const TTextRange& paragraphs, int32_t level) {
  TParFormat format = AllUnsetParFormat();
  SetParProp(format, ppOutlineLevel, level);
  FormatParagraphs(doc, nullptr, &paragraphs, format);
}

// "Heading 1" at level 0 gives "Heading 3" for level 2: the style of the same name with the
// other level's digit, when it has that outline level; -1 when there is none.
int SiblingStyle(const TStyleList& styles, const TStyle& style, int32_t currentLevel, int32_t level) {
  const std::u16string& name = style.DisplayName;
  // The level is the paragraph's own, not the style's: a "Heading 3" paragraph now at level 4
  // would need a name ending in 5, so it has no sibling.
  if (currentLevel >= kBodyTextLevel || name.empty() || name.back() != u'1' + currentLevel) return -1;
  std::u16string sibling = name;
  // Stays a single digit because the caller has already dealt with body text: levels 0 to 8 give 1
  // to 9.
  sibling.back() = static_cast<char16_t>(u'1' + level);
  const int index = styles.IndexOfDisplayName(sibling);
  return index >= 0 && StyleOutlineLevel(styles[index]) == level ? index : -1;
}

// Runs of neighbouring paragraphs of one style and outline level in the selected paragraphs.
struct TParRun {
  int32_t first = 0;
  int32_t last = 0;
  int32_t level = 0;
};

std::vector<TParRun> SelectedParagraphRuns(TDoc& doc) {
  std::vector<TParRun> runs;
  int32_t runStyle = 0;
  const bool caretOnly = doc.Selection().IsEmpty();
  const TTextRange caretParagraph = Paragraphs(doc.caret.paragraph, doc.caret.paragraph);
  const TFragmentPtr ranges = FormatWorkingCopy(caretOnly ? nullptr : &doc.Selection(), caretOnly ? &caretParagraph : nullptr);
  for (int32_t r = 0; r < ranges->GetCount(); ++r) {
    const TTextRange& range = ranges->GetRange(r);
    const int32_t last = std::min(range.end.paragraph, doc.ParCount() - 1);
    // Starts closed for each range, so runs never join across separate ranges and runs.back() is
    // not read while the list is empty.
    bool runOpen = false;
    for (int32_t par = range.start.paragraph; par <= last; ++par) {
      // A row end breaks the run: with paragraphs 4 to 7 alike but 6 a row end, the runs are 4..5
      // and 7..7, so no range handed on covers it.
      if (IsRowEnd(doc, par)) {
        runOpen = false;
        continue;
      }
      const int32_t style = GetParProp(doc.Par(par).Format(), ppStyle);
      const int32_t level = OutlineLevelOf(doc, par);
      if (runOpen && style == runStyle && level == runs.back().level) {
        runs.back().last = par;
        continue;
      }
      runs.push_back({par, par, level});
      runStyle = style;
      runOpen = true;
    }
  }
  return runs;
}

}  // namespace

void SetOutlineLevel(TDoc& doc, int32_t firstPar, int32_t lastPar, int32_t level) {
  if (firstPar < 0 || lastPar < firstPar || lastPar >= doc.ParCount() || level < 0 || level > kBodyTextLevel) return;
  const int32_t par = firstPar;
  const TTextRange paragraphs = Paragraphs(firstPar, lastPar);
  const TStyleList& styles = doc.Styles();
  const int32_t styleIndex = GetParProp(doc.Par(par).Format(), ppStyle);
  const TStyle* style = styles.IsValidIndex(styleIndex) ? &styles[styleIndex] : nullptr;
  if (level == kBodyTextLevel) {
    if (style && StyleOutlineLevel(*style) < kBodyTextLevel) {
      const int normal = styles.IndexOfBuiltIn(kStyleNormal);
      ApplyStyleTo(doc, paragraphs, normal < 0 ? 0 : normal);
    }
    // The level is read again after the style change; direct formatting is added only if the
    // paragraph is still not body text.
    if (OutlineLevelOf(doc, par) != kBodyTextLevel) SetLevelDirectly(doc, paragraphs, kBodyTextLevel);
    return;
  }
  // Taken only while the document lacks the heading wanted: level 2 asks for built-in style 3. If
  // that heading exists, or cannot be made, the choice falls to the name search below.
  if (style && style->IsHeading() && styles.IndexOfBuiltIn(level + 1) < 0) {
    const int32_t heading = EnsureBuiltinStyle(doc, level + 1);
    if (heading >= 0) {
      ApplyStyleTo(doc, paragraphs, heading);
      return;
    }
  }
  const int sibling = style ? SiblingStyle(styles, *style, OutlineLevelOf(doc, par), level) : -1;
  if (sibling >= 0) ApplyStyleTo(doc, paragraphs, sibling);
  else SetLevelDirectly(doc, paragraphs, level);
}

bool SetSelectionOutlineLevel(TDoc& doc, int32_t level) {
  if (level < 0 || level > kBodyTextLevel) return false;
  // Collected before any change, so the levels compared below are the ones the paragraphs had at
  // the start.
  const std::vector<TParRun> runs = SelectedParagraphRuns(doc);
  doc.BeginGuardedChange();
  TUndoHistory& history = doc.History();
  std::unique_ptr<TOperation> op = history.BeginOperation(unFormatParagraph);
  {
    // The scope ends before the commit, so all runs and post-actions belong to the one operation;
    // if every run already has the level, nothing is recorded and the result is false.
    TRecordingScope recording(history);
    for (const TParRun& run : runs)
      if (run.level != level) SetOutlineLevel(doc, run.first, run.last, level);
    TPostActions& post = doc.CurrentPostActions();
    post.selection->Assign(doc.Selection());
    post.caret = doc.caret;
  }
  const bool changed = CommitWhenRecorded(doc, std::move(op));
  doc.EndGuardedChange();
  return changed;
}
