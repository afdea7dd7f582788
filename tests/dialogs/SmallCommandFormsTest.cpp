// The windows of Default Language, the Vavi Dodezoz options, Organize Favorites, the status bar
// items, Document Formats & Templates and Zoom, worked as a user would.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "base/Folders.h"
#include "base/LangManager.h"
#include "commands/DynamicMenus.h"
#include "commands/FileCommandHooks.h"
#include "controls/ValidCmp.h"
#include "dialogs/SmallCommandForms.h"
#include "dialogs/SmallOptionForms.h"
#include "platform/DesktopLauncher.h"
#include "platform/UserPrompt.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(DefaultLanguageForm, WithoutADefaultLanguageTheBoxIsClearAndTheListWaitsOnTheUsersLanguage) {
  TDefaultLanguageModel model({{"French", 1036}, {"<none>", 1024}, {"English (United States)", 1033}, {"French", 1036}},
                              1, 0, 1033);
  TDefLangForm form(model);
  EXPECT_FALSE(form.Box()->isChecked());
  EXPECT_FALSE(form.Languages()->isEnabled());
  EXPECT_EQ(form.Languages()->Text(), "English (United States)");
  EXPECT_EQ(form.Languages()->Count(), 5) << "a line parts the recent languages from the rest";
  form.Box()->click();
  EXPECT_TRUE(form.Languages()->isEnabled());
  form.Languages()->setCurrentIndex(form.Languages()->findText(QStringLiteral("<none>")));
  // Called by hand in place of the user's confirmation, since the row was set from code.
  form.Languages()->OnConfirm(*form.Languages());
  EXPECT_EQ(model.Result(), 1024);
  form.Box()->click();
  EXPECT_EQ(model.Result(), 0);
}

TEST(DefaultLanguageForm, LanguagesWithASpellcheckerCarryItsGlyph) {
  // The hook hands out a pointer, so the pixmap has to outlive the call. As a static inside the
  // test it is made on first use, when the Qt application that a QPixmap needs can already be
  // running.
  static const QPixmap glyph = [] {
    QPixmap made(16, 16);
    made.fill(Qt::red);
    return made;
  }();
  TLanguageProofingHooks hooks;
  hooks.hasChecker = [](int language) { return language == 1036; };
  hooks.checkerGlyph = [] { return &glyph; };
  SetLanguageProofingHooks(hooks);
  TDefaultLanguageModel model({{"French", 1036}, {"<none>", 1024}, {"English (United States)", 1033}, {"French", 1036}},
                              1, 0, 1033);
  TDefLangForm form(model);
  // Withdrawn as soon as the form is built: the icons were set during construction and stay in the
  // list. The hooks also no longer reach later tests.
  SetLanguageProofingHooks({});
  std::vector<std::string> marked;
  for (int i = 0; i < form.Languages()->count(); ++i)
    if (!form.Languages()->itemIcon(i).isNull()) marked.push_back(form.Languages()->itemText(i).toStdString());
  // French is in both the recent part and the full list, and both rows must carry the glyph. The
  // separator and the other languages have no icon and are skipped.
  EXPECT_EQ(marked, (std::vector<std::string>{"French", "French"}));
}

TEST(StatusBarItemsForm, EachTickReachesTheBarAtOnce) {
  std::vector<uint32_t> applied;
  TStatusBarItemsModel model(0x5, [&applied](uint32_t items) { applied.push_back(items); });
  std::vector<std::string> names;
  // The names only label the rows; one is made for every item, because the form's list must have
  // kStatusBarItemCount rows.
  for (int i = 0; i < kStatusBarItemCount; ++i) names.push_back("item " + std::to_string(i));
  TCustomizeStatusBar form(model, names);
  platform::ui::TCheckListBox& list = *form.Items();
  ASSERT_EQ(list.Count(), kStatusBarItemCount);
  EXPECT_TRUE(list.Checked(0));
  EXPECT_FALSE(list.Checked(1));
  EXPECT_TRUE(list.Checked(2));
  list.ToggleItem(9);
  list.ToggleItem(0);
  // 0x5 has bits 0 and 2 set. Ticking item 9 adds 0x200 to give 0x205, and unticking item 0 leaves
  // 0x204, with one callback for each toggle.
  EXPECT_EQ(applied, (std::vector<uint32_t>{0x205, 0x204}));
}

// Takes the place of the desktop, so no folder window opens during the test. It reports Started,
// as a successful launch would, and keeps the targets in the order they came.
class TRecordingLauncher : public platform::TDesktopLauncher {
 public:
  platform::TLaunchResult Open(const std::string& target) override {
    opened.push_back(target);
    return platform::TLaunchResult::Started;
  }
  std::vector<std::string> opened;
};

TEST(ClipLibraryOptionsForm, TheBoxChangesTheOptionAtOnceAndViewMakesTheFolderAndShowsIt) {
  TRecordingLauncher launcher;
  platform::TDesktopLauncher* previous = platform::SetDesktopLauncher(&launcher);
  int32_t flags = 3;
  TClipLibraryOptionsModel model(flags);
  const fs::path folder = testsupport::TempDir() / "clip-options" / "Vavi Dodezoz";
  // Removing the parent makes sure that the folder is absent, so its existence after the click can
  // come only from the View button.
  fs::remove_all(folder.parent_path());
  TOrganizeClipLibForm form(model, folder);
  EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("LocatEdt"))->text().toStdString(), folder.string());
  form.ReplaceBox()->click();
  // 3 | 4 = 7: the click changes the caller's flags without an OK.
  EXPECT_EQ(flags, 7);
  form.findChild<QPushButton*>(QStringLiteral("ViewBtn"))->click();
  // The launcher is a local object, so the former one goes back as soon as the click is done.
  platform::SetDesktopLauncher(previous);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(launcher.opened, std::vector<std::string>{folder.string()});
}

// Answers the folder question with a path of the test's own and leaves the rest to the null
// source.
class TFavoritesFolder : public TNullDynamicMenuSource {
 public:
  fs::path FavoritesFolder() const override { return favorites; }
  fs::path favorites;
};

TEST(OrganizeFavoritesForm, RemoveObsoleteDisablesItselfAlsoWhenNothingWasObsolete) {
  TFavoritesFolder source;
  source.favorites = testsupport::TempDir() / "organize-favorites" / "Favorites";
  fs::remove_all(source.favorites);
  fs::create_directories(source.favorites);
  // A plain text file is not a link, so the cleanup finds nothing obsolete and must leave it
  // alone.
  std::ofstream(source.favorites / "Notes.txt") << "no link";
  SetDynamicMenuSource(&source);
  TOrgFavForm form(source.favorites);
  ASSERT_TRUE(form.RemoveButton()->isEnabled());
  form.RemoveButton()->click();
  EXPECT_FALSE(form.RemoveButton()->isEnabled());
  EXPECT_TRUE(fs::exists(source.favorites / "Notes.txt"));
  SetDynamicMenuSource(nullptr);
}

// The parameter carries the current template in and the chosen one out, so the incoming value has
// to be recorded before it is overwritten. Returning true stands for a choice that was made.
class TTemplateChooser : public TFileCommandHooks {
 public:
  bool ChooseTemplate(fs::path& name) override {
    asked = name;
    name = chosen;
    return true;
  }
  fs::path asked;
  fs::path chosen;
};

TEST(DocumentFormatsForm, AMissingTemplateIsReportedAndAnotherCanBeChosen) {
  platform::TScriptedPrompts prompts;
  TTemplateChooser chooser;
  chooser.chosen = "Letters/Letter.rtf";
  TFileCommandHooks* previous = SetFileCommandHooks(&chooser);
  TDefDocTemplates templates;
  templates.templateTxt = "Missing plain.rtf";
  TDocFmtAssocForm form(templates);
  auto* shown = form.findChild<QLineEdit*>(QStringLiteral("TemplEdt"));
  EXPECT_EQ(shown->text().toStdString(), "Normal.rtf");
  EXPECT_TRUE(prompts.Asked().empty()) << "nothing reported while the dialog opens";
  form.SelectFormat(4);
  // Format 4 shows templateTxt. Selecting it is what triggers the check for the file, and the
  // missing name stays in the field next to the message.
  EXPECT_EQ(shown->text().toStdString(), "Missing plain.rtf");
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Cannot open file \"" + (GetTemplatesFolder() / "Missing plain.rtf").string() + "\".");
  form.ChangeTemplateClick();
  // The chooser is given the name on show even though its file is missing, and its answer then
  // replaces that name in the model.
  EXPECT_EQ(chooser.asked, fs::path("Missing plain.rtf"));
  EXPECT_EQ(form.Model().Templates().templateTxt, "Letters/Letter.rtf");
  auto* defaults = form.findChild<platform::ui::TComboBox*>(QStringLiteral("CmbBx"));
  EXPECT_EQ(defaults->Text(), "Rich Text Format");
  defaults->setCurrentIndex(2);
  // Setting the index from code is not a user's choice, so the confirmation is called by hand, as
  // in the language form.
  defaults->OnConfirm(*defaults);
  EXPECT_EQ(form.Model().Templates().defaultFormat, "DOCX");
  SetFileCommandHooks(previous);
}

TEST(ZoomForm, ChoicesZoomAtOnceTheDraftViewsOfferNoPageFitAndOkWaitsForAValidNumber) {
  platform::TScriptedPrompts prompts;  // the number field's own error
  std::vector<TZoomState> applied;
  TZoomModel model({75, TZoomMode::Fixed}, TViewMode::Draft, [&applied](const TZoomState& s) { applied.push_back(s); });
  TZoomForm form(model);
  EXPECT_TRUE(form.Choice(2)->isChecked()) << "75 %";
  // In Draft view the choices 3, 5 and 6 are disabled; 4 stays usable because text width needs no
  // page.
  for (size_t i : {3u, 5u, 6u}) EXPECT_FALSE(form.Choice(i)->isEnabled()) << i;
  EXPECT_TRUE(form.Choice(4)->isEnabled()) << "text width";
  form.Choice(4)->click();
  // Text width changes only the mode. The 75 stays in the state as the last percentage.
  EXPECT_EQ(applied.back(), (TZoomState{75, TZoomMode::TextWidth}));
  form.Edit()->setText(QStringLiteral("130"));
  // Typing applies at once and sets the mode back to Fixed. No radio button stands for 130, so
  // Choice() gives -1.
  EXPECT_EQ(applied.back(), (TZoomState{130, TZoomMode::Fixed}));
  EXPECT_EQ(model.Choice(), -1);
  // Too large a number, so OK leaves the dialog open. Clicking a choice afterwards replaces the
  // bad entry, and the second OK goes through.
  form.Edit()->setText(QStringLiteral("5000"));
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone);
  form.Choice(1)->click();
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk);
}

}  // namespace
