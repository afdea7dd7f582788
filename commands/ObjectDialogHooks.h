#pragma once
// The dialogs the table, picture, drop-cap and horizontal-line commands open before their one
// operation: Insert Table / Convert Text to Table, Split Cells, Insert Cells, Delete Cells,
// Convert Table to Text, Table Properties, Picture, Drop Cap and Horizontal Line. The dialogs layer installs them
// at start-up; until then the commands that open them are disabled as not part of this version.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/FormatRecords.h"

class TDoc;
class TShape;
class TShapeProps;

// What "Insert Table" / "Convert Text to Table" returns: the size and, converting, the separator
// (2 paragraph marks, 9 tab, 44 comma, else the 8-bit code of the character).
struct TInsertTableChoice {
  int32_t columns = 5;
  int32_t rows = 5;
  int32_t separator = 2;
};
enum class TInsertTableAnswer : uint8_t { Ok, Cancel, EditDefault };
enum class TCellShiftDialog : uint8_t { InsertCells, DeleteCells };
// The drop-cap settings record of "DropCapProps": position, lines, 16-bit distance, four bytes
// passed through.
using TDropCapRecordBytes = std::array<uint8_t, 8>;

class TObjectDialogs {
 public:
  virtual ~TObjectDialogs() = default;
  // The columns and rows shown in, the choice out; converting when the document has text
  // selected (the dialog reads it to preselect the separator).
  virtual TInsertTableAnswer ShowInsertTableDialog(TDoc& doc, bool converting, TInsertTableChoice& choice) = 0;
  // The stored columns and rows in and out; the dialog refuses a split past a row's cell limit.
  virtual bool ShowSplitCellsDialog(TDoc& doc, int32_t& columns, int32_t& rows) = 0;
  // Insert Cells: shift down (else right); Delete Cells: shift left (else up).
  virtual bool ShowCellShiftDialog(TCellShiftDialog dialog, bool& alternative) = 0;
  // The separator code in and out.
  virtual bool ShowTableToTextDialog(int32_t& separator) = 0;
  // Edits the copies of the formats of the rows of the table at the caret, in table order.
  virtual bool ShowTablePropertiesDialog(TDoc& doc, std::vector<TRowFormat>& rows) = 0;
  // Edits the copies of the pictures' properties, one per picture.
  virtual bool ShowPictureFormatDialog(const std::vector<TShape*>& pictures, std::vector<TShapeProps>& props) = 0;
  // The record and font name (empty: the current font) in and out.
  virtual bool ShowDropCapDialog(TDropCapRecordBytes& record, std::u16string& fontName) = 0;
  // Edits the line's properties in place; the available width in twips.
  virtual bool ShowHorizontalLineDialog(TShapeProps& props, int32_t availableWidth) = 0;
};

// Null until installed.
TObjectDialogs* ObjectDialogs();
// Installs the dialogs (null: none again) and returns the previous ones.
TObjectDialogs* SetObjectDialogs(TObjectDialogs* dialogs);
