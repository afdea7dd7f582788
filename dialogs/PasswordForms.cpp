/*
 * Builds the two password forms and answers the password questions with them.
 * InstallPasswordDialogs registers one callback per question; it runs a form modally and turns its
 * fields into a prompt answer. On OK a form passes the typed text to the checks of
 * PasswordDialogsModel, and Refuse shows what they object to and keeps the form open. The form for
 * saving also asks its model whether the fields may be shown in clear, and reports edits to it.
 */
#include "dialogs/PasswordForms.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolButton>

#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "formats/protected/PasswordText.h"
#include "formats/protected/ProtectedReader.h"
#include "formats/protected/SavingPassword.h"

namespace {

// Ends in a blank because each form appends its own last words, "hard disk." or "disk.".
constexpr const char* kRamNote =
    "For maximum security, this password will be encrypted and stored in RAM for the current Corvanta working "
    "session only. No password will ever be saved to your ";

QString Text(const char* text) { return QString::fromUtf8(text); }

// The dialogs' texts write line breaks as "\r".
QString Caption(const char* text) { return Text(text).replace(QLatin1Char('\r'), QLatin1Char('\n')); }

QLineEdit* MakePasswordField(QWidget* parent, const char* name) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(Text(name));
  edit->setEchoMode(QLineEdit::Password);
  // The field itself enforces the upper limit, counted in UTF-16 units, so the checks of OK need
  // no rule for passwords that are too long.
  edit->setMaxLength(static_cast<int>(kMaxPasswordLength));
  return edit;
}

// An eye: the picture of "Show password".
QIcon EyeIcon() {
  QPixmap picture(ScaleToUIFont(20), ScaleToUIFont(16));
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // The insets leave room for the pen and flatten the outline. At 20 by 16 pixels the bounds are
  // 17 by 9, so the pupil's radius is 9 / 3 = 3.
  const QRectF bounds = QRectF(picture.rect()).adjusted(1.5, 3.5, -1.5, -3.5);
  painter.setPen(QPen(Qt::black, 1.2));
  painter.drawEllipse(bounds);
  painter.setBrush(Qt::black);
  const double r = bounds.height() / 3;
  painter.drawEllipse(bounds.center(), r, r);
  return QIcon(picture);
}

QToolButton* MakeShowButton(QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(Text("ShowPswdBtn"));
  button->setCheckable(true);
  button->setToolTip(Text("Show password"));
  button->setIcon(EyeIcon());
  button->setIconSize(QSize(ScaleToUIFont(20), ScaleToUIFont(16)));
  return button;
}

// A check box cannot wrap its caption: a caption wider than the box breaks at the last blank
// that fits.
QString FittedCaption(const QString& caption, const QFontMetrics& metrics, int width) {
  // A caption with its own line break is left alone, as the one of the opening form is; a second
  // break would make three lines.
  if (caption.contains(QLatin1Char('\n')) || metrics.horizontalAdvance(caption) <= width) return caption;
  // Goes from the last blank towards the start, so the first line takes as many words as fit. The
  // loop must stop at position 0: lastIndexOf with -1 would start again from the end. When not
  // even the first word fits, the caption stays whole.
  for (qsizetype at = caption.lastIndexOf(QLatin1Char(' ')); at > 0; at = caption.lastIndexOf(QLatin1Char(' '), at - 1))
    if (metrics.horizontalAdvance(caption.left(at)) <= width) return caption.left(at) + QLatin1Char('\n') + caption.mid(at + 1);
  return caption;
}

QCheckBox* MakeBoldCheckBox(QWidget* parent, const char* caption, bool checked, const QRect& place) {
  auto* box = new QCheckBox(parent);
  box->setObjectName(Text("MemChkBx"));
  QFont font = box->font();
  font.setBold(true);
  box->setFont(font);
  box->setGeometry(place);
  // The caption has less room than the box: the indicator, its gap and a small reserve come off
  // the width before the text is fitted. The metrics are those of the bold font, whose text runs
  // wider than the plain one.
  const int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                        box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + ScaleToUIFont(4);
  box->setText(FittedCaption(Caption(caption), QFontMetrics(font), place.width() - indicator));
  box->setChecked(checked);
  return box;
}

QLabel* MakeNote(QWidget* parent, const QString& text) {
  auto* note = new QLabel(text, parent);
  note->setWordWrap(true);
  note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return note;
}

// toStdString gives UTF-8, the form the checks expect.
std::string Typed(const QLineEdit* edit) { return edit->text().toStdString(); }

// Shows the refusal and does to the fields what it asks; the dialog stays open.
void Refuse(TStdDlgForm& form, const TPasswordRefusal& refusal, QLineEdit* first, QLineEdit* second) {
  // Takes back the result of the OK click, without which the form would close after the message.
  form.setResult(kModalNone);
  ShowMessageBox(refusal.message, refusal.kind, kMbOk);
  // Clearing precedes the focus, so selectAll covers what is left: a kept entry is replaced by the
  // next typing. The opening form passes no second field, hence the null tests.
  if (refusal.clearFirst) first->clear();
  if (second && refusal.clearSecond) second->clear();
  QLineEdit* focus = refusal.focus == TPasswordField::Second && second ? second : first;
  focus->setFocus();
  focus->selectAll();
}

// Copies the text out while the form still exists; the callbacks keep it on the stack. A cancelled
// form gives a default answer without the typed password or the check box's state.
platform::TPromptAnswer Answer(bool ok, bool checked, const QLineEdit* edit) {
  if (!ok) return {};
  return {0, checked, Typed(edit)};
}

}  // namespace

TEncPswdForOpeningForm::TEncPswdForOpeningForm(bool remember) {
  setObjectName(Text("EncPswdForOpeningForm"));
  setWindowTitle(Text("Specify Password"));
  // The reserved height is added to the content's, so the buttons take nothing from the 195 units
  // the controls are laid out in.
  setFixedSize(ScaleToUIFont(296), ScaleToUIFont(195) + DlgButtons()->ReservedHeight());
  const int margin = ScaleToUIFont(8);
  const int inner = width() - 2 * margin;
  auto* label = new QLabel(Text("This document is password-protected. Specify &password:"), this);
  label->setWordWrap(true);
  label->setGeometry(margin, margin, inner, ScaleToUIFont(32));
  m_edt = MakePasswordField(this, "Edt");
  m_show = MakeShowButton(this);
  const int fieldTop = margin + ScaleToUIFont(36);
  const int fieldHeight = ScaleToUIFont(22);
  // The button ends at the right margin and the field stops 4 units before it. Unscaled: the
  // button starts at 296 - 8 - 26 = 262, the field runs from 8 to 8 + 280 - 30 = 258.
  m_show->setGeometry(width() - margin - ScaleToUIFont(26), fieldTop, ScaleToUIFont(26), fieldHeight);
  m_edt->setGeometry(margin, fieldTop, inner - ScaleToUIFont(30), fieldHeight);
  label->setBuddy(m_edt);
  m_memChkBx = MakeBoldCheckBox(this, "Try opening &all encrypted documents\rwith this password.", remember,
                                QRect(margin, fieldTop + ScaleToUIFont(30), inner, ScaleToUIFont(36)));
  auto* note = MakeNote(this, Text(kRamNote) + Text("hard disk."));
  // The note takes the room down to the buttons.
  const int noteTop = fieldTop + ScaleToUIFont(72);
  // Unscaled, the note starts at 44 + 72 = 116 and gets 195 - 2 - 116 = 77 units.
  note->setGeometry(margin, noteTop, inner, height() - DlgButtons()->ReservedHeight() - 2 - noteTop);
  connect(m_show, &QToolButton::toggled, this, [this](bool shown) {
    m_edt->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
  });
  m_edt->setFocus();
}

bool TEncPswdForOpeningForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  // The base runs first so that the kModalNone set by Refuse comes after whatever it does to the
  // result. The checks are for OK alone; with another button a blank field is no obstacle.
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  if (const std::optional<TPasswordRefusal> refusal = CheckOpeningPassword(Typed(m_edt)))
    Refuse(*this, *refusal, m_edt, nullptr);
  return isButton;
}

TEncPswdForSavingForm::TEncPswdForSavingForm(const std::string& suggested, bool remember) : m_model(suggested) {
  setObjectName(Text("EncPswdForSavingForm"));
  setWindowTitle(Text("Specify Password"));
  setFixedSize(ScaleToUIFont(422), ScaleToUIFont(214) + DlgButtons()->ReservedHeight());
  const int margin = ScaleToUIFont(8);
  const int inner = width() - 2 * margin;
  auto* intro = MakeNote(this, Text("Please specify the password you would like to use to open this document in "
                                    "future (Corvanta passwords are case sensitive)."));
  intro->setGeometry(margin, margin, inner, ScaleToUIFont(32));
  const int labelWidth = ScaleToUIFont(120);
  const int fieldLeft = margin + labelWidth;
  const int fieldWidth = inner - labelWidth;
  const int fieldHeight = ScaleToUIFont(22);
  const int firstTop = margin + ScaleToUIFont(42);
  const int secondTop = firstTop + ScaleToUIFont(30);
  m_edt = MakePasswordField(this, "Edt");
  m_edt2 = MakePasswordField(this, "Edt2");
  m_show = MakeShowButton(this);
  // One button stands beside the first field but switches the echo mode of both.
  m_show->setGeometry(width() - margin - ScaleToUIFont(26), firstTop, ScaleToUIFont(26), fieldHeight);
  m_edt->setGeometry(fieldLeft, firstTop, fieldWidth - ScaleToUIFont(30), fieldHeight);
  m_edt2->setGeometry(fieldLeft, secondTop, fieldWidth - ScaleToUIFont(30), fieldHeight);
  auto* firstLbl = new QLabel(Text("&Enter password:"), this);
  firstLbl->setGeometry(margin, firstTop + 2, labelWidth, fieldHeight);
  firstLbl->setBuddy(m_edt);
  auto* secondLbl = new QLabel(Text("&Re-enter password:"), this);
  secondLbl->setGeometry(margin, secondTop + 2, labelWidth, fieldHeight);
  secondLbl->setBuddy(m_edt2);
  m_memChkBx = MakeBoldCheckBox(this, "&Suggest this password when creating other encrypted documents.", remember,
                                QRect(margin, secondTop + ScaleToUIFont(30), inner, ScaleToUIFont(36)));
  auto* note = MakeNote(this, Text(kRamNote) + Text("disk."));
  note->setGeometry(margin, secondTop + ScaleToUIFont(70), inner, ScaleToUIFont(48));
  // Filling in the remembered password must not count as an edit, which would unlock "Show
  // password" for it. The flag covers the fill, and textChanged is connected only afterwards.
  m_filling = true;
  m_edt->setText(QString::fromStdString(suggested));
  m_edt2->setText(QString::fromStdString(suggested));
  m_filling = false;
  m_show->setEnabled(m_model.ShowPasswordAllowed());
  connect(m_show, &QToolButton::toggled, this, [this](bool shown) {
    // The model is asked again here, so a toggle cannot reveal a remembered password even if it
    // comes while the button is disabled.
    const QLineEdit::EchoMode mode = shown && m_model.ShowPasswordAllowed() ? QLineEdit::Normal : QLineEdit::Password;
    m_edt->setEchoMode(mode);
    m_edt2->setEchoMode(mode);
  });
  connect(m_edt, &QLineEdit::textChanged, this, [this] { FieldEdited(); });
  connect(m_edt2, &QLineEdit::textChanged, this, [this] { FieldEdited(); });
  m_edt->setFocus();
  m_edt->selectAll();
}

// Runs on a change in either field, also when Refuse clears one. The model's flag never goes back,
// so after the first edit the button stays enabled until the form closes.
void TEncPswdForSavingForm::FieldEdited() {
  if (m_filling) return;
  m_model.FieldEdited();
  m_show->setEnabled(m_model.ShowPasswordAllowed());
}

// Checks both entries as typed; a refusal keeps the form open and may clear one or both of them.
bool TEncPswdForSavingForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  if (const std::optional<TPasswordRefusal> refusal = m_model.Check(Typed(m_edt), Typed(m_edt2)))
    Refuse(*this, *refusal, m_edt, m_edt2);
  return isButton;
}

void InstallPasswordDialogs() {
  // The options are read at each question, not at installation, so the check box starts from their
  // current state. Its new state goes back in the answer; the forms do not store it themselves.
  SetPasswordForOpeningWindow([](const platform::TPrompt&) {
    TEncPswdForOpeningForm form((LoadSaveOptions().reuseEncryptionPassword & kReuseOpeningPassword) != 0);
    const bool ok = form.exec() == kModalOk;
    return Answer(ok, form.MemChkBx()->isChecked(), form.Edt());
  });
  SetPasswordForSavingWindow([](const platform::TPrompt& prompt) {
    // The prompt's value carries the password to suggest; it fills both fields and, when not
    // empty, locks "Show password".
    TEncPswdForSavingForm form(prompt.value, (LoadSaveOptions().reuseEncryptionPassword & kReuseSavingPassword) != 0);
    const bool ok = form.exec() == kModalOk;
    return Answer(ok, form.MemChkBx()->isChecked(), form.Edt());
  });
}
