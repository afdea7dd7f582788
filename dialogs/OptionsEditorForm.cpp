/*
 * Runs the Options dialog on a working copy of the program's options: controls write into a model
 * that holds the copy, and the option records are stored only on OK. ControlChange carries the
 * model's values back into the controls so that dependent ones follow, and m_showing marks such
 * updates so that handlers do not take them for input. Colours and text rendering act at once
 * through the services and are put back on Cancel. ShowOptionsDialog keeps the order around the
 * form: back up, run, store or restore, then quit if a restart is due.
 */
#include "dialogs/OptionsEditorForm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "base/ColorPalette.h"
#include "base/CommandLine.h"
#include "base/Folders.h"
#include "base/MeasureUnits.h"
#include "base/MessageBox.h"
#include "base/ProgramRestart.h"
#include "base/SysData.h"
#include "commands/CaretOptions.h"
#include "commands/Command.h"
#include "commands/FactorySettings.h"
#include "commands/GUIColor.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/ToolbarImages.h"
#include "controls/ValidCmp.h"
#include "dialogs/OptionsEditorServices.h"
#include "document/model/Document.h"
#include "dialogs/SmallOptionForms.h"
#include "dialogs/SpellcheckEditForm.h"
#include "dialogs/envelopes/AddressBooksManager.h"
#include "platform/FileIo.h"
#include "platform/FontDatabase.h"
#include "platform/FileTransfer.h"
#include "platform/OpenFileDialog.h"
#include "platform/QtBitmap.h"
#include "platform/SaveFileDialog.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/UpDown.h"
#include "proofing/SpellcheckBackup.h"
#include "proofing/StringListEditor.h"

namespace {

// Each page adds its index to this, so page 3 asks for topic 24003.
constexpr int kHelpTopic = 24000;
constexpr int kCategoryItemHeight = 40;
constexpr int kFavoriteFontsHelpTopic = 212100;
constexpr const char* kNotBuiltReason = "Not available in this version.";
constexpr const char* kNoTemplatesReason = "The templates of new documents cannot be opened in this session.";
constexpr const char* kMsgLoadSettings = "Do you want to load the settings from \"%s\", and restart Corvanta?";
constexpr const char* kIniFilesName = "INI files (*.ini)";
// The document colours in the order the list shows them.
constexpr std::array<int, kColorSchemeSize> kColorItemOrder{crAutoText,       crSelection,         crSpecialSymbol,
                                                            crPageBackground, crPageMargin,        crPageMarginBorder,
                                                            crInterpageSpace, crPageBorder,        crRulerBackground,
                                                            crRulerMargin,    crRulerCore,         crRulerText,
                                                            crRulerTab,       crRulerGrayedTab,    crRulerNewTab};
// Runs parallel to kColorItemOrder: a name and its colour share an index, so an entry moved in one
// list must move in the other.
constexpr const char* kColorItemNames[kColorSchemeSize] = {
    "Auto text",        "Selection",      "Special symbol",         "Page background", "Page margin",
    "Page margin border", "Interpage space", "Page border",          "Ruler background", "Ruler left/right margin",
    "Ruler core",       "Ruler text",     "Ruler tab position",     "Ruler grayed tab position",
    "Ruler new tab position"};
// The three values give eleven entries: 100, 105 and so on up to 150.
constexpr int kFirstInterfaceScale = 100;
constexpr int kLastInterfaceScale = 150;
constexpr int kInterfaceScaleStep = 5;

// Kept between dialogs while the program runs, so the next one can open where the last one closed.
int g_lastPage = 0;

QString Text(const char* text) { return QString::fromUtf8(text); }
// Captions break their lines at \r.
QString Caption(const char* text) { return Text(text).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

// Adds a row of label, box and stretch, each item carrying its index as its object. A null label
// leaves the box alone in the row. BuildNewDocDefaults counts on the row being the last item of
// the column and the stretch being the last item of the row.
platform::ui::TComboBox* AddCombo(QWidget* parent, QVBoxLayout* layout, const char* name, const char* label,
                                  std::initializer_list<const char*> items) {
  auto* box = new platform::ui::TComboBox(parent, platform::ui::TComboBox::TStyle::DropDownList);
  box->setObjectName(Text(name));
  int index = 0;
  for (const char* item : items) box->AddItem(item, index++);
  auto* row = new QHBoxLayout;
  if (label) {
    auto* l = new QLabel(Text(label), parent);
    l->setBuddy(box);
    row->addWidget(l);
  }
  row->addWidget(box);
  row->addStretch(1);
  layout->addLayout(row);
  return box;
}

// The tool tip is also a marker: ControlChange does not touch the enabled state of an option check
// box that has one, so a box disabled here is not enabled again by the model.
void DisableWithReason(QWidget* widget, const char* reason) {
  widget->setEnabled(false);
  widget->setToolTip(Text(reason));
}

QIcon ColorSquare(uint32_t color, int size) {
  QPixmap square(size, size);
  // The low byte is red and the third byte blue, so 0x0000FF fills the square with red. The shift
  // binds tighter than the mask, so the parts need no inner brackets.
  square.fill(QColor(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                     static_cast<int>(color >> 16 & 0xFF)));
  return QIcon(square);
}

}  // namespace

bool ShowOptionsDialog(int page, QWidget* owner) {
  // A page such as -1 means no particular one, and the dialog opens where it was last closed.
  if (page < 0 || page >= kOptionsPageCount) page = g_lastPage;
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Options";
  // The first two characters of the caption are left out. substr throws when its start lies past
  // the end, so a page caption must have at least two.
  prompt.text = std::string(OptionsPageCaption(page).substr(2));
  prompt.choices = {"OK", "Cancel"};
  // The callback answers the prompt by running the real form. Its choice is an index into the
  // choices above: 0 for "OK", 1 for "Cancel".
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    TOptionsEditorServices& services = OptionsEditorServices();
    TOptionsWorkingCopy before = CopyOptionRecords();
    // Both pending values start as the ones in use, so the comparison after OK finds a difference
    // only if the user changed them.
    before.pendingUserFolder = UserFolder;
    before.pendingInterfaceScale = InterfaceScale;
    services.FillWorkingCopy(before);
    // Must come before the form, whose colour page changes the modes while it is open.
    services.BackupColorModes();
    TOptionsEditorModel model(before);
    TOptionsEditorForm form(model, page, owner);
    const bool ok = form.exec() == kModalOk;
    g_lastPage = form.Page();
    if (ok) {
      // Finish comes first, so that the stored records and the applied changes both use the
      // finished values. The copy taken before the form is still needed here, to tell which
      // options changed.
      model.Finish();
      StoreOptionRecords(model.Copy());
      services.ApplyChangedOptions(before, model.Copy(), model.NeedsRelayout(before));
    } else {
      services.RestoreColorModes();
      // The Accessibility page applies a rendering as soon as it is picked, so Cancel has to apply
      // the earlier one again.
      services.ApplyTextRendering(before.general.textRendering);
      // The spellcheckers dialog changed files at once: they come back (failures are reported).
      (void)RestoreSpellcheckBackup();
    }
    // Done after OK and Cancel alike, and only after the restore above has used the backup.
    EndSpellcheckBackup();
    // The templates are not part of the working copy, so they are saved or taken back separately.
    // The form owns their model and must still exist here.
    form.NewDocDefaults().Finish(ok);
    platform::TPromptAnswer result;
    result.choice = ok ? 0 : 1;
    // Loading settings closes the form as if cancelled, so the restoring above has already run and
    // the working copy was not stored. What remains is to quit, for the restart that was scheduled
    // when the file was copied.
    if (form.SettingsLoaded()) {
      services.QuitProgram();
      return result;
    }
    const TOptionsWorkingCopy& now = model.Copy();
    // A new user folder or interface scale takes effect only through a restart, so the user is
    // asked when either differs from the one in use. After a refusal neither is written to the
    // system data, while the other options stay stored.
    if (ok && (now.pendingUserFolder != UserFolder || now.pendingInterfaceScale != InterfaceScale) &&
        ConfirmRestart()) {
      SystemData().SetEntry(kSysDataRequestedUserFolder, now.pendingUserFolder.string());
      SystemData().SetEntry(kSysDataInterfaceScale, std::to_string(now.pendingInterfaceScale));
      // When saving fails the program keeps running, as a restart would not find the new values.
      if (SystemData().Save()) services.QuitProgram();
    }
    return result;
  });
  return answer.choice == 0;
}

TOptionsEditorForm::TOptionsEditorForm(TOptionsEditorModel& model, int page, QWidget* owner)
    : TStdDlgForm(owner),
      m_model(model),
      m_newDocDefaults([](bool plainText) { return OptionsEditorServices().OpenNewDocumentTemplate(plainText); },
                       [](TDoc& templateDoc) { return OptionsEditorServices().SaveTemplate(templateDoc); }) {
  setObjectName(Text("OptionsEditorForm"));
  setWindowTitle(Text("Options"));
  auto* outer = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  outer->addLayout(body, 1);
  m_categories = new platform::ui::TListBox(this);
  m_categories->setObjectName(Text("CatLstBx"));
  m_categories->SetItemHeight(kCategoryItemHeight);
  // The rows are added in page order, so a row's index can be used as its page number.
  for (int i = 0; i < kOptionsPageCount; ++i) m_categories->AddItem(std::string(OptionsPageCaption(i)), i);
  m_categories->setFixedWidth(140);
  body->addWidget(m_categories);
  m_pages = new QStackedWidget(this);
  m_pages->setObjectName(Text("MainPanel"));
  body->addWidget(m_pages, 1);
  // QStackedWidget numbers its pages in the order they are added, and ShowPage selects by that
  // number. The builders must therefore run in the order of the indexes they pass to AddPage.
  BuildGeneralPage();
  BuildViewPage();
  BuildEditPage();
  BuildLoadSavePage();
  BuildColorsPage();
  BuildSpellcheckPage();
  BuildTextLayoutPage();
  BuildAccessibilityPage();

  auto* bottom = new QHBoxLayout;
  auto* save = new QPushButton(Text("Save to File..."), this);
  save->setObjectName(Text("SaveBtn"));
  auto* load = new QPushButton(Text("Load from File..."), this);
  load->setObjectName(Text("LoadBtn"));
  if (HasCommandLineSwitch(TSwitch::DefaultSettings))
    DisableWithReason(load, "Not available while Corvanta runs with its default settings.");
  bottom->addWidget(save);
  bottom->addWidget(load);
  bottom->addStretch(1);
  outer->addLayout(bottom);
  bottom->setContentsMargins(0, 0, 0, 0);
  // The row above already takes up the height of its buttons, so only the rest of the height
  // reserved for the standard buttons is added: 40 reserved and 25 used would leave 15.
  outer->addSpacing(DlgButtons()->ReservedHeight() - save->sizeHint().height());
  connect(save, &QPushButton::clicked, this, [this] { SaveToFileClick(); });
  connect(load, &QPushButton::clicked, this, [this] { LoadFromFileClick(); });
  m_categories->OnClick = [this](platform::ui::TListBox& list) { ShowPage(list.ItemIndex()); };
  // Every page shows whole across, whatever the interface's font: only its height may scroll.
  int widest = 0;
  for (int i = 0; i < m_pages->count(); ++i)
    if (const auto* scroll = qobject_cast<const QScrollArea*>(m_pages->widget(i)))
      widest = std::max(widest, scroll->widget()->sizeHint().width());
  m_pages->setMinimumWidth(widest + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2);
  resize(std::max(760, sizeHint().width()), 560);
  ShowPage(page);
  // Needs all the pages built, as it writes to controls on nearly every one of them without
  // checking the pointers.
  ControlChange();
}

TOptionsEditorForm::~TOptionsEditorForm() = default;

// Gives back two things: the content widget, to be the parent of the page's controls, and through
// layout the column they are stacked in. The scroll area resizes the content with itself, so the
// page fills the width and scrolls when it is too tall.
QWidget* TOptionsEditorForm::AddPage(int page, QVBoxLayout*& layout) {
  auto* scroll = new QScrollArea(m_pages);
  scroll->setObjectName(QStringLiteral("Page%1").arg(page));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* content = new QWidget(scroll);
  layout = new QVBoxLayout(content);
  scroll->setWidget(content);
  m_pages->addWidget(scroll);
  return content;
}

QCheckBox* TOptionsEditorForm::AddBit(QWidget* parent, QVBoxLayout* layout, const char* name) {
  // The name must be one that FindOptionBitControl knows, since the result is used unchecked. The
  // click handler keeps the pointer too, so the entry has to outlive the box.
  const TOptionBitControl* control = FindOptionBitControl(name);
  auto* box = new QCheckBox(Caption(control->caption), parent);
  box->setObjectName(Text(name));
  layout->addWidget(box);
  // Registering the box here is what keeps it current: ControlChange goes through this map and
  // sets the checked and enabled state by name.
  m_bitBoxes[name] = box;
  // Qt sends clicked for the user's clicks but not for setChecked, so a refresh does not come back
  // as a choice. A click refreshes the whole form, because one option may enable or change others.
  connect(box, &QCheckBox::clicked, this, [this, control, box](bool checked) {
    if (m_showing) return;
    m_model.SetChecked(*control, checked);
    ControlChange(box);
  });
  return box;
}

QPushButton* TOptionsEditorForm::AddButton(QWidget* parent, QVBoxLayout* layout, const char* name,
                                           const char* caption) {
  auto* button = new QPushButton(Text(caption), parent);
  button->setObjectName(Text(name));
  auto* row = new QHBoxLayout;
  row->addWidget(button);
  row->addStretch(1);
  layout->addLayout(row);
  return button;
}

void TOptionsEditorForm::BuildGeneralPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(0, layout);
  for (const char* name : {"NewDocAtStartUpChkBx", "ShowTemplChkBx", "ContNumChkBx"}) AddBit(page, layout, name);
  // Here, as with the other dialogs that are given a part of m_model.Copy(), the changes land in
  // the working copy, so cancelling the Options dialog still drops them.
  connect(AddButton(page, layout, "FmtNTmplBtn", "Document F&ormats && Templates..."), &QPushButton::clicked, this,
          [this] { (void)ShowDocumentFormatsDialog(m_model.Copy().templates, this); });
  BuildNewDocDefaults(page, layout);
  m_histories = new TUpDownEdit(page);
  m_histories->setObjectName(Text("HistEdt"));
  m_histories->SetSepDigits(0);
  m_histories->Min = 0;
  m_histories->Max = kMaxHistories;
  m_histories->Increment = 1;
  auto* historyRow = new QHBoxLayout;
  auto* historyLabel = new QLabel(Text("Number of items in the &histories:"), page);
  historyLabel->setBuddy(m_histories);
  historyRow->addWidget(historyLabel);
  AddUpDownField(*historyRow, m_histories);
  historyRow->addStretch(1);
  layout->addLayout(historyRow);
  // Half-typed or wrong numbers do not reach the model; NumbersValid catches them when the dialog
  // is confirmed. Passing the edit as the sender keeps the refresh from rewriting the text being
  // typed.
  m_histories->OnValChange = [this](TValEdit& edit) {
    if (m_showing || !edit.IsValid()) return;
    m_model.SetHistories(edit.Value());
    ControlChange(m_histories);
  };
  AddBit(page, layout, "HistAutoCleanChkBx");
  auto* clearRow = new QHBoxLayout;
  clearRow->addWidget(new QLabel(Text("Histories to clear on program close:"), page));
  layout->addLayout(clearRow);
  for (const char* name : {"ClrFileChkBx", "ClrFldrChkBx", "ClrSrchChkBx"}) {
    QCheckBox* box = AddBit(page, layout, name);
    // AddBit puts a box in the page's column. Taking it out again affects only the layout: the box
    // keeps its parent, its handler and its place in m_bitBoxes, and then joins the row.
    layout->removeWidget(box);
    clearRow->addWidget(box);
  }
  clearRow->addStretch(1);
  AddBit(page, layout, "FullPathsChkBx");
  AddBit(page, layout, "UpdateFldsChkBx");
  connect(AddButton(page, layout, "AdrBkBtn", "Address &Books..."), &QPushButton::clicked, this,
          [] { ShowAddressBooksManager(); });
  m_measures = AddCombo(page, layout, "MeasSysCmbBx", "&Measurement system:",
                        {"Centimeters", "Inches", "Points", "Picas", "Millimeters"});
  // Picking an item stores its index, 0 or more, which ends the state in which a negative value
  // makes ControlChange show the current measurement unit.
  m_measures->OnConfirm = [this](platform::ui::TComboBox& box) {
    m_model.Copy().general.measurements = box.ItemIndex();
    ControlChange(&box);
  };
  connect(AddButton(page, layout, "OptMsgBtn", "Option&al Messages..."), &QPushButton::clicked, this,
          [this] { (void)ShowOptionalMessagesDialog(m_model.Copy().messageAnswers, this); });
  m_userName = new QLineEdit(page);
  m_userName->setObjectName(Text("UserNameEdt"));
  auto* nameRow = new QHBoxLayout;
  auto* nameLabel = new QLabel(Text("U&ser name:"), page);
  nameLabel->setBuddy(m_userName);
  nameRow->addWidget(nameLabel);
  nameRow->addWidget(m_userName, 1);
  layout->addLayout(nameRow);
  // textEdited is sent for typing but not for setText, so this handler needs no m_showing check.
  connect(m_userName, &QLineEdit::textEdited, this,
          [this](const QString& text) { m_model.Copy().general.userName = text.toStdU16String(); });
  AddBit(page, layout, "MulCopiesChkBx");
  layout->addStretch(1);
}

void TOptionsEditorForm::BuildNewDocDefaults(QWidget* page, QVBoxLayout* layout) {
  m_defaultsKind = AddCombo(page, layout, "DocFmtDefCmbBx", "&Defaults for",
                            {"formatted documents:", "plain text documents:"});
  m_defaultsKind->SetItemIndexSilently(0);
  // Finds the row AddCombo has just added at the end of the column. takeAt hands the removed item
  // to the caller, which is why it is deleted here.
  auto* row = qobject_cast<QHBoxLayout*>(layout->itemAt(layout->count() - 1)->layout());
  delete row->takeAt(row->count() - 1);  // the buttons come before the stretch
  // Must keep the order of kNewDocDefaultCommands and TNewDocDefault: one index picks the object
  // name, the command and, by a cast, the kind of default to edit.
  constexpr const char* kNames[] = {"DocFmtFontBtn", "DocFmtParBtn", "DocFmtPageBtn"};
  const bool available = OptionsEditorServices().CanEditNewDocumentDefaults();
  for (size_t i = 0; i < kNewDocDefaultCommands.size(); ++i) {
    const int32_t command = kNewDocDefaultCommands[i];
    auto* button = new QPushButton(QString::fromStdString(CommandManager().GetHint(command, 0)), page);
    button->setObjectName(Text(kNames[i]));
    const platform::TBitmap image = GetCommandImageBitmap(command);
    // An image without width means the command has no picture, and the button shows its text
    // alone.
    if (image.Width() > 0) button->setIcon(QIcon(QPixmap::fromImage(platform::BitmapImageView(image))));
    row->addWidget(button);
    if (!available) {
      DisableWithReason(button, kNoTemplatesReason);
      continue;
    }
    // The combo is read at the moment of the click, so the same three buttons serve both
    // templates; item 1 is plain text. The index is captured by value because the loop variable is
    // gone by then.
    connect(button, &QPushButton::clicked, this, [this, i] {
      (void)m_newDocDefaults.Edit(m_defaultsKind->ItemIndex() == 1, static_cast<TNewDocDefault>(i));
    });
  }
  row->addStretch(1);
  if (!available) DisableWithReason(m_defaultsKind, kNoTemplatesReason);
}

void TOptionsEditorForm::BuildViewPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(1, layout);
  AddBit(page, layout, "SpaceDotChkBx");
  m_fieldShading = AddCombo(page, layout, "FieldShadingCmbBx", "&Field shading:",
                            {"Never", "When the \"Special Symbols\" mode is on", "Always"});
  m_fieldShading->OnConfirm = [this](platform::ui::TComboBox& box) {
    m_model.Copy().view.fieldShading = box.ItemIndex();
  };
  AddBit(page, layout, "ParMarkChkBx");
  AddBit(page, layout, "PicPlchldChkBx");
  auto* modeRow = new QHBoxLayout;
  auto* modeLabel = new QLabel(Text("Default view m&ode for"), page);
  m_viewModeKind = new platform::ui::TComboBox(page, platform::ui::TComboBox::TStyle::DropDownList);
  m_viewModeKind->setObjectName(Text("DefViewModeCmbBx1"));
  m_viewModeKind->AddItem("formatted documents:", 0);
  m_viewModeKind->AddItem("plain text documents:", 1);
  modeLabel->setBuddy(m_viewModeKind);
  m_viewMode = new platform::ui::TComboBox(page, platform::ui::TComboBox::TStyle::DropDownList);
  m_viewMode->setObjectName(Text("DefViewModeCmbBx2"));
  for (const char* item : {"Draft", "Draft (wrap to window)", "Print Layout", "The view mode of the last active document"})
    m_viewMode->AddItem(item, 0);
  modeRow->addWidget(modeLabel);
  modeRow->addWidget(m_viewModeKind);
  modeRow->addWidget(m_viewMode);
  modeRow->addStretch(1);
  layout->addLayout(modeRow);
  m_viewModeKind->SetItemIndexSilently(0);
  // Choosing the kind of document changes no option. The refresh makes the box beside it show the
  // mode stored for that kind.
  m_viewModeKind->OnConfirm = [this](platform::ui::TComboBox& box) { ControlChange(&box); };
  // The mode is stored for the kind now selected in the first box, so the other kind keeps its
  // own.
  m_viewMode->OnConfirm = [this](platform::ui::TComboBox& box) {
    m_model.SetDefaultViewModeItem(m_viewModeKind->ItemIndex() == 1, box.ItemIndex());
  };
  for (const char* name : {"CentDraftChkBx", "CentPLChkBx", "OneColChkBx", "HideSpaceChkBx", "DimHeadChkBx",
                           "ThickPgMargChkBx"})
    AddBit(page, layout, name);
  connect(AddButton(page, layout, "DefZoomBtn", "Default &Zoom..."), &QPushButton::clicked, this,
          [this] { (void)ShowDefaultZoomDialog(m_model.Copy().view.defaultZoom, this); });
  for (const char* name : {"TitlePgChkBx", "NavToolChkBx", "HideDocBarChkBx"}) AddBit(page, layout, name);
  auto* fsLabel = new QLabel(Text("When the \"Full Screen\" mode is on, hide:"), page);
  fsLabel->setObjectName(Text("FSLbl"));
  layout->addWidget(fsLabel);
  // Two rows of four columns keep the page narrow enough for small screens.
  auto* fsGrid = new QGridLayout;
  layout->addLayout(fsGrid);
  // The desktop's task bar is not the program's to hide: its box stays hidden.
  int fsIndex = 0;
  for (const char* name : {"FSMainMenuChkBx", "FSToolbarChkBx", "FSRulerChkBx", "FSScrollbarChkBx", "FSCtrlBrdChkBx",
                           "FSDocBarChkBx", "FSStatusBarChkBx"}) {
    QCheckBox* box = AddBit(page, layout, name);
    layout->removeWidget(box);
    // Four boxes to a row: index 3 ends the first row, and index 5 goes to row 1, column 1.
    fsGrid->addWidget(box, fsIndex / 4, fsIndex % 4);
    ++fsIndex;
  }
  // Column 4 holds no box; it takes the spare width, so that the four used columns stay together
  // on the left.
  fsGrid->setColumnStretch(4, 1);
  layout->addStretch(1);
}

void TOptionsEditorForm::BuildEditPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(2, layout);
  for (const char* name : {"DragDropChkBx", "GrpUndoChkBx", "UndoAfterSaveChkBx", "FindWordAtCursorChkBx",
                           "SelWholeWordsChkBx", "SmartCutChkBx", "DiscreteScrollChkBx", "FrmtWithoutSelChkBx",
                           "URLsAsWordsChkBx", "TabLstLvlChkBx", "ClprdHstrChkBx", "CtrlClkHLinkChkBx",
                           "SelInstancesChkBx", "FastNavChkBx"})
    AddBit(page, layout, name);
  m_searchTool = AddCombo(page, layout, "SearchToolCmbBx", "Default sea&rch tool (Ctrl+F):",
                          {"The Find/Replace panel of the Control Board", "The Find/Replace dialog"});
  m_searchTool->OnConfirm = [this](platform::ui::TComboBox& box) { m_model.SetSearchToolItem(box.ItemIndex()); };
  connect(AddButton(page, layout, "FavFntBtn", "&My Favorite Fonts..."), &QPushButton::clicked, this, [this] {
    TStringListRequest request;
    request.caption = "Favorite Fonts";
    request.label = "&Favorite Fonts:";
    request.helpTopic = kFavoriteFontsHelpTopic;
    std::vector<std::u16string> installed;
    for (const platform::TInstalledFontFamily& family : platform::InstalledFontFamilies()) installed.push_back(family.name);
    request.predefined = std::move(installed);
    // The list editor works on UTF-16 copies of the stored UTF-8 names. Leaving it without
    // confirming returns before the working copy is touched; otherwise the whole list is replaced,
    // so removals and a new order are kept as well.
    std::vector<std::u16string> fonts;
    for (const std::string& name : m_model.Copy().general.favoriteFonts) fonts.push_back(platform::Utf8ToUtf16(name));
    if (!EditStringList(request, fonts)) return;
    std::vector<std::string>& favorites = m_model.Copy().general.favoriteFonts;
    favorites.clear();
    for (const std::u16string& name : fonts) favorites.push_back(platform::Utf16ToUtf8(name));
  });
  connect(AddButton(page, layout, "FntSizesBtn", "Font Si&zes..."), &QPushButton::clicked, this,
          [this] { (void)ShowFontSizesDialog(m_model.Copy().general.fontSizes, this); });
  AddBit(page, layout, "FavFntChkBx");
  auto* linkRow = new QHBoxLayout;
  linkRow->addWidget(new QLabel(Text("Default formatting for hyperlinks:"), page));
  m_linkColor = new TColorPalComboBox(page);
  m_linkColor->setObjectName(Text("HLinkColCmbBx"));
  m_linkColor->Palette().SpecialCaption[0] = "Auto";
  linkRow->addWidget(m_linkColor);
  m_linkUnderline = new QCheckBox(Text("&underline"), page);
  m_linkUnderline->setObjectName(Text("HLinkULineChkBx"));
  linkRow->addWidget(m_linkUnderline);
  linkRow->addStretch(1);
  layout->addLayout(linkRow);
  // The check keeps a colour set by ControlChange from being written back as though the user had
  // picked it.
  m_linkColor->OnChange = [this] {
    if (!m_showing) m_model.Copy().edit.hyperlinkColor = static_cast<int32_t>(m_linkColor->Color());
  };
  connect(m_linkUnderline, &QCheckBox::clicked, this,
          [this](bool on) { m_model.Copy().edit.hyperlinkUnderline = on ? 1 : 0; });
  for (const char* name : {"AposChkbx", "WrapChkBx", "PicAutoSizeChkBx", "BulChkBx", "CtrlHomeChkBx"})
    AddBit(page, layout, name);
  m_collapsible = AddCombo(page, layout, "ColHCmbBx", "Colla&psible headings:",
                           {"Enabled, and saved to document files", "Enabled, but not saved to document files",
                            "Disabled"});
  m_collapsible->OnConfirm = [this](platform::ui::TComboBox& box) {
    m_model.Copy().edit.collapsibleHeadings = box.ItemIndex();
  };
  m_calculate = AddCombo(page, layout, "CalcCmbBx", "The \"Calculate\" tool",
                         {"replaces the document selection with result", "puts result onto the clipboard"});
  m_calculate->OnConfirm = [this](platform::ui::TComboBox& box) { m_model.SetCalculateItem(box.ItemIndex()); };
  m_bell = new TUpDownEdit(page);
  m_bell->setObjectName(Text("BellEdt"));
  m_bell->SetUnitTail();
  m_bell->Min = 0;
  m_bell->Max = TwipsToUnits(kMaxMarginBellArea);
  auto* bellRow = new QHBoxLayout;
  auto* bellLabel = new QLabel(Text("Margin bell area:"), page);
  bellLabel->setBuddy(m_bell);
  bellRow->addWidget(bellLabel);
  AddUpDownField(*bellRow, m_bell);
  bellRow->addStretch(1);
  layout->addLayout(bellRow);
  m_bell->OnValChange = [this](TValEdit& edit) {
    // The edit's limit is given in the unit shown, while the option is stored in twips. Capping
    // again in twips makes sure that converting between the two cannot store more than
    // kMaxMarginBellArea.
    if (!m_showing && edit.IsValid()) m_model.Copy().edit.marginBellArea = std::min(edit.GetTwips(), kMaxMarginBellArea);
  };
  layout->addWidget(new QLabel(Text("Copy to clipboard as:"), page));
  m_clipFormats = new platform::ui::TCheckListBox(page);
  m_clipFormats->setObjectName(Text("ClipFmtLstBx"));
  // The row number is the only link between a format and its option, so this order must match the
  // lists in the click handler below and in ControlChange.
  for (const char* name : {"ClipFmtRtf", "ClipFmtHtml", "ClipFmtText", "ClipFmtBitmap"})
    m_clipFormats->AddItem(FindOptionBitControl(name)->caption, 0);
  // Shows all four formats without scrolling: rows of 18 pixels give 4 * 18 + 6 = 78. The items
  // must be added first, as Qt reports -1 for a row that does not exist.
  m_clipFormats->setFixedHeight(m_clipFormats->sizeHintForRow(0) * 4 + 6);
  layout->addWidget(m_clipFormats);
  m_clipFormats->OnClickCheck = [this](platform::ui::TCheckListBox& list, int index) {
    constexpr const char* kNames[] = {"ClipFmtRtf", "ClipFmtHtml", "ClipFmtText", "ClipFmtBitmap"};
    m_model.SetChecked(kNames[index], list.Checked(index));
  };
  AddBit(page, layout, "ClearClipChkBx");
  layout->addStretch(1);
}

void TOptionsEditorForm::BuildLoadSavePage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(3, layout);
  auto* folderRow = new QHBoxLayout;
  auto* folderLabel = new QLabel(Text("User &files location:"), page);
  m_userFolder = new QLineEdit(page);
  m_userFolder->setObjectName(Text("UserFolderEdt"));
  m_userFolder->setReadOnly(true);
  folderLabel->setBuddy(m_userFolder);
  m_browse = new QPushButton(Text("Bro&wse..."), page);
  m_browse->setObjectName(Text("BrowseBtn"));
  folderRow->addWidget(folderLabel);
  folderRow->addWidget(m_userFolder, 1);
  folderRow->addWidget(m_browse);
  layout->addLayout(folderRow);
  connect(m_browse, &QPushButton::clicked, this, [this] {
    std::filesystem::path& pending = m_model.Copy().pendingUserFolder;
    // An empty path stands for the default folder, so the browser is started there instead of with
    // no folder at all.
    std::filesystem::path folder = pending.empty() ? DefaultUserFolder() : pending;
    if (!BrowseForFolder("Choose a folder for your user files:", folder)) return;
    // The default folder is stored as an empty path again. Both forms mean the same place, and
    // keeping to one lets the comparison with UserFolder after OK see that nothing changed.
    pending = folder == DefaultUserFolder() ? std::filesystem::path() : folder;
    ControlChange(m_browse);
  });
  for (const char* name : {"ReloadDocsChkBx", "HLinkChkBx", "LoadImgChkBx", "FileConvChkBx", "FileNameFromDocChkBx",
                           "OfferDocPropChkBx", "SaveAsToCurChkBx", "SaveCaretPosChkBx", "CompactRTFChkBx",
                           "BinImgChkBx", "DocBarSaveChkBx"})
    AddBit(page, layout, name);
  connect(AddButton(page, layout, "TxtSettingsBtn", "Save Plain &Text Files As..."), &QPushButton::clicked, this,
          [this] {
            TLoadSaveOptions& loadSave = m_model.Copy().loadSave;
            // The two settings are edited as a local pair and written back together once
            // confirmed, so a cancelled dialog leaves both as they were.
            TPlainTextSettings settings{loadSave.textEncoding, loadSave.textLineEnd};
            if (!ShowPlainTextSettingsDialog(settings, this)) return;
            loadSave.textEncoding = settings.encoding;
            loadSave.textLineEnd = settings.lineEnd;
          });
  auto* safeguardRow = new QHBoxLayout;
  m_safeguard = new QCheckBox(Text("&Safeguard every"), page);
  m_safeguard->setObjectName(Text("SafeguardChkBx"));
  m_safeguardMinutes = new TUpDownEdit(page);
  m_safeguardMinutes->setObjectName(Text("SafeguardEdt"));
  m_safeguardMinutes->SetSepDigits(0);
  m_safeguardMinutes->Min = 0;
  m_safeguardMinutes->Max = kMaxSafeguardMinutes;
  m_safeguardMinutes->Increment = 1;
  safeguardRow->addWidget(m_safeguard);
  AddUpDownField(*safeguardRow, m_safeguardMinutes);
  // The label names the edit before it, which also makes its "&&" read as one ampersand.
  auto* minutesLabel = new QLabel(Text("minutes (against system failure && crashes)"), page);
  minutesLabel->setBuddy(m_safeguardMinutes);
  safeguardRow->addWidget(minutesLabel);
  safeguardRow->addStretch(1);
  layout->addLayout(safeguardRow);
  // The refresh after the change brings the state of the minutes edit into line with the model.
  // While safeguarding is off, NumbersValid leaves the minutes out.
  connect(m_safeguard, &QCheckBox::clicked, this, [this](bool on) {
    m_model.SetSafeguarding(on);
    ControlChange(m_safeguard);
  });
  m_safeguardMinutes->OnValChange = [this](TValEdit& edit) {
    if (!m_showing && edit.IsValid()) m_model.SetSafeguardMinutes(edit.Value());
  };
  QPushButton* backups = AddButton(page, layout, "BackupFilesBtn", "&Backup Files...");
  if (OptionsEditorServices().CanShowBackupFiles())
    connect(backups, &QPushButton::clicked, this, [this] { OptionsEditorServices().ShowBackupFiles(this); });
  else
    DisableWithReason(backups, kNotBuiltReason);
  layout->addStretch(1);
}

void TOptionsEditorForm::BuildColorsPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(4, layout);
  m_colorMode = AddCombo(page, layout, "ColModeCmbBx", "Color &mode:", {"Light", "Dark", "Custom"});
  m_colorMode->OnConfirm = [this](platform::ui::TComboBox& box) {
    // Colour changes go to the services and not into the working copy, so they show while the
    // dialog is still open. Cancel relies on the backup that ShowOptionsDialog made before the
    // form, and a refresh by ShowColors is enough here.
    OptionsEditorServices().SetColorMode(box.ItemIndex());
    ShowColors();
  };
  // The desktop's own light or dark switch is not followed from here: that box stays hidden.
  auto* guiRow = new QHBoxLayout;
  auto* guiColor = new TGUIColorPalComboBox(page);
  guiColor->setObjectName(Text("GUIColorCmbBx"));
  auto* guiLabel = new QLabel(Text("Main &GUI color:"), page);
  guiLabel->setBuddy(guiColor);
  guiRow->addWidget(guiLabel);
  guiRow->addWidget(guiColor);
  guiRow->addStretch(1);
  layout->addLayout(guiRow);
  m_colorPreset = AddCombo(page, layout, "ColSchemeCmbBx", "Document color &preset:", {});
  for (int i = 0; i < kPredefinedColorSchemeCount; ++i)
    m_colorPreset->AddItem(std::string(PredefinedColorSchemeName(i)), i);
  m_colorPreset->OnConfirm = [this](platform::ui::TComboBox& box) {
    // Without a selected preset there is no scheme to fetch, and the index would be out of range.
    if (box.ItemIndex() < 0) return;
    OptionsEditorServices().SetModeScheme(PredefinedColorScheme(box.ItemIndex()));
    ShowColors();
  };
  auto* itemsLabel = new QLabel(Text("&Document colors:"), page);
  layout->addWidget(itemsLabel);
  auto* itemsRow = new QHBoxLayout;
  m_colorItems = new platform::ui::TListBox(page);
  m_colorItems->setObjectName(Text("ColItemLstBx"));
  itemsLabel->setBuddy(m_colorItems);
  // The item's object is the colour's index in the scheme, which differs from its row. Code that
  // reads or writes the scheme has to go through ItemObject.
  for (size_t i = 0; i < kColorItemOrder.size(); ++i) m_colorItems->AddItem(kColorItemNames[i], kColorItemOrder[i]);
  m_colorItems->setMinimumHeight(260);
  m_itemColor = new TColorPalComboBox(page);
  m_itemColor->setObjectName(Text("ColCmbBx"));
  m_itemColor->Palette().SpecialCaption[0] = "System Color";
  itemsRow->addWidget(m_colorItems, 1);
  auto* itemSide = new QVBoxLayout;
  itemSide->addWidget(m_itemColor);
  itemSide->addStretch(1);
  itemsRow->addLayout(itemSide);
  layout->addLayout(itemsRow);
  m_colorItems->OnClick = [this](platform::ui::TListBox&) { ShowColors(); };
  m_itemColor->OnChange = [this] {
    const int row = m_colorItems->ItemIndex();
    if (m_showing || row < 0) return;
    // A scheme is read and set as a whole, so one colour is changed in a local copy that is then
    // handed back with the other entries untouched.
    TColorScheme scheme = OptionsEditorServices().ModeScheme();
    const uint32_t color = m_itemColor->Color();
    // The palette and the scheme have different values for "no colour of its own". They are
    // exchanged here on the way in and in ShowColors on the way out.
    scheme[static_cast<size_t>(m_colorItems->ItemObject(row))] = color == kPaletteAutomatic ? kSchemeDefault : color;
    OptionsEditorServices().SetModeScheme(scheme);
    ShowColors();
  };
  m_restoreColors = AddButton(page, layout, "RestoreColModeBtn", "&Restore Default Colors");
  connect(m_restoreColors, &QPushButton::clicked, this, [this] {
    OptionsEditorServices().SetModeScheme(OptionsEditorServices().BuiltInModeScheme());
    ShowColors();
  });
  // A row is selected from the start, so that ShowColors has an entry to show in the colour box.
  m_colorItems->SetItemIndex(0);
  layout->addStretch(1);
}

void TOptionsEditorForm::BuildSpellcheckPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(5, layout);
  for (const char* name : {"CapWordsChkBx", "AllCapsWordsChkBx", "WordsWithNumsChkBx", "MixedCaseChkBx", "URLsChkBx",
                           "DbldWordsChkBx", "SplChkAsYouTypeChkBx", "UlineSpellMistChkBx"})
    AddBit(page, layout, name);
  connect(AddButton(page, layout, "SCSysBtn", "&Spellcheckers && Dictionaries..."), &QPushButton::clicked, this,
          [this] { (void)ShowSpellcheckersDialog(this); });
  layout->addStretch(1);
}

void TOptionsEditorForm::BuildTextLayoutPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(6, layout);
  AddBit(page, layout, "JustifySpaceChkBx");
  AddBit(page, layout, "JustifyNonbrSpaceChkBx");
  layout->addStretch(1);
}

void TOptionsEditorForm::BuildAccessibilityPage() {
  QVBoxLayout* layout = nullptr;
  QWidget* page = AddPage(7, layout);
  m_interfaceScale = AddCombo(page, layout, "GUIZoomCmbBx", "Size of &text and controls:", {});
  // The item's object is the percentage itself, by which ControlChange finds the row again.
  for (int scale = kFirstInterfaceScale; scale <= kLastInterfaceScale; scale += kInterfaceScaleStep)
    m_interfaceScale->AddItem(std::to_string(scale) + "%", scale);
  m_interfaceScale->OnConfirm = [this](platform::ui::TComboBox& box) {
    // Only the pending value changes; the scale in use stays until the restart that
    // ShowOptionsDialog offers after OK.
    if (box.ItemIndex() >= 0) m_model.Copy().pendingInterfaceScale = static_cast<int32_t>(box.ItemObject(box.ItemIndex()));
  };
  m_rendering = AddCombo(page, layout, "RenderCmbBx", "&Render document text using",
                         {"GDI with default antialiasing", "GDI without antialiasing", "GDI with ClearType antialiasing",
                          "DirectWrite with grayscale antialiasing", "DirectWrite with ClearType antialiasing"});
  m_rendering->OnConfirm = [this](platform::ui::TComboBox& box) {
    m_model.Copy().general.textRendering = box.ItemIndex();
    // Besides being stored, the rendering is applied at once, so its effect can be judged with the
    // dialog open.
    OptionsEditorServices().ApplyTextRendering(box.ItemIndex());
  };
  m_accelerators = AddCombo(page, layout, "AccelCmbBx", "Show &keyboard accelerators:", {"System", "Always", "Never"});
  m_accelerators->OnConfirm = [this](platform::ui::TComboBox& box) {
    m_model.Copy().general.keyboardAccelerators = box.ItemIndex();
  };
  connect(AddButton(page, layout, "CaretOptBtn", "Text &Cursor Options..."), &QPushButton::clicked, this,
          [this] { (void)ShowCaretOptions(m_model.Copy().caret, this); });
  AddBit(page, layout, "ItCursorChkBx");
  AddBit(page, layout, "InsCharAnimChkBx");
  layout->addStretch(1);
}

void TOptionsEditorForm::ShowPage(int page) {
  // Unlike ShowOptionsDialog, which falls back on the last page, this turns a wrong index, such as
  // the -1 of a list with no selection, into page 0.
  if (page < 0 || page >= kOptionsPageCount) page = 0;
  m_page = page;
  m_pages->setCurrentIndex(page);
  m_categories->SetItemIndex(page);
  SetHelpContext(kHelpTopic + page);
}

QCheckBox* TOptionsEditorForm::BitBox(const std::string& name) const {
  const auto found = m_bitBoxes.find(name);
  // A name that was never added gives null, so the caller has to check before using the box.
  return found == m_bitBoxes.end() ? nullptr : found->second;
}

// Refreshes the form from the working copy after a change, whichever control caused it, so no
// handler has to know what depends on it. The sender matters only when it is one of the four typed
// fields compared below: its text is left alone, since rewriting it would disturb the typing.
// Handlers that test m_showing stay idle until the flag is cleared.
void TOptionsEditorForm::ControlChange(const QWidget* sender) {
  m_showing = true;
  for (const auto& [name, box] : m_bitBoxes) {
    box->setChecked(m_model.Checked(name));
    // A box disabled for a reason of its own stays so.
    if (box->toolTip().isEmpty()) box->setEnabled(m_model.Enabled(name));
  }
  const TOptionsWorkingCopy& copy = m_model.Copy();
  if (sender != m_histories) m_histories->SetValue(copy.general.histories);
  if (sender != m_userName) m_userName->setText(QString::fromStdU16String(copy.general.userName));
  // A negative value means that no system was chosen; the unit in use is then shown without being
  // stored.
  m_measures->SetItemIndexSilently(copy.general.measurements >= 0 ? copy.general.measurements
                                                                  : static_cast<int>(MeasurementUnit()));
  m_fieldShading->SetItemIndexSilently(copy.view.fieldShading);
  // Shows the mode for the kind selected in the first box, which is why a change of that box leads
  // here.
  m_viewMode->SetItemIndexSilently(m_model.DefaultViewModeItem(m_viewModeKind->ItemIndex() == 1));
  m_searchTool->SetItemIndexSilently(m_model.SearchToolItem());
  m_linkColor->SetColor(static_cast<uint32_t>(copy.edit.hyperlinkColor));
  m_linkUnderline->setChecked(copy.edit.hyperlinkUnderline != 0);
  m_collapsible->SetItemIndexSilently(copy.edit.collapsibleHeadings);
  m_calculate->SetItemIndexSilently(m_model.CalculateItem());
  if (sender != m_bell) m_bell->SetTwips(copy.edit.marginBellArea);
  constexpr const char* kClipNames[] = {"ClipFmtRtf", "ClipFmtHtml", "ClipFmtText", "ClipFmtBitmap"};
  for (int i = 0; i < 4; ++i) m_clipFormats->SetChecked(i, m_model.Checked(kClipNames[i]));
  // The empty path that stands for the default folder is shown as the real one, so the field is
  // not blank.
  m_userFolder->setText(QString::fromStdString(
      (copy.pendingUserFolder.empty() ? DefaultUserFolder() : copy.pendingUserFolder).string()));
  m_browse->setEnabled(m_model.Enabled("BrowseBtn"));
  m_safeguard->setChecked(m_model.Safeguarding());
  m_safeguardMinutes->setEnabled(m_model.Enabled("SafeguardEdt"));
  if (sender != m_safeguardMinutes) m_safeguardMinutes->SetValue(copy.loadSave.autoSaveMinutes);
  // Searched by percentage and not by position: 110 is found at index 2.
  m_interfaceScale->SetItemIndexSilently(m_interfaceScale->IndexOfObject(copy.pendingInterfaceScale));
  m_rendering->SetItemIndexSilently(copy.general.textRendering);
  m_accelerators->SetItemIndexSilently(copy.general.keyboardAccelerators);
  // Cleared before the call below, since ShowColors sets the flag for itself and puts back the
  // value it found.
  m_showing = false;
  ShowColors();
}

void TOptionsEditorForm::ShowColors() {
  // The earlier value is remembered rather than assumed false, so a call made during another
  // refresh does not end that refresh's protection.
  const bool showing = m_showing;
  m_showing = true;
  const TOptionsEditorServices& services = OptionsEditorServices();
  m_colorMode->SetItemIndexSilently(services.ColorMode());
  const TColorScheme scheme = services.ModeScheme();
  // Two pixels less than the row, so the squares of neighbouring rows do not touch: a 20-pixel row
  // gets 18. A row height of 2 or less is of no use, and 14 is taken instead.
  const int square = m_colorItems->ItemHeight() > 2 ? m_colorItems->ItemHeight() - 2 : 14;
  for (int row = 0; row < m_colorItems->Count(); ++row) {
    const int entry = static_cast<int>(m_colorItems->ItemObject(row));
    // The square needs a colour that can be painted, so the entry goes through GetSchemeColor. The
    // colour box further down reads the raw entry, because it must recognise kSchemeDefault and
    // show it as automatic.
    m_colorItems->item(row)->setIcon(ColorSquare(GetSchemeColor(scheme, entry), square));
  }
  const int row = m_colorItems->ItemIndex();
  if (row >= 0) {
    const uint32_t color = scheme[static_cast<size_t>(m_colorItems->ItemObject(row))];
    m_itemColor->SetColor(color == kSchemeDefault ? kPaletteAutomatic : color);
  }
  // There is something to restore only while the scheme differs from the built-in one of the
  // current mode.
  m_restoreColors->setEnabled(scheme != services.BuiltInModeScheme());
  m_showing = showing;
}

// Stops at the first field that fails, so the fields after it are not validated in the same
// attempt. The minutes count only while safeguarding is on; otherwise a wrong number there does
// not hold up the dialog.
bool TOptionsEditorForm::NumbersValid() {
  if (!m_histories->Validate() || !m_bell->Validate()) return false;
  return !m_model.Safeguarding() || m_safeguardMinutes->Validate();
}

bool TOptionsEditorForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  // Comes after the base class has handled the button, because it replaces the result: OK with a
  // wrong number ends in kModalNone. Cancel skips the check, so the dialog can be left whatever
  // the fields contain.
  if (button == TDlgButtonKind::Ok && !NumbersValid()) setResult(kModalNone);
  return isButton;
}

void TOptionsEditorForm::SaveToFileClick() {
  // A wrong number has not reached the model, so the file would otherwise get the former value
  // without notice.
  if (!NumbersValid()) return;
  platform::TSaveFileRequest request;
  request.title = "Save Settings to File...";
  request.types = {{kIniFilesName, ".ini"}};
  const std::optional<platform::TSaveFileChoice> choice = platform::AskSaveFileName(request);
  if (!choice) return;
  // Finish is run on a second model made from a copy. The open dialog keeps its values as the user
  // left them, and writing the file neither stores nor applies them in the program.
  TOptionsWorkingCopy copy = m_model.Copy();
  TOptionsEditorModel finished(copy);
  finished.Finish();
  (void)OptionsEditorServices().SaveSettingsTo(choice->path, finished.Copy());
}

void TOptionsEditorForm::LoadFromFileClick() {
  platform::TOpenFileRequest request;
  request.title = "Load Settings from File...";
  request.types = {{kIniFilesName, "*.ini"}};
  const std::optional<platform::TOpenFileChoice> choice = platform::AskOpenFileNames(request);
  if (!choice || choice->paths.empty()) return;
  const std::filesystem::path& file = choice->paths.front();
  // The overloads that take an error code report failure by returning false instead of throwing,
  // so a file that has vanished or cannot be read ends here quietly.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return;
  if (ShowMessageBoxFmt(kMsgLoadSettings, file.string(), TMessageKind::Confirmation, kMbYes | kMbNo) !=
      kResultYes)
    return;
  const std::filesystem::path settings = CurrentSettingsFile();
  // With an error code, equivalent returns false when the comparison fails, for instance because
  // there is no settings file yet, and the copy then goes ahead. A failed copy is reported and
  // leaves the dialog open, with no restart scheduled.
  try {
    // The settings file chosen as its own source stays as it is.
    if (!std::filesystem::equivalent(file, settings, error)) platform::CopyFileReplacing(file, settings);
  } catch (const platform::EFileError& failure) {
    ShowError(failure.what());
    return;
  }
  // Reached only when the chosen settings are in place, so a restart is never scheduled for a copy
  // that failed.
  ScheduleRestart();
  OptionsEditorServices().KeepSettingsFileAtExit();
  // Set before the form closes, because ShowOptionsDialog asks for it right afterwards. Closing
  // with the cancel result keeps the working copy from being stored, so the values edited here do
  // not replace the loaded ones.
  m_settingsLoaded = true;
  done(kModalCancel);
}
