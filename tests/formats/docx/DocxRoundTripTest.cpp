// Documents saved as DOCX and read back through our own reader: the model comes back equal,
// with the program's own values, and the package's ids and media entries are as other programs
// expect them.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "document/model/DocNavigation.h"
#include "document/model/FieldList.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/ShapeProps.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "formats/WriterFrame.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"
#include "platform/Utf.h"
#include "tests/formats/docx/DocxWritten.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"

namespace {

std::string PngHex() {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(4, 2, platform::TPixelFormat::Bits24));
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const uint8_t b : platform::EncodePng(bitmap)) {
    out += kHex[b >> 4];
    out += kHex[b & 15];
  }
  return out;
}

// Text, character and paragraph formats, styles, a list, a table with merged cells, notes, two
// sections with headers and footers, and the same picture twice.
std::string RichRtf() {
  const std::string picture = "{\\pict\\pngblip\\picwgoal1440\\pichgoal720 " + PngHex() + "}";
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}}"
         "{\\colortbl;\\red255\\green0\\blue0;}"
         "{\\stylesheet{\\s0 Normal;}{\\s1\\b\\fs32\\sbasedon0\\snext0 heading 1;}{\\s2\\i\\sbasedon0 Quote;}}"
         "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
         "{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}"
         "{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}}"
         "{\\header \\pard Header of the first section\\par}{\\footer \\pard Footer text\\par}"
         "\\pard\\s1 A heading\\par"
         "\\pard\\s0 Plain, {\\b bold}, {\\i italic} and {\\cf1 red} text.\\par"
         "\\pard\\qc\\sb240\\sa120 Centred " + picture + " and " + picture + "\\par"
         "\\pard\\s2 A quotation\\par"
         "\\pard\\ls1\\fi-360\\li720 First item\\par\\pard\\ls1\\fi-360\\li720 Second item\\par"
         "\\pard Footnoted{\\chftn{\\footnote\\pard\\plain{\\chftn} The note text.\\par}}.\\par"
         "\\trowd\\cellx3000\\clmgf\\cellx6000\\clmrg\\cellx9000\\pard\\intbl One\\cell Merged\\cell\\cell\\row"
         "\\trowd\\cellx3000\\cellx6000\\cellx9000\\pard\\intbl a\\cell b\\cell c\\cell\\row"
         "\\pard After the table\\par"
         "\\sect\\sectd{\\header \\pard Second header\\par}\\pard In the second section\\par}";
}

std::unique_ptr<TDoc> RichDocument() {
  bool loaded = false;
  auto doc = LoadRtfBytes(RichRtf(), &loaded);
  EXPECT_TRUE(loaded);
  return doc;
}

// The texts of a story's paragraphs, special characters left out.
std::vector<std::string> StoryTexts(const TDoc& doc, TStory story) {
  std::vector<std::string> texts;
  if (doc.StoryParCount(story) == 0) return texts;
  for (int32_t i = doc.StoryFirstPar(story); i <= doc.StoryLastPar(story); ++i) {
    std::u16string text;
    doc.Par(i).BuildText(text);
    std::string shown;
    for (const char16_t c : text)
      if (c >= 32 && c < 128) shown.push_back(static_cast<char>(c));
    texts.push_back(shown);
  }
  return texts;
}

// The first save reads back with everything the user made; from then on the model no longer
// changes.
TEST(DocxRoundTrip, ModelAndOwnValuesComeBackEqual) {
  testsupport::TScopedOptions options(WriterOptions());
  options->saveCursorPosition = true;
  auto doc = RichDocument();
  doc->noteSeparators = 3;
  doc->Styles()[1].HotKey = 0x4104;
  doc->defaultLanguage = 1031;
  doc->caret = {3, 4};
  doc->fileSettings.writingTarget = {.set = true, .kind = 2, .amount = 500, .relativeTo = 40};
  // The second column's cells merged down, the first cell of a relative width.
  TRowFormat& first = doc->TableRows().at(0)->format;
  first.cells[1].mergeStart = 1;
  first.cells[1].merged = 1;
  doc->TableRows().at(1)->format.cells[1].merged = 1;
  first.cells[0].relativeWidth = 1;
  doc->Shapes().at(0)->Props().zoomToFitPage = true;

  const std::unique_ptr<TDoc> back = docxtest::LoadDocxBytes(docxtest::SaveDocx(*doc), "round-trip.docx");
  for (const TStory story : {TStory::Main, TStory::Footnotes, TStory::HeadersFooters})
    EXPECT_EQ(StoryTexts(*back, story), StoryTexts(*doc, story)) << static_cast<int>(story);
  ASSERT_EQ(back->TableRows().size(), 2u);
  const TRowFormat& row = back->TableRows()[0]->format;
  EXPECT_EQ(row.cellCount, 3);
  EXPECT_EQ(row.cells[1].mergeStart, 1);
  EXPECT_EQ(row.cells[1].merged, 1);
  EXPECT_EQ(back->TableRows()[1]->format.cells[1].merged, 1);
  EXPECT_EQ(row.cells[0].relativeWidth, 1);
  back->UpdateSectionRanges();
  EXPECT_EQ(back->Sections().size(), 2u);
  ASSERT_EQ(back->Shapes().size(), 2u);
  EXPECT_TRUE(back->Shapes()[0]->Props().zoomToFitPage);
  EXPECT_FALSE(back->Shapes()[1]->Props().zoomToFitPage);
  EXPECT_EQ(back->AutoLists().size(), 1u);
  EXPECT_EQ(platform::Utf16ToUtf8(back->Styles()[2].Name), "Quote");
  EXPECT_EQ(back->Styles()[1].HotKey, 0x4104u);
  EXPECT_EQ(back->defaultLanguage, 1031);
  const TWritingTarget& target = back->fileSettings.writingTarget;
  EXPECT_EQ(target.kind, 2);
  EXPECT_EQ(target.amount, 500);
  EXPECT_EQ(target.relativeTo, 40);
  EXPECT_EQ(back->caret.paragraph, 3);
  EXPECT_EQ(back->caret.character, 4);

  // A picture zoomed to fit is written at its fitted size, which a document without layout does
  // not know: the rest of the model stays as it is.
  back->Shapes().at(0)->Props().zoomToFitPage = false;
  const std::unique_ptr<TDoc> third = docxtest::LoadDocxBytes(docxtest::SaveDocx(*back), "round-trip-2.docx");
  EXPECT_EQ(DumpDocumentModel(*third), DumpDocumentModel(*back));
}

// A damaged file's cells whose row has no format, or no row end at all, still reach the file:
// the table ends before them and they stand as paragraphs, with all that follows them.
TEST(DocxRoundTrip, CellsWithoutTheirRowKeepTheirText) {
  struct TCase {
    const char* name;
    bool formatlessRowBetween;
  };
  for (const TCase& c : {TCase{"cells at the end without a row end", false}, TCase{"a row without format between", true}}) {
    auto doc = CreateWindowlessDocument();
    {
      TTableBuilder table(*doc);
      table.Text(u"before").Grid("a|b", 2000);
      if (c.formatlessRowBetween) {
        TRowFormat none = MakeRowFormat(2, 2000);
        none.cellCount = 0;
        table.CellPar(u"lost one", true).CellPar(u"lost two", true).RowEnd(none).Grid("c|d", 2000);
      } else {
        table.CellPar(u"lost one", true).CellPar(u"lost two", true);
      }
      table.Text(u"after");
    }
    const std::unique_ptr<TDoc> back = docxtest::LoadDocxBytes(docxtest::SaveDocx(*doc), "formatless-row.docx");
    std::string all;
    for (const std::string& text : StoryTexts(*back, TStory::Main)) all += text + "/";
    for (const char* word : {"before", "a", "b", "lost one", "lost two", "after"})
      EXPECT_NE(all.find(word), std::string::npos) << c.name << ": " << word << " in " << all;
    if (c.formatlessRowBetween) EXPECT_NE(all.find("d"), std::string::npos) << all;
    EXPECT_LT(all.find("lost two"), all.find("after")) << all;
  }
}

TEST(DocxRoundTrip, IdsRunOnAcrossPartsAndPicturesAreStoredOnce) {
  auto doc = RichDocument();
  const docxtest::TDocxWritten written(docxtest::SaveDocx(*doc));
  docxtest::ExpectWellFormed(written);
  // Relationship ids are numbered across the package from 0, the main part's first.
  std::vector<int> ids;
  const std::regex id("Id=\"rId([0-9]+)\"");
  for (const std::string& name : written.Names()) {
    if (!name.ends_with(".rels") || name == "_rels/.rels") continue;
    const std::string& part = written.Part(name);
    for (auto it = std::sregex_iterator(part.begin(), part.end(), id); it != std::sregex_iterator(); ++it)
      ids.push_back(std::stoi((*it)[1]));
  }
  std::vector<int> expected(ids.size());
  for (size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, expected);
  EXPECT_TRUE(written.Contains("word/_rels/document.xml.rels", "Id=\"rId0\""));
  // The picture used twice is one media file, stored; everything else is deflated.
  EXPECT_TRUE(written.Has("word/media/image1.png"));
  EXPECT_FALSE(written.Has("word/media/image2.png"));
  for (const std::string& name : written.Names()) EXPECT_EQ(written.Method(name), name.ends_with(".png") ? 0 : 8) << name;
  EXPECT_TRUE(written.Contains("[Content_Types].xml", R"(<Default Extension="png" ContentType="image/png"/>)"));
}

TEST(DocxRoundTrip, NotesPartsOnlyWhenNeeded) {
  struct TCase {
    const char* rtf;
    uint8_t separators;
    bool notesParts;
  };
  const TCase cases[] = {
      {"{\\rtf1\\ansi\\pard no notes\\par}", 3, false},
      {"{\\rtf1\\ansi\\pard no notes\\par}", 1, true},
      {"{\\rtf1\\ansi\\pard a note{\\chftn{\\footnote\\pard\\plain{\\chftn} n.\\par}}\\par}", 3, true},
  };
  for (const TCase& c : cases) {
    bool loaded = false;
    auto doc = LoadRtfBytes(c.rtf, &loaded);
    ASSERT_TRUE(loaded);
    doc->noteSeparators = c.separators;
    const docxtest::TDocxWritten written(docxtest::SaveDocx(*doc));
    EXPECT_EQ(written.Has("word/footnotes.xml"), c.notesParts) << c.rtf << " " << int{c.separators};
    if (c.separators != 3) {
      EXPECT_TRUE(written.Has("word/endnotes.xml"));
      EXPECT_TRUE(written.Contains("word/endnotes.xml", "w:id=\"0\""));
      EXPECT_TRUE(written.Contains("word/endnotes.xml", "w:id=\"1\""));
    }
    docxtest::ExpectWellFormed(written);
  }
}

}  // namespace

// A drop cap keeps its exact line height, save after save, and the height it is drawn at.
TEST(DocxRoundTrip, ADropCapKeepsItsExactLineHeight) {
  bool loaded = false;
  auto doc = LoadRtfBytes("{\\rtf1\\ansi\\pard\\sl-720\\slmult0\\keepn\\pvpara\\dropcapli3\\dropcapt1 D\\par\\pard rop cap.\\par}",
                          &loaded);
  ASSERT_TRUE(loaded);
  for (int generation = 1; generation <= 2; ++generation) {
    doc = docxtest::LoadDocxBytes(docxtest::SaveDocx(*doc), "drop-cap-" + std::to_string(generation) + ".docx");
    const TField* dropCap = DropCapOfPar(doc->Par(0));
    ASSERT_NE(dropCap, nullptr) << generation;
    EXPECT_EQ(dropCap->dropCap.lineHeight, -720) << generation;
    EXPECT_EQ(dropCap->dropCap.height, 720) << generation;
    EXPECT_EQ(StoryTexts(*doc, TStory::Main), std::vector<std::string>{"Drop cap."}) << generation;
  }
}

namespace {

int NoteMarksInStory(const TDoc& doc, TStory story) {
  int marks = 0;
  if (doc.StoryParCount(story) == 0) return marks;
  for (int32_t i = doc.StoryFirstPar(story); i <= doc.StoryLastPar(story); ++i) {
    std::u16string text;
    doc.Par(i).BuildText(text);
    marks += static_cast<int>(std::count(text.begin(), text.end(), static_cast<char16_t>(scNoteNumber)));
  }
  return marks;
}

}  // namespace

// A note mark that no note holds, as in a header or footer, is written as a mark all the same;
// a note's own mark in the text stays its reference alone.
TEST(DocxRoundTrip, NoteMarksOutsideNotesAreKept) {
  const struct {
    const char* rtf;
    int headerMarks, mainMarks, footnoteReferences;
  } cases[] = {
      {"{\\rtf1{\\header \\pard Page note {\\super\\chftn}\\par}\\pard Body\\par}", 1, 0, 0},
      {"{\\rtf1{\\footer \\pard {\\super\\chftn} footer\\par}\\pard Body\\par}", 1, 0, 0},
      {"{\\rtf1{\\header \\pard Head\\par}\\pard Body{\\super\\chftn}{\\footnote \\pard{\\super\\chftn} Note\\par}\\par}",
       0, 1, 1},
  };
  for (const auto& c : cases) {
    bool loaded = false;
    const std::unique_ptr<TDoc> doc = LoadRtfBytes(c.rtf, &loaded);
    ASSERT_TRUE(loaded) << c.rtf;
    ASSERT_EQ(NoteMarksInStory(*doc, TStory::HeadersFooters), c.headerMarks) << c.rtf;
    const docxtest::TDocxWritten written(docxtest::SaveDocx(*doc));
    size_t references = 0;
    for (size_t at = 0; (at = written.Part("word/document.xml").find("<w:footnoteReference", at)) != std::string::npos; ++at)
      ++references;
    EXPECT_EQ(references, static_cast<size_t>(c.footnoteReferences)) << c.rtf;
    EXPECT_EQ(written.Part("word/document.xml").find("<w:footnoteRef/>"), std::string::npos) << c.rtf;
    const std::unique_ptr<TDoc> back = docxtest::LoadDocxBytes(docxtest::SaveDocx(*doc), "note-marks.docx");
    EXPECT_EQ(NoteMarksInStory(*back, TStory::HeadersFooters), c.headerMarks) << c.rtf;
    EXPECT_EQ(NoteMarksInStory(*back, TStory::Main), c.mainMarks) << c.rtf;
  }
}
