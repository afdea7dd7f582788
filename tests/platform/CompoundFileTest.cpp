// Compound files: what we write reads back, what other programs wrote reads as python3-olefile
// reads it, and damaged structures are refused instead of followed.

#include "platform/CompoundFile.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/ByteOrder.h"
#include "platform/CompoundFileWriter.h"
#include "platform/Utf.h"
#include "tests/support/TestSupport.h"

using platform::TCompoundEntryType;
using platform::TCompoundFile;
using platform::TCompoundFileWriter;
using platform::TCompoundStatus;

namespace {

// The term i * 7 alone repeats after 256 bytes, which would make 512-byte sectors look alike.
// Adding i / 251 shifts them: bytes 0 and 512 differ by 2, so a sector read from the wrong place
// shows up. The result wraps to one byte.
std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
  return bytes;
}

std::string Sha1(const std::vector<uint8_t>& bytes) {
  return QCryptographicHash::hash(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())),
                                  QCryptographicHash::Sha1)
      .toHex()
      .toStdString();
}

// Every stream below the storage: "path<TAB>size<TAB>sha1".
void ListStreams(const TCompoundFile& file, uint32_t storage, const std::string& prefix, std::vector<std::string>& out) {
  // Descends depth first. A storage adds its name and a slash to the prefix but no line of its
  // own, so an empty storage leaves no trace in the listing.
  for (uint32_t child : file.Children(storage)) {
    const platform::TCompoundEntry& entry = file.Entries()[child];
    const std::string path = prefix + platform::Utf16ToUtf8(entry.name);
    if (entry.type == TCompoundEntryType::Storage) {
      ListStreams(file, child, path + "/", out);
    } else if (entry.type == TCompoundEntryType::Stream) {
      // A broken chain gives the bytes up to the break, as the peer reads them.
      std::vector<uint8_t> bytes;
      (void)file.ReadStream(child, bytes);
      out.push_back(path + "\t" + std::to_string(bytes.size()) + "\t" + Sha1(bytes));
    }
  }
}

// A file that does not open gives the single line "unreadable", the same word the peer comparison
// looks for. The lines are sorted because the order of directory entries need not match the
// peer's, whose lines are sorted too. Entry 0 is the root storage.
std::vector<std::string> OurListing(const std::filesystem::path& path) {
  TCompoundStatus status = TCompoundStatus::Ok;
  const auto file = TCompoundFile::Open(path, status);
  if (!file) return {"unreadable"};
  std::vector<std::string> lines;
  ListStreams(*file, 0, "", lines);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// A finished file together with the contents expected from it, keyed by the path with slashes
// between storages.
struct TWrittenFile {
  std::vector<uint8_t> bytes;
  std::map<std::string, std::vector<uint8_t>> streams;  // by path
};

// Streams at and around the mini-stream cutoff, an empty one and a storage with a stream.
TWrittenFile WriteSample(uint32_t sectorSize) {
  TWrittenFile sample;
  TCompoundFileWriter writer(sectorSize);
  // Records the expected bytes before name and bytes are moved into the writer; after the moves
  // neither could be relied on. The prefix must spell out the path of the parent by hand, since
  // the writer knows the parent only by its index.
  auto add = [&](uint32_t parent, const std::string& prefix, std::u16string name, std::vector<uint8_t> bytes) {
    sample.streams[prefix + platform::Utf16ToUtf8(name)] = bytes;
    writer.AddStream(parent, std::move(name), std::move(bytes));
  };
  add(TCompoundFileWriter::kRoot, "", u"WordDocument", Pattern(10000, 1));
  // One byte below the cutoff of 4096, so this stream belongs in the mini stream, while "Data"
  // with exactly 4096 bytes uses ordinary sectors.
  add(TCompoundFileWriter::kRoot, "", u"1Table", Pattern(4095, 2));
  add(TCompoundFileWriter::kRoot, "", u"Data", Pattern(4096, 3));
  add(TCompoundFileWriter::kRoot, "", u"\u0005SummaryInformation", Pattern(100, 4));
  add(TCompoundFileWriter::kRoot, "", u"Empty", {});
  // The index returned for a storage is the parent handed to the next call, so storages have to be
  // added from the outside in.
  const uint32_t pool = writer.AddStorage(TCompoundFileWriter::kRoot, u"ObjectPool");
  const uint32_t object = writer.AddStorage(pool, u"_1234");
  add(object, "ObjectPool/_1234/", u"\u0001Ole", Pattern(20, 5));
  add(object, "ObjectPool/_1234/", u"CONTENTS", Pattern(70000, 6));
  sample.bytes = writer.Bytes();
  return sample;
}

TEST(CompoundFile, WrittenFilesReadBackStreamByStream) {
  for (uint32_t sectorSize : {512u, 4096u}) {
    const TWrittenFile sample = WriteSample(sectorSize);
    TCompoundStatus status = TCompoundStatus::Damaged;
    const auto file = TCompoundFile::FromBytes(sample.bytes, status);
    ASSERT_TRUE(file) << sectorSize;
    EXPECT_EQ(file->SectorSize(), sectorSize);
    for (const auto& [path, bytes] : sample.streams) {
      std::vector<std::u16string> names;
      std::vector<std::u16string_view> views;
      // Splits the path at its slashes. "ObjectPool/_1234/CONTENTS" has slashes at 10 and 16 and
      // gives three names. For the last name slash is npos, the length becomes huge, and substr
      // stops at the end of the text.
      for (size_t from = 0;;) {
        const size_t slash = path.find('/', from);
        names.push_back(platform::Utf8ToUtf16(path.substr(from, slash - from)));
        if (slash == std::string::npos) break;
        from = slash + 1;
      }
      // The views point into the strings of names, so they are made only once names is complete.
      // Growing the vector later would move the strings and leave the views dangling.
      for (const auto& name : names) views.push_back(name);
      const std::optional<uint32_t> entry = file->Find(views);
      ASSERT_TRUE(entry) << path;
      std::vector<uint8_t> read;
      ASSERT_EQ(file->ReadStream(*entry, read), TCompoundStatus::Ok) << path;
      EXPECT_EQ(read, bytes) << path << " with " << sectorSize << "-byte sectors";
    }
    std::vector<uint8_t> read;
    // The overload that takes a name looks among the entries of the root, unlike the path given to
    // Find above.
    EXPECT_EQ(file->ReadStream(u"worddocument", read), TCompoundStatus::Ok) << "names compare without case";
    EXPECT_EQ(file->ReadStream(u"Missing", read), TCompoundStatus::NotFound);
    EXPECT_EQ(file->ReadStream(u"ObjectPool", read), TCompoundStatus::NotFound) << "a storage is no stream";
  }
}

TEST(CompoundFile, ManySectorsNeedTheTableExtension) {
  // Past 109 sector-table sectors the table's own sectors are listed in extension sectors.
  TCompoundFileWriter writer;
  // With 512-byte sectors this takes 14,649 sectors. One table sector covers 128 of them, so at
  // least 115 table sectors are needed, more than the 109 that the header can list.
  const std::vector<uint8_t> big = Pattern(7'500'000, 9);
  writer.AddStream(TCompoundFileWriter::kRoot, u"Data", big);
  writer.AddStream(TCompoundFileWriter::kRoot, u"Small", Pattern(10, 1));
  const std::vector<uint8_t> bytes = writer.Bytes();
  // The header holds the number of table sectors at offset 44 and of extension sectors at 72.
  // Checking both first proves that the file really has the shape this test is about.
  ASSERT_GT(platform::ReadU32LE(bytes.data() + 44), 109u);
  ASSERT_GT(platform::ReadU32LE(bytes.data() + 72), 0u);
  TCompoundStatus status = TCompoundStatus::Damaged;
  const auto file = TCompoundFile::FromBytes(bytes, status);
  ASSERT_TRUE(file);
  std::vector<uint8_t> read;
  ASSERT_EQ(file->ReadStream(u"Data", read), TCompoundStatus::Ok);
  EXPECT_TRUE(read == big);
}

// Offsets inside a file written with 512-byte sectors and a single sector-table sector.
struct TLayout {
  // The header fills the first 512 bytes, so sector n starts at (n + 1) * 512 and sector 0 at 512.
  // Offset 76 holds the number of the first table sector, offset 48 that of the first directory
  // sector. The bytes must still have an intact header when this is built.
  explicit TLayout(const std::vector<uint8_t>& bytes)
      : fat((platform::ReadU32LE(bytes.data() + 76) + 1) * 512),
        directory((platform::ReadU32LE(bytes.data() + 48) + 1) * 512) {}
  // Entries take 128 bytes, four to a sector. The tests use only indexes 0 to 2, which lie in the
  // first directory sector, so no chain has to be followed.
  size_t Entry(size_t index) const { return directory + 128 * index; }
  size_t fat;
  size_t directory;
};

// A written file with a big stream (entry 1, "Big") and a small one (entry 2, "Small").
std::vector<uint8_t> SmallFile() {
  // The sizes put the streams on either side of the cutoff: 5000 bytes take ten ordinary sectors,
  // 300 bytes take five 64-byte mini sectors. Damage to one kind of chain can thus be told from
  // damage to the other.
  TCompoundFileWriter writer;
  writer.AddStream(TCompoundFileWriter::kRoot, u"Big", Pattern(5000, 1));
  writer.AddStream(TCompoundFileWriter::kRoot, u"Small", Pattern(300, 2));
  return writer.Bytes();
}

TEST(CompoundFile, DamagedStructuresAreRefused) {
  // One way to break an intact file and the statuses that must follow. The functions capture
  // nothing, so they convert to plain function pointers. Where opening fails, the last two
  // statuses are left as {} and are not compared.
  struct TDamage {
    const char* what;
    void (*damage)(std::vector<uint8_t>& bytes);
    TCompoundStatus open;   // the status of opening
    TCompoundStatus big;    // reading "Big" when the file opens
    TCompoundStatus small;  // reading "Small" when the file opens
  };
  // Inside a directory entry, offset 68 is the left sibling, 76 the child, 116 the first sector
  // and 120 the size. Sector size is stored as a power of two, so 20 would mean 1,048,576 bytes.
  // The small stream's false size of 4000 stays below the cutoff of 4096, so it is still read
  // through the mini chain and runs short there.
  const TDamage cases[] = {
      {"intact", [](std::vector<uint8_t>&) {}, TCompoundStatus::Ok, TCompoundStatus::Ok, TCompoundStatus::Ok},
      {"no signature", [](std::vector<uint8_t>& b) { b[0] = 'P'; }, TCompoundStatus::NotCompound, {}, {}},
      {"cut inside the header", [](std::vector<uint8_t>& b) { b.resize(300); }, TCompoundStatus::Damaged, {}, {}},
      {"byte order", [](std::vector<uint8_t>& b) { platform::WriteU16LE(b.data() + 28, 0xFEFF); }, TCompoundStatus::Damaged, {}, {}},
      {"sector size", [](std::vector<uint8_t>& b) { platform::WriteU16LE(b.data() + 30, 20); }, TCompoundStatus::Damaged, {}, {}},
      {"huge table count", [](std::vector<uint8_t>& b) { platform::WriteU32LE(b.data() + 44, 0xFFFFFFFF); }, TCompoundStatus::Damaged, {}, {}},
      {"huge extension count", [](std::vector<uint8_t>& b) { platform::WriteU32LE(b.data() + 72, 0x7FFFFFFF); }, TCompoundStatus::Damaged, {}, {}},
      {"table sector past the end", [](std::vector<uint8_t>& b) { platform::WriteU32LE(b.data() + 76, 5000); }, TCompoundStatus::Damaged, {}, {}},
      {"directory past the end", [](std::vector<uint8_t>& b) { platform::WriteU32LE(b.data() + 48, 90000); }, TCompoundStatus::Damaged, {}, {}},
      // Entries reached twice or out of range are passed over, as other readers do.
      {"directory cycle", [](std::vector<uint8_t>& b) { platform::WriteU32LE(b.data() + TLayout(b).Entry(1) + 68, 0); }, TCompoundStatus::Ok, TCompoundStatus::Ok, TCompoundStatus::Ok},
      {"entry referenced twice", [](std::vector<uint8_t>& b) {
         const TLayout layout(b);
         // This is the entry that the root storage names as its child, the top of the sibling
         // tree, not the root itself.
         const uint32_t root = platform::ReadU32LE(b.data() + layout.Entry(0) + 76);
         // The top entry becomes its own left sibling. That cuts off "Big", which hung there,
         // while "Small" at the top is still found.
         platform::WriteU32LE(b.data() + layout.Entry(root) + 68, root);
       }, TCompoundStatus::Ok, TCompoundStatus::NotFound, TCompoundStatus::Ok},
      {"child index out of range", [](std::vector<uint8_t>& b) { platform::WriteU32LE(b.data() + TLayout(b).Entry(0) + 76, 4000); }, TCompoundStatus::Ok, TCompoundStatus::NotFound, TCompoundStatus::NotFound},
      {"chain loops", [](std::vector<uint8_t>& b) {
         const TLayout layout(b);
         const uint32_t first = platform::ReadU32LE(b.data() + layout.Entry(1) + 116);
         // Table entries take 4 bytes, each naming the sector that follows. The writer places the
         // stream's sectors one after another, so first + 1 is its second sector, and pointing it
         // back to first closes a loop of two. Reading must stop with ShortRead instead of going
         // round.
         platform::WriteU32LE(b.data() + layout.fat + 4 * (first + 1), first);
       }, TCompoundStatus::Ok, TCompoundStatus::ShortRead, TCompoundStatus::Ok},
      {"chain runs past the end", [](std::vector<uint8_t>& b) {
         const TLayout layout(b);
         const uint32_t first = platform::ReadU32LE(b.data() + layout.Entry(1) + 116);
         // The value is an ordinary sector number far past the end, not one of the reserved marks
         // near 0xFFFFFFFF, so it tests the range check and not the end of a chain.
         platform::WriteU32LE(b.data() + layout.fat + 4 * first, 0x00FFFFF0);
       }, TCompoundStatus::Ok, TCompoundStatus::ShortRead, TCompoundStatus::Ok},
      {"size beyond the chain", [](std::vector<uint8_t>& b) { platform::WriteU32LE(b.data() + TLayout(b).Entry(1) + 120, 900000); }, TCompoundStatus::Ok, TCompoundStatus::ShortRead, TCompoundStatus::Ok},
      {"small size beyond the mini chain", [](std::vector<uint8_t>& b) { platform::WriteU32LE(b.data() + TLayout(b).Entry(2) + 120, 4000); }, TCompoundStatus::Ok, TCompoundStatus::Ok, TCompoundStatus::ShortRead},
      {"mini stream past the end", [](std::vector<uint8_t>& b) { platform::WriteU32LE(b.data() + TLayout(b).Entry(0) + 116, 77777); }, TCompoundStatus::Ok, TCompoundStatus::Ok, TCompoundStatus::ShortRead},
      {"mini chain loops", [](std::vector<uint8_t>& b) {
         // Offset 60 of the header holds the first sector of the mini table.
         const size_t miniFat = (platform::ReadU32LE(b.data() + 60) + 1) * 512;
         // "Small" is the only stream in the mini stream and starts at mini sector 0, which now
         // follows itself. The big stream does not use this table and still reads.
         platform::WriteU32LE(b.data() + miniFat, 0);
       }, TCompoundStatus::Ok, TCompoundStatus::Ok, TCompoundStatus::ShortRead},
      {"cut in the last sector", [](std::vector<uint8_t>& b) { b.resize(b.size() - 100); }, TCompoundStatus::Ok, TCompoundStatus::Ok, TCompoundStatus::Ok},
  };
  for (const TDamage& c : cases) {
    // Each case starts from a fresh file, so damages do not add up.
    std::vector<uint8_t> bytes = SmallFile();
    c.damage(bytes);
    TCompoundStatus status = TCompoundStatus::Ok;
    const auto file = TCompoundFile::FromBytes(bytes, status);
    // The status is compared even when no file comes back, since the reason for refusal is what
    // the table describes.
    EXPECT_EQ(status, c.open) << c.what;
    if (!file) continue;
    std::vector<uint8_t> read;
    EXPECT_EQ(file->ReadStream(u"Big", read), c.big) << c.what;
    EXPECT_EQ(file->ReadStream(u"Small", read), c.small) << c.what;
  }
}

// python3-olefile from Debian's package; the shim of a Python version manager may lack it.
std::string OlefilePython() {
  // A candidate counts only if it starts and can import the module, as the exit code 0 shows. An
  // empty result means that neither could, and the caller skips its test.
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    const std::string check = std::string(python) + " -c 'import olefile' >/dev/null 2>&1";
    if (std::system(check.c_str()) == 0) return python;
  }
  return {};
}

// The peer's listing of each file, by path.
std::map<std::string, std::vector<std::string>> PeerListings(const std::string& python,
                                                             const std::vector<std::filesystem::path>& files) {
  // The single quotes keep a path with blanks together as one argument of the shell command.
  std::string command = python + " '" + (testsupport::DataDir().parent_path() / "helpers/ole-listing.py").string() + "'";
  for (const auto& file : files) command += " '" + file.string() + "'";
  std::map<std::string, std::vector<std::string>> listings;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return listings;
  std::string current;
  std::string output;
  char buffer[4096];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  // Cuts the output into lines; a last line without a line break ends with the output. A line "==
  // path" opens the section of that file and the lines after it belong to it.
  for (size_t from = 0; from < output.size();) {
    size_t end = output.find('\n', from);
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(from, end - from);
    from = end + 1;
    if (line.rfind("== ", 0) == 0) {
      current = line.substr(3);
      // Creates the section even if no line follows, so a file without streams still counts as
      // listed.
      listings[current];
    } else {
      listings[current].push_back(line);
    }
  }
  // Sorted as OurListing sorts, so that the two can be compared directly.
  for (auto& [path, lines] : listings) std::sort(lines.begin(), lines.end());
  return listings;
}

TEST(CompoundFilePeers, StreamsReadAsOlefileReadsThem) {
  const std::string python = OlefilePython();
  if (python.empty()) GTEST_SKIP() << "python3-olefile is not installed";
  std::vector<std::filesystem::path> files;
  for (uint32_t sectorSize : {512u, 4096u}) {
    const auto path = testsupport::TempDir() / ("written-" + std::to_string(sectorSize) + ".cfb");
    const std::vector<uint8_t> bytes = WriteSample(sectorSize).bytes;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the peer's process reads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    files.push_back(path);
  }
  const auto corpus = testsupport::CorpusDir() / "doc";
  // The corpus is optional; without it the two files written above are still compared.
  if (std::filesystem::is_directory(corpus)) {
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
      if (entry.path().extension() == ".doc") files.push_back(entry.path());
    }
  }
  const auto listings = PeerListings(python, files);
  // Checked before the loop because at() throws for a path that has no section. The keys are the
  // paths as they were passed on the command line.
  ASSERT_EQ(listings.size(), files.size()) << "the peer listed every file";
  int compared = 0;
  for (const auto& file : files) {
    const std::vector<std::string>& peer = listings.at(file.string());
    const std::vector<std::string> ours = OurListing(file);
    // Where the peer gives up on a damaged file we may still read it; the rest must agree.
    if (peer == std::vector<std::string>{"unreadable"} || peer == std::vector<std::string>{"odd-names"}) continue;
    EXPECT_EQ(ours, peer) << file;
    ++compared;
  }
  // As many comparisons as files written above. Without this, a peer that gives up on each file
  // would let the test pass with nothing compared.
  EXPECT_GE(compared, 2);
}

}  // namespace
