#pragma once
// What paste reads of the system clipboard or of a dragged data object: formatted text as RTF
// ("text/rtf") or HTML ("text/html"), plain text, a picture, dropped files ("text/uri-list") and
// the program's own clipboard word ("application/x-corvanta-qel-data"). Tests install their own.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/Bitmap.h"

namespace platform {

// MIME types of the formats the program reads and writes.
inline constexpr char kMimeRtf[] = "text/rtf";
inline constexpr char kMimeHtml[] = "text/html";
inline constexpr char kMimeProgramWord[] = "application/x-corvanta-qel-data";
inline constexpr char kMimeFileGroupDescriptor[] = "application/x-corvanta-filegroupdescriptor";
inline constexpr char kMimeFileContents[] = "application/x-corvanta-filecontents";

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
};

// The system clipboard (through the GUI application), or the installed stand-in.
TClipboardSource& ClipboardSource();
// Installs a stand-in (null: the system clipboard again) and returns the previous one.
TClipboardSource* SetClipboardSource(TClipboardSource* source);

}  // namespace platform
