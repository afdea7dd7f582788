/*
 * Runs two modal dialogs as thin views over editor objects: the forms keep no list data of their
 * own and, after a button has acted, read names, selection and enabled states back from the
 * editor. In the saved-search dialog a row change goes straight to the editor, and the caller
 * reports the outcome through Ok() or Cancel() once the dialog closes. In the batch dialog row
 * changes and buttons end in one refresh, which a flag shields from the signals it sets off
 * itself, and OK is handled while the dialog is still running. The batch dialog opens the
 * saved-search dialog in choose mode to pick the search it adds. An editor must outlive its form,
 * which holds it by reference.
 */
#include "panels/SavedSearchForms.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "base/DlgButtons.h"
#include "base/MessageBox.h"
#include "base/ScreenMeasures.h"
#include "dialogs/StrEditForm.h"
#include "platform/Utf.h"
#include "platform/ui/ListBox.h"

namespace {

constexpr int kSavedSearchesHelpTopic = 217100;
constexpr int kBatchHelpTopic = 217200;
// The lists' room in design pixels, scaled to the interface font.
constexpr int kListWidth = 274;
constexpr int kSearchListHeight = 140;
constexpr int kBatchListHeight = 110;
constexpr int kDescriptionHeight = 72;

QString Text(const char* text) { return QString::fromUtf8(text); }
QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }

// A column of buttons beside a list, as wide as the widest caption, starting at the list's top.
QVBoxLayout* ButtonColumn(const std::vector<QPushButton*>& buttons) {
  auto* column = new QVBoxLayout;
  for (QPushButton* button : buttons) column->addWidget(button);
  column->addStretch();
  return column;
}

// Rebuilds the list from scratch but keeps its scroll position, so a refresh after a click does
// not make the list jump. Setting the index can fire the list's currentRowChanged handlers, so a
// caller must expect them to run during the fill.
void FillList(platform::ui::TListBox& list, const std::vector<std::u16string>& names, int selected) {
  const int scroll = list.verticalScrollBar() ? list.verticalScrollBar()->value() : 0;
  list.Clear();
  for (const std::u16string& name : names) list.AddItem(platform::Utf16ToUtf8(name));
  // The clamp covers a selection that a deletion left past the end: with three names left and 3
  // selected, row 2 is taken. An empty list is skipped because its upper bound would be -1, below
  // the lower one, which std::clamp does not allow.
  if (!names.empty()) list.SetItemIndex(std::clamp(selected, 0, static_cast<int>(names.size()) - 1));
  // Restored after the selection, since making a row current can scroll the list to it.
  if (list.verticalScrollBar()) list.verticalScrollBar()->setValue(scroll);
}

}  // namespace

// ---- The saved-search editor.

TEditSavedSearchForm::TEditSavedSearchForm(TSavedSearchEditor& editor) : m_editor(editor) {
  const bool choose = editor.Mode() == TSavedSearchEditor::TMode::Choose;
  setObjectName(Text("EditSavedSearchForm"));
  setWindowTitle(Text(choose ? "Choose Saved Search" : "Edit Saved Searches"));
  SetHelpContext(kSavedSearchesHelpTopic);
  auto* label = new QLabel(Text("Saved &searches:"), this);
  m_list = new platform::ui::TListBox(this);
  m_list->setObjectName(Text("LstBx"));
  m_list->setMinimumSize(ScaleToUIFont(kListWidth), ScaleToUIFont(kSearchListHeight));
  label->setBuddy(m_list);
  m_renameBtn = new QPushButton(Text("&Rename..."), this);
  m_deleteBtn = new QPushButton(Text("&Delete"), this);
  auto* descriptionLbl = new QLabel(Text("Description:"), this);
  m_description = new QPlainTextEdit(this);
  m_description->setObjectName(Text("DescMemo"));
  m_description->setReadOnly(true);
  m_description->setMinimumSize(ScaleToUIFont(kListWidth), ScaleToUIFont(kDescriptionHeight));
  auto* grid = new QGridLayout(this);
  // The window takes the layout's size hint and cannot be resized by the user.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->addWidget(label, 0, 0);
  grid->addWidget(m_list, 1, 0);
  grid->addWidget(descriptionLbl, 2, 0);
  grid->addWidget(m_description, 3, 0);
  // Choosing leaves the buttons' column out.
  if (!choose) grid->addLayout(ButtonColumn({m_renameBtn, m_deleteBtn}), 1, 1);
  // Row 4 holds no widget of this form; it keeps room free for the standard dialog buttons.
  grid->setRowMinimumHeight(4, DlgButtons()->ReservedHeight());
  // The buttons are children of the form even when the layout leaves them out, so without hiding
  // them they would show unplaced in choose mode.
  m_renameBtn->setVisible(!choose);
  m_deleteBtn->setVisible(!choose);
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    // Row -1 means that no row is current, as after the list is cleared; it must not reach the
    // editor as a selection.
    if (row < 0) return;
    m_editor.Select(row);
    m_description->setPlainText(Text(m_editor.Description()));
  });
  // In choose mode a double click both picks the search and confirms, by the same route as the OK
  // button.
  if (choose) connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { ButtonClicked(TDlgButtonKind::Ok); });
  connect(m_renameBtn, &QPushButton::clicked, this, [this] { RenameSelected(); });
  connect(m_deleteBtn, &QPushButton::clicked, this, [this] {
    m_editor.Delete();
    RefreshList();
  });
  RefreshList();
}

// Sets the description itself rather than leaving it to the row handler, which ignores row -1 and
// so would keep the old text once the last search is deleted.
void TEditSavedSearchForm::RefreshList() {
  FillList(*m_list, m_editor.Names(), m_editor.Selected());
  m_renameBtn->setEnabled(m_editor.CanEdit());
  m_deleteBtn->setEnabled(m_editor.CanEdit());
  m_description->setPlainText(Text(m_editor.Description()));
}

void TEditSavedSearchForm::RenameSelected() {
  const std::vector<std::u16string> names = m_editor.Names();
  // With no searches there is no name at the selected index to start from.
  if (names.empty()) return;
  std::u16string name = names[static_cast<size_t>(m_editor.Selected())];
  // The dialog edits the name in place and asks the callback about the typed text; a refusal is
  // shown to the user and turns the text down.
  const bool renamed = ShowStringEditDialog(name, "Rename Search", [this](const std::u16string& typed) {
    const std::string refusal = m_editor.RefusedName(typed);
    if (!refusal.empty()) ShowInfo(refusal);
    return refusal.empty();
  });
  if (renamed) (void)m_editor.Rename(name);
  RefreshList();
}

bool EditSavedSearchesDialog(TSavedSearchEditor::TMode mode, int32_t* chosen) {
  TSavedSearchEditor editor(mode);
  TEditSavedSearchForm form(editor);
  // The form is declared after the editor and so is destroyed first, which keeps its reference
  // valid. On any result but OK the editor is told to cancel and the caller's index stays
  // untouched.
  if (form.exec() != kModalOk) {
    editor.Cancel();
    return false;
  }
  const int32_t index = editor.Ok();
  if (chosen) *chosen = index;
  return true;
}

// ---- The batch dialog.

TBFRForm::TBFRForm(TBatchEditor& editor) : m_editor(editor) {
  setObjectName(Text("BFRForm"));
  setWindowTitle(Text("Edit Batch Find & Replace"));
  SetHelpContext(kBatchHelpTopic);
  auto* batchesLbl = new QLabel(Text("&Batch Find && Replace:"), this);
  m_batches = new platform::ui::TListBox(this);
  m_batches->setObjectName(Text("LstBx"));
  m_batches->setMinimumSize(ScaleToUIFont(kListWidth), ScaleToUIFont(kBatchListHeight));
  batchesLbl->setBuddy(m_batches);
  m_newBtn = new QPushButton(Text("&New..."), this);
  m_renameBtn = new QPushButton(Text("&Rename..."), this);
  m_duplicateBtn = new QPushButton(Text("Du&plicate As..."), this);
  m_deleteBtn = new QPushButton(Text("&Delete"), this);
  auto* includedLbl = new QLabel(Text("&Included saved searches:"), this);
  m_included = new platform::ui::TListBox(this);
  m_included->setObjectName(Text("LstBx2"));
  m_included->setMinimumSize(ScaleToUIFont(kListWidth), ScaleToUIFont(kBatchListHeight));
  // Qt emits itemEntered without a pressed mouse button only while tracking is on; the hint
  // handler below depends on it.
  m_included->setMouseTracking(true);
  includedLbl->setBuddy(m_included);
  m_addBtn = new QPushButton(Text("&Add..."), this);
  m_upBtn = new QPushButton(Text("Move &Up"), this);
  m_downBtn = new QPushButton(Text("Move Do&wn"), this);
  m_removeBtn = new QPushButton(Text("D&elete"), this);
  auto* grid = new QGridLayout(this);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  grid->addWidget(batchesLbl, 0, 0);
  grid->addWidget(m_batches, 1, 0);
  grid->addLayout(ButtonColumn({m_newBtn, m_renameBtn, m_duplicateBtn, m_deleteBtn}), 1, 1);
  grid->addWidget(includedLbl, 2, 0);
  grid->addWidget(m_included, 3, 0);
  grid->addLayout(ButtonColumn({m_addBtn, m_upBtn, m_downBtn, m_removeBtn}), 3, 1);
  grid->setRowMinimumHeight(4, DlgButtons()->ReservedHeight());
  // One handler serves all eight buttons and tells them apart by pointer, so a new button needs
  // both an entry here and a branch in Click.
  for (QPushButton* button : {m_newBtn, m_renameBtn, m_duplicateBtn, m_deleteBtn, m_addBtn, m_upBtn, m_downBtn, m_removeBtn})
    connect(button, &QPushButton::clicked, this, [this, button] { Click(button); });
  connect(m_batches, &QListWidget::currentRowChanged, this, [this](int row) {
    // Ignores the row changes that RefreshLists causes while it refills; otherwise each would
    // select a row in the editor and start another refresh inside the running one.
    if (!m_ready || row < 0) return;
    m_editor.Select(row);
    RefreshLists();
  });
  connect(m_included, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!m_ready || row < 0) return;
    m_editor.SelectIncluded(row);
    RefreshLists();
  });
  connect(m_included, &QListWidget::itemEntered, this, [this](QListWidgetItem* item) {
    // The list has a single tooltip, replaced with the hint of the row the mouse has just entered.
    m_included->setToolTip(Text(m_editor.IncludedHint(m_included->row(item))));
  });
  RefreshLists();
}

void TBFRForm::RefreshLists() {
  // Held false for the whole refill, and set again only when both lists and the buttons agree with
  // the editor.
  m_ready = false;
  FillList(*m_batches, m_editor.Names(), m_editor.Selected());
  const bool any = m_editor.HasBatches();
  // The New button is left out, as it must stay usable when there are no batches.
  for (QPushButton* button : {m_renameBtn, m_duplicateBtn, m_deleteBtn, m_addBtn}) button->setEnabled(any);
  FillList(*m_included, m_editor.Included(), m_editor.IncludedSelected());
  m_upBtn->setEnabled(m_editor.CanMoveUp() && m_editor.CanRemoveIncluded());
  m_downBtn->setEnabled(m_editor.CanMoveDown());
  m_removeBtn->setEnabled(m_editor.CanRemoveIncluded());
  m_ready = true;
}

// The name is both the starting text and the result. The renaming flag is passed on to the
// editor's check, so renaming and creating can be judged by different rules.
bool TBFRForm::AskName(std::u16string& name, const char* caption, bool renaming) {
  return ShowStringEditDialog(name, caption, [this, renaming](const std::u16string& typed) {
    const std::string refusal = m_editor.RefusedName(typed, renaming);
    if (!refusal.empty()) ShowInfo(refusal);
    return refusal.empty();
  });
}

void TBFRForm::Click(QPushButton* sender) {
  if (!m_ready) return;
  // Stays empty for New and Duplicate, which ask for a fresh name; Rename starts from the current
  // one.
  std::u16string name;
  if (sender == m_newBtn) {
    if (AskName(name, "New Batch Find & Replace", false)) m_editor.New(name);
  } else if (sender == m_renameBtn) {
    name = m_editor.SelectedName();
    if (AskName(name, "Rename Batch Find & Replace", true)) m_editor.Rename(name);
  } else if (sender == m_duplicateBtn) {
    if (AskName(name, "Duplicate Batch Find & Replace As", false)) m_editor.Duplicate(name);
  } else if (sender == m_deleteBtn) {
    m_editor.Delete();
  } else if (sender == m_addBtn) {
    if (SavedSearches().empty()) {
      ShowInfo("No saved searches available. Save searches first.");
    } else {
      int32_t chosen = 0;
      // The index is checked against the list before use, because the chooser can be confirmed
      // without a valid choice and the list may have changed while it was open.
      if (EditSavedSearchesDialog(TSavedSearchEditor::TMode::Choose, &chosen) && chosen >= 0 &&
          chosen < static_cast<int32_t>(SavedSearches().size())) {
        // Add answers with the reason for a refusal, or an empty string when the search was taken.
        if (const std::string refusal = m_editor.Add(*SavedSearches()[static_cast<size_t>(chosen)]); !refusal.empty())
          ShowInfo(refusal);
      }
    }
  } else if (sender == m_upBtn) {
    m_editor.MoveUp();
  } else if (sender == m_downBtn) {
    m_editor.MoveDown();
  } else if (sender == m_removeBtn) {
    m_editor.RemoveIncluded();
  }
  RefreshLists();
}

// The base class handles the click first. For OK the editor then has the last word: an empty
// answer accepts, any other text is shown and the dialog's result is withdrawn.
bool TBFRForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  if (const std::string refusal = m_editor.Ok(); !refusal.empty()) {
    // Refreshed before the message, so the lists behind it already show the editor's present
    // state.
    RefreshLists();
    ShowInfo(refusal);
    // Resets the result the base class may have set, so that a refused OK does not count as
    // closing the dialog.
    setResult(kModalNone);
  }
  return isButton;
}

void EditBatchDialog(std::u16string_view batch, int32_t included) {
  // The searches are loaded before the editor is built. The result of exec is dropped because
  // DlgButtonClick has already passed OK to the editor.
  LoadSavedSearches();
  TBatchEditor editor(BatchLines(), batch, included);
  TBFRForm form(editor);
  (void)form.exec();
}
