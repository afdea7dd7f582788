// AutoCorrect when the user presses Enter in a document window: the key goes through the hot
// keys to the paragraph-break insertion, which runs AutoCorrect on the paragraph it ended.

#include <QTest>

#include <string>

#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/HotKeys.h"
#include "document/model/AutoList.h"
#include "document/model/DocShell.h"
#include "document/model/ListQueries.h"
#include "document/model/RangeText.h"
#include "document/ops/UndoHistory.h"
#include "tests/commands/EditKeysWindowFixture.h"
#include "tests/support/InstalledLoader.h"

namespace {

class AutoCorrectEnterWindowTest : public EditKeysWindowTest {
 protected:
  // An empty document in its window, the keys typed and Enter pressed.
  TDoc& TypeAndEnter(const QString& keys) {
    TDoc& doc = NewDoc({{TContentBuilder().Mark()}});
    shell.active = &doc;
    QTest::keyClicks(Form(doc).Widget(), keys);
    QTest::keyClick(Form(doc).Widget(), Qt::Key_Return);
    return doc;
  }
  static std::u16string ParText(TDoc& doc, int32_t par) {
    TTextRange range;
    SetRangeInPar(range, par, 0, doc.Par(par).CharCount() - 1);
    return GetFragmentText(doc, range, 0);
  }

  testsupport::TInstalledLoader loader;  // the list gallery is read as RTF
};

TEST_F(AutoCorrectEnterWindowTest, EnterCorrectsTheWordBeforeItAndUndoGivesItBack) {
  TDoc& doc = TypeAndEnter("I saw teh");
  ASSERT_EQ(doc.ParCount(), 2);
  EXPECT_EQ(ParText(doc, 0), u"I saw the");
  EXPECT_EQ(doc.caret.paragraph, 1);
  doc.History().Undo();
  EXPECT_EQ(ParText(doc, 0), u"I saw teh");
  EXPECT_EQ(doc.ParCount(), 2);
}

// Ctrl+Z right after a correction keeps what was typed: Enter after it does not correct it
// again; the next word is corrected as usual.
TEST_F(AutoCorrectEnterWindowTest, AnUndoneCorrectionStaysUndoneForItsWord) {
  TDoc& doc = NewDoc({{TContentBuilder().Mark()}});
  shell.active = &doc;
  QWidget* window = Form(doc).Widget();
  QTest::keyClicks(window, "zz teh ");
  EXPECT_EQ(ParText(doc, 0), u"Zz the ");
  QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(ParText(doc, 0), u"Zz teh ");
  QTest::keyClick(window, Qt::Key_Return);
  ASSERT_EQ(doc.ParCount(), 2);
  EXPECT_EQ(ParText(doc, 0), u"Zz teh ");
  QTest::keyClicks(window, "i saw teh ");
  EXPECT_EQ(ParText(doc, 1), u"I saw the ");
}

TEST_F(AutoCorrectEnterWindowTest, EnterAfterAnAsteriskLineStartsABulletedList) {
  TDoc& doc = TypeAndEnter("* first");
  ASSERT_EQ(doc.ParCount(), 2);
  const TAutoList* list = ListOfPar(doc.Par(0));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->IsBulletLevel(0));
  EXPECT_EQ(ParText(doc, 0), u"First");
  EXPECT_EQ(ListOfPar(doc.Par(1)), list);
  EXPECT_EQ(doc.caret.paragraph, 1);
}

}  // namespace
