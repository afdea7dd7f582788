/*
 * Parses an INDEX field code into options, lets a dialog edit them and writes a new code from
 * them. The columns are held twice: the parsed number serves just to fill the text field, and from
 * then on the text is what counts. Check is meant to run before the document's code is built,
 * because BuildCode takes unreadable column text as automatic instead of failing.
 */
#include "dialogs/IndexDialogModel.h"

#include <algorithm>
#include <charconv>

#include "platform/LocaleServices.h"
#include "platform/Utf.h"

namespace {

std::u16string Trimmed(std::u16string_view text) {
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return {};
  return std::u16string(text.substr(first, text.find_last_not_of(u' ') - first + 1));
}

std::string TrimmedAscii(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// from_chars stops at the first character that is no digit, so the end is compared too: "3x" is
// refused, while "-1" parses and is left to the caller's range check.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::u16string Number(int64_t n) { return platform::Utf8ToUtf16(std::to_string(n)); }

}  // namespace

TIndexDialogModel::TIndexDialogModel(std::u16string_view code, bool columnsAllowed, int32_t defaultLanguage,
                                     std::vector<std::u16string> identifiers, std::vector<std::u16string> bookmarks)
    : m_options(ParseIndexField(code, defaultLanguage)),
      m_columnsAllowed(columnsAllowed),
      m_identifiers(std::move(identifiers)),
      m_bookmarks(std::move(bookmarks)) {
  if (!columnsAllowed) m_options.columns = 0;
  // A code that asks for 9 columns opens as "4", so the field starts with a value that Check
  // accepts.
  m_columnsText = ColumnsTextOf(std::clamp(m_options.columns, 0, kIndexMaxColumns));
  // unique drops equal neighbours only, hence the sort first.
  std::sort(m_identifiers.begin(), m_identifiers.end());
  m_identifiers.erase(std::unique(m_identifiers.begin(), m_identifiers.end()), m_identifiers.end());
}

std::string TIndexDialogModel::ColumnsTextOf(int columns) { return columns == 0 ? kIndexAutoColumns : std::to_string(columns); }

// Zero means automatic and nullopt means unreadable or out of range: " auto " gives 0, "5" gives
// nullopt.
std::optional<int> TIndexDialogModel::Columns() const {
  const std::string text = TrimmedAscii(m_columnsText);
  if (text.empty() || platform::CompareTextNoCase(text, kIndexAutoColumns) == 0) return 0;
  const std::optional<int> columns = WholeNumber(text);
  if (!columns || *columns < 0 || *columns > kIndexMaxColumns) return std::nullopt;
  return columns;
}

std::u16string TIndexDialogModel::TrimmedBookmark() const { return Trimmed(m_options.bookmark); }

TIndexDialogModel::TProblem TIndexDialogModel::Check() const {
  if (m_columnsAllowed && !Columns()) return TProblem::InvalidColumns;
  const std::u16string bookmark = TrimmedBookmark();
  if (!bookmark.empty() && std::none_of(m_bookmarks.begin(), m_bookmarks.end(), [&bookmark](const std::u16string& name) {
        return platform::CompareTextNoCase(name, bookmark) == 0;
      }))
    return TProblem::UnknownBookmark;
  return TProblem::None;
}

std::u16string TIndexDialogModel::BuildCode(TIndexCodeUse use, int sectionColumns) const {
  std::u16string code = u"INDEX";
  if (m_columnsAllowed) {
    int columns = Columns().value_or(0);
    // With "Auto" in a two-column section the preview gets \c "2"; the other uses leave the switch
    // out.
    if (use == TIndexCodeUse::Preview && columns == 0) columns = sectionColumns;
    if (columns > 0) code += u" \\c \"" + Number(columns) + u"\"";
  }
  if (Headings()) code += u" \\h \"A\"";
  if (RunIn()) {
    code += u" \\r";
  } else if (RightAligned()) {
    // The leader is held as 0 to 3 but written as 1 to 4, so leader 2 becomes \y3.
    code += u" \\e \"\t\" \\y" + Number(std::clamp<int>(m_options.tabLeader, 0, 3) + 1);
  }
  if (use == TIndexCodeUse::Document) {
    if (const std::u16string identifier = Trimmed(m_options.entryType); !identifier.empty())
      code += u" \\f \"" + EscapeFieldArgument(identifier) + u"\"";
    if (const std::u16string bookmark = TrimmedBookmark(); !bookmark.empty()) code += u" \\b " + EscapeFieldArgument(bookmark);
  }
  code += u" \\z \"" + Number(m_options.language) + u"\"";
  return code;
}
