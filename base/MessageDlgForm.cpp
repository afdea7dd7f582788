/*
 * Builds the message box from a TMessageDlgInfo and turns the user's click into a prompt answer.
 * The constructor does all measuring and placing, and it consumes the one-shot settings of the
 * info it is given. The order of buttons it works out is the shared key: Prompt lists the choices
 * in that order, RunModal reports a position in it, and ButtonAtChoice maps a position back to a
 * button number. For optional messages a check box reveals an explanation below the buttons, drawn
 * by a viewer that an installed factory creates.
 */
#include "base/MessageDlgForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "base/ScreenMeasures.h"
#include "base/TextTable.h"
#include "platform/HookSlot.h"

namespace {

constexpr int kMargin = 15;
constexpr int kVerticalGap = 13;
constexpr int kButtonWidth = 83;
constexpr int kWideButtonWidth = 166;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kTextWidth = 450;
constexpr int kViewerBottomSpace = 8;
// Caps the names passed to ExplanationText, and with them the offset into the alternative-list
// texts: five names give offset 3.
constexpr int kMaxNamedButtons = 5;

constexpr const char* kDontAskExplanation =
    "By checking the \"Do not ask again\" box in this dialog, you have instructed Corvanta not to ask this question "
    "again in the future. Even so, Corvanta still needs to know what course of action to take. Please click on the "
    "relevant button above (%s) and Corvanta will record your choice of action. Subsequently, the current dialog will "
    "not be shown any more, and in the future Corvanta will automatically behave according to these recorded "
    "instructions. Please be careful. Your choice of answer will become the default answer. This question will not "
    "be asked any more.^p^p^b^RCaution!^d ^BIf you have changed your mind and want Corvanta to ask this question "
    "whenever necessary^A, it is absolutely imperative that you clear the \"Do not ask again\" check box before "
    "pressing %s in this dialog.^p^pIn the future you might want to reactivate this prompt. This is done through the "
    "Corvanta \"Tools | Options > General > Optional Messages\" dialog. Note that the \"Optional Messages\" dialog can "
    "also be used to change the default behaviour associated with any of the Corvanta optional dialogs.";

QString ToQt(std::string_view text) {
  // Message texts break lines with a carriage return alone.
  QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Pairs go first so that one CR LF gives one line break; in the other order "a\r\nb" would
  // become "a\n\nb".
  s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

// Drops each '&' that marks an access key and keeps the character after it: "&Yes" gives "Yes", "A
// && B" gives "A & B". A single '&' at the very end stays.
std::string WithoutAccessKeys(std::string_view caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) ++i;
    out += caption[i];
  }
  return out;
}

QStyle::StandardPixmap IconOfKind(TMessageKind kind) {
  switch (kind) {
    case TMessageKind::Warning: return QStyle::SP_MessageBoxWarning;
    case TMessageKind::Error: return QStyle::SP_MessageBoxCritical;
    case TMessageKind::Information: return QStyle::SP_MessageBoxInformation;
    default: return QStyle::SP_MessageBoxQuestion;
  }
}

// The explanation names the buttons that record an answer, as a bold list.
std::string ExplanationText(const std::vector<std::string>& names) {
  // The list texts start at two names, so two names use offset 0. With fewer there is no choice to
  // explain and the text is empty.
  if (names.size() < 2) return {};
  std::string list(UiText(kTxtAlternativeLists + static_cast<int>(names.size()) - 2));
  for (const std::string& name : names) {
    const size_t at = list.find("%s");
    if (at == std::string::npos) break;
    list.replace(at, 2, name);
  }
  std::string text = kDontAskExplanation;
  // The search resumes behind the inserted list. A "%s" left over in the list would otherwise be
  // found again and the loop would not end.
  for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + list.size())) {
    text.replace(at, 2, list);
  }
  return text;
}

TRequiredHookFor<TRichTextViewerFactory>& ViewerFactory() {
  // Created on first use, so registration during static initialisation does not depend on the
  // order of source files.
  static TRequiredHookFor<TRichTextViewerFactory> factory{"TRichTextViewerFactory"};
  return factory;
}
CORVANTA_REGISTER_HOOK_SLOT(ViewerFactory);

}  // namespace

TRichTextViewerFactory SetRichTextViewerFactory(TRichTextViewerFactory factory) {
  return ViewerFactory().Install(std::move(factory));
}

TMessageDlgForm::TMessageDlgForm(TMessageDlgInfo& info) : m_buttons(info.Buttons) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  const int kindIndex = static_cast<int>(info.Kind);
  // Kinds 0 to 3 index the caption texts; Plain is 4 and gets an empty title unless the caller
  // supplied a caption.
  setWindowTitle(!info.Caption.empty() ? ToQt(info.Caption)
                 : kindIndex < 4       ? ToQt(UiText(kTxtMessageCaptions + kindIndex))
                                       : QString());
  info.Caption.clear();

  const int margin = ScaleToUIFont(kMargin);
  const int gap = ScaleToUIFont(kVerticalGap);
  const int buttonWidth = ScaleToUIFont(WideMessageButtons ? kWideButtonWidth : kButtonWidth);
  const int buttonHeight = ScaleToUIFont(kButtonHeight);
  const int buttonGap = ScaleToUIFont(kButtonGap);

  for (int number = 0; number < kMessageButtonCount; ++number) {
    // Buttons follow in rising bit order, with LastButton held back and appended below. Yes, No
    // and Cancel with LastButton 0 give the order 1, 3, 0. A LastButton that the box does not
    // contain adds nothing.
    if ((m_buttons & (1u << number)) && number != info.LastButton) m_order.push_back(number);
  }
  if (info.LastButton >= 0 && info.LastButton < kMessageButtonCount && (m_buttons & (1u << info.LastButton))) {
    m_order.push_back(info.LastButton);
  }
  const int buttonCount = static_cast<int>(m_order.size());
  const int buttonsWidth = buttonCount * buttonWidth + std::max(0, buttonCount - 1) * buttonGap;

  // The text, word-wrapped in at most half the screen's width.
  const QString text = ToQt(info.Text);
  const QFont font = QApplication::font("QMessageBox");
  const int wrapWidth = std::min(ScaleToUIFont(kTextWidth), std::max(1, ScreenWidth / 2));
  const QFontMetrics metrics(font);
  QRect textRect = metrics.boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::TextWordWrap | Qt::TextExpandTabs, text);
  // A word longer than the line (a long path) is broken where it must, as the label breaks it.
  if (textRect.width() > wrapWidth) {
    textRect = metrics.boundingRect(QRect(0, 0, wrapWidth, 1 << 20), Qt::TextWrapAnywhere | Qt::TextExpandTabs, text);
  }
  int textLeft = margin;
  int textHeight = textRect.height();
  if (info.Kind != TMessageKind::Plain) {
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon = new QLabel(this);
    m_icon->setPixmap(style()->standardIcon(IconOfKind(info.Kind), nullptr, this).pixmap(iconSize, iconSize));
    m_icon->setGeometry(margin, gap, iconSize, iconSize);
    textLeft += iconSize + margin;
    textHeight = std::max(textHeight, iconSize);
  }
  // The three gaps lie above the text, between text and buttons, and below the buttons. Unscaled,
  // a 16-pixel text beside a 32-pixel icon gives 32 + 23 + 39 = 94.
  int clientHeight = textHeight + buttonHeight + 3 * gap;

  const bool optional = info.OptMsgId != kNoOptionalMessage;
  int checkWidth = 0;
  if (optional) {
    m_dontAsk = new QCheckBox(ToQt(UiText(kTxtDontAskCaptions + (IsOkAlone() ? 1 : 0))), this);
    checkWidth = m_dontAsk->sizeHint().width();
  }
  const int textBlockWidth = textLeft - margin + textRect.width();
  const int rowWidth = buttonsWidth + (optional ? checkWidth + 2 * margin : 0);
  const int clientWidth = 2 * margin + std::max(textBlockWidth, rowWidth);

  m_text = new QLabel(text, this);
  // Keeps Qt from detecting markup in the message, so a text with tags in it is shown literally
  // and matches the measured size.
  m_text->setTextFormat(Qt::PlainText);
  m_text->setWordWrap(true);
  m_text->setFont(font);
  m_text->setGeometry(textLeft, gap, textRect.width(), textRect.height());

  // Default and Esc buttons.
  const auto has = [this](int number) { return number >= 0 && number < kMessageButtonCount && (m_buttons & (1u << number)); };
  int wantedDefault = info.DefaultButton;
  if (wantedDefault < 0) {
    // Without an override the order is OK, Yes, Retry, Cancel. An explicit DefaultButton that is
    // not in the box does not fall back to this rule: the next step leaves the box without a
    // default.
    wantedDefault = has(kButtonOk) ? kButtonOk : has(kButtonYes) ? kButtonYes : has(kButtonRetry) ? kButtonRetry : kButtonCancel;
  }
  m_defaultButton = has(wantedDefault) ? wantedDefault : -1;
  m_escButton = has(kButtonCancel) ? kButtonCancel : has(kButtonNo) ? kButtonNo : has(kButtonOk) ? kButtonOk : -1;

  const int buttonTop = gap + textHeight + gap;
  int x;
  if (optional) {
    // Cannot be negative, as the client width holds the whole row plus two margins. Unscaled, a
    // 120-pixel check box with two buttons (172) in a 352-pixel client leaves 30, so the buttons
    // start at 120 + 30 + 7 = 157.
    const int free = clientWidth - checkWidth - 2 * margin - buttonsWidth;
    x = checkWidth + 2 * margin + free / 4;
    const int checkHeight = m_dontAsk->sizeHint().height();
    m_dontAsk->setGeometry(margin / 2, buttonTop + buttonHeight - checkHeight, checkWidth, checkHeight);
  } else {
    x = (clientWidth - buttonsWidth) / 2;
  }
  std::vector<std::string> names;
  for (int number : m_order) {
    const std::string& caption = MessageButtonCaptions()[number];
    auto* button = new QPushButton(ToQt(caption), this);
    // Qt makes push buttons in a dialog auto-default, which would let the default move to
    // whichever button has the focus.
    button->setAutoDefault(false);
    button->setDefault(number == m_defaultButton);
    button->setGeometry(x, buttonTop, buttonWidth, buttonHeight);
    connect(button, &QPushButton::clicked, this, [this, number] { ButtonClick(number); });
    m_buttonWidgets[number] = button;
    x += buttonWidth + buttonGap;
    if (number != kButtonCancel && static_cast<int>(names.size()) < kMaxNamedButtons) {
      names.push_back(WithoutAccessKeys(caption));
    }
  }
  // Reset only now, after the button order and the default have been taken from them; the next box
  // then starts with the ordinary rules.
  info.DefaultButton = -1;
  info.LastButton = -1;

  // Ticking the box shows why the program still needs an answer; an OK-alone box needs none.
  if (optional && !IsOkAlone() && ViewerFactory()) {
    const int viewerWidth = clientWidth - margin - 4;
    m_viewer = ViewerFactory()(this, QString::fromStdString(ExplanationText(names)).toStdU16String(), viewerWidth);
  }
  if (m_viewer) {
    // The viewer starts just below the visible client area. This value is also the collapsed
    // height that DontAskClick returns to.
    m_viewerTop = clientHeight;
    m_viewer->move((margin + 4) / 2, m_viewerTop);
    m_bevel = new QFrame(this);
    m_bevel->setFrameShape(QFrame::StyledPanel);
    m_bevel->setGeometry(m_viewer->geometry().adjusted(-2, -2, 2, 2));
    // The frame is created after the viewer and is two pixels larger on each side, so it must be
    // sent behind it or it would cover the viewer.
    m_bevel->lower();
    m_viewer->hide();
    m_bevel->hide();
  }
  if (m_dontAsk) connect(m_dontAsk, &QCheckBox::toggled, this, [this] { DontAskClick(); });

  setFixedSize(clientWidth, clientHeight);
  const platform::TScreenRect area = GetWorkArea();
  move(area.left + (area.width - clientWidth) / 2, area.top + (area.height - clientHeight) / 2);
}

QPushButton* TMessageDlgForm::Button(int number) const {
  return number >= 0 && number < kMessageButtonCount ? m_buttonWidgets[number] : nullptr;
}

// Describes the built box as a prompt, with the choices in button order so that their positions
// match ButtonAtChoice and RunModal. The captions are read afresh from the shared table, so a
// caller that changed them for one box must restore them only after this call.
platform::TPrompt TMessageDlgForm::Prompt() const {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Message;
  prompt.caption = windowTitle().toStdString();
  prompt.text = m_text->text().toStdString();
  for (int number : m_order) prompt.choices.push_back(WithoutAccessKeys(MessageButtonCaptions()[number]));
  if (m_dontAsk) prompt.option = m_dontAsk->text().toStdString();
  return prompt;
}

int TMessageDlgForm::ButtonAtChoice(int choice) const {
  return choice >= 0 && choice < static_cast<int>(m_order.size()) ? m_order[choice] : -1;
}

platform::TPromptAnswer TMessageDlgForm::RunModal() {
  // Clears the click of an earlier run. If the dialog closes without an answering button, -1 is
  // not found in the order and the choice becomes the escape value; the check box state is
  // reported even then.
  m_clicked = -1;
  exec();
  platform::TPromptAnswer answer;
  const auto it = std::find(m_order.begin(), m_order.end(), m_clicked);
  answer.choice = it == m_order.end() ? platform::kPromptEscape : static_cast<int>(it - m_order.begin());
  answer.optionChecked = m_dontAsk && m_dontAsk->isChecked();
  return answer;
}

void TMessageDlgForm::ButtonClick(int number) {
  // Help carries no result and leaves the dialog open.
  if (ButtonResult(number) == kResultNone) return;
  // Stored before the dialog closes, because RunModal reads it as soon as exec returns.
  m_clicked = number;
  accept();
}

void TMessageDlgForm::DontAskClick() {
  if (!m_viewer) return;
  const bool show = m_dontAsk->isChecked();
  m_viewer->setVisible(show);
  m_bevel->setVisible(show);
  // QRect's bottom is top + height - 1, hence the added 1. Unscaled, a viewer at 94 that is 200
  // high gives 293 + 1 + 8 = 302.
  const int height = show ? m_viewer->geometry().bottom() + 1 + ScaleToUIFont(kViewerBottomSpace) : m_viewerTop;
  setFixedSize(width(), height);
  // Keep the bottom inside the work area.
  const platform::TScreenRect area = GetWorkArea();
  const int bottomLimit = area.top + area.height;
  // A dialog at 700 with a 400-pixel frame moves up to 600 when the limit is 1000. If it is taller
  // than the work area, the top edge wins so that the title bar stays reachable.
  if (y() + frameGeometry().height() > bottomLimit) move(x(), std::max(area.top, bottomLimit - frameGeometry().height()));
}
