#include "commands/CommandMenus.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/ResourceMenus.h"
#include "base/ShellServices.h"
#include "commands/EditCommands.h"
#include "commands/EditReasons.h"
#include "commands/FileCommandHooks.h"
#include "commands/MenuAccelerators.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "formats/SavingCommands.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TypingMethods.h"

namespace {

QAction* AddItem(QMenu& menu, const QString& caption, int command) {
  QAction* item = menu.addAction(caption);
  item->setData(command);
  if (caption == QLatin1String("-")) item->setSeparator(true);
  return item;
}

// Items written as words: "-" a separator, "M" a hidden marker, "V" a visible marker, anything
// else a plain item with that caption.
void FillMenu(QMenu& menu, const std::string& items) {
  for (const QString& word : QString::fromStdString(items).split(u' ', Qt::SkipEmptyParts)) {
    if (word == QLatin1String("M") || word == QLatin1String("V")) {
      AddItem(menu, QStringLiteral("?"), 1300)->setVisible(word == QLatin1String("V"));
      continue;
    }
    AddItem(menu, word, word == QLatin1String("-") ? 0 : 1);
  }
}

std::string Words(const QMenu& menu) {
  std::string words;
  for (const QAction* item : menu.actions()) {
    if (!words.empty()) words += ' ';
    if (MenuItemCommand(item) == 1300) {
      words += item->isVisible() ? "V" : "M";
    } else {
      words += item->text().toStdString();
    }
  }
  return words;
}

class TFakeShellServices : public TShellServices {
 public:
  uint32_t FlagsDOff() const override { return flagsDOff; }
  uint32_t flagsDOff = 0;
};

class TFakeFileHooks : public TFileCommandHooks {
 public:
  std::vector<TDoc*> OpenDocuments() const override { return open; }
  std::vector<TDoc*> open;
};

// Notes whether the popup flag was set while its command ran.
class TFlagRecordingRange : public TRecordingRange {
 public:
  void Execute(int32_t id, const void* parameter) override {
    flagWhileRunning.push_back((ProgramStateFlags & kStateCommandFromPopupMenu) != 0);
    TRecordingRange::Execute(id, parameter);
  }
  std::vector<bool> flagWhileRunning;
};

class CommandMenus : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    m_previousFileHooks = SetFileCommandHooks(&fileHooks);
    SetShellServices(&shell);
    hooks.hotKeys = {{3840, {"Ctrl+Z"}}, {3360, {"Ctrl+V"}}, {90400, {"Ctrl+F12"}}, {180, {"Ctrl+S"}}};
    hooks.active = shown.doc.get();
    AddParagraphMark(*shown.doc);
  }
  void TearDown() override {
    SetShellServices(nullptr);
    SetFileCommandHooks(m_previousFileHooks);
    MenuUpdateHooks() = {};
    EditCommandState().overwrite = false;
    CommandTest::TearDown();
  }

  // The item after one update in a menu of the place.
  QAction* Updated(int command, TMenuPlace place, const QString& caption = QStringLiteral("?")) {
    menu.clear();
    QAction* item = AddItem(menu, caption, command);
    BindMenu(&menu, place);
    UpdateMenu(&menu);
    return item;
  }

  QMenu menu;
  TFakeShellServices shell;
  TFakeFileHooks fileHooks;
  TShownDocument shown;
  TTypingMethods typing;

 private:
  TFileCommandHooks* m_previousFileHooks = nullptr;
};

}  // namespace

TEST(MenuAccelerators, LettersAndRepairs) {
  struct TCase {
    const char* caption;
    QList<QChar> used;
    const char* accelerator;
    const char* repaired;
  };
  const TCase cases[] = {
      {"&Copy", {}, "C", "&Copy"},
      {"&Copy", {u'C'}, "C", "C&opy"},
      {"&Copy", {u'C', u'O'}, "C", "Co&py"},
      {"Copy", {u'C'}, "", "Copy"},                          // no letter of its own: nothing to repair
      {"Save && &Close", {u'C'}, "C", "&Save && Close"},   // "&&" stays a literal ampersand
      {"&& &A", {u'A'}, "A", "&& A"},                       // no free letter or digit
      {"&Undo\tCtrl+Z", {u'U', u'N', u'D', u'O'}, "U", "Undo\tCtrl+Z"},  // the key text is not scanned
      {"Page &2", {u'2'}, "2", "&Page 2"},
      {"Fish &&", {}, "", "Fish &&"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.caption);
    const QChar letter = MenuAccelerator(QString::fromUtf8(c.caption));
    EXPECT_EQ(letter.isNull() ? QString() : QString(letter), QString::fromUtf8(c.accelerator));
    EXPECT_EQ(RepairAccelerator(QString::fromUtf8(c.caption), c.used), QString::fromUtf8(c.repaired));
  }
}

TEST(MenuAccelerators, TheLaterItemMovesAndTheFirstTopLevelItemKeepsItsLetter) {
  QMenu edit;
  AddItem(edit, QStringLiteral("&Cut"), 0);  // a caption change gave Cut the letter C
  AddItem(edit, QStringLiteral("&Copy"), 0);
  AddItem(edit, QStringLiteral("&Paste"), 0);
  UpdateMenu(&edit);
  EXPECT_EQ(edit.actions()[0]->text(), "&Cut");
  EXPECT_EQ(edit.actions()[1]->text(), "C&opy");

  QMenuBar bar;
  bar.addAction(QStringLiteral("&File"));
  bar.addAction(QStringLiteral("&Format"));
  bar.addAction(QStringLiteral("&Frames"));
  UpdateMenu(&bar);
  EXPECT_EQ(bar.actions()[0]->text(), "&File");
  EXPECT_EQ(bar.actions()[1]->text(), "F&ormat");
  EXPECT_EQ(bar.actions()[2]->text(), "F&rames");
}

TEST(MenuSeparators, SpareSeparatorsGo) {
  struct TCase {
    const char* before;
    const char* after;
  };
  const TCase cases[] = {
      {"M - a - b", "M a - b"},      // only hidden markers before it
      {"a - M", "a M"},              // only hidden markers after it
      {"a - M - b", "a - M b"},      // the nearest non-marker before it is a separator
      {"a - - b", "a - b"},
      {"- a -", "a"},
      {"V - a", "V - a"},            // a visible marker is content
      {"M - M", "M M"},
      {"a - b", "a - b"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.before);
    QMenu menu;
    FillMenu(menu, c.before);
    RemoveSpareSeparators(&menu);
    EXPECT_EQ(Words(menu), c.after);
  }
}

TEST_F(CommandMenus, BindingAddsTheHotKeyOnceAndTheClickRunsTheCommandOnce) {
  QAction* save = AddItem(menu, QStringLiteral("&Save\tCtrl+Old"), 180);
  QAction* document = AddItem(menu, QStringLiteral("&1 Letter"), 90105);
  hooks.hotKeys[90105] = {"Ctrl+1"};
  QAction* own = AddItem(menu, QStringLiteral("Own"), 181);
  own->setProperty(kOwnClickProperty, true);
  QAction* plain = AddItem(menu, QStringLiteral("Plain\tx"), 0);
  BindMenu(&menu, TMenuPlace::MainMenu);
  BindMenu(&menu, TMenuPlace::MainMenu);
  EXPECT_EQ(save->text(), "&Save\tCtrl+S");
  EXPECT_EQ(document->text(), "&1 Letter");
  EXPECT_EQ(plain->text(), "Plain\tx");
  save->trigger();
  own->trigger();
  EXPECT_EQ(AllExecuted(), std::vector<int32_t>{180});
}

TEST_F(CommandMenus, APopupClickSetsTheFlagWhileItsCommandRuns) {
  TFlagRecordingRange file;
  TCommandRange* previous = SetCommandRange(TCommandRangeKind::File, &file);
  QMenu popup;
  QAction* inPopup = AddItem(popup, QStringLiteral("&Save"), 180);
  BindPopupMenu(&popup);
  QAction* inMain = AddItem(menu, QStringLiteral("&Save"), 180);
  BindMenu(&menu, TMenuPlace::MainMenu);
  inPopup->trigger();
  inMain->trigger();
  EXPECT_EQ(file.flagWhileRunning, (std::vector<bool>{true, false}));
  EXPECT_EQ(ProgramStateFlags & kStateCommandFromPopupMenu, 0u);
  SetCommandRange(TCommandRangeKind::File, previous);
}

TEST_F(CommandMenus, UpdatingSetsStateAndComputedCaptions) {
  TDoc& doc = *shown.doc;
  TDoc other;
  TDoc tableDoc;
  TTableBuilder(tableDoc).Grid("a|b");

  struct TCase {
    const char* name;
    std::function<void()> arrange;
    int command;
    TMenuPlace place;
    const char* caption;  // nullptr: not checked
    int enabled;          // -1 not checked
    int checked;
    int visible;
    int bold;
  };
  const TCase cases[] = {
      {"undo with nothing to undo", [&] { Range(TCommandRangeKind::Edit).reasons[3840] = kWhyNothingToPaste; }, 3840,
       TMenuPlace::MainMenu, "&Undo\tCtrl+Z", 0, -1, 1, -1},
      {"undo names the operation, ampersands doubled",
       [&] {
         TypeText(doc, u"x");
         doc.History().At(doc.History().Cursor()).nameIndex = unDragDrop;
       },
       3840, TMenuPlace::MainMenu, "&Undo Drag && Drop\tCtrl+Z", 1, -1, 1, -1},
      {"paste with rows on the clipboard and the caret in a table",
       [&] {
         hooks.active = &tableDoc;
         CommandManager().clipboardTableShape = 2;
       },
       3360, TMenuPlace::Popup, "Paste Cells\tCtrl+V", -1, -1, -1, -1},
      {"paste with rows and the caret outside a table",
       [&] { CommandManager().clipboardTableShape = 2; }, 3360, TMenuPlace::Popup, "Paste As New Rows\tCtrl+V", -1, -1,
       -1, -1},
      {"paste without table data", [&] { Range(TCommandRangeKind::Edit).reasons[3383] = kWhyNothingToPaste; }, 3360,
       TMenuPlace::Popup, "&Paste\tCtrl+V", -1, -1, -1, -1},
      {"a table paste that cannot run hides", [&] { Range(TCommandRangeKind::Edit).reasons[3382] = kWhyNothingToPaste; }, 3382,
       TMenuPlace::Popup, nullptr, 0, -1, 0, -1},
      {"side by side names the other document",
       [&] {
         fileHooks.open = {&other, &doc};
         MenuUpdateHooks().documentCaption = [&](const TDoc& d) {
           return &d == &other ? std::u16string(u"Smith & Co.rtf") : std::u16string(u"Active.rtf");
         };
       },
       90400, TMenuPlace::MainMenu, "View Side by Side With \"Smith && Co.rtf\"\tCtrl+F12", -1, -1, -1, -1},
      {"side by side with three documents", [&] { fileHooks.open = {&other, &doc, &tableDoc}; }, 90400,
       TMenuPlace::MainMenu, "View Side by Side With ...\tCtrl+F12", -1, -1, -1, -1},
      {"side by side while it is on", [&] { MenuUpdateHooks().sideBySide = [] { return true; }; }, 90400,
       TMenuPlace::MainMenu, "Close Side by Side\tCtrl+F12", -1, -1, -1, -1},
      {"insert mode checked while typing inserts", [] {}, 3720, TMenuPlace::MainMenu, nullptr, -1, 1, -1, -1},
      {"insert mode unchecked in overwrite mode", [] { EditCommandState().overwrite = true; }, 3720,
       TMenuPlace::MainMenu, nullptr, -1, 0, -1, -1},
      {"remove obsolete shows while missing files stay", [] {}, 340, TMenuPlace::MainMenu, nullptr, -1, -1, 1, -1},
      {"remove obsolete hides while they are pruned", [&] { shell.flagsDOff = kFlagsDOffDropMissingRecent; }, 345,
       TMenuPlace::Popup, nullptr, -1, -1, 0, -1},
      {"the default format is bold in a drop-down", [] { SavingOptions().defaultFormat = TDocFormat::Docx; }, 1002,
       TMenuPlace::Popup, nullptr, -1, -1, -1, 1},
      {"but not in the main menu", [] { SavingOptions().defaultFormat = TDocFormat::Docx; }, 1002,
       TMenuPlace::MainMenu, nullptr, -1, -1, -1, 0},
      {"another format is not bold", [] { SavingOptions().defaultFormat = TDocFormat::Docx; }, 1000,
       TMenuPlace::Popup, nullptr, -1, -1, -1, 0},
      {"list markers never show", [] {}, 1300, TMenuPlace::MainMenu, nullptr, -1, -1, 0, -1},
      {"one picture header", [] {}, 150200, TMenuPlace::Popup, "Pic&ture", -1, -1, -1, -1},
      {"the hidden Zorida Vuro offers to show", [] {}, 6400, TMenuPlace::MainMenu, "&Show", -1, -1, -1, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TScopedOptions<TSavingOptions> saving(SavingOptions());
    for (TRecordingRange& range : ranges) range.reasons.clear();
    fileHooks.open.clear();
    MenuUpdateHooks() = {};
    shell.flagsDOff = 0;
    EditCommandState().overwrite = false;
    CommandManager().clipboardTableShape = 255;
    hooks.active = &doc;
    c.arrange();
    QAction* item = Updated(c.command, c.place);
    if (c.caption) {
      EXPECT_EQ(item->text().toStdString(), c.caption);
    }
    if (c.enabled >= 0) {
      EXPECT_EQ(item->isEnabled(), c.enabled == 1);
    }
    if (c.checked >= 0) {
      EXPECT_EQ(item->isChecked(), c.checked == 1);
    }
    if (c.visible >= 0) {
      EXPECT_EQ(item->isVisible(), c.visible == 1);
    }
    if (c.bold >= 0) {
      EXPECT_EQ(item->font().bold(), c.bold == 1);
    }
  }
}
