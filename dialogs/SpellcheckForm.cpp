/*
 * Builds the dialog's widgets at fixed pixel positions and keeps them a plain view of the model:
 * user actions go to the model, then the widgets are read back from it. Button clicks meet in
 * Press, which either closes the form with a result or loads it afresh for another round. Typing,
 * clicking a suggestion and choosing a dictionary refresh only the dependent state, through
 * ShowState. RunSpellcheckForm places the form over its owner and runs it modally; it returns
 * nothing, so the outcome has to be read from the model.
 */
#include "dialogs/SpellcheckForm.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "base/Forms.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "proofing/SpellcheckDialogModel.h"

namespace {

constexpr int kHelpContext = 20000;
// Wider than the original's 364 pixels: the captions take more room in the fonts of this platform.
constexpr int kClientWidth = 460;
constexpr int kClientHeight = 195;
constexpr const char* kNoSuggestions = "(no suggestions)";

QString FromUtf16(const std::u16string& text) { return QString::fromStdU16String(text); }

// One button's place in client pixels. The height is the same for each, 23, and is given where the
// buttons are made; the caption comes from the model.
struct TButtonPlace {
  TSpellcheckButton button;
  const char* name;
  int left;
  int top;
  int width;
};
// Two columns right of the suggestions; the long captions take both.
constexpr std::array<TButtonPlace, kSpellcheckButtonCount> kButtons = {{
    {TSpellcheckButton::Change, "ChangeBtn", 196, 8, 126},
    {TSpellcheckButton::ChangeAll, "ChangeAllBtn", 326, 8, 126},
    {TSpellcheckButton::Ignore, "IgnoreBtn", 196, 34, 126},
    {TSpellcheckButton::IgnoreAll, "IgnoreAllBtn", 326, 34, 126},
    {TSpellcheckButton::AddWord, "AddToLexBtn", 196, 60, 256},
    {TSpellcheckButton::AddReplacement, "AddReplacementToLexBtn", 196, 86, 256},
    {TSpellcheckButton::EditDictionary, "EditLexBtn", 390, 113, 62},
    {TSpellcheckButton::Close, "CloseBtn", 326, 164, 126},
}};

class TSpellcheckForm : public TFormEx {
 public:
  // The form keeps only a reference, so the model must outlive it. Fill has to come last, because
  // it writes to the widgets and to the button array set up before it.
  TSpellcheckForm(TSpellcheckDialogModel& model, QWidget* owner) : TFormEx(owner), m_model(model) {
    setObjectName(QStringLiteral("SpellcheckForm"));
    SetHelpContext(kHelpContext);
    setFixedSize(kClientWidth, kClientHeight);
    m_wordLabel = new QLabel(this);
    m_wordLabel->setGeometry(8, 6, 180, 16);
    m_word = new QLineEdit(this);
    m_word->setObjectName(QStringLiteral("MisspeltWordEdt"));
    m_word->setGeometry(8, 22, 180, 22);
    m_word->setReadOnly(true);
    m_word->setMaxLength(63);
    m_word->setStyleSheet(QStringLiteral("QLineEdit { background: palette(window); }"));
    m_wordLabel->setBuddy(m_word);
    auto* replacementLabel = new QLabel(QStringLiteral("Suggested &replacement:"), this);
    replacementLabel->setGeometry(8, 50, 180, 16);
    m_replacement = new QLineEdit(this);
    m_replacement->setObjectName(QStringLiteral("RplcWithEdt"));
    m_replacement->setGeometry(8, 66, 180, 22);
    // The limit also cuts text set by code, so a longer replacement from the model shows only its
    // first 63 characters.
    m_replacement->setMaxLength(63);
    replacementLabel->setBuddy(m_replacement);
    m_suggestions = new platform::ui::TListBox(this);
    m_suggestions->setObjectName(QStringLiteral("SuggestLstBx"));
    m_suggestions->setGeometry(8, 92, 180, 95);
    m_dictionaries = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
    m_dictionaries->setObjectName(QStringLiteral("LexCmbBx"));
    m_dictionaries->setGeometry(196, 113, 190, 22);
    for (const TButtonPlace& place : kButtons) {
      auto* button = new QPushButton(QString::fromUtf8(TSpellcheckDialogModel::ButtonCaption(place.button)), this);
      button->setObjectName(QString::fromUtf8(place.name));
      button->setGeometry(place.left, place.top, place.width, 23);
      // Push buttons in a dialog are auto-default, and the focused one would then take Enter.
      // Switched off, Enter stays with Change, the default button set below.
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this, [this, which = place.button] { Press(which); });
      // The enum's value is the index, so the values must stay below kSpellcheckButtonCount.
      // ShowState finds the buttons the same way.
      m_buttons[static_cast<size_t>(place.button)] = button;
    }
    m_buttons[static_cast<size_t>(TSpellcheckButton::Change)]->setDefault(true);

    // textEdited comes only from the user's typing, not from setText, so ShowState can write the
    // field without ending up here again.
    connect(m_replacement, &QLineEdit::textEdited, this, [this](const QString& text) {
      m_model.SetReplacement(text.toStdU16String());
      ShowState(false);
    });
    m_suggestions->OnClick = [this](platform::ui::TListBox& list) {
      m_model.ClickSuggestion(list.ItemIndex());
      ShowState(true);
    };
    // No item is passed on: Change works with whatever choice the model already holds.
    m_suggestions->OnDblClick = [this](platform::ui::TListBox&) { Press(TSpellcheckButton::Change); };
    connect(m_dictionaries, &QComboBox::activated, this, [this](int index) {
      m_model.ChooseDictionary(index);
      ShowState(false);
    });
    Fill();
  }

  // The window's close box and Esc end the run, as Close does.
  void reject() override {
    // The model must learn that the run has ended even when no button was pressed; the check keeps
    // a closed model from being told twice. The result is dropped because the form closes either
    // way.
    if (!m_model.Closed()) (void)m_model.Press(TSpellcheckButton::Close);
    TFormEx::reject();
  }

 private:
  void Fill() {
    setWindowTitle(FromUtf16(m_model.Caption()));
    m_wordLabel->setText(QString::fromUtf8(m_model.WordLabel()));
    m_word->setText(FromUtf16(m_model.Word()));
    m_suggestions->Clear();
    for (const std::u16string& suggestion : m_model.Suggestions()) m_suggestions->AddItem(platform::Utf16ToUtf8(suggestion));
    // A placeholder row, never a choice: ShowState leaves the list's index alone while suggestions
    // are disabled.
    if (!m_model.SuggestionsEnabled()) m_suggestions->AddItem(kNoSuggestions);
    m_suggestions->setEnabled(m_model.SuggestionsEnabled());
    m_dictionaries->Clear();
    const std::vector<std::u16string> dictionaries = m_model.Dictionaries();
    for (size_t i = 0; i < dictionaries.size(); ++i)
      m_dictionaries->AddItem(platform::Utf16ToUtf8(dictionaries[i]), static_cast<int64_t>(i));
    // Comes after both lists are filled, since the indexes it sets must find their items.
    ShowState(true);
    // With the whole text selected and focused, typing replaces the proposal at once.
    m_replacement->selectAll();
    m_replacement->setFocus();
  }

  // Pass false when the replacement has not changed or is being typed: setText would throw the
  // text cursor to the end in the middle of an edit.
  void ShowState(bool replacementToo) {
    if (replacementToo) m_replacement->setText(FromUtf16(m_model.Replacement()));
    if (m_model.SuggestionsEnabled()) m_suggestions->SetItemIndex(m_model.SelectedSuggestion());
    m_dictionaries->setEnabled(m_model.DictionaryEnabled());
    if (m_model.DictionaryEnabled()) m_dictionaries->SetItemIndexSilently(m_model.ChosenDictionary());
    for (const TButtonPlace& place : kButtons) {
      QPushButton* button = m_buttons[static_cast<size_t>(place.button)];
      button->setEnabled(m_model.Enabled(place.button));
      button->setToolTip(FromUtf16(m_model.Hint(place.button)));
    }
  }

  void Press(TSpellcheckButton button) {
    // True means that the dialog is done with this word; otherwise it stays open and is loaded
    // again.
    if (m_model.Press(button)) {
      done(m_model.Answer() == TSpellcheckAnswer::EndRun ? kModalCancel : kModalOk);
      return;
    }
    // Adding or editing may have made a dictionary or changed the replacement.
    Fill();
  }

  TSpellcheckDialogModel& m_model;
  QLabel* m_wordLabel;
  QLineEdit* m_word;
  QLineEdit* m_replacement;
  platform::ui::TListBox* m_suggestions;
  platform::ui::TComboBox* m_dictionaries;
  std::array<QPushButton*, kSpellcheckButtonCount> m_buttons{};
};

// Centred on the owner, its bottom on the owner's bottom.
void PlaceAtOwnersBottom(QWidget& form, const QWidget* owner) {
  if (!owner) return;
  const QRect frame = owner->frameGeometry();
  // Half of the spare width goes to the left: an owner at 100 that is 1000 wide puts a form of 460
  // at 100 + 540 / 2 = 370. A form wider than its owner sticks out on both sides.
  form.move(frame.left() + (frame.width() - form.width()) / 2, frame.bottom() - form.frameGeometry().height());
}

}  // namespace

void RunSpellcheckForm(TSpellcheckDialogModel& model, QWidget* owner) {
  // There may be no active window either; the form then has no owner and is not moved.
  if (!owner) owner = QApplication::activeWindow();
  TSpellcheckForm form(model, owner);
  PlaceAtOwnersBottom(form, owner);
  form.exec();
}
