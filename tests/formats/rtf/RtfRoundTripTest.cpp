// Documents written as RTF and read back: the model comes back equal, and from the second
// generation on the RTF no longer changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocLayoutState.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "formats/ReaderFrame.h"
#include "formats/WriterFrame.h"
#include "formats/rtf/RtfReader.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/formats/rtf/RtfWriterFixture.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

// Sends documents through the RTF writer and reader in turn, so that a test can chain several
// generations and compare any two of them. Short documents are built in code, structured ones are
// loaded from RTF literals, and results are judged by a dump of the model, by the written text or
// by single fields. Saving normally goes to memory; the compact forms instead go through a
// temporary file with the writer options changed for that call. Both string helpers report a
// failure without ending the test, so the caller carries on with whatever they return.
std::string WriteRtfToString(TDoc& doc, uint32_t flags) {
  TMemory target;
  TDocSavingOptions options;
  options.target = &target;
  options.flags = flags;
  EXPECT_TRUE(WriteDocument(doc, options).Ok());
  return std::string(reinterpret_cast<const char*>(target.Data()), static_cast<size_t>(target.Length()));
}

std::unique_ptr<TDoc> ReadRtfString(const std::string& rtf) {
  bool loaded = false;
  std::unique_ptr<TDoc> doc = LoadRtfBytes(rtf, &loaded);
  EXPECT_TRUE(loaded) << rtf;
  return doc;
}

// Each inner vector is one document and each of its elements one paragraph. The tests loop over n
// from 0 to 3, so a document added here is reached only when their bounds are raised too.
std::vector<TParDescription> Documents(int n) {
  const std::vector<std::vector<TParDescription>> documents = {
      {{TContentBuilder().Text(u"Plain text").Mark()}, {TContentBuilder().Text(u"second").Mark()}},
      {{TContentBuilder().Text(u"one ").Token(cpBold, 1).Text(u"bold").Token(cpBold, 0).Text(u" word").Mark()},
       {TContentBuilder().Token(cpItalic, 1).Text(u"italic start").Token(cpItalic, 0).Text(u" end").Mark()}},
      {{TContentBuilder().Text(u"esc {} \\ caf\u00e9 \u0434\u043e\u043c \u03a9 \u20ac \u4e2d").Mark()}},
      {{TContentBuilder().Text(u"a").Token(ttSpecialChar, scTab).Text(u"b").Token(ttSpecialChar, scLineBreak).Text(u"c").Mark()},
       {TContentBuilder().Token(cpSize, 36).Token(cpUnderline, 1).Text(u"big").Mark()}},
  };
  // An index out of range throws instead of reading past the list; a negative n becomes a huge
  // size_t and throws as well.
  return documents.at(static_cast<size_t>(n));
}

}  // namespace

TEST(RtfRoundTrip, ModelComesBackEqual) {
  for (int n = 0; n < 4; ++n) {
    for (const uint32_t flags : {0u, static_cast<uint32_t>(sfNoInfo)}) {
      TRtfFixture fixture(Documents(n));
      // Only the first paragraph gets these values, so in the three documents with two paragraphs
      // the settings have to end where the second begins.
      SetParProp(fixture.doc->Par(0).Format(), ppAlignment, 1);
      SetParProp(fixture.doc->Par(0).Format(), ppLeftIndent, 360);
      SetParProp(fixture.doc->Par(0).Format(), ppSpaceBefore, 120);
      const std::string rtf = WriteRtfToString(*fixture.doc, flags);
      const std::unique_ptr<TDoc> back = ReadRtfString(rtf);
      EXPECT_EQ(DumpDocument(*back), DumpDocument(*fixture.doc)) << rtf;
    }
  }
}

TEST(RtfRoundTrip, SecondGenerationIsByteIdentical) {
  for (int n = 0; n < 4; ++n) {
    TRtfFixture fixture(Documents(n));
    const std::string first = WriteRtfToString(*fixture.doc, 0);
    const std::unique_ptr<TDoc> second = ReadRtfString(first);
    const std::string secondRtf = WriteRtfToString(*second, 0);
    const std::unique_ptr<TDoc> third = ReadRtfString(secondRtf);
    // The first RTF is left out of the comparison because it comes from the model built in code.
    // From secondRtf on, each model was made by the reader, and writing such a model must
    // reproduce its own source.
    EXPECT_EQ(WriteRtfToString(*third, 0), secondRtf);
  }
}

TEST(RtfRoundTrip, DocumentSettingsAreWrittenAndReadBack) {
  TRtfFixture fixture(Documents(0));
  TDoc& doc = *fixture.doc;
  // Left at their defaults they write nothing.
  const std::string plain = WriteRtfToString(doc, 0);
  // Searching for the bare word finds it with any number, and "\wrttarg" also covers
  // "\wrttargtype" and "\wrttargrelto". This has to run before the assignments below, which change
  // the same document.
  for (const char* word : {"\\deflangcoding", "\\hyphauto", "\\hyphcaps", "\\hyphconsec", "\\linemod", "\\wrttarg"})
    EXPECT_EQ(plain.find(word), std::string::npos) << word;

  doc.fixedLanguage = 1031;
  doc.layoutState.hyphenation = {.automatic = true, .capitals = false, .zone = 180, .consecutiveLimit = 3};
  doc.Sections().front()->lineNumbering = {.countBy = 5, .start = 10, .restart = 2, .distance = 400};
  doc.fileSettings.writingTarget = {.set = true, .kind = 2, .amount = 500, .relativeTo = 120};
  const std::string rtf = WriteRtfToString(doc, 0);
  // Each literal spans several words, so their order and adjacency are checked along with their
  // values: "\deflangcoding" must stand directly before the font table. A false setting is still
  // written, as "\hyphcaps0", and restart 2 becomes "\linecont", a word without a number.
  for (const char* words : {"\\deflangcoding1031{\\fonttbl", "\\hyphauto1\\hyphcaps0\\hyphhotz180\\hyphconsec3",
                            "\\linemod5\\linex400\\linestarts10\\linecont", "\\wrttargtype2\\wrttarg500\\wrttargrelto120"})
    EXPECT_NE(rtf.find(words), std::string::npos) << words << "\n" << rtf;

  const std::unique_ptr<TDoc> back = ReadRtfString(rtf);
  EXPECT_EQ(back->fixedLanguage, 1031);
  const THyphenationSettings& hyphenation = back->layoutState.hyphenation;
  EXPECT_TRUE(hyphenation.automatic);
  EXPECT_FALSE(hyphenation.capitals);
  EXPECT_EQ(hyphenation.zone, 180);
  EXPECT_EQ(hyphenation.consecutiveLimit, 3);
  EXPECT_EQ(back->Sections().front()->lineNumbering, doc.Sections().front()->lineNumbering);
  const TWritingTarget& target = back->fileSettings.writingTarget;
  EXPECT_TRUE(target.set);
  EXPECT_EQ(target.kind, 2);
  EXPECT_EQ(target.amount, 500);
  EXPECT_EQ(target.relativeTo, 120);
}

TEST(RtfRoundTrip, LineNumberingOfLaterSectionsLeavesTheFirstAlone) {
  // "\sect" closes the first section, so "\linemod7" belongs to the second. If it reached the
  // first one, countBy would be 7 instead of 2.
  const std::string rtf = "{\\rtf1\\ansi\\linemod2\\linerestart a\\sect\\sectd\\linemod7\\lineppage b\\par}";
  const std::unique_ptr<TDoc> doc = ReadRtfString(rtf);
  const TLineNumbering& numbering = doc->Sections().front()->lineNumbering;
  EXPECT_EQ(numbering.countBy, 2);
  EXPECT_EQ(numbering.restart, 1);
}

// Creation dates past the year 2262 overflowed the nanosecond clock on the way into seconds and
// back; every date the document holds must come back as written.
TEST(RtfRoundTrip, CreationDatesOfDistantYearsComeBackTheSame) {
  // A signed 64-bit count of nanoseconds from 1970 spans about 292 years, so 2263 lies just beyond
  // its end and 9999 far beyond.
  for (const char* date : {"\\yr2263\\mo12\\dy31", "\\yr9999\\mo12\\dy31\\hr23\\min59"}) {
    const std::unique_ptr<TDoc> doc = ReadRtfString(std::string("{\\rtf1{\\info{\\creatim") + date + "}}x\\par}");
    const std::string rtf = WriteRtfToString(*doc, 0);
    // The date is matched as a prefix, so time words that follow it do no harm; the first case
    // gives no hour or minute.
    EXPECT_NE(rtf.find(std::string("{\\creatim") + date), std::string::npos) << rtf;
    const std::unique_ptr<TDoc> back = ReadRtfString(rtf);
    EXPECT_EQ(back->creationTime, doc->creationTime) << date;
  }
}

namespace {

// Documents with the structures files carry: rows with merged and formatted cells, sections with
// columns and their own headers, notes, fields, bookmarks and index entries.
const char* const kStructuredDocuments[] = {
    "{\\rtf1\\ansi{\\colortbl;\\red0\\green128\\blue0;}"
    "\\trowd\\trqc\\trgaph108\\trleft-108\\trrh300\\trhdr\\clvmgf\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrdb\\brdrw15\\brdrcf1"
    "\\clcbpat1\\cellx2000\\clvertalc\\clpadl50\\clpadt0\\clpadb0\\clpadr60\\cellx4500\\pard\\intbl A\\cell B\\par C\\cell\\row"
    "\\trowd\\trgaph108\\trleft-108\\trkeep\\clvmrg\\cellx2000\\cellx4500\\pard\\intbl\\cell D\\cell\\row\\pard after\\par}",
    "{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1000\\margr1200 {\\header head\\par}{\\footerf first foot\\par}\\titlepg"
    "one\\par\\sect\\sectd\\sbkodd\\cols2\\colsx500\\linebetcol\\pgnlcrm\\pgnrestart\\pgnstarts3 two\\par"
    "\\sect\\sectd\\sbknone\\lndscpsxn\\cols2\\colno1\\colw3000\\colsr400\\colno2\\colw5000 three\\par}",
    "{\\rtf1\\ansi a\\chftn{\\footnote\\pard\\plain\\chftn  foot text\\par second\\par}b"
    "\\chftn{\\footnote\\ftnalt\\pard\\plain\\chftn  end text}c\\par}",
    "{\\rtf1\\ansi {\\*\\bkmkstart mark}see {\\field{\\*\\fldinst PAGEREF mark \\\\h}{\\fldrslt 1}}{\\*\\bkmkend mark}"
    " and {\\field{\\*\\fldinst HYPERLINK \"http://example.org/\"}{\\fldrslt {\\ul link}}} {\\xe Apple\\:Red\\bxe}"
    "{\\field{\\*\\fldinst IF {\\field{\\*\\fldinst PAGE}{\\fldrslt 2}} = 2 \"yes\"}{\\fldrslt yes}}\\par"
    "{\\field{\\*\\fldinst DATE \\\\@ \"d MMMM yyyy\"}{\\fldrslt 1 May 2020}}\\par}",
};

// Plain leaves the writer options alone, Compact sets compactRtf only, and CompactBinary sets both
// options.
enum class TRtfForm { Plain, Compact, CompactBinary };

// Compact RTF (with binary pictures where asked) is what saving to a file writes when the user
// sets it.
std::string WriteRtf(TDoc& doc, TRtfForm form) {
  if (form == TRtfForm::Plain) return WriteRtfToString(doc, 0);
  testsupport::TScopedOptions options(WriterOptions());
  options->compactRtf = true;
  // Assigned for Compact too, so that a value already in the options cannot turn binary pictures
  // on there.
  options->binaryPictures = form == TRtfForm::CompactBinary;
  // Every call uses the same file name, so the content is read into a string before returning and
  // a later call can overwrite the file.
  const std::filesystem::path path = testsupport::TempDir() / "round-trip.rtf";
  TDocSavingOptions saving;
  saving.fileName = path;
  saving.flags = sfCopy;
  EXPECT_TRUE(WriteDocument(doc, saving).Ok());
  return TRtfFixture::ReadFile(path);
}

}  // namespace

TEST(RtfRoundTrip, StructuredModelsComeBackEqual) {
  for (const char* source : kStructuredDocuments) {
    // The model as our own writer leaves it (note references in their character styles).
    const std::unique_ptr<TDoc> model = ReadRtfString(WriteRtf(*ReadRtfString(source), TRtfForm::Plain));
    const std::string rtf = WriteRtf(*model, TRtfForm::Plain);
    const std::unique_ptr<TDoc> back = ReadRtfString(rtf);
    // The reference has already been through the writer once, so changes made by that first write
    // do not count as differences here.
    EXPECT_EQ(DumpDocumentModel(*back), DumpDocumentModel(*model)) << source << "\n" << rtf;
  }
}

TEST(RtfRoundTrip, StructuredRtfIsStableFromTheSecondGeneration) {
  for (const TRtfForm form : {TRtfForm::Plain, TRtfForm::Compact, TRtfForm::CompactBinary}) {
    for (const char* source : kStructuredDocuments) {
      const std::unique_ptr<TDoc> first = ReadRtfString(source);
      // Both writes use the same form, since a compact text need not equal a plain one. Two writes
      // are enough here because the first model already comes from the reader.
      const std::string second = WriteRtf(*first, form);
      const std::unique_ptr<TDoc> secondModel = ReadRtfString(second);
      const std::string third = WriteRtf(*secondModel, form);
      // The form is printed as its number, 0 to 2, because a scoped enum has no stream output of
      // its own.
      EXPECT_EQ(third, second) << static_cast<int>(form) << " " << source;
    }
  }
}

// Readers that hold small and all capitals as one attribute keep an "off" word of an earlier
// paragraph in force, hiding the capitals a table-of-figures entry turns on.
TEST(RtfRoundTrip, CapitalsAfterACapitalsOffWordStartFromPlain) {
  // The words on and off format the title, while later is set by both the style and the second
  // paragraph and must show up as laterProp. The cases cover each kind of capitals followed by the
  // other, and all capitals followed by themselves.
  const struct {
    std::string_view on, off, later;
    int laterProp;
  } cases[] = {
      {"\\scaps", "\\scaps0", "\\caps", cpAllCaps},
      {"\\caps", "\\caps0", "\\scaps", cpSmallCaps},
      {"\\caps", "\\caps0", "\\caps", cpAllCaps},
  };
  for (const auto& c : cases) {
    // For the first case the body is "\scaps Title\scaps0 end", then "\s1\caps Figure 1". The
    // space after a control word only delimits it, so the title's text is "Titleend".
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}{\\stylesheet{Normal;}{\\s1" +
                            std::string(c.later) + " table of figures;}}\\pard\\plain " + std::string(c.on) +
                            " Title" + std::string(c.off) + " end\\par\\pard\\plain\\s1" + std::string(c.later) +
                            " Figure 1\\par}";
    const std::unique_ptr<TDoc> doc = ReadRtfString(rtf);
    const std::string written = WriteRtfToString(*doc, sfNoInfo);
    // The search is case-sensitive, so the style name "table of figures" in the stylesheet does
    // not match.
    const size_t entry = written.find("Figure 1");
    ASSERT_NE(entry, std::string::npos) << written;
    // Searching backwards from the entry gives the last off word before it. The leading backslash
    // keeps "\caps0" from matching inside "\scaps0".
    const size_t off = written.rfind(std::string(c.off), entry);
    ASSERT_NE(off, std::string::npos) << written;
    // "\plain" resets character formatting, so one between the off word and the entry ends the off
    // state before the later capitals begin.
    EXPECT_NE(written.find("\\plain", off), std::string::npos) << written;
    EXPECT_LT(written.find("\\plain", off), entry) << written;

    const std::unique_ptr<TDoc> back = ReadRtfString(written);
    // Fatal, because the lines below access the second paragraph.
    ASSERT_GE(back->ParCount(), 2);
    TCharProps props{};
    CharPropsAt(back->Par(1), 1, props);
    EXPECT_EQ(props[c.laterProp], 1) << written;
  }
}
