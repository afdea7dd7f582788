#pragma once
// The lists a document keeps of its range objects, rebuilt from their tokens in the text when
// they are stale (state flag RangeObjectsStale), and the lookups by position, type and name.

#include <bitset>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/ContentToken.h"
#include "base/HandleTable.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/TextRange.h"

class TDoc;
class TField;
enum class TFieldKind : uint8_t;

// The range-object lists of TDoc besides the list of all range objects.
constexpr int kBookmarkList = 1;        // visible bookmarks in document order
constexpr int kSortedBookmarkList = 2;  // the same by name
constexpr int kLockedFragmentList = 3;  // locked fragments in document order
constexpr int kIndexEntryList = 4;      // index entries in document order

constexpr uint8_t kAnyKind = 255;
using TFieldTypeSet = std::bitset<96>;

// Calls fn(isStart, handle, character) for each range-object token of the paragraph's content
// with the character index it stands at.
template <typename TFn>
void ForEachRangeMark(const TPar& par, TFn fn);

// Brings ranges, enclosing objects and lists up to date when they are stale. Tokens that name
// no range object of this document, and end tokens of objects that are not open, are reported
// and skipped.
void RefreshFieldList(TDoc& doc);
// Rewrites the positions of the objects whose tokens lie in paragraphs firstPar..lastPar, for a
// caller that changed only those paragraphs (field update in headers and footers).
void RefreshFieldPositions(TDoc& doc, int32_t firstPar, int32_t lastPar);
// A range-object mark as it stands in the text.
struct TRangeMark {
  THandle handle;
  bool isStart;
  bool operator==(const TRangeMark&) const = default;
};
// The range-object marks of `count` paragraphs from `first`, in text order.
std::vector<TRangeMark> RangeMarksOf(const TDoc& doc, int32_t first, int32_t count);
// Keeps fresh positions fresh after an edit that replaced `oldCount` paragraphs from `first`,
// which held marksBefore, by `newCount`: when the new ones hold the same marks in the same order,
// later positions move by the paragraphs gained or lost and the new paragraphs are read again;
// otherwise the lists go stale. A stale document stays stale.
void FollowParagraphEdit(TDoc& doc, int32_t first, int32_t oldCount, int32_t newCount,
                         const std::vector<TRangeMark>& marksBefore);
// Puts the index-entry list in the order the option asks for when it is stale.
void RefreshIndexEntryList(TDoc& doc);
// Fills the document's selection lists (TSelectionObjects) from the selection, or from the caret
// when nothing is selected; fieldType (kAnyFieldType: none) asks for a list of that type too.
// Nothing happens while the lists are valid and no type is asked for.
void ClassifySelectionObjects(TDoc& doc, uint8_t fieldType);
// A copy of the object's current range.
TTextRange FieldRange(TDoc& doc, const TField& field);

// The visible bookmark of that name (without regard to case), or null.
TField* FindBookmark(TDoc& doc, std::u16string_view name);
// The note reference (kind 3) a NOTEREF field's bookmark holds at its start, else one character
// before its end; null when there is none.
TField* FindReferencedNote(TDoc& doc, const TField& field);
// Some field of the types lies in the header and footer story.
bool HeadersHaveFieldOfTypes(TDoc& doc, const TFieldTypeSet& types);
// The index entries in document order, or by their texts when the option asks for it.
const std::vector<TField*>& IndexEntries(TDoc& doc);

// The range objects that may overlap the range, in document order; callers test the overlap.
std::vector<TField*> FieldsInRange(TDoc& doc, const TTextRange& range);
// The innermost object containing the position: of the kind (kAnyKind: kinds 0, 3, 4 and 7),
// of the field type (kAnyFieldType: any) and not of an excluded type. A position at the end
// counts as inside while state flag EndInsideRange is set, and always for kinds 2 and 5.
TField* FindInnermostField(TDoc& doc, const TTextPos& pos, TTextRange* range = nullptr,
                           const TFieldTypeSet* excluded = nullptr, uint8_t fieldType = 255, uint8_t kind = kAnyKind);
// A field (kind 0) of the type at the position.
TField* FieldOfTypeAt(TDoc& doc, const TTextPos& pos, uint8_t fieldType);
// A field (kind 0) of the type at the caret, or at the start of the current range when the caret
// lies outside the selection (as at the end of a selected field's text); range receives its range.
TField* FieldOfTypeAtCaret(TDoc& doc, uint8_t fieldType, TTextRange* range = nullptr);
// An object of the kind at the position.
TField* FieldAt(TDoc& doc, const TTextPos& pos, TFieldKind kind);
// The drop cap that starts the paragraph, null when none.
TField* DropCapOfPar(const TPar& par);
// Appends, without duplicates, every matching object (kAnyKind: of any kind) whose range overlaps the range.
void CollectFields(TDoc& doc, const TTextRange& range, std::vector<TField*>& list, uint8_t fieldType = 255,
                   uint8_t kind = kAnyKind);

template <typename TFn>
void ForEachRangeMark(const TPar& par, TFn fn) {
  int32_t counter = 0;
  for (const TContentItem& item : TContentWalker(par.Content().Data(), par.Content().Length())) {
    if (!item.isToken) {
      counter += item.size / 2;
    } else if (TokenCountsAsCharacter(item.token.tag)) {
      ++counter;
    } else if (item.token.tag == ttFieldStart || item.token.tag == ttFieldEnd) {
      fn(item.token.tag == ttFieldStart, static_cast<THandle>(item.token.value), counter);
    }
  }
}
