// Address books: reading blocks into entries, normalising clashing names, writing them back, and
// a failed write that keeps the old book.

#include "dialogs/envelopes/AddressBook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/MessageBox.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Read in binary mode, so CR LF pairs reach the comparison as they stand on disk. A file that
// can't be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The temporary stream is destroyed at the end of the statement, so the bytes are flushed and the
// file closed before the code under test opens it. An existing file is replaced.
void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Parsing alone keeps repeated and clashing entries; the second step drops, renames and sorts them
// in place. Tests of the final list need both steps.
TEnvAddressList Normalized(std::string_view bytes) {
  TEnvAddressList entries = ParseAddressBook(bytes);
  NormalizeAddressEntries(entries);
  return entries;
}

TEST(AddressBookTest, BlocksReadAsNormalisedEntries) {
  struct TCase {
    const char* what;
    std::string bytes;
    TEnvAddressList entries;
  };
  // In the first case "smith / 1 MAIN ST" equals the first block when case is ignored and is
  // dropped, while "Smith / 2 High St" is another address under the same name and becomes "Smith
  // (2)". In the second, the later "Smith (7)" is stripped to "Smith" and takes the first free
  // number, 2, so it sorts ahead of the entry that kept its name.
  const TCase cases[] = {
      {"a repeated address is dropped, another one renamed",
       "Smith\r\n1 Main St\r\n\r\nSmith\r\n2 High St\r\n\r\n\r\nsmith\r\n1 MAIN ST\r\n",
       {{u"Smith", u"1 Main St"}, {u"Smith (2)", u"2 High St"}}},
      {"a renamed name counts on from its base",
       "Smith (7)\nAnn St\n\nSmith (7)\nBob St\n",
       {{u"Smith (2)", u"Bob St"}, {u"Smith (7)", u"Ann St"}}},
      {"address lines join with CR LF; a blank line stays inside",
       "Ann\n1 Main St\n \nUSA\n",
       {{u"Ann", u"1 Main St\r\n \r\nUSA"}}},
      {"name lines alone give nothing", "Ann\n\nBob\n\n\nCarl", {}},
      {"sorted without case", "bob\nB St\n\nAnn\nA St\n", {{u"Ann", u"A St"}, {u"bob", u"B St"}}},
      {"UTF-8 after its mark", "\xEF\xBB\xBF" "Zo\xC3\xAB\nRue 1\n", {{u"Zo\u00EB", u"Rue 1"}}},
  };
  for (const TCase& c : cases) EXPECT_EQ(Normalized(c.bytes), c.entries) << c.what;
}

// The 200-character name and the 660-character address both exceed their limits. Parsing itself
// makes the cut, as no normalising step runs here.
TEST(AddressBookTest, NamesAndAddressesAreCutToTheirLimits) {
  const std::string name(200, 'n');
  std::string address;
  for (int line = 0; line < 60; ++line) address += std::string(9, 'a') + "\r\n";  // 660 characters
  const TEnvAddressList entries = ParseAddressBook(name + "\r\n" + address);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name.size(), kMaxAddressNameLength);
  EXPECT_EQ(entries[0].address.size(), kMaxAddressLength);
}

// A book of plain ASCII is written without a mark, blocks parted by one empty line and the last
// ended by a single line break. One character beyond ASCII, here the ë, puts the UTF-8 mark in
// front of the whole file.
TEST(AddressBookTest, WrittenBooksReadBackTheSame) {
  const TEnvAddressList plain = {{u"Ann", u"1 Main St\r\nSpringfield"}, {u"Bob", u"2 High St"}};
  EXPECT_EQ(FormatAddressBook(plain), "Ann\r\n1 Main St\r\nSpringfield\r\n\r\nBob\r\n2 High St\r\n");
  const TEnvAddressList wide = {{u"Zo\u00EB", u"Rue 1"}};
  EXPECT_TRUE(FormatAddressBook(wide).starts_with("\xEF\xBB\xBF"));
  // Both lists go through the same path, so the second pass also replaces an existing book. Their
  // names are distinct and already in order, which lets the result be compared directly.
  for (const TEnvAddressList& entries : {plain, wide}) {
    const fs::path book = testsupport::TempDir() / "round-trip.txt";
    ASSERT_TRUE(WriteAddressBook(book, entries));
    TEnvAddressList read;
    ReadAddressBook(book, read);
    EXPECT_EQ(read, entries);
  }
}

TEST(AddressBookTest, AnAddressTypedWithAnEmptyLineStaysOneEntry) {
  // An empty line ends a block in a book, so "USA" would land in a block of its own. Each of the
  // two empty lines gets a single space, which the parser keeps as part of the address.
  const std::u16string typed = WithoutEmptyAddressLines(u"1 Main St\r\n\r\n\r\nUSA");
  EXPECT_EQ(typed, u"1 Main St\r\n \r\n \r\nUSA");
  EXPECT_EQ(Normalized(platform::Utf16ToUtf8(std::u16string(u"Ann\r\n") + typed)).size(), 1u);
}

TEST(AddressBookTest, AFailedWriteAsksAndKeepsTheOldBook) {
  const fs::path book = testsupport::TempDir() / "full-disk.txt";
  WriteBytes(book, "Ann\r\n1 Main St\r\n");
  TEnvAddressList large;
  // A hundred entries of 300 characters need over 30,000 bytes, far beyond the 4096 allowed below.
  // The numbered names differ, so the equal addresses are no duplicates and all entries survive
  // reading back.
  for (int i = 0; i < 100; ++i) large.push_back({u"Entry " + platform::Utf8ToUtf16(std::to_string(i)), std::u16string(300, u'x')});
  {
    // The limit and the scripted answers last only for this block; the write after it must find
    // room again.
    const testsupport::TFileSizeLimit disk(4096);
    platform::TScriptedPrompts prompts;
    // Retry runs into the same limit and asks a second time; Cancel then ends the write with
    // false. That makes exactly two prompts.
    prompts.PushChoice("Retry");
    prompts.PushChoice("Cancel");
    EXPECT_FALSE(WriteAddressBook(book, large));
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(prompts.Asked()[0].text, "Error writing file \"" + book.string() + "\".");
    std::vector<std::string> buttons = prompts.Asked()[0].choices;
    // Sorted so that the check doesn't depend on the order in which the prompt offers its buttons.
    std::ranges::sort(buttons);
    EXPECT_EQ(buttons, (std::vector<std::string>{"Cancel", "Retry"}));
  }
  EXPECT_EQ(ReadBytes(book), "Ann\r\n1 Main St\r\n");
  // The final dot matters: it matches a file named after the book with something appended, but not
  // "full-disk.txt" itself, which has to stay.
  for (const auto& entry : fs::directory_iterator(testsupport::TempDir()))
    EXPECT_EQ(entry.path().filename().string().find("full-disk.txt."), std::string::npos) << entry.path();

  // Retry after room was made writes the book.
  platform::TScriptedPrompts none;
  EXPECT_TRUE(WriteAddressBook(book, large));
  TEnvAddressList read;
  ReadAddressBook(book, read);
  EXPECT_EQ(read.size(), large.size());
}

TEST(AddressBookTest, BooksAreTheTextFilesOfTheFolderTree) {
  const fs::path folder = AddressBookFolder();
  fs::create_directories(folder / "Work");
  WriteBytes(folder / "Friends.txt", "");
  WriteBytes(folder / "Work" / "Clients.txt", "");
  WriteBytes(folder / "notes.csv", "");
  std::vector<std::u16string> names;
  for (const fs::path& book : FindAddressBooks()) names.push_back(AddressBookName(book));
  // Names come without folder or extension. The empty files count as books, the CSV file doesn't,
  // and the book directly in the folder comes before the one in its subfolder.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"Friends", u"Clients"}));
  // The folder is shared with the other tests, which would otherwise find these books.
  fs::remove_all(folder);
}

}  // namespace
