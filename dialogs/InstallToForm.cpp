/*
 * Runs the dialog that installs a copy of the program: an introduction, then the choice of drive
 * and folder, and after a confirmation a progress bar. DlgButtonClick turns the first page or
 * calls Install, which builds the copy list and hands it to a worker thread. From then on a timer
 * calls CopyTick, which reads the shared status to move the bar, to show the worker's questions
 * and to run the closing steps. On the second page ChooseFolder keeps the folder list and the edit
 * field in step with the chosen drive.
 */
#include "dialogs/InstallToForm.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>
#include <algorithm>
#include <system_error>
#include <unistd.h>

#include "base/FileMessage.h"
#include "base/Folders.h"
#include "base/MessageBox.h"
#include "base/ScreenMeasures.h"
#include "base/SingleInstance.h"
#include "base/TempFiles.h"
#include "platform/KnownFolders.h"
#include "platform/ui/ComboBox.h"
#include "setup/SetupFolders.h"

namespace fs = std::filesystem;

namespace {

constexpr int kInstallHelpTopic = 232000;
constexpr int kCopyTimerMs = 50;
constexpr int kDriveTimerMs = 1000;

QString Text(const char* text) { return QString::fromUtf8(text); }
// The dialog texts separate lines with carriage returns, while a label breaks lines at line feeds.
QString Caption(const char* text) { return Text(text).replace(QLatin1Char('\r'), QLatin1Char('\n')); }
QString PathText(const fs::path& path) { return QString::fromStdString(path.string()); }

// The side picture: the running kind of copy on top, an arrow, the kind being made below.
QPixmap InstallPicture(QSize size, TInstallDirection direction) {
  QPixmap picture(size);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  // The picture has three bands of equal height: the two kinds take the outer ones and the arrow
  // the middle one.
  const int band = size.height() / 3;
  const char* kinds[] = {"Non-portable", "Portable"};
  const bool makingPortable = direction == TInstallDirection::MakePortable;
  const char* top = makingPortable ? kinds[0] : kinds[1];
  const char* bottom = makingPortable ? kinds[1] : kinds[0];
  const auto drawKind = [&](const char* name, int bandTop, bool portable) {
    const int w = size.width() * 3 / 5;
    const int h = portable ? band / 3 : band / 2;
    // The box sits 8 pixels above the middle of its band to leave room for the 18-pixel name below
    // it. With a band of 100 a non-portable box is 50 high and starts at 25 - 8 = 17, and its name
    // starts at 68.
    const QRect box((size.width() - w) / 2, bandTop + (band - h) / 2 - 8, w, h);
    painter.setPen(QPen(QColor(0x30, 0x50, 0x90), 2));
    painter.setBrush(portable ? QColor(0xE8, 0xF0, 0xFF) : QColor(0xF0, 0xF0, 0xF0));
    painter.drawRoundedRect(box, 4, 4);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, box.bottom() + 2, size.width(), 18), Qt::AlignHCenter, Text(name));
  };
  drawKind(top, 0, !makingPortable);
  drawKind(bottom, 2 * band, makingPortable);
  const int cx = size.width() / 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x30, 0x80, 0x30));
  // The seven corners run clockwise from the top left of the shaft, which is 16 wide; the head is
  // 36 wide and its tip ends 6 pixels above the lowest band.
  const QPoint arrow[] = {{cx - 8, band + 8}, {cx + 8, band + 8}, {cx + 8, 2 * band - 24}, {cx + 18, 2 * band - 24},
                          {cx, 2 * band - 6},  {cx - 18, 2 * band - 24}, {cx - 8, 2 * band - 24}};
  painter.drawPolygon(arrow, static_cast<int>(std::size(arrow)));
  return picture;
}

}  // namespace

TInstallCopyServices RunningInstallServices(TInstallFinishServices finish) {
  TInstallCopyServices services;
  services.direction = RunningInstallDirection();
  services.places.programFile = ProgramPath;
  services.places.programFolder = ProgramFolder;
  services.places.userFolder = GetProgramFolder(TProgramFolderKind::User);
  services.places.userDataFolder = GetProgramFolder(TProgramFolderKind::UserData);
  fs::path appData = platform::KnownFolderPath(platform::TKnownFolder::UserAppData);
  const fs::path documents = platform::KnownFolderPath(platform::TKnownFolder::Documents);
  // Without an application data folder the documents folder takes its place, so the data folder is
  // not built from an empty path.
  if (appData.empty()) appData = documents;
  services.places.newDataFolder = appData / kProductFolderName;
  // Needs newDataFolder to be set, because the data file in that folder may name the user folder.
  services.places.newUserFolder = NewCopyUserFolder(services.places.newDataFolder, documents);
  const bool administrator = ::geteuid() == 0;
  services.programFiles = ProgramFilesFolder(administrator);
  services.runningInstances = [] { return CountRunningInstances(); };
  services.volumes = [] { return platform::ListVolumes(); };
  // A check supplied by the caller is kept; only an empty one is filled in.
  if (!finish.isAdministrator) finish.isAdministrator = [] { return ::geteuid() == 0; };
  services.finish = std::move(finish);
  return services;
}

bool ShowInstallToDialog(const TInstallCopyServices& services) {
  TInstallToForm form(services);
  // The result is kModalOk only after CopyTick has seen the copy through, since pressing Next or
  // Install resets the result. Failures of single steps still count as OK here, as they are
  // reported separately.
  return form.exec() == kModalOk;
}

TInstallToForm::TInstallToForm(TInstallCopyServices services) : m_services(std::move(services)) {
  const TInstallTexts& texts = InstallTexts(m_services.direction);
  setObjectName(Text("InstallToForm"));
  setWindowTitle(Text(texts.caption));
  SetHelpContext(kInstallHelpTopic);
  setFixedSize(ScaleToUIFont(505), ScaleToUIFont(341) + DlgButtons()->ReservedHeight());
  const int margin = ScaleToUIFont(8);
  auto* panel = new QFrame(this);
  panel->setObjectName(Text("A"));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Raised);
  panel->setGeometry(margin, margin, ScaleToUIFont(120), ScaleToUIFont(341) - 2 * margin);
  auto* img = new QLabel(panel);
  img->setObjectName(Text("Img"));
  img->setGeometry(2, 2, panel->width() - 4, panel->height() - 4);
  img->setPixmap(InstallPicture(img->size(), m_services.direction));
  const int left = panel->x() + panel->width() + ScaleToUIFont(16);
  const int width350 = ScaleToUIFont(350);
  // The introduction and the widgets of the later steps share the same area. All are created here,
  // and the steps change only which of them are visible.
  m_introLbl = new QLabel(Caption(texts.intro), this);
  m_introLbl->setObjectName(Text("IntroLbl"));
  m_introLbl->setWordWrap(true);
  m_introLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_introLbl->setGeometry(left, margin, width350, ScaleToUIFont(232));
  m_destLbl = new QLabel(Text("Please choose a location where you want to install Corvanta to:"), this);
  m_destLbl->setWordWrap(true);
  m_destLbl->setGeometry(left, margin, width350, ScaleToUIFont(34));
  const int field = ScaleToUIFont(22);
  m_destDirCmbBx = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_destDirCmbBx->setObjectName(Text("DestDirCmbBx"));
  m_destDirCmbBx->setGeometry(left, margin + ScaleToUIFont(38), width350, field);
  m_destDirCmbBx->OnConfirm = [this](platform::ui::TComboBox&) { ChangeDrive(); };
  m_destDirEdt = new QLineEdit(this);
  m_destDirEdt->setObjectName(Text("DestDirEdt"));
  m_destDirEdt->setGeometry(left, margin + ScaleToUIFont(66), width350, field);
  m_destDirLstBx = new QListWidget(this);
  m_destDirLstBx->setObjectName(Text("DestDirLstBx"));
  m_destDirLstBx->setGeometry(left, margin + ScaleToUIFont(94), width350, ScaleToUIFont(104));
  connect(m_destDirLstBx, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    const QString name = item->text();
    // The list holds bare names, so a subfolder is joined to the folder on show, and ".." stands
    // for its parent.
    ChooseFolder(name == QStringLiteral("..") ? m_folder.parent_path() : m_folder / name.toStdString());
  });
  m_psLbl = new QLabel(Caption(texts.note), this);
  m_psLbl->setObjectName(Text("PSLbl"));
  m_psLbl->setWordWrap(true);
  m_psLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  m_psLbl->setGeometry(left, margin + ScaleToUIFont(206), width350, ScaleToUIFont(127));
  m_progressLbl = new QLabel(Text("Installing..."), this);
  m_progressLbl->setGeometry(left, margin + ScaleToUIFont(120), width350, field);
  m_progressBar = new QProgressBar(this);
  m_progressBar->setObjectName(Text("ProgressBar"));
  m_progressBar->setTextVisible(false);
  m_progressBar->setGeometry(left, margin + ScaleToUIFont(146), width350, ScaleToUIFont(23));
  for (QWidget* widget : std::initializer_list<QWidget*>{m_destLbl, m_destDirCmbBx, m_destDirEdt, m_destDirLstBx,
                                                         m_psLbl, m_progressLbl, m_progressBar})
    widget->hide();
  DlgButtons()->Button(TDlgButtonKind::Ok)->setText(Text("&Next >"));
  // The worker does not touch widgets. This timer brings its progress and questions to the form's
  // own thread, where Qt requires widgets to be used.
  m_copyTimer = new QTimer(this);
  m_copyTimer->setInterval(kCopyTimerMs);
  connect(m_copyTimer, &QTimer::timeout, this, [this] { CopyTick(); });
  m_driveTimer = new QTimer(this);
  m_driveTimer->setInterval(kDriveTimerMs);
  connect(m_driveTimer, &QTimer::timeout, this, [this] { DriveTick(); });
}

TInstallToForm::~TInstallToForm() {
  // The worker never outlives the status it shares.
  m_status.Abort();
  // Destroying the thread object joins the worker, so the temporary settings file below is not
  // removed while it may still be being copied.
  m_thread.reset();
  if (!m_settingsFile.empty()) {
    std::error_code error;
    fs::remove(m_settingsFile, error);
  }
}

fs::path TInstallToForm::CurrentDrive() const {
  const int index = m_destDirCmbBx->ItemIndex();
  // With no valid selection the first drive is used, or "/" before the list has been filled, so
  // callers need no check of their own.
  if (index < 0 || index >= static_cast<int>(m_drives.size())) return m_drives.empty() ? fs::path("/") : m_drives[0];
  return m_drives[static_cast<size_t>(index)];
}

fs::path TInstallToForm::Destination() const {
  return ApplyDestinationRules(m_destDirEdt->text().toStdString(), CurrentDrive(), m_services.programFiles);
}

void TInstallToForm::FillDrives() {
  // Read before the list is cleared, because CurrentDrive looks the selection up in m_drives.
  const fs::path previous = m_drives.empty() ? fs::path() : CurrentDrive();
  m_drives.clear();
  m_destDirCmbBx->clear();
  for (const fs::path& volume : m_services.volumes ? m_services.volumes() : std::vector<fs::path>{fs::path("/")}) {
    if (!OffersDrive(m_services.direction, platform::QueryDrive(volume))) continue;
    m_drives.push_back(volume);
    // Items and m_drives are filled together, so a position in the box is also the index of its
    // drive.
    m_destDirCmbBx->AddItem(volume.string(), static_cast<int64_t>(m_drives.size() - 1));
  }
  // An empty offer is replaced by the file system root, which keeps index 0 valid for the
  // selection below.
  if (m_drives.empty()) {
    m_drives.push_back("/");
    m_destDirCmbBx->AddItem("/", 0);
  }
  // The drive chosen before, else the program files drive of a non-portable copy or the first.
  fs::path wanted = previous;
  if (wanted.empty() && m_services.direction == TInstallDirection::MakeNonPortable)
    wanted = platform::DriveRoot(m_services.programFiles);
  const auto found = std::find(m_drives.begin(), m_drives.end(), wanted);
  // A drive that is no longer offered falls back to the first entry.
  m_destDirCmbBx->SetItemIndexSilently(found == m_drives.end() ? 0 : static_cast<int>(found - m_drives.begin()));
}

void TInstallToForm::ShowDestination() {
  FillDrives();
  for (QWidget* widget :
       std::initializer_list<QWidget*>{m_destLbl, m_destDirCmbBx, m_destDirEdt, m_destDirLstBx, m_psLbl})
    widget->show();
  // A folder chosen earlier is kept; an empty m_folder, as at first or after DriveTick has dropped
  // it, asks for a new start on the current drive.
  if (m_folder.empty()) ChangeDrive();
}

void TInstallToForm::ChangeDrive() {
  const fs::path drive = CurrentDrive();
  // With no folder yet, the drive serves as both old root and folder, so FolderOnDrive ends at the
  // drive itself unless the program files rule applies.
  const fs::path oldRoot = m_folder.empty() ? drive : platform::DriveRoot(m_folder);
  ChooseFolder(FolderOnDrive(m_services.direction, drive, oldRoot, m_folder.empty() ? drive : m_folder,
                             m_services.programFiles));
}

void TInstallToForm::DriveTick() {
  // Only a portable copy follows drives that come and go; for a non-portable one the list stays as
  // ShowDestination filled it.
  if (m_services.direction != TInstallDirection::MakePortable || !m_services.volumes) return;
  std::vector<fs::path> offered;
  for (const fs::path& volume : m_services.volumes())
    if (OffersDrive(m_services.direction, platform::QueryDrive(volume))) offered.push_back(volume);
  // Without a change nothing is rebuilt, so the user's selection and the typed path are left alone
  // by a regular tick.
  if (offered == m_drives) return;
  const std::vector<fs::path> before = m_drives;
  FillDrives();
  // A newly inserted drive becomes the choice.
  for (size_t i = 0; i < m_drives.size(); ++i) {
    if (std::find(before.begin(), before.end(), m_drives[i]) != before.end()) continue;
    m_destDirCmbBx->SetItemIndexSilently(static_cast<int>(i));
    // Clearing the folder makes ShowDestination call ChangeDrive, which then starts on the drive
    // just selected.
    m_folder.clear();
    break;
  }
  // A folder whose drive has gone is dropped as well, so that the list does not go on showing a
  // place that is no longer offered.
  if (std::find(m_drives.begin(), m_drives.end(), platform::DriveRoot(m_folder)) == m_drives.end()) m_folder.clear();
  ShowDestination();
}

void TInstallToForm::FillFolderList() {
  m_destDirLstBx->clear();
  // The way up is offered everywhere but at the root, which has no parent. It is added before the
  // sorted names and so stays on top.
  if (m_folder != m_folder.root_path()) m_destDirLstBx->addItem(QStringLiteral(".."));
  std::vector<QString> names;
  std::error_code error;
  for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code kindError;
    // Files and folders whose names start with a dot are left out of the list.
    if (it->is_directory(kindError) && !name.empty() && name.front() != '.') names.push_back(QString::fromStdString(name));
  }
  std::sort(names.begin(), names.end());
  for (const QString& name : names) m_destDirLstBx->addItem(name);
}

void TInstallToForm::ChooseFolder(const fs::path& folder) {
  m_folder = folder.lexically_normal();
  FillFolderList();
  // The list shows m_folder while the field shows where the copy would go, and the two can differ:
  // browsing the drive root "/media/usb" fills in the product folder below it.
  m_destDirEdt->setText(PathText(ApplyDestinationRules(m_folder.string(), CurrentDrive(), m_services.programFiles)));
}

bool TInstallToForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Cancel) {
    // Resetting the result after the base class has handled the press keeps the form open when the
    // user decides against aborting.
    if (!MayClose()) setResult(kModalNone);
    return isButton;
  }
  if (button != TDlgButtonKind::Ok) return isButton;
  // Neither Next nor Install may end the form; that is left to Close, called from CopyTick once
  // the copying is over.
  setResult(kModalNone);
  if (!m_secondStep) {
    m_introLbl->hide();
    ShowDestination();
    DlgButtons()->Button(TDlgButtonKind::Ok)->setText(Text("Install"));
    // Drives are watched only from the second page on, as the list is first filled there.
    m_driveTimer->start();
    m_secondStep = true;
    return isButton;
  }
  Install();
  return isButton;
}

void TInstallToForm::Install() {
  // Without a counter only this instance is assumed, which passes the check for others.
  const int running = m_services.runningInstances ? m_services.runningInstances() : 1;
  const fs::path destination = Destination();
  // Shows the path after the rules were applied, so the user sees what relative text or a bare
  // drive root has turned into before confirming.
  m_destDirEdt->setText(PathText(destination));
  const std::string refusal =
      CheckInstallDestination(m_services.direction, running, destination, m_services.programFiles);
  if (!refusal.empty()) {
    ShowMessageBox(refusal, running >= 2 ? TMessageKind::Information : TMessageKind::Warning, kMbOk);
    return;
  }
  if (ShowMessageBoxFmt("Corvanta will be installed to %s.", destination.string(), TMessageKind::Confirmation,
                        kMbOk | kMbCancel) != kResultOk)
    return;
  CreateFolderPath(destination);
  // Success is judged by whether the folder now exists, so one that was there before passes too.
  if (!FolderExists(destination)) {
    ShowMessageBoxFmt("Cannot create folder \"%s\".", destination.string(), TMessageKind::Error, kMbOk);
    return;
  }
  if (m_services.direction == TInstallDirection::MakePortable) {
    // The current settings are written to a temporary file first, because the copy list needs an
    // existing source for them. The destructor removes that file.
    m_settingsFile = MakeTempFileName(".ini");
    if (m_settingsFile.empty() || !m_services.finish.writeSettings ||
        !m_services.finish.writeSettings(m_settingsFile)) {
      ShowMessageBox(FormatFileMessage(kMsgErrorWritingFile, m_settingsFile), TMessageKind::Error, kMbOk);
      return;
    }
  }
  // Must stop before the widgets are hidden: a tick that found a changed drive would call
  // ShowDestination and bring them back over the progress bar.
  m_driveTimer->stop();
  for (QWidget* widget :
       std::initializer_list<QWidget*>{m_destLbl, m_destDirCmbBx, m_destDirEdt, m_destDirLstBx, m_psLbl})
    widget->hide();
  m_progressLbl->show();
  m_progressBar->show();
  // Keeps a second press from starting another copy while this one runs.
  DlgButtons()->Button(TDlgButtonKind::Ok)->setEnabled(false);
  m_destination = destination;
  std::vector<TInstallCopyEntry> entries =
      BuildInstallCopyList(m_services.direction, m_services.places, destination, m_settingsFile);
  // The bar reaches 100 % only with the closing steps.
  m_progressBar->setRange(0, static_cast<int>(entries.size() * 110 / 100));
  // For 200 entries the range ends at 200 * 110 / 100 = 220, so with all files copied the bar
  // stands at about 91 %.
  m_progressBar->setValue(0);
  // The state must be Copying and the counter 0 before the worker runs, since the worker counts
  // its entries up from there and Finish reports Done only out of Copying.
  m_status.Start();
  m_thread = std::make_unique<TInstallThread>(std::move(entries), m_status);
  m_thread->Start();
  m_copyTimer->start();
}

void TInstallToForm::CopyTick() {
  switch (m_status.State()) {
    case TInstallState::Copying: m_progressBar->setValue(static_cast<int>(m_status.Copied())); break;
    case TInstallState::Done: {
      // Stopped first, because the message box below runs an event loop in which further ticks
      // would enter this branch again.
      m_copyTimer->stop();
      m_progressBar->setValue(m_progressBar->maximum());
      // The list of ignored targets belongs to the worker until it has been joined.
      m_thread->Join();
      std::vector<std::string> failures;
      for (const fs::path& ignored : m_thread->Ignored()) failures.push_back(FormatFileMessage(kMsgErrorWritingFile, ignored));
      if (m_services.direction == TInstallDirection::MakeNonPortable) {
        // These steps come after the copying because the shortcuts and the uninstall entry point
        // to the copied program. Their failures join the ignored files in one report.
        const std::vector<std::string> closing =
            FinishNonPortableCopy(m_destination, m_services.places.newUserFolder, m_services.finish);
        failures.insert(failures.end(), closing.begin(), closing.end());
      }
      ReportInstallation(m_services.direction, m_destination, failures, m_services.finish);
      Close(kModalOk);
      break;
    }
    // The worker ends this way after the user has answered Abort to its question. An abort through
    // MayClose stops the timer itself.
    case TInstallState::Aborted:
      m_copyTimer->stop();
      m_thread->Join();
      Close(kModalCancel);
      break;
    case TInstallState::AsksMessage:
      // While the box is open the state is Paused, so ticks arriving meanwhile do nothing and the
      // question appears once. The answer wakes the worker.
      if (const std::optional<TInstallMessage> message = m_status.TakeMessage())
        m_status.Answer(ShowMessageBox(message->text, message->kind, message->buttons));
      break;
    default: break;
  }
}

bool TInstallToForm::MayClose() {
  // Nothing could be paused, so no copy was in progress and closing is allowed, except while a
  // question of the worker still waits to be shown.
  if (!m_status.Pause()) return m_status.State() != TInstallState::AsksMessage;
  // An abort once confirmed is remembered, so a later query does not ask again.
  const bool abort = m_abortAnswered || ShowMessageBox("Are you sure that you want to abort the installation?",
                                                       TMessageKind::Confirmation, kMbNo | kMbAbort) == kResultAbort;
  m_abortAnswered = m_abortAnswered || abort;
  m_status.EndPause(abort);
  if (abort) {
    m_copyTimer->stop();
    // EndPause has to come before this: a worker held in EntryDone by the pause would otherwise
    // never end, and the join would wait forever.
    m_thread->Join();
  }
  return abort;
}

void TInstallToForm::Close(int result) {
  setResult(result);
  done(result);
}
