/*
 * Carries the parameters of an editing command from the caller of PerformOperation to the kind's
 * method and follow-ups. The records are plain aggregates gathered in one variant, and the
 * dispatcher compares the variant's index with the one its table holds for the kind. An empty
 * variant is replaced by the default record, and a record of another type is refused. The
 * std::monostate alternative must stay first, since index 0 means "no record"; the others may
 * stand in any order. The number beside a record is the kind it serves, and kinds without a number
 * here take no record.
 */
#pragma once
// The arguments of each operation kind as a typed record. A kind performed without its record
// gets the record's defaults: zeros, empty texts and no objects. Objects are never owned by the
// record except where a field says so.

#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/FormatProps.h"
#include "document/model/TextRange.h"

class TAutoList;
class TCompoundFragment;
class TField;
class TFormatStyleListInfo;
class TMemory;
class TPasteData;
class TSection;
class TShape;
struct TDocProps;
struct TDropCapSettings;
struct TEnvelopeInfo;
struct TFormatRowsInfo;
struct THyphenationSettings;
struct TInsertNoteOptions;
struct TPageNumberSettings;
struct TPageSettings;
struct TSectionFormat;
struct TShapeFormat;
struct TTocOptions;

// Where a kind works: a list of ranges, or one range used instead of it when given.
struct TTargetArgs {
  // The dispatcher copies the record but not what its pointers refer to. The target must live
  // until PerformOperation returns, because the follow-ups receive the same record after the
  // method has run.
  const TCompoundFragment* fragments = nullptr;
  const TTextRange* range = nullptr;
};

struct TChangePageSettingsArgs {  // 0
  const TPageSettings* settings = nullptr;  // unset fields keep their values
  const TTextRange* range = nullptr;         // whose sections change
};
// Deriving from the target record keeps this an aggregate; in a braced initializer the base's two
// pointers come first, then the format.
struct TFormatParagraphsArgs : TTargetArgs {  // 1
  const TParFormat* format = nullptr;
};
struct TFormatCharactersArgs : TTargetArgs {  // 2
  const TCharProps* props = nullptr;
  uint8_t options = 0;
};
struct TStepFontPropertyArgs {  // 3
  int32_t property = 0;  // 1 size, 19 spacing, 20 vertical offset
  int32_t step = 0;
};
struct TFormatTabsArgs {  // 6
  int32_t defaultTabWidth = 0;
  int32_t tabTable = 0;  // low 16 bits; 0x8000 none
};
struct TResetToStyleArgs : TTargetArgs {  // 7
  // The value also picks the undo name: 1 gives the font-format name, anything else the
  // paragraph-format one.
  uint8_t characters = 0;  // 1 characters, 0 paragraphs
};
struct TStepParagraphsArgs : TTargetArgs {  // 8
  // Actions 6 and 7 are named as list changes in the undo history, the rest as paragraph
  // formatting.
  uint8_t action = 0;  // 0..7; 6 and 7 step list levels
  int32_t step = 0;
};
struct TApplyStyleArgs {  // 9
  int32_t style = 0;
  uint8_t applyFormats = 0;
};
struct TFormatDocumentStylesArgs {  // 10
  // A shared_ptr keeps its deleter from where the object was made, so the forward declaration is
  // enough here. It also keeps the record copyable, which the dispatcher needs when it resolves
  // arguments.
  std::shared_ptr<TFormatStyleListInfo> info;  // taken over
  // Above 0 the undo entry is named for formatting the document's styles, otherwise for applying a
  // style.
  int32_t editedStyleCount = 0;
};
struct TUpdateStyleArgs {  // 11
  // The default is 0, not -1, so performing the kind without a record does not ask for the caret
  // paragraph's style.
  int32_t style = 0;  // -1 the caret paragraph's style
};
struct TInsertFragmentArgs {  // 12
  const TMemory* text = nullptr;  // formatted text
  int32_t parEnds = 0;
  uint32_t flags = 0;
};
struct TInsertTextArgs {  // 13
  // Held by value, so the dispatcher's copy has its own text and the caller's string may go away.
  std::u16string text;
  uint32_t flags = 0;
};
struct TPasteArgs {  // 14
  TPasteData* data = nullptr;
};
struct TDeleteRangeArgs {  // 16
  const TCompoundFragment* fragments = nullptr;
  TTextPos start;
  TTextPos end;
  uint32_t flags = 0;
};
struct TTypeTextArgs {  // 17
  TTextPos start;
  TTextPos end;
  std::u16string text;
  uint32_t flags = 0;
};
struct TDragDropArgs {  // 18
  const TCompoundFragment* fragments = nullptr;
  TTextPos sourceStart;
  uint32_t flags = 0;
  TTextPos dropPos;
  TTextPos sourceEnd;
};
// Joining and splitting share this record, so the dispatcher's type check cannot tell them apart;
// the kind passed along decides which one runs. The bookmark and list records are shared between
// kinds in the same way.
struct TParagraphSpanArgs {  // 19, 20
  int32_t firstPar = 0;
  int32_t lastPar = 0;
};
struct TSortParagraphsArgs {  // 21
  int32_t firstPar = 0;
  int32_t lastPar = 0;
  uint8_t descending = 0;
};
struct TMoveParagraphsArgs {  // 22
  int32_t distance = 0;
};
struct TConvertTextArgs : TTargetArgs {  // 23
  // Added to the first conversion name to get the undo name, so 0 keeps that name and 5 takes the
  // fifth one after it. The names must therefore stay consecutive and in this order.
  uint8_t conversion = 0;  // 0..5
  int32_t option = 0;
};
struct TLanguageArgs {  // 24
  int32_t language = 0;
};
struct TAutoCorrectCharArgs {  // 25
  char16_t character = 0;
  TTextPos position;
};
struct TAutoCorrectRangeArgs {  // 26
  TTextRange range;
  uint8_t flag = 0;
};
struct TFormatSectionsArgs {  // 27
  const TSectionFormat* format = nullptr;
  const TTextRange* range = nullptr;
};
struct TBookmarkArgs {  // 28, 29
  std::u16string name;
};
struct TIndexEntryArgs {  // 30
  std::u16string text;
};
struct TMarkAllIndexEntriesArgs {  // 31
  std::vector<std::u16string> texts;
  std::vector<std::u16string> codes;
};
struct TFieldCodeArgs {  // 32
  TField* field = nullptr;
  std::u16string text;
};
struct THyperlinkArgs {  // 35
  std::u16string address;
  int32_t option = 0;
  std::u16string displayText;  // empty: the selected text (the address at a caret)
};
struct TTableOfContentsArgs {  // 37
  const TTocOptions* options = nullptr;
};
struct TFieldArgs {  // 39
  TField* field = nullptr;
};
struct TInsertFieldOfTypeArgs {  // 40
  uint8_t fieldType = 0;
  std::u16string arguments;
};
struct TUpdateFieldsArgs : TTargetArgs {  // 41
  // Covers field types 0 to 95; set() or test() with a higher number throws. By default no bit is
  // set, so the record then selects no field type.
  std::bitset<96> fieldTypes;
};
struct TFieldListArgs {  // 42
  // Copying the record copies the pointers only, so the fields themselves must outlive the call.
  std::vector<TField*> fields;
};
struct TSectionBreakArgs {  // 43
  int32_t par = 0;
  uint8_t breakKind = 0;
};
struct TRemoveSectionBreakArgs {  // 45
  TSection* section = nullptr;
  TSection* formatFrom = nullptr;
};
struct TInsertSymbolArgs {  // 46
  int32_t character = 0;
  std::u16string fontName;
};
struct TPageNumbersArgs {  // 47
  const TPageNumberSettings* settings = nullptr;
};
struct TEnvelopeArgs {  // 48
  int32_t options = 0;
  const TEnvelopeInfo* info = nullptr;
  uint8_t flag = 0;
};
struct THyphenationArgs {  // 49
  const THyphenationSettings* options = nullptr;
};
struct TFieldPropsArgs {  // 50
  std::vector<TField*> fields;
  uint8_t fieldType = 0;
  std::vector<std::u16string> parameters;
};
struct TListArgs {  // 51, 53, 54, 55
  TAutoList* list = nullptr;
};
struct TPictureColorsArgs {  // 56
  uint8_t colorLevel = 0;
};
struct TStepListFontSizeArgs {  // 57
  uint8_t direction = 0;
  int32_t option = 0;
};
struct TChangeListFormatArgs {  // 58
  TAutoList* list = nullptr;
  const TAutoList* format = nullptr;  // the new format
};
struct TInsertNoteArgs {  // 59
  const TInsertNoteOptions* options = nullptr;
};
struct TConvertNotesArgs {  // 60
  std::vector<TField*> notes;  // note texts (range objects of kind 2)
};
struct TInsertTableArgs {  // 61
  int32_t rows = 0;
  int32_t columns = 0;
  const TMemory* rowFormats = nullptr;
};
struct TFormatRowsArgs {  // 63
  const TFormatRowsInfo* info = nullptr;
};
struct TDeleteCellsArgs {  // 67
  uint8_t mode = 0;
};
struct TInsertCellsArgs {  // 75
  uint8_t shiftDown = 0;
};
struct TParagraphArgs {  // 76
  int32_t par = 0;
};
struct TTextToTableArgs {  // 78
  int32_t columns = 0;
  int32_t rows = 0;
  int32_t separator = 0;
};
struct TDocPropsArgs {  // 79
  const TDocProps* props = nullptr;
};
struct TBuildIndexArgs {  // 80
  std::u16string fieldCode;
};
struct TLockSelectionArgs {  // 81
  // Points to the caller's vector instead of holding one, so that vector must stay alive for the
  // call. Null, the default, can be told from an empty list.
  const std::vector<TField*>* lockedFragments = nullptr;
};
struct TNoteSeparatorArgs {  // 82
  uint8_t separator = 0;
};
struct TFastNavArgs {  // 84
  int32_t option = 0;
};
struct TFormatShapesArgs {  // 85
  std::vector<TShape*> shapes;
  uint8_t mode = 0;
  const TShapeFormat* format = nullptr;
};
struct TDropCapsArgs {  // 86
  const std::vector<TField*>* dropCaps = nullptr;
  const TDropCapSettings* settings = nullptr;
  // As a pointer it can express "not given" (null) separately from an empty name.
  const std::u16string* fontName = nullptr;
};

using TOperationArgs =
    std::variant<std::monostate, TChangePageSettingsArgs, TFormatParagraphsArgs, TFormatCharactersArgs,
                 TStepFontPropertyArgs, TFormatTabsArgs, TResetToStyleArgs, TStepParagraphsArgs, TApplyStyleArgs,
                 TFormatDocumentStylesArgs, TUpdateStyleArgs, TInsertFragmentArgs, TInsertTextArgs, TPasteArgs,
                 TDeleteRangeArgs, TTypeTextArgs, TDragDropArgs, TParagraphSpanArgs, TSortParagraphsArgs,
                 TMoveParagraphsArgs, TConvertTextArgs, TLanguageArgs, TAutoCorrectCharArgs, TAutoCorrectRangeArgs,
                 TFormatSectionsArgs, TBookmarkArgs, TIndexEntryArgs, TMarkAllIndexEntriesArgs, TFieldCodeArgs,
                 THyperlinkArgs, TTableOfContentsArgs, TFieldArgs, TInsertFieldOfTypeArgs, TUpdateFieldsArgs,
                 TFieldListArgs, TSectionBreakArgs, TRemoveSectionBreakArgs, TInsertSymbolArgs, TPageNumbersArgs,
                 TEnvelopeArgs, THyphenationArgs, TFieldPropsArgs, TListArgs, TPictureColorsArgs,
                 TStepListFontSizeArgs, TChangeListFormatArgs, TInsertNoteArgs, TConvertNotesArgs, TInsertTableArgs,
                 TFormatRowsArgs, TDeleteCellsArgs, TInsertCellsArgs, TParagraphArgs, TTextToTableArgs,
                 TDocPropsArgs, TBuildIndexArgs, TLockSelectionArgs, TNoteSeparatorArgs, TFastNavArgs,
                 TFormatShapesArgs, TDropCapsArgs>;
