#pragma once
// What paste reads of the system clipboard or of a dragged data object: formatted text as RTF
// ("text/rtf") or HTML ("text/html"), plain text, a picture, dropped files ("text/uri-list") and
// the program's own clipboard word ("application/x-corvanta-qel-data"). Tests install their own.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"

class QMimeData;

namespace platform {

// MIME types of the formats the program reads and writes.
inline constexpr char kMimeRtf[] = "text/rtf";
inline constexpr char kMimeHtml[] = "text/html";
inline constexpr char kMimeProgramWord[] = "application/x-corvanta-qel-data";
inline constexpr char kMimeFileGroupDescriptor[] = "application/x-corvanta-filegroupdescriptor";
inline constexpr char kMimeFileContents[] = "application/x-corvanta-filecontents";
inline constexpr char kMimeUnicodeText[] = "text/plain;charset=utf-8";
inline constexpr char kMimePlainText[] = "text/plain";
inline constexpr char kMimePng[] = "image/png";
inline constexpr char kMimeUriList[] = "text/uri-list";
// Links dragged from a browser: address and title lines, UTF-16.
inline constexpr char kMimeDraggedLink[] = "text/x-moz-url";
// The language of a copy: a 32-bit little-endian language id.
inline constexpr char kMimeLocale[] = "application/x-corvanta-locale";

class TClipboardSource {
 public:
  virtual ~TClipboardSource() = default;
  // False when the clipboard cannot be read within the time.
  virtual bool Open(int timeoutMs) = 0;
  virtual void Close() = 0;
  virtual bool HasText() const = 0;
  virtual bool HasRtf() const = 0;
  virtual bool HasHtml() const = 0;
  virtual bool HasImage() const = 0;
  virtual bool HasFiles() const = 0;
  virtual std::u16string Text() const = 0;
  virtual std::vector<uint8_t> Rtf() const = 0;
  virtual std::vector<uint8_t> Html() const = 0;
  // A 24- or 32-bit picture; none when the clipboard holds none.
  virtual std::optional<TBitmap> Image() const = 0;
  virtual std::vector<std::filesystem::path> Files() const = 0;
  // The word the program wrote when it copied; none from other programs.
  virtual std::optional<uint16_t> ProgramWord() const = 0;
  // A dropped virtual file: a descriptor with the file's contents. Sources without virtual files
  // keep these.
  virtual bool HasFileContents() const { return false; }
  // The contents as 8-bit text.
  virtual std::vector<uint8_t> FileContents() const { return {}; }
  // The MIME types offered, in the order the source lists them; sources that list no order
  // offer those their Has* answers name.
  virtual std::vector<std::string> Formats() const;
  // The bytes of one offered type; empty when it is not offered.
  virtual std::vector<uint8_t> Data(std::string_view mime) const;
};

// One format of a copy: its MIME type and bytes.
struct TClipboardItem {
  std::string mime;
  std::vector<uint8_t> bytes;
};

// What a copy writes to the system clipboard. Tests install their own.
class TClipboardTarget {
 public:
  virtual ~TClipboardTarget() = default;
  // Replaces the clipboard's content with these formats.
  virtual void Put(const std::vector<TClipboardItem>& items) = 0;
  virtual void Empty() = 0;
  // The content on the clipboard is the one this program put there.
  virtual bool OwnsClipboard() const = 0;
};

// What a drag offers (a Qt drag's data), read like the clipboard; opens at once.
std::unique_ptr<TClipboardSource> MimeDataSource(const QMimeData* data);
// The type under which the running program offers an item of its clip library: private to it.
std::string ClipItemMime();

// The system clipboard (through the GUI application), or the installed stand-in.
TClipboardSource& ClipboardSource();
// A test seam whose default is the real behaviour; it registers no hook.
// Installs a stand-in (null: the system clipboard again) and returns the previous one.
TClipboardSource* SetClipboardSource(TClipboardSource* source);
// The system clipboard's write side, or the installed stand-in.
TClipboardTarget& ClipboardTarget();
// A test seam whose default is the real behaviour; it registers no hook.
// Installs a stand-in (null: the system clipboard again) and returns the previous one.
TClipboardTarget* SetClipboardTarget(TClipboardTarget* target);

}  // namespace platform
