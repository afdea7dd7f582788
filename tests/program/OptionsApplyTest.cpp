// Options confirmed in the Options dialog reach the open documents without a restart: a
// justification choice lays them out anew; "Show full filenames" shows paths in captions, the
// window list and the recent files; the measurement unit, spelling underlines, the scroll bar's
// navigation tool and the centred Print Layout show in the open window; the save options and the
// user's name reach the files written.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "base/MeasureUnits.h"
#include "base/ProgramOptions.h"
#include "base/Zip.h"
#include "commands/CommandMenus.h"
#include "commands/DynamicMenus.h"
#include "commands/ViewCommands.h"
#include "controls/ThemeableCtrls.h"
#include "dialogs/OptionsEditorModel.h"
#include "dialogs/OptionsEditorServices.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/layout/LineDecorations.h"
#include "editor/DocForm.h"
#include "editor/Ruler.h"
#include "formats/WriterFrame.h"
#include "tests/program/ProgramFixture.h"
#include "tests/program/ShownDocumentFixture.h"
#include "tests/support/FileContents.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using testsupport::TProgramFixture;
using testsupport::TScopedOptions;

// What OK in the Options dialog does with the changed working copy.
void ConfirmOptions(const std::function<void(TOptionsWorkingCopy&)>& change, bool relayout) {
  // The snapshot is taken before the change runs, because the apply step receives the old and the
  // new state together. The change works on a second copy, so the callback edits plain data and
  // the live records stay as they are until StoreOptionRecords.
  const TOptionsWorkingCopy before = CopyOptionRecords();
  TOptionsWorkingCopy now = before;
  change(now);
  // Storing comes before applying: by the time ApplyChangedOptions runs, the live records already
  // hold the new values.
  StoreOptionRecords(now);
  OptionsEditorServices().ApplyChangedOptions(before, now, relayout);
}

// Wraps the body in a minimal RTF document with one font at 12 points (\fs24 counts half points).
// An existing file of the same name is overwritten. The stream is a temporary that closes at the
// end of its statement, so the file is complete when the path is returned.
fs::path WriteDocument(const std::string& name, const std::string& body) {
  const fs::path folder = testsupport::TempDir() / "options-apply";
  fs::create_directories(folder);
  const fs::path path = folder / name;
  std::ofstream(path, std::ios::binary) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 " << body << "}";
  return path;
}

TEST_F(TProgramFixture, JustifyingLineBreakLinesLaysOpenDocumentsOutAgain) {
  // Starts from a known state with the option off, so the position measured below is the
  // unstretched one whatever the defaults are.
  ConfirmOptions([](TOptionsWorkingCopy& copy) { copy.general.flagsDOn &= ~kGeneralOnJustifyLineBreakLines; }, true);
  ASSERT_TRUE(dispatcher->OpenPath(WriteDocument("justified.rtf", "\\qj a b c\\line d\\par")));
  TDoc* doc = ActiveDocument();
  ASSERT_NE(doc, nullptr);
  // As the window's first paint lays it out.
  doc->Layout().LocatePosition(*doc, doc->caret);
  ASSERT_FALSE(doc->Par(0).Lines().empty());
  // Index 2 is the "b" of "a b c". It lies behind the first space, so its position grows as soon
  // as that space is stretched.
  const int32_t leftAligned = doc->Par(0).Lines()[0]->Positions[2];

  ConfirmOptions([](TOptionsWorkingCopy& copy) { copy.general.flagsDOn |= kGeneralOnJustifyLineBreakLines; }, true);
  ASSERT_FALSE(doc->Par(0).Lines().empty()) << "the caret's paragraph is laid out again at once";
  EXPECT_GT(doc->Par(0).Lines()[0]->Positions[2], leftAligned) << "the spaces before the line break stretch";

  // Switching the option off must give exactly the first position again, which shows that the
  // lines are computed anew and not adjusted from the stretched ones.
  ConfirmOptions([](TOptionsWorkingCopy& copy) { copy.general.flagsDOn &= ~kGeneralOnJustifyLineBreakLines; }, true);
  ASSERT_FALSE(doc->Par(0).Lines().empty());
  EXPECT_EQ(doc->Par(0).Lines()[0]->Positions[2], leftAligned);
}

// The texts of every item of the menu bar's menus, nested ones included.
void CollectTexts(const QList<QAction*>& items, std::vector<std::string>& texts) {
  for (QAction* item : items) {
    texts.push_back(item->text().toStdString());
    // The text of a submenu's own item is stored before those of its children, and the recursion
    // goes as deep as the menus nest, so callers need not know where in the menu bar an item sits.
    if (item->menu() != nullptr) CollectTexts(item->menu()->actions(), texts);
  }
}

TEST_F(TProgramFixture, FullFilenamesShowInCaptionsTheWindowListAndRecentFiles) {
  const fs::path path = WriteDocument("Shown name.rtf", "Text.\\par");
  ASSERT_TRUE(dispatcher->OpenPath(path));
  // Added explicitly, so the menu check below has its entry whether or not opening a file also
  // records it.
  OptionsHolder().RecentDocs.AddToTop(path);
  TDoc* doc = ActiveDocument();
  ASSERT_NE(doc, nullptr);
  const std::string full = path.string();
  // Full paths come first and short names second, so the second pass also proves that captions and
  // menus return to the short form in a document that is already open.
  for (const bool fullPaths : {true, false}) {
    ConfirmOptions(
        [fullPaths](TOptionsWorkingCopy& copy) {
          if (fullPaths) {
            copy.general.flags |= kGeneralFlagShowFullPaths;
          } else {
            copy.general.flags &= ~kGeneralFlagShowFullPaths;
          }
        },
        false);
    const std::string expected = fullPaths ? full : "Shown name.rtf";
    EXPECT_EQ(DocFormOf(*doc)->Widget()->windowTitle().toStdString(), expected) << "caption";
    // The string is widened char by char, which is right for ASCII only, so the temporary folder's
    // path must be plain ASCII for this comparison to hold.
    EXPECT_EQ(MenuUpdateHooks().documentCaption(*doc), std::u16string(expected.begin(), expected.end()))
        << "window list";
    // The recent files are checked on a menu rebuilt here, after the option has changed. The texts
    // are collected afresh in each pass because the items may differ.
    RebuildRecentDocumentsMenu(mainWindow->MenuBar());
    std::vector<std::string> texts;
    CollectTexts(mainWindow->MenuBar()->actions(), texts);
    // Name and slash must occur in the same item. The file name has no slash itself, so finding
    // one means the folder is shown.
    const bool recentShowsFolder =
        std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
          return text.find("Shown name.rtf") != std::string::npos && text.find('/') != std::string::npos;
        });
    const bool recentListed = std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
      return text.find("Shown name.rtf") != std::string::npos;
    });
    EXPECT_TRUE(recentListed) << "recent files";
    EXPECT_EQ(recentShowsFolder, fullPaths) << "recent files";
  }
  // Empties the list so that the entry does not carry over into later tests.
  OptionsHolder().RecentDocs.SetEntries({});
}

// ---- The open window follows at once -------------------------------------------------------

// A document window in Print Layout, longer than the window, at half size so that the page is
// narrower than the window, with its horizontal ruler shown.
class OptionsInOpenWindow : public testsupport::TShownDocumentFixture {
 public:
  void SetUp() override {
    testsupport::TShownDocumentFixture::SetUp();
    // Copied before the fixture or a case changes anything, because TearDown puts exactly this
    // state back.
    original = CopyOptionRecords();
    // The guard is an optional so that it can be created here, after the base class's SetUp, and
    // not during the fixture's construction.
    view.emplace(ViewOptions());
    std::string body;
    // Eighty paragraphs make the document overflow the window, which the navigation tool case
    // needs: it asserts that the vertical scroll bar is visible.
    for (int i = 0; i < 80; ++i) body += "A line of the long document.\\par ";
    doc = &OpenRtf("long.rtf", testsupport::Rtf(body));
    (*view)->controls.horizontalRuler = 1;
    ApplyViewOptions(doc);
    doc->View().SetZoom(50);
    Form().UpdateLayout();
    // Lets pending layout and show events run before the ruler is checked, since widgets settle
    // through the event loop.
    uitest::RunEventLoop(20);
    ASSERT_FALSE(Form().Ruler->isHidden());
  }
  void TearDown() override {
    // The records that follow the options go back with them.
    ConfirmOptions([this](TOptionsWorkingCopy& copy) { copy = original; }, false);
    // The base fixture goes last, so the options above are put back while the document window is
    // still there to follow them.
    testsupport::TShownDocumentFixture::TearDown();
  }
  TDocForm& Form() const { return *DocFormOf(*doc); }
  // Left edge of the first page. Without a page rectangle an empty one stands in, so the
  // comparison in the test fails instead of reading an empty optional.
  int32_t PageLeft() const { return doc->Layout().GetPageRect(*doc, 0).value_or(TRect{}).left; }

  std::optional<TScopedOptions<TViewOptions>> view;
  TOptionsWorkingCopy original;
  TDoc* doc = nullptr;
  // Carries a measurement from one pass of the test to the next: the centred layout case writes it
  // with the option off and reads it with the option on.
  int32_t leftWithOptionOff = 0;
};

// One option, given by how to set it in a working copy and how to check the open window. The name
// also becomes the suffix of the test's name, so it must be unique and consist of letters, digits
// or underscores.
struct TWindowOptionCase {
  const char* name;
  std::function<void(TOptionsWorkingCopy&, bool on)> set;
  // What the open window shows with the option on and off.
  std::function<void(OptionsInOpenWindow&, bool on)> expectShown;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its messages;
// otherwise it would dump the struct's bytes.
void PrintTo(const TWindowOptionCase& c, std::ostream* out) { *out << c.name; }

// Changes the given bit only. For the word 6 and the bit 2, off gives 4 and on gives 6 again.
void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? word | bit : word & ~bit; }

class OptionsInOpenWindowTest : public OptionsInOpenWindow, public ::testing::WithParamInterface<TWindowOptionCase> {};

TEST_P(OptionsInOpenWindowTest, ShowsInTheOpenWindowOnOk) {
  const TWindowOptionCase& c = GetParam();
  // The order matters. The first pass fixes a known off state and lets a case measure it, the
  // second must differ from it, and the third shows that the window follows back as well.
  for (const bool on : {false, true, false}) {
    ConfirmOptions([&](TOptionsWorkingCopy& copy) { c.set(copy, on); }, false);
    // Repaints and relayouts that are posted rather than done directly get their turn before the
    // window is checked.
    uitest::RunEventLoop(20);
    c.expectShown(*this, on);
  }
}

// A new option needs only another entry here. Each setter must handle on and off without touching
// other fields or bits, since the same working copy holds all the options.
INSTANTIATE_TEST_SUITE_P(
    Options, OptionsInOpenWindowTest,
    ::testing::Values(
        TWindowOptionCase{"MeasurementUnit",
                          [](TOptionsWorkingCopy& copy, bool on) { copy.general.measurements = on ? 0 : 1; },
                          [](OptionsInOpenWindow& test, bool on) {
                            const TMeasureUnit unit = on ? TMeasureUnit::Centimeters : TMeasureUnit::Inches;
                            EXPECT_EQ(MeasurementUnit(), unit) << "the unit dialogs open with";
                            EXPECT_EQ(test.Form().Ruler->State().unit, unit) << "the ruler";
                          }},
        TWindowOptionCase{"SpellingUnderlines",
                          [](TOptionsWorkingCopy& copy, bool on) {
                            // Only this one bit is switched; the remaining spell check flags keep
                            // their values in both directions.
                            copy.general.spellCheckFlags = on ? copy.general.spellCheckFlags | 0x100
                                                              : copy.general.spellCheckFlags & ~0x100;
                          },
                          [](OptionsInOpenWindow&, bool on) { EXPECT_EQ(SpellMarkDisplay().shown, on); }},
        TWindowOptionCase{"NavigationToolInTheScrollBar",
                          [](TOptionsWorkingCopy& copy, bool on) {
                            SetBit(copy.general.flagsDOn, kGeneralOnNavigationTool, on);
                          },
                          [](OptionsInOpenWindow& test, bool on) {
                            TScrollBarEx* bar = test.Form().VScrollBar;
                            ASSERT_TRUE(bar->isVisible());
                            // The mask leaves out bits of enabledParts that are not scroll bar
                            // parts. With the option on the full set is required, otherwise just
                            // the default parts.
                            EXPECT_EQ(bar->enabledParts & TScrollBarEx::kAllParts,
                                      on ? TScrollBarEx::kAllParts : TScrollBarEx::kDefaultParts);
                          }},
        TWindowOptionCase{"CenteredPrintLayout",
                          [](TOptionsWorkingCopy& copy, bool on) {
                            SetBit(copy.general.flagsDOn, kGeneralOnCenteredPrintLayout, on);
                          },
                          [](OptionsInOpenWindow& self, bool on) {
                            // The off passes only record where the page lies. The loop starts with
                            // one, so the value is there when the on pass compares against it.
                            if (!on) {
                              self.leftWithOptionOff = self.PageLeft();
                              return;
                            }
                            const int32_t room = self.Form().DocArea.Rect().Width();
                            const int32_t width = self.doc->Layout().GetPageRect(*self.doc, 0).value_or(TRect{}).Width();
                            // A precondition of the next check: with more than 100 units to spare,
                            // centring puts over 50 to the left of the page, enough for the shift
                            // of 40 to be a fair demand.
                            ASSERT_GT(room, width + 100);
                            EXPECT_GT(self.PageLeft(), self.leftWithOptionOff + 40) << "the page moves to the middle";
                            // A centred page has its left edge at half the spare room, so twice
                            // that edge plus the width gives the room: 300 * 2 + 400 = 1000. The
                            // tolerance of 30 applies to the doubled value and so allows 15 at the
                            // edge.
                            EXPECT_NEAR(self.PageLeft() * 2 + width, room, 30);
                          }}),
    [](const ::testing::TestParamInfo<TWindowOptionCase>& info) { return std::string(info.param.name); });

// ---- The files written follow at once ------------------------------------------------------

std::string ReadFile(const fs::path& path) { return testsupport::ReadFileBytes(path); }

// Writes the document into the file in the format, as Save does.
void WriteTo(TDoc& doc, const fs::path& path, TDocFormat format) {
  // Returns void because ASSERT_TRUE requires it. A failed assertion leaves this helper only, not
  // the calling test.
  TDocSavingOptions options;
  options.format = format;
  options.fileName = path;
  ASSERT_TRUE(WriteDocument(doc, options).Ok()) << path;
}

// A 2 x 2 PNG as RTF picture data.
std::string PngPictureRtf() {
  // The picture is encoded in memory, so no image file is needed. Its goal size of 30 twips equals
  // 2 pixels at 96 per inch, 15 twips each.
  QImage image(2, 2, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // The data is hexadecimal, so a \bin in a saved file can only come from the writer and not from
  // the source document.
  return "{\\pict\\pngblip\\picw2\\pich2\\picwgoal30\\pichgoal30 " + png.toHex().toStdString() + "}";
}

// One combination of flags and the text that tells it apart in the saved file. The name serves as
// the test's suffix and as the name of that file.
struct TSaveOptionCase {
  const char* name;
  uint32_t loadSaveFlags;   // compact RTF, cursor position
  uint32_t generalOff;      // binary pictures
  const char* expected;     // in the saved RTF, or absent when written with '!' first
};

void PrintTo(const TSaveOptionCase& c, std::ostream* out) { *out << c.name; }

class SaveOptionsTest : public TProgramFixture, public ::testing::WithParamInterface<TSaveOptionCase> {};

TEST_P(SaveOptionsTest, ReachTheRtfWriterOnOk) {
  const TSaveOptionCase& c = GetParam();
  const TOptionsWorkingCopy original = CopyOptionRecords();
  ConfirmOptions(
      [&](TOptionsWorkingCopy& copy) {
        // Both bits are cleared before the case's own are set, so a case with 0 really runs with
        // both off instead of inheriting the defaults. Other flags stay as they were.
        copy.loadSave.flags = (copy.loadSave.flags & ~(kLoadSaveFlagCompactRtf | kLoadSaveFlagCaretPosition)) |
                              c.loadSaveFlags;
        // Mind the direction: despite the word's name, setting this bit is what the case expecting
        // \bin does, and leaving it clear goes with hexadecimal pictures.
        copy.general.flagsDOff = (copy.general.flagsDOff & ~kGeneralOffBinaryPictures) | c.generalOff;
      },
      false);
  // One document serves all the cases: an accented letter for the text encoding, a picture for the
  // binary data, and a second paragraph for the caret.
  ASSERT_TRUE(dispatcher->OpenPath(
      WriteDocument("saved.rtf", "caf\\'e9 one\\par second line " + PngPictureRtf() + "\\par")));
  TDoc* doc = ActiveDocument();
  ASSERT_NE(doc, nullptr);
  // Paragraphs count from 0, so this is the second one, matching the \dskparnr1 expected of the
  // saved position.
  doc->caret = TextPosAt(1, 3);
  const fs::path saved = testsupport::TempDir() / "options-apply" / (std::string(c.name) + ".rtf");
  WriteTo(*doc, saved, TDocFormat::Rtf);
  const std::string text = ReadFile(saved);
  const std::string_view expected = c.expected;
  // The mark is cut off before searching, so "!\bin" means that \bin must not occur anywhere in
  // the file.
  if (expected.starts_with('!')) {
    EXPECT_EQ(text.find(expected.substr(1)), std::string::npos) << text.substr(0, 2000);
  } else {
    EXPECT_NE(text.find(expected), std::string::npos) << text.substr(0, 2000);
  }
  // The option records outlive a single test, so the state from before the case is applied again.
  ConfirmOptions([&](TOptionsWorkingCopy& copy) { copy = original; }, false);
}

// The two picture cases differ in the binary bit alone, and both write compact RTF. The last case
// leaves out the paragraph number so that any saved position, whatever its value, fails it.
INSTANTIATE_TEST_SUITE_P(
    Options, SaveOptionsTest,
    ::testing::Values(TSaveOptionCase{"CompactRtfWritesEightBitText", kLoadSaveFlagCompactRtf, 0, "caf\xE9"},
                      TSaveOptionCase{"FullRtfEscapesEightBitText", 0, 0, "caf\\'e9"},
                      TSaveOptionCase{"BinaryPicturesWithCompactRtf", kLoadSaveFlagCompactRtf,
                                      kGeneralOffBinaryPictures, "\\bin"},
                      TSaveOptionCase{"HexPicturesWithoutBinary", kLoadSaveFlagCompactRtf, 0, "!\\bin"},
                      TSaveOptionCase{"CursorPositionSaved", kLoadSaveFlagCaretPosition, 0, "\\dskparnr1"},
                      TSaveOptionCase{"CursorPositionNotSaved", 0, 0, "!\\dskparnr"}),
    [](const ::testing::TestParamInfo<TSaveOptionCase>& info) { return std::string(info.param.name); });

TEST_F(TProgramFixture, SavedCursorPositionIsWhereTheReopenedDocumentStarts) {
  const TOptionsWorkingCopy original = CopyOptionRecords();
  for (const bool keep : {true, false}) {
    ConfirmOptions([keep](TOptionsWorkingCopy& copy) { SetBit(copy.loadSave.flags, kLoadSaveFlagCaretPosition, keep); },
                   false);
    // Each pass has its own file, so a position written by the first cannot show up in the second.
    const fs::path path = WriteDocument(keep ? "kept.rtf" : "not-kept.rtf", "first\\par second\\par");
    ASSERT_TRUE(dispatcher->OpenPath(path));
    TDoc* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr);
    // Neither number is 0, so a restored caret cannot be mistaken for the document's start.
    doc->caret = TextPosAt(1, 4);
    WriteTo(*doc, path, TDocFormat::Rtf);
    // The document must be closed before its path is opened again, so that the caret checked below
    // belongs to a newly loaded document.
    dispatcher->CloseDocument(*doc);
    ASSERT_TRUE(dispatcher->OpenPath(path));
    const TTextPos reopened = ActiveDocument()->caret;
    EXPECT_EQ(reopened.paragraph, keep ? 1 : 0) << keep;
    EXPECT_EQ(reopened.character, keep ? 4 : 0) << keep;
  }
  ConfirmOptions([&](TOptionsWorkingCopy& copy) { copy = original; }, false);
}

// The entry of the zip file as text.
std::string ZipEntry(const fs::path& file, const std::u16string& entry) {
  // The bytes are kept in a local that outlives the archive object, which is given a pointer into
  // them.
  const std::string bytes = ReadFile(file);
  TUnpackedZip zip(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), u"");
  const fs::path extracted = file.parent_path() / "entry.xml";
  // An entry that cannot be extracted gives an empty string, in which no search succeeds. A check
  // that some text is absent therefore needs a second one that other text is present, as the
  // anonymous document's has.
  if (zip.ExtractEntry(entry, extracted) != TZipExtractResult::Extracted) return {};
  return ReadFile(extracted);
}

TEST_F(TProgramFixture, TheUserNameIsTheAuthorOfNewDocumentsAndWhoSavedEveryFile) {
  const TOptionsWorkingCopy original = CopyOptionRecords();
  // Set before the document is created, because the name is expected as the author of a new
  // document.
  ConfirmOptions([](TOptionsWorkingCopy& copy) { copy.general.userName = u"Ana Example"; }, false);
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  TDoc* created = ActiveDocument();
  ASSERT_NE(created, nullptr);
  const fs::path folder = testsupport::TempDir() / "options-apply";
  fs::create_directories(folder);
  WriteTo(*created, folder / "new.rtf", TDocFormat::Rtf);
  const std::string rtf = ReadFile(folder / "new.rtf");
  EXPECT_NE(rtf.find("{\\author Ana Example}"), std::string::npos) << rtf.substr(0, 1500);
  EXPECT_NE(rtf.find("{\\operator Ana Example}"), std::string::npos);
  // The same document is written in a second format, so author and last saver must both reach the
  // package's core properties too.
  WriteTo(*created, folder / "new.docx", TDocFormat::Docx);
  const std::string core = ZipEntry(folder / "new.docx", u"docProps/core.xml");
  EXPECT_NE(core.find("<dc:creator>Ana Example</dc:creator>"), std::string::npos) << core;
  EXPECT_NE(core.find("<cp:lastModifiedBy>Ana Example</cp:lastModifiedBy>"), std::string::npos) << core;

  // A document that names no author still tells who saved it.
  ASSERT_TRUE(dispatcher->OpenPath(WriteDocument("anonymous.rtf", "No author.\\par")));
  TDoc* opened = ActiveDocument();
  ASSERT_NE(opened, nullptr);
  // Makes sure of the premise: the file has no \info group, so an author found later could only
  // have been added by the program.
  ASSERT_TRUE(opened->properties.author.empty());
  WriteTo(*opened, folder / "anonymous.docx", TDocFormat::Docx);
  const std::string anonymous = ZipEntry(folder / "anonymous.docx", u"docProps/core.xml");
  // Saving must not turn the user into the author of somebody else's document; only the name of
  // the last saver is written.
  EXPECT_EQ(anonymous.find("dc:creator"), std::string::npos) << anonymous;
  EXPECT_NE(anonymous.find("<cp:lastModifiedBy>Ana Example</cp:lastModifiedBy>"), std::string::npos) << anonymous;
  ConfirmOptions([&](TOptionsWorkingCopy& copy) { copy = original; }, false);
}

}  // namespace
