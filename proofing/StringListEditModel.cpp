/*
 * Holds the state of a list-editing dialog and carries out its commands, leaving the window itself
 * to its users. Entries stay in an order that ignores case: the constructor and LoadFromFile sort
 * them, and Add inserts at the fitting place. Typing and clicking both end in Changed, which
 * scrolls to a matching entry. Add, Delete and DeleteAll check the matching Can method again
 * before they change the list. Files come in through DecodeListFileLines and go out as UTF-8.
 */
#include "proofing/StringListEditModel.h"

#include <algorithm>

#include "base/Files.h"
#include "base/MessageBox.h"
#include "platform/CaseMapping.h"
#include "platform/CodePage.h"
#include "platform/FileIo.h"
#include "platform/UserLocale.h"
#include "platform/Utf.h"

namespace {

constexpr int kOptMsgCloseWithoutAdding = 35;
constexpr const char* kCloseWithoutAdding = "Are you sure that you want close this dialog without adding \"%s\" to the list?";
constexpr const char* kDeleteAll = "Are you sure that you want to delete all items in this list?";
constexpr const char* kCannotOpen = "Cannot open file \"%s\".";
constexpr const char* kCannotWrite = "Cannot write file \"%s\".";

// < 0, 0 or > 0 without regard to case, as the user's language maps case.
int CompareIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // Read once, at the first comparison, so the order cannot shift between sorting and a later
  // insertion.
  static const int language = platform::UserDefaultLanguageId();
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    const char16_t x = platform::LowerCaseUnit(a[i], language);
    const char16_t y = platform::LowerCaseUnit(b[i], language);
    if (x != y) return x < y ? -1 : 1;
  }
  // With an equal common part the shorter text goes first: "Ab" against "abc" gives -1.
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The one order for sorting and for the binary search in Add; if the two differed, upper_bound
// could return a wrong place.
bool LessIgnoringCase(const std::u16string& a, const std::u16string& b) { return CompareIgnoringCase(a, b) < 0; }

// Decodes and encodes again: bytes that do not come back unchanged are not taken as UTF-8. Plain
// ASCII and an empty file pass.
bool IsValidUtf8(std::string_view bytes) {
  return platform::Utf16ToUtf8(platform::Utf8ToUtf16(bytes)) == bytes;
}

}  // namespace

std::vector<std::u16string> DecodeListFileLines(const std::vector<uint8_t>& bytes) {
  std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::u16string text;
  // The mark is cut off before decoding, or it would become a character at the front of the first
  // line.
  if (raw.starts_with("\xEF\xBB\xBF")) {
    text = platform::Utf8ToUtf16(raw.substr(3));
  } else if (IsValidUtf8(raw)) {
    text = platform::Utf8ToUtf16(raw);
  } else {
    text = platform::DecodeCodePage(raw, platform::SystemAnsiCodePage());
  }
  std::vector<std::u16string> lines;
  size_t start = 0;
  // With <= the loop also runs at the very end, so "a\r\n" gives "a" and an empty line.
  // LoadFromFile and the scripted answer in EditStringList drop empty lines.
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // CR LF counts as one break; a lone CR or LF ends a line too.
    if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ++end;
    start = end + 1;
  }
  return lines;
}

TStringListEditModel::TStringListEditModel(TStringListRequest request, std::vector<std::u16string> entries)
    : m_request(std::move(request)), m_entries(std::move(entries)) {
  // Stable, so entries that differ in case alone keep the caller's order among themselves.
  std::ranges::stable_sort(m_entries, LessIgnoringCase);
  if (!m_entries.empty()) ClickEntry(-1);
}

int TStringListEditModel::IndexOf(std::u16string_view text) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (CompareIgnoringCase(m_entries[i], text) == 0) return static_cast<int>(i);
  return -1;
}

bool TStringListEditModel::Holds(std::u16string_view text) const { return IndexOf(text) >= 0; }

// A callback in the request replaces the not-empty test; CanAdd has turned empty text away before
// it asks.
bool TStringListEditModel::Accepts(const std::u16string& text) const {
  return m_request.accepts ? m_request.accepts(text) : !text.empty();
}

void TStringListEditModel::Changed() {
  // A typed text the list holds comes into view, unless it came from the list itself.
  if (m_copyingSelection) return;
  if (const int index = IndexOf(m_entryText); index >= 0) m_topRow = index;
}

void TStringListEditModel::SetEntryText(std::u16string text) {
  m_entryText = std::move(text);
  Changed();
}

void TStringListEditModel::ClickEntry(int index) {
  // An index outside the list counts as no entry.
  m_selected = index >= 0 && index < static_cast<int>(m_entries.size()) ? index : -1;
  // With predefined values the entry field keeps its text, and the click just marks the row that
  // Delete removes.
  if (m_request.predefined) return Changed();
  m_copyingSelection = true;
  m_entryText = m_selected >= 0 ? m_entries[static_cast<size_t>(m_selected)] : std::u16string();
  m_copyingSelection = false;
  Changed();
}

// A text that matches an entry except for case is refused as a duplicate. Predefined values skip
// the accepts callback.
bool TStringListEditModel::CanAdd() const {
  if (m_entryText.empty() || Holds(m_entryText)) return false;
  if (m_request.predefined) return true;
  return Accepts(m_entryText);
}

// Delete finds its index by the same rule, so after this check the index is not -1.
bool TStringListEditModel::CanDelete() const {
  return m_request.predefined ? m_selected >= 0 : Holds(m_entryText);
}

void TStringListEditModel::Add() {
  if (!CanAdd()) return;
  // CanAdd has ruled out an equal entry, so one place fits: "Banana" goes between "apple" and
  // "cherry", at index 1. The index is taken before the insertion, which invalidates the iterator.
  const auto place = std::ranges::upper_bound(m_entries, m_entryText, LessIgnoringCase);
  const auto index = static_cast<int>(place - m_entries.begin());
  m_entries.insert(place, m_entryText);
  m_topRow = index;
  ClickEntry(index);
}

void TStringListEditModel::Delete() {
  if (!CanDelete()) return;
  const int index = m_request.predefined ? m_selected : IndexOf(m_entryText);
  m_entries.erase(m_entries.begin() + index);
  // The entry that moves into the gap is selected next, or else the new last one: removing index 2
  // of three gives min(2, 1) = 1. An emptied list gives -1.
  const int next = std::min(index, static_cast<int>(m_entries.size()) - 1);
  m_topRow = std::min(m_topRow, std::max(0, static_cast<int>(m_entries.size()) - 1));
  ClickEntry(next);
}

bool TStringListEditModel::DeleteAll() {
  if (!CanDeleteAll()) return false;
  if (ShowMessageBox(kDeleteAll, TMessageKind::Confirmation, kMbYes | kMbNo) != kResultYes) return false;
  m_entries.clear();
  m_topRow = 0;
  ClickEntry(-1);
  return true;
}

bool TStringListEditModel::LoadFromFile(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  try {
    bytes = platform::ReadWholeFile(path);
  } catch (const std::exception&) {
    // The entries the user has stay: a list is never emptied by a file that is not there.
    ShowErrorFmtW(kCannotOpen, path.u16string());
    return false;
  }
  std::vector<std::u16string> lines = DecodeListFileLines(bytes);
  std::ranges::stable_sort(lines, LessIgnoringCase);
  // Runs backwards, so an erase shifts just the lines already checked. The repeat test compares
  // exact text, so "Word" and "word" both stay.
  for (size_t i = lines.size(); i-- > 0;) {
    const bool repeat = i > 0 && lines[i] == lines[i - 1];
    if (lines[i].empty() || repeat || (m_request.accepts && !m_request.accepts(lines[i])))
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
  }
  m_entries = std::move(lines);
  m_topRow = 0;
  // The old row means nothing in the new list. The typed text stays, and Changed scrolls to it if
  // the new list holds it.
  m_selected = -1;
  Changed();
  return true;
}

bool TStringListEditModel::SaveToFile(const std::filesystem::path& path) const {
  std::string text;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += platform::Utf16ToUtf8(m_entries[i]);
  }
  // UTF-8 uses bytes above 127 just for characters beyond ASCII. Where char is signed such bytes
  // are negative, so without the cast the test would miss them.
  if (std::ranges::any_of(text, [](char c) { return static_cast<uint8_t>(c) > 127; })) text.insert(0, "\xEF\xBB\xBF");
  try {
    platform::WriteFileAtomically(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  } catch (const std::exception&) {
    ShowErrorFmtW(kCannotWrite, path.u16string());
    return false;
  }
  return true;
}

std::string TStringListEditModel::ProposedFileName() const {
  return platform::Utf16ToUtf8(RemoveInvalidFileNameChars(platform::Utf8ToUtf16(m_request.caption))) + ".txt";
}

bool TStringListEditModel::MayCloseWithOk() {
  // "No" keeps the dialog open and skips the caller's check; other answers go on to mayClose, with
  // the typed text left out of the list.
  if (CanAdd() &&
      ShowOptionalMessageFmtW(kCloseWithoutAdding, m_entryText, TMessageKind::Confirmation, kOptMsgCloseWithoutAdding) ==
          kResultNo)
    return false;
  return !m_request.mayClose || m_request.mayClose();
}
