#pragma once
// Writing a document as a web page to a path: an earlier export's pictures are removed from the
// page's "_files" folder, and for the time of the write notes are numbered continuously and
// collapsed headings are expanded; both come back however the write ends.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "formats/SavingCommands.h"

class TDoc;

// What the export changes in the document, put back when it goes out of scope.
class TWebExportPreparation {
 public:
  explicit TWebExportPreparation(TDoc& doc);
  ~TWebExportPreparation();
  TWebExportPreparation(const TWebExportPreparation&) = delete;
  TWebExportPreparation& operator=(const TWebExportPreparation&) = delete;

 private:
  TDoc& m_doc;
  bool m_changed = false;
  std::vector<std::pair<uint8_t, uint8_t>> m_restarts;  // footnotes, endnotes of each section
};

struct TWebPageOptions {
  bool separateFolder = true;  // "SepFldr": pictures go into "<page>_files"
  uint32_t backgroundColor = 0x80000000;  // "BkClr": the page's background, 0x80000000 none
  std::filesystem::path backgroundPicture;  // "BkImg": tiled behind the page
};

TSaveResult SaveWebPage(TDoc& doc, const std::filesystem::path& path, const TWebPageOptions& options);
