/*
 * Turns the bytes of a CSV file into address entries. ReadCsvTable decodes and splits the text,
 * and TCsvImportModel then holds the table with two parallel sequences: the chosen column indices
 * and one row digit for each. Every change has to keep the two equally long and the digits in
 * rising or equal order, because MoveColumn and FormatRecord count on it. FormatRecord builds the
 * address for both Sample and Import, so the preview follows the same line rules as the result.
 */
#include "dialogs/envelopes/CsvAddressImport.h"

#include <algorithm>
#include <array>

#include "base/MessageBox.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr char kLastRow = '5';

// A built-in choice of columns. Only the first count names are used, and layout has one row digit
// for each of them.
struct TColumnSet {
  std::array<std::u16string_view, 6> names;
  size_t count;
  std::string_view layout;
  std::u16string_view alsoRequired;  // a column the export has besides those chosen
};

// The digits put the name on row 0, street and city on row 1, postal code and state on row 2, and
// the country on row 3.
const TColumnSet kEnglishSet{
    {u"Name", u"Home Street", u"Home City", u"Home Postal Code", u"Home State", u"Home Country/Region"}, 6, "011223", {}};
const TColumnSet kFrenchSet{{u"Nom", u"Rue (domicile)", u"Code postal (domicile)", u"Ville (domicile)",
                             u"Pays/r\u00E9gion (domicile)", {}},
                            5,
                            "01223",
                            u"D\u00E9partement (domicile)"};

// Splits the text into records of fields.
class TCsvSplitter {
 public:
  TCsvSplitter(std::u16string_view text, char16_t listSeparator) : m_text(text), m_listSeparator(listSeparator) {}

  std::vector<std::vector<std::u16string>> Records() {
    std::vector<std::vector<std::u16string>> records;
    // Each pass takes at least one character, be it a mark, text, a separator or a line break, so
    // the loop ends.
    while (m_at < m_text.size()) {
      std::vector<std::u16string> record = NextRecord();
      // An empty line gives one empty unquoted field; it is no record.
      if (record.size() == 1 && record.front().empty() && !m_lastQuoted) continue;
      records.push_back(std::move(record));
    }
    return records;
  }

 private:
  // A list separator of 0 means there is none to add to the comma and semicolon.
  bool IsSeparator(char16_t c) const {
    return c == u',' || c == u';' || (m_listSeparator != 0 && m_listSeparator <= 255 && c == m_listSeparator);
  }
  static bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

  // Ends after the record's line break.
  std::vector<std::u16string> NextRecord() {
    std::vector<std::u16string> fields;
    m_lastQuoted = false;
    for (;;) {
      std::u16string field;
      bool quoted = false;
      // A quotation mark counts as an opening one only as the first character of a field; in a"b
      // it is plain text.
      if (m_at < m_text.size() && m_text[m_at] == u'"') {
        quoted = true;
        ++m_at;
        // Inside the marks separators and line breaks are text, and "a""b" gives a"b. Without a
        // closing mark the field runs to the end of the text.
        while (m_at < m_text.size()) {
          const char16_t c = m_text[m_at++];
          if (c != u'"') {
            field += c;
          } else if (m_at < m_text.size() && m_text[m_at] == u'"') {
            field += u'"';
            ++m_at;
          } else {
            break;
          }
        }
      }
      // Unquoted text, or what follows a closing mark, runs to the next separator or line end.
      while (m_at < m_text.size() && !IsSeparator(m_text[m_at]) && !IsLineEnd(m_text[m_at])) field += m_text[m_at++];
      // Lets Records tell a line holding just "" from an empty line: the first is kept as a
      // record.
      m_lastQuoted = m_lastQuoted || quoted;
      fields.push_back(std::move(field));
      if (m_at >= m_text.size()) return fields;
      const char16_t c = m_text[m_at++];
      // After a separator another field always follows, so "a," gives two fields, the second
      // empty.
      if (IsSeparator(c)) continue;
      if (c == u'\r' && m_at < m_text.size() && m_text[m_at] == u'\n') ++m_at;
      return fields;
    }
  }

  std::u16string_view m_text;
  char16_t m_listSeparator;
  size_t m_at = 0;
  bool m_lastQuoted = false;
};

// Checks a remembered layout before it is used: for four columns "0112" passes, while "0102" fails
// for going back up and "011" for its length.
bool IsValidLayout(const std::string& layout, size_t columns) {
  if (layout.size() != columns) return false;
  for (size_t i = 0; i < layout.size(); ++i) {
    if (layout[i] < '0' || layout[i] > kLastRow) return false;
    if (i > 0 && layout[i] < layout[i - 1]) return false;
  }
  return true;
}

}  // namespace

std::optional<TCsvTable> ReadCsvTable(std::string_view bytes, char16_t listSeparator) {
  const std::u16string text = bytes.starts_with(kUtf8Mark) ? platform::Utf8ToUtf16(bytes.substr(kUtf8Mark.size()))
                                                           : platform::DecodeCodePage(bytes, platform::SystemAnsiCodePage());
  std::vector<std::vector<std::u16string>> records = TCsvSplitter(text, listSeparator).Records();
  // One line of names and at least one record are needed, so a table returned from here is never
  // without records.
  if (records.size() < 2 || records.front().size() < 2) return std::nullopt;
  TCsvTable table;
  table.columns = std::move(records.front());
  table.records.assign(std::make_move_iterator(records.begin() + 1), std::make_move_iterator(records.end()));
  return table;
}

// The row is (i + 1) / 2 for the columns between the first and the last: five columns give 0, 1,
// 1, 2 and then 3, so "01123".
std::string DefaultCsvLayout(size_t columns) {
  std::string layout;
  for (size_t i = 0; i < columns; ++i) {
    if (i == 0) layout += '0';
    else if (i + 1 == columns) layout += static_cast<char>(layout.back() + 1);
    else layout += static_cast<char>('0' + std::min<size_t>(5, (i + 1) / 2));
  }
  return layout;
}

TCsvImportModel::TCsvImportModel(TCsvTable table, const std::vector<std::string>& rememberedNames,
                                 const std::string& rememberedLayout)
    : m_table(std::move(table)) {
  std::vector<std::u16string> remembered;
  for (const std::string& name : rememberedNames) remembered.push_back(platform::Utf8ToUtf16(name));
  // One remembered name that the file lacks is enough to drop the whole remembered choice. The
  // test for an empty list is needed because all_of is true for one.
  const bool rememberedFit =
      !remembered.empty() && std::ranges::all_of(remembered, [&](const std::u16string& name) { return ColumnNamed(name) >= 0; });
  if (rememberedFit) {
    std::string layout = rememberedLayout;
    if (!IsValidLayout(layout, remembered.size())) {
      layout.clear();
      // Names that fit with a layout that does not get two columns per row from the top: five
      // names give "00112".
      for (size_t i = 0; i < remembered.size(); ++i) layout += static_cast<char>('0' + std::min<size_t>(5, i / 2));
    }
    Choose({remembered.begin(), remembered.end()}, layout);
    return;
  }
  // The first set whose names are all in the file wins. When neither fits, the selection and the
  // layout stay empty.
  for (const TColumnSet* set : {&kEnglishSet, &kFrenchSet}) {
    const std::vector<std::u16string_view> names(set->names.begin(), set->names.begin() + static_cast<ptrdiff_t>(set->count));
    const bool present = std::ranges::all_of(names, [&](std::u16string_view name) { return ColumnNamed(name) >= 0; }) &&
                         (set->alsoRequired.empty() || ColumnNamed(set->alsoRequired) >= 0);
    if (!present) continue;
    Choose(names, std::string(set->layout));
    return;
  }
}

// Callers have checked that every name is in the table, so no -1 gets into m_selected.
void TCsvImportModel::Choose(const std::vector<std::u16string_view>& names, const std::string& layout) {
  m_selected.clear();
  for (std::u16string_view name : names) m_selected.push_back(ColumnNamed(name));
  m_layout = layout;
}

// With duplicate column names the first one is found.
int32_t TCsvImportModel::ColumnNamed(std::u16string_view name) const {
  const auto it = std::ranges::find(m_table.columns, name);
  return it == m_table.columns.end() ? -1 : static_cast<int32_t>(it - m_table.columns.begin());
}

bool TCsvImportModel::IsTicked(int32_t column) const { return std::ranges::find(m_selected, column) != m_selected.end(); }

// Any order or rows made by dragging are lost here. The new list is built apart because IsTicked
// still reads the old one.
void TCsvImportModel::SetTicked(int32_t column, bool ticked) {
  std::vector<int32_t> selected;
  for (int32_t i = 0; i < static_cast<int32_t>(m_table.columns.size()); ++i)
    if (i == column ? ticked : IsTicked(i)) selected.push_back(i);
  m_selected = std::move(selected);
  m_layout = DefaultCsvLayout(m_selected.size());
}

// Takes the column and its digit out, then puts both back at one new index. With "011223",
// dropping position 1 on row 1 with insertCount 2 lowers the count to 1, leaves "01223" and
// inserts at 1 + 1 = 2, so the box now follows its former right neighbour.
void TCsvImportModel::MoveColumn(int32_t position, int32_t row, int32_t insertCount) {
  if (position < 0 || position >= static_cast<int32_t>(m_selected.size())) return;
  row = std::clamp(row, 0, kLastRow - '0');
  const auto at = static_cast<size_t>(position);
  const int32_t column = m_selected[at];
  const char ownRow = m_layout[at];
  // The dragged box counted among those before the insertion point when it stood there.
  if (ownRow - '0' == row) {
    // Digits never decrease, so the boxes of a row are adjacent and the first match is where the
    // row starts.
    const auto rowStart = static_cast<int32_t>(m_layout.find(ownRow));
    if (position - rowStart < insertCount) --insertCount;
  }
  m_selected.erase(m_selected.begin() + position);
  m_layout.erase(at, 1);
  const char target = static_cast<char>('0' + row);
  size_t insertAt = m_layout.size();
  // A row below all the others needs no search: the column goes to the end.
  if (m_layout.empty() || target <= m_layout.back()) {
    insertAt = 0;
    while (insertAt < m_layout.size() && m_layout[insertAt] < target) ++insertAt;
    insertAt = std::min(m_layout.size(), insertAt + static_cast<size_t>(std::max(0, insertCount)));
  }
  m_selected.insert(m_selected.begin() + static_cast<ptrdiff_t>(insertAt), column);
  // Moving the first box of "01" to row 2 gives "12", which the loop below lowers to "01". All
  // digits drop together, so order and gaps between rows stay.
  m_layout.insert(insertAt, 1, target);
  // The first line is never empty.
  while (m_layout.front() != '0')
    for (char& digit : m_layout) --digit;
}

// Gives empty text for a column the record is too short to have. The static string keeps the
// returned reference valid.
const std::u16string& TCsvImportModel::Value(size_t record, int32_t column) const {
  static const std::u16string kEmpty;
  const std::vector<std::u16string>& fields = m_table.records[record];
  return column >= 0 && static_cast<size_t>(column) < fields.size() ? fields[static_cast<size_t>(column)] : kEmpty;
}

// Joins the values with line breaks first and cleans up the lines afterwards. With layout "013"
// and the values Ann, Main and USA the lines are Ann, Main, a single blank and USA.
std::u16string TCsvImportModel::FormatRecord(size_t record) const {
  if (m_selected.empty()) return {};
  std::u16string text;
  for (char row = '0'; row < m_layout[0]; ++row) text += u"\r\n";
  text += Value(record, m_selected[0]);
  for (size_t i = 1; i < m_selected.size(); ++i) {
    const int32_t rows = m_layout[i] - m_layout[i - 1];
    // The first break ends the current line; each further one closes a skipped row with a blank in
    // it, which saves that row from the removal of empty lines below.
    for (int32_t k = 0; k < rows; ++k) text += k == 0 ? u"\r\n" : u" \r\n";
    const std::u16string& value = Value(record, m_selected[i]);
    if (value.empty()) continue;
    // The blank only joins values on the same row, so none is added at the start of a line.
    if (!text.empty() && text.back() != u'\n' && text.back() != u' ') text += u' ';
    text += value;
  }
  // Empty lines go; a row left out keeps its line of one blank.
  std::u16string address;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    start = end + 2;
    if (line.empty()) continue;
    if (line.front() == u'\r') line.insert(0, 1, u' ');
    if (!address.empty()) address += u"\r\n";
    address += line;
  }
  return address;
}

// With four or more columns chosen, records that have a value only in the first are left out, as a
// name without an address. If that would leave nothing, all are imported. A record with every
// chosen value empty is not left out.
std::vector<size_t> TCsvImportModel::ImportedRecords() const {
  std::vector<size_t> all(m_table.records.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  if (m_selected.size() <= 3) return all;
  std::vector<size_t> imported;
  for (size_t record : all) {
    const bool onlyFirst = !Value(record, m_selected[0]).empty() &&
                           std::all_of(m_selected.begin() + 1, m_selected.end(),
                                       [&](int32_t column) { return Value(record, column).empty(); });
    if (!onlyFirst) imported.push_back(record);
  }
  return imported.empty() ? all : imported;
}

std::u16string TCsvImportModel::Sample() const {
  if (m_table.records.empty()) return {};
  const std::vector<size_t> imported = ImportedRecords();
  return FormatRecord(imported.empty() ? 0 : imported.front());
}

TEnvAddressList TCsvImportModel::Import() const {
  TEnvAddressList entries;
  for (size_t record : ImportedRecords()) {
    TEnvAddress entry;
    entry.address = FormatRecord(record);
    size_t start = 0;
    while (entry.address.compare(start, 2, u"\r\n") == 0) start += 2;
    // Without a CR the find gives npos and substr stops at the end, so a one-line address is its
    // own name.
    entry.name = entry.address.substr(start, entry.address.find(u'\r', start) - start);
    // The number is the record's place in the table, not in the result: index 2 gives "Address 3"
    // even when earlier records were left out.
    if (entry.name.empty()) entry.name = platform::Utf8ToUtf16(FormatOneArgument("Address %d", std::to_string(record + 1)));
    // The min matters, as resize would pad a shorter text with null characters.
    entry.name.resize(std::min(entry.name.size(), kMaxAddressNameLength));
    entry.address.resize(std::min(entry.address.size(), kMaxAddressLength));
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Same order as Layout(), so the two can be remembered together and given to the constructor
// again.
std::vector<std::string> TCsvImportModel::SelectedNames() const {
  std::vector<std::string> names;
  for (int32_t column : m_selected) names.push_back(platform::Utf16ToUtf8(m_table.columns[static_cast<size_t>(column)]));
  return names;
}
