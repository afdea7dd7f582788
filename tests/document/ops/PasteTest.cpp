/*
 * Exercises paste, symbol and file insertion, and drag and drop of text on small documents, with
 * the clipboard and the RTF reader replaced by in-memory fakes and message boxes answered from a
 * script. A case builds a document, places the caret or a selection, fills the fake clipboard and
 * performs the operation; rich content reaches the document through the fake reader's Load, which
 * turns short markup into paragraphs or tables. Results are compared as text, mostly together with
 * undo and redo. The clipboard source, the file reader, the option records and the hooks are
 * process-wide, so the fixture installs its own before a case and puts the former ones back
 * afterwards.
 */
#include "document/ops/Paste.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

#include "base/FontManager.h"
#include "base/Memory.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Bookmarks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocStateFlags.h"
#include "document/model/DocumentFiles.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "document/model/TypingLanguage.h"
#include "document/ops/DocumentImport.h"
#include "document/ops/DragDropText.h"
#include "document/ops/EditingHooks.h"
#include "document/ops/HyperlinkOperations.h"
#include "document/ops/PastedFormatAdaptation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TextOperations.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/Clipboard.h"
#include "platform/PngCodec.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/RangeMarks.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

// A format counts as present when its field is filled, so a case offers several formats at once by
// setting several fields and withdraws one by clearing it. HTML is reported absent throughout. An
// unset programWord differs from a word of 0: the first means that no word of the program is on
// the clipboard, the second that the word is there with no bits set.
class TFakeClipboard : public platform::TClipboardSource {
 public:
  bool Open(int) override { return opens; }
  void Close() override {}
  bool HasText() const override { return !text.empty(); }
  bool HasRtf() const override { return !rtf.empty(); }
  bool HasHtml() const override { return false; }
  bool HasImage() const override { return image.has_value(); }
  bool HasFiles() const override { return !files.empty(); }
  std::u16string Text() const override { return text; }
  std::vector<uint8_t> Rtf() const override { return {rtf.begin(), rtf.end()}; }
  std::vector<uint8_t> Html() const override { return {}; }
  std::optional<platform::TBitmap> Image() const override { return image; }
  std::vector<std::filesystem::path> Files() const override { return files; }
  std::optional<uint16_t> ProgramWord() const override { return programWord; }
  bool HasFileContents() const override { return !fileContents.empty(); }
  std::vector<uint8_t> FileContents() const override { return {fileContents.begin(), fileContents.end()}; }

  // Set to false, opening fails while the formats stay filled, so a refused paste can be told from
  // one that found nothing.
  bool opens = true;
  std::u16string text;
  std::string rtf;
  std::optional<platform::TBitmap> image;
  std::vector<std::filesystem::path> files;
  std::optional<uint16_t> programWord;
  std::string fileContents;  // of a dropped virtual file
};

// The RTF reader stands in: "{rtf a|b}" gives the paragraphs a and b ("{rtf a|b~}": b without its
// paragraph end), "{table a|b;c|d}" that grid of cells, "{built}" what the test builds; anything
// else is damaged.
class TFakeRtfReader : public TDocumentFiles {
 public:
  // The markup is tried in the order table, built, rtf. Empty input is reported as damaged without
  // reaching back(), because the prefix tests fail first. Besides filling the document, a
  // successful load must set mainTextParEnds, the number of paragraphs that come with their end;
  // table and built content also report how they were copied.
  TDocFileResult Load(TDoc& doc, TDocOpeningOptions& options) override {
    const std::string text(reinterpret_cast<const char*>(options.data), static_cast<size_t>(options.length));
    if (text.rfind("{table ", 0) == 0 && text.back() == '}') {
      // The prefix takes 7 characters and the closing brace 1. For "{table a|b}", 11 characters
      // long, substr(7, 3) hands "a|b" to the grid builder.
      TTableBuilder(doc).Grid(text.substr(7, text.size() - 8), 1000, tableFormats);
      options.mainTextParEnds = doc.ParCount();
      options.tableSelectionType = tableSelectionType;
      return {};
    }
    // Without a builder function "{built}" falls through to the next check and is reported as
    // damaged, since it lacks the rtf prefix.
    if (text == "{built}" && built) {
      built(doc);
      options.mainTextParEnds = doc.ParCount();
      options.tableSelectionType = tableSelectionType;
      return {};
    }
    if (text.rfind("{rtf ", 0) != 0 || text.back() != '}') return {TDocFileError::DamagedFile, {}};
    std::vector<TParDescription> pars;
    // Prefix and brace take 6 characters here. A trailing "~" is removed before the split, so it
    // does not end up in the last paragraph's text.
    std::string body = text.substr(5, text.size() - 6);
    const bool lastOpen = !body.empty() && body.back() == '~';
    if (lastOpen) body.pop_back();
    // Splits at the bars and keeps empty pieces: "ab||ef" gives "ab", an empty paragraph and "ef",
    // and an empty body still gives one empty paragraph. At the last piece bar is npos, and the
    // huge count passed to substr is cut to the end of the string.
    for (size_t start = 0;;) {
      const size_t bar = body.find('|', start);
      pars.push_back({TContentBuilder().Text(platform::Utf8ToUtf16(body.substr(start, bar - start))).Mark()});
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    FillParagraphs(doc, pars);
    // "{rtf a|b}" reports 2 paragraph ends and "{rtf a|b~}" reports 1. The paragraph itself is
    // built with a mark in both cases, so this count is what tells the caller that the last one is
    // open.
    options.mainTextParEnds = static_cast<int32_t>(pars.size()) - (lastOpen ? 1 : 0);
    return {};
  }
  // The writer stands in too: a range goes out as "{rtf ...}" of its plain text, paragraphs
  // separated by "|".
  TDocFileResult WriteToFile(TDoc& doc, const TDocSavingOptions& options) override {
    if (!options.target || !options.range) return {TDocFileError::NotAvailable, {}};
    std::string text = "{rtf ";
    // Narrowing to char keeps ASCII text intact, which is what the cases that write ranges use.
    for (char16_t c : RangeText(doc, *options.range)) text += c == scParagraphMark ? '|' : static_cast<char>(c);
    // Mirrors the notation that Load reads. A range "lo" with its paragraph mark becomes "{rtf
    // lo}", and "one" without a mark becomes "{rtf one~}". Changing one side of the notation
    // requires changing the other.
    if (text.back() == '|') text.pop_back();
    else text += "~";
    text += "}";
    options.target->Append(text.data(), static_cast<int32_t>(text.size()));
    writes.push_back(options);
    return {};
  }
  std::vector<TDocSavingOptions> writes;
  std::vector<TRowFormat> tableFormats;  // of the "{table ...}" rows, when given
  uint8_t tableSelectionType = 255;      // how the "{table ...}" was copied
  std::function<void(TDoc&)> built;      // makes the content of "{built}"
};

// The size is checked with EXPECT and not ASSERT, because a fatal assertion returns without a
// value and so cannot stand in a function that returns a bitmap.
platform::TBitmap Picture(int width, int height) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, platform::TPixelFormat::Bits24));
  bitmap.Fill(0x204080);
  return bitmap;
}

class PasteTest : public testing::Test {
 protected:
  // Saves what each setter replaces, for TearDown to restore. The starting document is "xy" with
  // the caret between the letters, so in the simple cases the pasted content shows up between x
  // and y and both edges of the insertion can be checked.
  void SetUp() override {
    InstallTextOperationMethods();
    InstallPasteOperationMethods();
    // The cases paste inside words; smart spaces have a test of their own.
    previousRecords = SetOptionRecords(&records);
    EditOptions().flags &= ~kEditSmartCutAndPaste;
    previousClipboard = platform::SetClipboardSource(&clipboard);
    previousFiles = SetDocumentFiles(&reader);
    MessageBoxesSuppressed = false;
    FillParagraphs(doc(), {{TContentBuilder().Text(u"xy").Mark()}});
    SetTextPos(doc().caret, 0, 1);
  }
  // The two paste hooks are cleared here because the cases install lambdas that capture their own
  // local variables by reference; left in place, the hooks would refer to variables that no longer
  // exist.
  void TearDown() override {
    platform::SetClipboardSource(previousClipboard);
    SetDocumentFiles(previousFiles);
    PasteHooks().insertDroppedFiles = nullptr;
    PasteHooks().addToInsertedPictures = nullptr;
    SetOptionRecords(previousRecords);
  }
  TDoc& doc() { return *shown.doc; }
  // The argument is taken by value and the operation gets a pointer to that copy, so whatever a
  // paste writes into the data does not reach the caller's variable. The result is false when
  // nothing was pasted, which several cases rely on.
  bool PasteClipboard(TPasteData data = {}) { return PerformOperation(doc(), TOperationKind::Paste, TPasteArgs{&data}); }

  TOptionRecords records;
  TOptionRecords* previousRecords = nullptr;
  TShownDocument shown;
  TFakeClipboard clipboard;
  TFakeRtfReader reader;
  platform::TScriptedPrompts prompts;
  platform::TClipboardSource* previousClipboard = nullptr;
  TDocumentFiles* previousFiles = nullptr;
};

// With both formats on offer the RTF wins over the plain text. Both pasted paragraphs bring their
// end, so "ab" joins the x before the caret, "cd" stands alone and the y is pushed into a third
// paragraph.
TEST_F(PasteTest, RtfFromTheClipboardGoesInAsParagraphsAndUndoes) {
  clipboard.rtf = "{rtf ab|cd}";
  clipboard.text = u"plain";
  const std::string before = DumpDocument(doc());
  ASSERT_TRUE(PasteClipboard());
  EXPECT_EQ(DumpDocument(doc()), "0|xab<mark>\n0|cd<mark>\n0|y<mark>\n");
  doc().History().Undo();
  EXPECT_EQ(DumpDocument(doc()), before);
}

// The bytes lack the reader's markup, so Load reports damage. The paste must then go on to the
// plain text and not fail as a whole.
TEST_F(PasteTest, UnreadableRtfPastesAsPlainText) {
  clipboard.rtf = "{\\rtf1 broken";
  clipboard.text = u"pq";
  ASSERT_TRUE(PasteClipboard());
  EXPECT_EQ(DumpDocument(doc()), "0|xpqy<mark>\n");
}

TEST_F(PasteTest, PlainTextOnRequestAndNothingWhenTheClipboardIsEmptyOrClosed) {
  clipboard.rtf = "{rtf ab}";
  clipboard.text = u"pq";
  TPasteData plain;
  // The command alone makes the difference: the RTF is present and readable, and still "pq" goes
  // in.
  plain.command = kCmdPasteAsEnvironment;
  ASSERT_TRUE(PasteClipboard(plain));
  EXPECT_EQ(DumpDocument(doc()), "0|xpqy<mark>\n");
  const std::string after = DumpDocument(doc());
  // Both formats are still filled at this point, so the refusal can come from nothing but the
  // failed opening. The next step reverses this, with a clipboard that opens but holds nothing.
  clipboard.opens = false;
  EXPECT_FALSE(PasteClipboard());
  clipboard.opens = true;
  clipboard.rtf.clear();
  clipboard.text.clear();
  EXPECT_FALSE(PasteClipboard());
  EXPECT_EQ(DumpDocument(doc()), after);
}

TEST_F(PasteTest, PastedTextInsertsInOvertypeMode) {
  // Installs itself on construction and restores the former hooks on destruction, so the overtype
  // mode ends with the test body even when an ASSERT leaves it early.
  struct TOvertypeHooks : TNullEditingHooks {
    TOvertypeHooks() { previous = SetEditingHooks(this); }
    ~TOvertypeHooks() override { SetEditingHooks(previous); }
    bool OvertypeMode() const override { return true; }
    TEditingHooks* previous = nullptr;
  } hooks;
  TPasteData fromClipboard;
  TPasteData symbol;
  symbol.kind = TPasteKind::Symbol;
  symbol.symbolCode = U'Q';
  clipboard.text = u"Q";
  // Runs the same check for clipboard text and for a symbol. Pasting Q after the a must leave b in
  // place, giving "aQbcd" and not "aQcd". Typing Z then replaces the b and gives "aQZcd", which
  // shows that the caret stands behind the Q and that overtyping is in force again.
  for (const TPasteData& data : {fromClipboard, symbol}) {
    FillParagraphs(doc(), {{TContentBuilder().Text(u"abcd").Mark()}});
    SetTextPos(doc().caret, 0, 1);
    ASSERT_TRUE(PasteClipboard(data));
    EXPECT_EQ(DumpDocument(doc()), "0|aQbcd<mark>\n") << static_cast<int>(data.kind);
    // Typing after it still overtypes.
    ASSERT_TRUE(PerformOperation(doc(), TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"Z", .flags = 0}));
    EXPECT_EQ(DumpDocument(doc()), "0|aQZcd<mark>\n") << static_cast<int>(data.kind);
  }
}

TEST_F(PasteTest, SelectionWithANotesLastMarkGivesTheNoteMessage) {
  auto* note = new TField(TFieldKind::NoteText);
  FillParagraphs(doc(), {{TContentBuilder().Text(u"a").Mark()},
                         {TContentBuilder().Start(note->Handle()).Text(u"n").End(note->Handle()).Mark(), TStory::Footnotes}},
                 {note});
  // The field's start and end take no character position: "n" is at 0 and the paragraph mark at 1,
  // so an end of 2 takes the note's last mark into the selection.
  doc().Selection().SetRange(1, 0, 1, 2);
  clipboard.text = u"pq";
  // The answer has to be queued before the paste, since the message is asked for while the
  // operation runs.
  prompts.Push({});
  EXPECT_FALSE(PasteClipboard());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "This operation is not possible when the selection includes the last paragraph mark of a footnote/endnote.");
  // At the caret only, the selection is simply dropped.
  TPasteData atCaret;
  atCaret.flags = pdAtCaretOnly;
  SetTextPos(doc().caret, 0, 0);
  // The count of prompts stays at 1: with the selection out of play, the same text goes in without
  // a message.
  EXPECT_TRUE(PasteClipboard(atCaret));
  EXPECT_EQ(prompts.Asked().size(), 1u);
}

TEST_F(PasteTest, AFileDropThatOpensNothingPastesTheBitmap) {
  clipboard.files = {"/nowhere/file.xyz"};
  clipboard.image = Picture(4, 2);
  int handed = 0;
  // The hook takes the list but inserts nothing, as with files that cannot be opened. The paste
  // has to notice this and go on to the image, which is the next usable format on the clipboard.
  PasteHooks().insertDroppedFiles = [&handed](TDoc&, const std::vector<std::filesystem::path>& files) {
    handed += static_cast<int>(files.size());
  };
  ASSERT_TRUE(PasteClipboard());
  EXPECT_EQ(handed, 1);
  ASSERT_EQ(doc().Shapes().size(), 1u);
  const TShape& picture = *doc().Shapes()[0];
  // A pixel counts as 15 twips, so the 4 pixels give a natural width of 60.
  EXPECT_EQ(picture.Props().naturalWidth, 60);
  EXPECT_EQ(picture.Props().GetProp(kShapePropLockAspectRatio), 1);
  // The shape's handle is part of the dump, so the expected text is put together from the handle
  // the shape actually got.
  EXPECT_EQ(DumpDocument(doc()), "0|x<27:" + std::to_string(static_cast<int32_t>(picture.Handle())) + ">y<mark>\n");
}

// The same drop without an image to fall back on. Handing the files over is not enough for
// success: the operation reports false because the document did not change.
TEST_F(PasteTest, CopiedFilesThatWentInNowhereAreNoPaste) {
  clipboard.files = {"/nowhere/file.xyz"};
  int handed = 0;
  PasteHooks().insertDroppedFiles = [&handed](TDoc&, const std::vector<std::filesystem::path>&) { ++handed; };
  EXPECT_FALSE(PasteClipboard());
  EXPECT_EQ(handed, 1);
  EXPECT_EQ(DumpDocument(doc()), "0|xy<mark>\n");
}

TEST_F(PasteTest, ALargePictureShrinksToTheColumn) {
  clipboard.image = Picture(2000, 100);  // 30000 twips wide
  ASSERT_TRUE(PasteClipboard());
  ASSERT_EQ(doc().Shapes().size(), 1u);
  // The document is not laid out: the page's text width.
  const TPageSettings& page = doc().PageSectionOfPar(0).pageSettings;
  const int32_t width = page.pageWidth - page.marginLeft - page.marginRight;
  const TShape& picture = *doc().Shapes()[0];
  // Adding half the picture's width rounds to the nearest percent. If the text width were 9360,
  // (936000 + 15000) / 30000 would give 31. The height takes the same percentage, so the
  // proportions are kept.
  EXPECT_EQ(picture.Props().scaleX, (width * 100 + 15000) / 30000);
  EXPECT_EQ(picture.Props().scaleY, picture.Props().scaleX);
}

TEST_F(PasteTest, APictureShrinksToTheCellOrColumnAtTheCaret) {
  constexpr int32_t kCellWidth = 1500;
  constexpr int32_t kPictureWidth = 3000;  // 200 pixels
  // The cell less the row format's paddings of 108 twips on either side.
  constexpr int32_t kCellTextWidth = kCellWidth - 2 * 108;
  // The two carets give different limits for the same picture. In the cell 1284 twips are left, so
  // (128400 + 1500) / 3000 gives 43 percent; the column is wider than the picture, so there the
  // scale is capped at 100.
  struct TCase {
    const char* name;
    TTextPos caret;
    int32_t width;  // that the picture fits into
  };
  // Declared before the document that gets its address, so that it is destroyed after the
  // document.
  TPageLayout layout;
  const std::unique_ptr<TDoc> laid = CreateDocument(&layout);
  TTableBuilder(*laid).Grid("a", kCellWidth).Text(u"after");
  const TPageSettings& page = laid->PageSectionOfPar(0).pageSettings;
  const int32_t columnWidth = page.pageWidth - page.marginLeft - page.marginRight;
  // Guards the second case: on a narrower column the picture would shrink there as well, and the
  // cap at 100 would go untested.
  ASSERT_GT(columnWidth, kPictureWidth);
  const TCase cases[] = {
      {"in a narrow cell", TextPosAt(0, 1), kCellTextWidth},
      {"in the column", TextPosAt(2, 1), columnWidth},
  };
  clipboard.image = Picture(kPictureWidth / 15, 10);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Repeated for each case because the picture pasted before has changed the document, and the
    // available width comes from the layout. The caret positions stay valid, as the first picture
    // adds a character to paragraph 0 but no paragraph.
    PaginateAll(*laid);
    laid->caret = c.caret;
    TPasteData data;
    ASSERT_TRUE(PerformOperation(*laid, TOperationKind::Paste, TPasteArgs{&data}));
    const TShape& picture = *laid->Shapes().back();
    ASSERT_EQ(picture.Props().naturalWidth, kPictureWidth);
    EXPECT_EQ(picture.Props().scaleX, std::min(100, (c.width * 100 + kPictureWidth / 2) / kPictureWidth));
    EXPECT_EQ(picture.Props().scaleY, picture.Props().scaleX);
  }
}

TEST_F(PasteTest, InsertFileBringsAPictureFile) {
  const std::filesystem::path path = testsupport::TempDir() / "insert.png";
  const std::vector<uint8_t> png = platform::EncodePng(Picture(3, 3));
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the insertion reads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  std::vector<std::filesystem::path> listed;
  // Records the paths the insertion announces; the test expects exactly one, the file itself.
  PasteHooks().addToInsertedPictures = [&listed](const std::filesystem::path& picture) { listed.push_back(picture); };
  ASSERT_TRUE(InsertFile(doc(), path, 7));
  EXPECT_EQ(listed, std::vector<std::filesystem::path>{path}) << "the picture joins the inserted pictures";
  ASSERT_EQ(doc().Shapes().size(), 1u);
  EXPECT_EQ(doc().Shapes()[0]->Doc(), &doc());
  EXPECT_EQ(DumpDocument(doc()), "0|x<27:" + std::to_string(static_cast<int32_t>(doc().Shapes()[0]->Handle())) + ">y<mark>\n");
  doc().History().Undo();
  EXPECT_EQ(DumpDocument(doc()), "0|xy<mark>\n");
}

}  // namespace

TEST_F(PasteTest, AWholeTablePastedInATableComesInAsNewRowsBeforeTheCaretsRow) {
  // The grid takes paragraphs 0 to 5, with the row ends at 2 and 5, and "after" is 6. The pasted
  // row adds three paragraphs at 3 to 5, which moves "c" to 6 and makes 10 in all, the first 9 of
  // them in the table.
  TTableBuilder(doc()).Grid("a|b;c|d").Text(u"after");
  SetTextPos(doc().caret, 3, 1);  // in "c", the second row
  clipboard.rtf = "{table x|y}";
  struct TRepairHooks : TNullEditingHooks {
    TRepairHooks() { previous = SetEditingHooks(this); }
    ~TRepairHooks() override { SetEditingHooks(previous); }
    // Collects the paragraph of each table repair, so the test can check that the repair ran once
    // and where.
    void FixUpTable(TDoc&, int32_t par) override { repaired.push_back(par); }
    std::vector<int32_t> repaired;
    TEditingHooks* previous = nullptr;
  } hooks;
  const std::string before = DumpDocument(doc());
  ASSERT_TRUE(PasteClipboard());
  const std::string after = DumpDocument(doc());
  // Row handles vary from run to run: compare the texts.
  std::vector<std::u16string> texts;
  for (int32_t p = 0; p < doc().ParCount(); ++p) {
    std::u16string text;
    doc().Par(p).BuildText(text);
    texts.push_back(text);
  }
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(hooks.repaired, std::vector<int32_t>{3});  // the table at the caret's former place
  EXPECT_EQ(texts[3], u"x\x4");
  EXPECT_EQ(texts[4], u"y\x4");
  EXPECT_EQ(texts[6], u"c\x4");
  for (int32_t p = 0; p < 9; ++p) EXPECT_TRUE(IsTablePar(doc(), p)) << p;
  doc().History().Undo();
  EXPECT_EQ(DumpDocument(doc()), before);
  doc().History().Redo();
  EXPECT_EQ(DumpDocument(doc()), after);
}

TEST_F(PasteTest, ParagraphsPastedIntoACellStayInTheCell) {
  // Content that is not a table goes into the cell and adds no row. The four paragraphs become
  // six, and the last piece of the first cell is empty because the caret stood behind its text.
  TTableBuilder(doc()).Grid("a|b").Text(u"after");
  SetTextPos(doc().caret, 0, 1);
  clipboard.rtf = "{rtf p|q}";
  const std::string before = DumpDocument(doc());
  ASSERT_TRUE(PasteClipboard());
  std::vector<std::u16string> texts;
  for (int32_t p = 0; p < doc().ParCount(); ++p) {
    std::u16string text;
    doc().Par(p).BuildText(text);
    texts.push_back(text);
  }
  // Both pasted paragraphs end with a mark: "a" + "p", then "q", then the rest of the cell.
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"ap\x2", u"q\x2", u"\x4", u"b\x4", u"\x5", u"after\x2"}));
  for (int32_t p = 0; p < 5; ++p) EXPECT_TRUE(IsTablePar(doc(), p)) << p;
  const std::string after = DumpDocument(doc());
  doc().History().Undo();
  EXPECT_EQ(DumpDocument(doc()), before);
  doc().History().Redo();
  EXPECT_EQ(DumpDocument(doc()), after);
}

TEST_F(PasteTest, SymbolsTakeTheirFontAndInASymbolFontASymbolField) {
  // A symbol font the table knows, installed or not.
  const std::u16string symbolFont = u"Test Symbols";
  // Registers the name as a symbol font before the paste, since the paste data carries just a name
  // and no character set.
  ASSERT_TRUE(FontManager().FindOrAddFont(symbolFont, kSymbolCharset).IsSymbol);
  struct TCase {
    const char* name;
    char32_t code;
    std::u16string font;
    bool field;
  };
  // Both ways of storing a symbol: in a text font as a plain character with a font change, in a
  // symbol font as a field whose text holds the code and the font name.
  const TCase cases[] = {
      {"a text font", 0x2022, u"Arial", false},
      {"a symbol font", 0xB7, symbolFont, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillParagraphs(doc(), {{TContentBuilder().Text(u"xy").Mark()}});
    SetTextPos(doc().caret, 0, 1);
    TPasteData data;
    data.kind = TPasteKind::Symbol;
    data.symbolCode = c.code;
    data.symbolFont = c.font;
    const std::string before = DumpDocument(doc());
    ASSERT_TRUE(PasteClipboard(data));
    const std::string after = DumpDocument(doc());
    // The handle depends on what the font table already holds, so it is looked up and not written
    // as a constant. The dump shows the font change as a token carrying this handle.
    const int32_t font = static_cast<int32_t>(FontManager().FindOrAddFont(c.font, kDefaultCharset).Handle);
    EXPECT_NE(after.find("<0:" + std::to_string(font) + ">"), std::string::npos) << after;
    RefreshFieldList(doc());
    TField* symbol = FieldOfTypeAt(doc(), PosAt(0, 1), kFieldTypeSymbol);
    // Checked in both directions: the text font must not produce a field, just as the symbol font
    // must.
    EXPECT_EQ(symbol != nullptr, c.field) << after;
    if (symbol) {
      EXPECT_EQ(symbol->text, BuildSymbolField(static_cast<int32_t>(c.code), c.font));
    }
    doc().History().Undo();
    EXPECT_EQ(DumpDocument(doc()), before);
    doc().History().Redo();
    EXPECT_EQ(DumpDocument(doc()), after);
  }
}

TEST_F(PasteTest, AnInsertedSymbolLeavesTheTypingAttributesAsTheyWereInOneUndoStep) {
  const std::u16string symbolFont = u"Test Symbols";
  const int32_t symbolHandle = static_cast<int32_t>(FontManager().FindOrAddFont(symbolFont, kSymbolCharset).Handle);
  const testsupport::TScopedOptions<TDocumentOptions> options(DocumentOptions());
  DocumentOptions().formatWithoutSelection = true;  // off while the typing attributes come back
  FillParagraphs(doc(), {{TContentBuilder().Text(u"xy").Mark()}});
  SetTextPos(doc().caret, 0, 1);
  doc().typingAttrs = TypingAttributesAt(doc(), doc().caret);
  // Bold is set in the typing attributes alone and not in the text. If the operation took them
  // afresh from the text around the caret, the bold would be lost, and the check after the
  // insertion would show it.
  doc().typingAttrs[cpBold] = 1;
  const TCharProps typing = doc().typingAttrs;
  const std::string before = DumpDocument(doc());
  ASSERT_TRUE(PerformOperation(doc(), TOperationKind::InsertSymbol,
                               TInsertSymbolArgs{.character = 0xB7, .fontName = symbolFont}));
  const std::string after = DumpDocument(doc());
  EXPECT_NE(after.find("<0:" + std::to_string(symbolHandle) + ">"), std::string::npos) << after;
  EXPECT_EQ(doc().typingAttrs[cpFont], typing[cpFont]);  // typing goes on in the text's font
  EXPECT_EQ(doc().typingAttrs[cpBold], 1);
  // The insertion changes font, text and attributes but must leave a single undo entry with its
  // own name. The flag and the option that it switches meanwhile have to be back as well, or later
  // operations would run under the wrong settings.
  ASSERT_EQ(doc().History().Count(), 1);
  EXPECT_EQ(doc().History().At(0).nameIndex, unInsertSymbol);
  EXPECT_FALSE(doc().Flags().Test(TDocFlag::InsertingSymbol));
  EXPECT_TRUE(DocumentOptions().formatWithoutSelection);
  doc().History().Undo();
  EXPECT_EQ(DumpDocument(doc()), before);
  doc().History().Redo();
  EXPECT_EQ(DumpDocument(doc()), after);
}

TEST_F(PasteTest, DragAndDropMovesOrCopiesTextInOneUndoStep) {
  struct TCase {
    const char* name;
    uint32_t flags;
    TTextRange source;
    TTextPos drop;
    const char* result;  // empty: nothing happens
  };
  // Positions refer to the text before the drop. Copying "one" to position 1 of itself splits it
  // into "o" and "ne" and gives "oonene". A move whose target lies inside the source or at its end
  // would change nothing, so it must be refused without an undo entry.
  const TCase cases[] = {
      {"move forward", ddMove, {PosAt(0, 0), PosAt(0, 3)}, PosAt(1, 2), "|loone|three"},
      {"move back", ddMove, {PosAt(1, 0), PosAt(1, 2)}, PosAt(0, 0), "loone||three"},
      {"move a paragraph", ddMove, {PosAt(0, 0), PosAt(1, 0)}, PosAt(2, 0), "lo|one|three"},
      {"copy", 0, {PosAt(0, 0), PosAt(0, 3)}, PosAt(2, 5), "one|lo|threeone"},
      {"copy into itself", 0, {PosAt(0, 0), PosAt(0, 3)}, PosAt(0, 1), "oonene|lo|three"},
      {"move into itself", ddMove, {PosAt(0, 0), PosAt(0, 3)}, PosAt(0, 1), ""},
      {"move to its own end", ddMove, {PosAt(0, 0), PosAt(0, 3)}, PosAt(0, 3), ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillParagraphs(doc(), {{TContentBuilder().Text(u"one").Mark()},
                           {TContentBuilder().Text(u"lo").Mark()},
                           {TContentBuilder().Text(u"three").Mark()}});
    const std::string before = DumpDocument(doc());
    // Reads each paragraph up to CharCount() - 1, which leaves out its closing mark, and joins the
    // texts with bars.
    const auto plain = [this] {
      std::string out;
      for (int32_t p = 0; p < doc().ParCount(); ++p) {
        if (p > 0) out += "|";
        for (char16_t ch : RangeText(doc(), {PosAt(p, 0), PosAt(p, doc().Par(p).CharCount() - 1)}))
          out += static_cast<char>(ch);
      }
      return out;
    };
    const TDragDropArgs args{.fragments = nullptr, .sourceStart = c.source.start, .flags = c.flags,
                             .dropPos = c.drop, .sourceEnd = c.source.end};
    // The history is not emptied between the cases, so the test compares with the count taken here
    // and not with a fixed number.
    const int32_t operations = doc().History().Count();
    if (*c.result == 0) {
      EXPECT_FALSE(PerformOperation(doc(), TOperationKind::DragDropText, args));
      EXPECT_EQ(DumpDocument(doc()), before);
      EXPECT_EQ(doc().History().Count(), operations);
      continue;
    }
    ASSERT_TRUE(PerformOperation(doc(), TOperationKind::DragDropText, args));
    EXPECT_EQ(plain(), c.result);
    EXPECT_EQ(doc().History().Count(), operations + 1);
    const std::string after = DumpDocument(doc());
    doc().History().Undo();
    EXPECT_EQ(DumpDocument(doc()), before);
    doc().History().Redo();
    EXPECT_EQ(DumpDocument(doc()), after);
  }
  // The drop marker never stays behind.
  for (const TField* object : doc().RangeObjects()) EXPECT_NE(object->text, u"\x01");
}

// Under "Smart Cut & Paste" pasted whole words stand apart from the words beside them, and a
// moved word leaves no doubled space behind; content known not to be whole words goes in as it is.
TEST_F(PasteTest, SmartSpacesKeepPastedWholeWordsApart) {
  EditOptions().flags |= kEditSmartCutAndPaste;
  // The text and the caret are the same throughout; only the clipboard's own word differs. Text
  // without that word is treated as whole words and gets its spaces, and so is text whose word is
  // 0.
  const struct {
    const char* name;
    std::optional<uint16_t> programWord;
    const char* result;
  } clipboardCases[] = {
      {"another program's text", std::nullopt, "x pq y$"},
      {"the program's own words", 0, "x pq y$"},
      {"the program's own part of a word", pwNotWholeWords, "xpqy$"},
  };
  for (const auto& c : clipboardCases) {
    SCOPED_TRACE(c.name);
    FillParagraphs(doc(), {{TContentBuilder().Text(u"xy").Mark()}});
    SetTextPos(doc().caret, 0, 1);
    clipboard.text = u"pq";
    clipboard.programWord = c.programWord;
    TPasteData data;
    PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
    EXPECT_EQ(ParTexts(doc()), c.result);
  }
  // In "one two three" the word "two" covers 4 to 7. Moved to the end it takes one space along,
  // giving "one three two" with no doubled space. Copied to position 10, "one" splits "three" into
  // "th" and "ree" with a space on either side. The fragment "tw" moves without any spaces.
  const struct {
    const char* name;
    TTextRange source;
    TTextPos drop;
    uint32_t flags;
    const char* result;
  } dragCases[] = {
      {"a word moved to the end", {PosAt(0, 4), PosAt(0, 7)}, PosAt(0, 13), ddMove | 0x40, "one three two$"},
      {"a word copied into a word", {PosAt(0, 0), PosAt(0, 3)}, PosAt(0, 10), 0x40, "one two th one ree$"},
      {"part of a word moved", {PosAt(0, 4), PosAt(0, 6)}, PosAt(0, 13), ddMove, "one o threetw$"},
  };
  for (const auto& c : dragCases) {
    SCOPED_TRACE(c.name);
    FillParagraphs(doc(), {{TContentBuilder().Text(u"one two three").Mark()}});
    const TDragDropArgs args{.fragments = nullptr, .sourceStart = c.source.start, .flags = c.flags,
                             .dropPos = c.drop, .sourceEnd = c.source.end};
    PerformCheckingUndoRedo(doc(), TOperationKind::DragDropText, args);
    EXPECT_EQ(ParTexts(doc()), c.result);
  }
}

TEST_F(PasteTest, TwoCellsOverFourSelectedCellsRepeatWithTheirFormats) {
  // The selection up to paragraph 5 covers both rows of two cells. The copied row has two cells,
  // so it goes in twice. In the expected texts "$" ends a paragraph, "|" a cell and "#" a row; a
  // "/" in a grid starts a further paragraph inside the cell.
  TTableBuilder(doc()).Grid("a|b;c|d", 1500).Text(u"after");
  TRowFormat copied = MakeRowFormat(2);
  copied.cells[0].shading = 0x00FF00;
  copied.cells[1].shading = 0x0000FF;
  reader.tableFormats = {copied};
  clipboard.rtf = "{table x/x2|y}";
  doc().Selection().SetRange(0, 0, 5, 1);
  SetTextPos(doc().caret, 5, 1);
  TPasteData data;
  PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
  EXPECT_EQ(ParTexts(doc()), "x$ x2| y| # x$ x2| y| # after$");
  // The first cell now holds two paragraphs, so a row takes four and the second one starts at
  // paragraph 4. Paragraph 5 is thus "x2" in the second row.
  for (int32_t par : {0, 5}) {
    const TRowFormat& row = RowProps(doc(), par)->format;
    EXPECT_EQ(row.cells[0].shading, 0x00FF00u) << par;
    EXPECT_EQ(row.cells[1].shading, 0x0000FFu) << par;
    // The destination keeps its widths.
    EXPECT_EQ(row.cells[0].rightBoundary, 1500) << par;
    EXPECT_EQ(row.cells[1].rightBoundary, 3000) << par;
  }
}

TEST_F(PasteTest, TabSeparatedValuesFillTheSelectedCellsInTurn) {
  struct TCase {
    const char* name;
    std::u16string text;
    const char* cells;
  };
  // With tabs each field is a value, read line by line; without tabs each line is one. When the
  // values run out they start again from the first, so three values over five cells end in 1 and
  // 2. The cell with two paragraphs, "bb/b2", still takes one value.
  const TCase cases[] = {
      {"three values over five cells", u"1\t2\t3", "1| 2| 3| 1| 2| # after$"},
      {"lines without tabs", u"p\r\nq", "p| q| p| q| p| # after$"},
      {"lines that all hold tabs", u"1\t2\r\n3\t4", "1| 2| 3| 4| 1| # after$"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTableBuilder(doc()).Grid("a|bb/b2|c|d|e").Text(u"after");
    doc().Selection().SetRange(0, 0, 5, 1);
    SetTextPos(doc().caret, 5, 1);
    clipboard.text = c.text;
    TPasteData data;
    PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
    EXPECT_EQ(ParTexts(doc()), c.cells);
  }
}

TEST_F(PasteTest, TableRowsPastedAsNewColumnsGoBeforeTheCaretsCellAndAddMissingRows) {
  // The caret is in the second cell, so x and y go between the existing cells. The content has one
  // row more than the table, so a row is added in which z stands in the new column and the cells
  // beside it are empty.
  TTableBuilder(doc()).Grid("a|b;c|d").Text(u"after");
  SetTextPos(doc().caret, 1, 0);  // in "b"
  clipboard.rtf = "{table x;y;z}";
  TPasteData data;
  data.command = kCmdPasteAsNewColumns;
  PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
  EXPECT_EQ(ParTexts(doc()), "a| x| b| # c| y| d| # | z| | # after$");
  // The row ends now stand at 3, 7 and 11. The new column is 1000 wide like its neighbours, and
  // the cells after it move right by that much, in the added row too.
  for (int32_t rowEnd : {3, 7, 11}) {
    const TRowFormat& row = RowProps(doc(), rowEnd)->format;
    ASSERT_EQ(row.cellCount, 3) << rowEnd;
    EXPECT_EQ(row.cells[1].rightBoundary, 2000) << rowEnd;
    EXPECT_EQ(row.cells[2].rightBoundary, 3000) << rowEnd;
  }
}

TEST_F(PasteTest, PastedCellsReplaceCellsFromTheCaretOnAddingCellsAndRows) {
  struct TCase {
    const char* name;
    const char* table;
    int32_t caretPar;
    const char* content;
    const char* result;
  };
  // Pasted cells overwrite a block whose top left corner is the caret's cell. A longer row adds
  // cells to that row alone, leaving the others shorter. With the caret in "d", paragraph 4, x
  // replaces d, while y and z need two new rows and stay in its column.
  const TCase cases[] = {
      {"a block inside the table", "a|b|c;d|e|f", 1, "{table x|y;z|w}", "a| x| y| # d| z| w| # after$"},
      {"a row longer than the table's", "a|b;c|d", 1, "{table x|y}", "a| x| y| # c| d| # after$"},
      {"more rows than the table has", "a|b;c|d", 4, "{table x;y;z}", "a| b| # c| x| # | y| # | z| # after$"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTableBuilder(doc()).Grid(c.table).Text(u"after");
    SetTextPos(doc().caret, c.caretPar, 0);
    clipboard.rtf = c.content;
    TPasteData data;
    data.command = kCmdPasteCells;
    PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
    EXPECT_EQ(ParTexts(doc()), c.result);
  }
  // The added cell is as wide as the pasted one.
  TTableBuilder(doc()).Grid("a|b;c|d").Text(u"after");
  SetTextPos(doc().caret, 1, 0);
  clipboard.rtf = "{table x|y}";
  // A width other than the table's tells the two sources apart: the replaced cell keeps its
  // boundary of 2000, and the added one ends at 2000 + 700 = 2700.
  reader.tableFormats = {MakeRowFormat(2, 700)};
  TPasteData data;
  data.command = kCmdPasteCells;
  ASSERT_TRUE(PasteClipboard(data));
  const TRowFormat& first = RowProps(doc(), 0)->format;
  ASSERT_EQ(first.cellCount, 3);
  EXPECT_EQ(first.cells[1].rightBoundary, 2000);
  EXPECT_EQ(first.cells[2].rightBoundary, 2700);
}

TEST_F(PasteTest, CellsPastedOverCellsLeaveTheMarksStartingTheNextCell) {
  TTableBuilder(doc()).Grid("a|b|c;d|e|f").Text(u"after");
  TRangeMarks marks(doc());
  // The bookmark and the field begin right at the start of the cells that follow the replaced
  // ones. Removing a little too much at the end of "a" or "d" would take their start marks along.
  marks.Enclose('B', CreateBookmark(u"B"), 1, 1, 1);
  marks.Enclose('F', CreateField(kFieldTypePage), 5, 5, 1);
  const std::string original = marks.Texts();
  SetTextPos(doc().caret, 0, 0);
  clipboard.rtf = "{table x;y}";
  TPasteData data;
  data.command = kCmdPasteCells;
  PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data}, 2);
  EXPECT_EQ(marks.Texts(), "x| <BbB>| c| # y| <FeF>| f| # after$");
  doc().History().Undo();
  EXPECT_EQ(marks.Texts(), original);
}

TEST_F(PasteTest, SixtyThreeCellsInARowPasteSixtyFourGiveTheColumnsMessage) {
  struct TCase {
    int32_t command;
    int32_t tableCells;
    bool accepted;
    const char* content = "{table x|y}";
  };
  // The limit of 63 is checked from both sides. New columns add to the row, 61 + 2 = 63 against 62
  // + 2 = 64; pasted cells first take the caret's cell away, 62 - 1 + 2 = 63 against 63 - 1 + 2 =
  // 64. In the last two cases the first row fits and the added second row reaches 64.
  const TCase cases[] = {
      {kCmdPasteAsNewColumns, 61, true},
      {kCmdPasteAsNewColumns, 62, false},
      {kCmdPasteCells, 62, true},  // the caret's cell is replaced
      {kCmdPasteCells, 63, false},
      // The rows added for the content copy the last row and count as well.
      {kCmdPasteAsNewColumns, 62, false, "{table x;x|y}"},
      {kCmdPasteCells, 62, false, "{table x;x|y|z}"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command << " over " << c.tableCells);
    std::string row = "a";
    for (int32_t k = 1; k < c.tableCells; ++k) row += "|a";
    TTableBuilder(doc()).Grid(row, 100).Text(u"after");
    SetTextPos(doc().caret, c.tableCells - 1, 0);  // the last cell
    clipboard.rtf = c.content;
    const std::string before = DumpDocument(doc());
    const size_t asked = prompts.Asked().size();
    // An answer is queued just for the refused cases. The prompts add up over the loop, which is
    // why the count taken above is the base for both branches.
    if (!c.accepted) prompts.Push({});
    TPasteData data;
    data.command = c.command;
    PasteClipboard(data);
    if (c.accepted) {
      EXPECT_EQ(prompts.Asked().size(), asked);
      EXPECT_EQ(RowProps(doc(), 0)->format.cellCount, c.command == kCmdPasteCells ? 63 : c.tableCells + 2);
    } else {
      ASSERT_EQ(prompts.Asked().size(), asked + 1);
      EXPECT_EQ(prompts.Asked().back().text, "This operation would exceed the maximum number of columns in a table row.");
      // The refusal has to come before any change, even when the row that is too long is not the
      // first.
      EXPECT_EQ(DumpDocument(doc()), before);
    }
  }
}

TEST_F(PasteTest, EveryRangeOfASelectionTakesTheContent) {
  struct TCase {
    const char* name;
    std::function<void(TDoc&)> build;
    std::vector<TTextRange> ranges;
    const char* result;
  };
  const auto range = [](int32_t p0, int32_t c0, int32_t p1, int32_t c1) {
    TTextRange r;
    SetTextRange(r, p0, c0, p1, c1);
    return r;
  };
  const TCase cases[] = {
      {"two ranges of text",
       [](TDoc& d) { FillParagraphs(d, {{TContentBuilder().Text(u"ab").Mark()}, {TContentBuilder().Text(u"cd").Mark()}}); },
       {range(0, 0, 0, 1), range(1, 1, 1, 2)},
       "pqb$ cpq$"},
      {"text in a cell and outside",
       [](TDoc& d) { TTableBuilder(d).Grid("ab|c").Text(u"de"); },
       {range(0, 1, 0, 2), range(3, 0, 3, 1)},
       "apq| c| # pqe$"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.build(doc());
    const TTextRange& first = c.ranges.front();
    doc().Selection().SetRange(first.start.paragraph, first.start.character, first.end.paragraph, first.end.character);
    // The first range replaces the old selection and the others are added to it. Replacing a range
    // changes the positions behind it, so the case with two ranges in different paragraphs and the
    // one reaching from a cell to the text outside both check that each range is still met.
    for (size_t k = 1; k < c.ranges.size(); ++k) doc().Selection().AddRanges(*NewCompoundFragmentFromRange(c.ranges[k]));
    doc().caret = c.ranges.back().end;
    clipboard.text = u"pq";
    TPasteData data;
    PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
    EXPECT_EQ(ParTexts(doc()), c.result);
  }
}

TEST_F(PasteTest, HowTheTableWasCopiedChoosesColumnsOrCells) {
  struct TCase {
    const char* name;
    uint8_t copied;
    const char* result;
  };
  // The table markup and the caret are the same in both cases and no command is given, so the
  // recorded way of copying decides: 1 inserts a column before "b", while 0 overwrites "b" and "d"
  // from the caret's cell down.
  const TCase cases[] = {
      {"whole columns into the first row", 1, "a| x| b| # c| y| d| # after$"},
      {"text of a table", 0, "a| x| # c| y| # after$"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTableBuilder(doc()).Grid("a|b;c|d").Text(u"after");
    SetTextPos(doc().caret, 1, 0);
    clipboard.rtf = "{table x;y}";
    reader.tableSelectionType = c.copied;
    ASSERT_TRUE(PasteClipboard());
    EXPECT_EQ(ParTexts(doc()), c.result);
  }
}

TEST_F(PasteTest, AColumnBlockGoesLineBelowLineAtTheCaretsPlace) {
  struct TCase {
    const char* name;
    std::function<void(TDoc&)> build;
    TTextPos caret;
    std::string rtf;
    std::u16string text;
    const char* result;
  };
  // Digits are equally wide, so each line's characters stand below the caret's.
  const auto lines = [](TDoc& d) {
    FillParagraphs(d, {{TContentBuilder().Text(u"1111").Token(ttSpecialChar, scLineBreak).Text(u"2222").Mark()},
                       {TContentBuilder().Text(u"3333").Mark()},
                       {TContentBuilder().Text(u"4444").Mark()}});
  };
  // A line of the block goes to the next line of text and not to the next paragraph: "cd" lands
  // behind the line break in paragraph 0, and "ef" in paragraph 1. When the lines run out a new
  // paragraph is added, inside the cell if the caret is in one. Where rtf is empty the clipboard
  // offers no RTF, so the plain text is used.
  const TCase cases[] = {
      {"into the lines of paragraphs below", lines, TextPosAt(0, 2), "{rtf ab|cd|ef}", u"",
       "11ab11<7>22cd22$ 33ef33$ 4444$"},
      {"past the story's end", lines, TextPosAt(1, 1), "{rtf ab|cd|ef}", u"", "1111<7>2222$ 3ab333$ 4cd444$ ef$"},
      {"empty lines leave theirs alone", lines, TextPosAt(0, 2), "{rtf ab||ef}", u"", "11ab11<7>2222$ 33ef33$ 4444$"},
      {"plain text", lines, TextPosAt(0, 2), "", u"ab\r\ncd", "11ab11<7>22cd22$ 3333$ 4444$"},
      {"a cell's lines run out inside the cell", [](TDoc& d) { TTableBuilder(d).Grid("11|22").Text(u"3333"); },
       TextPosAt(0, 1), "{rtf ab|cd}", u"", "1ab1$ cd| 22| # 3333$"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // These cases need a laid-out document, because the place in the lower lines is found from
    // where the caret's line puts it.
    TPageLayout layout;
    const std::unique_ptr<TDoc> laid = CreateDocument(&layout);
    c.build(*laid);
    laid->caret = c.caret;
    clipboard.rtf = c.rtf;
    clipboard.text = c.text;
    // Marks the content as a column block; without it the same markup would go in as ordinary
    // paragraphs at the caret.
    clipboard.programWord = pwColumnBlock;
    TPasteData data;
    PerformCheckingUndoRedo(*laid, TOperationKind::Paste, TPasteArgs{&data});
    EXPECT_EQ(ParTexts(*laid), c.result);
  }
}

TEST_F(PasteTest, PicturesAndFieldsInPastedCellsArriveAsCopiesOfTheirOwn) {
  TTableBuilder(doc()).Grid("a|b;c|d").Text(u"after");
  // The shape, the field and the row belong to the content document and are referred to by handle
  // in its text. A paste therefore has to make new objects in the target and put their handles
  // into the pasted text, once for every repetition.
  reader.built = [](TDoc& content) {
    auto* picture = new TShape(&content);
    content.AddShape(picture);
    auto* field = new TField(TFieldKind::Field, kFieldTypePage);
    field->text = u" PAGE ";
    auto* row = new TTableRow();
    row->format = MakeRowFormat(2);
    content.AddTableRow(row);
    FillParagraphs(content,
                   {{TContentBuilder().Text(u"p").Token(ttShape, static_cast<int32_t>(picture->Handle())).Token(ttCellEnd, 0), TStory::Main, true},
                    {TContentBuilder().Start(field->Handle()).Text(u"1").End(field->Handle()).Token(ttCellEnd, 0), TStory::Main, true},
                    {TContentBuilder().Token(ttRowEnd, static_cast<int32_t>(row->Handle())), TStory::Main, true}},
                   {field});
  };
  clipboard.rtf = "{built}";
  // The selection covers two rows of two cells and the content is one such row, so it is pasted
  // twice. Sharing one shape or field between the repetitions would show up in the counts below.
  doc().Selection().SetRange(0, 0, 5, 1);
  SetTextPos(doc().caret, 5, 1);
  TPasteData data;
  PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
  // Each of the two pastes of the cells has a picture and a PAGE field of its own.
  ASSERT_EQ(doc().Shapes().size(), 2u);
  EXPECT_NE(doc().Shapes()[0], doc().Shapes()[1]);
  for (const TShape* shape : doc().Shapes()) EXPECT_EQ(shape->Doc(), &doc());
  RefreshFieldList(doc());
  std::vector<const TField*> pages;
  for (const TField* field : doc().RangeObjects())
    if (field->FieldType() == kFieldTypePage) pages.push_back(field);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0], pages[1]);
  EXPECT_EQ(pages[0]->text, u" PAGE ");
  EXPECT_EQ(ParTexts(doc()), "p<10>| 1| # p<10>| 1| # after$");
}

TEST_F(PasteTest, PastedNotesTakeTheirPlaceInReferenceOrder) {
  // A footnote "one" and its reference, and pasted text with a reference to "two" after it.
  auto notePars = [](TDoc& target, std::u16string_view main, std::u16string_view text) {
    TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
    TField* note = CreateFieldOfKind(TFieldKind::NoteText).release();
    note->noteKind = TNoteKind::Footnote;
    // Reference and note text point at each other, so either one leads to the other when the pair
    // is pasted.
    reference->partner = note;
    note->partner = reference;
    FillParagraphs(target,
                   {{TContentBuilder().Text(main).Start(reference->Handle()).Token(ttSpecialChar, scNoteNumber)
                         .End(reference->Handle()).Text(main).Mark()},
                    {TContentBuilder().Start(note->Handle()).Text(text).End(note->Handle()).Mark(), TStory::Footnotes}},
                   {reference, note});
  };
  notePars(doc(), u"x", u"one");
  reader.built = [&notePars](TDoc& content) { notePars(content, u"p", u"two"); };
  clipboard.rtf = "{built}";
  auto footnotes = [this] {
    std::string out;
    for (int32_t p = doc().StoryFirstPar(TStory::Footnotes); p <= doc().StoryLastPar(TStory::Footnotes); ++p) {
      std::u16string text;
      doc().Par(p).BuildText(text);
      // The last character of the paragraph is its mark, which is left out before the texts are
      // joined.
      out += std::string(text.begin(), text.end() - 1) + " ";
    }
    return out;
  };
  // The main text is x, the reference character and x again, at positions 0 to 2. Position 3 is
  // behind the existing reference, so the pasted note has to follow "one" among the footnotes too.
  SetTextPos(doc().caret, 0, 3);
  TPasteData data;
  ASSERT_TRUE(PasteClipboard(data));
  EXPECT_EQ(footnotes(), "one two ");
  doc().History().Undo();
  EXPECT_EQ(footnotes(), "one ");
  doc().History().Redo();
  EXPECT_EQ(footnotes(), "one two ");
}

TEST_F(PasteTest, PreparedInsertionsTakeTheDestinationsFormatting) {
  struct TCase {
    const char* name;
    uint32_t editFlags;
    int32_t leftIndent;
    int32_t spaceBefore;
    int32_t size;
  };
  // The content has an indent of 720 and no other formatting, the destination an indent of 360,
  // 240 before and size 28, so each number names its source. The first flag makes the content take
  // the destination's values, and the second one switches that off again. kUnsetProp stands for
  // the default size here.
  const TCase cases[] = {
      {"pasted as it is", 0, 720, 0, kUnsetProp},
      {"prepared by the program", kEditFlagPreparedInsertion, 360, 240, 28},
      {"prepared but kept", kEditFlagPreparedInsertion | kEditFlagNoFormatAdaptation, 720, 0, kUnsetProp},
  };
  reader.built = [](TDoc& content) {
    FillParagraphs(content, {{TContentBuilder().Text(u"ab").Mark()}, {TContentBuilder().Text(u"cd").Mark()}});
    for (int32_t p = 0; p < 2; ++p) SetParProp(content.Par(p).Format(), ppLeftIndent, 720);
  };
  clipboard.rtf = "{built}";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillParagraphs(doc(), {{TContentBuilder().Token(cpSize, 28).Text(u"xy").Mark()}});
    SetParProp(doc().Par(0).Format(), ppLeftIndent, 360);
    SetParProp(doc().Par(0).Format(), ppSpaceBefore, 240);
    SetTextPos(doc().caret, 0, 0);
    ProgramEditFlags = c.editFlags;
    TPasteData data;
    PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
    // Reset before the first ASSERT, so that a failing case cannot leave the process-wide flags
    // set for the tests after it.
    ProgramEditFlags = 0;
    ASSERT_EQ(ParTexts(doc()), "ab$ cd$ xy$");
    for (int32_t p = 0; p < 2; ++p) {
      EXPECT_EQ(GetParProp(doc().Par(p).Format(), ppLeftIndent), c.leftIndent) << p;
      EXPECT_EQ(GetParProp(doc().Par(p).Format(), ppSpaceBefore), c.spaceBefore) << p;
      TCharProps props;
      CharPropsAt(doc().Par(p), 1, props);
      EXPECT_EQ(props[cpSize], c.size == kUnsetProp ? DefaultCharProps()[cpSize] : c.size) << p;
    }
  }
}

TEST_F(PasteTest, APastedPictureTakesTheTypingAttributes) {
  FillParagraphs(doc(), {{TContentBuilder().Token(cpSize, 28).Text(u"xy").Mark()}});
  SetTextPos(doc().caret, 0, 1);
  clipboard.image = Picture(4, 2);
  TPasteData data;
  PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
  TCharProps props;
  // The picture took the caret's place at position 1. It must carry the size 28 of the text around
  // it, although the bitmap brings no formatting.
  CharPropsAt(doc().Par(0), 1, props);
  EXPECT_EQ(props[cpSize], 28);
}

TEST_F(PasteTest, ADroppedVirtualFilePastesItsTextAsALinkToItself) {
  // The fixture installs the text and paste operations but not the hyperlink ones, which this
  // paste needs.
  InstallHyperlinkOperationMethods();
  // The bytes hold one character outside ASCII and a line break at the end. The break must not
  // become a paragraph. The text comparison shows the character as "?", so its proper conversion
  // is checked on the address of the field instead.
  clipboard.fileContents = "http://example.com/caf\xE9\r\n";
  TPasteData data;
  PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
  EXPECT_EQ(ParTexts(doc()), "xhttp://example.com/caf?y$");
  RefreshFieldList(doc());
  // The x is at 0 and the link starts at 1, so position 2 is inside it.
  TField* link = FieldOfTypeAt(doc(), PosAt(0, 2), kFieldTypeHyperlink);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(ParseHyperlinkField(link->text).address, u"http://example.com/caf\u00E9");
}

TEST_F(PasteTest, OnlyFloatingShapesGoInAnchoredAtTheCaretClearOfTheShapesThere) {
  // Gives the shape to the document and returns an anchor tied to it by handle. The caller still
  // has to place the anchor in a paragraph's text.
  const auto floating = [](TDoc& owner, platform::TRect position) {
    auto* shape = new TShape(&owner);
    shape->Props().wrapKind = swSquare;
    shape->Props().position = position;
    owner.AddShape(shape);
    auto* anchor = new TField(TFieldKind::ShapeAnchor);
    anchor->SetAnchoredShape(shape->Handle());
    return anchor;
  };
  struct TCase {
    const char* name;
    bool inCell;
    platform::TRect expected;
  };
  // On the page the pasted shape keeps its size and height and moves right by 180, from 1000 to
  // 1180. In a table cell its old coordinates are dropped and left unset, so that the position is
  // worked out anew.
  const TCase cases[] = {
      {"moved clear of the shape on the page", false, {1180, 1000, 2180, 2000}},
      {"placed anew in a table cell", true, {kUnsetRectValue, kUnsetRectValue, kUnsetRectValue, kUnsetRectValue}},
  };
  reader.built = [&floating](TDoc& content) {
    TField* anchor = floating(content, {1000, 1000, 2000, 2000});
    FillParagraphs(content, {{TContentBuilder().Start(anchor->Handle()).End(anchor->Handle()).Mark()}}, {anchor});
  };
  clipboard.rtf = "{built}";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TShownDocument shownCase;
    TDoc& d = *shownCase.doc;
    TField* existing = floating(d, {1010, 500, 3000, 900});
    FillParagraphs(d, {{TContentBuilder().Text(u"x").Start(existing->Handle()).End(existing->Handle()).Text(u"y").Mark(), TStory::Main, c.inCell}},
                   {existing});
    d.Par(0).Normalize();
    // The paragraph has x, y and its mark at 0 to 2. A caret at 5 is out of range and has to be
    // brought back to 2, which the anchor's position confirms below.
    SetTextPos(d.caret, 0, 5);  // past the paragraph's end
    TPasteData data;
    PerformCheckingUndoRedo(d, TOperationKind::Paste, TPasteArgs{&data});
    EXPECT_EQ(ParTexts(d), "xy$");
    ASSERT_EQ(d.Shapes().size(), 2u);
    TShape* pasted = d.Shapes().back();
    ASSERT_EQ(d.selectedShapes, std::vector<TShape*>{pasted});
    EXPECT_EQ(pasted->Doc(), &d);
    EXPECT_FALSE(pasted->IsRemoved());
    EXPECT_EQ(pasted->Props().position, c.expected);
    RefreshFieldList(d);
    const TField* anchor = pasted->AnchorObject();
    ASSERT_NE(anchor, nullptr);
    const TTextRange at = FieldRange(d, *anchor);
    EXPECT_EQ(at.start.paragraph, 0);
    EXPECT_EQ(at.start.character, 2);  // on the paragraph's last character
    // Undo marks the shape as removed but does not delete it, so the pointer can still be asked
    // afterwards. The selection has to let go of it as well.
    d.History().Undo();
    EXPECT_TRUE(pasted->IsRemoved());
    EXPECT_TRUE(d.selectedShapes.empty());
  }
}

TEST_F(PasteTest, FormattedValuesFillTheSelectedCellsWithTheirFormatting) {
  struct TCase {
    const char* name;
    std::function<void(TDoc&)> build;
    const char* cells;
  };
  // The first content splits at the tab, and its two values start over in the third cell. The
  // second mixes a table with a paragraph; its row end is dropped and the paragraphs 1, 1b and 2
  // become one value each.
  const TCase cases[] = {
      {"tab-separated values", [](TDoc& content) {
         FillParagraphs(content, {{TContentBuilder().Token(cpBold, 1).Text(u"1\t2").Mark()}});
       }, "1| 2| 1| # after$"},
      {"a table and a paragraph flattened", [](TDoc& content) {
         TTableBuilder(content).Grid("1/1b").Text(u"2");
         for (int32_t p = 0; p < content.ParCount(); ++p) {
           TMemory& text = content.Par(p).EditContent();
           // The token at the very start makes the whole paragraph bold. The content is edited
           // directly here, so the paragraph has to be told about the change afterwards.
           InsertContentToken(text, 0, cpBold, 1);
           content.Par(p).ContentChanged(0);
         }
       }, "1| 1b| 2| # after$"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTableBuilder(doc()).Grid("a|b|c").Text(u"after");
    doc().Selection().SetRange(0, 0, 2, 1);
    SetTextPos(doc().caret, 2, 1);
    reader.built = c.build;
    clipboard.rtf = "{built}";
    TPasteData data;
    PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
    EXPECT_EQ(ParTexts(doc()), c.cells);
    for (int32_t p = 0; p < 3; ++p) {
      TCharProps props;
      CharPropsAt(doc().Par(p), 0, props);
      EXPECT_EQ(props[cpBold], 1) << p;
      EXPECT_TRUE(IsTablePar(doc(), p)) << p;
    }
  }
}

TEST_F(PasteTest, TableRowsPastedAsCellContentsBecomeParagraphsOfTheCell) {
  TTableBuilder(doc()).Grid("a|b").Text(u"after");
  SetTextPos(doc().caret, 0, 1);
  // The content is a table followed by a paragraph, so it is not pasted as rows even though the
  // caret is in a table. Its cell ends become paragraph ends and its row end disappears, which
  // leaves the document with its one row.
  reader.built = [](TDoc& content) { TTableBuilder(content).Grid("x|y").Text(u"z"); };
  clipboard.rtf = "{built}";
  TPasteData data;
  PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
  EXPECT_EQ(ParTexts(doc()), "ax$ y$ z$ | b| # after$");
  for (int32_t p = 0; p < 6; ++p) EXPECT_TRUE(IsTablePar(doc(), p)) << p;
  EXPECT_EQ(doc().TableRows().size(), 1u);
}

TEST_F(PasteTest, CellsTheProgramPastesTakeTheCellsFormattingButValuesDoNot) {
  struct TCase {
    const char* name;
    std::string rtf;
    const char* cells;
    int32_t size;
  };
  // Both contents cover the same two cells of size 28 under the same flag. Pasted cells take over
  // the 28, while values written into cells stay at the default size.
  const TCase cases[] = {
      {"cells over cells", "{table x|y}", "x| y| # after$", 28},
      {"values into cells", "{rtf 1\t2}", "1| 2| # after$", DefaultCharProps()[cpSize]},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TTableBuilder(doc()).Grid("a|b").Text(u"after");
    for (int32_t p = 0; p < 2; ++p) {
      InsertContentToken(doc().Par(p).EditContent(), 0, cpSize, 28);
      doc().Par(p).ContentChanged(0);
    }
    doc().Selection().SetRange(0, 0, 1, 1);
    SetTextPos(doc().caret, 1, 1);
    clipboard.rtf = c.rtf;
    ProgramEditFlags = kEditFlagPreparedInsertion;
    TPasteData data;
    PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
    ProgramEditFlags = 0;
    EXPECT_EQ(ParTexts(doc()), c.cells);
    for (int32_t p = 0; p < 2; ++p) {
      TCharProps props;
      CharPropsAt(doc().Par(p), 0, props);
      EXPECT_EQ(props[cpSize], c.size) << p;
    }
  }
}

TEST_F(PasteTest, PlainTextFromTheClipboardTakesTheStoredTypingLanguage) {
  // The keyboard and the document name different languages, so the result tells which one was
  // used. The source is taken out again before the checks, as it is shared by the whole process.
  SetKeyboardLanguageSource([] { return 1049; });
  doc().typingLanguage = 1036;
  clipboard.text = u"pq";
  TPasteData data;
  PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
  SetKeyboardLanguageSource(nullptr);
  EXPECT_EQ(ParTexts(doc()), "xpqy$");
  TCharProps pasted;
  CharPropsAt(doc().Par(0), 1, pasted);
  EXPECT_EQ(pasted[cpLanguage], 1036);  // not the keyboard's
  // The flag describes the paste in progress; if it stayed set, later insertions would be taken
  // for clipboard text.
  EXPECT_FALSE(doc().Flags().Test(TDocFlag::TextFromClipboard));
}

TEST_F(PasteTest, FieldsOfAPreparedInsertionAreUpdatedWhereTheyLand) {
  constexpr uint8_t kTitleField = 15;
  struct TCase {
    const char* name;
    uint32_t editFlags;
    const char* text;
  };
  // The pasted field arrives showing "Old", while the destination's title is "Report". With the
  // flag the field is worked out again in the new document; without it the copied result stays as
  // it was.
  const TCase cases[] = {
      {"prepared by the program", kEditFlagPreparedInsertion, "xReport$ y$"},
      {"pasted as it is", 0, "xOld$ y$"},
  };
  reader.built = [](TDoc& content) {
    auto* title = new TField(TFieldKind::Field, kTitleField);
    title->text = u" TITLE ";
    FillParagraphs(content, {{TContentBuilder().Start(title->Handle()).Text(u"Old").End(title->Handle()).Mark()}},
                   {title});
  };
  clipboard.rtf = "{built}";
  doc().properties.title = u"Report";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    FillParagraphs(doc(), {{TContentBuilder().Text(u"xy").Mark()}});
    SetTextPos(doc().caret, 0, 1);
    ProgramEditFlags = c.editFlags;
    TPasteData data;
    PerformCheckingUndoRedo(doc(), TOperationKind::Paste, TPasteArgs{&data});
    ProgramEditFlags = 0;
    EXPECT_EQ(ParTexts(doc()), c.text);
  }
}
