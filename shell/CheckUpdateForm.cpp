/*
 * Leads the user through an update check, from the question through the release's description to
 * the download of its installer. ContinueBtnClick runs the check and fills the second page,
 * UpdtBtnClick starts the download, and from then on TimerTick learns from m_check.Poll how it
 * ended and closes the dialog. RunUpdateCheck shows the form, notes the day of the check and quits
 * the program if an installer was queued. The form changes pages by hiding and showing widgets
 * that all exist from the start.
 */
#include "shell/CheckUpdateForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Hyperlinks.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ScreenMeasures.h"
#include "commands/HelpCommands.h"
#include "platform/HttpClient.h"
#include "platform/Utf.h"
#include "platform/ui/ResourcePicture.h"
#include "shell/MainForm.h"
#include "shell/PathRecords.h"

namespace {

constexpr const char* kFirstPage =
    "When you press the Continue button below, Corvanta will connect to our Web server to check for newer releases "
    "of Corvanta.\r\r\r\rClick Continue to check for updates now,\ror click Close if you do not wish to do the "
    "checking at present.";
constexpr const char* kVersionAvailable =
    "Version %s of Corvanta is available.\rCompared to your current version of Corvanta, the latest version contains "
    "the following changes:";
constexpr const char* kContacting = "Contacting remote host %s. Please wait...";
// In milliseconds, so the download's state is polled about ten times a second.
constexpr int kTimerInterval = 100;
constexpr int kContactingMargin = 15;

QString Shown(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// The small window shown while the description is fetched; it cannot be closed.
class TContactingForm : public QWidget {
 public:
  // CustomizeWindowHint drops the default title bar buttons, leaving a plain title; closeEvent
  // below also refuses closing by other means, such as a keyboard shortcut.
  TContactingForm(const std::string& host, QWidget* owner) : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QString::fromUtf8(kCheckUpdateCaption));
    auto* layout = new QVBoxLayout(this);
    const int margin = ScaleToUIFont(kContactingMargin);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(new QLabel(Shown(FormatOneArgument(kContacting, host)), this));
    // Taken after the label is in the layout, so the fixed size fits the host name inserted into
    // the text.
    setFixedSize(sizeHint());
  }

 protected:
  void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

}  // namespace

TCheckUpdateForm::TCheckUpdateForm(TVendorSite server, QWidget* owner) : TFormEx(owner), m_check(std::move(server)) {
  setWindowTitle(QString::fromUtf8(kCheckUpdateCaption));
  auto* frame = new QHBoxLayout(this);
  auto* logo = new QLabel(this);
  logo->setObjectName(QStringLiteral("LogoImage"));
  // The logo fills a box of the dialog's font, whatever size the picture was drawn at.
  const int lineHeight = fontMetrics().height();
  // The box is 6 by 8 line heights: at a line height of 16 pixels the logo has to fit 96 by 128.
  logo->setPixmap(platform::ui::ResourcePictureFitting("JPEG", "CHK4UPDATES", {6 * lineHeight, 8 * lineHeight}));
  logo->setAlignment(Qt::AlignTop);
  frame->addWidget(logo);
  auto* layout = new QVBoxLayout;
  frame->addLayout(layout, 1);
  m_lbl1 = new QLabel(Shown(kFirstPage), this);
  m_lbl1->setWordWrap(true);
  m_autoBx = new QCheckBox(QStringLiteral("&Remind me to check for updates on a monthly basis"), this);
  m_autoBx->setChecked((GeneralOptions().flags & kGeneralFlagMonthlyUpdateCheck) != 0);
  m_lbl2 = new QLabel(this);
  m_lbl2->setWordWrap(true);
  m_detailsMemo = new QPlainTextEdit(this);
  m_detailsMemo->setReadOnly(true);
  m_detailsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  m_lbl3 = new QLabel(QStringLiteral("Click Update to continue."), this);
  m_lbl4 = new QLabel(QStringLiteral("Preparing the Corvanta update. Please wait..."), this);
  m_progressBar = new QProgressBar(this);
  // The casts give the list one element type; with the differing pointer types the loop's
  // initializer list could not be deduced.
  for (QWidget* widget : {static_cast<QWidget*>(m_lbl1), static_cast<QWidget*>(m_autoBx), static_cast<QWidget*>(m_lbl2),
                          static_cast<QWidget*>(m_detailsMemo), static_cast<QWidget*>(m_lbl3), static_cast<QWidget*>(m_lbl4),
                          static_cast<QWidget*>(m_progressBar)})
    layout->addWidget(widget);
  layout->addStretch();
  auto* buttons = new QHBoxLayout;
  m_moreBtn = new QPushButton(QStringLiteral("More Details..."), this);
  m_continueBtn = new QPushButton(QStringLiteral("Continue >"), this);
  m_updtBtn = new QPushButton(QStringLiteral("Update >"), this);
  m_closeBtn = new QPushButton(QStringLiteral("Close"), this);
  buttons->addWidget(m_moreBtn);
  buttons->addStretch();
  for (QPushButton* button : {m_continueBtn, m_updtBtn, m_closeBtn}) buttons->addWidget(button);
  layout->addLayout(buttons);
  m_continueBtn->setDefault(true);
  const std::pair<QWidget*, const char*> names[] = {
      {m_lbl1, "Lbl1"}, {m_autoBx, "AutoBx"}, {m_lbl2, "Lbl2"}, {m_detailsMemo, "DetailsMemo"}, {m_lbl3, "Lbl3"},
      {m_lbl4, "Lbl4"}, {m_progressBar, "ProgressBar"}, {m_continueBtn, "ContinueBtn"}, {m_moreBtn, "MoreBtn"},
      {m_updtBtn, "UpdtBtn"}, {m_closeBtn, "CloseBtn"}};
  for (const auto& [widget, name] : names) widget->setObjectName(QString::fromUtf8(name));
  // These belong to the later pages. ContinueBtnClick shows the description and its buttons,
  // UpdtBtnClick the progress part.
  for (QWidget* hidden : {static_cast<QWidget*>(m_lbl2), static_cast<QWidget*>(m_detailsMemo), static_cast<QWidget*>(m_lbl3),
                          static_cast<QWidget*>(m_lbl4), static_cast<QWidget*>(m_progressBar), static_cast<QWidget*>(m_moreBtn),
                          static_cast<QWidget*>(m_updtBtn)})
    hidden->hide();
  connect(m_continueBtn, &QPushButton::clicked, this, [this] { ContinueBtnClick(); });
  connect(m_updtBtn, &QPushButton::clicked, this, [this] { UpdtBtnClick(); });
  connect(m_moreBtn, &QPushButton::clicked, this, [this] { MoreBtnClick(); });
  connect(m_closeBtn, &QPushButton::clicked, this, [this] { reject(); });
  m_timer = new QTimer(this);
  connect(m_timer, &QTimer::timeout, this, [this] { TimerTick(); });
  // The timer runs from the start, before any download; until one is started its ticks find
  // nothing to do.
  m_timer->start(kTimerInterval);
  resize(ScaleToUIFont(480), ScaleToUIFont(360));
}

// Saves the reminder choice however the dialog ended, including Cancel. The check box still exists
// here, because Qt deletes child widgets only after this body has run.
TCheckUpdateForm::~TCheckUpdateForm() {
  uint32_t& flags = GeneralOptions().flags;
  flags = m_autoBx->isChecked() ? flags | kGeneralFlagMonthlyUpdateCheck : flags & ~kGeneralFlagMonthlyUpdateCheck;
}

void TCheckUpdateForm::ContinueBtnClick() {
  m_closeBtn->setText(QStringLiteral("Cancel"));
  TCheckOutcome outcome;
  {
    // The inner block destroys the small window before the outcome is handled. The check runs
    // without a return to the event loop in this function, so processEvents gives the window its
    // chance to be drawn first.
    TContactingForm contacting(m_check.Server().host, this);
    contacting.show();
    QApplication::processEvents();
    outcome = m_check.Check();
  }
  if (outcome != TCheckOutcome::UpdateFound) {
    // Calls the base version directly: there is nothing left to cancel, so the question in this
    // class's own reject is skipped.
    QDialog::reject();
    return;
  }
  const TUpdateFindings& findings = m_check.Findings();
  m_lbl1->hide();
  m_autoBx->hide();
  m_continueBtn->hide();
  m_lbl2->setText(Shown(FormatOneArgument(kVersionAvailable, findings.latestVersion)));
  // Removing the carriage returns leaves the line feeds, so text with CR LF line ends does not get
  // doubled breaks.
  m_detailsMemo->setPlainText(QString::fromStdString(findings.details).remove(QLatin1Char('\r')));
  for (QWidget* widget : {static_cast<QWidget*>(m_lbl2), static_cast<QWidget*>(m_detailsMemo), static_cast<QWidget*>(m_lbl3),
                          static_cast<QWidget*>(m_moreBtn), static_cast<QWidget*>(m_updtBtn)})
    widget->show();
  m_updtBtn->setDefault(true);
  m_updtBtn->setFocus();
}

void TCheckUpdateForm::UpdtBtnClick() {
  for (QWidget* widget : {static_cast<QWidget*>(m_lbl2), static_cast<QWidget*>(m_detailsMemo), static_cast<QWidget*>(m_lbl3),
                          static_cast<QWidget*>(m_moreBtn)})
    widget->hide();
  // The button stays visible but disabled, so a second click cannot start another download.
  m_updtBtn->setEnabled(false);
  m_lbl4->show();
  m_progressBar->show();
  // The progress callback holds a QPointer, which turns null when the bar is destroyed, so a late
  // report after the dialog has gone is dropped. A range below 1024 bytes, or an unknown one given
  // as 0, becomes 0 to 0, which Qt shows as a busy bar.
  m_check.StartDownload([bar = QPointer<QProgressBar>(m_progressBar)](int64_t position, int64_t range) {
    if (!bar) return;
    // The bar counts in kilobytes so that large files stay within its range.
    bar->setRange(0, static_cast<int>(std::min<int64_t>(range / 1024, INT32_MAX)));
    // Scaled like the range: 5,242,880 of 10,485,760 bytes shows as 5120 of 10240.
    bar->setValue(static_cast<int>(std::min<int64_t>(position / 1024, INT32_MAX)));
  });
}

void TCheckUpdateForm::MoreBtnClick() {
  const TVendorSite& server = m_check.Server();
  OpenHyperlink(platform::Utf8ToUtf16(server.scheme + "://" + server.host + "/" + std::string(kReleaseNotesPath)));
}

void TCheckUpdateForm::TimerTick() {
  switch (m_check.Poll()) {
    case TInstallerDownload::Done:
      // Stopped first, since the form object outlives the closed dialog and another tick would
      // handle the same finished download again.
      m_timer->stop();
      QDialog::accept();
      // Set after accept, yet in time: exec returns only when this handler is done, and
      // RunUpdateCheck reads the flag after that.
      m_installerQueued = m_check.QueueInstaller();
      break;
    case TInstallerDownload::Failed:
      m_timer->stop();
      QDialog::reject();
      break;
    case TInstallerDownload::Idle:
    case TInstallerDownload::Running:
      break;
  }
}

// The Close button and Qt's own handling of Esc come through here, so ConfirmClose can keep the
// dialog open. TimerTick and ContinueBtnClick call QDialog::reject to end it without asking.
void TCheckUpdateForm::reject() {
  if (m_check.ConfirmClose()) QDialog::reject();
}

void RunUpdateCheck() {
  const TVendorSite server = VendorSite();
  // Returns before the day is noted, so an attempt without a server does not count as a check.
  if (server.host.empty()) {
    ShowInfo(kMsgNoUpdateServer);
    return;
  }
  bool queued = false;
  {
    TCheckUpdateForm form(server, MainForm() ? MainForm()->Widget() : nullptr);
    form.exec();
    // Read while the form still exists. The block then ends it, and its destructor stores the
    // reminder flag before the program may quit below.
    queued = form.InstallerQueued();
  }
  // Noted even if the user closed the dialog without checking.
  GeneralOptions().lastCheckForUpdate = TodayDayNumber();
  if (queued && MainForm()) MainForm()->QuitProgram();
}

// Connects the check to its callers: the handler runs it unconditionally, while the due-check hook
// first asks IsUpdateCheckDue. The server is read anew at each call, not captured here.
void InstallUpdateCheck() {
  SetUpdateCheckHandler(RunUpdateCheck);
  MainFormHooks().downloadsAvailable = [] { return platform::CanDownload(VendorSite().scheme); };
  MainFormHooks().runDueUpdateCheck = [] {
    if (IsUpdateCheckDue(TodayDayNumber(), VendorSite())) RunUpdateCheck();
  };
}
