/*
 * Runs the two dialogs behind manual and automatic two-sided printing. The wizard keeps its state
 * in TDuplexWizardModel: a click on a radio button goes through Choose into the model's settings,
 * Next and Back move its page, and Refresh then redraws the form from the model.
 * ShowTwoSidedOptionsWizard sends the settings out and back as an encoded record, so the caller's
 * settings change only once an answer has come back. AskTurnPaperOver is the other entry: it picks
 * the text and picture for a pass and shows them in TTwoSidePrintFrm.
 */
#include "dialogs/print/DuplexWizard.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include "base/DlgButtons.h"
#include "base/MessageBox.h"
#include "dialogs/DialogPrompt.h"
#include "dialogs/print/DuplexPictures.h"
#include "dialogs/print/DuplexSettings.h"
#include "platform/UserPrompt.h"

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Line breaks are carriage returns here, and the text goes to ShowInfo as it stands; only the
// choice captions pass through Shown.
constexpr const char* kHelpText =
    "To determine which way your printer works, you might want to conduct this little printing test:\r\r1) place a "
    "sheet of paper in the input tray of your printer. Pencil a cross or any mark on the upper surface of that "
    "sheet.\r2) create a new document in Corvanta, and type a few words.\r3) call the Corvanta Print dialog up (File "
    "| Print...)\r4) print the document.\r\rNow take a look at the resulting page.\r\ra) Did the document text get "
    "printed on the same side as the pencilled cross or mark? Then this printer prints on the front side of sheets "
    "from the input tray.\r\rb) Did the document text get printed on the blank side of the sheet (no pencilled cross "
    "or mark)? This printer prints on the reverse side of sheets from the input tray.";

// The name becomes the radio button's Qt object name. The caption goes into a separate label,
// after Shown has converted its line breaks.
struct TChoiceText {
  const char* name;
  const char* caption;
};

// Two choices per page, in page order.
constexpr TChoiceText kChoices[8] = {
    {"NonDuplexRadBtn",
     "This is not a duplex printer, ie it cannot print on both sides of a paper sheet automatically.\rOr this is a "
     "duplex printer but you want to print in single-sided mode."},
    {"DuplexRadBtn",
     "This is a duplex printer, ie it has full support for automatic double-sided printing (please check in your "
     "printer's manual)."},
    {"PrintsToTopRadBtn", "This printer prints on the front side of sheets from the input tray"},
    {"PrintsToBtmRadBtn", "This printer prints on the reverse side of sheets from the input tray"},
    {"OutputTopPrintedRadBtn", "This printer sends sheets to the output tray with the printed side facing UP"},
    {"OutputTopBlankRadBtn", "This printer sends sheets to the output tray with the printed side facing DOWN"},
    {"BookRadBtn",
     "Binding or stapling can be done either along the short or long edge of pages. With Corvanta, the choice of "
     "short or long-edge book binding is actually determined by the page orientation."},
    {"TabletRadBtn",
     "You want to print tablets with the binding along the short edge of the pages. This option reverses the back "
     "side of the page so that the pages can be read calendar-style."},
};

constexpr int kPictureWidth = 72;
// The prompt's pictures: blank sheets into the tray; the printed stack back, face up or down.
constexpr uint32_t kStep1Mask = 16;
constexpr uint32_t kStep2UpMask = 20;
constexpr uint32_t kStep2DownMask = 24;

constexpr const char* kImportantTip =
    "Depending on your printer's make and model and on the current printing mode (portrait or landscape), you might "
    "also need to rotate the stack of pages through 180 degrees before reinserting it into the input tray. To find out "
    "about your printer's specific behavior, we suggest that you first print short test documents both in portrait "
    "and landscape mode.";

// The picture beside each choice, in choice order; the bindings have their own.
QImage ChoicePicture(int choice) {
  constexpr uint32_t kMasks[6] = {1, 3, 1, 2, 96, 64};
  // Choices 6 and 7 must leave before the lookup, since the mask table has entries for 0 to 5
  // only. Choice 7, the tablet binding, passes true.
  if (choice >= 6) return BindingPicture(choice == 7);
  return BuildDuplexPicture(kMasks[choice]);
}

// QLabel breaks plain text at a line feed, while the captions mark breaks with a carriage return.
// The replacement is one for one, so "automatically.\rOr" becomes "automatically.\nOr" with its
// length unchanged.
std::string Shown(const char* text) {
  std::string shown = text;
  for (char& c : shown)
    if (c == '\r') c = '\n';
  return shown;
}

}  // namespace

// The branch is taken from the settings at the moment of the click: a manual printer goes Main,
// NonDuplex1, NonDuplex2, then true; a duplex one goes Main, Duplex, then true. When the result is
// true the page stays where it is, so the caller has to close the form.
bool TDuplexWizardModel::Next() {
  switch (m_page) {
    case TDuplexWizardPage::Main:
      m_page = settings.kind == TPrinterKind::Duplex ? TDuplexWizardPage::Duplex : TDuplexWizardPage::NonDuplex1;
      return false;
    case TDuplexWizardPage::NonDuplex1: m_page = TDuplexWizardPage::NonDuplex2; return false;
    case TDuplexWizardPage::NonDuplex2:
    case TDuplexWizardPage::Duplex: return true;
  }
  // Reached only if m_page held something other than the four enumerators; the wizard then stays
  // open.
  return false;
}

// Duplex and NonDuplex1 both lead back to Main, because each was entered from there. The settings
// are left alone, so choices made on a later page are still there when the user returns to it.
void TDuplexWizardModel::Back() {
  m_page = m_page == TDuplexWizardPage::NonDuplex2 ? TDuplexWizardPage::NonDuplex1 : TDuplexWizardPage::Main;
}

// Has to agree with Next: the two pages that read "OK" are those on which Next returns true. A
// page added to one must be added to the other.
std::string TDuplexWizardModel::NextCaption() const {
  return m_page == TDuplexWizardPage::Main || m_page == TDuplexWizardPage::NonDuplex1 ? "&Next >" : "OK";
}

std::string TDuplexWizardModel::Heading() const {
  if (m_page == TDuplexWizardPage::Duplex)
    return "Duplex printers allow to print double-sided documents in two ways. Please select the appropriate radio "
           "button below.";
  return "In order to print the document pages in the correct order, Corvanta requires the following information "
         "about your printer (please click on the appropriate radio button below).";
}

// The model takes its own copy of the settings, so cancelling leaves the caller's untouched. The
// base gets 0 for its buttons, unlike TTwoSidePrintFrm, because Back, Next and Cancel are made
// here by hand.
TTwoSidePrnOptFrm::TTwoSidePrnOptFrm(const TDuplexSettings& settings, const std::string& printer)
    : TStdDlgForm(nullptr, 0), m_model(settings) {
  setWindowTitle(Text(FormatOneArgument("Two-sided Printing Options for \"%s\"", printer)));
  setFixedSize(480, 300);
  m_heading = new QLabel(this);
  m_heading->setObjectName(QStringLiteral("MainLbl"));
  m_heading->setWordWrap(true);
  QFont bold = m_heading->font();
  bold.setBold(true);
  m_heading->setFont(bold);
  m_heading->setGeometry(12, 10, 456, 48);
  m_pages = new QStackedWidget(this);
  m_pages->setGeometry(12, 64, 456, 180);
  // Must stay in the order of TDuplexWizardPage, because Refresh uses the enumerator's value as
  // the index into the stacked widget.
  const char* pageNames[] = {"MainTabSheet", "NonDuplexTabSheet1", "NonDuplexTabSheet2", "DuplexTabSheet"};
  for (int page = 0; page < 4; ++page) {
    auto* sheet = new QWidget(m_pages);
    sheet->setObjectName(QString::fromLatin1(pageNames[page]));
    for (int i = 0; i < 2; ++i) {
      // Numbers the choices across pages: page 2 with i = 1 gives 5, "OutputTopBlankRadBtn". The
      // same number indexes kChoices, ChoicePicture, m_radios and the switch in Choose, so the
      // four must keep one order.
      const int choice = page * 2 + i;
      // The button has no text of its own, since a radio button does not wrap long captions; the
      // label beside it does. Its parent is the sheet, so Qt makes the two buttons of a page
      // exclusive without affecting the other pages.
      auto* radio = new QRadioButton(sheet);
      radio->setObjectName(QString::fromLatin1(kChoices[choice].name));
      radio->setGeometry(4, 8 + i * 70, 24, 24);
      auto* picture = new QLabel(sheet);
      picture->setPixmap(QPixmap::fromImage(ChoicePicture(choice)));
      picture->setGeometry(28, 2 + i * 70, kPictureWidth, 64);
      picture->setAlignment(Qt::AlignCenter);
      auto* label = new QLabel(Text(Shown(kChoices[choice].caption)), sheet);
      label->setWordWrap(true);
      // Starts right of the picture, at 32 + 72 = 104, and is 420 - 72 = 348 wide, so it ends at
      // 452 inside the 456 of the stack.
      label->setGeometry(32 + kPictureWidth, 4 + i * 70, 420 - kPictureWidth, 60);
      m_radios[static_cast<size_t>(choice)] = radio;
      // Uses clicked, which setChecked does not emit. With toggled, the setChecked calls in
      // Refresh would run Choose again. The choice is captured by value because it belongs to this
      // turn of the loop.
      connect(radio, &QRadioButton::clicked, this, [this, choice] { Choose(choice); });
    }
    // The printing test answers the question of this page, front or reverse side, so the other
    // pages have no Help button.
    if (page == 1) {
      auto* help = new QPushButton(QStringLiteral("&Help..."), sheet);
      help->setGeometry(356, 148, 96, 26);
      connect(help, &QPushButton::clicked, this, [] { ShowInfo(kHelpText); });
    }
    // The order of these calls fixes each sheet's index in the stack.
    m_pages->addWidget(sheet);
  }
  m_back = new QPushButton(QStringLiteral("< &Back"), this);
  m_back->setObjectName(QStringLiteral("BackBtn"));
  m_back->setGeometry(218, 262, 80, 26);
  m_next = new QPushButton(this);
  m_next->setObjectName(QStringLiteral("NextBtn"));
  m_next->setDefault(true);
  m_next->setGeometry(302, 262, 80, 26);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setGeometry(388, 262, 80, 26);
  connect(m_back, &QPushButton::clicked, this, [this] {
    m_model.Back();
    Refresh();
  });
  // Only a finished wizard closes the form; on the earlier pages the model has just moved and the
  // form has to be redrawn.
  connect(m_next, &QPushButton::clicked, this, [this] {
    if (m_model.Next()) accept();
    else Refresh();
  });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  // Must come last, since it touches the radio buttons, the stack, the heading and both navigation
  // buttons. It also gives Next its first caption.
  Refresh();
}

// Stores a click in the settings. Bit 1 of paperHandling means printing on the front side and bit
// 2 means sheets leaving with the printed side up; each pair of choices changes its own bit and
// keeps the other. With paperHandling at 3, choice 3 leaves 2.
void TTwoSidePrnOptFrm::Choose(int choice) {
  TDuplexSettings& s = m_model.settings;
  switch (choice) {
    case 0: s.kind = TPrinterKind::Manual; break;
    case 1: s.kind = TPrinterKind::Duplex; break;
    case 2: s.paperHandling |= 1; break;
    case 3: s.paperHandling &= ~1; break;
    case 4: s.paperHandling |= 2; break;
    case 5: s.paperHandling &= ~2; break;
    case 6: s.binding = TBinding::Book; break;
    case 7: s.binding = TBinding::Tablet; break;
    default: break;
  }
  Refresh();
}

// Redraws the whole form from the model, so whatever changes the model has to call it afterwards.
void TTwoSidePrnOptFrm::Refresh() {
  const TDuplexSettings& s = m_model.settings;
  // In choice order, as m_radios is. The two entries for a paperHandling bit are opposites, so one
  // button of each such pair is always on: a value of 2 checks choices 3 and 4.
  const bool checked[8] = {s.kind == TPrinterKind::Manual, s.kind == TPrinterKind::Duplex, (s.paperHandling & 1) != 0,
                           (s.paperHandling & 1) == 0,     (s.paperHandling & 2) != 0,   (s.paperHandling & 2) == 0,
                           s.binding == TBinding::Book,    s.binding == TBinding::Tablet};
  // Qt ignores setChecked(false) on the checked button of an exclusive pair; that button goes off
  // when its partner is set to true. The result therefore does not depend on which of the two
  // comes first.
  for (size_t i = 0; i < m_radios.size(); ++i) m_radios[i]->setChecked(checked[i]);
  m_pages->setCurrentIndex(static_cast<int>(m_model.Page()));
  m_heading->setText(Text(m_model.Heading()));
  m_back->setEnabled(m_model.BackEnabled());
  m_next->setText(Text(m_model.NextCaption()));
}

// On false the settings are as the caller passed them. On true they come from decoding the answer,
// whether or not the form was what produced it.
bool ShowTwoSidedOptionsWizard(TDuplexSettings& settings, const std::string& printer) {
  const std::optional<std::string> answer =
      AskDialogRecord(FormatOneArgument("Two-sided Printing Options for \"%s\"", printer), EncodeDuplexSettings(settings),
                      [&]() -> std::optional<std::string> {
                        TTwoSidePrnOptFrm form(settings, printer);
                        // Closing the window counts as Cancel too: anything but kModalOk gives no
                        // record.
                        if (form.exec() != kModalOk) return std::nullopt;
                        return EncodeDuplexSettings(form.Model().settings);
                      });
  if (!answer) return false;
  settings = DecodeDuplexSettings(*answer);
  return true;
}

// Serves both steps of a manual job. Pass 0 has a picture and text; a later pass adds the tip on
// turning the stack, which makes no sense before there is a printed stack.
TTwoSidePrintFrm::TTwoSidePrintFrm(const std::string& caption, const std::string& text, int32_t pass, uint32_t mask)
    : TStdDlgForm(nullptr, TDlgButtons::kOkCancel) {
  setWindowTitle(Text(caption));
  auto* grid = new QGridLayout(this);
  auto* picture = new QLabel(this);
  picture->setObjectName(QString::fromLatin1(pass == 0 ? "Step1Img" : "Step2Img"));
  picture->setPixmap(QPixmap::fromImage(BuildDuplexPicture(mask)));
  // Spans two rows so that the text and, below it, the tip button both stand beside the picture.
  grid->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
  auto* label = new QLabel(Text(text), this);
  label->setObjectName(QString::fromLatin1(pass == 0 ? "Step1Lbl" : "Step2Lbl"));
  label->setWordWrap(true);
  label->setMinimumWidth(320);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  grid->addWidget(label, 0, 1);
  if (pass != 0) {
    auto* tip = new QPushButton(QStringLiteral("Important &Tip..."), this);
    tip->setObjectName(QStringLiteral("TipBtn"));
    connect(tip, &QPushButton::clicked, this, [] { ShowInfo(kImportantTip); });
    grid->addWidget(tip, 1, 1, Qt::AlignLeft);
  }
  // Nothing is placed in row 2; its height is kept for the OK and Cancel buttons of the base form.
  grid->setRowMinimumHeight(2, DlgButtons()->ReservedHeight());
}

// Pass 0 asks for blank sheets and does not look at the settings. Any other pass asks for the
// printed sheets back, and there the settings decide which way up they go.
bool AskTurnPaperOver(const std::string& printer, int32_t sheets, int32_t pass, const TDuplexSettings& settings) {
  std::string text;
  uint32_t mask = kStep1Mask;
  if (pass == 0) {
    text = FormatOneArgument("Please place %d blank paper sheet(s) in the input tray of your printer, then click OK.",
                             std::to_string(sheets));
  } else {
    // A printer that prints on the front side needs the blank side on top for the second pass.
    // With paperHandling at 1 the text says "UP" and the mask is 20; with 0 it says "DOWN" and the
    // mask is 24.
    const bool up = (settings.paperHandling & 1) != 0;
    const std::string side = up ? "UP" : "DOWN";
    mask = up ? kStep2UpMask : kStep2DownMask;
    // One sheet has a sentence of its own with a single slot to fill. A stack needs both the count
    // and the side, so that text is joined by hand.
    text = sheets == 1 ? FormatOneArgument("When printing of the first side is complete, please move the sheet of paper "
                                           "back into the input tray with the blank side facing %s, then click OK.",
                                           side)
                       : "When printing of the " + std::to_string(sheets) +
                             " page(s) is complete, please move the stack of printed pages back into the input tray "
                             "with the blank side facing " +
                             side + ", then click OK.";
  }
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = FormatOneArgument("Two-Sided Printing (%s)", printer);
  prompt.text = text;
  // The positions matter: the answer is an index into this list, so 0 is OK and 1 is Cancel, both
  // in the lambda below and in the final comparison.
  prompt.choices = {"OK", "Cancel"};
  // The lambda captures by reference, so the text, mask and prompt have to live until AskUser
  // returns, as these locals do.
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    TTwoSidePrintFrm form(prompt.caption, text, pass, mask);
    platform::TPromptAnswer result;
    result.choice = form.exec() == kModalOk ? 0 : 1;
    return result;
  });
  return answer.choice == 0;
}
