/*
 * Runs a floating window that moves the caret to a numbered target or a named bookmark. Changes of
 * kind, number or sort order go to the model, which is updated against the active document, and
 * ShowControls then copies its answer to the widgets. m_updating is set while code changes the
 * widgets, so that their signals do not start another round. Go and Previous take the document's
 * inactive caret away for the length of the move. One form is created on first use and kept, and
 * InstallGoToWindow registers the function that opens it.
 */
#include "dialogs/GoToForm.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

#include "base/ShellServices.h"
#include "commands/NavigationDialogs.h"
#include "controls/ValidCmp.h"
#include "document/model/DocShell.h"
#include "editor/DocForm.h"
#include "editor/InactiveCaret.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PointerSnap.h"

namespace {

constexpr int kClientWidth = 417;
constexpr int kClientHeight = 102;
constexpr int kHelpTopic = 6100;
constexpr int32_t kLargestNumber = 999999999;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// While the window has the focus the document shows where its caret stands.
void ShowInactiveDocumentCaret(bool show) {
  TDocForm* form = ActiveDocForm();
  if (form == nullptr) return;
  if (show) ShowInactiveCaret(*form);
  else HideInactiveCaret(*form);
}

// The caret moves: the inactive one goes first and comes back at the new place.
class TInactiveCaretMove {
 public:
  // Remembers whether the inactive caret was showing, so that the destructor brings back only one
  // that this object took away.
  TInactiveCaretMove() : m_shown(ActiveDocForm() != nullptr && InactiveCaretShown(*ActiveDocForm())) {
    if (m_shown) ShowInactiveDocumentCaret(false);
  }
  ~TInactiveCaretMove() {
    if (m_shown) ShowInactiveDocumentCaret(true);
  }
  TInactiveCaretMove(const TInactiveCaretMove&) = delete;
  TInactiveCaretMove& operator=(const TInactiveCaretMove&) = delete;

 private:
  bool m_shown;
};

QPushButton* AddButton(QWidget* parent, const char* caption, int left, int top) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setGeometry(left, top, 75, 25);
  return button;
}

// The field's sign stays out of its own check, which reads whole numbers only.
class TSignSetAside {
 public:
  explicit TSignSetAside(TUpDownEdit& field) : m_field(field), m_text(field.text()) {
    // With "-5" in the field the check sees "5". ReactToChange is off before the text changes and
    // comes back on only after the destructor has restored "-5", so neither replacement counts as
    // an edit.
    if (m_text.startsWith(QLatin1Char('-')) || m_text.startsWith(QLatin1Char('+'))) {
      m_field.ReactToChange = false;
      m_field.setText(m_text.mid(1));
    }
  }
  ~TSignSetAside() {
    m_field.setText(m_text);
    m_field.ReactToChange = true;
  }
  TSignSetAside(const TSignSetAside&) = delete;
  TSignSetAside& operator=(const TSignSetAside&) = delete;

 private:
  TUpDownEdit& m_field;
  QString m_text;
};

}  // namespace

TGoToForm::TGoToForm(QWidget* owner) : TFloatingNonModalForm(owner) {
  setObjectName(QStringLiteral("GoToForm"));
  setWindowTitle(QStringLiteral("Go To"));
  setWindowFlag(Qt::Tool);
  setWindowFlag(Qt::WindowStaysOnTopHint);
  SetHelpContext(kHelpTopic);
  setFixedSize(kClientWidth, kClientHeight);

  auto* kindLabel = new QLabel(QStringLiteral("G&o to:"), this);
  kindLabel->setGeometry(8, 4, 120, 16);
  m_kinds = new platform::ui::TListBox(this);
  m_kinds->setObjectName(QStringLiteral("GoToLstBx"));
  m_kinds->setGeometry(8, 22, 120, 72);
  kindLabel->setBuddy(m_kinds);

  m_numberLabel = new QLabel(this);
  m_numberLabel->setGeometry(138, 4, 190, 16);
  m_number = new TUpDownEdit(this);
  m_number->setObjectName(QStringLiteral("NumUpDnEdt"));
  m_number->setGeometry(138, 22, 170, 22);
  m_number->SetSepDigits(0);
  m_number->Increment = 1;
  m_number->Min = 1;
  m_number->Max = kLargestNumber;
  m_number->SetBlank(true);
  m_numberLabel->setBuddy(m_number);

  m_names = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_names->setObjectName(QStringLiteral("NameCmbBx"));
  m_names->setGeometry(138, 22, 190, 22);
  m_sortLabel = new QLabel(QStringLiteral("&Sort bookmarks by:"), this);
  m_sortLabel->setGeometry(138, 50, 190, 16);
  m_sortByName = new QRadioButton(QStringLiteral("Na&me"), this);
  m_sortByName->setGeometry(138, 70, 80, 20);
  m_sortByLocation = new QRadioButton(QStringLiteral("&Location"), this);
  m_sortByLocation->setGeometry(222, 70, 100, 20);
  m_sortLabel->setBuddy(m_sortByName);

  m_previous = AddButton(this, "&Previous", 336, 4);
  m_go = AddButton(this, "&Next", 336, 36);
  m_go->setDefault(true);
  QPushButton* close = AddButton(this, "Close", 336, 68);

  connect(m_kinds, &QListWidget::currentRowChanged, this, [this](int row) {
    // The list reports row -1 when it is emptied, which is no choice of a kind.
    if (m_updating || row < 0) return;
    m_model.SelectKindAt(row);
    // Clearing the number would run UpdateTargets through textChanged; the flag holds that back,
    // and the one call below does the work.
    m_updating = true;
    m_number->setText(QString());
    m_updating = false;
    UpdateTargets();
  });
  connect(m_number, &QLineEdit::textChanged, this, [this] {
    if (!m_updating) UpdateTargets();
  });
  connect(m_names, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!m_updating) m_model.ChooseName(index);
  });
  for (QRadioButton* button : {m_sortByName, m_sortByLocation}) {
    connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
      // One switch toggles both buttons, one off and one on; acting only on the one going on
      // handles it once.
      if (m_updating || !on) return;
      m_model.SetSortByName(button == m_sortByName);
      ShellServices().InvalidateUserInterface();
      UpdateTargets();
    });
  }
  connect(m_go, &QPushButton::clicked, this, [this] { GoClicked(); });
  connect(m_previous, &QPushButton::clicked, this, [this] { PreviousClicked(); });
  // Hiding keeps the form for the next opening, with its kind and sort order, and the Hide event
  // takes the inactive caret away.
  connect(close, &QPushButton::clicked, this, [this] { hide(); });
  UpdateTargets();
}

// Chooses the kind from code. The old number is emptied because it was meant for the previous
// kind.
void TGoToForm::SelectTarget(TGoToKind kind) {
  m_model.SelectKind(kind);
  m_updating = true;
  m_number->setText(QString());
  m_updating = false;
  UpdateTargets();
}

// Hands the field's text to the model before the update, since the update works from it. The
// document may be null here, when none is open.
void TGoToForm::UpdateTargets() {
  m_model.SetNumberText(m_number->text().toStdU16String());
  m_model.Update(DocShell().ActiveDocument());
  ShowControls();
}

void TGoToForm::ShowControls() {
  const TGoToControls& c = m_model.Controls();
  m_updating = true;
  // The list is refilled only when it differs from the model's kinds. Comparing the counts first
  // also keeps the index below within c.kinds, and the loop stops at the first difference.
  bool sameKinds = m_kinds->Count() == static_cast<int>(c.kinds.size());
  for (int i = 0; sameKinds && i < m_kinds->Count(); ++i)
    sameKinds = m_kinds->ItemObject(i) == static_cast<int64_t>(c.kinds[static_cast<size_t>(i)]);
  if (!sameKinds) {
    m_kinds->Clear();
    for (const TGoToKind kind : c.kinds) m_kinds->AddItem(GoToKindName(kind), static_cast<int64_t>(kind));
  }
  if (m_kinds->ItemIndex() != c.chosenKind) m_kinds->SetItemIndex(c.chosenKind);
  m_numberLabel->setText(Text(c.prompt));
  // The number field and the name list share one place in the window, so the label's shortcut must
  // follow whichever is visible.
  m_numberLabel->setBuddy(c.bookmarkMode ? static_cast<QWidget*>(m_names) : m_number);
  m_number->setVisible(!c.bookmarkMode);
  if (m_number->UpDown()) m_number->UpDown()->setVisible(!c.bookmarkMode);
  for (QWidget* widget : std::initializer_list<QWidget*>{m_names, m_sortLabel, m_sortByName, m_sortByLocation})
    widget->setVisible(c.bookmarkMode);
  if (c.bookmarkMode) {
    bool sameNames = m_names->Count() == static_cast<int>(c.names.size());
    for (int i = 0; sameNames && i < m_names->Count(); ++i)
      sameNames = m_names->ItemText(i) == platform::Utf16ToUtf8(c.names[static_cast<size_t>(i)]);
    if (!sameNames) {
      m_names->Clear();
      for (const std::u16string& name : c.names) m_names->AddItem(platform::Utf16ToUtf8(name), 0);
    }
    // Set even when the names were not refilled, because the chosen bookmark can change while the
    // list stays the same.
    m_names->SetItemIndexSilently(c.chosenName);
  }
  m_sortByName->setChecked(c.sortByName);
  m_sortByLocation->setChecked(!c.sortByName);
  m_previous->setEnabled(c.previousEnabled);
  m_go->setText(Text(c.goCaption));
  m_go->setEnabled(c.goEnabled);
  m_updating = false;
}

void TGoToForm::GoClicked() {
  TDoc* doc = DocShell().ActiveDocument();
  if (doc == nullptr) return;
  m_model.SetNumberText(m_number->text().toStdU16String());
  TGoToResult result = TGoToResult::Nothing;
  {
    // The inner block ends the move before ShowControls runs, so the inactive caret is already
    // back at its new place when the controls are refreshed.
    const TInactiveCaretMove move;
    result = m_model.Go(*doc);
  }
  ShowControls();
  // A refused number leaves the caret to the field's own check, and the early return skips the
  // focus change below. The sign is set aside only until this block ends.
  if (result == TGoToResult::InvalidNumber) {
    const TSignSetAside sign(*m_number);
    m_number->CheckNumber();
    return;
  }
  if (m_model.Controls().bookmarkMode) m_names->setFocus();
  else m_number->setFocus();
}

void TGoToForm::PreviousClicked() {
  TDoc* doc = DocShell().ActiveDocument();
  if (doc == nullptr) return;
  {
    const TInactiveCaretMove move;
    (void)m_model.Previous(*doc);
  }
  ShowControls();
  m_number->setFocus();
}

// Ties the inactive caret to the window's activation. The targets are refreshed on activation
// because the document may have changed, or another become active, while the user was elsewhere.
// Each event still goes on to the base class.
bool TGoToForm::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::WindowActivate:
      ShowInactiveDocumentCaret(true);
      UpdateTargets();
      break;
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
      ShowInactiveDocumentCaret(false);
      break;
    default: break;
  }
  return TFloatingNonModalForm::event(event);
}

namespace {

// Holds the single form's pointer, null until first use, so GoToFormExists can look without
// creating the form.
TGoToForm*& FormSlot() {
  static TGoToForm* form = nullptr;
  return form;
}

}  // namespace

TGoToForm& GoToForm() {
  // Lives until the program ends, as the other tool windows.
  if (FormSlot() == nullptr) FormSlot() = new TGoToForm;
  return *FormSlot();
}

bool GoToFormExists() { return FormSlot() != nullptr; }

void InstallGoToWindow() {
  SetGoToWindow([](TDoc&, std::optional<uint8_t> kind) {
    TGoToForm& form = GoToForm();
    // Kinds above 7 are cut to 7 before the cast, so 9 selects kind 7. Without a kind the earlier
    // choice and number stay, and only the targets are refreshed.
    if (kind) form.SelectTarget(static_cast<TGoToKind>(std::min<uint8_t>(*kind, 7)));
    else form.UpdateTargets();
    // The form is shown before it is raised and activated; activation in turn brings up the
    // inactive caret through event().
    ShowFloatingForm(&form, true);
    form.raise();
    form.activateWindow();
    form.NumberField()->setFocus();
    (void)platform::ui::SnapPointerToDefaultButton(*form.GoButton());
  });
}
