/*
 * Works out table sizes and separator codes from plain text and numbers, without touching a
 * document or a widget. The text-to-table model keeps one string per selected paragraph, and a
 * change of separator recomputes rows and columns from those strings, while typed columns
 * recompute only the rows. The free functions check a split against the row limit and translate
 * between stored separator codes and dialog choices.
 */
#include "dialogs/TableDialogsModel.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/ContentToken.h"

namespace {

constexpr char16_t kHyphen = u'-';
constexpr char16_t kEnDash = 0x2013;
constexpr char16_t kEmDash = 0x2014;

// The widening works one way only: a hyphen as separator also matches the dashes, but an en dash
// as separator matches just itself.
bool MatchesSeparator(char16_t c, char16_t separator) {
  if (c == separator) return true;
  return separator == kHyphen && (c == scNonBreakingHyphen || c == kEnDash || c == kEmDash);
}

}  // namespace

int32_t CountSeparator(std::u16string_view text, char16_t separator) {
  return static_cast<int32_t>(std::ranges::count_if(text, [separator](char16_t c) { return MatchesSeparator(c, separator); }));
}

TInsTableModel::TInsTableModel(std::vector<std::u16string> selectedParts) : m_parts(std::move(selectedParts)) {
  // An empty selection counts as one empty paragraph, so that front() is valid and there is at
  // least one row.
  if (m_parts.empty()) m_parts.emplace_back();
  ComputeSize();
}

void TInsTableModel::DetectSeparator() {
  const std::pair<char16_t, TTableSeparator> candidates[] = {
      {u'\t', TTableSeparator::Tabs}, {u',', TTableSeparator::Commas}, {kHyphen, TTableSeparator::Other}};
  for (const auto& [character, separator] : candidates) {
    // The first paragraph sets the count that the others must equal: 2, 2 and 2 tabs are taken,
    // while 2, 2 and 3 move on to commas.
    const int32_t first = CountSeparator(m_parts.front(), character);
    const bool taken = first > 0 && std::ranges::all_of(m_parts, [&](const std::u16string& part) {
                         return CountSeparator(part, character) == first;
                       });
    if (!taken) continue;
    if (separator == TTableSeparator::Other) m_otherText = u"-";
    return ChooseSeparator(separator);
  }
  ChooseSeparator(TTableSeparator::Paragraphs);
}

void TInsTableModel::ChooseSeparator(TTableSeparator separator) {
  m_separator = separator;
  ComputeSize();
}

void TInsTableModel::SetOtherText(std::u16string text) {
  m_otherText = std::move(text);
  ComputeSize();
}

void TInsTableModel::SetColumns(int32_t columns) {
  m_columns = std::clamp(columns, 1, kMaxRowCells);
  const int32_t paragraphs = ParagraphCount();
  // Rounded up: 7 paragraphs in 3 columns give (7 + 2) / 3 = 3 rows, the last one partly filled.
  m_rows = m_separator == TTableSeparator::Paragraphs ? (paragraphs + m_columns - 1) / m_columns : paragraphs;
}

char16_t TInsTableModel::SeparatorCharacter() const {
  switch (m_separator) {
    case TTableSeparator::Tabs: return u'\t';
    case TTableSeparator::Commas: return u',';
    case TTableSeparator::Other: return m_otherText.empty() ? kSeparatorCodeParagraphs : m_otherText.front();
    case TTableSeparator::Paragraphs: break;
  }
  return kSeparatorCodeParagraphs;
}

void TInsTableModel::ComputeSize() {
  m_rows = ParagraphCount();
  if (m_separator == TTableSeparator::Paragraphs) {
    m_columns = 1;
    return;
  }
  const char16_t separator = SeparatorCharacter();
  m_columns = kMaxRowCells;
  // The paragraph with the fewest separators decides: 2 commas in one and 4 in another give 3
  // columns. kMaxRowCells is the ceiling.
  for (const std::u16string& part : m_parts) m_columns = std::min(m_columns, CountSeparator(part, separator) + 1);
}

int32_t TInsTableModel::SeparatorCode() const {
  switch (m_separator) {
    case TTableSeparator::Tabs: return kSeparatorCodeTab;
    case TTableSeparator::Commas: return kSeparatorCodeComma;
    case TTableSeparator::Other:
      if (m_otherText.empty() || m_otherText.front() < 32) return kSeparatorCodeParagraphs;
      return m_otherText.front();
    case TTableSeparator::Paragraphs: break;
  }
  return kSeparatorCodeParagraphs;
}

std::optional<std::string> TInsTableModel::RefusalOnOk() const {
  if (m_separator == TTableSeparator::Other && m_otherText.empty()) return std::string(kMsgValueNotBlank);
  return std::nullopt;
}

bool SplitExceedsRowLimit(const std::vector<TSplitCellRow>& selectedCells, int32_t columns) {
  if (columns < 2) return false;
  std::map<const void*, int32_t> counts;
  // Each selected cell adds columns - 1 to its row, whose own count enters once, with the first of
  // its cells met. A row of 60 with two cells split into 3 columns each reaches 60 + 2 + 2 = 64
  // and exceeds 63.
  for (auto cell = selectedCells.rbegin(); cell != selectedCells.rend(); ++cell) {
    auto [entry, first] = counts.try_emplace(cell->row, cell->cellCount);
    entry->second += columns - 1;
    if (entry->second > kMaxRowCells) return true;
  }
  return false;
}

TTableToTextChoice TableToTextChoiceOf(int32_t code) {
  if (code == kSeparatorCodeParagraphs) return {TTableSeparator::Paragraphs, u"-"};
  if (code == kSeparatorCodeComma) return {TTableSeparator::Commas, u"-"};
  // The tab code 9 is caught here too, being below 32.
  if (code < 32 || code > 255) return {TTableSeparator::Tabs, u"-"};
  return {TTableSeparator::Other, std::u16string(1, static_cast<char16_t>(code))};
}

std::optional<int32_t> TableToTextCodeOf(const TTableToTextChoice& choice) {
  switch (choice.separator) {
    case TTableSeparator::Paragraphs: return kSeparatorCodeParagraphs;
    case TTableSeparator::Commas: return kSeparatorCodeComma;
    case TTableSeparator::Tabs: return kSeparatorCodeTab;
    case TTableSeparator::Other: break;
  }
  if (choice.otherText.empty()) return std::nullopt;
  const char16_t c = choice.otherText.front();
  return c < 32 ? kSeparatorCodeTab : c;
}
