/*
 * Checks the zip writer (TZipFile, ZipFolder) and the reader (TUnpackedZip) against the byte
 * layout of the format. Written archives are loaded as a string and parsed by offset, so an error
 * shared by writer and reader would still show. Most reader cases start from BuildArchive, which
 * lays out the records by hand and lets a test record false values or patch single bytes. Writing
 * goes Open, Add calls, Close, and a failed Add makes Close fail as well. The reader lists each
 * name as prefix plus entry name, and extraction takes that full name.
 */
#include "base/Zip.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include "base/FileMessage.h"
#include "platform/ByteOrder.h"
#include "platform/Utf.h"
#include "tests/support/TestSupport.h"

using platform::ReadU16LE;
using platform::ReadU32LE;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so tests that care whether a file is
// there ask fs::exists instead.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteText(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // text can be read back at once. An existing file is truncated, which the tests use to replace
  // contents.
  std::ofstream(path, std::ios::binary) << text;
}

fs::path NewFolder(const std::string& name) {
  const fs::path folder = testsupport::TempDir() / name;
  // An existing folder is accepted and keeps its contents, so a test needs a name no other test
  // uses.
  fs::create_directories(folder);
  return folder;
}

std::string RawInflate(const std::string& data) {
  z_stream z{};
  // Negative window bits select raw deflate, without the zlib header and trailer, which is how zip
  // entries hold their data.
  EXPECT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
  // One buffer of 1 MiB takes the whole result. Longer output would not reach Z_STREAM_END in the
  // single inflate call and would fail the expectation below.
  std::string out(1 << 20, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

uint32_t Crc(std::string_view data) { return UpdateCrc32(0, reinterpret_cast<const uint8_t*>(data.data()), data.size()); }

// The pointer is valid only while the string lives and is not modified, so the tests keep the
// archive string around as long as the reader built on it.
const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// Archives the tests shape by hand, damaged where a case wants it.
struct TRawEntry {
  std::string name;
  std::string data;  // stored
  // Written to both the local header and the central record. The tests use 0x0001 for an encrypted
  // entry and 0x0800 for a UTF-8 name.
  uint16_t flags = 0;
  // Only the recorded number changes; the data is written as it stands, so 12 makes an entry that
  // merely claims another method.
  uint16_t method = 0;
  int32_t localOffsetShift = 0;  // added to the recorded local-header offset
  uint32_t declaredSize = UINT32_MAX;  // the uncompressed size recorded, when not the data's
};

// Writes a local header, name and data for each entry while collecting the central records in a
// second string, then appends those and the 22-byte end record. Sizes and CRC are known up front,
// so no data descriptors are needed. Time and date stay zero.
std::string BuildArchive(const std::vector<TRawEntry>& entries) {
  std::string out;
  std::string central;
  // Low byte first, as the format demands: 0x04034B50 goes through put32 as 0x4B50 and then
  // 0x0403, giving the bytes 50 4B 03 04.
  auto put16 = [](std::string& s, uint16_t v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8); };
  auto put32 = [&](std::string& s, uint32_t v) { put16(s, v & 0xFFFF), put16(s, static_cast<uint16_t>(v >> 16)); };
  for (const TRawEntry& e : entries) {
    // Taken before the header is appended, because the central record must point at the start of
    // the local header.
    const auto offset = static_cast<uint32_t>(out.size());
    const uint32_t size = e.declaredSize == UINT32_MAX ? static_cast<uint32_t>(e.data.size()) : e.declaredSize;
    put32(out, 0x04034B50), put16(out, 20), put16(out, e.flags), put16(out, e.method), put32(out, 0);
    put32(out, Crc(e.data)), put32(out, static_cast<uint32_t>(e.data.size())), put32(out, size);
    put16(out, static_cast<uint16_t>(e.name.size())), put16(out, 0);
    out += e.name + e.data;
    put32(central, 0x02014B50), put16(central, 20), put16(central, 20), put16(central, e.flags);
    put16(central, e.method), put32(central, 0), put32(central, Crc(e.data));
    put32(central, static_cast<uint32_t>(e.data.size())), put32(central, size);
    put16(central, static_cast<uint16_t>(e.name.size())), put16(central, 0), put16(central, 0), put16(central, 0);
    // The shift touches only this recorded offset, not the position of the data, so a large one
    // points the reader outside the archive while the local header itself stays intact.
    put16(central, 0), put32(central, 0x20), put32(central, offset + static_cast<uint32_t>(e.localOffsetShift));
    central += e.name;
  }
  const auto directoryOffset = static_cast<uint32_t>(out.size());
  out += central;
  // Fixed distances from the end follow from this layout when there is no comment: the total entry
  // count starts 12 bytes before the end and the comment length 2 bytes before it. Tests patch
  // those bytes directly.
  put32(out, 0x06054B50), put32(out, 0), put16(out, static_cast<uint16_t>(entries.size()));
  put16(out, static_cast<uint16_t>(entries.size())), put32(out, static_cast<uint32_t>(central.size()));
  put32(out, directoryOffset), put16(out, 0);
  return out;
}

std::vector<std::u16string> ListNames(const std::string& archive, std::u16string_view prefix = u"") {
  return TUnpackedZip(Bytes(archive), archive.size(), prefix).Names();
}

}  // namespace

TEST(Zip, WritesLocalHeaderCentralRecordAndEndRecordByteForByte) {
  const fs::path folder = NewFolder("layout");
  const std::string content = "hello hello hello hello, zip";
  WriteText(folder / "a.txt", content);
  const fs::path archive = folder / "out.zip";
  TZipFile zip;
  ASSERT_TRUE(zip.Open(archive));
  ASSERT_TRUE(zip.AddFile(folder / "a.txt", u"dir/a.txt"));
  ASSERT_TRUE(zip.Close());

  const std::string bytes = ReadText(archive);
  const uint8_t* p = Bytes(bytes);
  const std::string name = "dir/a.txt";
  EXPECT_EQ(ReadU32LE(p), 0x04034B50u);
  EXPECT_EQ(ReadU16LE(p + 4), 20);
  EXPECT_EQ(ReadU16LE(p + 6), 0x0002);  // deflated at maximum compression, name not UTF-8
  EXPECT_EQ(ReadU16LE(p + 8), 8);
  EXPECT_EQ(ReadU32LE(p + 14), Crc(content));
  const uint32_t compressed = ReadU32LE(p + 18);
  EXPECT_EQ(ReadU32LE(p + 22), content.size());
  EXPECT_EQ(ReadU16LE(p + 26), name.size());
  EXPECT_EQ(ReadU16LE(p + 28), 0);
  EXPECT_EQ(bytes.substr(30, name.size()), name);
  // Cutting out exactly the recorded compressed length checks that number too: a value too small
  // would leave the deflate stream without its end.
  EXPECT_EQ(RawInflate(bytes.substr(30 + name.size(), compressed)), content);

  // With no extra field, the central directory begins right after the data: 30 header bytes, the
  // 9-byte name and the compressed bytes.
  const size_t central = 30 + name.size() + compressed;
  const uint8_t* c = p + central;
  EXPECT_EQ(ReadU32LE(c), 0x02014B50u);
  EXPECT_EQ(ReadU16LE(c + 4), 20);
  EXPECT_EQ(ReadU16LE(c + 6), 20);
  EXPECT_EQ(ReadU16LE(c + 8), 0x0002);
  EXPECT_EQ(ReadU16LE(c + 10), 8);
  EXPECT_EQ(ReadU32LE(c + 12), ReadU32LE(p + 10));  // DOS time and date as in the local header
  EXPECT_EQ(ReadU32LE(c + 16), Crc(content));
  EXPECT_EQ(ReadU32LE(c + 20), compressed);
  EXPECT_EQ(ReadU32LE(c + 24), content.size());
  EXPECT_EQ(ReadU16LE(c + 28), name.size());
  // Extra field length, comment length, starting disk and internal attributes, in that order.
  for (int field : {30, 32, 34, 36}) EXPECT_EQ(ReadU16LE(c + field), 0) << field;
  EXPECT_EQ(ReadU32LE(c + 38), 0x20u);  // archive bit of a plain file
  EXPECT_EQ(ReadU32LE(c + 42), 0u);
  EXPECT_EQ(bytes.substr(central + 46, name.size()), name);

  const uint8_t* e = c + 46 + name.size();
  // The end record must finish the file exactly, with no comment or stray bytes after it. This is
  // an ASSERT because the reads below rely on those 22 bytes being there.
  ASSERT_EQ(static_cast<size_t>(e + 22 - p), bytes.size());
  EXPECT_EQ(ReadU32LE(e), 0x06054B50u);
  EXPECT_EQ(ReadU32LE(e + 4), 0u);
  EXPECT_EQ(ReadU16LE(e + 8), 1);
  EXPECT_EQ(ReadU16LE(e + 10), 1);
  EXPECT_EQ(ReadU32LE(e + 12), 46 + name.size());
  EXPECT_EQ(ReadU32LE(e + 16), central);
  EXPECT_EQ(ReadU16LE(e + 20), 0);
}

TEST(Zip, RepeatedNamesGetNumbersAndOnlyNonAsciiNamesAreUtf8) {
  const fs::path folder = NewFolder("names");
  WriteText(folder / "a.png", "png bytes");
  const fs::path archive = folder / "names.zip";
  TZipFile zip;
  ASSERT_TRUE(zip.Open(archive));
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(zip.AddFile(folder / "a.png", u"a.png", TZipMethod::Stored));
  ASSERT_TRUE(zip.AddBytes("x", u"\u00DCber.txt", TZipMethod::Stored));
  ASSERT_TRUE(zip.AddBytes("y", u"Plain9.txt", TZipMethod::Stored));
  ASSERT_TRUE(zip.Close());

  const std::string bytes = ReadText(archive);
  std::vector<std::pair<std::string, uint16_t>> entries;  // raw name, flags
  // Walks the local headers until the signature changes, which happens at the first central
  // record. Each step adds header, name and compressed size: the first entry takes 30 + 5 + 9
  // bytes, so the second starts at 44. This needs the sizes in the local header and no extra
  // fields.
  for (size_t p = 0; ReadU32LE(Bytes(bytes) + p) == 0x04034B50;) {
    const uint8_t* h = Bytes(bytes) + p;
    entries.emplace_back(bytes.substr(p + 30, ReadU16LE(h + 26)), ReadU16LE(h + 6));
    p += 30 + ReadU16LE(h + 26) + ReadU32LE(h + 18);
  }
  // The literal is split after \x9C because the following "be" would otherwise be read as more hex
  // digits of the escape.
  const std::vector<std::pair<std::string, uint16_t>> expected = {
      {"a.png", 0}, {"a (2).png", 0}, {"a (3).png", 0}, {"\xC3\x9C" "ber.txt", 0x0800}, {"Plain9.txt", 0}};
  EXPECT_EQ(entries, expected);
  // Names come back sorted without regard to case, not in archive order: the space in "a (2).png"
  // sorts before the dot in "a.png", and "Plain9.txt" follows the names starting with a small a.
  EXPECT_EQ(ListNames(bytes), (std::vector<std::u16string>{u"a (2).png", u"a (3).png", u"a.png", u"Plain9.txt", u"\u00DCber.txt"}));
}

TEST(Zip, FolderArchiveStartsWithStoredMimeTypeAndHonoursPicturesSubstitutesAndPendingData) {
  const fs::path folder = NewFolder("package");
  // The upper-case extension checks that pictures are recognised in either case. The 200 equal
  // bytes would shrink under deflate, so method 0 below comes from storePictures and not from poor
  // compression.
  WriteText(folder / "OEBPS" / "cover.PNG", std::string(200, 'p'));
  WriteText(folder / "OEBPS" / "text.xhtml", std::string(200, 't'));
  WriteText(folder / "listed.txt", "on disk");
  WriteText(folder / "pending.xml", "");
  // The substitute lies outside the packed folder, so it can supply the contents of listed.txt
  // without becoming an entry of its own.
  const fs::path substitute = NewFolder("elsewhere") / "real.txt";
  WriteText(substitute, "substituted");
  TZipFolderOptions options;
  options.mimeType = "application/epub+zip";
  options.storePictures = true;
  options.fileSubstitutes[folder / "listed.txt"] = substitute;
  // The file on disk is empty, so "<x/>" in the archive can only come from the pending data.
  // ZipFolder takes that data out of the options, which is why they are checked to be empty
  // afterwards.
  options.pendingFiles.Put(folder / "pending.xml", "<x/>");
  const fs::path archive = testsupport::TempDir() / "book.epub";
  ZipFolder(folder, archive, options);
  EXPECT_TRUE(options.pendingFiles.Empty());

  const std::string bytes = ReadText(archive);
  const uint8_t* p = Bytes(bytes);
  EXPECT_EQ(ReadU16LE(p + 6), 0);   // flags
  EXPECT_EQ(ReadU16LE(p + 8), 0);   // stored
  EXPECT_EQ(ReadU16LE(p + 28), 0);  // no extra field
  // The name follows the 30-byte header, and its 8 characters put the data at offset 38. With no
  // extra field and no compression, the MIME type stands there as plain text.
  EXPECT_EQ(bytes.substr(30, 8), "mimetype");
  EXPECT_EQ(bytes.substr(38, options.mimeType.size()), options.mimeType);

  std::map<std::string, uint16_t> methods;
  for (size_t at = 0; ReadU32LE(p + at) == 0x04034B50;) {
    methods[bytes.substr(at + 30, ReadU16LE(p + at + 26))] = ReadU16LE(p + at + 8);
    at += 30 + ReadU16LE(p + at + 26) + ReadU32LE(p + at + 18);
  }
  // Comparing the whole map also proves that no unexpected entry was added.
  EXPECT_EQ(methods, (std::map<std::string, uint16_t>{
                         {"mimetype", 0}, {"OEBPS/cover.PNG", 0}, {"OEBPS/text.xhtml", 8}, {"listed.txt", 8}, {"pending.xml", 8}}));

  const fs::path out = NewFolder("package-out");
  TUnpackedZip unpacked(Bytes(bytes), bytes.size(), out.u16string() + u"/");
  const std::pair<std::u16string, std::string> contents[] = {
      {u"listed.txt", "substituted"}, {u"pending.xml", "<x/>"}, {u"OEBPS/text.xhtml", std::string(200, 't')}};
  for (const auto& [name, text] : contents) {
    ASSERT_EQ(unpacked.ExtractEntry(out.u16string() + u"/" + name), TZipExtractResult::Extracted);
    EXPECT_EQ(ReadText(out / name), text);
  }
}

TEST(Zip, UnreadableSourceFailsTheArchiveAndKeepsAnOlderOne) {
  const fs::path folder = NewFolder("failing");
  WriteText(folder / "ok.txt", "fine");
  const fs::path missing = folder / "missing.txt";
  // Runs once with nothing at the target path and once with an earlier archive there. Failure must
  // leave either state as it was.
  for (const bool olderExists : {false, true}) {
    const fs::path archive = folder / (olderExists ? "old.zip" : "new.zip");
    if (olderExists) WriteText(archive, "the good old archive");
    TZipFile zip;
    ASSERT_TRUE(zip.Open(archive));
    ASSERT_TRUE(zip.AddFile(folder / "ok.txt", u"ok.txt"));
    // One good entry went in before this, yet the failure sticks: Close must return false instead
    // of delivering an archive that lacks a file.
    EXPECT_FALSE(zip.AddFile(missing, u"missing.txt"));
    EXPECT_EQ(zip.Message(), "Cannot open file \"" + missing.string() + "\".");
    EXPECT_FALSE(zip.Close());
    EXPECT_EQ(fs::exists(archive), olderExists);
    if (olderExists) {
      EXPECT_EQ(ReadText(archive), "the good old archive");
    }
  }
  // Neither failed run may leave a temporary file beside the target.
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(".~tmp"), std::string::npos) << entry.path();

  TZipFolderOptions options;
  // The missing file is reached through a substitute here. ZipFolder reports it by throwing
  // EFileMessage, where TZipFile returns false and keeps the text in Message().
  options.fileSubstitutes[folder / "ok.txt"] = missing;
  try {
    ZipFolder(folder, testsupport::TempDir() / "folder.zip", options);
    ADD_FAILURE() << "expected a failure";
  } catch (const EFileMessage& e) {
    EXPECT_STREQ(e.what(), ("Cannot open file \"" + missing.string() + "\".").c_str());
  }
  EXPECT_FALSE(fs::exists(testsupport::TempDir() / "folder.zip"));
}

TEST(Zip, MoreEntriesThanTheFormatCountsFailTheArchive) {
  const fs::path archive = testsupport::TempDir() / "many.zip";
  TZipFile zip;
  ASSERT_TRUE(zip.Open(archive));
  // The end record counts entries in 16 bits, so 65535 is the largest number it can hold. All of
  // those must be accepted, and only the next one fails.
  for (int i = 0; i < 0xFFFF; ++i) ASSERT_TRUE(zip.AddBytes("", u"e" + platform::Utf8ToUtf16(std::to_string(i)), TZipMethod::Stored));
  EXPECT_FALSE(zip.AddBytes("", u"one too many", TZipMethod::Stored));
  // The message names the archive being written, since no source file is at fault.
  EXPECT_EQ(zip.Message(), "Error writing file \"" + archive.string() + "\".");
  EXPECT_FALSE(zip.Close());
  EXPECT_FALSE(fs::exists(archive));
}

TEST(Zip, ListingSkipsWhatCannotBeAFileAndStopsAtWhatItCannotRead) {
  const TRawEntry good{"good.txt", "data"};
  struct Case {
    const char* what;
    std::vector<TRawEntry> entries;
    std::vector<std::u16string> names;
  };
  // Two behaviours are told apart. Names that cannot be a file under the prefix, and entries
  // without data, are skipped, so a good entry placed after them is still listed. Entries the
  // reader cannot handle end the listing, so "after.txt" must be missing. Of names equal but for
  // case, the first wins. The explicit length 8 keeps the zero byte inside the "nul" name, where a
  // plain literal would stop.
  const Case cases[] = {
      {"plain", {good, {"b/c.txt", "x"}}, {u"b/c.txt", u"good.txt"}},
      {"zero-byte entry", {good, {"empty.txt", ""}}, {u"good.txt"}},
      {"folder and empty name", {{"dir/", "x"}, {"", "x"}, good}, {u"good.txt"}},
      {"unsafe names",
       {{"../up.txt", "x"}, {"/abs.txt", "x"}, {"C:/drive.txt", "x"}, {"a/./b.txt", "x"}, {"a\\..\\b.txt", "x"},
        {std::string("nul\0.txt", 8), "x"}, {"a//b.txt", "x"}, good},
       {u"good.txt"}},
      {"backslashes become slashes", {{"a\\b.txt", "x"}}, {u"a/b.txt"}},
      {"code page 437 without bit 11", {{"\x81" "ber.txt", "x"}}, {u"\u00FCber.txt"}},
      {"UTF-8 with bit 11", {{"\xC3\xBC" "ber.txt", "x", 0x0800}}, {u"\u00FCber.txt"}},
      {"encrypted entry ends the listing", {good, {"secret.txt", "x", 0x0001}, {"after.txt", "x"}}, {u"good.txt"}},
      {"other method ends the listing", {good, {"bzip.txt", "x", 0, 12}, {"after.txt", "x"}}, {u"good.txt"}},
      {"local header outside the file", {good, {"far.txt", "x", 0, 0, 1 << 20}}, {u"good.txt"}},
      {"first of two equal names", {{"same.txt", "1"}, {"SAME.txt", "2"}}, {u"same.txt"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ListNames(BuildArchive(c.entries)), c.names) << c.what;

  std::string archive = BuildArchive({good, {"second.txt", "x"}});
  // Longer than the 22 bytes of an end record, so length alone does not rule it out; the empty
  // string below covers the short case.
  EXPECT_EQ(ListNames("not a zip file at all, but long enough"), std::vector<std::u16string>{});
  EXPECT_EQ(ListNames(""), std::vector<std::u16string>{});
  std::string truncated = archive;
  truncated.resize(truncated.size() - 1);  // the end record no longer ends the file
  EXPECT_EQ(ListNames(truncated), std::vector<std::u16string>{});
  std::string withComment = archive;
  // Sets the low byte of the comment length to 3 before the three bytes are appended, since the
  // index counts from the old end. The reader must then find the end record away from the last 22
  // bytes.
  withComment[withComment.size() - 2] = 3;
  withComment += "abc";
  EXPECT_EQ(ListNames(withComment, u"pre/"), (std::vector<std::u16string>{u"pre/good.txt", u"pre/second.txt"}));
  // A central directory that claims more entries than the file holds keeps what it has.
  std::string overclaimed = archive;
  // Low byte of the total entry count, raised from 2 to 9.
  overclaimed[overclaimed.size() - 12] = 9;
  EXPECT_EQ(ListNames(overclaimed).size(), 2u);
  // A data block running past the end of the file ends the walk there.
  const std::string oversized = BuildArchive({good, {"big.txt", "x"}});
  std::string damaged = oversized;
  // The second search starts one byte past the first hit, so it finds the central record of
  // big.txt.
  const size_t secondCentral = damaged.find("PK\x01\x02", damaged.find("PK\x01\x02") + 1);
  // Third byte of the compressed size at offset 20: the recorded 1 becomes 0x7F0001, over 8
  // million bytes in an archive of a few hundred.
  damaged[secondCentral + 22] = 0x7F;
  EXPECT_EQ(ListNames(damaged), std::vector<std::u16string>{u"good.txt"});
}

TEST(Zip, ListingSaysWhetherItStoppedAtDamage) {
  const TRawEntry good{"good.txt", "data"};
  const std::string whole = BuildArchive({good, {"second.txt", "x"}});
  std::string overclaimed = whole;
  overclaimed[overclaimed.size() - 12] = 9;
  std::string renamed = whole;  // the second entry's name differs between its two records
  // The central directory follows all the data, so the last occurrence is the central name.
  // Although lookups ignore case, a difference in case alone between the two records counts as
  // damage.
  renamed[renamed.rfind("second.txt")] = 'S';
  struct Case {
    const char* what;
    std::string archive;
    std::vector<std::u16string> names;
  };
  const Case damaged[] = {
      {"encrypted entry", BuildArchive({good, {"secret.txt", "x", 0x0001}}), {u"good.txt"}},
      {"other method", BuildArchive({good, {"bzip.txt", "x", 0, 12}}), {u"good.txt"}},
      {"local header outside the file", BuildArchive({good, {"far.txt", "x", 0, 0, 1 << 20}}), {u"good.txt"}},
      {"more entries claimed than held", overclaimed, {u"good.txt", u"second.txt"}},
      {"names that differ", renamed, {u"good.txt"}},
  };
  for (const Case& c : damaged) {
    const TUnpackedZip zip(Bytes(c.archive), c.archive.size(), u"");
    EXPECT_TRUE(zip.Damaged()) << c.what;
    EXPECT_EQ(zip.Names(), c.names) << c.what;
  }
  // Skipped entries are not damage: the reader passed over them and still reached the end of the
  // directory.
  const std::string skipped = BuildArchive({good, {"dir/", "x"}, {"../up.txt", "x"}, {"empty.txt", ""}});
  for (const std::string& archive : {whole, skipped}) EXPECT_FALSE(TUnpackedZip(Bytes(archive), archive.size(), u"").Damaged());
}

TEST(Zip, ExtractsOnceInsideThePrefixFolderAndChecksSizeAndCrc) {
  const fs::path out = NewFolder("extract");
  const std::u16string prefix = out.u16string() + u"/";
  const std::string archive = BuildArchive({{"sub/one.txt", "first"}, {"two.txt", "second"}});
  TUnpackedZip zip(Bytes(archive), archive.size(), prefix);
  EXPECT_EQ(zip.ExtractEntry(prefix + u"absent.txt"), TZipExtractResult::NotListed);
  EXPECT_TRUE(zip.Contains(prefix + u"SUB/One.TXT"));  // part names ignore case
  ASSERT_EQ(zip.ExtractEntry(prefix + u"sub/one.txt"), TZipExtractResult::Extracted);
  EXPECT_EQ(ReadText(out / "sub" / "one.txt"), "first");
  // Changing the file after the first extraction makes a second write visible: it would bring back
  // "first".
  WriteText(out / "sub" / "one.txt", "changed since");
  EXPECT_EQ(zip.ExtractEntry(prefix + u"sub/one.txt"), TZipExtractResult::Extracted);
  EXPECT_EQ(ReadText(out / "sub" / "one.txt"), "changed since");  // written once
  const fs::path target = out / "elsewhere" / "copy.txt";
  // An explicit target replaces the path derived from the name, and its missing parent folder is
  // created.
  ASSERT_EQ(zip.ExtractEntry(prefix + u"two.txt", target), TZipExtractResult::Extracted);
  EXPECT_EQ(ReadText(target), "second");
  const fs::path unwritable = out / "two.txt" / "below-a-file.txt";  // a write error is a failure
  // Puts a plain file where the target needs a folder, so the write must fail. The earlier copy of
  // this entry went to another target and does not turn the request into a success.
  WriteText(out / "two.txt", "a file");
  EXPECT_EQ(zip.ExtractEntry(prefix + u"two.txt", unwritable), TZipExtractResult::Failed);
  EXPECT_EQ(zip.Message(), "Error reading file \"" + unwritable.string() + "\".");

  struct Case {
    const char* what;
    TRawEntry entry;
    TZipLimits limits;
  };
  // Each case holds the 4 bytes "data": once with 5 recorded as the size, once under a cap of 3
  // for a single entry, once under a cap of 3 for the whole archive.
  const Case failures[] = {
      {"size differs", {"bad.txt", "data", 0, 0, 0, 5}, {}},
      {"entry over its cap", {"bad.txt", "data"}, {3, 1 << 20}},
      {"archive over its total", {"bad.txt", "data"}, {1 << 20, 3}},
  };
  for (const Case& c : failures) {
    const std::string bad = BuildArchive({c.entry});
    TUnpackedZip badZip(Bytes(bad), bad.size(), prefix, c.limits);
    EXPECT_EQ(badZip.ExtractEntry(prefix + u"bad.txt"), TZipExtractResult::Failed) << c.what;
    EXPECT_EQ(badZip.Message(), "Error reading file \"" + (out / "bad.txt").string() + "\".") << c.what;
    EXPECT_FALSE(fs::exists(out / "bad.txt")) << c.what;
    // Filled beforehand so that the check below proves a failed read clears the caller's string.
    std::string bytes = "left from before";
    // A fresh reader, so the message checked below can only come from ReadEntry. It names the path
    // the entry would have had, although no file is involved.
    TUnpackedZip readZip(Bytes(bad), bad.size(), prefix, c.limits);
    EXPECT_EQ(readZip.ReadEntry(prefix + u"bad.txt", bytes), TZipExtractResult::Failed) << c.what;
    EXPECT_EQ(bytes, "") << c.what;
    EXPECT_EQ(readZip.Message(), "Error reading file \"" + (out / "bad.txt").string() + "\".") << c.what;
  }
  std::string corrupt = BuildArchive({{"bad.txt", "data"}});
  // The data starts after the 30-byte header and the 7 characters of "bad.txt", so this turns
  // "data" into "Xata" with the length unchanged. Only the CRC can reveal it.
  corrupt[30 + 7] = 'X';  // the stored data no longer matches its CRC
  TUnpackedZip corruptZip(Bytes(corrupt), corrupt.size(), prefix);
  EXPECT_EQ(corruptZip.ExtractEntry(prefix + u"bad.txt"), TZipExtractResult::Failed);
  EXPECT_FALSE(fs::exists(out / "bad.txt"));
  std::string bytes;
  EXPECT_EQ(corruptZip.ReadEntry(prefix + u"bad.txt", bytes), TZipExtractResult::Failed);
  EXPECT_EQ(bytes, "");
}

TEST(Zip, ReadsAnEntryIntoMemoryAndLeavesNoFile) {
  const fs::path out = NewFolder("in-memory");
  const std::u16string prefix = out.u16string() + u"/";
  const std::string archive = BuildArchive({{"sub/one.txt", "first"}});
  TUnpackedZip zip(Bytes(archive), archive.size(), prefix);
  std::string bytes;
  EXPECT_EQ(zip.ReadEntry(prefix + u"absent.txt", bytes), TZipExtractResult::NotListed);
  ASSERT_EQ(zip.ReadEntry(prefix + u"SUB/one.txt", bytes), TZipExtractResult::Extracted);
  EXPECT_EQ(bytes, "first");
  // Not even the entry's folder may appear when it is only read.
  EXPECT_FALSE(fs::exists(out / "sub"));
  // Reading does not count as extracting: the file is still written when asked for.
  ASSERT_EQ(zip.ExtractEntry(prefix + u"sub/one.txt"), TZipExtractResult::Extracted);
  EXPECT_EQ(ReadText(out / "sub" / "one.txt"), "first");
}

TEST(Zip, DeflatedEntriesRoundTripAndFalseSizesOrCrcsFail) {
  const fs::path folder = NewFolder("roundtrip");
  std::string text;
  // 7919 leaves 15 when divided by 26, so the text runs a, p, e, t and so on through all 26
  // letters before repeating. The result is the same on each run and compresses well.
  for (int i = 0; i < 50000; ++i) text += static_cast<char>('a' + (i * 7919) % 26);
  WriteText(folder / "in" / "big.txt", text);
  const fs::path archive = folder / "rt.zip";
  TZipFile writer;
  ASSERT_TRUE(writer.Open(archive));
  ASSERT_TRUE(writer.AddFile(folder / "in" / "big.txt", u"big.txt"));
  ASSERT_TRUE(writer.Close());

  const int fd = ::open(archive.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  {
    // Reads through a descriptor instead of memory. The inner block ends the reader's life before
    // the descriptor is closed. With an empty prefix the listed name is just "big.txt", so the
    // target is given explicitly.
    TUnpackedZip zip(fd, u"");
    ASSERT_EQ(zip.ExtractEntry(u"big.txt", folder / "out.txt"), TZipExtractResult::Extracted);
    EXPECT_EQ(ReadText(folder / "out.txt"), text);
    std::string bytes;
    ASSERT_EQ(zip.ReadEntry(u"big.txt", bytes), TZipExtractResult::Extracted);
    EXPECT_EQ(bytes, text);
  }
  ::close(fd);

  const std::string bytes = ReadText(archive);
  const size_t central = bytes.find("PK\x01\x02");
  // Offsets 16 and 24 of the central record hold the CRC and the uncompressed size. Flipping the
  // lowest bit turns the size 50000 into 50001, while the local header and the data keep their
  // true values.
  const std::pair<size_t, const char*> damages[] = {{central + 16, "CRC"}, {central + 24, "size"}};
  for (const auto& [offset, what] : damages) {
    std::string damaged = bytes;
    damaged[offset] = static_cast<char>(damaged[offset] ^ 1);
    TUnpackedZip zip(Bytes(damaged), damaged.size(), u"");
    EXPECT_EQ(zip.ExtractEntry(u"big.txt", folder / "damaged.txt"), TZipExtractResult::Failed) << what;
    EXPECT_FALSE(fs::exists(folder / "damaged.txt")) << what;
    std::string bytes;
    EXPECT_EQ(zip.ReadEntry(u"big.txt", bytes), TZipExtractResult::Failed) << what;
  }
}

TEST(Zip, ExtractionNeverFollowsALinkOutOfThePrefixFolder) {
  const fs::path out = NewFolder("linked");
  const fs::path outside = NewFolder("outside");
  fs::create_directory_symlink(outside, out / "sub");
  // The link's target does not exist, so a write that followed the link would create it outside
  // the folder. The last two checks look for exactly that.
  fs::create_symlink(outside / "file.txt", out / "direct.txt");
  const std::string archive = BuildArchive({{"sub/evil.txt", "x"}, {"direct.txt", "y"}});
  const std::u16string prefix = out.u16string() + u"/";
  TUnpackedZip zip(Bytes(archive), archive.size(), prefix);
  EXPECT_EQ(zip.ExtractEntry(prefix + u"sub/evil.txt"), TZipExtractResult::Failed);
  EXPECT_EQ(zip.ExtractEntry(prefix + u"direct.txt"), TZipExtractResult::Failed);
  EXPECT_FALSE(fs::exists(outside / "evil.txt"));
  EXPECT_FALSE(fs::exists(outside / "file.txt"));
}
