// The toolbar's font, size and style boxes and its Bold and Italic buttons show the format where
// the user works: at the caret wherever a click, a key, typing or another document puts it, and
// the selection's common format, nothing where it mixes values. A style chosen for an empty
// paragraph is the look of the text then typed there.

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <string>

#include <gtest/gtest.h>

#include "base/FormatProps.h"
#include "base/StyleSheet.h"
#include "commands/FontCommands.h"
#include "commands/WindowCommands.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Paragraph.h"
#include "tests/editor/MouseEvents.h"
#include "tests/program/ShownProgramFixture.h"

namespace {

constexpr int32_t kFontBox = 212100;
constexpr int32_t kSizeBox = 212200;
constexpr int32_t kStyleBox = 209050;

// A heading in 16-point bold Liberation Sans, a table cell in 12-point italic Liberation Serif and
// a body paragraph in 12-point Liberation Serif.
constexpr char kMixedDocument[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Liberation Sans;}}"
    "{\\stylesheet{\\s0\\snext0 Normal;}{\\s1\\sbasedon0\\snext0\\b\\f1\\fs32 heading 1;}}"
    "\\pard\\s1\\b\\f1\\fs32 Title\\par"
    "\\trowd\\cellx3000\\cellx6000\\pard\\plain\\intbl\\f0\\fs24\\i cell text\\cell two\\cell\\row"
    "\\pard\\plain\\f0\\fs24 Body text\\par}";
// Paragraph indexes in the document above. The table row takes 1 to 3, one more than its two
// cells, which puts the body text at 4.
constexpr int32_t kTitlePar = 0;
constexpr int32_t kCellPar = 1;
constexpr int32_t kBodyPar = 4;

// What the boxes and buttons show.
struct TShown {
  std::string font, size, style;
  uint8_t bold = 0, italic = 0;
};

// The helpers work on the document that doc points to, so a test that opens or activates another
// one must set doc before it clicks or reads text. Reading the boxes does not depend on doc: they
// show whatever the program has active.
class CaretFormatBoxes : public testsupport::TShownProgramFixture {
 protected:
  TDoc& OpenMixed(const std::string& name = "mixed.rtf") {
    TDoc& opened = OpenRtf(name, kMixedDocument);
    doc = &opened;
    // The tests send keys to the document window, and the boxes follow the caret there, so it gets
    // the focus before anything else happens.
    DocumentWindow()->setFocus();
    uitest::RunEventLoop(20);
    return opened;
  }
  // Lets the event loop run before reading, so callers need no wait of their own between an action
  // and the check.
  TShown Shown() {
    // The refresh comes with the idle pass, as in the program.
    uitest::RunEventLoop(30);
    return {BandItem<TCommandBarComboBox>(kFontBox)->Text(), BandItem<TCommandBarComboBox>(kSizeBox)->Text(),
            BandItem<TCommandBarComboBox>(kStyleBox)->Text(), BandItem<TCommandBarButton>(kCommandBold)->State(),
            BandItem<TCommandBarButton>(kCommandItalic)->State()};
  }
  // Turns a paragraph and character index into a point in the document's window and clicks there,
  // so the caret moves the way it does for a user.
  void Click(int32_t par, int32_t character) {
    testsupport::TMouseEvents mouse(*DocFormOf(*doc), *doc);
    mouse.Click(mouse.CharPoint(par, character));
    uitest::RunEventLoop(10);
  }
  void ExpectShown(const TShown& expected, const std::string& where) {
    const TShown shown = Shown();
    EXPECT_EQ(shown.font, expected.font) << where;
    EXPECT_EQ(shown.size, expected.size) << where;
    EXPECT_EQ(shown.style, expected.style) << where;
    EXPECT_EQ(shown.bold, expected.bold) << where << ": Bold";
    EXPECT_EQ(shown.italic, expected.italic) << where << ": Italic";
  }
  // The paragraph's text without its mark, and the look of its character.
  std::string TextOf(int32_t par) const {
    std::u16string text;
    doc->Par(par).BuildText(text);
    if (!text.empty()) text.pop_back();
    // Narrows each UTF-16 unit to one char, which keeps only ASCII text intact; the texts used
    // here are ASCII.
    return {text.begin(), text.end()};
  }
  TCharProps LookAt(int32_t par, int32_t character) const {
    TCharProps props{};
    CharPropsAt(doc->Par(par), character, props);
    return props;
  }
};

// RTF gives sizes in half-points: \fs32 shows as 16 and \fs24 as 12. The style stored as "heading
// 1" appears under its display name.
const TShown kHeading{"Liberation Sans", "16", "Heading 1", 1, 0};
const TShown kCell{"Liberation Serif", "12", "Normal", 0, 1};
const TShown kBody{"Liberation Serif", "12", "Normal", 0, 0};

TEST_F(CaretFormatBoxes, TheBoxesShowTheFormatWhereTheCaretIsClickedOrMovedByKeys) {
  OpenMixed();
  ExpectShown(kHeading, "at the start");
  Click(kCellPar, 3);
  ExpectShown(kCell, "clicked in the table cell");
  Click(kBodyPar, 2);
  ExpectShown(kBody, "clicked in the body text");
  Click(kTitlePar, 2);
  ExpectShown(kHeading, "clicked in the heading");
  // End goes to the end of the heading line, so the next Right crosses into the first table cell.
  Type(DocumentWindow(), Qt::Key_End);
  Type(DocumentWindow(), Qt::Key_Right);
  ExpectShown(kCell, "moved by a key into the cell");
  Type(DocumentWindow(), Qt::Key_End, Qt::ControlModifier);
  ExpectShown(kBody, "moved by a key to the end");
}

TEST_F(CaretFormatBoxes, TypingAndFormatKeysAtTheCaretShowInTheBoxes) {
  OpenMixed();
  Click(kCellPar, 4);
  QTest::keyClicks(DocumentWindow(), "more ");
  ExpectShown(kCell, "after typing in the cell");
  // Nothing is selected, so this changes only the format for text typed next. The cell's italic
  // stays on, hence both buttons are pressed.
  Type(DocumentWindow(), Qt::Key_B, Qt::ControlModifier);
  ExpectShown({"Liberation Serif", "12", "Normal", 1, 1}, "bold switched on at the caret");
  QTest::keyClicks(DocumentWindow(), "bold");
  ExpectShown({"Liberation Serif", "12", "Normal", 1, 1}, "after typing bold text");
  // "more " was typed at index 4 and fills 4 to 8, so "bold" fills 9 to 12 and index 10 lies
  // inside it.
  EXPECT_EQ(LookAt(kCellPar, 10)[cpBold], 1) << TextOf(kCellPar);
}

TEST_F(CaretFormatBoxes, ASelectionShowsItsCommonFormatAndNothingWhereItMixesValues) {
  OpenMixed();
  Click(kBodyPar, 0);
  Type(DocumentWindow(), Qt::Key_End, Qt::ShiftModifier);
  ExpectShown(kBody, "the body line selected");
  // The selection's fixed end stays at the start of the body text, so it now runs back over the
  // table to the heading and takes in both fonts, sizes and styles.
  Type(DocumentWindow(), Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
  const TShown mixed = Shown();
  EXPECT_EQ(mixed.font, "") << "two fonts";
  EXPECT_EQ(mixed.size, "") << "two sizes";
  EXPECT_EQ(mixed.style, "") << "two styles";
  // Only the pressed state is ruled out; which other state stands for mixed text is left open.
  EXPECT_NE(mixed.bold, 1) << "bold and regular text";
}

TEST_F(CaretFormatBoxes, AnotherDocumentShowsItsOwnFormatAtItsCaret) {
  OpenMixed("first.rtf");
  TDoc& first = *doc;
  Click(kBodyPar, 2);
  // Its text differs from the body text of the first document only in bold and italic, so those
  // two buttons tell which document the boxes follow.
  TDoc& second = OpenRtf("second.rtf", testsupport::Rtf("Plain {\\b\\i strong words}\\par"));
  doc = &second;
  DocumentWindow()->setFocus();
  Type(DocumentWindow(), Qt::Key_End, Qt::ControlModifier);
  ExpectShown({"Liberation Serif", "12", "Normal", 1, 1}, "the second document");
  ExecuteCommand(kCmdActivateDocumentFirst);
  uitest::RunEventLoop(20);
  // The command must really have switched documents before doc is pointed back at the first one.
  ASSERT_EQ(ActiveDocument(), &first);
  doc = &first;
  ExpectShown(kBody, "back in the first document");
}

TEST_F(CaretFormatBoxes, TextTypedIntoAnEmptyParagraphTakesTheStyleChosenForIt) {
  QWidget* window = DocumentWindow();
  QTest::keyClicks(window, "Title");
  Type(window, Qt::Key_Return);
  auto* box = BandItem<TCommandBarComboBox>(kStyleBox);
  box->setFocus();
  uitest::RunEventLoop(10);
  // With the shown name selected, the typed one replaces it and is not added to it.
  box->lineEdit()->selectAll();
  // Keys go to whichever widget holds the focus, as they would for a user, and not to the box by
  // assumption.
  QTest::keyClicks(QApplication::focusWidget(), "Heading 1");
  Type(QApplication::focusWidget(), Qt::Key_Return);
  // Return must also hand the focus back to the document, or the text typed below would not go
  // there in the program.
  ASSERT_EQ(QApplication::focusWidget(), window);
  const int32_t heading = doc->Styles().IndexOfDisplayName(u"Heading 1");
  // Guards the lookup below, which needs a valid index.
  ASSERT_GE(heading, 0);
  TCharProps style{};
  ResolveStyleFormats(doc->Styles()[heading], &style, nullptr);
  // A precondition of the test: if the style were not bold, bold text typed later would not show
  // that the style was applied.
  ASSERT_EQ(style[cpBold], 1) << "a heading that looks apart from body text";
  // The style holds its size in half-points and the box shows points, so 32 becomes "16".
  const std::string headingSize = std::to_string(style[cpSize] / 2);
  // Checked while the paragraph has no text yet, so the size can only come from the chosen style.
  EXPECT_EQ(Shown().size, headingSize) << "the empty heading";
  // The caret's own formatting goes on top of the style's.
  Type(window, Qt::Key_I, Qt::ControlModifier);
  QTest::keyClicks(window, "Big");
  ASSERT_EQ(TextOf(1), "Big");
  // The paragraph itself must carry the style; characters that merely look like a heading are not
  // enough.
  EXPECT_EQ(GetParProp(doc->Par(1).Format(), ppStyle), heading);
  // Character 1 is the "i" of "Big". Its size, font and bold must come from the style, and its
  // italic from the key pressed before typing.
  const TCharProps typed = LookAt(1, 1);
  EXPECT_EQ(typed[cpSize], style[cpSize]);
  EXPECT_EQ(typed[cpFont], style[cpFont]);
  EXPECT_EQ(typed[cpBold], 1);
  EXPECT_EQ(typed[cpItalic], 1);
  const TShown shown = Shown();
  EXPECT_EQ(shown.style, "Heading 1");
  EXPECT_EQ(shown.size, headingSize);
  EXPECT_EQ(shown.bold, 1);
  EXPECT_EQ(shown.italic, 1);
}

}  // namespace
