// The Options dialog and its smaller dialogs as a user works them: pages, boxes that follow
// others, Cancel putting the colour mode back at once, "Load from File..." replacing the
// settings file and restarting, and the font sizes dialog refusing to lose its last size.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

#include "base/CommandLine.h"
#include "base/ProgramOptions.h"
#include "base/ProgramRestart.h"
#include "commands/FontDialogs.h"
#include "controls/ValidCmp.h"
#include "dialogs/OptionsEditorForm.h"
#include "dialogs/OptionsEditorServices.h"
#include "dialogs/SmallOptionForms.h"
#include "document/model/Document.h"
#include "document/ops/FormattingOperations.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UpDown.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

// Colour modes as the program keeps them, minus the painting.
class TRecordingServices final : public TOptionsEditorServices {
 public:
  // Holds one saved mode only: a second backup replaces the first, and a restore without any
  // backup gives 0.
  void BackupColorModes() override { m_backup = m_current; }
  void RestoreColorModes() override { m_current = m_backup; }
  int ColorMode() const override { return m_current; }
  void SetColorMode(int mode) override { m_current = mode; }
  void KeepSettingsFileAtExit() override { keptSettingsFile = true; }
  void QuitProgram() override { quit = true; }
  void ApplyChangedOptions(const TOptionsWorkingCopy&, const TOptionsWorkingCopy&, bool) override { ++applied; }
  void ApplyTextRendering(int option) override { rendering = option; }
  bool CanEditNewDocumentDefaults() const override { return templates; }
  // Makes a new empty document on each call and hands over its ownership, while the list records
  // the kind asked for and the order.
  TImportSourceDocument OpenNewDocumentTemplate(bool plainText) override {
    openedTemplates.push_back(plainText);
    TImportSourceDocument opened;
    opened.owned = CreateWindowlessDocument();
    opened.doc = opened.owned.get();
    return opened;
  }
  // Counts the call and reports success, since the count is above zero after the increment.
  bool SaveTemplate(TDoc&) override { return ++savedTemplates > 0; }

  // Stays at -1 until the dialog applies a rendering, so a missing call can be told from option 0.
  int rendering = -1;
  // Off by default, which makes the dialog disable its template buttons; a test turns it on before
  // opening the dialog.
  bool templates = false;
  std::vector<bool> openedTemplates;
  int savedTemplates = 0;
  bool keptSettingsFile = false;
  bool quit = false;
  int applied = 0;

 private:
  int m_current = 0;
  int m_backup = 0;
};

// Registers the recording services for the length of one test and then puts the previous ones
// back. The four scoped members cover the global option records that the dialog reads and, on OK,
// writes.
class OptionsEditorFormTest : public testing::Test {
 protected:
  OptionsEditorFormTest() { m_previous = SetOptionsEditorServices(&services); }
  ~OptionsEditorFormTest() override { SetOptionsEditorServices(m_previous); }

  TRecordingServices services;
  testsupport::TScopedOptions<TGeneralOptions> general{GeneralOptions()};
  testsupport::TScopedOptions<TViewOptions> view{ViewOptions()};
  testsupport::TScopedOptions<TEditOptions> edit{EditOptions()};
  testsupport::TScopedOptions<TLoadSaveOptions> loadSave{LoadSaveOptions()};

 private:
  TOptionsEditorServices* m_previous = nullptr;
};

// Runs `work` on the modal dialog once it is shown.
void WhenModal(std::function<void(QWidget&)> work) {
  // Must be called before the dialog is opened, because opening it blocks. The zero timer runs in
  // the event loop and queues itself again until a modal widget exists; the function is captured
  // by copy, so it outlives this call.
  QTimer::singleShot(0, [work] {
    QWidget* form = QApplication::activeModalWidget();
    if (!form) return WhenModal(work);
    work(*form);
  });
}

// Works on a form that is never run modally: typing into the history count must reach the model
// and the dependent boxes at once, without OK.
TEST_F(OptionsEditorFormTest, EveryPageIsOneCategoryAndTheHistoryBoxesFollowTheCount) {
  platform::TScriptedPrompts prompts;  // the number field's own error
  TOptionsEditorModel model(CopyOptionRecords());
  TOptionsEditorForm form(model, 5);
  auto* pages = form.findChild<QStackedWidget*>(QStringLiteral("MainPanel"));
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->count(), kOptionsPageCount);
  EXPECT_EQ(pages->currentIndex(), 5) << "opened on the Spellcheck page";
  EXPECT_EQ(form.HelpContext(), 24005);
  EXPECT_EQ(form.BitBox("FSTaskbarChkBx"), nullptr) << "the desktop's task bar box stays hidden";
  EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("AutoColModeChkBx")), nullptr);
  auto* histories = form.findChild<TUpDownEdit*>(QStringLiteral("HistEdt"));
  ASSERT_NE(histories, nullptr);
  histories->setText(QStringLiteral("0"));
  for (const char* name : {"HistAutoCleanChkBx", "ClrFileChkBx", "ClrFldrChkBx", "ClrSrchChkBx"})
    EXPECT_FALSE(form.BitBox(name)->isEnabled()) << name;
  EXPECT_EQ(model.Histories(), 0);
  // One above the limit of 30, so the field turns invalid and OK leaves the dialog open.
  histories->setText(QStringLiteral("31"));
  EXPECT_FALSE(histories->IsValid()) << "at most 30";
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone) << "OK waits for a valid number";
  ASSERT_TRUE(form.BitBox("FSMainMenuChkBx")->isChecked());
  // The stored word lists hidden parts, so the sense is turned round: clearing this box sets bit
  // 0.
  form.BitBox("FSMainMenuChkBx")->click();
  EXPECT_EQ(model.Copy().view.fullScreenHidden & 1, 1) << "an unchecked part stays visible";
}

// Guards the layout: no page may need sideways scrolling, and the safeguard field must not run
// into its label.
TEST_F(OptionsEditorFormTest, EveryPageShowsWholeAcross) {
  TOptionsEditorModel model(CopyOptionRecords());
  TOptionsEditorForm form(model, 0);
  form.show();
  auto* pages = form.findChild<QStackedWidget*>(QStringLiteral("MainPanel"));
  ASSERT_NE(pages, nullptr);
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);
    // Lets the pending layout of the page just selected run; before that the scroll range and
    // geometry would be stale.
    QApplication::processEvents();
    auto* scroll = qobject_cast<QScrollArea*>(pages->widget(i));
    ASSERT_NE(scroll, nullptr);
    // A maximum of 0 means that the content is no wider than the visible area.
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "page " << i << " is cut at the right";
  }
  // The safeguard minutes' arrows stand clear of the label that names the field (and so reads its
  // "&&" as one ampersand).
  auto* minutes = form.findChild<TUpDownEdit*>(QStringLiteral("SafeguardEdt"));
  ASSERT_NE(minutes, nullptr);
  pages->setCurrentIndex(3);
  QApplication::processEvents();
  const QLabel* label = nullptr;
  // Looks the label up by its buddy link, so the check does not depend on the label's name or
  // wording.
  for (const QLabel* candidate : form.findChildren<QLabel*>())
    if (candidate->buddy() == minutes) label = candidate;
  ASSERT_NE(label, nullptr);
  ASSERT_NE(minutes->UpDown(), nullptr);
  // geometry() is relative to the parent widget, so this comparison holds only while label and
  // arrows share a parent.
  EXPECT_GT(label->geometry().left(), minutes->UpDown()->geometry().right());
}

// Runs the dialog twice. Colour mode is applied while the dialog is open, so Cancel has to restore
// it through the services, whereas a box changes only the working copy and is simply dropped.
TEST_F(OptionsEditorFormTest, OkStoresTheWorkingCopyAndCancelPutsTheColourModeBackAtOnce) {
  WhenModal([](QWidget& form) {
    auto* mode = form.findChild<platform::ui::TComboBox*>(QStringLiteral("ColModeCmbBx"));
    mode->setCurrentIndex(1);
    // Called by hand to act as the user confirming the choice in the list.
    mode->OnConfirm(*mode);
    static_cast<TOptionsEditorForm&>(form).findChild<QCheckBox*>(QStringLiteral("CapWordsChkBx"))->click();
    static_cast<QDialog&>(form).reject();
  });
  // Taken before the dialog runs: the timer queued above cannot fire until ShowOptionsDialog
  // enters its event loop.
  const int32_t flags = GeneralOptions().spellCheckFlags;
  EXPECT_FALSE(ShowOptionsDialog(4));
  EXPECT_EQ(services.ColorMode(), 0) << "Cancel restores the mode";
  EXPECT_EQ(GeneralOptions().spellCheckFlags, flags) << "nothing reaches the options";
  EXPECT_EQ(services.applied, 0);

  WhenModal([](QWidget& form) {
    static_cast<TOptionsEditorForm&>(form).findChild<QCheckBox*>(QStringLiteral("CapWordsChkBx"))->click();
    static_cast<TOptionsEditorForm&>(form).ButtonClicked(TDlgButtonKind::Ok);
  });
  EXPECT_TRUE(ShowOptionsDialog(kLastOptionsPage));
  // The click flips bit 0 and OK always sets bit 5: a start of 0 gives 0x21, and 0x1F0 gives
  // 0x1F1. The cancelled click of the first run must not count.
  EXPECT_EQ(GeneralOptions().spellCheckFlags, (flags ^ 1) | 0x20);
  EXPECT_EQ(services.applied, 1);
}

TEST_F(OptionsEditorFormTest, TheTextRenderingShowsAtOnceAndCancelPutsItBack) {
  // A value different from the choice made below, so that applying the choice and putting the old
  // one back can be told apart.
  GeneralOptions().textRendering = 4;
  int shownAtOnce = -1;
  WhenModal([this, &shownAtOnce](QWidget& form) {
    auto* rendering = form.findChild<platform::ui::TComboBox*>(QStringLiteral("RenderCmbBx"));
    rendering->setCurrentIndex(1);
    rendering->OnConfirm(*rendering);
    // Read before reject(), because cancelling applies the old option and overwrites the recorded
    // one.
    shownAtOnce = services.rendering;
    static_cast<QDialog&>(form).reject();
  });
  EXPECT_FALSE(ShowOptionsDialog(7));
  EXPECT_EQ(shownAtOnce, 1);
  EXPECT_EQ(services.rendering, 4) << "Cancel shows the documents as before";
  EXPECT_EQ(GeneralOptions().textRendering, 4);
}

// "&Defaults for" opens the chosen kind's template; OK saves what its dialog changed.
TEST_F(OptionsEditorFormTest, TheDefaultsOfNewDocumentsChangeTheirTemplateAndOkSavesIt) {
  {
    // The form is built while templates is still false; the block ends its life before the
    // services change.
    TOptionsEditorModel model(CopyOptionRecords());
    TOptionsEditorForm form(model, 0);
    auto* font = form.findChild<QPushButton*>(QStringLiteral("DocFmtFontBtn"));
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->isEnabled()) << "no templates in this session";
    EXPECT_FALSE(font->toolTip().isEmpty());
  }
  services.templates = true;
  InstallFormattingOperationMethods();
  // Replaces the real font dialog with one that confirms at once, so the button click below
  // returns with the template already changed.
  SetFontDialogRunner([](TCharProps& set, uint8_t, int32_t) {
    set[cpSize] = 50;
    return true;
  });
  WhenModal([](QWidget& form) {
    auto* kind = form.findChild<platform::ui::TComboBox*>(QStringLiteral("DocFmtDefCmbBx"));
    EXPECT_TRUE(kind->isEnabled());
    // Item 1 selects the plain-text kind, recorded by the services as true.
    kind->setCurrentIndex(1);
    form.findChild<QPushButton*>(QStringLiteral("DocFmtFontBtn"))->click();
    static_cast<TOptionsEditorForm&>(form).ButtonClicked(TDlgButtonKind::Ok);
  });
  EXPECT_TRUE(ShowOptionsDialog(0));
  // The runner is global and would otherwise answer font dialogs in later tests.
  SetFontDialogRunner({});
  // One entry shows that the template was opened once and that the formatted one was never
  // touched.
  EXPECT_EQ(services.openedTemplates, std::vector<bool>{true}) << "the plain-text template";
  EXPECT_EQ(services.savedTemplates, 1);
}

// Points the program at a settings file of its own, then answers the file choice and the restart
// question twice: No must leave everything alone, Yes must copy the file, close the dialog and
// queue a restart.
TEST_F(OptionsEditorFormTest, LoadFromFileCopiesOverTheSettingsFileAndRestartsWithoutWritingSettings) {
  const std::filesystem::path folder = testsupport::TempDir() / "options-load";
  std::filesystem::remove_all(folder);
  // The folder name holds a space, an apostrophe and double quotes, so any careless quoting of the
  // path on the way to the restart would show.
  std::filesystem::create_directories(folder / "it's \"quoted\"");
  const std::filesystem::path settings = folder / "it's \"quoted\"" / "Corvanta.ini";
  const std::filesystem::path chosen = folder / "saved.ini";
  std::ofstream(settings) << "[General]\nHistories=5\n";
  std::ofstream(chosen) << "[General]\nHistories=7\n";
  // The command line is global; the copy is put back at the end of the test.
  const TCommandLine kept = ProgramCommandLine();
  // The -sfn switch names the file that loading must overwrite.
  ProgramCommandLine() = TCommandLine({"-sfn", settings.string()});

  TOptionsEditorModel model(CopyOptionRecords());
  TOptionsEditorForm form(model, 0);
  platform::TScriptedPrompts prompts;
  // Answers are used in the order they are asked for: first the file, then the question about
  // loading it.
  prompts.Push({0, false, chosen.string()});
  prompts.PushChoice("No");
  form.LoadFromFileClick();
  EXPECT_FALSE(form.SettingsLoaded()) << "No changes nothing";
  prompts.Push({0, false, chosen.string()});
  prompts.PushChoice("Yes");
  form.LoadFromFileClick();
  // Two runs with a file choice and a question each make four prompts, so index 1 is the first
  // run's question.
  ASSERT_EQ(prompts.Asked().size(), 4u);
  EXPECT_EQ(prompts.Asked()[1].text, "Do you want to load the settings from \"" + chosen.string() +
                                         "\", and restart Corvanta?");
  EXPECT_TRUE(form.SettingsLoaded());
  EXPECT_EQ(form.result(), kModalCancel) << "the dialog closes as cancelled";
  EXPECT_TRUE(services.keptSettingsFile) << "the settings are not written at exit";
  std::ifstream copied(settings);
  // Histories=7 comes from the chosen file and has replaced the 5 written above.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copied), {}), "[General]\nHistories=7\n");
  EXPECT_EQ(QueuedProgram().kind, TQueuedProgramKind::Restart);
  // The restart keeps the switches as separate arguments, whatever the path holds.
  EXPECT_NE(QueuedProgram().parameters.find("sfn"), std::string::npos);
  // Clears the queued restart, which is global state like the command line.
  QueuedProgram() = {};
  ProgramCommandLine() = kept;
}

// The list holds half points, so it starts with 12 and 14 points. Typing 10.3 is rounded to the
// nearest half point, 10.5, stored as 21 and sorted to the front.
TEST(FontSizesForm, AddingAndTheRefusedLastSize) {
  TFontSizesForm form({24, 28});
  auto* list = form.findChild<platform::ui::TListBox*>(QStringLiteral("LstBx"));
  ASSERT_NE(list, nullptr);
  form.SizeEdit()->setText(QStringLiteral("10.3"));
  form.AddClick();
  EXPECT_EQ(list->ItemText(0), "10.5");
  EXPECT_EQ(form.Model().Sizes().front(), 21);
  EXPECT_TRUE(form.findChild<QPushButton*>(QStringLiteral("RestoreBtn"))->isEnabled());
  platform::TScriptedPrompts prompts;
  form.RemoveClick();
  form.RemoveClick();
  // Three sizes are listed by now: the first two calls remove one each, and this one is refused
  // with a single message.
  form.RemoveClick();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Font sizes must include at least one item.");
  EXPECT_EQ(list->Count(), 1);
  form.RestoreClick();
  EXPECT_EQ(list->Count(), 16);
  // Restoring is on offer only while the list differs from the default sizes.
  EXPECT_FALSE(form.findChild<QPushButton*>(QStringLiteral("RestoreBtn"))->isEnabled());
}

TEST(DefaultZoomForm, OkWaitsForAValidNumberWhileTheBoxIsChecked) {
  platform::TScriptedPrompts prompts;  // the number field's own error
  TDefZoomForm form(0);
  // A start value of 0 means no default zoom, so the box is unchecked and the number field
  // disabled.
  EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("Edt"))->isEnabled());
  form.Box()->click();
  // Checking the box starts at 100 percent.
  EXPECT_EQ(form.Model().Value(), 100);
  form.findChild<TUpDownEdit*>(QStringLiteral("Edt"))->setText(QStringLiteral("5000"));
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone);
  // Picking a fixed choice replaces the invalid 5000, so the OK that was refused before now goes
  // through.
  form.findChild<QRadioButton*>(QStringLiteral("ZoomBtn3"))->click();
  EXPECT_EQ(form.Model().Value(), -1) << "page width";
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk);
}

}  // namespace
