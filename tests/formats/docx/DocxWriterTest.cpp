// Documents saved as DOCX: the package's parts, relationships and properties, the formatting,
// style and numbering XML the writer lays down for the cases that matter, and a failed save.

#include "formats/docx/DocxWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "base/Colors.h"
#include "base/DateTime.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "base/TempFiles.h"
#include "base/Xml.h"
#include "platform/UserPrompt.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentFileHandle.h"
#include "formats/OutputBuffer.h"
#include "formats/WriterFrame.h"
#include "formats/docx/DocxPropsWriter.h"
#include "formats/docx/DocxStylesWriter.h"
#include "formats/docx/DocxWriteContext.h"
#include "tests/formats/docx/DocxWritten.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/SmallFileSystem.h"

namespace {

using docxtest::SaveDocx;
using docxtest::TDocxWritten;

// A failed load is recorded as a test failure, but the document is still returned and the test
// goes on.
std::unique_ptr<TDoc> Rtf(std::string_view rtf) {
  bool loaded = false;
  auto doc = LoadRtfBytes(rtf, &loaded);
  EXPECT_TRUE(loaded);
  return doc;
}

// A writing context over the document, for the property writers on their own.
class TWriterFixture {
 public:
  // The members are built in the order of their declaration, not of this list: the memory target,
  // the buffer over it, the options, the write context that uses these, the folder, and last the
  // DOCX context. Moving a declaration could hand a constructor a member that does not exist yet.
  explicit TWriterFixture(TDoc& doc)
      : m_output(m_target), m_write(doc, m_options, m_output), m_folder(CreateTempSubfolder()), context(m_write, m_folder) {
    // Runs over the document as it stands now, so a test sets up its lists and styles before it
    // creates the fixture.
    CollectDocumentResources(m_write);
  }
  // The temporary folder belongs to the fixture; the DOCX context only works in it.
  ~TWriterFixture() { std::filesystem::remove_all(m_folder); }

  // The XML the writer put under a scratch parent.
  template <typename Write>
  std::string Xml(Write write) {
    // The writer adds its element below this scratch node, so each expected text is wrapped in
    // "x", and a writer that adds nothing leaves "<x/>". The tree is turned into text before it is
    // freed.
    TXML* parent = NewXmlNode();
    parent->tag = "x";
    write(parent);
    std::string text = XmlTreeToText(parent, "");
    FreeXmlTree(parent);
    return text;
  }

 private:
  TMemory m_target;
  TOutputBuffer m_output;
  TDocSavingOptions m_options;
  TDocWriteContext m_write;
  std::filesystem::path m_folder;

 public:
  // Public for the tests, and declared last because it is built from m_write and m_folder above.
  TDocxWriteContext context;
};

// Paragraph properties hold whole numbers, so a set of tab stops is stored in the tab manager and
// the number it returns is the value for ppTabTable.
int32_t Tabs(std::initializer_list<TTabStop> stops) {
  TTabTable table;
  for (const TTabStop& stop : stops) table.AddTabStop(stop.position, stop.alignment, stop.leader);
  return TabManager().InternTable(table);
}

// Every case starts from a record with all properties unset and sets only the ones it names, so
// the expected XML is the complete output for them. The property writers run alone here, without
// the rest of a save.
TEST(DocxWriter, FormattingPropertiesAsTheyAreWritten) {
  auto doc = Rtf("{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}}\\pard a\\par}");
  // The first style gets a tab at 2880 that the paragraphs below do not have.
  SetParProp((*doc).Styles()[0].ParFormat, ppTabTable, Tabs({{2880, TTabAlign::Left, TTabLeader::None}}));
  // Characters 0 and 1 in the text are places for the numbers of the first and second level, not
  // printable characters.
  auto list = std::make_unique<TAutoList>();
  list->levels[1].numberText = std::u16string{char16_t{0}, u'.', char16_t{1}};
  // The document takes over the pointer on the next line; the list itself stays where it is, so
  // this reference remains good for the cases below.
  TAutoList& levels = *list;
  doc->AutoLists().push_back(std::move(list));
  SetParProp(doc->Par(0).Format(), ppList, static_cast<int32_t>(levels.Handle()));
  // Created after the list and the style's tab are in place, as its constructor goes over the
  // document.
  TWriterFixture fixture(*doc);

  struct TCase {
    const char* name;
    std::function<void(TXML*)> write;
    std::string expected;
  };
  // Turns a setter into a writer for the table of cases. The setter is captured by value because
  // the writer runs in the loop at the end, when the parameter is long gone.
  auto par = [&](std::function<void(TParFormat&)> set) {
    return [&fixture, set](TXML* parent) {
      TParFormat format = AllUnsetParFormat();
      set(format);
      WriteDocxParProps(fixture.context, format, parent, 0);
    };
  };
  // The same for a single character property: one slot of an unset record gets the value.
  auto run = [&](int slot, int32_t value) {
    return [&fixture, slot, value](TXML* parent) {
      TCharProps props = AllUnsetCharProps();
      props[static_cast<size_t>(slot)] = value;
      WriteDocxRunProps(fixture.context, props, parent);
    };
  };
  // The offset 3 of the raised text is written as 6, since "w:position" counts half-points. The
  // colour 250, 250, 0 has no highlight name, so it becomes a shading with the fill fafa00, 250
  // being fa in hexadecimal.
  const TCase cases[] = {
      {"highlight of a standard colour", run(cpHighlight, static_cast<int32_t>(RgbColor(255, 255, 0))),
       R"(<x><w:rPr><w:highlight w:val="yellow"/></w:rPr></x>)"},
      {"highlight of another colour", run(cpHighlight, static_cast<int32_t>(RgbColor(250, 250, 0))),
       R"(<x><w:rPr><w:shd w:fill="fafa00"/></w:rPr></x>)"},
      {"bold off", run(cpBold, 0), R"(<x><w:rPr><w:b w:val="0"/></w:rPr></x>)"},
      {"raised text", run(cpVerticalOffset, 3), R"(<x><w:rPr><w:position w:val="6"/></w:rPr></x>)"},
      {"no proofing", run(cpLanguage, 1024), R"(<x><w:rPr><w:noProof w:val="1"/></w:rPr></x>)"},
      {"automatic space before", par([](TParFormat& f) { SetParProp(f, ppSpaceBefore, -20); }),
       R"(<x><w:pPr><w:spacing w:before="280" w:beforeAutospacing="1"/></w:pPr></x>)"},
      {"space after", par([](TParFormat& f) { SetParProp(f, ppSpaceAfter, 120); }),
       R"(<x><w:pPr><w:spacing w:after="120" w:afterAutospacing="0"/></w:pPr></x>)"},
      {"exact line spacing", par([](TParFormat& f) {
         // The sign carries the rule: a negative spacing is an exact one and is written without
         // its sign, so -300 gives 300 with "exact".
         SetParProp(f, ppLineSpacing, -300);
         SetParProp(f, ppLineSpacingMode, 0);
       }),
       R"(<x><w:pPr><w:spacing w:line="300" w:lineRule="exact"/></w:pPr></x>)"},
      {"hanging indent", par([](TParFormat& f) {
         // A negative first indent is written as a positive "w:hanging"; the left indent keeps its
         // value.
         SetParProp(f, ppLeftIndent, 720);
         SetParProp(f, ppFirstIndent, -360);
       }),
       R"(<x><w:pPr><w:ind w:left="720" w:hanging="360"/></w:pPr></x>)"},
      {"hyphen leader; the style's tab cleared", par([](TParFormat& f) {
         // Tabs of the style would carry on applying to the paragraph. As this table lacks the one
         // at 2880, it has to be cleared explicitly before the new stop at 1440 is written.
         SetParProp(f, ppTabTable, Tabs({{1440, TTabAlign::Right, TTabLeader::Hyphens}}));
       }),
       R"(<x><w:pPr><w:tabs><w:tab w:val="clear" w:pos="2880"/><w:tab w:val="right" w:pos="1440" w:leader="hyphen"/></w:tabs></w:pPr></x>)"},
      {"the style's own tab is not repeated", par([](TParFormat& f) {
         // The table matches the style's, so no "w:tabs" is written. The property is set all the
         // same, which leaves an empty "w:pPr", unlike the unset record of the last case.
         SetParProp(f, ppTabTable, Tabs({{2880, TTabAlign::Left, TTabLeader::None}}));
       }),
       R"(<x><w:pPr/></x>)"},
      {"justified, kept with the next", par([](TParFormat& f) {
         // The children stand as the writer adds them, with the alignment before "w:keepNext":
         // this text shows the output before any sorting into schema order.
         SetParProp(f, ppAlignment, 3);
         SetParProp(f, ppKeepWithNext, 1);
       }),
       R"(<x><w:pPr><w:jc w:val="both"/><w:keepNext/></w:pPr></x>)"},
      {"list level", par([&](TParFormat& f) {
         // The level counts from 0 in the model and in the file alike, while the document's first
         // list gets the number 1, not its handle.
         SetParProp(f, ppList, static_cast<int32_t>(levels.Handle()));
         SetParProp(f, ppListLevel, 1);
       }),
       R"(<x><w:pPr><w:numPr><w:ilvl w:val="1"/><w:numId w:val="1"/></w:numPr></w:pPr></x>)"},
      {"an empty record writes nothing", par([](TParFormat&) {}), "<x/>"},
  };
  // The check does not stop the loop, so one run reports every case that differs, by its name.
  for (const TCase& c : cases) EXPECT_EQ(fixture.Xml(c.write), c.expected) << c.name;
}

// Appends styles after those the document has, so the first one added to a document with only
// Normal gets index 1. They are based on style 0 and set nothing themselves.
void AddStyles(TDoc& doc, std::initializer_list<const char16_t*> names) {
  TStyleList& styles = doc.Styles();
  for (const char16_t* name : names) {
    auto style = std::make_unique<TStyle>(styles);
    style->Name = name;
    style->BaseIndex = 0;
    style->CharProps = AllUnsetCharProps();
    style->ParFormat = AllUnsetParFormat();
    styles.AddStyle(std::move(style));
  }
}

TEST(DocxWriter, StyleIdsAndStylesPart) {
  struct TCase {
    std::initializer_list<const char16_t*> names;
    std::vector<std::string> ids;
  };
  // Ids go from the last style to the first: the later of two ids equal without regard to case
  // keeps it; names without letters or digits get a numbered id too.
  const TCase cases[] = {
      {{u"Heading 1", u"heading 1"}, {"Normal", "Style0", "heading1"}},
      {{u"Heading 1", u"heading 1", u"***"}, {"Normal", "Style1", "heading1", "Style0"}},
  };
  // In the second case "***" comes first and takes Style0, "heading 1" takes heading1, and
  // "Heading 1", now equal to a used id, takes Style1. The result is listed by style index, so it
  // reads in the opposite order.
  for (const TCase& c : cases) {
    auto doc = Rtf("{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}}\\pard a\\par}");
    AddStyles(*doc, c.names);
    TWriterFixture fixture(*doc);
    // Called directly, without a save, since the ids are decided in this step and left in the
    // context.
    PrepareDocxStyles(fixture.context);
    EXPECT_EQ(fixture.context.styleIds, c.ids);
  }

  auto doc = Rtf("{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}}\\pard a\\par}");
  AddStyles(*doc, {u"Heading 1", u"heading 1"});
  // DOCX has no place for a style's hot key, so it travels in an XML comment as a decimal number:
  // 0x4104 is 16644.
  doc->Styles()[1].HotKey = 0x4104;
  const TDocxWritten written(SaveDocx(*doc));
  const std::string& part = written.Part("word/styles.xml");
  EXPECT_NE(part.find(R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/>)"), std::string::npos);
  // Only the id is replaced; the style keeps its visible name, and its base is given by id as
  // well.
  EXPECT_NE(part.find(R"(w:styleId="Style0"><w:name w:val="Heading 1"/><w:basedOn w:val="Normal"/>)"), std::string::npos);
  EXPECT_NE(part.find("<!-- qel:hotKey=16644 -->"), std::string::npos);
  docxtest::ExpectWellFormed(written);
}

TEST(DocxWriter, LevelTextsAndNumbering) {
  auto doc = Rtf("{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}}\\pard a\\par}");
  auto list = std::make_unique<TAutoList>();
  // The file counts the places from 1 and marks them with a percent sign, so the characters 0,
  // full stop, 1 come out as "%1.%2".
  list->levels[1].numberText = std::u16string{char16_t{0}, u'.', char16_t{1}};
  list->levels[1].numberFormat = kListFormatLowerRoman;
  // Written as a restart value of 0, which in WordprocessingML means that the level never starts
  // over.
  list->levels[1].noRestart = 1;
  // Taken now, because the pointer is empty once the list has moved into the document.
  const THandle handle = list->Handle();
  doc->AutoLists().push_back(std::move(list));
  SetParProp(doc->Par(0).Format(), ppList, static_cast<int32_t>(handle));
  SetParProp(doc->Par(0).Format(), ppListLevel, 1);
  const TDocxWritten written(SaveDocx(*doc));
  ASSERT_TRUE(written.Has("word/numbering.xml"));
  const std::string& numbering = written.Part("word/numbering.xml");
  EXPECT_NE(numbering.find(R"(<w:lvl w:ilvl="1"><w:start w:val="1"/><w:numFmt w:val="lowerRoman"/>)"), std::string::npos);
  EXPECT_NE(numbering.find(R"(<w:lvlText w:val="%1.%2"/>)"), std::string::npos);
  EXPECT_NE(numbering.find(R"(<w:lvlRestart w:val="0"/>)"), std::string::npos);
  // Paragraphs refer to "w:num", which in turn names the abstract list that holds the levels; the
  // two numbers must agree or the list is lost.
  EXPECT_NE(numbering.find(R"(<w:num w:numId="1"><w:abstractNumId w:val="1"/></w:num>)"), std::string::npos);
  // A part is found through its relationship and typed by the content types, so numbering.xml has
  // to appear in both besides being in the package.
  EXPECT_TRUE(written.Contains("word/_rels/document.xml.rels", R"(Target="numbering.xml")"));
  EXPECT_TRUE(written.Contains("[Content_Types].xml", R"(PartName="/word/numbering.xml")"));
  docxtest::ExpectWellFormed(written);
}

TEST(DocxWriter, PackagePartsAndRelationships) {
  auto doc = Rtf("{\\rtf1\\ansi\\pard plain\\par}");
  doc->noteSeparators = 3;
  const TDocxWritten written(SaveDocx(*doc));
  docxtest::ExpectWellFormed(written);
  const std::vector<std::string> names = written.Names();
  // The whole list is compared, so a part too many fails as well: a plain document gets no
  // numbering and no note parts.
  EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "docProps/app.xml", "docProps/core.xml",
                                             "word/_rels/document.xml.rels", "word/document.xml", "word/settings.xml",
                                             "word/styles.xml"}));
  const std::string& rels = written.Part("word/_rels/document.xml.rels");
  // Ids in the document's relationships start at rId0, here for the settings; the package's own
  // relationships, below, have a separate count.
  EXPECT_NE(rels.find(R"(<Relationship Id="rId0" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings" Target="settings.xml"/>)"),
            std::string::npos);
  EXPECT_NE(rels.find(R"(Id="rId1")"), std::string::npos);
  EXPECT_TRUE(written.Contains("_rels/.rels", R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>)"));
  // The declaration is followed by a lone carriage return, not by a line feed.
  EXPECT_TRUE(written.Part("[Content_Types].xml").starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r<Types"));
  EXPECT_TRUE(written.Contains("docProps/app.xml", "<Application>Corvanta Word Zozavadiz</Application><!-- qel:appVersion=4.4.0.0 -->"));
  // Method 8 is deflate in the zip format; a part that was merely stored would show 0.
  for (const std::string& name : names) EXPECT_EQ(written.Method(name), 8) << name;
}

// The property times are local in the model and UTC in the file, whatever the time zone.
TEST(DocxWriter, PropertyTimesAreUtcAndModifiedOnlyWhenItDiffers) {
  const char* previous = std::getenv("TZ");
  // Copied at once, because the text getenv points to may change or go away when the variable is
  // set below.
  const std::string saved = previous == nullptr ? std::string() : previous;
  ::setenv("TZ", "CET-1", 1);
  ::tzset();
  struct TCase {
    int64_t modifiedOffset;  // seconds after the creation
    bool modifiedWritten;
  };
  // The checks in the loop do not end the test, so the time zone is put back after it even if one
  // fails.
  for (const TCase c : {TCase{0, false}, TCase{3600, true}}) {
    auto doc = Rtf("{\\rtf1\\ansi\\pard timed\\par}");
    doc->properties.author = u"Ana";
    doc->creationTime = 1700000000;  // 2023-11-14 22:13:20 UTC
    // The zone is one hour ahead of UTC, so the later time is 00:13:20 on the 15th in the model
    // and must be written as 23:13:20Z on the 14th. With an offset of 0 both times are equal and
    // no modified element appears.
    doc->properties.autoProps.revisionTime = LocalDateTimeFromUnixSeconds(1700000000 + c.modifiedOffset);
    const std::vector<uint8_t> bytes = SaveDocx(*doc);
    const TDocxWritten written(bytes);
    const std::string& core = written.Part("docProps/core.xml");
    EXPECT_NE(core.find(R"(<dcterms:created xsi:type="dcterms:W3CDTF">2023-11-14T22:13:20Z</dcterms:created>)"), std::string::npos);
    EXPECT_EQ(core.find("dcterms:modified") != std::string::npos, c.modifiedWritten) << c.modifiedOffset;
    if (c.modifiedWritten) {
      EXPECT_NE(core.find("2023-11-14T23:13:20Z"), std::string::npos);
    }
    // The document has no separate name for the last editor here, and the author's is written for
    // both.
    EXPECT_NE(core.find("<dc:creator>Ana</dc:creator><cp:lastModifiedBy>Ana</cp:lastModifiedBy>"), std::string::npos);
    // Loading the bytes again checks the opposite conversion: the UTC text must give the same
    // second count.
    const std::unique_ptr<TDoc> back = docxtest::LoadDocxBytes(bytes, "times.docx");
    EXPECT_EQ(back->creationTime, 1700000000);
  }
  // A variable that was not set is removed again, which is not the same as setting it to an empty
  // text.
  if (previous == nullptr) {
    ::unsetenv("TZ");
  } else {
    ::setenv("TZ", saved.c_str(), 1);
  }
  ::tzset();
}

// Values are checked twice, first in the written XML and then in a document loaded from the same
// bytes, so a writer and a reader that share a mistake do not pass unnoticed.
TEST(DocxWriter, SettingsAndOwnValuesComeBack) {
  auto doc = Rtf("{\\rtf1\\ansi\\pard first\\par second\\par}");
  doc->defaultTabWidth = 567;
  doc->layoutState.hyphenation.automatic = true;
  doc->layoutState.hyphenation.zone = 300;
  doc->defaultLanguage = 1031;
  // WordprocessingML has no such setting, so the target goes into docProps/app.xml as comments,
  // one for each value.
  doc->fileSettings.writingTarget = {.set = true, .kind = 1, .amount = 700, .relativeTo = 12};
  doc->Styles()[0].HotKey = 0x4104;
  const std::vector<uint8_t> bytes = SaveDocx(*doc);
  const TDocxWritten written(bytes);
  EXPECT_TRUE(written.Contains("word/settings.xml", R"(<w:defaultTabStop w:val="567"/><w:autoHyphenation/><w:hyphenationZone w:val="300"/>)"));
  EXPECT_TRUE(written.Contains("docProps/app.xml", "<!-- qel:wrtTargType=1 --><!-- qel:wrtTarg=700 --><!-- qel:wrtTargRelTo=12 -->"));
  const std::unique_ptr<TDoc> back = docxtest::LoadDocxBytes(bytes, "settings.docx");
  EXPECT_EQ(back->defaultTabWidth, 567);
  EXPECT_TRUE(back->layoutState.hyphenation.automatic);
  EXPECT_EQ(back->layoutState.hyphenation.zone, 300);
  EXPECT_EQ(back->defaultLanguage, 1031);
  EXPECT_EQ(back->Styles()[0].HotKey, 0x4104u);
  const TWritingTarget& target = back->fileSettings.writingTarget;
  EXPECT_TRUE(target.set);
  EXPECT_EQ(target.kind, 1);
  EXPECT_EQ(target.amount, 700);
  EXPECT_EQ(target.relativeTo, 12);

  // A reached target is not kept with the document.
  doc->fileSettings.writingTarget.progress = kWritingTargetReached;
  // The target is still set in the model; its progress alone keeps all its comments out of the
  // file.
  EXPECT_FALSE(TDocxWritten(SaveDocx(*doc)).Contains("docProps/app.xml", "qel:wrtTarg"));
}

// Entries of the program's temporary folder: a save leaves none of its own behind.
int TemporaryEntries() {
  // Counts only names that start with "~Cor", so other programs' files do not matter. The caller
  // compares the count before and after a save and does not expect zero.
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(GetTempFolder())) n += entry.path().filename().string().starts_with("~Cor") ? 1 : 0;
  return n;
}

// A save that fails, while the package is zipped or while it is written over the document's
// file, keeps the old file byte for byte, leaves no temporary file and keeps the document's
// file open.
TEST(DocxWriter, FailedSavesKeepTheOldFileAndItsHandle) {
  struct TCase {
    const char* name;
    bool fullFolder;  // else writes past a size fail, the zip midway
  };
  for (const TCase c : {TCase{"zip failing midway", false}, TCase{"full folder", true}}) {
    // Each case has a folder of its own, emptied first, because the last check counts its entries.
    const std::filesystem::path folder = testsupport::TempDir() / (std::string("docx-failing-") + (c.fullFolder ? "full" : "zip"));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::optional<testsupport::TSmallFileSystem> small;
    if (c.fullFolder) {
      // The small file system is mounted over the folder before anything is written there, so the
      // old file lies on it and the new package has to fit into the same 65536 bytes.
      small.emplace(folder, 64 * 1024);
      if (!small->Mounted()) {
        std::cout << "no file system can be mounted here; the zip failing midway covers the failed write\n";
        // Without the right to mount, only this case is passed over; the other one has already
        // run.
        continue;
      }
    }
    const std::filesystem::path path = folder / "doc.docx";
    const std::string old = "old contents";
    std::ofstream(path, std::ios::binary) << old;
    // Letters that deflate cannot shrink much, so the package outgrows the limits.
    std::vector<TParDescription> pars;
    // A fixed seed gives the same text in each run. The text is 3000 paragraphs of 100 letters; a
    // random choice of 26 letters carries about 4.7 bits, so even ideal packing needs some 176000
    // bytes, more than either limit.
    uint32_t seed = 12345;
    for (int i = 0; i < 3000; ++i) {
      std::u16string text;
      for (int k = 0; k < 100; ++k) {
        // The product wraps at 32 bits, which is defined for unsigned numbers. The letter comes
        // from the upper half because the low bits of such a generator repeat after a few steps
        // and would compress well.
        seed = seed * 1103515245 + 12345;
        text.push_back(static_cast<char16_t>(u'a' + (seed >> 16) % 26));
      }
      pars.push_back({TContentBuilder().Text(text).Mark()});
    }
    auto doc = CreateWindowlessDocument();
    FillParagraphs(*doc, pars);
    // The save goes to the document's own path, so the old file there is the one at risk.
    doc->fileName = path;
    doc->fileFormat = TDocFormat::Docx;
    // Set beforehand so that the check after the save means something: a failed save must not mark
    // the document as saved.
    doc->SetModified(true);
    ASSERT_TRUE(OpenFileHandle(*doc, path)) << c.name;
    // Noted before the save, to show that a failure leaves no styles added or removed in the
    // model.
    const int styles = doc->Styles().Count();
    const int temporary = TemporaryEntries();
    platform::TScriptedPrompts prompts;
    // The full folder asks to retry the write.
    if (c.fullFolder) prompts.PushChoice("Cancel");
    TDocFileResult result;
    {
      // Lives only in this block, so the limit is lifted before the checks run. The result is
      // declared outside to outlast it.
      std::optional<testsupport::TFileSizeLimit> limit;
      // Writes past 102400 bytes fail, which the package reaches while it is still being zipped.
      // The full folder needs no such limit, as the file system itself runs out of room.
      if (!c.fullFolder) limit.emplace(100 * 1024);
      TDocSavingOptions saving;
      saving.format = TDocFormat::Docx;
      result = WriteDocument(*doc, saving);
    }
    EXPECT_FALSE(result.Ok()) << c.name;
    EXPECT_TRUE(doc->IsModified()) << c.name;
    // The document must still hold its file as it did before the save, so the user can carry on
    // and try again.
    EXPECT_TRUE(HasFileHandle(*doc)) << c.name;
    EXPECT_EQ(doc->Styles().Count(), styles) << c.name;
    EXPECT_EQ(TemporaryEntries(), temporary) << c.name;
    CloseFileHandle(*doc);
    EXPECT_EQ(testsupport::ReadText(path), old) << c.name;
    // One entry, the old document itself: no partly written package may stay beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1) << c.name;
  }
}

}  // namespace
