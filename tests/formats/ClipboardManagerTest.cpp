// The clipboard manager over a fake clipboard: paste kinds and formats, changes, the language
// and the program's word, the formats and word of a copy, and the clean-up at exit.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "base/TextFormat.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "formats/ClipboardManager.h"
#include "formats/WriterFrame.h"
#include "document/model/DocGraphic.h"
#include "document/model/Shape.h"
#include "platform/Bitmap.h"
#include "platform/ClipboardHtmlHeader.h"
#include "platform/PngCodec.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/PlainTextFile.h"
#include "tests/support/TableBuilder.h"

namespace {

using platform::TClipboardItem;

// Offers its items in order; text from "text/plain;charset=utf-8" is UTF-8.
class TFakeClipboard : public platform::TClipboardSource {
 public:
  // A mime listed twice is answered by its first entry, since Find stops there. Formats lists
  // both.
  std::vector<TClipboardItem> items;
  // Kept apart from the items because HasFiles looks here alone: a "text/uri-list" item without an
  // entry in this list offers no files.
  std::vector<std::filesystem::path> files;

  // Opening succeeds at once and Close does nothing, so a test may change the items freely between
  // one opening and the next.
  bool Open(int) override { return true; }
  void Close() override {}
  bool HasText() const override { return Find(platform::kMimeUnicodeText) != nullptr; }
  bool HasRtf() const override { return Find(platform::kMimeRtf) != nullptr; }
  bool HasHtml() const override { return Find(platform::kMimeHtml) != nullptr; }
  bool HasImage() const override { return Find(platform::kMimePng) != nullptr; }
  bool HasFiles() const override { return !files.empty(); }
  std::u16string Text() const override {
    const TClipboardItem* item = Find(platform::kMimeUnicodeText);
    if (!item) return {};
    // Widens each byte to one UTF-16 unit. That equals decoding UTF-8 only below 0x80; a two-byte
    // character would come back as two units.
    return std::u16string(item->bytes.begin(), item->bytes.end());  // ASCII in these tests
  }
  std::vector<uint8_t> Rtf() const override { return Data(platform::kMimeRtf); }
  std::vector<uint8_t> Html() const override { return Data(platform::kMimeHtml); }
  // HasImage answers from the listed mime while no bitmap is ever delivered here, so a picture can
  // be offered by name without pixels behind it.
  std::optional<platform::TBitmap> Image() const override { return std::nullopt; }
  std::vector<std::filesystem::path> Files() const override { return files; }
  std::optional<uint16_t> ProgramWord() const override { return std::nullopt; }
  std::vector<std::string> Formats() const override {
    std::vector<std::string> formats;
    for (const TClipboardItem& item : items) formats.push_back(item.mime);
    return formats;
  }
  // A mime that is not offered and one offered without bytes both give an empty vector; Formats
  // tells the two apart.
  std::vector<uint8_t> Data(std::string_view mime) const override {
    const TClipboardItem* item = Find(mime);
    return item ? item->bytes : std::vector<uint8_t>{};
  }

  void Add(std::string mime, std::string_view bytes) { items.push_back({std::move(mime), {bytes.begin(), bytes.end()}}); }

 private:
  // The pointer leads into items, so it holds only until items is changed. Null means that the
  // mime is not offered.
  const TClipboardItem* Find(std::string_view mime) const {
    for (const TClipboardItem& item : items)
      if (item.mime == mime) return &item;
    return nullptr;
  }
};

// Stands in for the system clipboard on the writing side: it records what is handed over, and the
// test decides through `owns` whether the program still owns the contents.
class TFakeTarget : public platform::TClipboardTarget {
 public:
  bool owns = true;
  bool emptied = false;
  std::vector<TClipboardItem> put;
  // Replaces the last batch instead of adding to it, so `put` holds the result of one copy. A test
  // that needs an earlier copy has to save its bytes first.
  void Put(const std::vector<TClipboardItem>& items) override { put = items; }
  void Empty() override { emptied = true; }
  bool OwnsClipboard() const override { return owns; }
};

// Installs the fake clipboard and target for one test.
class ClipboardManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The setter hands back the source it replaces. TearDown puts that one back, as the installed
    // pointer would otherwise lead to a member of a fixture that is gone.
    m_previousSource = platform::SetClipboardSource(&clipboard);
    m_previousTarget = platform::SetClipboardTarget(&target);
  }
  void TearDown() override {
    platform::SetClipboardSource(m_previousSource);
    platform::SetClipboardTarget(m_previousTarget);
  }

  TFakeClipboard clipboard;
  TFakeTarget target;
  // A fresh manager for each test, so what HasClipboardChanged remembers does not pass from one
  // test to another.
  TClipboardManager manager;

 private:
  platform::TClipboardSource* m_previousSource = nullptr;
  platform::TClipboardTarget* m_previousTarget = nullptr;
};

// Lays the text out low byte first whatever the machine's own order: u'h', 0x0068, becomes the
// bytes 68 00.
std::string Utf16(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

TEST_F(ClipboardManagerTest, PasteKindAndFormat) {
  using enum TClipboardFormat;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> offered;
    bool dragged;
    TClipboardPasteKind kind;
    TClipboardFormat format;
  };
  // An address and its title take one line each, so two lines are one link and four lines are two.
  const std::string oneLink = Utf16(u"https://example.org/\nExample");
  const std::string twoLinks = Utf16(u"https://example.org/\nExample\nhttps://example.net/\nOther");
  // The kind follows the manager's own preference and not the order of the offer: RTF listed
  // second wins over HTML listed first, and a picture or files win over text listed before them.
  // Nothing comes with the format Picture, so the format means something only after the kind has
  // been looked at.
  const std::vector<Case> cases = {
      {"rtf and html", {{"text/html", "<p>a</p>"}, {"text/rtf", "{\\rtf1 a}"}}, false, TClipboardPasteKind::Rtf, Rtf},
      {"html alone", {{"text/html", "<p>a</p>"}, {"text/plain;charset=utf-8", "a"}}, false, TClipboardPasteKind::Html, Html},
      {"text before a picture", {{"text/plain;charset=utf-8", "a"}, {"image/png", "PNG"}}, false, TClipboardPasteKind::Picture,
       Picture},
      {"text then files", {{"text/plain;charset=utf-8", "a"}, {"text/uri-list", "file:///tmp/a"}}, false,
       TClipboardPasteKind::Files, FileDrop},
      {"text alone", {{"text/plain", "a"}}, false, TClipboardPasteKind::Text, UnicodeText},
      {"one dragged link", {{"text/x-moz-url", oneLink}}, true, TClipboardPasteKind::Text, DraggedLink},
      {"two dragged links", {{"text/x-moz-url", twoLinks}}, true, TClipboardPasteKind::Nothing, Picture},
      {"a link on the clipboard", {{"text/x-moz-url", oneLink}}, false, TClipboardPasteKind::Nothing, Picture},
      {"nothing known", {{"application/x-other", "?"}}, false, TClipboardPasteKind::Nothing, Picture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fake per case in place of the fixture's, so no case sees the formats of the one before it.
    // The previous source goes back at the end of the loop body, before this fake is destroyed.
    TFakeClipboard offered;
    for (const auto& [mime, bytes] : c.offered) offered.Add(mime, bytes);
    // HasFiles needs the list as well as the mime. Only the case's last entry is looked at, so a
    // case with files has to name them last.
    if (c.offered.back().first == "text/uri-list") offered.files = {"/tmp/a"};
    platform::TClipboardSource* previous = platform::SetClipboardSource(&offered);
    // The same fake serves as the clipboard and as the dragged object, so "one dragged link" and
    // "a link on the clipboard" differ in the attachment alone: the link counts as text when
    // dragged and as nothing otherwise.
    manager.AttachDataObject(c.dragged ? &offered : nullptr);
    ASSERT_TRUE(manager.Open(0));
    EXPECT_EQ(manager.GetPasteKind(), c.kind);
    EXPECT_EQ(manager.GetPasteFormat(), c.format);
    EXPECT_EQ(manager.CanPaste(), c.kind != TClipboardPasteKind::Nothing);
    manager.Close();
    // The manager is shared by the cases, so it must let go of the dragged fake before that fake
    // is destroyed.
    manager.AttachDataObject(nullptr);
    platform::SetClipboardSource(previous);
  }
}

TEST_F(ClipboardManagerTest, ChangesAreRealOnes) {
  // The calls below form one sequence: the manager compares each offer with the content it saw in
  // the call before, so reordering them or leaving one out changes the expected answers.
  const auto changedAfter = [&](std::vector<std::pair<std::string, std::string>> offered, bool withFiles) {
    clipboard.items.clear();
    for (auto& [mime, bytes] : offered) clipboard.Add(mime, bytes);
    clipboard.files.clear();
    if (withFiles) clipboard.files = {"/tmp/a"};
    EXPECT_TRUE(manager.Open(0));
    const bool changed = manager.HasClipboardChanged();
    manager.Close();
    return changed;
  };
  EXPECT_TRUE(changedAfter({{"text/plain;charset=utf-8", "same text"}}, false));
  EXPECT_FALSE(changedAfter({{"text/plain;charset=utf-8", "same text"}}, false));
  // One letter differs and the length stays the same, so comparing sizes would not be enough.
  EXPECT_TRUE(changedAfter({{"text/plain;charset=utf-8", "same texT"}}, false));
  // The same bytes in another format are another content.
  EXPECT_TRUE(changedAfter({{"text/rtf", "same texT"}}, false));
  // A file list counts as a change each time, even when the very same list is offered twice in a
  // row.
  EXPECT_TRUE(changedAfter({{"text/uri-list", "file:///tmp/a"}}, true));
  EXPECT_TRUE(changedAfter({{"text/uri-list", "file:///tmp/a"}}, true));
  // A picture without bytes falls back to the text listed with it.
  EXPECT_TRUE(changedAfter({{"image/png", ""}, {"text/plain;charset=utf-8", "x"}}, false));
  // The offer before this one was remembered by its text "x", because its picture had no bytes.
  // The same text offered alone is therefore no change.
  EXPECT_FALSE(changedAfter({{"text/plain;charset=utf-8", "x"}}, false));
}

TEST_F(ClipboardManagerTest, LocaleWordAndSourceUrl) {
  struct Case {
    std::string locale;
    uint32_t language;
  };
  // The value is a little-endian number of four bytes. 09 00 00 00 is 9, a language without a
  // sublanguage, and is answered as 0x409; 07 04 00 00 is 0x407 and stays as it is. Two bytes are
  // too few and give 0. The explicit lengths keep the zero bytes, at which a plain literal would
  // end.
  for (const Case& c : std::vector<Case>{{std::string("\x09\0\0\0", 4), 0x409},
                                         {std::string("\x07\x04\0\0", 4), 0x407},
                                         {std::string("\x09\0", 2), 0},
                                         {"", 0}}) {
    clipboard.items.clear();
    // An empty string stands for no locale entry at all, not for an entry without bytes.
    if (!c.locale.empty()) clipboard.Add(platform::kMimeLocale, c.locale);
    ASSERT_TRUE(manager.Open(0));
    EXPECT_EQ(manager.GetClipboardLocale(), c.language);
    manager.Close();
  }

  clipboard.items.clear();
  // The word is stored low byte first, so 06 03 reads as 0x0306.
  clipboard.Add(platform::kMimeProgramWord, std::string("\x06\x03", 2));
  clipboard.Add(platform::kMimeHtml, "Version:0.9\r\nSourceURL: http://a.example/x y \r\n<html>");
  ASSERT_TRUE(manager.Open(0));
  EXPECT_EQ(manager.GetOwnFormatValue(), 0x0306);
  EXPECT_EQ(manager.ReadSourceUrl(), "http://a.example/x y");
  manager.Close();
}

TEST(ClipboardCopy, FormatsAndWord) {
  using enum TClipboardFormat;
  TCopiedSelection words;
  words.hasText = true;
  // The selections differ from a default one or from an earlier one in a single field, so a
  // different result in the table comes from that field.
  TCopiedSelection midWord = words;
  midWord.wholeWords = false;
  TCopiedSelection cells = words;
  cells.tableSelectionType = 2;
  TCopiedSelection picture;
  picture.singleObject = true;
  TCopiedSelection rule = picture;
  rule.horizontalRule = true;
  TCopiedSelection block = words;
  block.block = true;
  struct Case {
    const char* name;
    TCopiedSelection selection;
    int32_t clipFmts;
    bool plainOnly;
    std::vector<TClipboardFormat> formats;
    uint16_t word;
  };
  // A bit in clipFmts leaves a format out: 0x1 Rtf, 0x2 Html, 0x8 Picture; 0xF counts as 0. In the
  // word, 0x2 marks table cells with their selection type in the high byte, so type 2 gives
  // 0x0202, and both parts go when Rtf is left out. A selection ending mid-word, a single object
  // and a block carry 0x4; the block adds 0x1, which makes 0x5.
  const std::vector<Case> cases = {
      {"whole words", words, 0, false, {Html, Rtf, UnicodeText, OwnWord}, 0},
      {"ending mid-word", midWord, 0, false, {Html, Rtf, UnicodeText, OwnWord}, 0x4},
      {"no html", words, 0x2, false, {Rtf, UnicodeText, OwnWord}, 0},
      {"all left out counts as none", words, 0xF, false, {Html, Rtf, UnicodeText, OwnWord}, 0},
      {"cells", cells, 0, false, {Html, Rtf, UnicodeText, OwnWord}, 0x0202},
      {"cells without rtf", cells, 0x1, false, {Html, UnicodeText, OwnWord}, 0},
      {"picture", picture, 0, false, {Html, Rtf, Picture, OwnWord}, 0x4},
      {"picture left out", picture, 0x8, false, {Html, Rtf, OwnWord}, 0x4},
      {"horizontal rule", rule, 0, false, {Html, Rtf, OwnWord}, 0x4},
      {"block", block, 0, false, {Html, Rtf, UnicodeText, OwnWord}, 0x5},
      {"plain only", words, 0, true, {UnicodeText, OwnWord}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The formats come first because the word depends on them too: cells keep their table part
    // only while Rtf is among the formats chosen.
    const std::vector<TClipboardFormat> formats = CopyFormats(c.selection, c.clipFmts, c.plainOnly);
    EXPECT_EQ(formats, c.formats);
    EXPECT_EQ(QelDataWord(c.selection, formats), c.word);
  }
}

TEST(ClipboardCopy, WordOfADocumentSelection) {
  auto doc = CreateWindowlessDocument();
  FillParagraphs(*doc, {{TContentBuilder().Text(u"one two three").Mark()}, {TContentBuilder().Text(u"four").Mark()}});
  struct Case {
    const char* name;
    TTextRange range;
    uint16_t word;
  };
  // In "one two three" the words begin at 0, 4 and 8, and a range's end is exclusive. So 0 to 7 is
  // "one two", 0 to 5 stops inside "two" and 1 to 7 starts inside "one". The last range runs from
  // "two" over the paragraph mark to the end of "four", and both of its ends fall between words.
  for (const Case& c : std::vector<Case>{{"whole words", RangeOf(0, 0, 0, 7), 0},
                                         {"ending mid-word", RangeOf(0, 0, 0, 5), kQelDataNotWholeWords},
                                         {"starting mid-word", RangeOf(0, 1, 0, 7), kQelDataNotWholeWords},
                                         {"over a paragraph", RangeOf(0, 4, 1, 4), 0}}) {
    SCOPED_TRACE(c.name);
    doc->Selection().SetRange(c.range.start.paragraph, c.range.start.character, c.range.end.paragraph,
                              c.range.end.character);
    // Here the facts are read from the document's own selection, not filled in by hand as in the
    // test above.
    const TCopiedSelection selection = DescribeSelection(*doc);
    EXPECT_EQ(QelDataWord(selection, CopyFormats(selection, 0, false)), c.word);
  }

  auto table = CreateWindowlessDocument();
  TTableBuilder(*table).Grid("a1|b1;a2|b2");
  // Runs from the start of the first paragraph to the start of the last one, which the type
  // checked below shows to be taken as the whole table.
  table->Selection().SetRange(0, 0, table->ParCount() - 1, 0);
  const TCopiedSelection cells = DescribeSelection(*table);
  // The type is optional and is dereferenced below, so the test has to stop here when there is
  // none.
  ASSERT_TRUE(cells.tableSelectionType);
  const uint16_t cellsWord = QelDataWord(cells, CopyFormats(cells, 0, false));
  // The mask passes over the 0x4 bit, which this test leaves open. With type 3 the expected value
  // is 0x0302, and the 0x1 bit has to be clear.
  EXPECT_EQ(cellsWord & 0xFF03, 0x0002 | (*cells.tableSelectionType << 8));
  EXPECT_EQ(*cells.tableSelectionType, 3) << "the whole table";
  // Without Rtf both the 0x2 bit and the type in the high byte have to be gone.
  EXPECT_EQ(QelDataWord(cells, CopyFormats(cells, kClipFmtsNoRtf, false)) & 0xFF02, 0);
}

TEST(ClipboardCopy, HyperlinkTargets) {
  // The \l part is joined to its address with '#', and the targets are separated by line feeds
  // with none after the last.
  EXPECT_EQ(HyperlinkTargetsText({u"HYPERLINK \"http://a.example/\"", u"HYPERLINK \"b.doc\" \\l \"part\""}),
            u"http://a.example/\nb.doc#part");
  EXPECT_EQ(HyperlinkTargetsText({}), u"");
}

// The writers write a selection copy while this lives.
class TCopying : public TNullDocShellHooks {
 public:
  // Installs itself for its own lifetime and then puts the earlier hooks back, so objects of this
  // kind have to end in the reverse order of their making.
  TCopying() { m_previous = SetDocShellHooks(this); }
  ~TCopying() override { SetDocShellHooks(m_previous); }
  bool CopyInProgress() const override { return true; }

 private:
  TDocShellHooks* m_previous = nullptr;
};

TEST_F(ClipboardManagerTest, CopyPutsEveryRenderedFormatInOrder) {
  auto doc = CreateWindowlessDocument();
  FillParagraphs(*doc, {{TContentBuilder().Text(u"one two").Mark()}});
  TCopiedSelection words;
  words.hasText = true;
  const TCopying copying;
  struct Case {
    const char* name;
    TTextRange range;
    int32_t clipFmts;
    bool plainOnly;
    uint32_t language;
    std::vector<std::string> mimes;
  };
  using namespace platform;
  // `words` claims text in all three cases, but the range 3 to 3 renders none, and a format that
  // comes out empty is not put. The program word is put in each case, while a language of 0 puts
  // no locale entry.
  const std::vector<Case> cases = {
      {"all", RangeOf(0, 0, 0, 7), 0, false, 0x409, {kMimeHtml, kMimeRtf, kMimeUnicodeText, kMimeProgramWord, kMimeLocale}},
      {"no rtf, no language", RangeOf(0, 0, 0, 7), kClipFmtsNoRtf, false, 0, {kMimeHtml, kMimeUnicodeText, kMimeProgramWord}},
      {"empty text offers nothing", RangeOf(0, 3, 0, 3), 0, true, 0, {kMimeProgramWord}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, a copy that puts nothing could pass on the entries of the case before it.
    target.put.clear();
    EXPECT_EQ(CopySelection(*doc, {c.range, words, c.clipFmts, c.plainOnly, c.language, {}}), 0);
    std::vector<std::string> mimes;
    for (const TClipboardItem& item : target.put) mimes.push_back(item.mime);
    EXPECT_EQ(mimes, c.mimes);
  }
  target.put.clear();
  (void)CopySelection(*doc, {RangeOf(0, 0, 0, 7), words, 0, false, 0x409, {}});
  // The indexes below rest on the order checked in the case "all": HTML, RTF, text, program word,
  // language.
  ASSERT_EQ(target.put.size(), 5U);
  // Reads target.put when it is called, so after the next copy the same index gives the new entry.
  const auto text = [&](size_t i) { return std::string(target.put[i].bytes.begin(), target.put[i].bytes.end()); };
  EXPECT_NE(text(0).find("<!--StartFragment-->"), std::string::npos);
  EXPECT_EQ(text(0).find("<!DOCTYPE"), std::string::npos);
  EXPECT_NE(text(0).find("one two"), std::string::npos);
  EXPECT_TRUE(text(1).starts_with("{\\rtf1"));
  EXPECT_EQ(text(2), "one two");
  // The word is put even when it is 0, as two bytes. The language takes four bytes, low byte
  // first, so 0x409 becomes 09 04 00 00.
  EXPECT_EQ(target.put[3].bytes, (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(target.put[4].bytes, (std::vector<uint8_t>{0x09, 0x04, 0, 0}));

  // Copy Hyperlink: the text is the targets, the rest of the copy as usual.
  (void)CopySelection(*doc, {RangeOf(0, 0, 0, 7), words, 0, false, 0,
                             {u"HYPERLINK \"http://a.example/\"", u"HYPERLINK \"b.doc\" \\l \"part\""}});
  // One entry fewer than before, because the language is 0 this time.
  ASSERT_EQ(target.put.size(), 4U);
  EXPECT_EQ(text(2), "http://a.example/\nb.doc#part");
}

// Copied text keeps the labels of numbered and bulleted paragraphs, as the saved text file does.
TEST_F(ClipboardManagerTest, CopiedTextKeepsListLabelsAsTheTextFileDoes) {
  const std::string page = "<ol><li>first<li>second</ol><ul><li>dot</ul><p>plain</p>";
  // StartHTML has to give the offset at which the page begins, which is the header's own length.
  // The digits start at 23, after 13 characters of the version line and 10 of "StartHTML:". The
  // header is 35 long, so "35" is written at 23 + 10 - 2 = 31 and the field reads 0000000035.
  // Overwriting digits keeps the length, so the number stays true.
  std::string header = "Version:0.9\r\nStartHTML:0000000000\r\n";
  const std::string offset = std::to_string(header.size());
  header.replace(23 + 10 - offset.size(), offset.size(), offset);
  const std::string html = header + page;
  auto doc = CreateWindowlessDocument();
  {
    testsupport::TInstalledLoader loader;
    TDocOpeningOptions options;
    // The options get the address and size of `html`, so the string has to live until Load is
    // done.
    InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(html.data()), static_cast<int32_t>(html.size()));
    options.format = TDocFormat::Html;
    ASSERT_TRUE(doc->Load(options));
  }
  const int32_t last = doc->StoryParCount(TStory::Main) - 1;
  const TTextRange all = RangeOf(0, 0, last, doc->Par(last).CharCount());
  TCopiedSelection words;
  words.hasText = true;
  {
    // Limited to the copy, so that the file is saved below without a copy in progress, as an
    // ordinary save is.
    const TCopying copying;
    (void)CopySelection(*doc, {all, words, 0, true, 0, {}});
  }
  // Stays empty when no text was put, and the comparison at the end then fails.
  std::string copied;
  for (const TClipboardItem& item : target.put)
    if (item.mime == platform::kMimeUnicodeText) copied.assign(item.bytes.begin(), item.bytes.end());

  const std::string saved = testsupport::PlainTextFileOf(*doc);

  // The labels are looked for in the saved text first; otherwise two texts that both lack them
  // would pass the comparison below.
  EXPECT_NE(saved.find("1. first\n2. second\n* dot\nplain"), std::string::npos) << saved;
  // Compares only as far as the saved text goes, so the copied text may continue after it.
  EXPECT_EQ(copied.substr(0, saved.size()), saved);
}

TEST_F(ClipboardManagerTest, CleanUpAtExit) {
  struct Case {
    const char* name;
    bool owns;
    uint32_t flagsDOff;
    bool emptied;
  };
  // Emptying needs both the flag and the ownership: the second case takes away the one, the third
  // the other. Contents that another program has put since are left alone.
  const std::vector<Case> cases = {
      {"owned and asked", true, kFlagsDOffClearClipboardAtExit, true},
      {"not asked", true, 0, false},
      {"not owned", false, kFlagsDOffClearClipboardAtExit, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target.owns = c.owns;
    target.emptied = false;
    manager.CleanUpAtExit(c.flagsDOff);
    EXPECT_EQ(target.emptied, c.emptied);
  }
}

// A copied picture goes as PNG; the copy's HTML carries it inside, so that it outlives the next
// copy and pastes where local files are not loaded.
TEST_F(ClipboardManagerTest, CopiedPictureIsPngAndItsHtmlCarriesIt) {
  auto doc = CreateWindowlessDocument();
  platform::TBitmap bitmap;
  ASSERT_TRUE(bitmap.SetSize(4, 4, platform::TPixelFormat::Bits24));
  bitmap.Fill(0x123456);
  const std::vector<uint8_t> png = platform::EncodePng(bitmap);
  auto* shape = new TShape(doc.get());
  doc->AddShape(shape);
  shape->Graphic().SetKind(TGraphicKind::Png);
  ASSERT_TRUE(shape->Graphic().SetFile({}, png, false));
  shape->Props().naturalWidth = shape->Props().naturalHeight = 60;
  // The paragraph is one shape token, whose value is the shape's handle, and the mark. The range 0
  // to 1 copied below therefore takes the picture alone.
  FillParagraphs(*doc, {{TContentBuilder().Token(ttShape, static_cast<int32_t>(shape->Handle())).Mark()}});
  TCopiedSelection picture;
  // Set although no plain text is expected: for a single object the picture takes the place of the
  // text.
  picture.hasText = true;
  picture.singleObject = true;
  const TCopying copying;
  (void)CopySelection(*doc, {RangeOf(0, 0, 0, 1), picture, 0, false, 0, {}});
  std::vector<std::string> mimes;
  for (const TClipboardItem& item : target.put) mimes.push_back(item.mime);
  // Has to stop the test on a mismatch, since the checks below pick the HTML and the PNG by index.
  ASSERT_EQ(mimes, (std::vector<std::string>{platform::kMimeHtml, platform::kMimeRtf, platform::kMimePng,
                                             platform::kMimeProgramWord}));
  // The picture's stored file bytes go out as they are, not encoded anew.
  EXPECT_EQ(target.put[2].bytes, png);
  const std::string html(target.put[0].bytes.begin(), target.put[0].bytes.end());
  const std::string source = "src=\"data:image/png;base64,";
  const size_t at = html.find(source);
  ASSERT_NE(at, std::string::npos) << html;
  const size_t start = at + source.size();
  // Takes what lies between the prefix and the closing quote of the attribute, then decodes it in
  // place to get the PNG back.
  std::string carried = html.substr(start, html.find('"', start) - start);
  Base64DecodeInPlace(carried);
  EXPECT_EQ(std::vector<uint8_t>(carried.begin(), carried.end()), png);
  EXPECT_EQ(html.find("file:"), std::string::npos) << html;

  // The copy's HTML still shows its picture after a later copy, as pasting it back shows.
  const std::vector<uint8_t> first = target.put[0].bytes;
  (void)CopySelection(*doc, {RangeOf(0, 0, 0, 1), picture, 0, false, 0, {}});
  // Offers the first copy's HTML after the second copy has been made, so a picture that depended
  // on something the second copy replaces would be missing.
  clipboard.items = {{platform::kMimeHtml, first}};
  ASSERT_TRUE(manager.Open(0));
  // The system clipboard gives a page the header the reader expects.
  const std::vector<uint8_t> offered = platform::WithHtmlClipboardHeader(manager.GetFormatData(TClipboardFormat::Html), {});
  manager.Close();
  auto pasted = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, offered.data(), static_cast<int32_t>(offered.size()));
  options.format = TDocFormat::Html;
  testsupport::TInstalledLoader loader;
  ASSERT_TRUE(pasted->Load(options));
  int pictures = 0;
  for (int32_t i = 0; i < pasted->ParCount(); ++i) {
    for (const TContentItem& item : TContentWalker(pasted->Par(i).Content().Data(), pasted->Par(i).Content().Length())) {
      if (!item.isToken || item.token.tag != ttShape) continue;
      // Loading made a new shape, so its handle comes from the pasted document's token and not
      // from the shape made above.
      TShape* pastedShape = ShapeHandles().Lookup(static_cast<THandle>(item.token.value));
      ASSERT_NE(pastedShape, nullptr);
      EXPECT_EQ(pastedShape->Graphic().FileBytes(), png);
      ++pictures;
    }
  }
  // The checks in the loop prove nothing when no shape token is found, so the count has to be
  // exactly one.
  EXPECT_EQ(pictures, 1);
}

}  // namespace
