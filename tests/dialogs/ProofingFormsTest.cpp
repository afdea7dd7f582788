// The windows of the spelling dialog and the string-list editor, worked in-process as the user
// works them: what they show from their models and what clicks and typing do.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "base/DlgButtons.h"
#include "base/Forms.h"
#include "dialogs/SpellcheckForm.h"
#include "dialogs/StringListEditForm.h"
#include "platform/ui/ListBox.h"
#include "proofing/SpellcheckDialogModel.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/StringListEditModel.h"
#include "tests/support/TestSupport.h"

namespace {

// The Windows language number of English (United States). It must be the same as the Language
// entry that SetUp writes to us.csc, or the manager would have no dictionary for it.
constexpr int kEnglishUs = 1033;

// Gives every test a manager over a small dictionary folder written afresh, so the results do not
// depend on dictionaries installed on the machine.
class ProofingFormsTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path folder = testsupport::TempDir() / "proofing-forms";
    // Files left by an earlier run would otherwise be read along with the new ones.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The unnamed stream is closed at the end of the statement, so the file is complete on disk
    // before the manager is created below.
    std::ofstream(folder / "words.tlx", std::ios::binary) << "the\r\n";
    std::ofstream(folder / "us.csc", std::ios::binary)
        << "[General]\nLanguage=1033\n[Fixed Lexicons]\nCount=1\nLexicon1=words.tlx\n";
    manager = std::make_unique<TSpellcheckManager>(folder, std::filesystem::path());
    checker = manager->GetSpellchecker(kEnglishUs, true);
    // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
    // `checker` without asking.
    ASSERT_NE(checker, nullptr);
  }
  // Looks in the modal window that is open at the moment, so it works just while a dialog runs. It
  // gives null when no dialog is open or no child has that name and type; callers assert on the
  // result.
  template <typename T>
  static T* Child(const char* name) {
    QWidget* form = QApplication::activeModalWidget();
    return form ? form->findChild<T*>(QString::fromUtf8(name)) : nullptr;
  }

  std::unique_ptr<TSpellcheckManager> manager;
  TSpellchecker* checker = nullptr;
};

TEST_F(ProofingFormsTest, TheSpellingDialogShowsTheWordAndAClickedSuggestionIsTheChange) {
  TSpellcheckDialogModel model(*manager, *checker, {"teh", {"the", "ten", "tea"}, false, kEnglishUs}, false);
  // Set at the end of the lambda, so the test cannot pass when the timer never fired or the lambda
  // was left early.
  bool checked = false;
  // Running the form blocks until it closes. The zero timer is queued first and fires inside the
  // dialog's own event loop, when the window is already up.
  QTimer::singleShot(0, [&] {
    auto* word = Child<QLineEdit>("MisspeltWordEdt");
    auto* replacement = Child<QLineEdit>("RplcWithEdt");
    auto* list = Child<platform::ui::TListBox>("SuggestLstBx");
    auto* change = Child<QPushButton>("ChangeBtn");
    auto* addReplacement = Child<QPushButton>("AddReplacementToLexBtn");
    auto* edit = Child<QPushButton>("EditLexBtn");
    ASSERT_TRUE(word && replacement && list && change && addReplacement && edit);
    EXPECT_EQ(QApplication::activeModalWidget()->windowTitle(), QStringLiteral("Spellcheck - English (United States)"));
    EXPECT_TRUE(word->isReadOnly());
    EXPECT_EQ(word->text(), QStringLiteral("teh"));
    // The first suggestion is proposed as the replacement and is the selected row.
    EXPECT_EQ(replacement->text(), QStringLiteral("the"));
    EXPECT_EQ(list->Count(), 3);
    EXPECT_EQ(list->ItemIndex(), 0);
    EXPECT_FALSE(addReplacement->isEnabled()) << "the replacement is a suggestion";
    EXPECT_FALSE(edit->isEnabled()) << "no user dictionary";
    EXPECT_EQ(change->toolTip(), QStringLiteral("Replace current document occurrence of \"teh\" with \"the\""));
    // Typing a word of one's own allows adding it.
    replacement->selectAll();
    QTest::keyClicks(replacement, QStringLiteral("thy"));
    EXPECT_TRUE(addReplacement->isEnabled());
    // "thy" is not among the suggestions, so no row may stay selected.
    EXPECT_EQ(list->ItemIndex(), -1);
    // A click in the list takes the suggestion.
    const QRect row = list->visualItemRect(list->item(2));
    // The row's rectangle is in viewport coordinates, so the click has to go to the viewport and
    // not to the list itself. Row 2 is the third suggestion.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(replacement->text(), QStringLiteral("tea"));
    // Comes before the click, because Change ends the dialog.
    checked = true;
    change->click();
  });
  RunSpellcheckForm(model);
  EXPECT_TRUE(checked);
  EXPECT_EQ(model.Answer(), TSpellcheckAnswer::Replace);
  EXPECT_EQ(model.ReplacementText(), "tea");
}

TEST_F(ProofingFormsTest, WithoutSuggestionsTheListIsGreyAndTheCloseBoxEndsTheRun) {
  TSpellcheckDialogModel model(*manager, *checker, {"qelx", {}, false, kEnglishUs}, false);
  QTimer::singleShot(0, [&] {
    auto* list = Child<platform::ui::TListBox>("SuggestLstBx");
    auto* replacement = Child<QLineEdit>("RplcWithEdt");
    ASSERT_TRUE(list && replacement);
    EXPECT_FALSE(list->isEnabled());
    // The one row is a notice, not a suggestion, which is why the list is disabled and the
    // replacement stays empty.
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->ItemText(0), "(no suggestions)");
    EXPECT_EQ(replacement->text(), QString());
    QApplication::activeModalWidget()->close();
  });
  RunSpellcheckForm(model);
  EXPECT_EQ(model.Answer(), TSpellcheckAnswer::EndRun);
}

// The order ignores case: "Beta" lands between "alpha" and "gamma", whereas by character code a
// capital B would come before both.
TEST_F(ProofingFormsTest, TheStringListEditorAddsATypedEntryAtItsSortedPlace) {
  TStringListEditModel model({"Dictionary \"Mine.tlx\"", "&Words:"}, {u"alpha", u"gamma"});
  QTimer::singleShot(0, [&] {
    auto* entry = Child<QLineEdit>("EntryEdt");
    auto* list = Child<platform::ui::TListBox>("ItemsLstBx");
    auto* add = Child<QPushButton>("AddBtn");
    auto* remove = Child<QPushButton>("DeleteBtn");
    ASSERT_TRUE(entry && list && add && remove);
    EXPECT_FALSE(add->isEnabled());
    // Add and Delete depend on whether the typed text is in the list. "Beta" is not there yet, so
    // it can be added but not deleted.
    QTest::keyClicks(entry, QStringLiteral("Beta"));
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    add->click();
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(list->ItemText(1), "Beta");
    EXPECT_EQ(list->ItemIndex(), 1);
    // The same text is now an entry, so the two buttons have changed places.
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    auto* form = dynamic_cast<TStdDlgForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    // OK is sent through the form's button handler, and RunStringListEditForm then answers true.
    form->ButtonClicked(TDlgButtonKind::Ok);
  });
  EXPECT_TRUE(RunStringListEditForm(model));
  EXPECT_EQ(model.Entries(), (std::vector<std::u16string>{u"alpha", u"Beta", u"gamma"}));
}

}  // namespace
