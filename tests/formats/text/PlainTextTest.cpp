/*
 * Loads text from byte strings and temporary files, writes documents back as plain text, and
 * compares paragraphs, detected encodings, line ends and output bytes. The test class puts the
 * real loader and writer in place and clears the remembered encoding around each test, because a
 * remembered choice decides whether a question is asked. Scripted prompts answer in place of a
 * user and record what was asked. Encodings given as numbers index one common order: 0 to 3 are
 * the Unicode forms, and 4 to 11 are code pages 1250 to 1257.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/Encryption.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "base/Memory.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "formats/text/EncodingDetection.h"
#include "formats/text/TextEncodings.h"
#include "formats/text/TextReader.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Taking a list of numbers keeps zero bytes, at which a plain string literal would end; UTF-16
// samples are full of them.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string text;
  for (const int b : bytes) text.push_back(static_cast<char>(b));
  return text;
}

fs::path WriteFile(const std::string& name, const std::string& bytes) {
  const fs::path path = testsupport::TempDir() / name;
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before its path is returned.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

// Counts the entries directly in the folder, so that a test can tell whether a failed write left a
// temporary file behind.
size_t EntryCount(const fs::path& folder) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The paragraphs' texts without their marks.
std::vector<std::u16string> Paragraphs(const TDoc& doc) {
  std::vector<std::u16string> pars;
  for (int32_t i = 0; i < doc.StoryParCount(TStory::Main); ++i) {
    std::u16string text;
    doc.Par(i).BuildText(text);
    // The paragraph mark appears as unit 2 at the end of the built text. It is removed only there,
    // and a paragraph without one stays as it is.
    if (!text.empty() && text.back() == 2) text.pop_back();
    pars.push_back(text);
  }
  return pars;
}

// An independent conversion to compare the program's own encoders with. The sample must fit the
// charset, since iconv fails on a character that it cannot represent, and that is reported as an
// error in the reference text.
std::string Iconv(const std::string& utf8, const char* charset) {
  iconv_t cd = iconv_open(charset, "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
  std::string in = utf8;
  std::string out(in.size() * 4 + 16, '\0');
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char* outPtr = out.data();
  size_t outLeft = out.size();
  const size_t converted = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  EXPECT_NE(converted, static_cast<size_t>(-1)) << charset << " cannot hold the reference text";
  iconv_close(cd);
  // iconv lowers outLeft by what it wrote. For a two-byte e with acute going to CP1252 the buffer
  // has 2 * 4 + 16 = 24 bytes, 23 stay free, and the result is cut to 1.
  out.resize(out.size() - outLeft);
  return out;
}

class PlainTextTest : public testing::Test {
 protected:
  void SetUp() override {
    // Setting null returns the handler that was installed before, and TearDown puts that one back.
    // It has to be fetched before the loader and writer are installed.
    m_previous = SetDocumentFiles(nullptr);
    InstallDocumentLoader();
    InstallDocumentWriter();
    ForgetChosenTextEncoding();
  }
  void TearDown() override {
    SetDocumentFiles(m_previous);
    ForgetChosenTextEncoding();
  }

  // The format is left to detection, as for a file that a user opens. A test that expects the load
  // to fail passes false, and an unexpected success is then reported too.
  static std::unique_ptr<TDoc> LoadFile(const fs::path& path, bool expectLoaded = true) {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options;
    options.fileName = path;
    options.format = TDocFormat::Detect;
    EXPECT_EQ(doc->Load(options), expectLoaded) << path;
    return doc;
  }
  static std::unique_ptr<TDoc> LoadMemory(const std::string& bytes, bool unicodeClipboard = false) {
    auto doc = CreateWindowlessDocument();
    // The flag tells the reader that the bytes are two-byte text, so it must be set before Load.
    doc->Flags().Set(TDocFlag::UnicodeClipboardText, unicodeClipboard);
    TDocOpeningOptions options;
    InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    options.format = TDocFormat::PlainText;
    EXPECT_TRUE(doc->Load(options));
    return doc;
  }

  TDocumentFiles* m_previous = nullptr;
};

TEST_F(PlainTextTest, EncodingIsSettledAndAskedOnlyWhereItIsAGuess) {
  struct Case {
    const char* name;
    std::string bytes;
    TTextEncoding encoding;
    bool asked;
    std::u16string firstPar;
  };
  // Plain ASCII and a UTF-8 signature raise no question. UTF-8 without a signature is asked about,
  // and so is UTF-16 even though it has its mark; the detected encoding is then what the prompt
  // proposes.
  const Case cases[] = {
      {"ascii.txt", "Plain words\nand more", TTextEncoding::Utf8, false, u"Plain words"},
      {"bom.txt", Bytes({0xEF, 0xBB, 0xBF}) + "caf\xC3\xA9", TTextEncoding::Utf8Bom, false, u"caf\u00E9"},
      {"utf8.txt", "caf\xC3\xA9", TTextEncoding::Utf8, true, u"caf\u00E9"},
      {"utf16le.txt", Bytes({0xFF, 0xFE, 'H', 0, 'i', 0}), TTextEncoding::Utf16Le, true, u"Hi"},
      {"utf16be.txt", Bytes({0xFE, 0xFF, 0, 'H', 0, 'i'}), TTextEncoding::Utf16Be, true, u"Hi"},
      // A stray last byte does not hide the mark and is left out.
      {"odd.txt", Bytes({0xFF, 0xFE, 'H', 0, 'i', 0, 'x'}), TTextEncoding::Utf16Le, true, u"Hi"},
  };
  for (const Case& c : cases) {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("OK");
    auto doc = LoadFile(WriteFile(c.name, c.bytes));
    EXPECT_EQ(doc->fileFormat, TDocFormat::PlainText) << c.name;
    EXPECT_EQ(doc->textEncoding, static_cast<int32_t>(c.encoding)) << c.name;
    EXPECT_EQ(Paragraphs(*doc).front(), c.firstPar) << c.name;
    // This has to stop the test on a mismatch, because the lines below take the first prompt and
    // there may be none.
    ASSERT_EQ(prompts.Asked().size(), c.asked ? 1u : 0u) << c.name;
    if (!c.asked) continue;
    const platform::TPrompt& prompt = prompts.Asked().front();
    EXPECT_EQ(prompt.caption, "File Conversion");
    EXPECT_EQ(prompt.text, "Choose the &encoding of the text document:");
    EXPECT_EQ(prompt.value, TextEncodingNames[static_cast<size_t>(c.encoding)]) << c.name << ": the proposal";
  }
}

TEST_F(PlainTextTest, TheChosenEncodingIsTakenAndRememberedForTheFile) {
  const fs::path path = WriteFile("greek.txt", Iconv("\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1", "CP1253"));
  platform::TScriptedPrompts prompts;
  // The answer differs from what detection would settle on by itself, so the Greek text comes out
  // right only if the chosen name is really used.
  prompts.Push({0, false, "Windows-1253 (Greek)"});
  auto doc = LoadFile(path);
  EXPECT_EQ(Paragraphs(*doc).front(), u"Καλημέρα");
  doc.reset();
  // The same file again: no question while the option to always ask is off.
  auto again = LoadFile(path);
  // 7 is code page 1253. It comes from the remembered choice, as the count of prompts is still
  // one.
  EXPECT_EQ(again->textEncoding, 7);
  EXPECT_EQ(prompts.Asked().size(), 1u);
  again.reset();

  testsupport::TScopedOptions options(TextReaderOptions());
  // With this option the same file is asked about again in spite of the remembered encoding.
  options->alwaysAskEncoding = true;
  prompts.PushChoice("Cancel");
  auto cancelled = LoadFile(path, false);
  EXPECT_EQ(prompts.Asked().size(), 2u) << "Cancel fails the load without the loader's message";
}

TEST_F(PlainTextTest, CodePagesAreGuessedByTheirLetters) {
  const std::string greek = Iconv("Η γρήγορη καφέ αλεπού πηδάει πάνω από τον τεμπέλη σκύλο", "CP1253");
  const auto* g = reinterpret_cast<const uint8_t*>(greek.data());
  // The last argument is the encoding to start from, here 1252. The Greek letters must outweigh it
  // and lead to 1253.
  EXPECT_EQ(GuessCodePageEncoding(g, g + greek.size(), TTextEncoding{6}), TTextEncoding{7});
  // "BBI" weighs the same under 1250 and 1252, more than under any other page.
  const std::string tie = "BBI";
  const auto* t = reinterpret_cast<const uint8_t*>(tie.data());
  // With equal scores the starting encoding decides. Starting from 1250 stays at 1250; starting
  // from 1251, which scores lower, goes to 1252 instead.
  EXPECT_EQ(ScoreCodePage(t, t + 3, TTextEncoding{4}), ScoreCodePage(t, t + 3, TTextEncoding{6}));
  EXPECT_EQ(GuessCodePageEncoding(t, t + 3, TTextEncoding{4}), TTextEncoding{4});
  EXPECT_EQ(GuessCodePageEncoding(t, t + 3, TTextEncoding{5}), TTextEncoding{6});
  const std::string none = "12 34";
  const auto* n = reinterpret_cast<const uint8_t*>(none.data());
  // Digits and spaces tell nothing about a code page, so they add nothing to the score.
  EXPECT_EQ(ScoreCodePage(n, n + none.size(), TTextEncoding{6}), 0);
}

TEST_F(PlainTextTest, Utf8CheckLooksAtWholeSequences) {
  struct Case {
    std::string bytes;
    bool utf8;
    bool sevenBit;
  };
  // The byte 0xE9 announces a sequence of three bytes, and the space after it breaks that, so the
  // text is not UTF-8. 0xE2 0x82 is also incomplete, but the end of the data cuts it short, and
  // that is accepted because a window may end inside a character.
  const Case cases[] = {
      {"plain", true, true},
      {"caf\xC3\xA9", true, false},
      {"\xF0\x9F\x98\x80", true, false},  // four bytes
      {"caf\xE9 au lait", false, false},  // Latin-1: a lead byte without its continuation
      {"\x80", false, true},
      {"end \xE2\x82", true, false},  // cut off by the window's end
  };
  for (const Case& c : cases) {
    bool sevenBit = false;
    const auto* p = reinterpret_cast<const uint8_t*>(c.bytes.data());
    EXPECT_EQ(IsUtf8Text(p, p + c.bytes.size(), sevenBit), c.utf8) << c.bytes;
    // The seven-bit answer counts only for text that passed as UTF-8, so that column is not
    // compared for the other rows.
    if (c.utf8) {
      EXPECT_EQ(sevenBit, c.sevenBit) << c.bytes;
    }
  }
}

TEST_F(PlainTextTest, DecodingNeverSwallowsOrLosesText) {
  struct Case {
    const char* name;
    std::string bytes;
    TTextEncoding encoding;
    std::u16string text;
  };
  // A bad byte costs one replacement character and never the byte after it: 0xC3 before "bcd"
  // leaves b, c and d in place. Surrogate halves encoded one by one are joined again: ED A0 BD is
  // D83D and ED B8 80 is DE00, together U+1F600.
  const Case cases[] = {
      {"bad byte", "a\xFF" "b", TTextEncoding::Utf8, u"a\uFFFDb"},
      {"lead without continuation", "\xC3" "bcd", TTextEncoding::Utf8, u"\uFFFDbcd"},
      {"four bytes", "\xF0\x9F\x98\x80!", TTextEncoding::Utf8, u"\U0001F600!"},
      {"cut at the end", "ab\xE2\x82", TTextEncoding::Utf8, u"ab\uFFFD"},
      {"overlong", "\xC0\xAF", TTextEncoding::Utf8, u"\uFFFD\uFFFD"},
      {"halves one by one", "\xED\xA0\xBD\xED\xB8\x80", TTextEncoding::Utf8, u"\U0001F600"},
      {"odd last byte", Bytes({'a', 0, 'b'}), TTextEncoding::Utf16Le, u"a"},
      {"big-endian", Bytes({0, 'a', 0xD8, 0x3D, 0xDE, 0x00}), TTextEncoding::Utf16Be, u"a\U0001F600"},
      {"code page", "\xE9\x80", TTextEncoding{6}, u"\u00E9\u20AC"},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeText(c.bytes, c.encoding), c.text) << c.name;

  // A NUL does not end the text: the next save keeps what follows.
  auto doc = LoadMemory(std::string("before\0after\nnext", 17));
  // The length 17 is passed because the string holds a zero byte: 6 + 1 + 5 + 1 + 4. The zero
  // itself is dropped, and the words on both sides join into one paragraph.
  EXPECT_EQ(Paragraphs(*doc), (std::vector<std::u16string>{u"before" u"after", u"next"}));
  auto clipboard = LoadMemory(Bytes({'H', 0, 'i', 0}), true);
  EXPECT_EQ(Paragraphs(*clipboard).front(), u"Hi");
  // 2 is little-endian UTF-16, which the clipboard flag selects although the bytes carry no mark.
  EXPECT_EQ(clipboard->textEncoding, 2);
}

TEST_F(PlainTextTest, LineEndStyleIsTheOneTheTextMostlyUses) {
  struct Case {
    std::string text;
    TLineEnds style;
    size_t paragraphs;
  };
  // The most frequent line end wins: one CR LF against two LF gives LF. A pair counts as one end,
  // so "a\n\rb\n\r" has two paragraphs, and a line end at the very end opens no further one. Text
  // without any gets LF.
  const Case cases[] = {
      {"a\nb\nc", TLineEnds::Lf, 3},
      {"a\n\nb", TLineEnds::Lf, 3},
      {"a\r\nb\r\n\r\nc", TLineEnds::CrLf, 4},
      {"a\rb", TLineEnds::Cr, 2},
      {"a\n\rb\n\r", TLineEnds::LfCr, 2},
      {"a\r\nb\nc\nd", TLineEnds::Lf, 4},
      {"no line end", TLineEnds::Lf, 1},
  };
  for (const Case& c : cases) {
    auto doc = LoadMemory(c.text);
    EXPECT_EQ(doc->lineEnds, c.style) << c.text;
    EXPECT_EQ(Paragraphs(*doc).size(), c.paragraphs) << c.text;
  }
}

TEST_F(PlainTextTest, SpecialCharactersBecomeTheirTokens) {
  // The literal is split after the hex escapes because the letters c, d, e and f are hex digits
  // themselves and would be read as part of the escape.
  auto doc = LoadMemory("a\tb\x0C" "c\xC2\xA0" "d\x10" "e\x01" "f");
  // The tab becomes 9, the form feed 8, the non-breaking space 11 and the byte 0x10 becomes 12;
  // the byte 0x01 has no counterpart and vanishes.
  EXPECT_EQ(Paragraphs(*doc).front(), (std::u16string{u'a', 9, u'b', 8, u'c', 11, u'd', 12, u'e', u'f'}));
}

// A non-breaking hyphen goes out as its own character, which reads back as one; a code page
// without it gets a plain hyphen, never a control character.
TEST_F(PlainTextTest, NonBreakingHyphensAreWrittenAsTheirCharacter) {
  auto doc = LoadMemory("well\x10" "known");
  const std::u16string text = {u'w', u'e', u'l', u'l', 12, u'k', u'n', u'o', u'w', u'n'};
  ASSERT_EQ(Paragraphs(*doc).front(), text);
  const struct {
    TTextEncoding encoding;
    std::string bytes;
  } cases[] = {
      {TTextEncoding::Utf8, "well\xE2\x80\x91known"},
      {TTextEncoding::Utf16Le, Bytes({0xFF, 0xFE, 'w', 0, 'e', 0, 'l', 0, 'l', 0, 0x11, 0x20, 'k', 0, 'n', 0, 'o', 0, 'w', 0, 'n', 0})},
      {TTextEncoding{6}, "well-known"},
  };
  const fs::path path = testsupport::TempDir() / "hyphen.txt";
  for (const auto& c : cases) {
    TDocSavingOptions options;
    options.fileName = path;
    options.flags = sfCopy;
    options.format = TDocFormat::PlainText;
    options.encoding = c.encoding;
    options.lineEnds = TLineEnds::Lf;
    ASSERT_TRUE(WriteDocument(*doc, options).Ok());
    EXPECT_EQ(ReadFile(path), c.bytes) << static_cast<int>(c.encoding);
  }
  // The last write of the loop left the code page version in this file, so the UTF-8 form is put
  // there again before it is read back.
  WriteFile("hyphen.txt", "well\xE2\x80\x91known");
  platform::TScriptedPrompts prompts;
  prompts.Push({0, false, TextEncodingNames[0]});  // where the encoding is asked for
  EXPECT_EQ(Paragraphs(*LoadFile(path)).front(), text);
}

// Text out in every encoding and line-end style is what the C library's iconv makes of the
// same text, and reads back alike.
TEST_F(PlainTextTest, EveryEncodingAndLineEndMatchesIconvAndReadsBack) {
  struct Encoding {
    const char* charset;
    std::string sample;  // UTF-8, only characters the encoding holds
  };
  const std::string unicode = "Plain caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9 \xF0\x9F\x98\x80 \xE4\xB8\xAD";
  // The position in this table is the encoding's number. UTF-8 stands twice, once without and once
  // with a signature, and the byte order is named for UTF-16 so that iconv adds no mark of its
  // own.
  const Encoding encodings[kTextEncodingCount] = {
      {"UTF-8", unicode},
      {"UTF-8", unicode},
      {"UTF-16LE", unicode},
      {"UTF-16BE", unicode},
      {"CP1250", "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 caf\xC3\xA9"},
      {"CP1251", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80"},
      {"CP1252", "caf\xC3\xA9 \xE2\x82\xAC na\xC3\xAFve"},
      {"CP1253", "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 \xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5"},
      {"CP1254", "\xC4\xB0stanbul \xC4\x9F\xC3\xBC\xC5\x9F\xC4\xB1\xC3\xB6\xC3\xA7"},
      {"CP1255", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D"},
      {"CP1256", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85"},
      {"CP1257", "\xC4\x84\xC5\xBEuolas \xC4\x97\xC5\xAB\xC4\xAF\xC5\xA1"},
  };
  testsupport::TScopedOptions readerOptions(TextReaderOptions());
  // Asking every time makes each reload take the encoding from the scripted answer, so the code
  // pages are not left to guessing.
  readerOptions->alwaysAskEncoding = true;
  for (int code = 0; code < kTextEncodingCount; ++code) {
    const Encoding& encoding = encodings[code];
    // The lines cover a sample of the encoding, an empty paragraph, a tab, and a last line that
    // has to come back without an extra paragraph behind it.
    const std::vector<std::string> lines = {"first " + encoding.sample, "", "tab\there", "last"};
    std::string joined;
    for (const std::string& line : lines) joined += line + "\n";
    auto doc = LoadMemory(joined);
    for (int style = 0; style < kLineEndStyleCount; ++style) {
      const std::string label = std::string(TextEncodingNames[static_cast<size_t>(code)]) + " / " +
                                LineEndStyleNames[static_cast<size_t>(style)];
      // Every pair of encoding and line end has its own file, so a choice remembered for one path
      // cannot affect another.
      const fs::path path = testsupport::TempDir() / ("out-" + std::to_string(code) + "-" + std::to_string(style) + ".txt");
      TDocSavingOptions options;
      options.fileName = path;
      options.flags = sfCopy;
      options.format = TDocFormat::PlainText;
      options.encoding = static_cast<TTextEncoding>(code);
      options.lineEnds = static_cast<TLineEnds>(style);
      ASSERT_TRUE(WriteDocument(*doc, options).Ok()) << label;

      const std::string lineEnd = platform::Utf16ToUtf8(LineEndUnits(options.lineEnds));
      std::string reference;
      // The line end goes between the lines and not after the last, as a written file has no final
      // line end, although the loaded text had one.
      for (size_t i = 0; i < lines.size(); ++i) reference += (i == 0 ? "" : lineEnd) + lines[i];
      // iconv supplies the text alone, so the signature is put in front separately; it must not
      // pass through the conversion.
      const std::string expected = std::string(EncodingSignature(options.encoding)) + Iconv(reference, encoding.charset);
      EXPECT_EQ(ReadFile(path), expected) << label;

      platform::TScriptedPrompts prompts;
      prompts.Push({0, false, TextEncodingNames[static_cast<size_t>(code)]});
      auto back = LoadFile(path);
      std::vector<std::u16string> expectedPars;
      for (const std::string& line : lines) expectedPars.push_back(platform::Utf8ToUtf16(line));
      for (std::u16string& par : expectedPars) std::replace(par.begin(), par.end(), u'\t', char16_t{9});
      EXPECT_EQ(Paragraphs(*back), expectedPars) << label;
      EXPECT_EQ(back->textEncoding, code) << label;
      EXPECT_EQ(back->lineEnds, options.lineEnds) << label;
    }
  }
}

TEST_F(PlainTextTest, UnitsMapToTheirBytesInEachEncoding) {
  struct Case {
    std::u16string text;
    TTextEncoding encoding;
    TLineEnds lineEnds;
    std::string bytes;
  };
  // EncodeText adds no signature, so both UTF-8 forms give the same bytes. A character that the
  // code page lacks becomes one question mark, even U+1F600, which takes two units. Half a
  // surrogate pair cannot be written in UTF-8 and becomes U+FFFD, the bytes EF BF BD.
  const Case cases[] = {
      {u"\u00E9", TTextEncoding::Utf8, TLineEnds::Lf, "\xC3\xA9"},
      {u"\u00E9", TTextEncoding::Utf8Bom, TLineEnds::Lf, "\xC3\xA9"},
      {u"\u00E9", TTextEncoding::Utf16Le, TLineEnds::Lf, Bytes({0xE9, 0})},
      {u"\u00E9", TTextEncoding::Utf16Be, TLineEnds::Lf, Bytes({0, 0xE9})},
      {u"\u00E9", TTextEncoding{4}, TLineEnds::Lf, "\xE9"},
      {u"\u00E9", TTextEncoding{6}, TLineEnds::Lf, "\xE9"},
      {u"\u20AC", TTextEncoding::Utf8, TLineEnds::Lf, "\xE2\x82\xAC"},
      {u"\u20AC", TTextEncoding{6}, TLineEnds::Lf, "\x80"},
      {u"\U0001F600", TTextEncoding::Utf8, TLineEnds::Lf, "\xF0\x9F\x98\x80"},
      {u"\U0001F600", TTextEncoding{6}, TLineEnds::Lf, "?"},
      {u"\u0416", TTextEncoding{6}, TLineEnds::Lf, "?"},
      {std::u16string(1, char16_t{0xD800}), TTextEncoding::Utf8, TLineEnds::Lf, "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    std::string bytes;
    EncodeText(c.text, c.encoding, bytes);
    EXPECT_EQ(bytes, c.bytes) << static_cast<int>(c.encoding);
  }
}

TEST_F(PlainTextTest, FilesCarryTheSignatureAndNoFinalLineEndWhileMemoryKeepsIt) {
  // The text ends in a line end, which shows the difference: the file drops it and carries a
  // signature, while memory keeps it and gets no signature.
  auto doc = LoadMemory("one\ntwo\n");
  const fs::path path = testsupport::TempDir() / "signed.txt";
  TDocSavingOptions options;
  options.fileName = path;
  options.flags = sfCopy;
  options.format = TDocFormat::PlainText;
  options.encoding = TTextEncoding::Utf8Bom;
  options.lineEnds = TLineEnds::CrLf;
  ASSERT_TRUE(WriteDocument(*doc, options).Ok());
  EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBFone\r\ntwo");

  options.encoding = TTextEncoding::Utf16Be;
  options.lineEnds = TLineEnds::LfCr;
  ASSERT_TRUE(WriteDocument(*doc, options).Ok());
  // Two bytes per unit with the high byte first, after the mark FE FF. The LF CR style puts 0x0A
  // before 0x0D.
  EXPECT_EQ(ReadFile(path), Bytes({0xFE, 0xFF, 0, 'o', 0, 'n', 0, 'e', 0, 0x0A, 0, 0x0D, 0, 't', 0, 'w', 0, 'o'}));

  TMemory memory;
  // The file name is still set, but the memory target receives the output.
  options.target = &memory;
  options.encoding = TTextEncoding::Utf8Bom;
  options.lineEnds = TLineEnds::Lf;
  ASSERT_TRUE(WriteDocument(*doc, options).Ok());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(memory.Data()), static_cast<size_t>(memory.Length())), "one\ntwo\n");
}

TEST_F(PlainTextTest, AWriteFailingMidwayKeepsTheOldFile) {
  std::string text;
  // 200 lines of 1001 bytes are 200,200 bytes, far more than the limit of 65,536 set below, so the
  // write breaks off after it has begun.
  for (int i = 0; i < 200; ++i) text += std::string(1000, static_cast<char>('a' + i % 26)) + "\n";
  auto doc = LoadMemory(text);
  // A password is stored because the second format in the loop writes a protected file.
  doc->storedPassword = EncryptionManager().ProtectPassword("pw");
  for (const TDocFormat format : {TDocFormat::PlainText, TDocFormat::Protected}) {
    const fs::path path = WriteFile("kept-" + std::to_string(static_cast<int>(format)), "the old file");
    const size_t entriesBefore = EntryCount(testsupport::TempDir());
    platform::TScriptedPrompts prompts;
    // The failed write asks whether to try again, and this answer ends it. Exactly one question is
    // expected.
    prompts.PushChoice("Cancel");
    TDocSavingOptions options;
    options.fileName = path;
    options.format = format;
    TDocFileResult result;
    {
      // The inner block confines the limit to the write itself, so the checks that follow are not
      // run under it.
      const testsupport::TFileSizeLimit limit(64 * 1024);
      result = WriteDocument(*doc, options);
    }
    EXPECT_FALSE(result.Ok()) << static_cast<int>(format);
    // The old content must survive in full, and the folder must hold as many entries as before, so
    // no half-written file may remain.
    EXPECT_EQ(ReadFile(path), "the old file") << static_cast<int>(format);
    EXPECT_EQ(prompts.Asked().size(), 1u) << static_cast<int>(format) << ": the write error offers Retry";
    EXPECT_EQ(EntryCount(testsupport::TempDir()), entriesBefore) << static_cast<int>(format) << ": nothing left beside it";
  }
}

}  // namespace
