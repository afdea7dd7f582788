/*
 * Lets the user pick a bookmark and gives back its name. ShowBookmarksDialog asks through AskUser,
 * with a callback that runs the form. In the form, typing scrolls the list and clicking a row
 * copies it to the name box; the text of that box is what OK checks and returns.
 * TBookmarkDialogModel supplies the names, their order and the check. m_ready is false while the
 * form is built or the list filled, and the list and sort handlers then do nothing.
 */
#include "dialogs/BookmarkForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/DlgButtons.h"
#include "dialogs/BookmarkDialogModel.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/ListBox.h"

namespace {

constexpr int kMaxBookmarkName = 40;

QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

bool ShowBookmarksDialog(TDoc& doc, std::u16string& name) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Bookmarks";
  prompt.choices = {"OK", "Cancel"};
  prompt.value = platform::Utf16ToUtf8(name);
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    TBookmarkForm form(doc, name);
    platform::TPromptAnswer result;
    // The choice is an index into prompt.choices: 0 is OK, 1 is Cancel.
    result.choice = form.exec() == kModalOk ? 0 : 1;
    result.value = platform::Utf16ToUtf8(form.Name());
    return result;
  });
  // On Cancel the caller's name stays as it was.
  if (answer.choice != 0) return false;
  name = platform::Utf8ToUtf16(answer.value);
  return true;
}

TBookmarkForm::TBookmarkForm(TDoc& doc, const std::u16string& name)
    : m_model(std::make_unique<TBookmarkDialogModel>(doc)) {
  setObjectName(Text("BookmarkForm"));
  setWindowTitle(Text("Bookmarks"));
  setFixedSize(307, 196 + 30);
  auto* nameLabel = new QLabel(Text("Bookmark &name:"), this);
  nameLabel->setGeometry(9, 4, 288, 16);
  m_nameEdit = new QLineEdit(this);
  m_nameEdit->setObjectName(Text("NameEdt"));
  m_nameEdit->setMaxLength(kMaxBookmarkName);
  m_nameEdit->setGeometry(9, 21, 288, 21);
  nameLabel->setBuddy(m_nameEdit);
  m_names = new platform::ui::TListBox(this);
  m_names->setObjectName(Text("NameLstBx"));
  m_names->setGeometry(9, 42, 288, 95);
  auto* sortLabel = new QLabel(Text("Sort by:"), this);
  sortLabel->setGeometry(9, 145, 60, 18);
  m_byName = new QRadioButton(Text("Na&me"), this);
  m_byName->setObjectName(Text("NBtn"));
  m_byName->setGeometry(70, 144, 80, 20);
  m_byLocation = new QRadioButton(Text("&Location"), this);
  m_byLocation->setObjectName(Text("LBtn"));
  m_byLocation->setGeometry(160, 144, 90, 20);
  (m_model->SortedByName() ? m_byName : m_byLocation)->setChecked(true);

  // The name box is still empty, so this also puts the highlighted name into it: the given name if
  // it is a bookmark, otherwise the first one.
  FillList(name);
  // Keys in the name box move in the list.
  connect(m_nameEdit, &QLineEdit::textEdited, this, [this] { ScrollToTyped(); });
  // setText does not emit textEdited, so copying a row to the box does not scroll the list.
  m_names->OnClick = [this](platform::ui::TListBox& list) {
    if (m_ready && list.ItemIndex() >= 0) m_nameEdit->setText(QString::fromStdString(list.ItemText(list.ItemIndex())));
  };
  m_names->OnDblClick = [this](platform::ui::TListBox& list) {
    if (!m_ready || list.ItemIndex() < 0) return;
    m_nameEdit->setText(QString::fromStdString(list.ItemText(list.ItemIndex())));
    ButtonClicked(TDlgButtonKind::Ok);
  };
  // clicked is not emitted by setChecked, so ticking the initial button above runs no sort.
  connect(m_byName, &QRadioButton::clicked, this, [this] { Sort(true); });
  connect(m_byLocation, &QRadioButton::clicked, this, [this] { Sort(false); });
  m_nameEdit->setFocus();
  m_ready = true;
}

// Defined here because the header only declares TBookmarkDialogModel, and unique_ptr needs the
// complete type to delete it.
TBookmarkForm::~TBookmarkForm() = default;

std::u16string TBookmarkForm::Name() const { return m_nameEdit->text().toStdU16String(); }

void TBookmarkForm::FillList(const std::u16string& select) {
  // The former value is put back at the end instead of true, so a call from the constructor leaves
  // the handlers off.
  const bool ready = std::exchange(m_ready, false);
  m_model->Fill(select);
  m_names->Clear();
  for (const std::u16string& name : m_model->Names()) m_names->AddItem(platform::Utf16ToUtf8(name));
  m_names->SetItemIndex(m_model->Highlighted());
  // Only an empty box is filled, so text the user typed survives a change of order.
  if (m_model->Highlighted() >= 0 && m_nameEdit->text().isEmpty())
    m_nameEdit->setText(QString::fromStdU16String(m_model->Names()[static_cast<size_t>(m_model->Highlighted())]));
  if (DlgButtons() != nullptr)
    if (TDlgButton* ok = DlgButtons()->Button(TDlgButtonKind::Ok)) ok->setEnabled(m_model->OkEnabled());
  m_ready = ready;
}

void TBookmarkForm::Sort(bool byName) {
  if (!m_ready) return;
  // A click on a row does not reach the model, so the highlighted name is read from the list
  // itself. The model's own fill inside SortByName may highlight another name; FillList then sets
  // this one.
  const int row = m_names->ItemIndex();
  const std::u16string highlighted = row >= 0 ? platform::Utf8ToUtf16(m_names->ItemText(row)) : u"";
  m_model->SortByName(byName);
  FillList(highlighted);
  ScrollToTyped();
}

void TBookmarkForm::ScrollToTyped() {
  // When no name begins with the typed text, the list stays where it is.
  const int row = m_model->RowForTyped(Name());
  if (row >= 0) m_names->SetTopIndex(row);
}

bool TBookmarkForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  // The base class handles the button first. If the name is then refused, the result is set back
  // to kModalNone, so that OK does not count, and the focus returns to the name box.
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Ok && !m_model->CheckOk(Name())) {
    setResult(kModalNone);
    m_nameEdit->setFocus();
  }
  return isButton;
}
