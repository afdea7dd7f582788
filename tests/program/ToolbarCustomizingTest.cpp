// While Customize Toolbars is open the document takes no clicks and no keys, and the program does
// not close; once the dialog closes both work again.

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "commands/CustomizeToolbarsForm.h"
#include "tests/program/ShownProgramFixture.h"

namespace {

using ToolbarCustomizing = testsupport::TShownProgramFixture;

constexpr int32_t kCustomizeToolbars = 645;

std::u16string TextOf(const TDoc& doc) {
  std::u16string text;
  doc.Par(0).BuildText(text);
  text.pop_back();  // the paragraph's end
  return text;
}

TEST_F(ToolbarCustomizing, TheDocumentTakesNoInputAndTheProgramStaysOpenWhileToolbarsAreCustomised) {
  QTest::keyClicks(DocumentWindow(), QStringLiteral("abc"));
  uitest::RunEventLoop(10);
  ASSERT_EQ(TextOf(*doc), u"abc");
  // A double click on the typed word selects it; a typed character replaces the selection.
  const platform::TRect caret = DocFormOf(*doc)->InputCaretRect();
  const QPoint word(caret.left - 4, (caret.top + caret.bottom) / 2);
  const auto doubleClickTheWord = [&] {
    doc->Selection().SetRange(0, 3, 0, 3);
    QTest::mouseDClick(DocumentWindow(), Qt::LeftButton, Qt::NoModifier, word);
    uitest::RunEventLoop(10);
    return !doc->Selection().IsEmpty();
  };

  ExecuteCommand(kCustomizeToolbars);
  uitest::RunEventLoop(50);
  ASSERT_NE(CustomizeToolbarsForm(), nullptr);
  ASSERT_TRUE(CommandManager().ToolbarCustomizing());

  EXPECT_FALSE(doubleClickTheWord());
  QTest::keyClicks(DocumentWindow(), QStringLiteral("x"));
  Type(DocumentWindow(), Qt::Key_Backspace);
  EXPECT_EQ(TextOf(*doc), u"abc");

  // Closing the main window is refused and the document stays open.
  mainWindow->Window()->close();
  uitest::RunEventLoop(10);
  EXPECT_TRUE(mainWindow->Window()->isVisible());
  EXPECT_EQ(ActiveDocument(), doc);

  // Once the dialog has closed, the document is the user's again.
  CustomizeToolbarsForm()->close();
  uitest::RunEventLoop(50);
  ASSERT_FALSE(CommandManager().ToolbarCustomizing());
  DocumentWindow()->setFocus();
  EXPECT_TRUE(doubleClickTheWord());
  QTest::keyClicks(DocumentWindow(), QStringLiteral("x"));
  uitest::RunEventLoop(10);
  EXPECT_EQ(TextOf(*doc), u"x");
}

}  // namespace
