#pragma once
// Paste: content from the clipboard (or a dragged data object), an RTF buffer, a file or a symbol
// is loaded into a windowless work document, matched to the destination (the choice of paste
// command) and inserted as plain or formatted text or as a picture, inside the caller's
// operation. The phases have units of their own: PasteContent loads, PasteSituation describes
// and chooses.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/HookRegistry.h"

class TDoc;
class TMemory;
namespace platform {
class TClipboardSource;
}

enum class TPasteKind : uint8_t { Clipboard = 0, File = 1, RtfBuffer = 2, Symbol = 3 };

// Bits of TPasteData::flags.
enum TPasteDataFlag : uint8_t {
  pdAtCaretOnly = 0x01,    // an existing selection is dropped first, no note-mark check
  pdNotWholeWords = 0x02,  // no smart spaces (drag and drop)
  pdSelectPasted = 0x04,   // the pasted text becomes the selection (a drop)
};

// Paste commands.
constexpr int32_t kCmdPaste = 3360;
constexpr int32_t kCmdPasteAsEnvironment = 3380;  // plain text in the formatting at the caret
constexpr int32_t kCmdPasteAsNewRows = 3381;
constexpr int32_t kCmdPasteAsNewColumns = 3382;
constexpr int32_t kCmdPasteCells = 3383;
constexpr int32_t kCmdPasteAsCellContents = 3384;
constexpr int32_t kCmdPasteOverCells = 3390;
constexpr int32_t kCmdPasteValuesIntoCells = 3391;
constexpr int32_t kCmdPasteEveryRange = 3392;
constexpr int32_t kCmdPasteColumnBlock = 3399;

// Clipboard formats a paste can ask for (0: the automatic choice).
enum TClipFormat : uint32_t {
  cfAuto = 0,
  cfBitmap = 2,
  cfDib = 8,
  cfUnicodeText = 13,
  cfFileDrop = 15,
  cfRtf = 0xC001,  // registered formats of the program
  cfHtml = 0xC002,
  cfFileGroupDescriptor = 0xC003,  // a dropped virtual file
};

// Bits of the program's own clipboard word.
enum TProgramClipWord : uint16_t {
  pwColumnBlock = 0x01,
  pwTableCells = 0x02,  // the high byte holds the table selection type
  pwNotWholeWords = 0x04,
};

class TPasteData {
 public:
  TPasteKind kind = TPasteKind::Clipboard;
  uint8_t flags = 0;
  int32_t command = kCmdPaste;
  uint32_t format = cfAuto;
  std::u16string text;   // File: the path
  int32_t value = 7;     // File: the format code to load it with (above 6 detects)
  const TMemory* payload = nullptr;  // RtfBuffer: the RTF bytes
  char32_t symbolCode = 0;
  std::u16string symbolFont;
};

// Pastes into the operation under way; false when nothing was pasted.
bool Paste(TDoc& doc, const TPasteData& data);
// The clipboard the running paste reads (the innermost paste's); null when none reads one.
const platform::TClipboardSource* PastingClipboard();
// Inserts a file (kind 14 with a file paste) / a symbol in a font.
bool InsertFile(TDoc& doc, const std::filesystem::path& path, int32_t formatCode);
bool InsertSymbol(TDoc& doc, char32_t code, std::u16string_view fontName);
// The width (of the caret's column or cell, the page's text until the caret's paragraph is laid
// out) and height (of the page's text) a picture may take, in twips.
void GetAvailableSpaceAtCaret(TDoc& doc, int32_t& width, int32_t& height);

// What a paste asks of the shell; the program fills every member at start-up.
struct TPasteHooks {
  // Files copied in a file manager go into the document as dropping them there does.
  TRequiredHook<void(TDoc& doc, const std::vector<std::filesystem::path>& files)> insertDroppedFiles{
      "TPasteHooks.insertDroppedFiles"};
  // A file inserted as a document, or as a picture, goes to the top of its recent list.
  TRequiredHook<void(const std::filesystem::path& path)> addToInsertedFiles{"TPasteHooks.addToInsertedFiles"};
  TRequiredHook<void(const std::filesystem::path& path)> addToInsertedPictures{"TPasteHooks.addToInsertedPictures"};
};
TPasteHooks& PasteHooks();
// The clipboard manager's choice: plain text comes before formatted text.
extern bool PreferPlainTextPaste;
// While set, every paste selects what it inserted, as a drop does (the document window sets it
// around the paste command it runs for a drop).
extern bool SelectPastedText;

// Installs the methods of kinds Paste and InsertSymbol.
void InstallPasteOperationMethods();
