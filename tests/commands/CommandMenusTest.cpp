/*
 * Checks how menu items are bound to commands and how an update sets their accelerators,
 * separators, captions and enabled, checked, visible and bold state. The plain tests drive small
 * menus directly. The CommandMenus fixture installs fake hooks for the shell, files and editing,
 * and its Updated helper binds a one-item menu and then updates it, in that order, because the
 * place given at binding changes what the update does. The long table of cases works on
 * process-wide state and shared documents, so its loop restores a base state before a case
 * arranges its own.
 */
#include "commands/CommandMenus.h"

#include <QAction>
#include <QFont>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "base/LangManager.h"
#include "base/ProgramOptions.h"
#include "base/ResourceMenus.h"
#include "base/ShellServices.h"
#include "commands/EditCommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/EditReasons.h"
#include "commands/FileCommandHooks.h"
#include "commands/MenuAccelerators.h"
#include "document/model/AutoList.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Section.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "formats/SavingCommands.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TypingMethods.h"

namespace {

// The command number travels in the action's data, and 0 stands for an item without a command. A
// "-" item becomes a separator but keeps "-" as its text, which is what lets Words print it back.
QAction* AddItem(QMenu& menu, const QString& caption, int command) {
  QAction* item = menu.addAction(caption);
  item->setData(command);
  if (caption == QLatin1String("-")) item->setSeparator(true);
  return item;
}

// Items written as words: "-" a separator, "M" a hidden marker, "V" a visible marker, anything
// else a plain item with that caption.
void FillMenu(QMenu& menu, const std::string& items) {
  // Words are split at spaces, so a caption in this notation cannot contain one. Empty parts are
  // skipped, so an empty string gives an empty menu.
  for (const QString& word : QString::fromStdString(items).split(u' ', Qt::SkipEmptyParts)) {
    if (word == QLatin1String("M") || word == QLatin1String("V")) {
      // Both kinds of marker carry command 1300 and differ in visibility alone. Their "?" caption
      // is a filler that Words does not print.
      AddItem(menu, QStringLiteral("?"), 1300)->setVisible(word == QLatin1String("V"));
      continue;
    }
    AddItem(menu, word, word == QLatin1String("-") ? 0 : 1);
  }
}

// The inverse of FillMenu: it turns a menu back into the same notation, with single spaces and
// none at the ends, so a result can be compared with a literal.
std::string Words(const QMenu& menu) {
  std::string words;
  for (const QAction* item : menu.actions()) {
    if (!words.empty()) words += ' ';
    // The command number is tested before the text, and visibility is looked at for markers only.
    // A separator that was merely hidden would still print as "-", so an expected string without
    // it proves that the action left the menu.
    if (MenuItemCommand(item) == 1300) {
      words += item->isVisible() ? "V" : "M";
    } else {
      words += item->text().toStdString();
    }
  }
  return words;
}

class TFakeShellServices : public TNullShellServices {
 public:
  uint32_t FlagsDOff() const override { return flagsDOff; }
  uint32_t flagsDOff = 0;
};

// Both answers start as false, so assigning a fresh object clears them while the installed hook
// pointer stays valid.
class TFakeEditHooks : public TEditCommandHooks {
 public:
  bool HasSearchHistory() const override { return searchHistory; }
  bool HasSavedSearches() const override { return savedSearches; }
  bool searchHistory = false;
  bool savedSearches = false;
};

// A document read from RTF by the program's loader, with the selection given as paragraph and
// character positions (none: the caret at the start).
std::unique_ptr<TDoc> RtfDocument(const std::string& rtf) {
  // A named local rather than a temporary, so that it is still alive when Load runs below.
  testsupport::TInstalledLoader loader;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  // The bytes belong to the caller's string, which outlives this call, so the pointer stays good
  // through Load. The size leaves out the string's terminating zero.
  InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(rtf.data()), static_cast<int32_t>(rtf.size()));
  // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be used
  // in a function that returns one. A failed load is reported, and the caller still gets a
  // document to work with.
  EXPECT_TRUE(doc->Load(options));
  return doc;
}

// The end position is exclusive: 0, 0, 0, 3 takes in the three characters at 0, 1 and 2. Clearing
// the flag marks lists gathered for an earlier selection as out of date; otherwise an update could
// count the objects of the previous case.
void Select(TDoc& doc, int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
  doc.Selection().SetRange(startPar, startChar, endPar, endChar);
  doc.Flags().Clear(TDocFlag::SelectionListsValid);
}

void PutCaret(TDoc& doc, int32_t par, int32_t character) {
  // The range goes first, since a selection left from an earlier case would otherwise remain
  // beside the new caret.
  doc.Selection().Clear();
  SetTextPos(doc.caret, par, character);
  doc.Flags().Clear(TDocFlag::SelectionListsValid);
}

class TFakeFileHooks : public TFileCommandHooks {
 public:
  std::vector<TDoc*> OpenDocuments() const override { return open; }
  // Plain pointers to documents owned by the test. The active document has to be listed here too
  // if it is to count as open.
  std::vector<TDoc*> open;
};

// Notes whether the popup flag was set while its command ran.
class TFlagRecordingRange : public TRecordingRange {
 public:
  void Execute(int32_t id, const void* parameter) override {
    // Sampled inside Execute, since the bit is expected to be gone again by the time the click
    // returns.
    flagWhileRunning.push_back((ProgramStateFlags & kStateCommandFromPopupMenu) != 0);
    TRecordingRange::Execute(id, parameter);
  }
  std::vector<bool> flagWhileRunning;
};

// Fixture that swaps in the fakes around each test. The hooks are process-wide pointers to members
// of this object, so what SetUp installs must be taken out again in TearDown, before the members
// are destroyed.
class CommandMenus : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The setters hand back the hooks that were installed before, and TearDown puts those back.
    // The shell services have no saved value and go back to null.
    m_previousFileHooks = SetFileCommandHooks(&fileHooks);
    m_previousEditHooks = SetEditCommandHooks(&editHooks);
    SetShellServices(&shell);
    // Keys by command number. The tails of the expected captions come from here: command 90400,
    // for example, ends in a tab and "Ctrl+F12".
    hooks.hotKeys = {{3840, {"Ctrl+Z"}}, {3360, {"Ctrl+V"}}, {90400, {"Ctrl+F12"}}, {180, {"Ctrl+S"}}};
    // This document is the active one unless a test switches to another, and it gets a paragraph
    // mark before any test types into it.
    hooks.active = shown.doc.get();
    AddParagraphMark(*shown.doc);
  }
  void TearDown() override {
    SetShellServices(nullptr);
    SetFileCommandHooks(m_previousFileHooks);
    SetEditCommandHooks(m_previousEditHooks);
    // Drops the callbacks a test has set. Some capture local variables of the test by reference,
    // and those are gone by now, so a later call through them would read dead objects.
    MenuUpdateHooks() = {};
    EditCommandState().overwrite = false;
    CommandTest::TearDown();
  }

  // The item after one update in a menu of the place.
  QAction* Updated(int command, TMenuPlace place, const QString& caption = QStringLiteral("?")) {
    // Clearing deletes the actions the menu owns, so an item returned by an earlier call must not
    // be used after the next one.
    menu.clear();
    QAction* item = AddItem(menu, caption, command);
    // The place is handed over here and not to UpdateMenu, so the binding has to come first.
    // Command 1002 shows the effect: the same default format is bold in a popup and not in the
    // main menu.
    BindMenu(&menu, place);
    UpdateMenu(&menu);
    return item;
  }

  QMenu menu;
  TFakeShellServices shell;
  TFakeFileHooks fileHooks;
  TFakeEditHooks editHooks;
  TShownDocument shown;
  TTypingMethods typing;

 private:
  TFileCommandHooks* m_previousFileHooks = nullptr;
  TEditCommandHooks* m_previousEditHooks = nullptr;
};

}  // namespace

// RepairAccelerator leaves a caption alone while its letter is free. Otherwise the mark moves to
// the first letter or digit not in use, and if there is none it is dropped. Case does not matter:
// with C and O taken, "&Copy" skips both the "C" and the small "o" and becomes "Co&py".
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
    // A caption without an accelerator yields a null QChar. It is turned into an empty string by
    // hand, because a QString built from a null QChar has length one and would not equal "".
    EXPECT_EQ(letter.isNull() ? QString() : QString(letter), QString::fromUtf8(c.accelerator));
    EXPECT_EQ(RepairAccelerator(QString::fromUtf8(c.caption), c.used), QString::fromUtf8(c.repaired));
  }
}

// Letters are given out from first to last. In the bar File takes F, Format moves on to O, and
// Frames finds F taken and settles on R. In the Edit menu Copy yields to Cut in the same way, and
// Paste has no clash.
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

// A separator stays only if it has content on both sides and does not directly follow another one,
// with hidden markers skipped in the search. In "a - M - b" the first separator has a before it
// and stays; looking back from the second, M is skipped and the first separator is found, so the
// second goes.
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

// Binds the same menu twice to show that repeating it is harmless: the key text is not appended
// again and a click does not run the command twice.
TEST_F(CommandMenus, BindingAddsTheHotKeyOnceAndTheClickRunsTheCommandOnce) {
  QAction* save = AddItem(menu, QStringLiteral("&Save\tCtrl+Old"), 180);
  QAction* document = AddItem(menu, QStringLiteral("&1 Letter"), 90105);
  // A key is registered for this command on purpose, yet the caption is expected to stay "&1
  // Letter", so binding must leave the key off this item.
  hooks.hotKeys[90105] = {"Ctrl+1"};
  QAction* own = AddItem(menu, QStringLiteral("Own"), 181);
  // The property tells binding that the item handles its own click. Command 181 must therefore be
  // missing from the executed list, even though the item carries its number.
  own->setProperty(kOwnClickProperty, true);
  // With command 0 there is no key to look up, so the text after the tab has to survive, while the
  // save item's old "Ctrl+Old" is replaced by the registered key.
  QAction* plain = AddItem(menu, QStringLiteral("Plain\tx"), 0);
  BindMenu(&menu, TMenuPlace::MainMenu);
  BindMenu(&menu, TMenuPlace::MainMenu);
  EXPECT_EQ(save->text(), "&Save\tCtrl+S");
  EXPECT_EQ(document->text(), "&1 Letter");
  EXPECT_EQ(plain->text(), "Plain\tx");
  save->trigger();
  own->trigger();
  // A single 180 covers two rules at once: a second connection from the second binding would give
  // 180 twice, and a click bound for the own item would add 181.
  EXPECT_EQ(AllExecuted(), std::vector<int32_t>{180});
}

TEST_F(CommandMenus, APopupClickSetsTheFlagWhileItsCommandRuns) {
  TFlagRecordingRange file;
  // The recorder is a local object, so the previous range must be put back at the end of the test,
  // before the recorder goes out of scope.
  TCommandRange* previous = SetCommandRange(TCommandRangeKind::File, &file);
  QMenu popup;
  QAction* inPopup = AddItem(popup, QStringLiteral("&Save"), 180);
  // Both menus hold the same command, and they differ only in how they are bound. The flag must
  // thus come from the binding and not from the command.
  BindPopupMenu(&popup);
  QAction* inMain = AddItem(menu, QStringLiteral("&Save"), 180);
  BindMenu(&menu, TMenuPlace::MainMenu);
  inPopup->trigger();
  inMain->trigger();
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(file.flagWhileRunning, (std::vector<bool>{true, false}));
  EXPECT_EQ(ProgramStateFlags & kStateCommandFromPopupMenu, 0u);
  SetCommandRange(TCommandRangeKind::File, previous);
}

// A row names a command and a place, arranges the state it needs and lists what the item must look
// like after one update. The documents are built once and shared by the rows, so a change that the
// loop does not undo is still there for later rows.
TEST_F(CommandMenus, UpdatingSetsStateAndComputedCaptions) {
  TDoc& doc = *shown.doc;
  // Stays empty; it serves as a second open document, told apart by its address.
  TDoc other;
  TDoc tableDoc;
  // One row with two cells. Rows below use paragraph 0 as the first cell and paragraph 1 as the
  // second, and extend a selection into paragraph 2 to cover the whole table.
  TTableBuilder(tableDoc).Grid("a|b");
  TDoc spaced;
  TTableBuilder(spaced).Text(u"a");
  TDoc listed;
  TTableBuilder(listed).Text(u"a");
  listed.AutoLists().push_back(CreateAutoList());
  // A reference to the list object itself, so that rows can switch its flags between outline and
  // single-level without touching the paragraph.
  TAutoList& list = *listed.AutoLists().back();
  // The paragraph is tied to its list by the handle stored as a property, not by a pointer.
  SetParProp(listed.Par(0).Format(), ppList, static_cast<int32_t>(list.Handle()));
  // Three pictures in one paragraph.
  TDoc pictures;
  std::vector<TShape*> shapes;
  for (int i = 0; i < 3; ++i) {
    shapes.push_back(new TShape);
    pictures.AddShape(shapes.back());
  }
  TContentBuilder pictureContent;
  // Each picture is one token that holds the shape's handle and takes one character position,
  // which is why selecting characters 0 to 3 covers three pictures.
  for (TShape* shape : shapes) pictureContent.Token(ttShape, static_cast<int32_t>(shape->Handle()));
  FillParagraphs(pictures, {{pictureContent.Mark()}});
  // Two footnotes and an endnote in the main text.
  const std::unique_ptr<TDoc> notes = RtfDocument(
      "{\\rtf1\\ansi\\pard A{\\super\\chftn{\\footnote\\pard{\\super\\chftn} one}} "
      "B{\\super\\chftn{\\footnote\\pard{\\super\\chftn} two}} "
      "C{\\super\\chftn{\\footnote\\ftnalt\\pard{\\super\\chftn} three}}\\par}");
  int32_t firstFootnotePar = 0;
  // Footnote text lives in paragraphs of its own within the same document, so its first paragraph
  // is searched for by story. The bound is tested first, so StoryOfPar is not asked about a
  // paragraph past the end.
  while (firstFootnotePar < notes->ParCount() && notes->StoryOfPar(firstFootnotePar) != TStory::Footnotes)
    ++firstFootnotePar;
  // "x" in a bookmark at 0, the PAGEREF field's result at 2, STYLEREF at 4, SYMBOL at 6 and two
  // hyperlinks at 8 and 10.
  const std::unique_ptr<TDoc> fields = RtfDocument(
      "{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s1 heading 1;}}\\pard"
      "{\\*\\bkmkstart Here}x{\\*\\bkmkend Here} {\\field{\\*\\fldinst PAGEREF Here}{\\fldrslt 1}} "
      "{\\field{\\*\\fldinst STYLEREF \"heading 1\"}{\\fldrslt x}} {\\field{\\*\\fldinst SYMBOL 65}{\\fldrslt A}} "
      "{\\field{\\*\\fldinst HYPERLINK \"http://a.example/\"}{\\fldrslt a}} "
      "{\\field{\\*\\fldinst HYPERLINK \"http://b.example/\"}{\\fldrslt b}}\\par}");
  // Two paragraphs with an outline level and one without. Selecting from the first into the second
  // therefore counts two headings.
  const std::unique_ptr<TDoc> headings = RtfDocument(
      "{\\rtf1\\ansi\\pard\\outlinelevel0 One\\par\\pard\\outlinelevel1 Two\\par\\pard Body\\par}");
  // The \sect ends the first section, so paragraph 0 holds the section break that a row below
  // looks up.
  const std::unique_ptr<TDoc> sections = RtfDocument("{\\rtf1\\ansi\\pard a\\sect\\pard b\\par}");
  // Makes a document the active one and marks its selection lists as out of date. It does not move
  // the caret, and the loop resets the caret only in spaced and tableDoc, so a row on another
  // document that depends on the selection has to set it itself.
  const auto activate = [&](TDoc& target) {
    hooks.active = &target;
    target.Flags().Clear(TDocFlag::SelectionListsValid);
  };

  struct TCase {
    const char* name;
    // Runs after the loop's resets, so a row states only what differs from the base state. The
    // lambdas hold references to the documents above and must not outlive this test.
    std::function<void()> arrange;
    int command;
    TMenuPlace place;
    // The numbers that close a row are enabled, checked, visible and bold, in that order: 1
    // expects yes and 0 expects no. So "0, -1, 1, -1" means disabled but still visible.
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
         // Typing creates an undo record, which is then renamed to an operation with an ampersand
         // in its name. The caption must double it, since a single one would mark an accelerator.
         // The typed "x" stays in the document for the rows that follow.
         TypeText(doc, u"x");
         doc.History().At(doc.History().Cursor()).nameIndex = unDragDrop;
       },
       3840, TMenuPlace::MainMenu, "&Undo Drag && Drop\tCtrl+Z", 1, -1, 1, -1},
      {"paste with rows on the clipboard and the caret in a table",
       [&] {
         // The clipboard shape is 2 in this row and the next, and only the active document
         // differs. The caret's place alone thus decides between "Paste Cells" and "Paste As New
         // Rows".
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
         // The active document is in the list as well, so the update has to skip it to find its
         // partner. The callback gives the two different captions, so picking the wrong one would
         // show up as "Active.rtf".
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
      {"three selected pictures counted", [&] { activate(pictures); Select(pictures, 0, 0, 0, 3); }, 150200,
       TMenuPlace::Popup, "Pic&tures (3)", -1, -1, -1, -1},
      {"two selected footnotes", [&] { activate(*notes); Select(*notes, 0, 0, 0, notes->Par(0).CharCount()); },
       5063, TMenuPlace::Popup, "&Delete Footnotes", -1, -1, -1, -1},
      {"one selected endnote", [&] { activate(*notes); Select(*notes, 0, 0, 0, notes->Par(0).CharCount()); }, 5064,
       TMenuPlace::Popup, "&Delete Endnote", -1, -1, -1, -1},
      {"converting endnotes counts the endnotes",
       [&] { activate(*notes); Select(*notes, 0, 0, 0, notes->Par(0).CharCount()); }, 5057, TMenuPlace::Popup,
       "&Convert To Footnote", -1, -1, -1, -1},
      {"footnotes and endnotes header", [&] { activate(*notes); Select(*notes, 0, 0, 0, notes->Par(0).CharCount()); },
       150226, TMenuPlace::Popup, "&Footnotes (2) && Endnotes (1)", -1, -1, -1, -1},
      {"footnotes header", [&] { activate(*notes); Select(*notes, 0, 0, 0, notes->Par(0).CharCount()); }, 150224,
       TMenuPlace::Popup, "&Footnotes (2)", -1, -1, -1, -1},
      {"go to the reference from a footnote", [&] { activate(*notes); PutCaret(*notes, firstFootnotePar, 1); }, 5075,
       TMenuPlace::Popup, "&Go To Footnote Reference", -1, -1, -1, -1},
      {"go to the footnote from the text", [&] { activate(*notes); PutCaret(*notes, 0, 0); }, 5075, TMenuPlace::Popup,
       "&Go To Footnote", -1, -1, -1, -1},
      {"one field names its type and bookmark", [&] { activate(*fields); Select(*fields, 0, 2, 0, 3); }, 150220,
       TMenuPlace::Popup, "&Field (Page Reference - \"Here\")", -1, -1, -1, -1},
      {"several fields name the first and count", [&] { activate(*fields); Select(*fields, 0, 2, 0, 5); }, 150220,
       TMenuPlace::Popup, "&Fields (Page Reference - \"Here\") (2)", -1, -1, -1, -1},
      {"a STYLEREF field names its style", [&] { activate(*fields); Select(*fields, 0, 4, 0, 5); }, 150220,
       TMenuPlace::Popup, "&Field (Style Reference - \"Heading 1\")", -1, -1, -1, -1},
      {"a PAGEREF field can be updated", [&] { activate(*fields); Select(*fields, 0, 2, 0, 3); }, 4900,
       TMenuPlace::Popup, nullptr, -1, -1, 1, -1},
      {"a SYMBOL field has no properties to modify", [&] { activate(*fields); Select(*fields, 0, 6, 0, 7); }, 4930,
       TMenuPlace::Popup, nullptr, -1, -1, 0, -1},
      {"hyperlinks counted", [&] { activate(*fields); Select(*fields, 0, 8, 0, 11); }, 150222, TMenuPlace::Popup,
       "&Hyperlinks (2)", -1, -1, -1, -1},
      {"bookmarks to browse", [&] { activate(*fields); }, 4511, TMenuPlace::Popup, nullptr, -1, -1, 1, -1},
      {"no bookmarks to browse", [] {}, 4510, TMenuPlace::Popup, nullptr, -1, -1, 0, -1},
      {"headings counted", [&] { activate(*headings); Select(*headings, 0, 0, 1, 2); }, 150350, TMenuPlace::Popup,
       "Headings (2)", -1, -1, -1, -1},
      {"a heading at the caret", [&] { activate(*headings); PutCaret(*headings, 0, 0); }, 150350, TMenuPlace::Popup,
       "Heading", -1, -1, -1, -1},
      {"space before to remove", [&] { activate(spaced); SetParProp(spaced.Par(0).Format(), ppSpaceBefore, 240); },
       9240, TMenuPlace::Popup, "Remove Spacing &Before", -1, -1, -1, -1},
      {"space after to add", [&] { activate(spaced); SetParProp(spaced.Par(0).Format(), ppSpaceBefore, 240); }, 9243,
       TMenuPlace::Popup, "Add Spacing &After", -1, -1, -1, -1},
      {"before and after hides while only one is set",
       [&] { activate(spaced); SetParProp(spaced.Par(0).Format(), ppSpaceBefore, 240); }, 9246, TMenuPlace::Popup,
       nullptr, -1, -1, 0, -1},
      {"before and after both to remove",
       [&] {
         // The combined item appears when both values agree. With 240 before and 0 after, as in
         // the rows above, it hides and the two single items take over.
         activate(spaced);
         SetParProp(spaced.Par(0).Format(), ppSpaceBefore, 240);
         SetParProp(spaced.Par(0).Format(), ppSpaceAfter, 240);
       },
       9246, TMenuPlace::Popup, "Remove &Spacing Before && After", -1, -1, 1, -1},
      {"an outline list", [&] { activate(listed); list.flags = 0; }, 150210, TMenuPlace::Popup, "Bulleted Outline &List",
       -1, -1, -1, -1},
      {"a single-level list", [&] { activate(listed); list.flags = TAutoList::kSingleLevelFlag; }, 150211,
       TMenuPlace::Popup, "Numbered &List", -1, -1, -1, -1},
      {"the section break's kind checked",
       [&] {
         activate(*sections);
         // The break's format belongs to the section record found through the handle. The loop
         // does not reset it, so the next row still sees EvenPage when it expects 15651 to be
         // unchecked.
         SectionHandles().Lookup(sections->Par(0).GetSectionBreak())->format.breakType = TSectionBreak::EvenPage;
       },
       15652, TMenuPlace::Popup, nullptr, -1, 1, -1, -1},
      {"another kind unchecked", [&] { activate(*sections); }, 15651, TMenuPlace::Popup, nullptr, -1, 0, -1, -1},
      {"the cell's alignment checked",
       [&] {
         activate(tableDoc);
         // The command stands for a pair: the cell's vertical alignment together with its
         // paragraph's alignment. Both are set to match here, and the loop sets both back to 0.
         RowProps(tableDoc, 0)->format.cells[0].verticalAlignment = 1;
         SetParProp(tableDoc.Par(0).Format(), ppAlignment, 2);
       },
       16125, TMenuPlace::Popup, nullptr, -1, 1, -1, -1},
      {"mixed cells check nothing",
       [&] {
         activate(tableDoc);
         RowProps(tableDoc, 0)->format.cells[0].verticalAlignment = 1;
         SetParProp(tableDoc.Par(0).Format(), ppAlignment, 2);
         // The selection now reaches the second cell, whose alignments were left alone. The two
         // cells differ, so 16125 must be unchecked although the first cell still matches it.
         Select(tableDoc, 0, 0, 1, 1);
       },
       16125, TMenuPlace::Popup, nullptr, -1, 0, -1, -1},
      {"delete cells at a caret in a table", [&] { activate(tableDoc); }, 16150, TMenuPlace::Popup, "Delete Cells...",
       -1, -1, -1, -1},
      {"the whole table selected", [&] { activate(tableDoc); Select(tableDoc, 0, 0, 2, 1); }, 16150,
       TMenuPlace::Popup, "Delete Table", -1, -1, -1, -1},
      {"insert a table outside one", [] {}, 16150, TMenuPlace::Popup, "Insert Table", -1, -1, -1, -1},
      {"convert selected text", [&] { activate(spaced); Select(spaced, 0, 0, 0, 1); }, 16150, TMenuPlace::Popup,
       "Convert Text to Table", -1, -1, -1, -1},
      {"thesaurus hides while it cannot run", [&] { Range(TCommandRangeKind::File).reasons[880] = kWhyNothingToPaste; },
       880, TMenuPlace::MainMenu, nullptr, 0, -1, 0, -1},
      {"and its separator with it", [&] { Range(TCommandRangeKind::File).reasons[880] = kWhyNothingToPaste; }, 150330,
       TMenuPlace::MainMenu, nullptr, -1, -1, 0, -1},
      {"the thesaurus separator while it can run", [] {}, 150330, TMenuPlace::MainMenu, nullptr, -1, -1, 1, -1},
      {"clear search history with a history", [&] { editHooks.searchHistory = true; }, 3669, TMenuPlace::Popup,
       nullptr, -1, -1, 1, -1},
      {"clear search history without one", [] {}, 3669, TMenuPlace::Popup, nullptr, -1, -1, 0, -1},
      {"saved searches' separator", [&] { editHooks.savedSearches = true; }, 3677, TMenuPlace::Popup, nullptr, -1, -1,
       1, -1},
      {"no batch lists, no separator", [] {}, 3681, TMenuPlace::Popup, nullptr, -1, -1, 0, -1},
      {"customize toolbars while the document bar is embedded", [] { ViewOptions().documentBar[1] = 0; }, 646,
       TMenuPlace::Popup, nullptr, -1, -1, 1, -1},
      {"and not while it stands apart", [] { ViewOptions().documentBar[1] = 2; }, 150333, TMenuPlace::Popup, nullptr,
       -1, -1, 0, -1},
      {"language history items after a language was chosen", [] { LangManager().AddRecentLanguage(1031); }, 12600,
       TMenuPlace::Popup, nullptr, -1, -1, 1, -1},
      {"selected documents counted", [] { MenuUpdateHooks().selectedDocumentCount = [] { return 3; }; }, 150340,
       TMenuPlace::Popup, "Se&lected Documents (3)", -1, -1, 1, -1},
      {"one selected document hides the item", [] { MenuUpdateHooks().selectedDocumentCount = [] { return 1; }; },
       150340, TMenuPlace::Popup, nullptr, -1, -1, 0, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // These two objects end with each pass and restore the options, so a default format or
    // document bar setting made by one row does not reach the next.
    testsupport::TScopedOptions<TSavingOptions> saving(SavingOptions());
    testsupport::TScopedOptions<TViewOptions> view(ViewOptions());
    // The resets come before the row rather than after it, so a row starts from the same state
    // whatever an earlier one did, including one whose checks failed.
    editHooks = {};
    SetParProp(spaced.Par(0).Format(), ppSpaceBefore, 0);
    SetParProp(spaced.Par(0).Format(), ppSpaceAfter, 0);
    PutCaret(spaced, 0, 0);
    SetParProp(tableDoc.Par(0).Format(), ppAlignment, 0);
    RowProps(tableDoc, 0)->format.cells[0].verticalAlignment = 0;
    PutCaret(tableDoc, 0, 0);
    SetParProp(listed.Par(0).Format(), ppList, static_cast<int32_t>(list.Handle()));
    for (TRecordingRange& range : ranges) range.reasons.clear();
    fileHooks.open.clear();
    MenuUpdateHooks() = {};
    shell.flagsDOff = 0;
    EditCommandState().overwrite = false;
    // The base value, with no table data on the clipboard; the plain "&Paste" row depends on it.
    CommandManager().clipboardTableShape = 255;
    // Has to precede arrange, since many rows replace the active document there.
    hooks.active = &doc;
    c.arrange();
    // The item starts out with the caption "?", so any expected caption must have been computed by
    // the update and cannot be left over.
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
