// Hostile ODT packages: picture and bullet hrefs that point outside the package, entry names
// that climb out of the folder, entries larger than allowed, XML nested past the parser's cap,
// entity declarations, and the scale of pictures without a size. Nothing outside the package is read and
// nothing crashes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "formats/odt/OdtPackagePaths.h"
#include "tests/formats/odt/OdtPackageLoad.h"
#include "tests/support/PeerPrograms.h"

namespace {

namespace fs = std::filesystem;
using odttest::LoadOdtParts;
using odttest::OdtReaderTest;
using odttest::StoryTexts;
using odttest::TOdtParts;

// A 2 x 2 pixel PNG.
constexpr char kPngBytes[] =
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x02\x00\x00\x00\xfd"
    "\xd4\x9a\x73\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x44\x60\xe2\x3f\x03\x00\x1d\xf0\x03\xfd\xa0\x33"
    "\x09\x89\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
// The length is passed because the bytes contain zeros, at which a plain C string would end. The
// minus one drops the literal's own terminator.
const std::string kPng(kPngBytes, sizeof kPngBytes - 1);

// The href goes into the XML unescaped, so callers must pass text without quotes, ampersands or
// angle brackets.
std::string Frame(const std::string& href) {
  return "<draw:frame svg:width=\"1cm\" svg:height=\"1cm\"><draw:image xlink:href=\"" + href + "\"/></draw:frame>";
}

TEST_F(OdtReaderTest, PictureHrefsAreConfinedToThePackage) {
  // A picture beside the package, which no href may reach.
  const fs::path outside = testsupport::TempDir() / "outside.png";
  // The file really exists, so a reader that followed the absolute path would find a valid
  // picture. Otherwise zero shapes would prove nothing.
  std::ofstream(outside, std::ios::binary) << kPng;
  struct TCase {
    std::string href;
    size_t shapes;
  };
  // The first two spellings lead to the same entry once "." and the doubled slash are dropped. The
  // others name a place outside the package, a remote address or an entry that is not there, and
  // give no shape.
  const std::vector<TCase> cases = {
      {"Pictures/in.png", 1},
      {"./Pictures//in.png", 1},
      {outside.string(), 0},
      {"../outside.png", 0},
      {"Pictures/../../outside.png", 0},
      {"file://" + outside.string(), 0},
      {"http://example.org/in.png", 0},
      {"C:\\outside.png", 0},
      {"Pictures/missing.png", 0},
  };
  for (const TCase& c : cases) {
    TOdtParts parts;
    parts.body = "<text:p>a" + Frame(c.href) + "b</text:p>";
    auto doc = LoadOdtParts(parts, nullptr, {{u"Pictures/in.png", kPng}});
    // A refused picture must not fail the load: the document still opens, only without the shape.
    ASSERT_TRUE(doc) << c.href;
    EXPECT_EQ(doc->Shapes().size(), c.shapes) << c.href;
  }
}

TEST_F(OdtReaderTest, PictureBulletHrefsAreConfinedToThePackage) {
  // The third href differs from the good one only by its leading slash, and that alone is enough
  // to refuse it.
  for (const std::string href : {"Pictures/in.png", "../in.png", "/Pictures/in.png"}) {
    TOdtParts parts;
    parts.contentAutomatic = "<text:list-style style:name=\"L1\"><text:list-level-style-image text:level=\"1\" xlink:href=\"" + href +
                             "\"/></text:list-style>";
    parts.body = "<text:list text:style-name=\"L1\"><text:list-item><text:p>item</text:p></text:list-item></text:list>";
    auto doc = LoadOdtParts(parts, nullptr, {{u"Pictures/in.png", kPng}});
    ASSERT_TRUE(doc) << href;
    ASSERT_FALSE(doc->AutoLists().empty());
    const TListLevel& level = doc->AutoLists().front()->levels[0];
    // The level has the middle dot as its text in all three cases, so a list whose picture is
    // refused still has a bullet.
    EXPECT_EQ(level.numberText, u"\u00B7");
    EXPECT_EQ(level.pictureBullet != kNoHandle, href == "Pictures/in.png") << href;
  }
}

// The scale is a percentage of the natural size: 1440 over 720 gives 200. A natural size of zero
// or less gives 100. Results are held between 1 and 1000: 1 over 100000 would round to 0 and
// becomes 1, while 2000000 over 10 would be 20000000 and becomes 1000.
TEST(OdtPictureScale, FitsTheFrameAndNeverDividesByZero) {
  struct TCase {
    int32_t frame;
    int32_t natural;
    int32_t scale;
  };
  for (const TCase c : {TCase{1440, 720, 200}, TCase{720, 1440, 50}, TCase{1440, 0, 100}, TCase{0, 0, 100},
                        TCase{1, 100000, 1}, TCase{2000000, 10, 1000}, TCase{1440, -5, 100}})
    EXPECT_EQ(OdtPictureScale(c.frame, c.natural), c.scale) << c.frame << " / " << c.natural;
}

// The central directory's uncompressed size of the entry, rewritten.
void ClaimSize(const fs::path& archive, const std::string& name, uint32_t size) {
  std::string bytes = testsupport::ReadText(archive);
  // This signature opens a central directory record; local file headers start differently and are
  // left alone. Within the record the uncompressed size is at offset 24, the name's length at 28
  // and the name itself at 46.
  const std::string header("PK\x01\x02", 4);
  for (size_t at = bytes.find(header); at != std::string::npos; at = bytes.find(header, at + 4)) {
    // The casts keep a byte of 0x80 or more from becoming negative and spoiling the length.
    const size_t nameLength = static_cast<uint8_t>(bytes[at + 28]) | static_cast<uint8_t>(bytes[at + 29]) << 8;
    if (bytes.compare(at + 46, nameLength, name) != 0) continue;
    // ZIP stores numbers lowest byte first, so 0xFFFFFFF0 is written as F0 FF FF FF. Overwriting
    // in place keeps the archive's length, and with it the offsets stored inside.
    for (int i = 0; i < 4; ++i) bytes[at + 24 + i] = static_cast<char>(size >> (8 * i));
  }
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(OdtReaderTest, OversizedAndEscapingEntriesAreNotRead) {
  TOdtParts parts;
  parts.body = "<text:p>kept</text:p>";
  const fs::path bomb =
      testsupport::WriteZipPackage(testsupport::TempDir() / "bomb.odt", odttest::OdtEntries(parts));
  // The entry's real data stays small; only the size it claims is about 4 GB. The load must fail
  // with exactly one message.
  ClaimSize(bomb, "content.xml", 0xFFFFFFF0u);
  std::vector<std::string> messages;
  auto large = odttest::LoadOdt(bomb, &messages);
  EXPECT_FALSE(large);
  EXPECT_EQ(messages.size(), 1u);

  // An entry that would land outside the package folder is not listed; the rest reads.
  auto escaping = LoadOdtParts(parts, nullptr, {{u"../../escaped.xml", "<x/>"}, {u"/tmp/absolute.xml", "<x/>"}});
  ASSERT_TRUE(escaping);
  EXPECT_EQ(StoryTexts(*escaping, TStory::Main), std::vector<std::string>{"kept"});
  EXPECT_FALSE(fs::exists(testsupport::TempDir().parent_path() / "escaped.xml"));
}

TEST_F(OdtReaderTest, DeepNestingAndEntitiesReadSafely) {
  TOdtParts deep;
  std::string spans;
  // Only the paragraph before the nested one is checked, so the test leaves open how much of the
  // deep text and what follows it survives.
  for (int i = 0; i < 2000; ++i) spans += "<text:span>";
  spans += "deep";
  for (int i = 0; i < 2000; ++i) spans += "</text:span>";
  deep.body = "<text:p>top</text:p><text:p>" + spans + "</text:p><text:p>after</text:p>";
  auto nested = LoadOdtParts(deep);
  ASSERT_TRUE(nested);
  EXPECT_EQ(StoryTexts(*nested, TStory::Main).front(), "top");

  TOdtParts entities;
  // Leaves out the generated content.xml so that the one written below, with its DOCTYPE, takes
  // its place.
  entities.withContent = false;
  const std::string content =
      "<?xml version=\"1.0\"?><!DOCTYPE doc [<!ENTITY big \"boom\"><!ENTITY file SYSTEM \"file:///etc/passwd\">]>"
      "<office:document-content" + std::string(odttest::kNamespaces) +
      "><office:body><office:text><text:p>a&big;&file;b&amp;c</text:p></office:text></office:body></office:document-content>";
  auto declared = LoadOdtParts(entities, nullptr, {{u"content.xml", content}});
  ASSERT_TRUE(declared);
  const std::string text = StoryTexts(*declared, TStory::Main).front();
  // Neither declared entity may be expanded: "boom" would come from the internal one, "root" from
  // the text of the system's password file. The predefined &amp; must still be decoded, which
  // shows that the text after the refused entities is read.
  EXPECT_EQ(text.find("boom"), std::string::npos);
  EXPECT_EQ(text.find("root"), std::string::npos);
  EXPECT_NE(text.find("b&c"), std::string::npos);
}

}  // namespace
