/*
 * Checks that setting a paragraph's outline level also picks the style that goes with it, and that
 * the change can be undone and redone. A one-paragraph document is built, the level is set inside
 * a single history operation, and then the style name and the level are read back. Two of the
 * tests delete the target heading style first, so the level change itself has to bring the style
 * back, in one of them from a template supplied through the shell hooks.
 */
#include "document/ops/OutlineLevel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/StyleSheet.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocShell.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

struct TOutlineDoc {
  // One paragraph in the built-in style (0 Normal, 1..9 Heading n) with its outline level.
  explicit TOutlineDoc(int builtIn) {
    FillParagraphs(doc(), {{TContentBuilder().Text(u"Title").Mark()}});
    const int style = doc().Styles().IndexOfBuiltIn(builtIn);
    SetParProp(doc().Par(0).Format(), ppStyle, style);
    // Levels count from zero, so Heading n carries level n - 1: Heading 3 has level 2.
    SetParProp(doc().Par(0).Format(), ppOutlineLevel, builtIn == 0 ? kBodyTextLevel : builtIn - 1);
  }
  TDoc& doc() { return *shown.doc; }
  // Sets the level as one operation and checks that undo and redo toggle it exactly.
  void SetLevel(int32_t level) {
    const std::string before = DumpDocument(doc());
    TUndoHistory& history = doc().History();
    std::unique_ptr<TOperation> op = history.BeginOperation(0);
    SetOutlineLevel(doc(), 0, 0, level);
    history.PopOperation();
    history.CommitOperation(std::move(op));
    const std::string after = DumpDocument(doc());
    // Redo comes last so that the document is left with the new level in effect, which is the
    // state the callers inspect.
    history.Undo();
    EXPECT_EQ(DumpDocument(doc()), before);
    history.Redo();
    EXPECT_EQ(DumpDocument(doc()), after);
  }
  std::u16string StyleName() {
    return doc().Styles()[GetParProp(doc().Par(0).Format(), ppStyle)].Name;
  }
  TShownDocument shown;
};

}  // namespace

TEST(OutlineLevel, HeadingsMoveToTheirSiblingStyleAndBodyTextTakesNormal) {
  struct TCase {
    const char* name;
    int builtIn;
    int32_t level;
    std::u16string style;
    int32_t outline;
  };
  // From Heading 1, level 2 leads to Heading 3. The last case starts from Normal instead: the
  // level changes to 1, but the style stays Normal.
  const TCase cases[] = {
      {"heading down to its sibling", 1, 2, u"Heading 3", 2},
      {"heading to body text", 2, kBodyTextLevel, u"Normal", kBodyTextLevel},
      {"body text made a heading directly", 0, 1, u"Normal", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TOutlineDoc d(c.builtIn);
    d.SetLevel(c.level);
    EXPECT_EQ(d.StyleName(), c.style);
    EXPECT_EQ(OutlineLevelOf(d.doc(), 0), c.outline);
  }
}

TEST(OutlineLevel, AMissingHeadingStyleIsImported) {
  TOutlineDoc d(1);
  TStyleList& styles = d.doc().Styles();
  // The paragraph refers to its style by index. With Heading 1 ahead of Heading 3, deleting the
  // latter takes nothing away in front of that index.
  ASSERT_LT(styles.IndexOfBuiltIn(1), styles.IndexOfBuiltIn(3));
  styles.DeleteStyle(styles.IndexOfBuiltIn(3));
  // A negative index means that the style is not in the list.
  ASSERT_LT(styles.IndexOfBuiltIn(3), 0);
  d.SetLevel(2);
  EXPECT_GE(styles.IndexOfBuiltIn(3), 0);
  EXPECT_EQ(d.StyleName(), u"Heading 3");
  EXPECT_EQ(OutlineLevelOf(d.doc(), 0), 2);
}

TEST(OutlineLevel, AMissingHeadingStyleComesFromTheFormatsTemplateFirst) {
  struct TTemplateShell : TNullDocShellHooks {
    std::shared_ptr<TDoc> FormatTemplate(TDoc&) override { return formatTemplate; }
    std::shared_ptr<TDoc> formatTemplate = std::make_shared<TDoc>();
  } shell;
  TStyleList& templateStyles = shell.formatTemplate->Styles();
  // The size 41 marks the template's Heading 3, so finding it in the document later shows where
  // the imported style came from.
  templateStyles[templateStyles.IndexOfBuiltIn(3)].CharProps[cpSize] = 41;
  // The shell is a local object, so the previous hooks must be put back before the test returns,
  // or the installed pointer would dangle.
  TDocShellHooks* previous = SetDocShellHooks(&shell);
  TOutlineDoc d(1);
  TStyleList& styles = d.doc().Styles();
  styles.DeleteStyle(styles.IndexOfBuiltIn(3));
  d.SetLevel(2);
  EXPECT_EQ(d.StyleName(), u"Heading 3");
  TCharProps look;
  ResolveStyleFormats(styles[styles.IndexOfBuiltIn(3)], &look, nullptr);
  EXPECT_EQ(look[cpSize], 41);
  SetDocShellHooks(previous);
}
