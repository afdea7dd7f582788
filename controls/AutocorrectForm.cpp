/*
 * Shows a correction in a window that does not take the focus and waits for the answer in a nested
 * event loop. Ask prepares the form, shows it and processes events until a button, Esc or closing
 * sets the shared result field. Pump uses the same form between questions for one pass of events
 * with only Cancel enabled. While a question waits, a timer swaps the document text through the
 * question's callback, and stopping the timer puts the change back on view.
 */
#include "controls/AutocorrectForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "base/MessageBox.h"
#include "platform/Utf.h"
#include "platform/ui/WindowTimers.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/AutocorrectOptionsForm.h"

namespace {

constexpr int kBlinkPeriod = 7;  // ticks: the uncorrected text shows on the last one

QString Text(const char* text) { return QString::fromUtf8(text); }

// The window behind the run's questions, made for a run and gone at its end.
class TAutocorrectWindowImpl : public TAutocorrectWindow {
 public:
  TAutocorrectAnswer Ask(const TAutocorrectQuestion& question) override {
    m_form.Prepare(question);
    m_form.ShowWithoutActivating();
    // Sleeps until an event arrives, so waiting costs no processor time. A window hidden without
    // an answer also ends the loop and counts as Cancel.
    while (m_form.Result() == TAutocorrectAnswer::None && m_form.isVisible())
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Stopped before the answer is returned, so that no later tick swaps text after the run has
    // moved on.
    m_form.StopBlinking();
    return m_form.Result() == TAutocorrectAnswer::None ? TAutocorrectAnswer::Cancel : m_form.Result();
  }

  TAutocorrectAnswer Pump() override {
    m_form.ShowPumpOnly();
    // Cleared so that the last question's answer is not reported again; only an answer given
    // during this pass of events comes back.
    m_form.SetResult(TAutocorrectAnswer::None);
    QCoreApplication::processEvents();
    return m_form.Result();
  }

 private:
  TAutocorrectForm m_form;
};

}  // namespace

TAutocorrectForm::TAutocorrectForm(QWidget* owner) : TNonActivatingPopup(owner) {
  setObjectName(QStringLiteral("AutocorrectForm"));
  auto* layout = new QVBoxLayout(this);
  m_caption = new QLabel(this);
  QFont captionFont = m_caption->font();
  captionFont.setBold(true);
  m_caption->setFont(captionFont);
  layout->addWidget(m_caption);
  auto* prompts = new QHBoxLayout;
  prompts->addWidget(new QLabel(Text("Suggested correction:"), this));
  m_prompt = new QLabel(this);
  QFont bold = m_prompt->font();
  bold.setBold(true);
  m_prompt->setFont(bold);
  prompts->addWidget(m_prompt, 1);
  layout->addLayout(prompts);

  auto* buttons = new QHBoxLayout;
  m_exceptionsButton = new QPushButton(Text("+"), this);
  m_optionsButton = new QPushButton(Text("..."), this);
  m_optionsButton->setToolTip(Text("AutoCorrect options"));
  for (QPushButton* small : {m_exceptionsButton, m_optionsButton}) {
    small->setFixedWidth(small->sizeHint().height());
    buttons->addWidget(small);
  }
  connect(m_exceptionsButton, &QPushButton::clicked, this, [this] { AddToExceptions(); });
  connect(m_optionsButton, &QPushButton::clicked, this, [this] {
    // The form is disabled while the options are open, so no answer button can be pressed
    // meanwhile. The earlier state is restored instead of assuming it was enabled.
    const bool wasEnabled = isEnabled();
    setEnabled(false);
    ShowAutocorrectOptions(m_languageId, {});
    setEnabled(wasEnabled);
  });
  buttons->addStretch();
  const std::array<const char*, 6>& captions = AutocorrectAnswerCaptions();
  for (size_t n = 0; n < captions.size(); ++n) {
    // The captions must follow the order of the answer values: index 0 belongs to value 1 and
    // index 5 to value 6. The tag set below is what AnswerButton and ShowPumpOnly search by.
    const auto answer = static_cast<TAutocorrectAnswer>(n + 1);
    auto* button = new QPushButton(Text(captions[n]), this);
    button->setProperty("tag", static_cast<int>(answer));
    // A click only records the answer; the loop in Ask sees it after the event and ends.
    connect(button, &QPushButton::clicked, this, [this, answer] { m_result = answer; });
    buttons->addWidget(button);
    m_answerButtons.push_back(button);
  }
  m_answerButtons.front()->setDefault(true);
  layout->addLayout(buttons);
}

// The timer's callback holds this form, so it must not outlive it.
TAutocorrectForm::~TAutocorrectForm() { platform::ui::KillTimer(this, kAutocorrectBlinkTimer); }

void TAutocorrectForm::Prepare(const TAutocorrectQuestion& question) {
  m_languageId = question.languageId;
  m_uncorrected = question.uncorrected;
  m_swapText = question.swapText;
  m_result = TAutocorrectAnswer::None;
  m_caption->setText(QString::fromStdString(question.caption));
  // Carriage returns in the document text become line feeds, at which the label breaks its lines.
  m_prompt->setText(QString::fromStdU16String(question.prompt).replace(QChar(u'\r'), QChar(u'\n')));
  m_exceptionsButton->setToolTip(QString::fromStdString(
      FormatOneArgument("Add \"%s\" to the exceptions", platform::Utf16ToUtf8(m_uncorrected))));
  m_exceptionsButton->setVisible(!m_uncorrected.empty());
  // Undoes what ShowPumpOnly hid and disabled, since one form serves the questions of a run in
  // turn.
  m_optionsButton->setVisible(true);
  for (QPushButton* button : m_answerButtons) button->setEnabled(true);
  m_blinkCounter = 0;
  m_uncorrectedShown = false;
  // Started last, once the new question's callback and a cleared counter are in place.
  platform::ui::SetTimer(this, kAutocorrectBlinkTimer, kAutocorrectBlinkMs, [this](int) { Blink(); });
}

void TAutocorrectForm::ShowPumpOnly() {
  m_exceptionsButton->setVisible(false);
  m_optionsButton->setVisible(false);
  for (QPushButton* button : m_answerButtons)
    button->setEnabled(button->property("tag").toInt() == static_cast<int>(TAutocorrectAnswer::Cancel));
}

QString TAutocorrectForm::PromptText() const { return m_prompt->text(); }
QString TAutocorrectForm::CaptionText() const { return m_caption->text(); }

QPushButton* TAutocorrectForm::AnswerButton(TAutocorrectAnswer answer) const {
  for (QPushButton* button : m_answerButtons)
    if (button->property("tag").toInt() == static_cast<int>(answer)) return button;
  return nullptr;
}

void TAutocorrectForm::Blink() {
  // From 0 the sixth tick brings the counter to 6 and shows the uncorrected text; the seventh
  // wraps it to 0 and shows the change again. The ticks between return early, so the document is
  // touched only twice per cycle.
  m_blinkCounter = (m_blinkCounter + 1) % kBlinkPeriod;
  const bool showUncorrected = m_blinkCounter == kBlinkPeriod - 1;
  if (showUncorrected == m_uncorrectedShown) return;
  m_uncorrectedShown = showUncorrected;
  if (m_swapText) m_swapText(showUncorrected);
}

void TAutocorrectForm::StopBlinking() {
  platform::ui::KillTimer(this, kAutocorrectBlinkTimer);
  // Swaps back only when the uncorrected text is on view, so the callback is not asked for a state
  // the document already has.
  if (m_uncorrectedShown && m_swapText) m_swapText(false);
  m_uncorrectedShown = false;
  m_blinkCounter = 0;
}

void TAutocorrectForm::AddToExceptions() {
  TAutocorrectLangOptions& options = AutocorrectManager().GetLangOptions(m_languageId);
  // The options are changed in place through the reference, and text already listed is not added
  // again.
  if (std::ranges::find(options.OtherExceptions, m_uncorrected) == options.OtherExceptions.end())
    options.OtherExceptions.push_back(m_uncorrected);
  // Making the text an exception also answers the question, as a rejection of this change.
  m_result = TAutocorrectAnswer::Reject;
}

void TAutocorrectForm::ShowWithoutActivating() {
  // The position below is worked out from the final size, so the size has to be settled first.
  adjustSize();
  QRect area;
  if (const QWidget* main = QApplication::activeWindow(); main && main != this) {
    area = main->frameGeometry();
  } else if (const QScreen* screen = QApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  // For an area of 1000 by 800 at the origin, Qt's centre is x 499 and its bottom 799; a form of
  // 300 by 100 then goes to 349, 699.
  ShowAt({area.center().x() - width() / 2, area.bottom() - height()});
}

void TAutocorrectForm::closeEvent(QCloseEvent* event) {
  // Closing only records Cancel. The event is ignored, so the window stays until the code waiting
  // on it has read the answer.
  m_result = TAutocorrectAnswer::Cancel;
  event->ignore();
}

void TAutocorrectForm::showEvent(QShowEvent* event) {
  qApp->installEventFilter(this);
  TNonActivatingPopup::showEvent(event);
}

void TAutocorrectForm::hideEvent(QHideEvent* event) {
  qApp->removeEventFilter(this);
  TNonActivatingPopup::hideEvent(event);
}

bool TAutocorrectForm::eventFilter(QObject* watched, QEvent* event) {
  // Keys pressed under a modal dialog, such as the options, belong to that dialog.
  if (event->type() != QEvent::KeyPress || QApplication::activeModalWidget() != nullptr)
    return TNonActivatingPopup::eventFilter(watched, event);
  const auto* key = static_cast<const QKeyEvent*>(event);
  // The keypad flag is masked out; Esc with Shift, Ctrl or Alt passes on untouched.
  if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
    return TNonActivatingPopup::eventFilter(watched, event);
  m_result = TAutocorrectAnswer::Cancel;
  // Consumes the key, so the window that has the focus does not act on the same Esc.
  return true;
}

void InstallAutocorrectWindow() {
  SetAutocorrectWindowFactory([] { return std::make_unique<TAutocorrectWindowImpl>(); });
}
