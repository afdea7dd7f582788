#pragma once
// Writing a document as an eBook: the export works on a copy of the document that it prepares
// (paragraphs split at page breaks, around full-page pictures and rules; the cover fitted to the
// page; the navigation bookmarks found), so the document, its undo history and its view stay as
// they were on every path, a failed write included. Then the converter hand-over that makes a
// MOBI file when the user has one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "formats/epub/EbookCovers.h"
#include "formats/epub/EpubPackage.h"

class TDoc;

// The export settings of the "LoadSave" and "General" options.
TEbookExportSettings EbookSettingsFromOptions();

// Prepares a copy (with the cover choice of a preview made on it) and writes the EPUB under the chapter size rule ("FlagsDOn" bit 0x4000).
// Throws EFileMessage or std::exception when it cannot be written; the file of the path then
// stays as it was.
TEpubResult WriteEbook(TDoc &doc, const std::filesystem::path &path, const TSaveDocAsEbook_Options &options,
                       const TEbookExportSettings &settings, const std::optional<TEbookCoverChoice> &cover = {});

// The converter "kindlegen" of the program folder, else of the user folder; empty when neither
// has an executable one.
std::filesystem::path FindKindleGen(const std::filesystem::path &programFolder, const std::filesystem::path &userFolder);
// The converter's arguments: the command-line text split once, "%1" replaced by the EPUB path
// inside each argument.
std::vector<std::string> KindleGenArguments(std::string_view commandLine, const std::filesystem::path &epub);
// Starts the converter on the EPUB without a shell and without waiting; false when there is
// none or it could not be started. Nothing is downloaded.
bool ExportMobiWithKindleGen(const std::filesystem::path &epub, const std::filesystem::path &programFolder,
                             const std::filesystem::path &userFolder);
