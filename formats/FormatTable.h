#pragma once
// The document formats by code: the names that messages and save filters show, the extensions
// of new names and dialogs, and the short names that settings and command parameters store.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "document/model/DocumentFiles.h"

constexpr int kFormatTableSize = 7;  // codes 0..6
// What a safe copy or a setting names when it names no known format.
constexpr int32_t kNoFormatCode = INT32_MIN;

extern const std::array<const char*, kFormatTableSize> FormatNames;       // "Rich Text Format", ...
extern const std::array<const char*, kFormatTableSize> FormatExtensions;  // ".rtf", ...
extern const std::array<const char*, kFormatTableSize> FormatShortNames;  // "RTF", ...

// The format's name; empty for codes outside the table (HTML among them).
std::string_view FormatName(TDocFormat format);
// The code of a short name (letter case ignored); kNoFormatCode for an unknown name.
int32_t FormatCodeFromName(std::string_view shortName);

// The format a file's extension names (".rtf" to ".wri"), which the file is then checked
// against; Detect for plain text and any other extension.
TDocFormat FormatOfFileName(const std::filesystem::path& path);

// Shown for a format without a writer; the argument is the format's name.
constexpr const char* kMsgFormatNotSupported =
    "This version of Corvanta doesn't support saving documents in the \"%s\" format. Please choose another format.";

// The formats a document can be saved in (RTF, Word, DOCX, protected, plain text), in the order
// the save dialog offers them.
bool IsSavableFormat(TDocFormat format);
// The format's place among them from 0; -1 for a format that cannot be saved.
int FormatToSaveFilterIndex(TDocFormat format);
// The format at that place; RTF outside them.
TDocFormat SaveFilterIndexToFormat(int index);
