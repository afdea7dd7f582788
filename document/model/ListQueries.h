#pragma once
// What the list operations and dialogs ask of a document's lists: the paragraphs of a list, their
// common level formats, whether a whole list is selected or used by a style, copies of all list
// formats, label texts for the dialogs, and the nearby list that new list paragraphs continue.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/FormatProps.h"
#include "document/model/AutoList.h"
#include "document/model/TextRange.h"

class TCompoundFragment;
class TDoc;
class TPar;

// The paragraphs first..last of a range; a range that ends at a paragraph's start leaves it out.
struct TParSpan {
  int32_t first = 0;
  int32_t last = 0;
};
// The paragraph spans of the fragments, else of the selection (the caret's paragraph without one).
std::vector<TParSpan> SelectedParSpans(const TDoc& doc, const TCompoundFragment* fragments = nullptr);

// The list a paragraph names; null when none.
TAutoList* ListOfPar(const TPar& par);
// The level a paragraph of its list uses: its list level, 0 in a single-level list.
int EffectiveListLevel(const TPar& par, const TAutoList& list);
// The paragraph's style links a list.
bool StyleLinksList(const TPar& par);

// Scope of ListParRanges.
enum class TListParScope : uint8_t { BeforeHeaders = 0, All = 1, HeadersFooters = 3 };
// Whole-paragraph ranges of the list's paragraphs, one per run of consecutive paragraphs.
std::vector<TTextRange> ListParRanges(TDoc& doc, const TAutoList& list, TListParScope scope);
// The indices of the list's paragraphs in the main and note stories.
std::vector<int32_t> ListParagraphs(TDoc& doc, const TAutoList& list);

struct TListLevelFormats {
  std::array<TParFormat, kListLevelCount> parFormats;
  std::array<TCharProps, kListLevelCount> markProps;
};
// Per level, the paragraph format (style, list and level unset) and the mark properties common to
// the level's paragraphs.
TListLevelFormats GetListLevelFormats(TDoc& doc, const TAutoList& list);
// Every paragraph of the list (of the level, unless it is kUnsetProp or the list single-level)
// lies in a selected range or is the caret's.
bool IsWholeListSelected(TDoc& doc, const TAutoList& list, int32_t level);
bool IsListUsedByStyle(const TDoc& doc, const TAutoList& list);
// Both indices valid and both paragraphs in the same list.
bool InSameList(const TDoc& doc, int32_t a, int32_t b);

// Copies of every list's format, and writing them back by index.
std::vector<std::unique_ptr<TAutoList>> CopyAutoLists(const TDoc& doc);
void RestoreAutoLists(TDoc& doc, std::vector<std::unique_ptr<TAutoList>> copies);

// The label of a level from the levels' start numbers as a dialog fills them; each replacement
// is appended to parts with its placeholder when given.
std::u16string BuildListNumberText(TDoc& doc, const TAutoList& list, int level,
                                   std::vector<std::pair<std::u16string, int>>* parts = nullptr);

// A list near the paragraphs (the fragments, else the selection) that they may continue: of the
// same format, linked by no style, and close enough to them. Null when none.
TAutoList* FindContinuableList(TDoc& doc, const TAutoList& list, const TCompoundFragment* fragments);
