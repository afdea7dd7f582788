/*
 * Checks what the DOCX reader takes from the parts around the document text: which entry a
 * relationship target leads to, the settings and theme parts, and the two property parts. Most
 * tests put hand-written XML into a package, build a fixture from it, call one reading function
 * directly and compare the document, the reading context or the load state with expected values.
 * Path and date parsing are plain functions and are run over tables of input. Local time matters
 * for the property dates, so the tests that depend on it hold a fixed time zone while they run.
 */
#include "formats/docx/DocxPackage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "base/Xml.h"
#include "document/model/DocFileSettings.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "formats/DocumentLoader.h"
#include "formats/docx/DocxSettings.h"
#include "platform/UserPrompt.h"
#include "tests/formats/docx/DocxTestPackage.h"

namespace {

using docxtest::TDocxFixture;
using docxtest::TDocxPackage;
using docxtest::WPart;
namespace fs = std::filesystem;

// Targets are relative to the folder of the part that names them, while a leading slash starts at
// the package root. Backslashes count as slashes, and empty and single-dot segments vanish. From
// word/media, the three steps up in media/../../../x.xml pass word and the root and end above the
// package, so there is no entry. A lone .. lands on the root itself, which is no entry either.
TEST(DocxPackageTargets, ResolveInsideThePackageOrNotAtAll) {
  struct TCase {
    std::u16string_view part;
    std::u16string_view target;
    std::optional<std::u16string> entry;
  };
  const TCase cases[] = {
      {u"word/document.xml", u"media/image1.png", u"word/media/image1.png"},
      {u"word/document.xml", u"media\\image1.png", u"word/media/image1.png"},
      {u"word/document.xml", u"./media//image1.png", u"word/media/image1.png"},
      {u"word/document.xml", u"../customXml/item1.xml", u"customXml/item1.xml"},
      {u"word/document.xml", u"/word/styles.xml", u"word/styles.xml"},
      {u"word/document.xml", u"../../etc/passwd", std::nullopt},
      {u"word/document.xml", u"media/../../../x.xml", std::nullopt},
      {u"word/document.xml", u"C:\\Windows\\win.ini", std::nullopt},
      {u"word/document.xml", u"http://example.com/a.png", std::nullopt},
      {u"word/document.xml", u"file:///etc/passwd", std::nullopt},
      {u"word/document.xml", u"", std::nullopt},
      {u"word/document.xml", u"..", std::nullopt},
  };
  for (const TCase& c : cases) {
    // The narrow copy is for the failure message and is enough because the targets are plain
    // ASCII.
    EXPECT_EQ(ResolvePackageTarget(c.part, c.target), c.entry)
        << std::string(c.target.begin(), c.target.end());
  }
}

TEST(DocxPackageTargets, ExternalAndOutsideTargetsNameNoEntry) {
  TDocxPackage package;
  package.parts["word/_rels/document.xml.rels"] =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rIn" Type="t" Target="media/a.png"/>)"
      R"(<Relationship Id="rExt" Type="t" Target="media/b.png" TargetMode="External"/>)"
      R"(<Relationship Id="rScheme" Type="t" Target="https://example.com/c.png"/>)"
      R"(<Relationship Id="rOut" Type="t" Target="../../../../outside.xml"/>)"
      R"(</Relationships>)";
  TDocxFixture fixture(package);
  TDocxReadContext& context = fixture.Context();
  // Relationship ids belong to a part, so the current part has to be set before the lookups; the
  // ids of word/document.xml stand in word/_rels/document.xml.rels.
  context.CurrentPart = OpenPartByEntry(context, u"word/document.xml", TDocxSpace::Keep);
  struct TCase {
    std::u16string_view id;
    bool found;
    bool external;
    std::u16string_view entry;
  };
  // An external target is found but has no entry, whether TargetMode says so or, as for rScheme,
  // the target carries a scheme. rOut is found and not external, yet its entry is empty because
  // the path climbs above the package root. So found alone does not tell that there is a part to
  // open.
  const TCase cases[] = {{u"rIn", true, false, u"word/media/a.png"},
                         {u"rExt", true, true, u""},
                         {u"rScheme", true, true, u""},
                         {u"rOut", true, false, u""},
                         {u"rMissing", false, false, u""}};
  for (const TCase& c : cases) {
    const TDocxRelationship relationship = FindRelationship(context, c.id);
    EXPECT_EQ(relationship.found, c.found);
    EXPECT_EQ(relationship.external, c.external);
    EXPECT_EQ(relationship.entry, c.entry);
  }
  // Opening the outside target reads an empty part and writes nothing.
  EXPECT_EQ(OpenPartById(context, u"rOut", TDocxSpace::Keep).root, XmlEmptyNode());
  EXPECT_FALSE(fs::exists(fixture.Load().PackageFolder.parent_path().parent_path() / "outside.xml"));
}

TEST(DocxSettings, ValuesOfTheSettingsPart) {
  struct TCase {
    std::string settings;
    int32_t tabWidth;
  };
  // The values are twentieths of a point. 5 is raised to 15 and 40000 lowered to 31680, 425 lies
  // between and is kept, and text that is no number gives 720, half an inch.
  const TCase cases[] = {
      {R"(<w:defaultTabStop w:val="5"/>)", 15},
      {R"(<w:defaultTabStop w:val="40000"/>)", 31680},
      {R"(<w:defaultTabStop w:val="x"/>)", 720},
      {R"(<w:defaultTabStop w:val="425"/>)", 425},
  };
  for (const TCase& c : cases) {
    // Each case gets a new package and document, so a width left by one case cannot pass for the
    // result of the next.
    TDocxPackage package;
    package.parts["word/settings.xml"] = WPart("w:settings", c.settings);
    TDocxFixture fixture(package);
    ReadDocxSettings(fixture.Context());
    EXPECT_EQ(fixture.Doc().defaultTabWidth, c.tabWidth) << c.settings;
  }
}

TEST(DocxSettings, HyphenationZoomNotesAndThemeFonts) {
  TDocxPackage package;
  package.parts["word/settings.xml"] = WPart(
      "w:settings",
      R"(<w:autoHyphenation/><w:doNotHyphenateCaps w:val="1"/><w:hyphenationZone w:val="200"/>)"
      R"(<w:evenAndOddHeaders/><w:mirrorMargins w:val="0"/><w:zoom w:val="bestFit" w:percent="130"/>)"
      R"(<w:footnotePr><w:pos w:val="beneathText"/><w:numFmt w:val="upperRoman"/><w:numStart w:val="3"/>)"
      R"(<w:numRestart w:val="eachPage"/></w:footnotePr><w:endnotePr><w:numFmt w:val="chicago"/></w:endnotePr>)");
  package.parts["word/theme/theme1.xml"] =
      R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main"><a:themeElements><a:fontScheme>)"
      R"(<a:majorFont><a:latin typeface="Cambria"/></a:majorFont><a:minorFont><a:latin typeface="Calibri"/></a:minorFont>)"
      R"(</a:fontScheme></a:themeElements></a:theme>)";
  TDocxFixture fixture(package);
  ReadDocxSettings(fixture.Context());
  const TDoc& doc = fixture.Doc();
  EXPECT_TRUE(doc.layoutState.hyphenation.automatic);
  // doNotHyphenateCaps is stored the other way round: its w:val of 1 makes capitals false.
  EXPECT_FALSE(doc.layoutState.hyphenation.capitals);
  EXPECT_EQ(doc.layoutState.hyphenation.zone, 200);
  const TSection& first = *doc.Sections().front();
  // evenAndOddHeaders has no w:val and counts as on by being there, while mirrorMargins with a
  // w:val of 0 counts as off. Both come from the settings part but are kept in the page settings
  // of a section.
  EXPECT_EQ(first.pageSettings.facingPages, 1);
  EXPECT_EQ(first.pageSettings.mirrorMargins, 0);
  // bestFit sets the mode, and the percentage beside it is still kept.
  EXPECT_EQ(doc.fileSettings.zoomMode, 1);
  EXPECT_EQ(doc.fileSettings.zoom, 130);
  // The 3 is numStart; the other numbers are codes for the words in pos, numFmt and numRestart.
  EXPECT_EQ(first.footnotes, (TNoteOptions{2, 1, 3, 2}));
  EXPECT_EQ(first.endnotes.numberFormat, 9);
  // The latin typefaces of the theme end up in the reading context and not in the document.
  EXPECT_EQ(fixture.Context().MajorFont, u"Cambria");
  EXPECT_EQ(fixture.Context().MinorFont, u"Calibri");
}

TEST(DocxProperties, W3cTimesAreUtc) {
  struct TCase {
    std::u16string_view text;
    bool parsed;
  };
  // A fraction of a second is accepted and dropped, and the closing Z may be left out. A date
  // without a time is refused, and so is a month of one digit.
  const TCase cases[] = {{u"2024-03-05T14:07:09Z", true},
                         {u"2024-03-05T14:07:09.5Z", true},
                         {u"2024-03-05T14:07:09", true},
                         {u"2024-03-05", false},
                         {u"2024-3-05T14:07:09Z", false},
                         {u"yesterday", false}};
  for (const TCase& c : cases) {
    TDateParts parts;
    ASSERT_EQ(ParseDocxDateTime(c.text, parts), c.parsed) << std::string(c.text.begin(), c.text.end());
    if (!c.parsed) continue;
    EXPECT_EQ(parts.year, 2024);
    EXPECT_EQ(parts.month, 3);
    EXPECT_EQ(parts.day, 5);
    EXPECT_EQ(parts.hour, 14);
    EXPECT_EQ(parts.minute, 7);
    EXPECT_EQ(parts.second, 9);
  }
}

// Puts the children into a root that declares the prefixes cp, dc and dcterms; a child with
// another prefix would need its declaration added here.
std::string Core(std::string_view children) {
  return R"(<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" )"
         R"(xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:dcterms="http://purl.org/dc/terms/">)" +
         std::string(children) + "</cp:coreProperties>";
}

// Three hours east of UTC for the test's time, without time-zone files.
class TScopedTimeZone {
 public:
  // The old value is copied before setenv, because the pointer from getenv may not survive the
  // change. TZ belongs to the whole process, and tzset makes the C library take up the new value.
  explicit TScopedTimeZone(const char* zone) {
    if (const char* previous = std::getenv("TZ")) m_previous = previous;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  // A TZ that was not set is removed again, since an empty value is not the same as none. The
  // second tzset keeps the C library in step, so later tests see the zone they started with.
  ~TScopedTimeZone() {
    if (m_previous) ::setenv("TZ", m_previous->c_str(), 1);
    else ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> m_previous;
};

TEST(DocxProperties, CreationTimeIsReadAsUtcAndABareDateChangesNothing) {
  // POSIX counts the offset in TZ westwards, so -3 lies east of UTC. Were the text taken as local
  // time, the result would be 10800 seconds too low.
  const TScopedTimeZone zone("XST-3");
  // Days become hours, hours become seconds: 14:07:09 is 50829 seconds into the day.
  const int64_t utcSeconds = (DaysFromCivil(2024, 3, 5) * 24 + 14) * 3600 + 7 * 60 + 9;
  const std::pair<std::string, int64_t> cases[] = {
      {"2024-03-05T14:07:09Z", utcSeconds},
      {"2024-03-05T14:07:09.5Z", utcSeconds},
      {"2024-03-05", 12345},
  };
  for (const auto& [text, seconds] : cases) {
    TDocxPackage package;
    package.parts["docProps/core.xml"] = Core("<dcterms:created>" + text + "</dcterms:created>");
    TDocxFixture fixture(package);
    // Set beforehand to show that a bare date leaves the time alone, while the two full times
    // overwrite it.
    fixture.Doc().creationTime = 12345;
    ReadDocxProperties(fixture.Context());
    EXPECT_EQ(fixture.Doc().creationTime, seconds) << text;
  }
}

TEST(DocxProperties, OtherProgramsTimesAreShownInLocalTime) {
  const TScopedTimeZone zone("XST-3");
  TDocxPackage package;
  package.parts["docProps/core.xml"] = Core("<dcterms:modified>2024-03-05T14:07:09Z</dcterms:modified>"
                                            "<cp:lastPrinted>2024-12-31T23:30:00Z</cp:lastPrinted>");
  TDocxFixture fixture(package);
  ReadDocxProperties(fixture.Context());
  const TDateParts modified = DecodeDateTime(fixture.Doc().properties.autoProps.revisionTime);
  EXPECT_EQ(modified.hour, 17);
  EXPECT_EQ(modified.minute, 7);
  // 23:30 UTC on 31 December is 02:30 on 1 January 2025 here, so the shift has to carry into day,
  // month and year.
  const TDateParts printed = DecodeDateTime(fixture.Doc().properties.autoProps.printTime);
  EXPECT_EQ(printed.year, 2025);
  EXPECT_EQ(printed.day, 1);
  EXPECT_EQ(printed.hour, 2);
}

TEST(DocxProperties, TextsCountsAndTheProgramsOwnValues) {
  TDocxPackage package;
  package.parts["docProps/core.xml"] =
      Core("<dc:title>First</dc:title><dc:title>Second</dc:title><dc:creator>Ann</dc:creator>"
           "<cp:lastModifiedBy>Bob</cp:lastModifiedBy><cp:revision>7</cp:revision>"
           "<cp:keywords>k</cp:keywords><dc:description>d</dc:description>"
           "<!-- qel:caretPosPar=3 --><!-- qel:caretPosChar=5 --><!-- qel:tblSelType=2 -->"
           "<!-- qel:wrtTarg=500 --><!-- qel:wrtTargRelTo=20 --><!-- qel:wrtTargType=2 -->");
  package.parts["docProps/app.xml"] =
      R"(<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">)"
      R"(<Pages>4</Pages><Words>99</Words><Characters>x</Characters><Company>Co</Company></Properties>)";
  TDocxFixture fixture(package);
  ReadDocxProperties(fixture.Context());
  const TDoc& doc = fixture.Doc();
  // Of two titles the first one counts.
  EXPECT_EQ(doc.properties.title, u"First");
  EXPECT_EQ(doc.properties.author, u"Ann");
  EXPECT_EQ(doc.properties.keywords, u"k");
  EXPECT_EQ(doc.properties.comments, u"d");
  EXPECT_EQ(doc.properties.company, u"Co");
  EXPECT_EQ(doc.properties.autoProps.lastSavedBy, u"Bob");
  EXPECT_EQ(doc.properties.autoProps.revisionNumber, 7);
  EXPECT_EQ(doc.properties.autoProps.pageCount, 4);
  EXPECT_EQ(doc.properties.autoProps.wordCount, 99);
  // Characters holds x, which is no number and reads as 0.
  EXPECT_EQ(doc.properties.autoProps.charCount, 0);
  // The values in the XML comments go to two places: the caret position into the load state, the
  // table selection and writing target into the file settings of the document.
  EXPECT_EQ(fixture.Load().CaretPar, 3);
  EXPECT_EQ(fixture.Load().CaretChar, 5);
  EXPECT_EQ(doc.fileSettings.tableSelectionKind, 2);
  EXPECT_TRUE(doc.fileSettings.writingTarget.set);
  EXPECT_EQ(doc.fileSettings.writingTarget.amount, 500);
  EXPECT_EQ(doc.fileSettings.writingTarget.relativeTo, 20);
  EXPECT_EQ(doc.fileSettings.writingTarget.kind, 2);
}

}  // namespace
