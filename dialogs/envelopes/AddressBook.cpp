/*
 * Turns address book files into entry lists and back. Reading decodes the bytes, splits them at
 * empty lines into blocks, appends the resulting entries to the caller's list and normalises that
 * whole list, so that names are unique when compared in lower case. Writing formats the list and
 * replaces the file, asking the user whether to retry on failure; it does not normalise, which is
 * left to the caller.
 */
#include "dialogs/envelopes/AddressBook.h"

#include <algorithm>
#include <map>

#include "base/Folders.h"
#include "base/MessageBox.h"
#include "platform/CodePage.h"
#include "platform/FileIo.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"

namespace fs = std::filesystem;

const char* const kAddressBookWriteError = "Error writing file \"%s\".";

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

void TrimLineEnds(std::u16string& text) {
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
}

// One block of lines into an entry; a block of one line has no address and gives none.
void AddBlock(const std::vector<std::u16string>& block, TEnvAddressList& entries) {
  if (block.size() < 2) return;
  TEnvAddress entry;
  entry.name = block.front().substr(0, kMaxAddressNameLength);
  for (size_t i = 1; i < block.size(); ++i) {
    if (i > 1) entry.address += u"\r\n";
    entry.address += block[i];
  }
  TrimLineEnds(entry.address);
  // The limit counts UTF-16 units and includes the CR LF pairs between the lines.
  entry.address.resize(std::min(entry.address.size(), kMaxAddressLength));
  // A cut between CR and LF leaves no half line break.
  TrimLineEnds(entry.address);
  if (!entry.name.empty() && !entry.address.empty()) entries.push_back(std::move(entry));
}

// The name without a trailing " (n)", so that renaming a renamed entry counts on from its base.
std::u16string BaseName(const std::u16string& name) {
  if (name.size() <= 4 || name.back() != u')') return name;
  // Walks back over the digits before the closing parenthesis. For "Ann (12)" open goes from 7 to
  // 5, the first digit; the "(" at 4 and the blank at 3 then confirm the suffix, and the first 3
  // characters, "Ann", remain. "Ann ()" has no digits and is returned whole.
  size_t open = name.size() - 1;
  while (open > 0 && name[open - 1] >= u'0' && name[open - 1] <= u'9') --open;
  if (open == name.size() - 1 || open < 2 || name[open - 1] != u'(' || name[open - 2] != u' ') return name;
  return name.substr(0, open - 2);
}

bool SameText(std::u16string_view a, std::u16string_view b) { return platform::CompareTextNoCase(a, b) == 0; }

}  // namespace

fs::path AddressBookFolder() {
  const fs::path folder = GetProgramFolder(TProgramFolderKind::User) / "Address Books";
  // With the error code passed in, a folder that cannot be created raises no exception; its path
  // is returned all the same.
  std::error_code error;
  fs::create_directories(folder, error);
  return folder;
}

std::vector<fs::path> FindAddressBooks() {
  std::vector<fs::path> books;
  FindFilesInTree(AddressBookFolder(), "*.txt", books, false);
  std::ranges::sort(books);
  return books;
}

std::u16string AddressBookName(const fs::path& book) { return platform::Utf8ToUtf16(book.stem().string()); }

TEnvAddressList ParseAddressBook(std::string_view bytes) {
  const std::u16string text = bytes.starts_with(kUtf8Mark)
                                  ? platform::Utf8ToUtf16(bytes.substr(kUtf8Mark.size()))
                                  : platform::DecodeCodePage(bytes, platform::SystemAnsiCodePage());
  TEnvAddressList entries;
  std::vector<std::u16string> block;
  size_t start = 0;
  // The test is <= so that text ending in a line feed still yields a last, empty line, which
  // closes the open block.
  while (start <= text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string line = text.substr(start, end - start);
    TrimLineEnds(line);
    if (line.empty()) {
      AddBlock(block, entries);
      block.clear();
    } else {
      block.push_back(std::move(line));
    }
    start = end + 1;
  }
  // Text that ends without a line feed leaves its last block open, and it is added here; otherwise
  // the block is already empty and adds nothing.
  AddBlock(block, entries);
  return entries;
}

std::string FormatAddressBook(const TEnvAddressList& entries) {
  std::u16string text;
  for (const TEnvAddress& entry : entries) {
    if (!text.empty()) text += u"\r\n";
    text += entry.name + u"\r\n" + entry.address + u"\r\n";
  }
  // Pure ASCII text needs no mark, because ParseAddressBook gets the same characters from it
  // through the ANSI code page.
  const bool wide = std::ranges::any_of(text, [](char16_t c) { return c > 127; });
  return (wide ? std::string(kUtf8Mark) : std::string()) + platform::Utf16ToUtf8(text);
}

void ReadAddressBook(const fs::path& book, TEnvAddressList& entries) {
  try {
    const std::vector<uint8_t> bytes = platform::ReadWholeFile(book);
    TEnvAddressList read = ParseAddressBook(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    entries.insert(entries.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  } catch (const platform::EFileError&) {
    // A book that cannot be read shows as empty.
  }
  NormalizeAddressEntries(entries);
}

bool WriteAddressBook(const fs::path& book, const TEnvAddressList& entries) {
  const std::string bytes = FormatAddressBook(entries);
  for (;;) {
    try {
      platform::WriteFileAtomically(book, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      return true;
    } catch (const platform::EFileError&) {
      if (ShowMessageBoxFmtW(kAddressBookWriteError, platform::Utf8ToUtf16(book.string()), TMessageKind::Error,
                             kMbRetry | kMbCancel) != kResultRetry)
        return false;
    }
  }
}

void NormalizeAddressEntries(TEnvAddressList& entries) {
  TEnvAddressList kept;
  // Lower-cased names taken so far, with the address of the entry that holds each.
  std::map<std::u16string, std::u16string> taken;
  // Earlier entries win: the first holder of a name keeps it, and later ones are dropped or
  // renamed. New entries therefore have to be appended at the end if the existing names are to
  // stay.
  for (TEnvAddress& entry : entries) {
    const std::u16string key = platform::LowerCaseText(entry.name);
    const auto seen = taken.find(key);
    if (seen == taken.end()) {
      // The address is copied into the map before the entry is moved away in the next statement.
      taken.emplace(key, entry.address);
      kept.push_back(std::move(entry));
      continue;
    }
    if (SameText(seen->second, entry.address)) continue;
    // Counting starts again from the base name. If "Ann" and "Ann (2)" are taken, another "Ann
    // (2)" with a different address has the base "Ann"; number 2 is in use, so it becomes "Ann
    // (3)".
    const std::u16string base = BaseName(entry.name);
    for (int number = 2;; ++number) {
      std::u16string name = base + u" (" + platform::Utf8ToUtf16(std::to_string(number)) + u")";
      if (taken.contains(platform::LowerCaseText(name))) continue;
      entry.name = std::move(name);
      break;
    }
    taken.emplace(platform::LowerCaseText(entry.name), entry.address);
    kept.push_back(std::move(entry));
  }
  std::ranges::stable_sort(kept, [](const TEnvAddress& a, const TEnvAddress& b) {
    return platform::CompareTextNoCase(a.name, b.name) < 0;
  });
  entries = std::move(kept);
}

std::u16string WithoutEmptyAddressLines(std::u16string_view address) {
  std::u16string text(address);
  // The search resumes at the inserted blank, so the second line break of a pair can begin the
  // next one: three breaks in a row become break, blank, break, blank, break.
  for (size_t at = text.find(u"\r\n\r\n"); at != std::u16string::npos; at = text.find(u"\r\n\r\n", at + 2))
    text.insert(at + 2, u" ");
  return text;
}
