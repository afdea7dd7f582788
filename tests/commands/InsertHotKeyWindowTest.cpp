// Breaks and special characters as a user presses their hot keys in a document window: the key
// goes through the hot-key manager to the editing range, which hands it to the insertion
// commands; checked by the text, the caret and the undo step Ctrl+Z takes back.

#include <QApplication>
#include <QKeyEvent>

#include <string>

#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/HotKeys.h"
#include "document/model/DocShell.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "proofing/AutoCorrectTyping.h"
#include "tests/commands/EditKeysWindowFixture.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"

namespace {

// Opens a document in a real form window, so a key press reaches the caret of the same document
// whose text is then checked.
class InsertHotKeyWindowTest : public EditKeysWindowTest {
 protected:
  // An empty grid gives just the text paragraph. Otherwise the table rows come first, and
  // paragraph numbers count cells and row ends: with "a|b;c|d" the cell c is paragraph 3.
  TDoc& Shown(const std::string& grid, std::u16string_view text) {
    TDoc& doc = NewDoc({{TContentBuilder().Mark()}}, false);
    TTableBuilder builder(doc);
    if (!grid.empty()) builder.Grid(grid);
    builder.Text(text);
    Show(doc);
    shell.active = &doc;
    return doc;
  }

};

TEST_F(InsertHotKeyWindowTest, BreakAndCharacterKeysInsertAndUndoInOneStep) {
  testsupport::TScopedOptions options(AutocorrectSectionOptions());
  // With as-you-type correction off, a typed break or space cannot add a correction to the text or
  // to the undo step. The scoped options put the flag back afterwards.
  AutocorrectSectionOptions().flags &= ~acoAsYouType;
  // In the expected text $ ends a paragraph, | a cell and # a row, <n> is a control character by
  // its code, and ? stands for a character outside plain ASCII.
  struct TCase {
    const char* keys;
    int key;
    Qt::KeyboardModifiers modifiers;
    std::string grid;
    int32_t caretPar, caretChar;
    std::string text;
    int32_t caretParAfter;
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier, ctrl = Qt::ControlModifier;
  // In the last case the table splits before its second row: the break becomes paragraph 3 and an
  // empty paragraph 4 takes the caret.
  const TCase cases[] = {
      {"Enter", Qt::Key_Return, none, "", 0, 2, "he$ llo$", 1},
      {"Shift+Enter", Qt::Key_Return, shift, "", 0, 2, "he<7>llo$", 0},
      {"Ctrl+Enter", Qt::Key_Return, ctrl, "", 0, 2, "he$ <8>$ llo$", 2},
      {"Ctrl+Shift+Enter", Qt::Key_Return, ctrl | shift, "", 0, 2, "he$ <6>llo$", 1},
      {"Tab", Qt::Key_Tab, none, "", 0, 2, "he<9>llo$", 0},
      {"Ctrl+Shift+Space", Qt::Key_Space, ctrl | shift, "", 0, 2, "he<11>llo$", 0},
      {"Ctrl+Alt+Minus", Qt::Key_Minus, ctrl | Qt::AltModifier, "", 0, 2, "he?llo$", 0},
      {"Enter at the start of a table", Qt::Key_Return, none, "a|b", 0, 0, "$ a| b| # hello$", 0},
      {"Ctrl+Enter in a table", Qt::Key_Return, ctrl, "a|b;c|d", 3, 0, "a| b| # <8>$ $ c| d| # hello$", 4},
  };
  for (const TCase& c : cases) {
    TDoc& doc = Shown(c.grid, u"hello");
    const std::string before = ParTexts(doc);
    doc.Selection().Clear();
    SetTextPos(doc.caret, c.caretPar, c.caretChar);
    QTest::keyClick(Form(doc).Widget(), static_cast<Qt::Key>(c.key), c.modifiers);
    EXPECT_EQ(ParTexts(doc), c.text) << c.keys;
    EXPECT_EQ(doc.caret.paragraph, c.caretParAfter) << c.keys;
    // A single Ctrl+Z must bring back the whole text, so an insertion recorded as two undo steps
    // fails here.
    QTest::keyClick(Form(doc).Widget(), Qt::Key_Z, ctrl);
    EXPECT_EQ(ParTexts(doc), before) << c.keys << ": one Ctrl+Z";
  }
}

}  // namespace
