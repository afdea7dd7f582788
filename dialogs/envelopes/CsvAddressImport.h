#pragma once
// Importing addresses from a CSV file (typically a mail program's contacts): the table, the
// columns the user ticks and their arrangement into address lines, and the entries they give.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/envelopes/AddressBook.h"

// A CSV file's column names and records; a record may have fewer or more fields than names.
struct TCsvTable {
  std::vector<std::u16string> columns;
  std::vector<std::vector<std::u16string>> records;
};

// Reads the bytes (UTF-8 after a byte-order mark, else the system's ANSI code page). Comma,
// semicolon and the list separator (when at most code 255) end a field; a field that starts with
// a quotation mark runs to the closing one and may hold separators and line breaks, "" standing
// for one quotation mark. Empty lines are dropped. Nothing when there are fewer than two lines or
// the first holds a single name.
std::optional<TCsvTable> ReadCsvTable(std::string_view bytes, char16_t listSeparator);

// The columns chosen, in address order, and the address line (row) of each.
class TCsvImportModel {
 public:
  // Starts from the remembered names and layout when they fit the file, else from a built-in set
  // of a known contacts export, else with nothing chosen.
  TCsvImportModel(TCsvTable table, const std::vector<std::string>& rememberedNames, const std::string& rememberedLayout);

  const std::vector<std::u16string>& Columns() const { return m_table.columns; }
  // Column indices in address order.
  const std::vector<int32_t>& Selected() const { return m_selected; }
  // One digit per selected column, never decreasing: the row it goes on.
  const std::string& Layout() const { return m_layout; }
  bool IsTicked(int32_t column) const;

  // Ticking or unticking chooses the ticked columns in file order, with the default rows.
  void SetTicked(int32_t column, bool ticked);
  // Drops the selected column at position onto the row, after the first insertCount boxes that
  // stood in it before the drag.
  void MoveColumn(int32_t position, int32_t row, int32_t insertCount);

  // The record's address: one line per used row, columns of a row joined by a blank.
  std::u16string FormatRecord(size_t record) const;
  // The records that are imported (indices into the table's records).
  std::vector<size_t> ImportedRecords() const;
  std::u16string Sample() const;
  bool CanImport() const { return !m_selected.empty(); }
  // The entries of the imported records, named by their first line ("Address %d" when empty).
  TEnvAddressList Import() const;
  std::vector<std::string> SelectedNames() const;

 private:
  const std::u16string& Value(size_t record, int32_t column) const;
  int32_t ColumnNamed(std::u16string_view name) const;
  void Choose(const std::vector<std::u16string_view>& names, const std::string& layout);

  TCsvTable m_table;
  std::vector<int32_t> m_selected;
  std::string m_layout;
};

// The default rows of n columns chosen by ticking: 0, then two per row up to row 5, the last one
// a row below the one before it.
std::string DefaultCsvLayout(size_t columns);

