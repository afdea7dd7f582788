/*
 * Asks which of three capitalization patterns a new dictionary word follows and returns the answer
 * as a number from 1 to 3. Each pattern is a radio button with a bold label under it that lists
 * the forms it allows. A click on the label selects the button, and a double click on either one
 * selects and confirms in one go. The caller sees only the final number, since the form lives on
 * the stack for a single run.
 */
#include "dialogs/AdjustWordCaseForm.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <array>

#include "base/DlgButtons.h"
#include "base/Forms.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/UserDictionaries.h"

namespace {

constexpr int kClientWidth = 557;
constexpr int kClientHeight = 208;
constexpr const char* kExplanation =
    "You are about to add a word containing capital letters to the current user dictionary. It is important to add "
    "this word with proper capitalization. Otherwise, Corvanta might not be able to detect wrongly capitalized forms "
    "of this word nor suggest proper replacements in the future. Please select one of the following options, then "
    "click OK:";
constexpr std::array<const char*, 3> kChoices = {
    "This word can be written\nentirely in &lower case, and three\ncapitalization patterns are\npossible for this word:",
    "The &first letter of this word is\nalways in upper case, and only\ntwo capitalization patterns are\npossible for "
    "this word:",
    "This word is always written\nentirely in &upper case:"};

// A label whose click chooses its radio button and whose double click confirms.
class TFormsLabel : public QLabel {
 public:
  TFormsLabel(const QString& text, QRadioButton* choice, TStdDlgForm* form) : QLabel(text, form), m_choice(choice), m_form(form) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    m_choice->setChecked(true);
    QLabel::mousePressEvent(event);
  }
  // The first press of a double click has already checked the button through mousePressEvent, so
  // only the confirmation is left to do here.
  void mouseDoubleClickEvent(QMouseEvent*) override { m_form->ButtonClicked(TDlgButtonKind::Ok); }

 private:
  QRadioButton* m_choice;
  TStdDlgForm* m_form;
};

class TAdjustWordCaseFrm : public TStdDlgForm {
 public:
  TAdjustWordCaseFrm(const TWordCapitalization& forms, int languageId, QWidget* owner) : TStdDlgForm(owner) {
    setObjectName(QStringLiteral("AdjustWordCaseFrm"));
    setWindowTitle(QStringLiteral("Add Word To Dictionary"));
    resize(kClientWidth, kClientHeight);
    auto* explanation = new QLabel(QString::fromUtf8(kExplanation), this);
    explanation->setWordWrap(true);
    explanation->setGeometry(10, 8, kClientWidth - 20, 48);
    const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(languageId);
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 3; ++i) {
      // Three columns with a 182 pixel pitch start at 10, 192 and 374. The last ends at 374 + 176
      // = 550, just inside the client width of 557.
      const int left = 10 + i * 182;
      m_choices[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(kChoices[static_cast<size_t>(i)]), this);
      QRadioButton* choice = m_choices[static_cast<size_t>(i)];
      choice->setObjectName(QStringLiteral("RadBtn%1").arg(i + 1));
      choice->setGeometry(left, 60, 176, 72);
      // Forms counts from 1 while the loop counts from 0. The text is in the code page of the
      // word's language and must be decoded before display; its carriage returns then become the
      // line feeds at which QLabel breaks lines.
      QString shown = QString::fromStdU16String(page.Decode(forms.Forms(i + 1)));
      shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
      auto* label = new TFormsLabel(shown, choice, this);
      label->setObjectName(QStringLiteral("L%1").arg(i + 1));
      label->setFont(bold);
      label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      label->setGeometry(left, 134, 176, 44);
      // QRadioButton has no double click signal, so the form watches the button's events itself.
      choice->installEventFilter(this);
    }
    // The proposal must be 1, 2 or 3, because it is used as an index without a check.
    m_choices[static_cast<size_t>(forms.proposed - 1)]->setChecked(true);
  }

  int Choice() const {
    for (int i = 0; i < 3; ++i)
      if (m_choices[static_cast<size_t>(i)]->isChecked()) return i + 1;
    return 0;
  }

 protected:
  // A double click on a choice confirms it.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonDblClick) {
      static_cast<QRadioButton*>(watched)->setChecked(true);
      ButtonClicked(TDlgButtonKind::Ok);
      return true;
    }
    return TStdDlgForm::eventFilter(watched, event);
  }

 private:
  std::array<QRadioButton*, 3> m_choices{};
};

}  // namespace

int RunAdjustWordCaseForm(const TWordCapitalization& forms, int languageId, QWidget* owner) {
  TAdjustWordCaseFrm form(forms, languageId, owner ? owner : QApplication::activeWindow());
  return form.exec() == kModalOk ? form.Choice() : 0;
}
