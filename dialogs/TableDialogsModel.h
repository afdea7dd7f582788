#pragma once
// The rules of the Insert Table / Convert Text to Table, Split Cells and Convert Table to Text
// dialogs, apart from their widgets: which separator the selected text uses, how many columns
// and rows it gives, and the checks made on OK.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class TTableSeparator : uint8_t { Paragraphs, Tabs, Commas, Other };

constexpr int32_t kSeparatorCodeParagraphs = 2;
constexpr int32_t kSeparatorCodeTab = 9;
constexpr int32_t kSeparatorCodeComma = 44;
constexpr int32_t kMaxRowCells = 63;
constexpr char kMsgValueNotBlank[] = "This value cannot be blank.";
constexpr char kMsgTooManyRowCells[] = "This operation would exceed the maximum number of columns in a table row.";

// How often the separator occurs in the text; a hyphen counts the non-breaking hyphen and the en
// and em dashes too.
int32_t CountSeparator(std::u16string_view text, char16_t separator);

// "Convert Text to Table" over the selected part of each selected paragraph.
class TInsTableModel {
 public:
  explicit TInsTableModel(std::vector<std::u16string> selectedParts);

  // Tab, comma and hyphen are tried in turn: the first that every paragraph holds equally often
  // (at least once) is chosen, else paragraph marks; the size follows.
  void DetectSeparator();
  // A separator button or the "Other" character changed: both numbers are computed anew.
  void ChooseSeparator(TTableSeparator separator);
  void SetOtherText(std::u16string text);
  // The columns typed: the rows follow (only paragraph marks make fewer rows than paragraphs).
  void SetColumns(int32_t columns);

  TTableSeparator Separator() const { return m_separator; }
  const std::u16string& OtherText() const { return m_otherText; }
  int32_t Columns() const { return m_columns; }
  int32_t Rows() const { return m_rows; }
  int32_t ParagraphCount() const { return static_cast<int32_t>(m_parts.size()); }
  // The separator code OK hands to the conversion: 9, 44, the "Other" character (2 when it is a
  // control character) or 2 for paragraph marks.
  int32_t SeparatorCode() const;
  // The message that keeps the dialog open on OK; none when it may close.
  std::optional<std::string> RefusalOnOk() const;

 private:
  char16_t SeparatorCharacter() const;
  void ComputeSize();

  std::vector<std::u16string> m_parts;
  TTableSeparator m_separator = TTableSeparator::Paragraphs;
  std::u16string m_otherText = u"-";
  int32_t m_columns = 1;
  int32_t m_rows = 1;
};

// A selected cell of "Split Cells": its row (any key that tells rows apart) and that row's cell
// count.
struct TSplitCellRow {
  const void* row = nullptr;
  int32_t cellCount = 0;
};
// Splitting every selected cell into that many columns would put more than 63 cells in a row.
bool SplitExceedsRowLimit(const std::vector<TSplitCellRow>& selectedCells, int32_t columns);

// "Convert Table to Text": the button and "Other" character a stored separator selects, and back.
struct TTableToTextChoice {
  TTableSeparator separator = TTableSeparator::Paragraphs;
  std::u16string otherText = u"-";
};
TTableToTextChoice TableToTextChoiceOf(int32_t code);
// The separator's code; "Other" with a control character stands for a tab. None when "Other" is
// blank (the dialog says kMsgValueNotBlank).
std::optional<int32_t> TableToTextCodeOf(const TTableToTextChoice& choice);
