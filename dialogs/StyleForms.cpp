/*
 * Builds the Qt windows for the style list, the editing of one style, the import of styles and the
 * language choice, and runs them modally. Each form keeps a reference to a model made by its
 * caller, passes the user's input on to it and fills its controls from it again, so the model must
 * outlive the form and is what remains when the window closes. An OK that the model refuses resets
 * the modal result, so the user can correct the input. ShowStyleListDialog and ShowEditStyleDialog
 * hand the finished edits back as an info object, or null on Cancel. InstallStyleDialogs registers
 * the entry points that the rest of the program calls.
 */
#include "dialogs/StyleForms.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <algorithm>
#include <iterator>

#include "base/LangManager.h"
#include "base/StyleManager.h"
#include "commands/FontDialogs.h"
#include "commands/StyleDialogHooks.h"
#include "dialogs/StyleNameDialog.h"
#include "controls/ThemeableCtrls.h"
#include "document/model/Document.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/CheckListBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/ListBox.h"

namespace {

constexpr int kStyleHelpTopic = 12000;
constexpr int kEditStyleHelpTopic = 13000;

// The overloads take char and std::string text as UTF-8 and u16string text as UTF-16, so model
// strings and literals reach Qt through one name.
QString Text(const char* text) { return QString::fromUtf8(text); }
QString Text(const std::string& text) { return QString::fromStdString(text); }
QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }

bool StyleDialogListView() { return StyleViewFlag(kViewFlagStyleDialogList); }

// Adds the nodes depth first, each with its style index as data. A node starts collapsed unless
// its display name is in expanded; names are compared because the tree is rebuilt from nothing
// each time.
void AddNodes(TTreeNodeEx& parent, const std::vector<TStyleNode>& nodes, const std::vector<std::u16string>& expanded) {
  for (const TStyleNode& node : nodes) {
    TTreeNodeEx& added = parent.AddChild(node.index, node.text);
    added.Collapsed = std::find(expanded.begin(), expanded.end(), node.text) == expanded.end();
    AddNodes(added, node.children, expanded);
  }
}

// Gathers the names that AddNodes looks up later. Leaves are left out, since they have nothing to
// expand, but the walk also goes below collapsed nodes, so an open branch inside a closed one is
// remembered.
void CollectExpanded(const TTreeNodeEx& node, std::vector<std::u16string>& expanded) {
  for (const auto& child : node.Children()) {
    if (!child->Children().empty() && !child->Collapsed) expanded.push_back(child->Text);
    CollectExpanded(*child, expanded);
  }
}

// Finds the row by the style index stored with it, not by its text. A base of -1 therefore selects
// "(None)", which BasedOnChoices lists under -1.
void SelectObject(platform::ui::TComboBox& box, int64_t object) { box.SetItemIndexSilently(box.IndexOfObject(object)); }

}  // namespace

// ---- Edit Style.

TEditStyleForm::TEditStyleForm(TEditStyleModel& model, QWidget* owner) : TStdDlgForm(owner), m_model(model) {
  setWindowTitle(Text(model.Caption()));
  setFixedSize(324, 373);
  SetHelpContext(kEditStyleHelpTopic);
  auto* nameLabel = new QLabel(Text("&Name:"), this);
  nameLabel->setGeometry(8, 8, 300, 16);
  m_name = new QLineEdit(this);
  m_name->setObjectName(Text("NameEdt"));
  m_name->setGeometry(8, 26, 308, 22);
  // The box takes one character more than the limit, 256 for a limit of 255, so a name that is too
  // long can reach the check of OK instead of being cut off without a word.
  m_name->setMaxLength(kMaxStyleNameLength + 1);
  m_name->setEnabled(model.NameEnabled());
  nameLabel->setBuddy(m_name);
  // textEdited comes only from typing, not from setText, so Refresh can write the name back
  // without calling this handler again. The choices are refilled because the next-style list shows
  // this style under its edited name.
  connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
    m_model.SetName(text.toStdU16String());
    FillChoices();
    Refresh();
  });

  auto* baseLabel = new QLabel(Text("&Based on style:"), this);
  baseLabel->setGeometry(8, 54, 300, 16);
  m_basedOn = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_basedOn->setObjectName(Text("BasedOnCmbBx"));
  m_basedOn->setGeometry(8, 72, 308, 22);
  m_basedOn->setEnabled(model.BasedOnEnabled());
  baseLabel->setBuddy(m_basedOn);
  // activated is emitted only when the user picks a row, so filling or selecting from code never
  // writes to the model. The row's object is the style index, with -1 for no base.
  connect(m_basedOn, &QComboBox::activated, this, [this](int index) {
    m_model.SetBase(static_cast<int32_t>(m_basedOn->ItemObject(index)));
    Refresh();
  });

  auto* nextLabel = new QLabel(Text("Ne&xt paragraph style:"), this);
  nextLabel->setGeometry(8, 100, 300, 16);
  m_next = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_next->setObjectName(Text("NextCmbBx"));
  m_next->setGeometry(8, 118, 308, 22);
  nextLabel->setBuddy(m_next);
  connect(m_next, &QComboBox::activated, this, [this](int index) {
    m_model.SetNext(static_cast<int32_t>(m_next->ItemObject(index)));
    Refresh();
  });

  auto* keyLabel = new QLabel(Text("&Hot key:"), this);
  keyLabel->setGeometry(8, 146, 300, 16);
  m_hotKey = new platform::ui::THotKey(this);
  m_hotKey->setObjectName(Text("HotKey"));
  m_hotKey->setGeometry(8, 164, 150, 22);
  m_hotKey->AllowChords = false;
  keyLabel->setBuddy(m_hotKey);
  m_hotKey->OnChange = [this](platform::ui::THotKey& box) {
    m_model.SetHotKey(box.HotKey());
    m_description->setText(Text(m_model.Description()));
  };

  auto* format = new QGroupBox(Text("Format"), this);
  format->setGeometry(8, 194, 308, 62);
  struct TButton {
    const char* name;
    const char* caption;
    bool (TEditStyleModel::*edit)();
  };
  // In a caption a single ampersand marks the access key and a double one shows as a plain
  // ampersand; the line break gives the last button two lines.
  const TButton buttons[] = {{"FntBtn", "&Font...", &TEditStyleModel::EditFont},
                             {"ParBtn", "&Paragraph...", &TEditStyleModel::EditParagraph},
                             {"TabBtn", "&Tabs...", &TEditStyleModel::EditTabs},
                             {"ListBtn", "&List...", &TEditStyleModel::EditList},
                             {"BorderBtn", "B&orders &&\nShading...", &TEditStyleModel::EditBorders}};
  // Each button as wide as its caption.
  auto* formatRow = new QHBoxLayout(format);
  formatRow->setContentsMargins(4, 0, 4, 4);
  formatRow->setSpacing(2);
  for (const TButton& button : buttons) {
    auto* push = new QPushButton(Text(button.caption), format);
    push->setObjectName(Text(button.name));
    // A caption's width, not the style's wider default, bounds how far the row may narrow it.
    int captionWidth = 0;
    // Measures the widest line without access key marks: "B&orders &&\nShading..." is split into
    // "Borders " and "Shading...", and the wider of the two counts.
    for (const QString& line : push->text().remove(QLatin1Char('&')).split(QLatin1Char('\n')))
      captionWidth = std::max(captionWidth, push->fontMetrics().horizontalAdvance(line));
    push->setMinimumSize(captionWidth + 8, 38);
    push->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    formatRow->addWidget(push, 0, Qt::AlignBottom);
    // The member pointer is copied into the handler because the buttons table is local to the
    // constructor and is gone by the time a button is clicked.
    const auto edit = button.edit;
    connect(push, &QPushButton::clicked, this, [this, edit] { RunFormatButton(edit); });
  }

  auto* description = new QGroupBox(Text("Description"), this);
  description->setGeometry(8, 262, 308, 68);
  m_description = new QLabel(description);
  m_description->setObjectName(Text("Desc2Lbl"));
  m_description->setGeometry(8, 18, 292, 46);
  m_description->setWordWrap(true);
  m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  // The choices must be in the boxes before Refresh, which can only select rows that exist. The
  // description label must exist too, since both Refresh and the hot key handler write to it.
  FillChoices();
  m_hotKey->SetHotKey(model.HotKey());
  Refresh();
}

// Clearing the boxes loses their selection, so a call to this must be followed by Refresh, which
// selects the base and next style again.
void TEditStyleForm::FillChoices() {
  m_basedOn->Clear();
  for (const auto& [name, index] : m_model.BasedOnChoices()) m_basedOn->AddItem(platform::Utf16ToUtf8(name), index);
  m_next->Clear();
  for (const auto& [name, index] : m_model.NextChoices()) m_next->AddItem(platform::Utf16ToUtf8(name), index);
}

void TEditStyleForm::Refresh() {
  const TStyle& style = m_model.Style();
  // The text is set only when it differs from the model's name, because setText moves the cursor
  // to the end and would disturb typing in the middle of a name.
  if (m_name->text().toStdU16String() != style.DisplayName) m_name->setText(Text(style.DisplayName));
  SelectObject(*m_basedOn, style.BaseIndex);
  SelectObject(*m_next, style.NextIndex);
  m_description->setText(Text(m_model.Description()));
}

// Runs one of the model's format dialogs through the member pointer. When it reports no change the
// controls are still right and stay untouched.
void TEditStyleForm::RunFormatButton(bool (TEditStyleModel::*edit)()) {
  if ((m_model.*edit)()) Refresh();
}

// The base class handles the button first, and the model's checks run only for OK. On a refusal
// kModalNone replaces the result afterwards, so the dialog stays open with the focus in the
// refused field.
bool TEditStyleForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return dialogButton;
  // The key is read from the box once more, so that Confirm checks exactly what the user sees
  // there.
  m_model.SetHotKey(m_hotKey->HotKey());
  const TEditStyleField refused = m_model.Confirm();
  if (refused == TEditStyleField::None) return dialogButton;
  setResult(kModalNone);
  if (refused == TEditStyleField::Name) {
    m_name->setFocus();
  } else {
    // Confirm has put the style's earlier key back into the model, while the box still shows the
    // refused one, so it is copied over.
    m_hotKey->SetHotKey(m_model.HotKey());
    m_hotKey->setFocus();
  }
  return dialogButton;
}

// ---- Import Styles.

TImportStylesForm::TImportStylesForm(TImportStylesModel& model, QWidget* owner) : TStdDlgForm(owner), m_model(model) {
  setWindowTitle(Text("Import Styles"));
  auto* grid = new QGridLayout(this);
  auto* documentsLabel = new QLabel(Text("&Documents && templates to import from:"), this);
  m_documents = new platform::ui::TListBox(this);
  m_documents->setObjectName(Text("DocLstBx"));
  m_documents->setMinimumSize(214, 206);
  grid->addWidget(documentsLabel, 0, 0);
  grid->addWidget(m_documents, 1, 0);
  documentsLabel->setBuddy(m_documents);
  // Rows are added in the order of the model's sources, so a row number can serve directly as the
  // source index.
  for (const TImportSource& source : model.Sources()) m_documents->AddItem(platform::Utf16ToUtf8(source.shown));
  m_documents->SetItemIndex(model.SourceIndex());
  m_documents->OnClick = [this](platform::ui::TListBox& list) {
    // Choosing a source lists its styles unticked, so a second click on the current one is
    // ignored; otherwise it would load the source again and lose the ticks.
    if (list.ItemIndex() == m_model.SourceIndex()) return;
    m_model.ChooseSource(list.ItemIndex());
    FillStyles();
  };

  auto* stylesLabel = new QLabel(Text("&Styles to import:"), this);
  m_styles = new platform::ui::TCheckListBox(this);
  m_styles->setObjectName(Text("StyleLstBx"));
  m_styles->setMinimumSize(214, 206);
  grid->addWidget(stylesLabel, 0, 1);
  grid->addWidget(m_styles, 1, 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
  // The dialog buttons are not part of the grid. An empty third row keeps their height free below
  // the lists.
  grid->setRowMinimumHeight(2, DlgButtons()->ReservedHeight());
  // With SetFixedSize the window takes the size hint of the layout and cannot be resized by the
  // user.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  m_styles->SetItemHeight(m_documents->ItemHeight());
  stylesLabel->setBuddy(m_styles);
  // Ticks go to the model at once, under the same row number, because FillStyles adds the names in
  // the model's order.
  m_styles->OnClickCheck = [this](platform::ui::TCheckListBox& list, int index) {
    m_model.SetTicked(index, list.Checked(index));
  };
  FillStyles();
}

void TImportStylesForm::FillStyles() {
  m_styles->Clear();
  for (const std::u16string& name : m_model.StyleNames()) m_styles->AddItem(platform::Utf16ToUtf8(name));
}

// Confirm gives its message when no style is ticked; clearing the result then keeps the window
// open for another try.
bool TImportStylesForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Ok && !m_model.Confirm()) setResult(kModalNone);
  return dialogButton;
}

// ---- Style.

TEditStyleListForm::TEditStyleListForm(TStyleListDialogModel& model, QWidget* owner)
    : TStdDlgForm(owner, TDlgButtons::kOkApplyCancel), m_model(model) {
  setWindowTitle(Text("Style"));
  setFixedSize(492, 369);
  SetHelpContext(kStyleHelpTopic);
  auto* label = new QLabel(Text("Styles:"), this);
  label->setGeometry(8, 8, 250, 16);
  m_tree = new TTreeViewEx(this);
  m_tree->setObjectName(Text("StyleTree"));
  m_tree->setGeometry(8, 26, 250, 257);
  m_tree->MaxHeight = 257;
  m_tree->FirstRow = &m_firstRow;
  m_tree->OnSelect = [this](TTreeViewEx& tree, platform::TPoint) {
    m_model.Highlight(tree.SelectedId);
    ShowHighlight();
  };
  // MarkToApply takes the highlighted index, so the highlight has to be set first.
  m_tree->OnDblClick = [this](TTreeViewEx& tree) {
    m_model.Highlight(tree.SelectedId);
    m_model.MarkToApply();
  };
  // The list of expanded names is collected anew from the whole tree at each toggle, so names of
  // closed nodes drop out of it.
  m_tree->OnToggle = [this](TTreeViewEx& tree) {
    m_model.ExpandedNames().clear();
    CollectExpanded(tree.Root(), m_model.ExpandedNames());
  };
  // A style dropped on another is based on it from then on.
  m_tree->EnableNodeDragging([this](int32_t dragged, int32_t target) { return m_model.CanDrop(dragged, target); },
                             [this](int32_t dragged, int32_t target) {
                               if (m_model.Drop(dragged, target)) Rebuild();
                             });

  auto* description = new QGroupBox(Text("Description"), this);
  description->setGeometry(266, 20, 218, 150);
  m_description = new QLabel(description);
  m_description->setObjectName(Text("DescLbl2"));
  m_description->setGeometry(8, 18, 202, 126);
  m_description->setWordWrap(true);
  m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  auto* view = new QGroupBox(Text("View as ..."), this);
  view->setGeometry(266, 176, 218, 46);
  m_treeButton = new QRadioButton(Text("&tree"), view);
  m_treeButton->setObjectName(Text("TreeBtn"));
  m_treeButton->setGeometry(10, 20, 80, 20);
  m_listButton = new QRadioButton(Text("&list"), view);
  m_listButton->setObjectName(Text("ListBtn"));
  m_listButton->setGeometry(110, 20, 80, 20);
  (model.ListView() ? m_listButton : m_treeButton)->setChecked(true);
  // The view flag is stored at the click, not at OK, so Cancel does not undo it and the next style
  // dialog opens in the same view. The handlers below copy this lambda, since the local one ends
  // with the constructor.
  const auto setView = [this](bool listView) {
    m_model.SetListView(listView);
    SetStyleViewFlag(kViewFlagStyleDialogList, listView);
    Rebuild();
  };
  connect(m_treeButton, &QRadioButton::clicked, this, [setView] { setView(false); });
  connect(m_listButton, &QRadioButton::clicked, this, [setView] { setView(true); });

  auto addButton = [this](const char* name, const char* caption, int x, int y, void (TEditStyleListForm::*click)()) {
    auto* push = new QPushButton(Text(caption), this);
    push->setObjectName(Text(name));
    push->setGeometry(x, y, 104, 25);
    connect(push, &QPushButton::clicked, this, [this, click] { (this->*click)(); });
    return push;
  };
  addButton("NewBtn", "&New...", 266, 230, &TEditStyleListForm::NewBtnClick);
  m_edit = addButton("EditBtn", "&Modify...", 380, 230, &TEditStyleListForm::ModifyBtnClick);
  m_delete = addButton("DelBtn", "&Delete", 266, 260, &TEditStyleListForm::DeleteBtnClick);
  addButton("ImportBtn", "&Import...", 380, 260, &TEditStyleListForm::ImportBtnClick);
  // This must come last: Rebuild ends in ShowHighlight, which uses the description label and the
  // Modify and Delete buttons.
  Rebuild();
}

// Refills the tree from the model, keeping expansion and highlight. The parents of the highlighted
// node are expanded after AddNodes, which may have collapsed them, and the layout is updated
// before the node is scrolled into view.
void TEditStyleListForm::Rebuild() {
  TTreeNodeEx& root = m_tree->Root();
  root.Clear();
  AddNodes(root, m_model.Nodes(), m_model.ExpandedNames());
  m_tree->SelectedId = m_model.Highlighted();
  if (TTreeNodeEx* node = root.FindByData(m_model.Highlighted())) node->ExpandParents();
  m_tree->UpdateLayout();
  if (m_model.HasHighlight()) m_tree->MakeNodeVisible(m_model.Highlighted());
  ShowHighlight();
}

void TEditStyleListForm::ShowHighlight() {
  m_description->setText(Text(m_model.Description()));
  m_edit->setEnabled(m_model.HasHighlight());
  m_delete->setEnabled(m_model.HasHighlight());
  // Apply needs a style to work on, so it follows the highlight just as Modify and Delete do.
  if (TDlgButton* apply = DlgButtons()->Button(TDlgButtonKind::Apply)) apply->setEnabled(m_model.HasHighlight());
}

// The model does the work and calls back RunEditStyleForm to show the window; the tree is rebuilt
// only when it reports a change.
void TEditStyleListForm::NewBtnClick() {
  if (m_model.New(RunEditStyleForm)) Rebuild();
}

void TEditStyleListForm::ModifyBtnClick() {
  if (m_model.Modify(RunEditStyleForm)) Rebuild();
}

void TEditStyleListForm::DeleteBtnClick() {
  m_model.Delete();
  Rebuild();
}

void TEditStyleListForm::ImportBtnClick() {
  if (m_model.Import(RunImportStylesForm)) Rebuild();
}

// OK and Apply both end exec with kModalOk, so m_end is what tells them apart. Cancel needs no
// mark, because its result already differs.
bool TEditStyleListForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Ok) m_end = TStyleDialogEnd::Ok;
  if (button == TDlgButtonKind::Apply) {
    m_end = TStyleDialogEnd::Apply;
    setResult(kModalOk);
  }
  return dialogButton;
}

// ---- Language chooser.

TChooseLangForm::TChooseLangForm(TChooseLangModel& model, const std::string& caption, QWidget* owner)
    : TStdDlgForm(owner), m_model(model) {
  setWindowTitle(Text(caption));
  setFixedSize(320, 199);
  m_list = new platform::ui::TListBox(this);
  m_list->setObjectName(Text("LangLstBx"));
  m_list->setGeometry(8, 8, 304, 150);
  for (const TLanguageEntry& entry : model.Entries()) m_list->AddItem(entry.name, entry.id);
  m_list->SetItemIndex(model.Selected());
  m_list->OnClick = [this](platform::ui::TListBox& list) { m_model.Select(list.ItemIndex()); };
  // The row is selected in the model before OK is triggered, since the result is later read from
  // the model's selected row.
  m_list->OnDblClick = [this](platform::ui::TListBox& list) {
    m_model.Select(list.ItemIndex());
    ButtonClicked(TDlgButtonKind::Ok);
  };
}

// ---- Running.

bool RunEditStyleForm(TEditStyleModel& model) {
  TEditStyleForm form(model);
  return form.exec() == kModalOk;
}

bool RunImportStylesForm(TImportStylesModel& model) {
  TImportStylesForm form(model);
  return form.exec() == kModalOk;
}

// The model lives outside the callback, so the edits survive the form, which is destroyed before
// the answer is evaluated.
std::unique_ptr<TFormatStyleListInfo> ShowStyleListDialog(TDoc& doc) {
  TStyleListDialogModel model(doc, StyleDialogListView());
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Style";
  prompt.choices = {"OK", "Apply", "Cancel"};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&model] {
    TEditStyleListForm form(model);
    platform::TPromptAnswer result;
    // The number is the position in prompt.choices: 0 for OK, 1 for Apply, 2 for Cancel. End is
    // asked only after a kModalOk result.
    result.choice = form.exec() != kModalOk ? 2 : form.End() == TStyleDialogEnd::Apply ? 1 : 0;
    return result;
  });
  // Any number other than 0 or 1 counts as Cancel, for which Finish gives no info.
  const TStyleDialogEnd end = answer.choice == 0   ? TStyleDialogEnd::Ok
                              : answer.choice == 1 ? TStyleDialogEnd::Apply
                                                   : TStyleDialogEnd::Cancel;
  return model.Finish(end);
}

// Edits or creates one style without showing the style list, but through the same model, so the
// result has the same form as an OK there. The index is ignored for a new style. If the edit
// reports false, null is returned and the model's copies are dropped.
std::unique_ptr<TFormatStyleListInfo> ShowEditStyleDialog(TDoc& doc, int32_t index, bool isNew) {
  TStyleListDialogModel model(doc, StyleDialogListView());
  if (isNew) {
    if (!model.New(RunEditStyleForm)) return nullptr;
  } else {
    model.Highlight(index);
    if (!model.Modify(RunEditStyleForm)) return nullptr;
  }
  return model.Finish(TStyleDialogEnd::Ok);
}

void InstallStyleDialogs() {
  SetStyleListDialog(ShowStyleListDialog);
  SetStyleNameDialog(AskStyleName);
  SetLanguageChooserRunner([](int32_t language, uint32_t options, const std::string& caption) -> std::optional<int32_t> {
    TChooseLangModel model(LangManager(), language, options);
    TChooseLangForm form(model, caption);
    if (form.exec() != kModalOk) return std::nullopt;
    // Starts with the caller's language, so that one is returned if Finish leaves the variable
    // alone. With no row selected Finish gives the unset id, which is reported as no choice, just
    // like Cancel.
    int32_t chosen = language;
    model.Finish(chosen);
    if (chosen == kUnsetLanguage) return std::nullopt;
    return chosen;
  });
}
