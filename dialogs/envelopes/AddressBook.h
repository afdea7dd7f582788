#pragma once
// Address books: plain-text files of named postal addresses in the user folder's "Address Books"
// (and its subfolders). An entry is a block of non-empty lines, its first line the name, the rest
// the address; blocks are separated by empty lines.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct TEnvAddress {
  std::u16string name;     // the entry's title
  std::u16string address;  // lines separated by CR LF
  bool operator==(const TEnvAddress&) const = default;
};
using TEnvAddressList = std::vector<TEnvAddress>;

constexpr size_t kMaxAddressNameLength = 128;
constexpr size_t kMaxAddressLength = 512;

// The folder of the books; created when missing.
std::filesystem::path AddressBookFolder();
// Every "*.txt" in the folder tree, sorted by path.
std::vector<std::filesystem::path> FindAddressBooks();
// A book as the user sees it: its file name without folder and extension.
std::u16string AddressBookName(const std::filesystem::path& book);

// The entries of a book's bytes in file order, cut to their limits, not normalised: UTF-8 after a
// byte-order mark, the system's ANSI code page otherwise.
TEnvAddressList ParseAddressBook(std::string_view bytes);
// The bytes of a book: UTF-8, with a byte-order mark only when some character is above code 127.
std::string FormatAddressBook(const TEnvAddressList& entries);

// Appends the book's entries to the list and normalises it; a missing or unreadable book adds
// nothing.
void ReadAddressBook(const std::filesystem::path& book, TEnvAddressList& entries);
// Writes the book beside its old file and renames it over only when complete. On failure asks
// "Error writing file ..." with Retry and Cancel; false when cancelled, the old book untouched.
[[nodiscard]] bool WriteAddressBook(const std::filesystem::path& book, const TEnvAddressList& entries);

// Drops an entry whose name and address repeat an earlier one's, renames the other clashes
// "Name (2)", "Name (3)", ... and sorts by name; names and addresses compared without case.
void NormalizeAddressEntries(TEnvAddressList& entries);

// An address typed with empty lines keeps each as a line holding one blank, so that the entry
// stays one block in its book.
std::u16string WithoutEmptyAddressLines(std::u16string_view address);

// The message of a book that could not be written.
extern const char* const kAddressBookWriteError;
