#pragma once
// What the document code needs of the document-file subsystem: loading a document from a file or
// a memory block (into a windowless work document) and writing a document or a range of it to a
// file or to memory. The readers and writers install their implementation; until then every
// request answers that no reader or writer is available.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "document/model/DocumentOptions.h"
#include "document/model/TextRange.h"

class TDoc;
class TMemory;

// Format codes; a code above kFormatPlainText asks for detection when loading.
enum class TDocFormat : int32_t {
  Unknown = -1,  // written back by a load whose format could not be settled
  Rtf = 0,
  WordBinary = 1,
  Docx = 2,
  Odt = 3,
  Protected = 4,
  Write = 5,
  PlainText = 6,
  Detect = 7,
  Html = 0xF000,
};

// Plain-text encodings by their index in the encoding list.
enum class TTextEncoding : uint8_t {
  Utf8 = 0,
  Utf8Bom = 1,
  Utf16Le = 2,
  Utf16Be = 3,
  Windows1250 = 4,  // up to Windows-1257 at 11
};

enum class TDocSource : uint8_t { File = 0, Memory = 1 };

struct TDocOpeningOptions {
  TDocSource source = TDocSource::File;
  TDocFormat format = TDocFormat::Detect;
  std::filesystem::path fileName;
  const uint8_t* data = nullptr;  // memory source, not owned
  int32_t length = 0;
  int32_t mainTextParEnds = 0;  // written back: paragraph ends of the main text
  // Written back by readers that know it: how the copied table was selected (0 text in a table,
  // 1 whole columns, 2 whole rows, 3 the whole table, 255 no table selection).
  uint8_t tableSelectionType = 255;
  // Set by callers that insert the loaded document into another: that one's bookmark names,
  // which the loaded bookmarks must not take.
  std::vector<std::u16string> bookmarkNamesToAvoid;
  // The document a paste goes into: readers of foreign formats take its font and text area.
  const TDoc* pasteTarget = nullptr;
};

// Loading from a memory block, the format detected from the content.
void InitOpeningOptionsFromMemory(TDocOpeningOptions& options, const uint8_t* data, int32_t length);

// Bits of TDocSavingOptions::flags.
enum TSavingFlag : uint32_t {
  sfCopy = 0x01,            // a copy, not the document's own save: no bookkeeping afterwards
  sfHtml = 0x02,            // HTML whatever the format says
  sfNoParAfterRow = 0x04,   // RTF: no paragraph mark after a range that ends a row
  sfKeepRowOpen = 0x08,     // RTF: the row the range ends in is not closed
  sfTextOnlyRanges = 0x10,  // RTF: range objects' contents only, not their starts and ends
  sfSelectedShapes = 0x20,  // only the selected shapes
  sfNoInfo = 0x40,          // RTF: no information group and no document settings
  sfNoHeadersFooters = 0x80,  // RTF: the sections' headers and footers are left out
};

struct TDocSavingOptions {
  uint32_t flags = 0;
  std::optional<TTextRange> range;  // none: the whole document
  TDocFormat format = TDocFormat::Rtf;
  TTextEncoding encoding = TTextEncoding::Utf8;
  std::filesystem::path fileName;
  TMemory* target = nullptr;  // when set, written to memory instead of the file
  TLineEnds lineEnds = TLineEnds::Lf;  // of plain text
  std::u16string sourceFileName;  // the document a safe copy or backup is made of
};

enum class TDocFileError : uint8_t {
  None,
  NotAvailable,   // no reader or writer for the format is installed
  CannotOpen,     // the file cannot be opened
  CannotRead,
  CannotWrite,
  DamagedFile,    // the content is not a valid document of its format
  Cancelled,      // the user cancelled (a password prompt)
};

struct TDocFileResult {
  TDocFileError error = TDocFileError::None;
  std::string message;  // the text shown to the user, when there is one
  bool Ok() const { return error == TDocFileError::None; }
};

class TDocumentFiles {
 public:
  virtual ~TDocumentFiles() = default;
  // Fills the document (normally a windowless one) from the options' file or memory block.
  [[nodiscard]] virtual TDocFileResult Load(TDoc& doc, TDocOpeningOptions& options);
  // Writes the document or its range by the options into the file or the target buffer.
  [[nodiscard]] virtual TDocFileResult WriteToFile(TDoc& doc, const TDocSavingOptions& options);
};

TDocumentFiles& DocumentFiles();
// Installs the readers' and writers' implementation (null: the defaults) and returns the previous.
TDocumentFiles* SetDocumentFiles(TDocumentFiles* files);
