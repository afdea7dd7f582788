/*
 * Translates between format codes, names, file extensions and positions in the save dialog. The
 * name tables are indexed by format code, whereas the savable formats have an order of their own
 * that serves as the dialog's index.
 */
#include "formats/FormatTable.h"

#include <cctype>

#include "base/Files.h"

// An entry's position is its format code, so this table and the two below must keep the same order
// as TDocFormat.
const std::array<const char*, kFormatTableSize> FormatNames = {
    "Rich Text Format", "MS Word DOC", "MS Word DOCX", "OpenDocument ODF", "Encrypted Document", "Windows Write", "Plain Text",
};
const std::array<const char*, kFormatTableSize> FormatExtensions = {".rtf", ".doc", ".docx", ".odt", ".cod", ".wri", ".txt"};
const std::array<const char*, kFormatTableSize> FormatShortNames = {"RTF", "DOC", "DOCX", "ODT", "COD", "WRI", "TXT"};

namespace {

// Positions here differ from the codes: plain text has code 6 but index 4. Reordering the list
// changes what a given filter index means.
constexpr std::array<TDocFormat, 5> kSavableFormats = {TDocFormat::Rtf, TDocFormat::WordBinary, TDocFormat::Docx,
                                                       TDocFormat::Protected, TDocFormat::PlainText};

}  // namespace

bool IsSavableFormat(TDocFormat format) { return FormatToSaveFilterIndex(format) >= 0; }

int FormatToSaveFilterIndex(TDocFormat format) {
  for (size_t i = 0; i < kSavableFormats.size(); ++i)
    if (kSavableFormats[i] == format) return static_cast<int>(i);
  return -1;
}

TDocFormat SaveFilterIndexToFormat(int index) {
  return index >= 0 && index < static_cast<int>(kSavableFormats.size()) ? kSavableFormats[static_cast<size_t>(index)]
                                                                        : TDocFormat::Rtf;
}

std::string_view FormatName(TDocFormat format) {
  const int32_t code = static_cast<int32_t>(format);
  return code >= 0 && code < kFormatTableSize ? FormatNames[code] : std::string_view();
}

int32_t FormatCodeFromName(std::string_view shortName) {
  for (int32_t code = 0; code < kFormatTableSize; ++code) {
    const std::string_view known = FormatShortNames[code];
    // Equal lengths keep the index below within both names and stop "DOC" from matching "DOCX".
    if (known.size() != shortName.size()) continue;
    bool same = true;
    for (size_t i = 0; i < known.size() && same; ++i)
      same = std::toupper(static_cast<unsigned char>(shortName[i])) == known[i];
    if (same) return code;
  }
  return kNoFormatCode;
}

TDocFormat FormatOfFileName(const std::filesystem::path& path) {
  const std::string extension = LowerCaseExtension(path);
  // Plain text passes every check: a ".txt" file is left to detection, which finds RTF in it.
  for (int32_t code = 0; code < static_cast<int32_t>(TDocFormat::PlainText); ++code)
    if (extension == FormatExtensions[static_cast<size_t>(code)]) return static_cast<TDocFormat>(code);
  return TDocFormat::Detect;
}
