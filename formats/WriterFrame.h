#pragma once
// The one write dispatcher of every save, copy, export and rendering into memory: the writer
// context all format writers share, the resource pre-pass, the format-loss question and the
// bookkeeping after a save. A save into a file writes a new file beside the target and puts it
// in the target's place only when everything was written, so a failed save keeps the old file.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/HandleTable.h"
#include "document/model/DocumentFiles.h"
#include "document/model/TextRange.h"
#include "formats/OutputBuffer.h"
#include "platform/HookRegistry.h"

class TDoc;
class TField;

// The saving options the user sets; the shell fills them from the settings.
struct TWriterOptions {
  bool compactRtf = false;         // "Save compact &RTF documents"
  bool binaryPictures = false;     // "Save b&inary graphic data to RTF documents"
  bool saveCursorPosition = false;  // "Save cursor &position to document files"
  int32_t collapsedHeadings = 0;   // "ColH": 0 enabled and saved, 1 enabled not saved, 2 disabled
};
TWriterOptions& WriterOptions();

// What the writers ask of the shell; the program fills every member at start-up.
struct TWriterHooks {
  // A saved file goes to the top of the recent documents.
  TRequiredHook<void(const std::filesystem::path&)> addToRecentDocuments{"TWriterHooks.addToRecentDocuments"};
  // The setting "UsrName": who saved the document last.
  TRequiredHook<std::u16string()> userName{"TWriterHooks.userName"};
};
TWriterHooks& WriterHooks();

// What the commands around a write are doing: they set it for the time of their write and the
// writers read it through the context. A batch conversion is BatchConversionRunning, a copy of
// the selection DocShell().CopyInProgress().
struct TWriteActivity {
  // How the table part of the selection being copied or saved was selected
  // (TDocOpeningOptions::tableSelectionType).
  uint8_t tableSelectionType = 255;
  bool savingSelection = false;  // Save Selection As or Add To Vavi Dodezoz
  bool safeCopy = false;         // the write is a Safe Copy of the document
  bool backup = false;           // a timed or commanded backup
};
TWriteActivity& WriteActivity();

// One save: shared by the format writers and their helpers.
class TDocWriteContext {
 public:
  TDocWriteContext(TDoc& doc, const TDocSavingOptions& options, TOutputBuffer& output);

  TDoc& doc;
  const TDocSavingOptions options;  // the caller's record is never changed
  TOutputBuffer& output;
  const TWriteActivity activity;  // as it was when the write began
  const bool selectionCopy;       // the selection is being copied (clipboard, clip history, drag)
  // The range written: the options' one or the whole main text.
  TTextRange range;

  bool HasFlag(uint32_t flag) const { return (options.flags & flag) != 0; }

  // Filled by CollectDocumentResources.
  std::vector<uint32_t> colours;  // index 0 automatic
  // Used fonts in font-manager order with their charset slot masks (bit n: slot n).
  std::vector<std::pair<THandle, uint16_t>> usedFonts;
  // Used lists in list order with their numbers from 1.
  std::vector<std::pair<THandle, int32_t>> usedLists;

  bool hasFootnotes = false;
  bool hasEndnotes = false;
  bool writeTableRows = false;
  int32_t paragraphCounter = 0;

  // The colour's position in the colour table; 0 (automatic) when it is not there.
  int32_t ColourIndex(uint32_t colour) const;
  // The list's number, 0 when the list is not written.
  int32_t ListNumber(THandle list) const;

  // Moves the progress every 256 paragraphs when writing to a file.
  void StepSaveProgress();
};

// The pre-pass of the RTF writer: used fonts with their charset slots, colours and used lists.
void CollectDocumentResources(TDocWriteContext& context);

// Sizes the memory target of an RTF write before it starts: 64 KB per selected shape, or 256
// bytes per paragraph of the range and 64 KB per picture in it; the target is left empty.
void ReserveMemoryTarget(TDocWriteContext& context);

// False when the range starts in a table cell and ends before that cell's end.
bool RangeSpansStartCell(TDoc& doc, const TTextRange& range);
// The container holds one paragraph with nothing but its mark.
bool IsEmptyHeaderFooter(TDoc& doc, const TField& container);

// True when saving the range (none: the whole document) in the format loses formatting; for
// plain text in a code page, characters the page cannot hold count as loss.
bool WouldLoseFormatting(TDoc& doc, const std::optional<TTextRange>& range, TDocFormat format, TTextEncoding encoding);
// True when the caller must let the user choose another format: the format cannot be written,
// or the user answered No to the format-loss question.
bool ConfirmSaveFormat(TDoc& doc, const std::optional<TTextRange>& range, TDocFormat format, TTextEncoding encoding);

// Writes the document or its range by the options into the file or the memory target.
[[nodiscard]] TDocFileResult WriteDocument(TDoc& doc, const TDocSavingOptions& options);

// Puts the writers behind DocumentFiles().WriteToFile; loading goes on to the implementation
// installed before (install the loader first).
void InstallDocumentWriter();
