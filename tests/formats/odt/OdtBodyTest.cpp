// The body of an ODT package: text, spaces, breaks, tables, frames, links, bookmarks, the
// settings and the document properties, and packages that cannot be read.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "document/model/DocProps.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/Paragraph.h"
#include "tests/formats/odt/OdtPackageLoad.h"
#include "tests/support/PeerPrograms.h"

namespace {

using odttest::LoadOdtParts;
using odttest::OdtReaderTest;
using odttest::StoryTexts;
using odttest::TOdtParts;

// Each test writes XML fragments into a small ODT package, loads it through the program's loader
// and compares the resulting document model with literal values. MainTexts covers the cases that
// need only paragraph texts, and turns a failed load into a marker text, so that a table case
// reports a mismatch instead of dereferencing null. The other tests keep the document, assert that
// it loaded and then read its fields, settings or properties. The last two leave the usual path:
// one expects loads to fail and counts the messages, the other loads from a byte buffer instead of
// a file.
std::vector<std::string> MainTexts(const std::string& body) {
  TOdtParts parts;
  parts.body = body;
  auto doc = LoadOdtParts(parts);
  if (!doc) return {"<not loaded>"};
  return StoryTexts(*doc, TStory::Main);
}

// Keeps the order of RangeObjects, which the tests rely on when they index the result. The
// pointers are not owned here, so the document has to outlive the returned vector.
std::vector<const TField*> FieldsOfKind(const TDoc& doc, TFieldKind kind) {
  std::vector<const TField*> fields;
  for (const TField* field : doc.RangeObjects())
    if (field->Kind() == kind) fields.push_back(field);
  return fields;
}

// One row of the body table: texts holds one entry for each paragraph of the main story, so an
// element that wrongly opens or drops a paragraph shows up as well as wrong characters.
struct TBodyCase {
  const char* name;
  std::string body;
  std::vector<std::string> texts;
};

// Special characters are expected as the model's own codes: a line break as 07, a no-break space
// as 0b, a soft hyphen as 0f and a no-break hyphen as 0c. The expected literals are split after
// such a code because a hex escape would otherwise swallow a following letter such as b or c as
// another digit.
TEST_F(OdtReaderTest, BodyElementsGiveTheirText) {
  // In the spaces case a count of 0 and a count of 70000 both give nothing, a missing count gives
  // one blank and 3 gives three, hence "abc d   e". In the frame case the text box becomes a
  // paragraph of its own after the one that holds the frame, so "beforeafter" comes before
  // "boxed".
  const std::vector<TBodyCase> cases = {
      {"paragraphs", "<text:p>One</text:p><text:h text:outline-level=\"1\">Two</text:h>", {"One", "Two"}},
      {"unknown elements go with their text",
       "<text:p>a<text:soft-page-break/><office:annotation><text:p>note</text:p></office:annotation>b</text:p>"
       "<text:tracked-changes><text:changed-region><text:p>gone</text:p></text:changed-region></text:tracked-changes>"
       "<text:alphabetical-index><text:index-body><text:p>index</text:p></text:index-body></text:alphabetical-index>",
       {"ab"}},
      {"another program's markup in a paragraph keeps its text",
       "<text:p>a<foreign x:attr=\"1\">b<x:inner>c</x:inner></foreign>d</text:p><foreign><text:p>e</text:p></foreign>",
       {"abcd"}},
      {"a program's own extension in a paragraph keeps its text, in an annotation goes with it",
       "<text:p>a<office:annotation><loext:sender-initials>x</loext:sender-initials></office:annotation></text:p>"
       "<text:p><loext:sender-initials>I</loext:sender-initials></text:p>",
       {"a", "I"}},
      {"index body and sequence give theirs",
       "<text:p>Figure <text:sequence text:name=\"Figure\">3</text:sequence></text:p>"
       "<text:index-body><text:p>entry</text:p></text:index-body>",
       {"Figure 3", "entry"}},
      {"an expression shows its value",
       "<text:p>Sum: <text:expression office:value-type=\"float\" office:value=\"5\">5</text:expression> units</text:p>",
       {"Sum: 5 units"}},
      {"an illustration index gives its title and entries, not its templates",
       "<text:illustration-index><text:illustration-index-source>"
       "<text:index-title-template>Template</text:index-title-template></text:illustration-index-source>"
       "<text:index-body><text:index-title><text:p>Illustration Index</text:p></text:index-title>"
       "<text:p>Illustration 1: A picture<text:tab/>1</text:p></text:index-body></text:illustration-index>",
       {"Illustration Index", "Illustration 1: A picture\t1"}},
      {"valid containers give theirs",
       "<text:p><text:meta>m</text:meta><text:ruby><text:ruby-base>r</text:ruby-base><text:ruby-text>x</text:ruby-text>"
       "</text:ruby><text:placeholder>p</text:placeholder></text:p>"
       "<table:table><table:table-row-group><table:table-rows><table:table-row><table:table-cell><text:p>cell</text:p>"
       "</table:table-cell></table:table-row></table:table-rows></table:table-row-group></table:table>",
       {"mrp", "cell"}},
      {"spaces", "<text:p>a<text:s text:c=\"0\"/>b<text:s text:c=\"70000\"/>c<text:s/>d<text:s text:c=\"3\"/>e</text:p>",
       {"abc d   e"}},
      {"tab and line break", "<text:p>a<text:tab/>b<text:line-break/>c</text:p>", {"a\tb\x07" "c"}},
      {"table of two rows and two cells",
       "<table:table><table:table-column table:number-columns-repeated=\"2\"/><table:table-row><table:table-cell>"
       "<text:p>1</text:p></table:table-cell><table:table-cell><text:p>2</text:p></table:table-cell></table:table-row>"
       "<table:table-row><table:table-cell><text:p>3</text:p></table:table-cell><table:table-cell><text:p>4</text:p>"
       "</table:table-cell></table:table-row></table:table>",
       {"1", "2", "3", "4"}},
      {"frame without height keeps its text box",
       "<text:p>before<draw:frame svg:width=\"2cm\"><draw:image xlink:href=\"Pictures/a.png\"/></draw:frame>"
       "<draw:frame svg:width=\"2cm\"><draw:text-box><text:p>boxed</text:p></draw:text-box></draw:frame>after</text:p>"
       "<text:p>next</text:p>",
       {"beforeafter", "boxed", "next"}},
      {"special characters", "<text:p>a\xC2\xA0" "b\xC2\xAD" "c\xE2\x80\x91" "d</text:p>", {"a\x0b" "b\x0f" "c\x0c" "d"}},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's name
  // tells which one failed.
  for (const TBodyCase& c : cases) EXPECT_EQ(MainTexts(c.body), c.texts) << c.name;
}

TEST_F(OdtReaderTest, LinksHoldABlankWhenEmptyAndNameBookmarks) {
  TOdtParts parts;
  parts.body = "<text:p><text:a xlink:href=\"http://example.org/\"></text:a> and "
               "<text:a xlink:href=\"#target\">there</text:a></text:p>";
  auto doc = LoadOdtParts(parts);
  ASSERT_TRUE(doc);
  // The two leading blanks have different sources: the first stands in for the text of the empty
  // link, the second belongs to " and ".
  EXPECT_EQ(StoryTexts(*doc, TStory::Main), (std::vector<std::string>{"  and there"}));
  std::vector<THyperlinkTarget> targets;
  for (const TField* field : FieldsOfKind(*doc, TFieldKind::Field)) {
    ASSERT_EQ(field->FieldType(), kFieldTypeHyperlink);
    targets.push_back(ParseHyperlinkField(field->text));
  }
  // Has to be an ASSERT, since the lines below index both targets.
  ASSERT_EQ(targets.size(), 2u);
  EXPECT_EQ(targets[0].address, u"http://example.org/");
  // A link that starts with "#" points into the document itself: its address stays empty and the
  // part after the sign becomes the bookmark.
  EXPECT_EQ(targets[1].address, u"");
  EXPECT_EQ(targets[1].bookmark, u"target");
}

// The end mark of "span" stands at the very start of the second paragraph, before any of its text.
// The range is expected to close in paragraph 0, so that the bookmark doesn't reach into a
// paragraph of which it covers nothing.
TEST_F(OdtReaderTest, BookmarkEndAfterAParagraphBreakClosesAtThePreviousParagraph) {
  TOdtParts parts;
  parts.body = "<text:p><text:bookmark-start text:name=\"span\"/>first</text:p><text:p><text:bookmark-end text:name=\"span\"/>"
               "second<text:bookmark text:name=\"point\"/></text:p>";
  auto doc = LoadOdtParts(parts);
  ASSERT_TRUE(doc);
  const auto bookmarks = FieldsOfKind(*doc, TFieldKind::Bookmark);
  ASSERT_EQ(bookmarks.size(), 2u);
  // Called before the ranges are read, so that the paragraph numbers checked below are current.
  doc->UpdateSectionRanges();
  EXPECT_EQ(bookmarks[0]->text, u"span");
  EXPECT_EQ(bookmarks[0]->range.start.paragraph, 0);
  EXPECT_EQ(bookmarks[0]->range.end.paragraph, 0);
  EXPECT_EQ(bookmarks[1]->text, u"point");
  // A bookmark given as a single point stays in the paragraph where it stands, here the second
  // one.
  EXPECT_EQ(bookmarks[1]->range.start.paragraph, 1);
}

TEST_F(OdtReaderTest, SettingsGiveZoomAndTabsRelativeToIndent) {
  TOdtParts parts;
  parts.body = "<text:p>x</text:p>";
  // An empty settings string leaves "settings.xml" out of the package, so this load shows the
  // defaults: fixed zoom at 100 percent.
  auto plain = LoadOdtParts(parts);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->fileSettings.zoomMode, static_cast<uint8_t>(TZoomMode::Fixed));
  EXPECT_EQ(plain->fileSettings.zoom, 100);
  // The same parts are loaded again with a view entry added, so a difference from the first load
  // can only come from the settings.
  parts.settings =
      "<config:config-item-set config:name=\"ooo:view-settings\"><config:config-item-map-indexed config:name=\"Views\">"
      "<config:config-item-map-entry><config:config-item config:name=\"ZoomType\" config:type=\"short\">2</config:config-item>"
      "<config:config-item config:name=\"ZoomFactor\" config:type=\"short\">80</config:config-item>"
      "</config:config-item-map-entry></config:config-item-map-indexed></config:config-item-set>";
  auto zoomed = LoadOdtParts(parts);
  ASSERT_TRUE(zoomed);
  EXPECT_EQ(zoomed->fileSettings.zoomMode, static_cast<uint8_t>(TZoomMode::WholePage));
  EXPECT_EQ(zoomed->fileSettings.zoom, 80);
}

// The first author and the last one come from different elements: the initial creator becomes the
// author, while the creator becomes the one who last saved. Repeated keyword elements are joined
// into one string with a comma and a blank.
TEST_F(OdtReaderTest, MetaGivesTheDocumentProperties) {
  TOdtParts parts;
  parts.body = "<text:p>x</text:p>";
  parts.meta = "<dc:title>Title</dc:title><dc:subject>Subject</dc:subject><dc:description>About</dc:description>"
               "<meta:initial-creator>Ann</meta:initial-creator><dc:creator>Bob</dc:creator>"
               "<meta:keyword>a</meta:keyword><meta:keyword>b</meta:keyword><meta:keyword>c</meta:keyword>"
               "<dc:date>2020-05-06T07:08:09.123Z</dc:date><meta:print-date>not a date</meta:print-date>";
  auto doc = LoadOdtParts(parts);
  ASSERT_TRUE(doc);
  const TDocProps& props = doc->properties;
  EXPECT_EQ(props.title, u"Title");
  EXPECT_EQ(props.subject, u"Subject");
  EXPECT_EQ(props.comments, u"About");
  EXPECT_EQ(props.author, u"Ann");
  EXPECT_EQ(props.autoProps.lastSavedBy, u"Bob");
  EXPECT_EQ(props.keywords, u"a, b, c");
  // The stored time is decoded back into its parts; the fraction .123 in the source must neither
  // spoil the parse nor change the second, which stays 9.
  const TDateParts saved = DecodeDateTime(props.autoProps.revisionTime);
  EXPECT_EQ(saved.year, 2020);
  EXPECT_EQ(saved.month, 5);
  EXPECT_EQ(saved.second, 9);
  // A date that can't be parsed leaves the time at 0 and doesn't fail the load.
  EXPECT_EQ(props.autoProps.printTime, 0);
}

TEST_F(OdtReaderTest, PackagesWithoutReadableContentFailWithTheLoadersMessage) {
  TOdtParts missing;
  missing.withContent = false;
  std::vector<std::string> messages;
  // The package still has its mimetype and "styles.xml"; only the content part is absent. That
  // alone must make the load return null with exactly one message.
  EXPECT_FALSE(LoadOdtParts(missing, &messages));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("Error opening document"), std::string::npos);

  // A content part that is no ODF content (a truncated or foreign part).
  TOdtParts foreign;
  // Without the generated content part, the one passed as an extra entry below is the only
  // "content.xml" in the package.
  foreign.withContent = false;
  // LoadOdt appends to the vector, so without clearing it the count below would include the
  // message of the first load.
  messages.clear();
  EXPECT_FALSE(LoadOdtParts(foreign, &messages, {{u"content.xml", "<html><body>text</body></html>"}}));
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(OdtReaderTest, AMemorySourceReadsAsTheFileWould) {
  TOdtParts parts;
  parts.body = "<text:p>from memory</text:p>";
  const auto path = testsupport::WriteZipPackage(testsupport::TempDir() / "memory.odt", odttest::OdtEntries(parts));
  // The options are set up from this string's pointer and size, so it is kept in scope until the
  // load is done.
  const std::string bytes = testsupport::ReadText(path);
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  options.format = TDocFormat::Odt;
  ASSERT_TRUE(doc->Load(options));
  EXPECT_EQ(StoryTexts(*doc, TStory::Main), std::vector<std::string>{"from memory"});
}

}  // namespace
