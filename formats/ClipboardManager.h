#pragma once
// The one way every copy, paste, drag and drop reaches the clipboard: what the clipboard (or a
// dragged object) offers, which kind of data a paste takes and in which format, whether the
// content really changed since the last look, which formats a copy offers with the program's
// own word, and the clean-up at exit.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/TextRange.h"
#include "platform/Clipboard.h"

class TDoc;
class TShape;

// The formats the manager tells apart, each from one or more MIME types.
enum class TClipboardFormat : uint8_t { UnicodeText, Rtf, Html, Picture, FileDrop, DraggedLink, OwnWord, Locale };

enum class TClipboardPasteKind : uint8_t { Nothing = 0, Text = 1, Rtf = 2, Html = 3, Picture = 4, Files = 5 };

// Bits of "ClipFmts": formats a copy leaves out.
constexpr int32_t kClipFmtsNoRtf = 0x1;
constexpr int32_t kClipFmtsNoHtml = 0x2;
constexpr int32_t kClipFmtsNoUnicodeText = 0x4;
constexpr int32_t kClipFmtsNoPictures = 0x8;
// Bit of "FlagsDOff": the clipboard is emptied at exit when it holds the program's copy.
constexpr uint32_t kFlagsDOffClearClipboardAtExit = 0x1000;

// Bits of the "QEL Data" word.
constexpr uint16_t kQelDataBlock = 0x1;
constexpr uint16_t kQelDataCells = 0x2;
constexpr uint16_t kQelDataNotWholeWords = 0x4;

// What a copy knows of the selection it copies.
struct TCopiedSelection {
  bool hasText = false;       // a text selection exists
  bool singleObject = false;  // the copied range is one object character
  bool horizontalRule = false;  // that object is a horizontal rule
  bool shapesSelected = false;
  bool block = false;
  bool severalRanges = false;
  bool wholeWords = true;
  std::optional<uint8_t> tableSelectionType;  // set for a table-cell selection
};

// What the copy of the document's selection is.
TCopiedSelection DescribeSelection(TDoc& doc);
// The formats of a copy in the order they go to the clipboard. plainOnly leaves HTML and RTF out.
std::vector<TClipboardFormat> CopyFormats(const TCopiedSelection& selection, int32_t clipFmts, bool plainOnly);
// The "QEL Data" word of a copy offering these formats.
uint16_t QelDataWord(const TCopiedSelection& selection, const std::vector<TClipboardFormat>& formats);
// The plain text of "Copy Hyperlink": one "address" or "address#location" line per field code,
// joined by line feeds.
std::u16string HyperlinkTargetsText(const std::vector<std::u16string>& hyperlinkCodes);
// One copy: the range written and what the selection is.
struct TCopyRequest {
  TTextRange range;
  TCopiedSelection selection;
  int32_t clipFmts = 0;    // "ClipFmts"
  bool plainOnly = false;  // HTML and RTF left out
  uint32_t language = 0;   // at the caret; 0: none offered
  // "Copy Hyperlink": the text is these HYPERLINK codes' targets.
  std::vector<std::u16string> hyperlinkCodes;
};

// One format of a copy: text as UTF-8 with LF line ends, RTF, the page with its fragment
// markers, the word, the language. Empty when the rendering yields nothing. The caller marks
// the copy as in progress, so that the writers write a selection copy.
std::vector<uint8_t> RenderClipboardFormat(TDoc& doc, const TCopyRequest& request, TClipboardFormat format, uint16_t word);
// Puts the copy on the clipboard in every format it offers, in their order, the language when
// set; formats whose rendering is empty are left out. The word the copy wrote.
uint16_t CopySelection(TDoc& doc, const TCopyRequest& request);
// A copied picture as PNG: its own bytes when it is one, else its rendering (metafiles through
// the player); empty when it cannot be drawn.
std::vector<uint8_t> CopiedPicturePng(TShape& shape);
// The MIME type a format is written as.
std::string_view ClipFormatMime(TClipboardFormat format);

class TClipboardManager {
 public:
  // A dragged object read instead of the clipboard between Open and Close; null: the clipboard.
  void AttachDataObject(const platform::TClipboardSource* dragged);
  bool DataObjectAttached() const { return m_dragged != nullptr; }
  // Lists what is offered; true at once when already open.
  [[nodiscard]] bool Open(int timeoutMs);
  void Close();
  bool IsOpen() const { return m_open; }

  bool HasFormat(TClipboardFormat format) const;
  // The bytes of a listed format (text as UTF-16 little-endian); empty when none.
  std::vector<uint8_t> GetFormatData(TClipboardFormat format) const;
  // The format's bytes or else those of the first listed fallback format that has any; format
  // becomes the format read.
  std::vector<uint8_t> GetFormatDataOrFallback(TClipboardFormat& format) const;

  TClipboardPasteKind GetPasteKind() const;
  bool CanPaste() const { return GetPasteKind() != TClipboardPasteKind::Nothing; }
  bool IsTextPaste() const { return GetPasteKind() == TClipboardPasteKind::Text; }
  TClipboardFormat GetPasteFormat() const;
  std::optional<TClipboardFormat> FindTextFormat() const;
  // The language of the copy, a bare primary language with its default sub-language; 0 when none.
  uint32_t GetClipboardLocale() const;
  // The "QEL Data" word, 0 when none.
  uint16_t GetOwnFormatValue() const;
  // The content differs from the last one seen; a file drop always does. Needs the clipboard open.
  bool HasClipboardChanged();
  // A password manager marked the offer secret: it is kept nowhere.
  bool IsMarkedSecret() const;
  // The address a browser noted in the offered HTML; empty when none.
  std::string ReadSourceUrl() const;

  // Empties the clipboard when the program owns it and flagsDOff asks for it.
  void CleanUpAtExit(uint32_t flagsDOff);

 private:
  struct TListedFormat {
    TClipboardFormat format;
    std::string mime;
  };
  const platform::TClipboardSource& Source() const;
  void ListFormats();

  const platform::TClipboardSource* m_dragged = nullptr;
  std::vector<TListedFormat> m_available;
  bool m_open = false;
  std::optional<TClipboardFormat> m_lastCapturedFormat;
  std::vector<uint8_t> m_lastCapturedData;
};

// The program's one manager, with its clip folder in the private temporary folder: the last
// content seen must outlive every copy and paste.
TClipboardManager& ClipboardManager();
