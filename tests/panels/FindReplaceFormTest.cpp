/*
 * Works the find and replace window through its real Qt controls and checks what reaches the
 * options, the document and the prompts. A TWindowDoc makes its document the active one, sets the
 * form over a model and looks controls up by object name; clicks and typing then pass from the
 * form to the model and its state. A test shows the window before it asks what is visible, since
 * Qt calls a child of a hidden window invisible.
 */
#include "panels/FindReplaceForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include "commands/Command.h"
#include "document/model/DocShell.h"
#include "tests/panels/FindCommandDoc.h"
#include "tests/support/ArtifactFolder.h"

namespace {

// Makes one document the active one for as long as this object lives. The destructor puts back the
// hooks that were there before, so nested instances have to end in reverse order. The document is
// only referenced and must outlive it.
class TActiveDoc : public TNullDocShellHooks {
 public:
  explicit TActiveDoc(TDoc& doc) : m_doc(doc), m_previous(SetDocShellHooks(this)) {}
  ~TActiveDoc() override { SetDocShellHooks(m_previous); }
  TDoc* ActiveDocument() const override { return &m_doc; }

 private:
  // Declared before m_previous so that it is bound by the time SetDocShellHooks makes this object
  // reachable.
  TDoc& m_doc;
  TDocShellHooks* m_previous;
};

// The window over its own model and a shown document that is the active one.
struct TWindowDoc : TFindDoc {
  explicit TWindowDoc(QWidget* owner = nullptr)
      : TFindDoc({u"the quick fox", u"a fox and a fox"}), model(state), active(doc()), form(owner, model) {
    CreateCommandManager();
  }
  template <typename T>
  T* Child(const char* name) {
    // Gives null unless both the object name and the type match, so the names and types used here
    // have to follow the form's own.
    return form.findChild<T*>(QString::fromUtf8(name));
  }
  QString BoxText(const char* name) { return Child<QComboBox>(name)->currentText(); }

  // The order of these three counts. The form is built last, over a finished model, and destroyed
  // first; the document sits in the base class and outlives them all.
  TFindReplaceModel model;
  TActiveDoc active;
  TFindReplaceForm form;
};

TEST(FindReplaceForm, PagesAndTheMoreSwitchShowTheirControls) {
  TWindowDoc w;
  w.form.ShowFindReplace(TFindPage::Find);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.form));
  EXPECT_TRUE(w.state.windowVisible);
  EXPECT_FALSE(w.Child<QComboBox>("ReplaceCmbBx")->isVisible());
  EXPECT_FALSE(w.Child<QWidget>("OptPanel")->isVisible());
  // Kept to show that More followed by Less brings the window back to exactly this height.
  const int lessHeight = w.form.height();

  auto* tabs = w.Child<QTabBar>("PageControl");
  EXPECT_EQ(tabs->tabAt(QPoint(285, 10)), 1) << "where the end-to-end test clicks the Replace tab";
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
  EXPECT_EQ(w.model.Page(), TFindPage::Replace);
  EXPECT_TRUE(w.Child<QComboBox>("ReplaceCmbBx")->isVisible());
  EXPECT_TRUE(w.Child<QPushButton>("RplcAllBtn")->isVisible());

  auto* moreLess = w.Child<QToolButton>("MoreLessBtn");
  EXPECT_EQ(moreLess->text(), "More");
  moreLess->click();
  EXPECT_EQ(moreLess->text(), "Less");
  EXPECT_TRUE(w.Child<QWidget>("OptPanel")->isVisible());
  EXPECT_TRUE(w.Child<QCheckBox>("RplcFmtChkBx")->isVisible());
  EXPECT_GT(w.form.height(), lessHeight);
  w.Child<QCheckBox>("FindFmtChkBx")->click();
  EXPECT_TRUE(w.state.findFormatOn);
  EXPECT_TRUE(w.Child<QToolButton>("FontFindFmtBtn")->isVisible()) << "the format bar under Find what";
  // Saved for people to look at. Only the saving is checked; the picture is not compared with
  // anything.
  const QImage shot = w.form.grab().toImage();
  EXPECT_TRUE(shot.save(QString::fromStdString((testsupport::ArtifactDir() / "find-replace-window.png").string())));
  moreLess->click();
  EXPECT_FALSE(w.state.findFormatOn) << "Less clears the format boxes";
  EXPECT_EQ(w.form.height(), lessHeight);

  w.Child<QPushButton>("CloseBtn")->click();
  EXPECT_FALSE(w.form.isVisible());
  EXPECT_FALSE(w.state.windowVisible);
}

// Alt+F fits both "&File" in the owner's menu bar and "&Find what:" in this window. The key must
// move the focus here and leave the owner's menu closed.
TEST(FindReplaceForm, AltAndALetterReachTheWindowNotItsOwnersMenu) {
  QMainWindow owner;
  QMenu* file = owner.menuBar()->addMenu(QStringLiteral("&File"));
  bool fileMenuOpened = false;
  QObject::connect(file, &QMenu::aboutToShow, [&] { fileMenuOpened = true; });
  // Shown first because a widget has no window handle until its native window exists, and the
  // transient-parent check compares handles.
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  TWindowDoc w(&owner);
  w.form.ShowFindReplace(TFindPage::Replace);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w.form));
  EXPECT_EQ(w.form.windowHandle()->transientParent(), owner.windowHandle()) << "it stays above its owner";
  // The focus starts in the other box, so finding it in "Find what" afterwards proves that the key
  // moved it.
  w.Child<QComboBox>("ReplaceCmbBx")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
  EXPECT_FALSE(fileMenuOpened);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(QApplication::activeWindow(), &w.form);
  QWidget* focused = QApplication::focusWidget();
  // An editable combo box may hold the focus itself or through its line edit, so either one
  // counts.
  EXPECT_TRUE(focused == w.Child<QComboBox>("FindCmbBx") || focused == w.Child<QComboBox>("FindCmbBx")->lineEdit())
      << "\"&Find what:\" takes it";
}

// Exact match is 1, whole words 2, backward 4 and wildcards 8. The first two clicks give 3, and
// wildcards make it 11, or 0x0B: the whole-words box looks unchecked, yet its 2 stays in the
// value.
TEST(FindReplaceForm, OptionBoxesSetTheBitsAndWildcardsDisableWholeWords) {
  TWindowDoc w;
  w.model.SetMore(true);
  w.form.ShowFindReplace(TFindPage::Find);
  auto* wholeWords = w.Child<QCheckBox>("WholeWordsChkBx");
  wholeWords->click();
  w.Child<QCheckBox>("MatchChkBx")->click();
  EXPECT_EQ(w.state.options.ToByte(), 3);
  w.Child<QCheckBox>("WildcardChkBx")->click();
  EXPECT_FALSE(wholeWords->isChecked());
  EXPECT_FALSE(wholeWords->isEnabled());
  EXPECT_EQ(w.state.options.ToByte(), 0x0B) << "bit 1 kept";
  auto* direction = w.Child<QComboBox>("DirectionCmbBx");
  EXPECT_EQ(direction->currentText(), "Forward");
  // Index 0 is the backward entry; the box starts on "Forward".
  direction->setCurrentIndex(0);
  EXPECT_TRUE(w.state.options.backward);
}

TEST(FindReplaceForm, PastedTabsAndChosenSymbolsLandInTheBox) {
  TWindowDoc w;
  w.form.ShowFindReplace(TFindPage::Replace);
  auto* find = w.Child<QComboBox>("FindCmbBx");
  find->lineEdit()->insert("a\tb");
  EXPECT_EQ(find->currentText(), "a^tb");
  EXPECT_EQ(w.state.findText, u"a^tb");
  // Three characters went in and four came out, since the tab became "^t"; a caret counted from
  // the pasted length would stop at 3, before the "b".
  EXPECT_EQ(find->lineEdit()->cursorPosition(), 4) << "the caret after the pasted text";

  QMenu* menu = w.form.SpecialSymbolMenu(TFindBox::Find);
  ASSERT_EQ(menu->actions().size(), 21);
  // With the caret after the "a", the symbol's "^t" goes in ahead of the one already there and
  // gives "a^t^tb".
  find->lineEdit()->setCursorPosition(1);
  menu->actions()[5]->trigger();  // "&Tab"
  EXPECT_EQ(w.state.findText, u"a^t^tb");
  QMenu* replaceMenu = w.form.SpecialSymbolMenu(TFindBox::Replace);
  ASSERT_EQ(replaceMenu->actions().size(), 13);
  EXPECT_EQ(replaceMenu->actions().back()->text(), "Clipboard Contents");
  replaceMenu->actions().back()->trigger();
  EXPECT_EQ(w.state.replaceText, u"^c");
}

// Find Next selects the "fox" at 0:10. Replace All still counts all three, the selected one
// included. Both actions used the same find text, so its history holds one entry.
TEST(FindReplaceForm, ButtonsWorkOnTheActiveDocumentAndFillTheHistories) {
  TWindowDoc w;
  w.form.ShowFindReplace(TFindPage::Replace);
  w.Child<QComboBox>("FindCmbBx")->setEditText("fox");
  w.Child<QComboBox>("ReplaceCmbBx")->setEditText("cat");
  w.Child<QPushButton>("FindNextBtn")->click();
  EXPECT_EQ(w.Selection(), "0:10-0:13");
  w.Child<QPushButton>("RplcAllBtn")->click();
  EXPECT_EQ(w.DocText(), "the quick cat|a cat and a cat");
  EXPECT_EQ(w.prompts.Asked().back().text, "Search complete. Replaced 3 occurrence(s).");
  EXPECT_EQ(w.Child<QComboBox>("FindCmbBx")->count(), 1);
  EXPECT_EQ(w.Child<QComboBox>("ReplaceCmbBx")->itemText(0), "cat");
  EXPECT_EQ(w.BoxText("FindCmbBx"), "fox") << "the box keeps its text";
}

TEST(FindReplaceForm, AnEmptyFindWhatKeepsTheWindowOpenWithTheFocusInIt) {
  TWindowDoc w;
  w.form.ShowFindReplace(TFindPage::Replace);
  w.Child<QComboBox>("ReplaceCmbBx")->setFocus();
  w.Child<QPushButton>("RplcBtn")->click();
  ASSERT_EQ(w.prompts.Asked().size(), 1u);
  EXPECT_EQ(w.prompts.Asked()[0].text, "Please specify text to find.");
  EXPECT_TRUE(w.form.isVisible());
  // Asks the form, not the application, for its focus widget, so the check holds even when the
  // window is not the active one.
  QWidget* focused = w.form.focusWidget();
  EXPECT_TRUE(focused == w.Child<QComboBox>("FindCmbBx") || focused == w.Child<QComboBox>("FindCmbBx")->lineEdit());
}

TEST(FindReplaceForm, AWholeWordSelectionShowsTheScopeChoice) {
  TWindowDoc w;
  // Characters 4 to 9 are the whole word "quick"; 4 to 7 below are only "qui".
  w.Select(0, 4, 0, 9);
  w.form.ShowFindReplace(TFindPage::Find);
  w.form.UpdateScopeLabel();
  EXPECT_TRUE(w.Child<QWidget>("SelRadBtn")->isVisible());
  EXPECT_FALSE(w.Child<QWidget>("SearchScopeLbl")->isVisible());
  w.Select(0, 4, 0, 7);
  // Called by hand after the selection changes, since the label is brought up to date by this
  // call.
  w.form.UpdateScopeLabel();
  EXPECT_FALSE(w.Child<QWidget>("SelRadBtn")->isVisible()) << "half a word";
}

}  // namespace
