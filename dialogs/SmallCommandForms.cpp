/*
 * Runs the small dialogs that commands open and connects their widgets to the models. A Show
 * function builds its form, over a model where there is one, and passes it to RunModal. While the
 * form is open, its handlers write the user's choices into the model. Default Language and Add to
 * Favorites return nothing on Cancel, the status bar dialog applies each tick at once and restores
 * the old set on Cancel, and the two dialogs with only a Close button ignore the answer.
 * InstallSmallCommandDialogs registers all of this as hooks for the commands.
 */
#include "dialogs/SmallCommandForms.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <system_error>

#include "base/LangManager.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/DynamicMenus.h"
#include "commands/FavoritesCommands.h"
#include "commands/FileCommandHooks.h"
#include "commands/SmallDialogHooks.h"
#include "dialogs/DefaultTemplate.h"
#include "dialogs/SmallOptionForms.h"
#include "document/model/Document.h"
#include "document/ops/OperationDispatcher.h"
#include "formats/SavingCommands.h"
#include "platform/DesktopLauncher.h"
#include "platform/OpenFileDialog.h"
#include "platform/UserLocale.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"

namespace {

constexpr int kClipLibraryHelpTopic = 37200;
constexpr int kOrganizeFavoritesHelpTopic = 2700;
constexpr int kStatusBarHelpTopic = 223150;
constexpr const char* kAddDocumentsTitle = "Add Documents To Favorites";

QString Text(const char* text) { return QString::fromUtf8(text); }
QString PathText(const std::filesystem::path& path) { return QString::fromStdU16String(path.u16string()); }

// The modal run behind the prompt seam: a script answers OK (0) or Cancel.
bool RunModal(const char* caption, QDialog& form, std::vector<std::string> choices = {"OK", "Cancel"}) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = caption;
  prompt.choices = std::move(choices);
  // The form is run only inside this callback, so a prompt answered by a script need not open the
  // window.
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&form] {
    platform::TPromptAnswer result;
    // The number is an index into prompt.choices, 0 being OK. A form with only a Close button ends
    // with 1 although its list has one entry, which does no harm because those callers drop the
    // result.
    result.choice = form.exec() == kModalOk ? 0 : 1;
    return result;
  });
  return answer.choice == 0;
}

// "&View...": the folder is made when missing and shown by the desktop.
void ViewFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // The error_code overload reports a failure without throwing, and the desktop is asked to open
  // the folder in either case.
  std::filesystem::create_directories(folder, error);
  (void)platform::DesktopLauncher().Open(folder.string());
}

// A read-only path field with its label and "&View..." button, as the two folder dialogs show it.
void AddFolderRow(QWidget* form, QGridLayout* grid, int row, const char* label, const char* name,
                  const std::filesystem::path& folder) {
  auto* edit = new QLineEdit(PathText(folder), form);
  edit->setObjectName(Text(name));
  edit->setReadOnly(true);
  edit->setMinimumWidth(300);
  auto* caption = new QLabel(Text(label), form);
  caption->setBuddy(edit);
  auto* view = new QPushButton(Text("&View..."), form);
  view->setObjectName(Text("ViewBtn"));
  // The folder is captured by value, because the click comes long after this function's reference
  // parameter has gone.
  QObject::connect(view, &QPushButton::clicked, form, [folder] { ViewFolder(folder); });
  // The label takes one grid row and the field with its button the next, so a caller that passes
  // row 0 goes on at row 2.
  grid->addWidget(caption, row, 0, 1, 2);
  grid->addWidget(edit, row + 1, 0);
  grid->addWidget(view, row + 1, 1);
}

// Meant for forms created with the Cancel button alone: it is relabelled, but closing the form
// still counts as Cancel.
void UseCloseButtonOnly(TStdDlgForm& form) { form.DlgButtons()->Button(TDlgButtonKind::Cancel)->setText(Text("Close")); }

std::filesystem::path FavoritesFolder() { return DynamicMenuSource().FavoritesFolder(); }

}  // namespace

// ---- Default Language

std::optional<int32_t> ShowDefaultLanguageDialog(TDoc& doc, QWidget* owner) {
  std::vector<TLanguageEntry> languages;
  LangManager().FillLanguageList(languages, true, doc.defaultLanguage);
  // The number of recent languages tells the form where to draw its separator; the model cuts it
  // to the length of the list.
  TDefaultLanguageModel model(std::move(languages), LangManager().Recent().size(), doc.defaultLanguage,
                              platform::UserDefaultLanguageId());
  TDefLangForm form(model, owner);
  // No value means Cancel. That differs from 0, which is an OK with the box unticked or no
  // language selected.
  if (!RunModal("Default Language", form)) return std::nullopt;
  return model.Result();
}

TDefLangForm::TDefLangForm(TDefaultLanguageModel& model, QWidget* owner) : TStdDlgForm(owner), m_model(model) {
  setObjectName(Text("DefLangForm"));
  setWindowTitle(Text("Default Language"));
  auto* layout = new QVBoxLayout(this);
  m_box = new QCheckBox(Text("Associate all new text with the following &language:"), this);
  m_box->setObjectName(Text("ChkBx"));
  m_languages = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_languages->setObjectName(Text("CmbBx"));
  const std::vector<TLanguageEntry>& entries = model.Languages();
  for (size_t i = 0; i < entries.size(); ++i) {
    // A line under the last recent language parts them from the rest.
    if (i == model.RecentCount() && i > 0) m_languages->insertSeparator(m_languages->count());
    // Each item carries its index in entries, because the separator takes up a row of its own.
    // With 2 recent languages, entry 2 stands in row 3.
    m_languages->AddItem(entries[i].name, static_cast<int64_t>(i));
    // Languages that a spell checker is installed for carry its glyph.
    if (const QPixmap* glyph = LangManager().CheckerGlyph(entries[i].id))
      m_languages->setItemIcon(m_languages->count() - 1, QIcon(*glyph));
  }
  // The model selects by entry index, which has to be translated into a box row.
  m_languages->SetItemIndexSilently(m_languages->IndexOfObject(model.Selected()));
  auto* defaults = new QPushButton(Text("&Default..."), this);
  defaults->setObjectName(Text("DefBtn"));
  // Without a default template that can be changed, the button stays visible but disabled, and its
  // tooltip gives the reason.
  if (!CanChangeDefaultTemplate()) {
    defaults->setEnabled(false);
    defaults->setToolTip(Text(kNoDefaultTemplateHint));
  }
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(defaults);
  buttons->addStretch(1);
  layout->addWidget(m_box);
  layout->addWidget(m_languages);
  layout->addLayout(buttons);
  layout->addSpacing(DlgButtons()->ReservedHeight());
  setMinimumSize(292, 107);
  // Unticking only disables the list. The model keeps the selected row, so ticking again brings
  // the same language back.
  connect(m_box, &QCheckBox::clicked, this, [this](bool on) {
    m_model.SetAssociated(on);
    ShowAssociated();
  });
  m_languages->OnConfirm = [this](platform::ui::TComboBox& box) {
    // Goes from the box row back to the entry index, the reverse of the filling above. The check
    // skips a confirmation with no row selected.
    if (box.ItemIndex() >= 0) m_model.Select(static_cast<int>(box.ItemObject(box.ItemIndex())));
  };
  connect(defaults, &QPushButton::clicked, this, [this] { DefaultClick(); });
  ShowAssociated();
}

void TDefLangForm::ShowAssociated() {
  m_box->setChecked(m_model.Associated());
  m_languages->setEnabled(m_model.Associated());
}

void TDefLangForm::DefaultClick() {
  // Takes the language as the dialog stands at the click, 0 when the box is not ticked. The
  // template change is separate from the dialog's own result, so a later Cancel does not undo it.
  const int32_t language = m_model.Result();
  (void)ChangeDefaultTemplate(kMsgDefaultLanguageToTemplate, [language](TDoc& templateDoc) {
    (void)PerformOperation(templateDoc, TOperationKind::SetDefaultLanguage, TLanguageArgs{language});
  });
}

// ---- Vavi Dodezoz Options

void ShowClipLibraryOptionsDialog(QWidget* owner) {
  // The model works directly on the flags in the program options, so a tick counts at once and the
  // dialog needs no OK.
  TClipLibraryOptionsModel model(ClipLibraryOptions().flags);
  TOrganizeClipLibForm form(model, SavingOptions().clipLibraryFolder, owner);
  (void)RunModal("Vavi Dodezoz Options", form, {"Close"});
}

TOrganizeClipLibForm::TOrganizeClipLibForm(TClipLibraryOptionsModel& model, const std::filesystem::path& folder,
                                           QWidget* owner)
    : TStdDlgForm(owner, TDlgButtons::Bit(TDlgButtonKind::Cancel)), m_model(model) {
  setObjectName(Text("OrganizeClipLibForm"));
  setWindowTitle(Text("Vavi Dodezoz Options"));
  SetHelpContext(kClipLibraryHelpTopic);
  UseCloseButtonOnly(*this);
  auto* grid = new QGridLayout(this);
  // Fills grid rows 0 and 1, which is why the check box below goes into row 2.
  AddFolderRow(this, grid, 0, "Vavi Dodezoz &Folder:", "LocatEdt", folder);
  m_replace = new QCheckBox(Text("&Replace clip names As-You-Type"), this);
  m_replace->setObjectName(Text("RplcChkBx"));
  m_replace->setChecked(m_model.ReplaceNames());
  grid->addWidget(m_replace, 2, 0, 1, 2);
  grid->setRowMinimumHeight(3, DlgButtons()->ReservedHeight() + 8);
  connect(m_replace, &QCheckBox::clicked, this, [this](bool on) { m_model.SetReplaceNames(on); });
}

// ---- Add to Favorites

std::optional<std::u16string> ShowAddToFavorites(QWidget* owner) {
  const std::filesystem::path favorites = FavoritesFolder();
  TGeneralOptions& general = GeneralOptions();
  // The remembered folder is stored as UTF-8. It is converted to UTF-16 first, so that the path
  // does not depend on the system's narrow encoding.
  TAddToFavoritesModel model(favorites, FavoritesSubfolders(favorites),
                             std::filesystem::path(platform::Utf8ToUtf16(general.favoritesSubfolder)));
  TAddToFavFrm form(model, owner);
  // Leaving here on Cancel keeps the folder remembered from the last time.
  if (!RunModal("Add to Favorites", form)) return std::nullopt;
  const std::filesystem::path chosen = model.Chosen();
  general.favoritesSubfolder = platform::Utf16ToUtf8(chosen.u16string());
  // An empty string means the Favorites folder itself and is a valid answer, unlike the missing
  // value returned on Cancel.
  return chosen.u16string();
}

TAddToFavFrm::TAddToFavFrm(TAddToFavoritesModel& model, QWidget* owner) : TStdDlgForm(owner), m_model(model) {
  setObjectName(Text("AddToFavFrm"));
  setWindowTitle(Text("Add to Favorites"));
  auto* layout = new QVBoxLayout(this);
  m_folders = new platform::ui::TListBox(this);
  m_folders->setObjectName(Text("LstBx"));
  m_folders->setMinimumSize(280, 200);
  auto* label = new QLabel(Text("Choose a &folder:"), this);
  label->setBuddy(m_folders);
  // The list has exactly one row per model line, so row numbers pass to the model unchanged and
  // items need no index of their own.
  for (const std::string& line : model.Lines()) m_folders->AddItem(line);
  m_folders->SetItemIndex(model.Selected());
  layout->addWidget(label);
  layout->addWidget(m_folders, 1);
  layout->addSpacing(DlgButtons()->ReservedHeight());
  m_folders->OnClick = [this](platform::ui::TListBox& list) { m_model.Select(list.ItemIndex()); };
  m_folders->OnDblClick = [this](platform::ui::TListBox& list) {
    // The row is stored before OK is pressed for the user, so that the model already holds the
    // double-clicked folder when the dialog ends.
    m_model.Select(list.ItemIndex());
    ButtonClicked(TDlgButtonKind::Ok);
  };
}

// ---- Organize Favorites

void ShowOrganizeFavoritesDialog(QWidget* owner) {
  TOrgFavForm form(FavoritesFolder(), owner);
  (void)RunModal("Organize Favorites", form, {"Close"});
}

// Works without a model: both buttons act on the Favorites folder at once, and Close has nothing
// to confirm or undo.
TOrgFavForm::TOrgFavForm(const std::filesystem::path& favorites, QWidget* owner)
    : TStdDlgForm(owner, TDlgButtons::Bit(TDlgButtonKind::Cancel)) {
  setObjectName(Text("OrgFavForm"));
  setWindowTitle(Text("Organize Favorites"));
  SetHelpContext(kOrganizeFavoritesHelpTopic);
  UseCloseButtonOnly(*this);
  auto* grid = new QGridLayout(this);
  AddFolderRow(this, grid, 0, "Favorites &folder:", "FldrEdt", favorites);
  auto* note = new QLabel(
      Text("Note: the Corvanta Favorites folder does not contain actual documents but only links to your favorite "
           "documents."),
      this);
  note->setWordWrap(true);
  auto* add = new QPushButton(Text("&Add Documents..."), this);
  add->setObjectName(Text("AddBtn"));
  m_remove = new QPushButton(Text("&Remove Obsolete"), this);
  m_remove->setObjectName(Text("RemoveBtn"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(m_remove);
  buttons->addStretch(1);
  grid->addWidget(note, 2, 0, 1, 2);
  grid->addLayout(buttons, 3, 0, 1, 2);
  grid->setRowMinimumHeight(4, DlgButtons()->ReservedHeight() + 8);
  connect(add, &QPushButton::clicked, this, [this] { AddDocumentsClick(); });
  connect(m_remove, &QPushButton::clicked, this, [this] { RemoveObsoleteClick(); });
}

void TOrgFavForm::AddDocumentsClick() {
  platform::TOpenFileRequest request;
  request.title = kAddDocumentsTitle;
  // Takes the file types from the hook of the Open command, so both dialogs offer the same filter.
  request.types = OpenFileTypes(FileCommandHooks().FileDialog(TFileDialogKind::OpenDocument).filter);
  request.multiple = true;
  // Without a choice, as when the user cancels, nothing is added.
  if (const auto choice = platform::AskOpenFileNames(request)) AddFavorites(choice->paths);
}

void TOrgFavForm::RemoveObsoleteClick() {
  (void)RemoveObsoleteFavorites();
  // One pass is enough for one showing of the dialog, so the button stays disabled until the
  // dialog is opened again.
  m_remove->setEnabled(false);
}

// ---- Status Bar

void ShowStatusBarItemsDialog(const std::vector<std::string>& itemNames, QWidget* owner) {
  // The callback stores each new set in the view options and has the user interface refreshed, so
  // the status bar changes while the dialog is still open. The casts only change the signedness of
  // the bit set.
  TStatusBarItemsModel model(static_cast<uint32_t>(ViewOptions().statusBarPanels), [](uint32_t items) {
    ViewOptions().statusBarPanels = static_cast<int32_t>(items);
    ShellServices().InvalidateUserInterface();
  });
  TCustomizeStatusBar form(model, itemNames, owner);
  // OK has nothing left to do, since the options already hold the last set. Cancel sends the
  // opening set through the same callback.
  if (!RunModal("Status Bar", form)) model.Restore();
}

TCustomizeStatusBar::TCustomizeStatusBar(TStatusBarItemsModel& model, const std::vector<std::string>& itemNames,
                                         QWidget* owner)
    : TStdDlgForm(owner), m_model(model) {
  setObjectName(Text("CustomizeStatusBar"));
  setWindowTitle(Text("Status Bar"));
  SetHelpContext(kStatusBarHelpTopic);
  auto* layout = new QVBoxLayout(this);
  m_items = new platform::ui::TCheckListBox(this);
  m_items->setObjectName(Text("ChkLstBx"));
  auto* label = new QLabel(Text("&Check the items that you would like to be displayed on the status bar:"), this);
  label->setWordWrap(true);
  label->setBuddy(m_items);
  // Stops at the shorter of the item count and the list of names. Items without a name get no row,
  // and their bits keep their value because SetShown changes one bit at a time.
  for (int item = 0; item < kStatusBarItemCount && item < static_cast<int>(itemNames.size()); ++item) {
    // The row carries the item number, which is also its bit number, and the handler below reads
    // it back.
    const int row = m_items->AddItem(itemNames[static_cast<size_t>(item)], item);
    m_items->SetChecked(row, m_model.Shown(item));
  }
  layout->addWidget(label);
  layout->addWidget(m_items, 1);
  layout->addSpacing(DlgButtons()->ReservedHeight());
  resize(261, 418);
  // Assigned after the list is filled, so ticking the opening items does not call the model.
  m_items->OnClickCheck = [this](platform::ui::TCheckListBox& list, int row) {
    m_model.SetShown(static_cast<int>(list.ItemObject(row)), list.Checked(row));
  };
}

// ---- Installing

void InstallSmallCommandDialogs(std::vector<std::string> itemNames) {
  TSmallDialogs dialogs;
  // The lambdas match the hook signatures by leaving out the owner window, so its default applies.
  dialogs.defaultLanguage = [](TDoc& doc) { return ShowDefaultLanguageDialog(doc); };
  dialogs.clipLibraryOptions = [] { ShowClipLibraryOptionsDialog(); };
  dialogs.zoom = [](TDoc& doc) { (void)ShowZoomDialog(doc); };
  dialogs.documentFormats = [] {
    // The dialog edits a copy, which is stored only when the dialog returns true.
    TDefDocTemplates templates = DefDocTemplates();
    if (ShowDocumentFormatsDialog(templates)) StoreDefDocTemplates(templates);
  };
  // The names move into the closure, so they live as long as the hook and serve every opening of
  // the dialog.
  dialogs.statusBarItems = [names = std::move(itemNames)] { ShowStatusBarItemsDialog(names); };
  dialogs.favoritesFolder = [] { return ShowAddToFavorites(); };
  dialogs.organizeFavorites = [] { ShowOrganizeFavoritesDialog(); };
  SetSmallDialogs(std::move(dialogs));
}
