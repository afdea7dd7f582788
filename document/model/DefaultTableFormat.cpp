/*
 * Reads row formats, and on request cell formats, from the first table of the default table file.
 * An open document of that file is used first, so its present state counts even if unsaved;
 * otherwise the file is loaded into a windowless document that lives only for the call. A missing
 * file, a failed load or a document without a table gives an empty result.
 */
#include "document/model/DefaultTableFormat.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "base/Folders.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Paragraph.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"

namespace {

constexpr const char* kDefaultTableFile = "Default Table.rtf";

void ReadFirstTable(TDoc& doc, TWithCellFormats withCells, TDefaultTable& out) {
  int32_t first = -1;
  for (int32_t i = 0; i < doc.ParCount() && first < 0; ++i)
    if (IsTablePar(doc, i)) first = i;
  if (first < 0) return;
  const TTextRange table = TableRange(doc, first);
  for (int32_t rowStart = table.start.paragraph; rowStart <= table.end.paragraph;) {
    const TTextRange row = RowRange(doc, rowStart);
    const TTableRow* props = RowProps(doc, rowStart);
    // Skipping a row without properties in both lists keeps rows[i] and cells[i] about the same
    // row.
    if (props != nullptr) {
      out.rows.push_back(props->format);
      if (withCells == TWithCellFormats::Yes) {
        std::vector<TDefaultTableCell> cells;
        // Steps from cell to cell, so further paragraphs of a cell aren't recorded; the row's last
        // paragraph is left out.
        for (int32_t cell = row.start.paragraph; cell < row.end.paragraph; cell = CellRange(doc, cell).end.paragraph + 1) {
          TDefaultTableCell c;
          c.parFormat = doc.Par(cell).Format();
          CharPropsAt(doc.Par(cell), 0, c.charProps);
          cells.push_back(c);
        }
        out.cells.push_back(std::move(cells));
      }
    }
    rowStart = row.end.paragraph + 1;
  }
}

}  // namespace

std::filesystem::path DefaultTablePath() { return GetProgramFolder(TProgramFolderKind::User) / kDefaultTableFile; }

TDefaultTable LoadDefaultTableFormat(TWithCellFormats withCells) {
  TDefaultTable out;
  const std::filesystem::path path = DefaultTablePath();
  for (TDoc* open : OpenDocuments()) {
    std::error_code ec;
    // With the error code, a missing file compares as false instead of throwing.
    if (!open->fileName.empty() && std::filesystem::equivalent(open->fileName, path, ec)) {
      ReadFirstTable(*open, withCells, out);
      return out;
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return out;
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = path;
  if (!DocumentFiles().Load(*doc, options).Ok()) return out;
  ReadFirstTable(*doc, withCells, out);
  return out;
}
