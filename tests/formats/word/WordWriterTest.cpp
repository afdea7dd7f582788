// Documents saved as Word 97-2003 files: the bytes the writer lays down for the cases that
// matter, and the model that comes back through our own reader.

#include "formats/word/WordDocWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/TabTable.h"
#include "document/model/AutoList.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "formats/DocumentFileHandle.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "formats/word/WordFib.h"
#include "formats/word/WordModifierWriter.h"
#include "formats/word/WordPieceTable.h"
#include "formats/word/WordPropertyModifiers.h"
#include "platform/Bitmap.h"
#include "platform/CodePage.h"
#include "platform/CompoundFile.h"
#include "platform/PngCodec.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/formats/docx/DocxLoad.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/formats/word/DocxListDocument.h"
#include "tests/formats/word/WordFileReading.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/CorpusLoad.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using TBytes = std::vector<uint8_t>;

uint32_t Long(const TBytes& bytes, size_t at) {
  return static_cast<uint32_t>(bytes.at(at)) | static_cast<uint32_t>(bytes.at(at + 1)) << 8 |
         static_cast<uint32_t>(bytes.at(at + 2)) << 16 | static_cast<uint32_t>(bytes.at(at + 3)) << 24;
}

TBytes WriteWord(TDoc& doc, std::optional<TTextRange> range = std::nullopt, uint32_t flags = 0) {
  TMemory target;
  TDocSavingOptions options;
  options.format = TDocFormat::WordBinary;
  options.target = &target;
  options.range = range;
  options.flags = flags;
  EXPECT_TRUE(WriteDocument(doc, options).Ok());
  return TBytes(target.Data(), target.Data() + target.Length());
}

// The streams and the file information block of a written file.
struct TWritten {
  explicit TWritten(const TBytes& file) {
    platform::TCompoundStatus status{};
    storage = platform::TCompoundFile::FromBytes(file, status);
    if (storage == nullptr) throw std::runtime_error("not a compound file");
    EXPECT_EQ(storage->ReadStream(u"WordDocument", word), platform::TCompoundStatus::Ok);
    EXPECT_EQ(storage->ReadStream(u"1Table", table), platform::TCompoundStatus::Ok);
    if (storage->ReadStream(u"Data", data) != platform::TCompoundStatus::Ok) data.clear();
    fib = ParseWordFib(word);
  }
  TBytes Table(TWordTable which) const {
    const TWordTableSpan& span = fib.Table(which);
    return TBytes(table.begin() + span.fc, table.begin() + span.fc + span.lcb);
  }
  uint32_t Length(TWordStory story) const { return fib.storyLength[static_cast<size_t>(story)]; }
  TWordPiece Piece() const {
    const TWordPieceTable pieces = ParseWordPieceTable(Table(TWordTable::Clx), TWordVersion::Word97);
    EXPECT_EQ(pieces.pieces.size(), 1u);
    return pieces.pieces.at(0);
  }
  // The whole text as written, 8-bit or UTF-16.
  std::u16string Text() const {
    const TWordPiece piece = Piece();
    if (piece.eightBit)
      return platform::DecodeCodePage(std::string(word.begin() + piece.fc, word.begin() + piece.fc + piece.cpEnd), 1252);
    std::u16string text;
    for (uint32_t cp = piece.cpStart; cp < piece.cpEnd; ++cp)
      text += static_cast<char16_t>(word.at(piece.fc + 2 * cp) | word.at(piece.fc + 2 * cp + 1) << 8);
    return text;
  }
  // The character modifiers of the run holding the character at cp, from its 512-byte page.
  TBytes CharModifiersAt(uint32_t cp) const {
    const std::optional<size_t> at = PropertyListAt(TWordTable::PlcfBteChpx, 1, cp);
    if (!at) return {};
    return TBytes(word.begin() + static_cast<std::ptrdiff_t>(*at + 1),
                  word.begin() + static_cast<std::ptrdiff_t>(*at + 1 + word.at(*at)));
  }
  // The paragraph modifiers (after the style index) of the paragraph holding the character at
  // cp.
  TBytes ParModifiersAt(uint32_t cp) const {
    const std::optional<size_t> at = PropertyListAt(TWordTable::PlcfBtePapx, 13, cp);
    if (!at) return {};
    // A count byte of words less one, or 0 and a count of words.
    const bool padded = word.at(*at) == 0;
    const size_t size = padded ? 2 * size_t{word.at(*at + 1)} : 2 * size_t{word.at(*at)} - 1;
    const size_t start = *at + (padded ? 2 : 1);
    return TBytes(word.begin() + static_cast<std::ptrdiff_t>(start + 2), word.begin() + static_cast<std::ptrdiff_t>(start + size));
  }
  std::unique_ptr<platform::TCompoundFile> storage;
  TBytes word, table, data;
  TWordFib fib;

 private:
  // Where the property list of the run holding the character at cp starts in "WordDocument",
  // through the bin table and the run's 512-byte page (entries of that size after the run
  // positions); none for a run without one.
  std::optional<size_t> PropertyListAt(TWordTable binTable, size_t entrySize, uint32_t cp) const {
    const TWordPiece piece = Piece();
    const uint32_t fc = piece.fc + (cp - piece.cpStart) * (piece.eightBit ? 1 : 2);
    const TBytes bins = Table(binTable);
    const size_t pages = (bins.size() - 4) / 8;
    for (size_t i = 0; i < pages; ++i) {
      if (fc < Long(bins, 4 * i) || fc >= Long(bins, 4 * (i + 1))) continue;
      const size_t page = size_t{Long(bins, 4 * (pages + 1) + 4 * i)} * 512;
      const size_t runs = word.at(page + 511);
      for (size_t run = 0; run < runs; ++run) {
        if (fc < Long(word, page + 4 * run) || fc >= Long(word, page + 4 * (run + 1))) continue;
        const size_t at = page + size_t{word.at(page + 4 * (runs + 1) + entrySize * run)} * 2;
        if (at == page) return std::nullopt;
        return at;
      }
    }
    ADD_FAILURE() << "no run holds cp " << cp;
    return std::nullopt;
  }
};

// Whether a modifier list holds the one-byte modifier with that value.
bool HoldsModifier(const TBytes& list, uint16_t opcode, uint8_t value) {
  const TBytes wanted = {static_cast<uint8_t>(opcode & 0xFF), static_cast<uint8_t>(opcode >> 8), value};
  return std::search(list.begin(), list.end(), wanted.begin(), wanted.end()) != list.end();
}


// Both note separator lines are shown, as in a new document of the user's.
std::unique_ptr<TDoc> Rtf(const std::string& rtf) {
  bool loaded = false;
  auto doc = LoadRtfBytes(rtf, &loaded);
  EXPECT_TRUE(loaded) << rtf;
  doc->noteSeparators = 3;
  return doc;
}

std::unique_ptr<TDoc> Paragraphs(const std::vector<TParDescription>& pars) {
  auto doc = CreateWindowlessDocument();
  FillParagraphs(*doc, pars);
  doc->noteSeparators = 3;
  return doc;
}

// The text of every story, paragraph by paragraph.
std::string TextDump(const TDoc& doc) {
  std::string out;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    std::string text;
    doc.Par(i).BuildAnsiText(text);
    out += std::to_string(static_cast<int>(doc.StoryOfPar(i))) + "|" + text + "\n";
  }
  return out;
}

}  // namespace

TEST(WordWriter, TextIsEightBitOnlyWhileEveryCharacterFitsWindowsLatin) {
  struct TCase {
    std::u16string main;
    std::u16string elsewhere;  // a second paragraph outside the saved range
    bool eightBit;
  };
  const TCase cases[] = {
      {u"plain caf\u00e9 \u00ff", u"x", true},
      {u"\u2018quoted\u2019 \u2013 \u20ac \u2122 \u0152", u"x", true},
      {u"\u0434\u043e\u043c", u"x", false},
      {u"plain", u"one \u4e2d outside", false},
      // Windows-1252 leaves these five bytes without a character: other readers drop them.
      {u"a\u0081b", u"x", false},
      {u"a\u009db", u"x", false},
  };
  for (const TCase& c : cases) {
    auto doc = Paragraphs({{TContentBuilder().Text(c.main).Mark()}, {TContentBuilder().Text(c.elsewhere).Mark()}});
    const TWritten written(WriteWord(*doc, RangeOf(0, 0, 0, static_cast<int32_t>(c.main.size()) + 1)));
    const TWordPiece piece = written.Piece();
    EXPECT_EQ(piece.eightBit, c.eightBit);
    const uint32_t rawFc = Long(written.Table(TWordTable::Clx), 5 + 8 + 2);
    EXPECT_EQ((rawFc & 0x40000000) != 0, c.eightBit);
    EXPECT_EQ(written.Text().substr(0, c.main.size()), c.main);
  }
}

TEST(WordWriter, StoriesFollowTheMainTextOnlyWhenNeeded) {
  // Nothing but text: no further story and no closing paragraph mark.
  {
    auto doc = Rtf("{\\rtf1\\ansi one\\par two\\par}");
    const TWritten written(WriteWord(*doc));
    EXPECT_EQ(written.Text(), u"one\rtwo\r");
    EXPECT_EQ(written.Length(TWordStory::Main), 8u);
    EXPECT_EQ(written.Length(TWordStory::Footnotes) + written.Length(TWordStory::Headers), 0u);
    EXPECT_EQ(written.fib.Table(TWordTable::PlcfHdd).lcb, 0u);
  }
  // One footnote: its story after the main text, then one more paragraph mark.
  {
    auto doc = Rtf("{\\rtf1\\ansi a\\chftn{\\footnote\\pard\\plain\\chftn  note}b\\par}");
    const TWritten written(WriteWord(*doc));
    const uint32_t main = written.Length(TWordStory::Main);
    const uint32_t notes = written.Length(TWordStory::Footnotes);
    EXPECT_GT(notes, 0u);
    EXPECT_EQ(written.Length(TWordStory::Headers), 0u);
    EXPECT_EQ(written.Text().size(), main + notes + 1);
    EXPECT_EQ(written.Text().back(), u'\r');
    EXPECT_EQ(written.Text()[1], u'\2');
    EXPECT_NE(written.fib.Table(TWordTable::PlcffndRef).lcb, 0u);
  }
  // A separator line turned off makes the header story with its separator entries.
  {
    auto doc = Rtf("{\\rtf1\\ansi one\\par}");
    doc->noteSeparators = 2;
    const TWritten written(WriteWord(*doc));
    EXPECT_GT(written.Length(TWordStory::Headers), 0u);
    const TBytes hdd = written.Table(TWordTable::PlcfHdd);
    ASSERT_GE(hdd.size(), 7u * 4);
    EXPECT_EQ(Long(hdd, 0), 0u);
    EXPECT_EQ(Long(hdd, 4), 2u);  // the hidden footnote separator: two marks
    EXPECT_EQ(Long(hdd, 16) - Long(hdd, 12), 0u);  // the endnote separator stays shown
  }
}

TEST(WordWriter, DocumentSettingsShowRevisionMarksBesideTheNoteNumbering) {
  // Notes numbered anew on each page, from 1.
  auto doc = Rtf("{\\rtf1\\ansi\\ftnrstpg a\\chftn{\\footnote\\pard\\plain\\chftn  note}b\\par}");
  const TSection& section = *doc->Sections().front();
  ASSERT_EQ(section.footnotes.restart, 2);
  const TBytes file = WriteWord(*doc);
  const TBytes dop = TWritten(file).Table(TWordTable::Dop);
  ASSERT_EQ(dop.size(), 500u);
  EXPECT_EQ(dop[2] | dop[3] << 8, 2 | 1 << 2);
  // Without them other programs open the file with revisions hidden and leave such notes
  // unnumbered.
  EXPECT_EQ(dop[7] & 0x18, 0x18);
  const std::unique_ptr<TDoc> reread = ReadWord(file, "note-numbering.doc");
  EXPECT_EQ(reread->Sections().front()->footnotes, section.footnotes);
}

TEST(WordWriter, SectionBreakIsAPageBreakCharacterExceptAtTheRangesEnd) {
  auto doc = Rtf("{\\rtf1\\ansi one\\sect two\\sect three\\par}");
  const std::u16string text = TWritten(WriteWord(*doc)).Text();
  EXPECT_EQ(text, u"one\ftwo\fthree\r");
  // A range that ends in the first section's last paragraph closes with a paragraph mark.
  const std::u16string part = TWritten(WriteWord(*doc, RangeOf(0, 0, 0, 4))).Text();
  EXPECT_EQ(part, u"one\r");
}

TEST(WordWriter, IndexEntriesAndUnsavedBookmarksLeaveNoTableEntries) {
  auto doc = Rtf("{\\rtf1\\ansi {\\*\\bkmkstart kept}a{\\*\\bkmkend kept} {\\xe Apple}"
                 "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}");
  const TWritten plain(WriteWord(*doc));
  // The PAGE field gives three entries, the index entry none.
  EXPECT_EQ(plain.fib.Table(TWordTable::PlcfFldMom).lcb, 4u * 4 + 3 * 2);
  EXPECT_NE(plain.fib.Table(TWordTable::SttbfBkmk).lcb, 0u);
  for (TField* field : doc->RangeObjects())
    if (field->Kind() == TFieldKind::Bookmark) field->flags |= ffHidden;
  const TWritten hidden(WriteWord(*doc));
  EXPECT_EQ(hidden.fib.Table(TWordTable::SttbfBkmk).lcb, 0u);
  EXPECT_EQ(hidden.fib.Table(TWordTable::PlcfBkf).lcb, 0u);
}

TEST(WordWriter, PropertyPagesStartAtMultiplesOf512) {
  std::vector<TParDescription> pars;
  // Enough differently formatted runs for several character pages.
  for (int i = 0; i < 300; ++i)
    pars.push_back({TContentBuilder().Token(cpSize, 20 + i % 40).Text(u"run ").Token(cpBold, i % 2).Text(u"more").Mark()});
  auto doc = Paragraphs(pars);
  const TWritten written(WriteWord(*doc));
  for (const TWordTable which : {TWordTable::PlcfBteChpx, TWordTable::PlcfBtePapx}) {
    const TBytes bins = written.Table(which);
    const size_t pages = (bins.size() - 4) / 8;
    EXPECT_GE(pages, which == TWordTable::PlcfBteChpx ? 2u : 1u);
    for (size_t i = 0; i < pages; ++i) {
      const uint32_t page = Long(bins, 4 * (pages + 1) + 4 * i);
      // The page's first run starts where the bin table says it does.
      EXPECT_EQ(Long(written.word, page * 512), Long(bins, 4 * i));
    }
  }
}

TEST(WordWriter, ParagraphModifierValues) {
  struct TCase {
    int prop;
    int32_t value;
    TBytes expected;
  };
  const TCase cases[] = {
      {ppSpaceBefore, -20, {0x13, 0xA4, 0x18, 0x01, 0x5B, 0x24, 0x01}},
      {ppSpaceBefore, 120, {0x13, 0xA4, 0x78, 0x00, 0x5B, 0x24, 0x00}},
      {ppSpaceAfter, -20, {0x14, 0xA4, 0x18, 0x01, 0x5C, 0x24, 0x01}},
      {ppAlignment, 2, {0x03, 0x24, 0x02, 0x61, 0x24, 0x02}},
      {ppKeepWithNext, 1, {0x06, 0x24, 0x01}},
      // No list stated: the paragraph leaves its style's list.
      {ppList, 0, {0x0B, 0x46, 0x00, 0x00}},
  };
  const TWordWriterIds ids;
  for (const TCase& c : cases) {
    TParFormat format;
    ClearParProps(format);
    SetParProp(format, c.prop, c.value);
    TBytes out;
    AppendWordParModifiers(format, TWordParContext{ids}, out);
    EXPECT_EQ(out, c.expected) << c.prop << " " << c.value;
  }
}

// The length byte once lied for more tab changes than fit: the operand now holds only what its
// length can count.
TEST(WordWriter, TabOperandHoldsOnlyWhatItsLengthCounts) {
  struct TCase {
    size_t deleted;
    size_t added;
    size_t writtenDeleted;
    size_t writtenAdded;
  };
  const TCase cases[] = {{2, 3, 2, 3}, {0, 84, 0, 84}, {0, 100, 0, 84}, {130, 0, 126, 0}, {60, 60, 60, 44}};
  for (const TCase& c : cases) {
    std::vector<int32_t> deleted;
    for (size_t i = 0; i < c.deleted; ++i) deleted.push_back(static_cast<int32_t>(100 + i));
    std::vector<uint32_t> added;
    for (size_t i = 0; i < c.added; ++i) added.push_back(PackTabStop(static_cast<int32_t>(200 + i), TTabAlign::Right, TTabLeader::Dots));
    const TBytes operand = WordTabOperand(deleted, added);
    ASSERT_LE(operand.size(), 256u);
    EXPECT_EQ(operand[0], operand.size() - 1);
    EXPECT_EQ(operand[1], c.writtenDeleted);
    const size_t addedAt = 2 + 2 * c.writtenDeleted;
    EXPECT_EQ(operand[addedAt], c.writtenAdded);
    EXPECT_EQ(operand.size(), addedAt + 1 + 3 * c.writtenAdded);
    if (c.writtenAdded > 0) {
      EXPECT_EQ(operand.back(), 2 | 1 << 3);
    }
  }
}

TEST(WordWriter, OversizedParagraphListsGoToTheDataStreamOnce) {
  // Two equal rows of 22 cells: each row end's list is over 500 bytes.
  auto doc = CreateWindowlessDocument();
  doc->noteSeparators = 3;
  const std::string row = "a|b|c|d|e|f|g|h|i|j|k|l|m|n|o|p|q|r|s|t|u|v";
  TTableBuilder(*doc).Grid(row + ";" + row, 400).Text(u"after");
  const TWritten written(WriteWord(*doc));
  ASSERT_FALSE(written.data.empty());
  const uint32_t size = written.data[0] | written.data[1] << 8;
  EXPECT_GE(size, 479u);
  // One copy serves both rows.
  EXPECT_EQ(written.data.size(), 2u + size);
  // And the rows read back with their cells.
  const std::unique_ptr<TDoc> back = ReadWord(WriteWord(*doc), "data-stream.doc");
  ASSERT_EQ(back->TableRows().size(), 2u);
  EXPECT_EQ(back->TableRows()[1]->format.cellCount, 22);
  EXPECT_EQ(back->TableRows()[1]->format.cells[21].rightBoundary, 22 * 400);
}

TEST(WordWriter, HiddenBookmarksCarryTheCaretAndComeOffAfterLoading) {
  std::vector<TParDescription> pars;
  for (int i = 0; i < 14; ++i) pars.push_back({TContentBuilder().Text(std::u16string(40, u'x')).Mark()});
  struct TCase {
    TTextPos caret;
    bool option;
    bool written;
  };
  const TCase cases[] = {{{12, 34}, true, true}, {{0, 0}, true, false}, {{12, 34}, false, false}};
  for (const TCase& c : cases) {
    auto doc = Paragraphs(pars);
    doc->caret = c.caret;
    testsupport::TScopedOptions options(WriterOptions());
    options->saveCursorPosition = c.option;
    const std::string before = DumpDocument(*doc);
    const TBytes file = WriteWord(*doc);
    EXPECT_EQ(DumpDocument(*doc), before);
    const TWritten written(file);
    EXPECT_EQ(written.fib.Table(TWordTable::SttbfBkmk).lcb != 0, c.written);
    const std::unique_ptr<TDoc> back = ReadWord(file, "caret.doc");
    EXPECT_EQ(DumpDocument(*back), before);
    for (const TField* field : back->RangeObjects()) EXPECT_NE(field->Kind(), TFieldKind::Bookmark);
  }
}

namespace {

const char* const kRoundTripDocuments[] = {
    "{\\rtf1\\ansi plain {\\b bold} {\\i italic} {\\ul under}\\par\\qc\\li360\\sb120 centred\\par}",
    "{\\rtf1\\ansi caf\\u233? \\u1076?\\u1086?\\u1084? \\u8364?\\par}",
    "{\\rtf1\\ansi a\\chftn{\\footnote\\pard\\plain\\chftn  foot text\\par second\\par}b"
    "\\chftn{\\footnote\\ftnalt\\pard\\plain\\chftn  end text}c\\par}",
    "{\\rtf1\\ansi {\\*\\bkmkstart mark}see {\\field{\\*\\fldinst PAGEREF mark \\\\h}{\\fldrslt 1}}{\\*\\bkmkend mark}"
    " and {\\xe Apple}\\par}",
    "{\\rtf1\\ansi {\\header head\\par}{\\footer foot\\par}one\\par\\sect\\sectd\\sbkodd\\cols2 two\\par}",
    "{\\rtf1\\ansi\\titlepg\\facingp {\\headerl even head\\par}{\\headerr odd head\\par}{\\footerl even foot\\par}"
    "{\\footerr odd foot\\par}{\\headerf first head\\par}{\\footerf first foot\\par}one\\par"
    "\\sect\\sectd\\sbknone\\cols2\\colsx500\\linebetcol\\pgnrestart\\pgnstarts5\\pgnlcrm two\\par}",
    "{\\rtf1\\ansi\\trowd\\trgaph108\\trleft-108\\trrh300\\clvmgf\\clbrdrt\\brdrs\\brdrw10\\clcbpat1\\cellx2000"
    "\\clvertalc\\clbrdrb\\brdrdb\\brdrw15\\cellx4500\\pard\\intbl A\\cell B\\par C\\cell\\row"
    "\\trowd\\trgaph108\\trleft-108\\trkeep\\clvmrg\\cellx2000\\cellx4500\\pard\\intbl\\cell D\\cell\\row\\pard after\\par}",
    "{\\rtf1\\ansi\\pard\\sl-720\\slmult0\\keepn\\pvpara\\dropcapli3\\dropcapt1 W\\par\\pard ord after a drop cap.\\par}",
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}a {\\field{\\*\\fldinst SYMBOL 183 \\\\f \"Symbol\" \\\\s 12}"
    "{\\fldrslt\\f1 \\'b7}} b\\par}",
    "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}"
    "{\\levelnumbers\\'01;}\\fi-360\\li720}{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}{\\levelnumbers;}}"
    "\\listid5}}{\\*\\listoverridetable{\\listoverride\\listid5\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid5\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat4}\\ls2}}"
    "\\pard\\ls1\\fi-360\\li720 one\\par\\ls2\\ilvl1 two\\par\\pard three\\par}",
};

}  // namespace

TEST(WordWriter, ModelsComeBackEqualThroughOurReader) {
  int n = 0;
  for (const char* source : kRoundTripDocuments) {
    const std::unique_ptr<TDoc> rtf = Rtf(source);
    // The paragraphs, rows, sections and range objects come back as they were; note numbers
    // lose the note styles of the RTF reader once. From the second generation on the whole model
    // no longer changes.
    const std::unique_ptr<TDoc> first = ReadWord(WriteWord(*rtf), "round-trip-" + std::to_string(n) + "a.doc");
    const bool notes = std::string(source).find("\\chftn") != std::string::npos;
    if (notes) {
      EXPECT_EQ(TextDump(*first), TextDump(*rtf)) << source;
    } else {
      const auto withoutStyles = [](TDoc& doc) {
        const std::string dump = DumpDocumentModel(doc);
        return dump.substr(0, dump.find("style \""));
      };
      EXPECT_EQ(withoutStyles(*first), withoutStyles(*rtf)) << source;
    }
    first->noteSeparators = 3;
    const std::unique_ptr<TDoc> model = ReadWord(WriteWord(*first), "round-trip-" + std::to_string(n) + "b.doc");
    model->noteSeparators = 3;
    const std::unique_ptr<TDoc> back = ReadWord(WriteWord(*model), "round-trip-" + std::to_string(n++) + "c.doc");
    EXPECT_EQ(DumpDocumentModel(*back), DumpDocumentModel(*model)) << source;
  }
}

// The styles of a DOCX document reach the Word file by their names, the headings as Word's
// headings, and only the list's paragraphs come back in the list.
TEST(WordWriter, DocxStylesKeepTheirNamesAndListsTheirParagraphs) {
  bool loaded = false;
  const std::unique_ptr<TDoc> docx = docxtest::LoadDocx(wordtest::DocxListWithNamedStyles(), &loaded);
  ASSERT_TRUE(loaded);
  const std::unique_ptr<TDoc> back = ReadWord(WriteWord(*docx), "docx-styles.doc");
  const TStyleList& styles = back->Styles();
  const int heading = styles.IndexOfDisplayName(u"Heading 1");
  ASSERT_GE(heading, 0);
  EXPECT_EQ(styles[heading].BuiltInId, 1);
  EXPECT_GE(styles.IndexOfDisplayName(u"Key Point"), 0);
  std::vector<std::string> pars;
  for (int32_t i = 0; i < back->ParCount(); ++i) {
    std::string text;
    back->Par(i).BuildAnsiText(text);
    while (!text.empty() && static_cast<unsigned char>(text.back()) < 0x20) text.pop_back();  // the paragraph mark
    if (text.empty()) continue;
    const int32_t list = GetParProp(back->Par(i).Format(), ppList);
    const int style = GetParProp(back->Par(i).Format(), ppStyle);
    pars.push_back(platform::Utf16ToUtf8(styles[style].DisplayName) + (list != 0 && list != kUnsetProp ? " * " : " | ") + text);
  }
  EXPECT_EQ(pars, (std::vector<std::string>{"Heading 1 | Basics", "Normal * Item one", "Normal * Item two", "Normal | After the list",
                                            "Heading 1 | Body", "Key Point | A key point"}));
}

// A save as ".doc" that fails while the file is written keeps the old file byte for byte, and
// the document as it was: modified, its file held open, no style or bookmark of the write left.
TEST(WordWriter, FailedSaveKeepsTheOldFileAndTheDocument) {
  const fs::path folder = testsupport::TempDir() / "word-failing-save";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path path = folder / "doc.doc";
  const std::string old = "old contents";
  std::ofstream(path, std::ios::binary) << old;
  std::vector<TParDescription> pars;
  for (int i = 0; i < 3000; ++i) pars.push_back({TContentBuilder().Text(std::u16string(100, u'x')).Mark()});
  auto doc = Paragraphs(pars);
  doc->fileName = path;
  doc->fileFormat = TDocFormat::WordBinary;
  doc->caret = {12, 34};
  doc->SetModified(true);
  ASSERT_TRUE(OpenFileHandle(*doc, path));
  const int styles = doc->Styles().Count();
  const std::string before = DumpDocumentModel(*doc);
  testsupport::TScopedOptions options(WriterOptions());
  options->saveCursorPosition = true;
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Cancel");
  TDocFileResult result;
  {
    const testsupport::TFileSizeLimit limit(100 * 1024);
    TDocSavingOptions saving;
    saving.format = TDocFormat::WordBinary;
    result = WriteDocument(*doc, saving);
  }
  EXPECT_FALSE(result.Ok());
  EXPECT_TRUE(doc->IsModified());
  EXPECT_TRUE(HasFileHandle(*doc));
  CloseFileHandle(*doc);
  std::ifstream file(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_EQ(doc->Styles().Count(), styles);
  EXPECT_EQ(DumpDocumentModel(*doc), before);

  // Saved without the limit, the file holds the document and the document its file again.
  ASSERT_TRUE(OpenFileHandle(*doc, path));
  TDocSavingOptions saving;
  saving.format = TDocFormat::WordBinary;
  ASSERT_TRUE(WriteDocument(*doc, saving).Ok());
  EXPECT_TRUE(HasFileHandle(*doc));
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->Styles().Count(), styles);
  CloseFileHandle(*doc);
  const std::unique_ptr<TDoc> back = ReadWord(TBytes(std::istreambuf_iterator<char>(std::ifstream(path, std::ios::binary).rdbuf()), {}), "saved.doc");
  EXPECT_EQ(DumpDocument(*back), DumpDocument(*doc));
}

TEST(WordWriter, WritingTargetAndCollapsedHeadingsTravelAsHiddenBookmarks) {
  auto doc = Rtf("{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1\\outlinelevel0 heading 1;}}"
                 "\\pard\\s1\\outlinelevel0 Head\\par\\pard body\\par}");
  doc->fileSettings.writingTarget = {.set = true, .kind = 2, .amount = 500, .relativeTo = 120};
  SetParProp(doc->Par(0).Format(), ppCollapsed, 1);
  const std::string before = DumpDocument(*doc);
  const TBytes file = WriteWord(*doc);
  EXPECT_EQ(DumpDocument(*doc), before);
  const std::unique_ptr<TDoc> back = ReadWord(file, "hidden.doc");
  const TWritingTarget& target = back->fileSettings.writingTarget;
  EXPECT_TRUE(target.set);
  EXPECT_EQ(target.kind, 2);
  EXPECT_EQ(target.amount, 500);
  EXPECT_EQ(target.relativeTo, 120);
  EXPECT_EQ(GetParProp(back->Par(0).Format(), ppCollapsed), 1);
  EXPECT_NE(GetParProp(back->Par(1).Format(), ppCollapsed), 1);
  for (const TField* field : back->RangeObjects()) EXPECT_NE(field->Kind(), TFieldKind::Bookmark);

  // With collapsed headings not saved to files ("ColH" 1) the heading comes back open.
  testsupport::TScopedOptions options(WriterOptions());
  options->collapsedHeadings = 1;
  const std::unique_ptr<TDoc> open = ReadWord(WriteWord(*doc), "not-collapsed.doc");
  EXPECT_NE(GetParProp(open->Par(0).Format(), ppCollapsed), 1);
}

TEST(WordWriter, CharacterModifierValues) {
  struct TCase {
    int slot;
    int32_t value;
    TBytes expected;
  };
  const TCase cases[] = {
      {cpBold, 1, {0x35, 0x08, 0x01}},
      {cpSize, 24, {0x43, 0x4A, 0x18, 0x00}},
      {cpVerticalOffset, 3, {0x45, 0x48, 0x06, 0x00}},
      // No highlight, a standard one, and one of another colour as character shading.
      {cpHighlight, static_cast<int32_t>(kColorAuto), {0x0C, 0x2A, 0x00}},
      {cpHighlight, 0x00FFFF, {0x0C, 0x2A, 0x07}},
      {cpHighlight, 0x123456, {0x71, 0xCA, 0x0A, 0x00, 0x00, 0x00, 0xFF, 0x56, 0x34, 0x12, 0x00, 0x00, 0x00}},
      {cpLanguage, 0x0407, {0x6D, 0x48, 0x07, 0x04, 0x73, 0x48, 0x07, 0x04}},
  };
  for (const TCase& c : cases) {
    TCharProps props = AllUnsetCharProps();
    props[static_cast<size_t>(c.slot)] = c.value;
    TBytes out;
    AppendWordCharModifiers(props, TWordWriterIds{}, out);
    EXPECT_EQ(out, c.expected) << c.slot << " " << c.value;
  }
}

TEST(WordWriter, AnEmptyRangeWritesItsParagraphEnd) {
  auto doc = Paragraphs({{TContentBuilder().Text(u"abc").Mark()}});
  const TWritten written(WriteWord(*doc, RangeOf(0, 1, 0, 1)));
  EXPECT_EQ(written.Text(), u"\r");
  EXPECT_EQ(written.Length(TWordStory::Main), 1u);
  EXPECT_EQ(written.word.at(0), 0xEC);
  EXPECT_EQ(written.word.at(1), 0xA5);
  EXPECT_NE(written.fib.Table(TWordTable::PlcfBtePapx).lcb, 0u);
  // Even this small a document stream is kept out of the mini stream, where some readers do
  // not look for it.
  EXPECT_GE(written.word.size(), 4096u);
}

// Every modifier of a row's list counts its own operand: a walk over them ends on the closing
// byte. Shading of more cells than one length byte can count is written for those it can.
TEST(WordWriter, TableRowModifiersCountTheirOperands) {
  for (const int cells : {1, 25, 30, 63}) {
    TRowFormat row{};
    row.cellCount = cells;
    for (int c = 0; c < cells; ++c) {
      TCellFormat& cell = row.cells[static_cast<size_t>(c)];
      cell.rightBoundary = 100 * (c + 1);
      cell.shading = 0x123456;
      cell.paddings = {kUnsetProp, kUnsetProp, kUnsetProp, kUnsetProp};
      for (TCellBorder& side : cell.borders) side.border = {15, 27, 0x654321, 0};
    }
    TBytes out;
    AppendWordTableRowModifiers(row, true, 0, out);
    size_t walked = 0;
    std::vector<uint16_t> opcodes;
    ForEachWordModifier(TWordVersion::Word97, out, [&](const TWordModifier& modifier) {
      walked += modifier.whole.size();
      opcodes.push_back(modifier.opcode);
    });
    EXPECT_EQ(walked, out.size() - 1) << cells;
    EXPECT_EQ(out.back(), 6);
    EXPECT_EQ(std::count(opcodes.begin(), opcodes.end(), 0xD612), 1) << cells;
  }
}

// A cell whose paragraph is not marked as in the table (as some files give the first cell of a
// row) still has its mark written as a cell's: otherwise every row after it comes back as text
// run together.
TEST(WordWriter, CellsNotMarkedInTheTableKeepTheirRows) {
  auto doc = CreateWindowlessDocument();
  doc->noteSeparators = 3;
  TTableBuilder(*doc).Grid("a|b;c|d;e|f;g|h", 1500).Text(u"after");
  for (int32_t i = 0; i < doc->ParCount(); ++i) {
    std::string text;
    doc->Par(i).BuildAnsiText(text);
    if (text.starts_with("c") || text.starts_with("f")) SetParProp(doc->Par(i).Format(), ppInTable, 0);
  }
  const std::unique_ptr<TDoc> back = ReadWord(WriteWord(*doc), "unmarked-cells.doc");
  EXPECT_EQ(back->TableRows().size(), 4u);
  EXPECT_EQ(TextDump(*back), TextDump(*doc));
}

// "Not in a table" is the default: a paragraph between two tables that stated it would make other
// readers take the second table for part of the first.
TEST(WordWriter, AParagraphBetweenTablesStatesNoTableModifier) {
  auto doc = Rtf("{\\rtf1\\trowd\\cellx3000\\cellx6000\\pard\\intbl A1\\cell B1\\cell\\row \\pard Between\\par "
                 "\\trowd\\cellx3000\\cellx6000\\pard\\intbl C1\\cell D1\\cell\\row \\pard After\\par}");
  const TWritten written(WriteWord(*doc));
  const std::u16string text = written.Text();
  for (const std::u16string paragraph : {u"Between", u"After"}) {
    const size_t at = text.find(paragraph);
    ASSERT_NE(at, std::u16string::npos);
    const TBytes modifiers = written.ParModifiersAt(static_cast<uint32_t>(at));
    EXPECT_FALSE(HoldsModifier(modifiers, 0x2416, 0)) << "in paragraph " << platform::Utf16ToUtf8(paragraph);
  }
  EXPECT_TRUE(HoldsModifier(written.ParModifiersAt(static_cast<uint32_t>(text.find(u"C1"))), 0x2416, 1));
  EXPECT_EQ(ReadWord(WriteWord(*doc), "between-tables.doc")->TableRows().size(), 2u);
}

namespace {

using WordWriterCorpusTest = testsupport::TCorpusLoadTest;

// Corpus documents with many rows, some of whose cells start in a run not in the table, keep
// their rows and their text through a save.
TEST_P(WordWriterCorpusTest, KeepsRowsAndTextThroughASave) {
  if (!fs::exists(GetParam())) GTEST_SKIP() << "no corpus file " << GetParam() << " (set CORVANTA_CORPUS_DIR)";
  platform::TScriptedPrompts prompts;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = GetParam();
  options.format = TDocFormat::WordBinary;
  ASSERT_TRUE(doc->Load(options));
  // Read, every paragraph that ends a cell is in the table, whatever run its start falls in.
  for (int32_t i = 0; i < doc->ParCount(); ++i)
    if (EndsCell(*doc, i)) {
      EXPECT_TRUE(IsTablePar(*doc, i)) << i;
    }
  doc->noteSeparators = 3;
  const std::unique_ptr<TDoc> back = ReadWord(WriteWord(*doc), "corpus-" + GetParam().stem().string() + ".doc");
  EXPECT_EQ(back->TableRows().size(), doc->TableRows().size());
  EXPECT_EQ(TextDump(*back), TextDump(*doc));
}

INSTANTIATE_TEST_SUITE_P(Corpus, WordWriterCorpusTest, testing::Values(testsupport::CorpusDir() / "doc" / "Bug33519.doc"));

TEST(WordWriter, BulletPicturesAreHiddenInTheText) {
  auto doc = Paragraphs({{TContentBuilder().Text(u"item").Mark()}});
  auto* picture = new TShape(doc.get());
  picture->Props().naturalWidth = 180;
  picture->Props().naturalHeight = 120;
  picture->Graphic().SetKind(TGraphicKind::Png);
  platform::TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(2, 2, platform::TPixelFormat::Bits24));
  ASSERT_TRUE(picture->Graphic().SetFile({}, platform::EncodePng(bitmap), false));
  doc->AddShape(picture);
  auto list = CreateAutoList();
  list->flags |= TAutoList::kSingleLevelFlag;
  list->levels[0].numberFormat = kListFormatBullet;
  list->levels[0].pictureBullet = picture->Handle();
  SetParProp(doc->Par(0).Format(), ppList, static_cast<int32_t>(list->Handle()));
  doc->AutoLists().push_back(std::move(list));

  const TWritten written(WriteWord(*doc));
  const std::u16string text = written.Text();
  const size_t bullet = text.find(u'\x0001');
  ASSERT_NE(bullet, std::u16string::npos);
  const TBytes modifiers = written.CharModifiersAt(static_cast<uint32_t>(bullet));
  EXPECT_TRUE(HoldsModifier(modifiers, 0x0855, 1));  // a special character
  EXPECT_TRUE(HoldsModifier(modifiers, 0x083C, 1));  // hidden, so other programs do not show it
}

}  // namespace
