#pragma once
// The options the document code reads, one of the installed option records (base/OptionRecords.h).
// The shell fills the record from the user's settings at start-up and whenever they change; until
// then it holds the defaults.

#include <cstdint>
#include <filesystem>
#include <vector>

// Line-end styles of plain text by the codes the settings and the conversion dialog use.
enum class TLineEnds : uint8_t { CrLf = 0, Cr = 1, Lf = 2, LfCr = 3 };

struct TDocumentOptions {
  // Undo takes back a run of typing a word at a time ("&Group undo").
  bool groupUndo = true;
  // Saving keeps the undo history ("Undo &after save").
  bool undoAfterSave = true;
  // Plain-text encoding of new documents (index as in the encoding list; negative: UTF-8 with a
  // byte-order mark) and their line ends.
  int32_t defaultTextEncoding = 0;
  TLineEnds defaultLineEnds = TLineEnds::Lf;
  // Spotlight keeps the caret's line in the middle of the window.
  bool centerSpotlight = false;
  // New documents take the view mode last chosen, separately for plain text and other formats.
  bool rememberViewMode = false;
  bool rememberTextViewMode = false;
  uint8_t defaultViewMode = 0;
  uint8_t defaultTextViewMode = 0;
  // The folder of the user's document templates.
  std::filesystem::path templatesFolder;
  // Printing and entering Print Preview update every field of the main text first ("&Update
  // fields on print", General "Flags" bit 29).
  bool updateFieldsOnPrint = false;
  // The index-entry list in the order of the entries' texts rather than their places.
  bool sortIndexEntries = false;
  // Justified lines: "Justify spaces on line with manual line &break (Shift+Enter)" and
  // "Justify &nonbreaking spaces (Ctrl+Shift+Space)".
  bool justifyLineBreakLines = false;
  bool justifyNonBreakingSpaces = false;
  // A character format given with nothing selected formats the word at the caret ("F&ormat
  // without selection").
  bool formatWithoutSelection = false;
  // The font sizes of the size boxes in half points, increasing: the steps of font-size changes.
  std::vector<int32_t> fontSizeList = {16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48, 56, 64, 72, 96, 144};
  // Loading puts the caret where the document recorded it (bit 3 of "LoadSave" "Flags").
  bool restoreStoredCaret = true;
  // The zoom of loaded documents ("DefZoom"): above 0 a percentage, below 0 a zoom mode, 0 their own.
  int32_t defaultZoom = 0;
};

TDocumentOptions& DocumentOptions();
// The justification choices from the general option word "FlagsDOn".
void ApplyJustificationFlags(uint32_t generalFlagsDOn);
