/*
 * Turns the formatting the selection has in common into a filter and gathers the main-text ranges
 * that pass it in a new compound fragment. Paragraphs are tested first; when characters count too,
 * a passing paragraph is walked item by item for matching stretches. In both filters an unset
 * property matches anything. The selection is replaced once something has been found, so a failed
 * search leaves it alone.
 */
#include "document/model/SimilarFormatting.h"

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TableStructure.h"

namespace {

bool CharPropsMatch(const TCharProps& props, const TCharProps& wanted) {
  for (int n = 0; n < kCharPropCount; ++n) {
    if (wanted[n] != kUnsetProp && props[n] != wanted[n]) return false;
  }
  return true;
}

bool ParFormatMatches(const TParFormat& format, const TParFormat& wanted) {
  for (int n = 0; n < kParPropCount; ++n) {
    if (!IsParPropUnset(wanted, n) && GetParProp(format, n) != GetParProp(wanted, n)) return false;
  }
  return true;
}

void AddRange(TCompoundFragment& found, int32_t par, int32_t start, int32_t end) {
  TTextRange range;
  SetTextPos(range.start, par, start);
  SetTextPos(range.end, par, end);
  found.InsertRange(found.GetCount(), range);
}

// The stretches of characters of the paragraph whose properties match.
void AddMatchingStretches(const TPar& par, int32_t index, const TCharProps& wanted, TCompoundFragment& found) {
  TCharProps props = DefaultCharProps();
  int32_t chars = 0;
  int32_t stretchStart = -1;
  // Runs before the counter advances, so chars is still the position of the run's first character:
  // 5 matching characters after 3 others open a stretch at 3, and the next run that does not match
  // closes it at 8.
  const auto take = [&](int32_t count) {
    const bool matches = CharPropsMatch(props, wanted);
    if (matches && stretchStart < 0) stretchStart = chars;
    if (!matches && stretchStart >= 0) {
      AddRange(found, index, stretchStart, chars);
      stretchStart = -1;
    }
    chars += count;
  };
  const TMemory& content = par.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (!item.isToken) {
      take(item.size / 2);
    } else if (item.token.tag < kCharPropCount) {
      // A property token takes no character position, so a change between two matching runs does
      // not break the stretch.
      props[item.token.tag] = item.token.value;
    } else if (TokenCountsAsCharacter(item.token.tag)) {
      take(1);
    }
  }
  // A stretch that reaches the paragraph's end has no later run to close it.
  if (stretchStart >= 0 && chars > stretchStart) AddRange(found, index, stretchStart, chars);
}

}  // namespace

bool FindSimilarFormatting(TDoc& doc, bool font, bool paragraph) {
  TCharProps wantedChars{};
  TParFormat wantedPar;
  if (font) GetCommonCharFormat(doc, doc.Selection(), wantedChars);
  if (paragraph) GetCommonParFormat(doc, doc.Selection(), wantedPar);
  TFragmentPtr found = NewCompoundFragment();
  found->SetCount(0);
  const int32_t last = doc.StoryLastPar(TStory::Main);
  for (int32_t p = 0; p <= last; ++p) {
    if (IsRowEnd(doc, p)) continue;
    const TPar& par = doc.Par(p);
    if (paragraph && !ParFormatMatches(par.Format(), wantedPar)) continue;
    if (font) AddMatchingStretches(par, p, wantedChars, *found);
    else AddRange(*found, p, 0, par.CharCount());
  }
  if (found->IsEmpty()) return false;
  found->Normalize();
  doc.Selection().Assign(*found);
  // Taken after normalizing, from the ranges as they were assigned; SelectionChanged comes last so
  // that it sees selection and caret agree.
  doc.caret = found->GetRange(found->GetCount() - 1).end;
  SelectionChanged(doc);
  return true;
}
