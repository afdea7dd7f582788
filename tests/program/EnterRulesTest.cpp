// Enter as the running program answers it: a paragraph typed after one whose style names another
// next style takes that style, and Enter in an empty list item ends the list.

#include <gtest/gtest.h>

#include <string>

#include "base/FormatProps.h"
#include "base/StyleSheet.h"
#include "commands/Command.h"
#include "commands/ListCommands.h"
#include "document/model/CaretAttributes.h"
#include "document/model/ParagraphQueries.h"
#include "tests/program/DocumentWindowFixture.h"

namespace {

using EnterRulesTest = testsupport::TDocumentWindowFixture;

// Each test opens an RTF body in the shown window, works it with real key presses, and then reads
// styles, list membership and text from the document model. The style names and links come from a
// small style sheet placed before the body, so the expected next style is known. The caret is
// moved to the document's end before Enter, because the rules tested here depend on where Enter is
// pressed.
std::string StyleName(const TPar& par) {
  const TStyle* style = GetParStyle(par);
  return style == nullptr ? "" : std::string(style->Name.begin(), style->Name.end());
}

// A list property of 0 means that the paragraph belongs to no list.
bool InList(const TPar& par) { return GetParProp(par.Format(), ppList) != 0; }

// Heading 1 is followed by style 0, Normal, while Quote names itself as its next style.
constexpr char kStyles[] =
    "{\\stylesheet{\\s0\\snext0 Normal;}{\\s1\\sbasedon0\\snext0\\b\\fs32 heading 1;}"
    "{\\s2\\sbasedon0\\snext2\\i Quote;}}";

TEST_F(EnterRulesTest, EnterAtTheEndOfAParagraphGivesTheNewOneItsStylesNextStyle) {
  struct TCase {
    const char* paragraph;
    const char* styled;
    const char* next;
  };
  const TCase cases[] = {
      {"\\pard\\s1\\b\\fs32 Title", "Heading 1", "Normal"},
      {"\\pard\\s2\\i Cited", "Quote", "Quote"},  // a style that follows itself
  };
  for (const TCase& c : cases) {
    TDoc& doc = Open(std::string(kStyles) + c.paragraph);
    ASSERT_EQ(StyleName(doc.Par(0)), c.styled);
    Key(doc, Qt::Key_End, Qt::ControlModifier);
    Key(doc, Qt::Key_Return);
    Type(doc, "Words");
    // Makes sure that a second paragraph exists before its style is read and the text is cut at
    // "|".
    ASSERT_EQ(doc.caret.paragraph, 1) << c.styled;
    EXPECT_EQ(StyleName(doc.Par(0)), c.styled);
    EXPECT_EQ(StyleName(doc.Par(1)), c.next) << "after " << c.styled;
    // For "Title|Words" the part from the first bar on is "|Words", so an extra paragraph would
    // show up here.
    EXPECT_EQ(Text(doc).substr(Text(doc).find('|')), "|Words");
  }
  // Body text after a heading loses the heading's bold.
  TDoc& doc = Open(std::string(kStyles) + cases[0].paragraph);
  Key(doc, Qt::Key_End, Qt::ControlModifier);
  Key(doc, Qt::Key_Return);
  Type(doc, "Body");
  TCharProps props;
  CharPropsAt(doc.Par(1), 1, props);
  EXPECT_NE(props[cpBold], 1);
}

TEST_F(EnterRulesTest, EnterInAnEmptyListItemEndsTheList) {
  TDoc& doc = Open("\\pard First");
  Key(doc, Qt::Key_End, Qt::ControlModifier);
  ExecuteCommand(kCommandBullets);
  ASSERT_TRUE(InList(doc.Par(0)));
  Key(doc, Qt::Key_Return);
  ASSERT_EQ(doc.caret.paragraph, 1) << Text(doc);
  EXPECT_TRUE(InList(doc.Par(1))) << "Enter after a filled item starts the next item";
  // The item is still empty, so this Enter ends the list instead of adding another item.
  Key(doc, Qt::Key_Return);
  Type(doc, "After");
  EXPECT_TRUE(InList(doc.Par(0)));
  // Checks every paragraph after the first, so it does not matter whether ending the list reuses
  // the empty item or adds a paragraph.
  for (int32_t par = 1; par < doc.ParCount(); ++par) EXPECT_FALSE(InList(doc.Par(par))) << "paragraph " << par;
  EXPECT_EQ(Text(doc).substr(Text(doc).rfind('|')), "|After");
}

}  // namespace
