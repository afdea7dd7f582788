/*
 * Shows the installer's wizard as a fixed-size dialog whose pages are built once and then only
 * switched. The TSetupWizard holds the state: controls pass the user's changes to it, and its
 * onChanged callback runs Refresh, which copies the state back into the controls. m_refreshing is
 * set during that copying, so that the change signals it causes are not taken for user input.
 * Cancel, Esc and the window's close box first ask RequestClose, and Refresh ends the dialog once
 * the wizard reports Closed.
 */
#include "setup/MainDlgForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QTimer>
#include <QFile>
#include <QFileSystemModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPainter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>
#include <cstdint>
#include <functional>
#include <span>

#include "setup/InstUtils.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"
#include "setup/SetupTexts.h"
#include "setup/SetupWizard.h"

namespace {

constexpr int kTitleColour = 0x000080;  // dark blue
// The item data role under which Refresh stores the size text and TComponentDelegate finds it.
constexpr int kSizeRole = Qt::UserRole;
// The logo is a small picture; anything larger is not ours.
constexpr uint64_t kLogoMaxPixels = 4096ull * 4096ull;

// Turns each carriage return into a line break a label shows: "a\rb" appears on two lines.
QString Shown(const std::string& text) {
  QString result = QString::fromStdString(text);
  result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return result;
}

// Draws a component with its size on the right.
class TComponentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The base class draws the check box and name; the size then goes into the same rectangle, 2
    // pixels from its right edge.
    QStyledItemDelegate::paint(painter, option, index);
    // The painter is shared with the other items of the list, so the changed pen must not outlast
    // this one.
    painter->save();
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(option.rect.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter,
                      index.data(kSizeRole).toString());
    painter->restore();
  }
};

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

QFrame* Line(QFrame::Shape shape, QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(shape);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

// Decodes the built-in picture and copies it pixel by pixel into a QImage. A missing or
// undecodable picture gives a null image, for which the form leaves the logo's place blank.
QImage LoadLogo() {
  QFile file(QStringLiteral(":/setup/Logo.png"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  platform::TBitmap bitmap;
  // Only a view into bytes, which must therefore stay alive and unchanged until decoding is done.
  const std::span logo(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size()));
  if (platform::DecodePng(logo, {.maxPixels = kLogoMaxPixels}, bitmap) != platform::TDecodeStatus::Ok) return {};
  QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB32);
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.Width(); ++x) {
      const uint32_t colour = bitmap.PixelColor(x, y);
      // PixelColor keeps red in the lowest byte, while qRgb takes red first: 0xFF8000 is red 0,
      // green 128, blue 255. Copying the number unchanged would swap red and blue.
      line[x] = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    }
  }
  return image;
}

TMainDlgForm::TMainDlgForm(TSetupWizard& wizard, const QImage& logo) : m_wizard(wizard) {
  setWindowTitle(QString::fromUtf8(kSetupCaption.data(), kSetupCaption.size()));
  setFixedSize(492, 351);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 8);
  outer->setSpacing(0);

  auto* topPanel = new QWidget(this);
  topPanel->setObjectName(QStringLiteral("TopPanel"));
  topPanel->setFixedHeight(46);
  topPanel->setAutoFillBackground(true);
  QPalette white = topPanel->palette();
  white.setColor(QPalette::Window, QColor(Qt::white));
  topPanel->setPalette(white);
  auto* topLayout = new QHBoxLayout(topPanel);
  m_topLbl = new QLabel(topPanel);
  QFont titleFont(QStringLiteral("Arial"));
  titleFont.setPixelSize(15);
  titleFont.setBold(true);
  m_topLbl->setFont(titleFont);
  // The padding to six hex digits matters: 0x000080 would otherwise come out as "80", which is no
  // style sheet colour.
  m_topLbl->setStyleSheet(QStringLiteral("color: #%1").arg(kTitleColour, 6, 16, QLatin1Char('0')));
  topLayout->addWidget(m_topLbl);
  outer->addWidget(topPanel);
  outer->addWidget(Line(QFrame::HLine, this));

  auto* middle = new QHBoxLayout;
  auto* logoLabel = new QLabel(this);
  logoLabel->setObjectName(QStringLiteral("LogoImage"));
  logoLabel->setFixedWidth(123);
  logoLabel->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  if (!logo.isNull()) logoLabel->setPixmap(QPixmap::fromImage(logo));
  middle->addWidget(logoLabel);
  middle->addWidget(Line(QFrame::VLine, this));
  m_pgCtrl = new QStackedWidget(this);
  middle->addWidget(m_pgCtrl, 1);
  outer->addLayout(middle, 1);
  outer->addWidget(Line(QFrame::HLine, this));

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(8, 8, 8, 0);
  buttons->addStretch();
  m_backBtn = new QPushButton(this);
  m_nextBtn = new QPushButton(this);
  m_cancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
  for (QPushButton* button : {m_backBtn, m_nextBtn, m_cancelBtn}) {
    button->setFixedSize(85, 22);
    // A focused auto-default button would take over the Enter key; with this off, Enter still
    // means Next while Back or Cancel has the focus.
    button->setAutoDefault(false);
    buttons->addWidget(button);
  }
  m_nextBtn->setDefault(true);
  outer->addLayout(buttons);

  // The pages must exist first: ConnectControls and Refresh use the controls created here without
  // checking them for null.
  BuildPages();
  connect(m_backBtn, &QPushButton::clicked, this, [this] { m_wizard.Back(); });
  connect(m_nextBtn, &QPushButton::clicked, this, [this] { m_wizard.Next(); });
  ConnectControls();
  // close() leads to closeEvent, so Cancel gets the same question as the window's close box.
  connect(m_cancelBtn, &QPushButton::clicked, this, &QDialog::close);
  // The callback captures this, so the wizard may call it only while the form exists.
  m_wizard.onChanged = [this] { Refresh(); };
  Refresh();
}

// Adds the pages in the order welcome, license, destination, components, ready, installing,
// finish. Refresh uses the wizard's page number directly as the index into this stack and into its
// focus table, so a page added or moved here must be changed in both places and in the page
// constants. The pages are created without a parent because the stack takes ownership when they
// are added.
void TMainDlgForm::BuildPages() {
  const QString product = QString::fromUtf8(kProductName.data(), kProductName.size());
  const QString version = QString::fromUtf8(kProductVersion.data(), kProductVersion.size());

  auto* welcome = new QWidget;
  auto* welcomeLayout = new QVBoxLayout(welcome);
  welcomeLayout->addWidget(WrappedLabel(
      QStringLiteral("This program will install %1 (version %2) on your computer.\n\n\n\n\nClick Next to continue. "
                     "Click Cancel to quit Setup.").arg(product, version), welcome));
  welcomeLayout->addStretch();
  m_pgCtrl->addWidget(welcome);

  auto* license = new QWidget;
  auto* licenseLayout = new QVBoxLayout(license);
  licenseLayout->addWidget(new QLabel(QStringLiteral("Please read the following License Agreement:"), license));
  m_licenseMemo = new QPlainTextEdit(license);
  m_licenseMemo->setReadOnly(true);
  licenseLayout->addWidget(m_licenseMemo, 1);
  m_licenseChkBx = new QCheckBox(QStringLiteral("I &accept all the terms of the above License Agreement"), license);
  licenseLayout->addWidget(m_licenseChkBx);
  m_pgCtrl->addWidget(license);

  auto* destination = new QWidget;
  auto* destinationLayout = new QVBoxLayout(destination);
  auto* destinationLabel =
      new QLabel(QStringLiteral("Specify the &folder where you want to install %1:").arg(product), destination);
  m_destDirEdt = new QLineEdit(destination);
  destinationLabel->setBuddy(m_destDirEdt);
  destinationLayout->addWidget(destinationLabel);
  destinationLayout->addWidget(m_destDirEdt);
  m_folders = new QFileSystemModel(destination);
  m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  m_folders->setRootPath(QStringLiteral("/"));
  m_destDirLstBx = new QTreeView(destination);
  m_destDirLstBx->setModel(m_folders);
  // Starts at 1 so that only the column with the folder's name stays visible.
  for (int column = 1; column < m_folders->columnCount(); ++column) m_destDirLstBx->hideColumn(column);
  m_destDirLstBx->header()->hide();
  destinationLayout->addWidget(m_destDirLstBx, 1);
  // clicked comes only from the user, so this needs no m_refreshing test when Refresh moves the
  // tree's current folder.
  connect(m_destDirLstBx, &QTreeView::clicked, this, [this](const QModelIndex& index) {
    m_wizard.ChooseFolder(m_folders->filePath(index).toStdString());
  });
  m_destDirCmbBx = new QComboBox(destination);
  destinationLayout->addWidget(m_destDirCmbBx);
  // activated, unlike currentIndexChanged, is not sent when the program changes the selection.
  // Refresh can therefore empty and refill the list without asking the wizard to change the
  // volume.
  connect(m_destDirCmbBx, &QComboBox::activated, this, [this](int index) {
    m_wizard.ChangeVolume(m_destDirCmbBx->itemText(index).toStdString());
  });
  // The timer belongs to the dialog, not to this page, so it asks the wizard once a second
  // whichever page is shown.
  auto* volumeTimer = new QTimer(this);
  connect(volumeTimer, &QTimer::timeout, this, [this] { m_wizard.TrackVolumes(); });
  volumeTimer->start(1000);
  auto* portableRow = new QHBoxLayout;
  m_portableChkBx = new QCheckBox(QStringLiteral("Install as &portable"), destination);
  portableRow->addWidget(m_portableChkBx);
  portableRow->addStretch(1);
  m_portableInfoBtn = new QPushButton(QStringLiteral("&Info..."), destination);
  connect(m_portableInfoBtn, &QPushButton::clicked, this, [this] { m_wizard.ShowPortableInfo(); });
  portableRow->addWidget(m_portableInfoBtn);
  destinationLayout->addLayout(portableRow);
  m_pgCtrl->addWidget(destination);

  auto* components = new QWidget;
  auto* componentsLayout = new QVBoxLayout(components);
  auto* componentsLabel = WrappedLabel(
      QStringLiteral("Uncheck boxes for the &components that you do not wish to install or upgrade (the required "
                     "disk space is displayed on the right):"), components);
  m_selCompLstBx = new QListWidget(components);
  componentsLabel->setBuddy(m_selCompLstBx);
  componentsLayout->addWidget(componentsLabel);
  for (int i = 0; i < kComponentCount; ++i) {
    auto* item = new QListWidgetItem(m_selCompLstBx);
    // Item 0 is neither checkable nor selectable, so the user cannot turn the required component
    // off.
    item->setFlags(i == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
  }
  // The list does not take ownership of a delegate; giving it the list as parent gets it deleted
  // along with the list.
  m_selCompLstBx->setItemDelegate(new TComponentDelegate(m_selCompLstBx));
  // The required component is shown fixed, in the grey of text that cannot be changed.
  m_selCompLstBx->item(0)->setForeground(m_selCompLstBx->palette().color(QPalette::Disabled, QPalette::Text));
  // Connected after the items are created and coloured, since those changes would also send
  // itemChanged.
  connect(m_selCompLstBx, &QListWidget::itemChanged, this, &TMainDlgForm::ComponentChanged);
  componentsLayout->addWidget(m_selCompLstBx, 1);
  auto* space = new QFrame(components);
  space->setFrameShape(QFrame::StyledPanel);
  space->setFrameShadow(QFrame::Sunken);
  auto* spaceLayout = new QVBoxLayout(space);
  m_requiredLbl = new QLabel(space);
  m_availableLbl = new QLabel(space);
  // The captions stay fixed, so their labels are not kept; Refresh needs only the two value
  // labels.
  for (auto [caption, value] : {std::pair{"Required disk space:", m_requiredLbl}, {"Available disk space:", m_availableLbl}}) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QString::fromUtf8(caption), space));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(value);
    spaceLayout->addLayout(row);
  }
  componentsLayout->addWidget(space);
  m_pgCtrl->addWidget(components);

  auto* ready = new QWidget;
  auto* readyLayout = new QVBoxLayout(ready);
  readyLayout->addWidget(WrappedLabel(
      QStringLiteral("You are now ready to install %1.\n\nClick Next to begin installation. Click Back if you want "
                     "to review or change installation settings.").arg(product), ready));
  m_summaryLbl = WrappedLabel(QString(), ready);
  m_summaryLbl->setTextInteractionFlags(Qt::TextSelectableByMouse);
  readyLayout->addWidget(m_summaryLbl);
  readyLayout->addStretch();
  m_installToAllChkBx = new QCheckBox(QStringLiteral("Install for &anyone who uses this computer"), ready);
  m_desktopChkBx = new QCheckBox(QStringLiteral("Create a &Desktop shortcut"), ready);
  readyLayout->addWidget(m_installToAllChkBx);
  readyLayout->addWidget(m_desktopChkBx);
  m_pgCtrl->addWidget(ready);

  m_pgCtrl->addWidget(new QWidget);  // installing: no progress is shown

  auto* finish = new QWidget;
  auto* finishLayout = new QVBoxLayout(finish);
  m_finishLbl = WrappedLabel(QString(), finish);
  finishLayout->addWidget(m_finishLbl);
  finishLayout->addStretch();
  m_finishChkBx = new QCheckBox(QStringLiteral("&Launch %1").arg(product), finish);
  finishLayout->addWidget(m_finishChkBx);
  m_pgCtrl->addWidget(finish);
}

void TMainDlgForm::ConnectControls() {
  // What the user changes goes to the wizard at once; the program's own filling does not.
  const std::pair<QCheckBox*, std::function<void(bool)>> boxes[] = {
      {m_licenseChkBx, [this](bool checked) { m_wizard.SetLicenseAccepted(checked); }},
      {m_portableChkBx, [this](bool checked) { m_wizard.SetPortable(checked); }},
      {m_installToAllChkBx, [this](bool checked) { m_wizard.SetInstallToAll(checked); }},
      {m_desktopChkBx, [this](bool checked) { m_wizard.SetDesktopShortcut(checked); }},
      {m_finishChkBx, [this](bool checked) { m_wizard.SetLaunch(checked); }}};
  for (const auto& [box, setter] : boxes) {
    // The setter is copied into the lambda because the connection outlives the local table.
    // toggled is also sent when Refresh calls setChecked, hence the test of m_refreshing.
    connect(box, &QCheckBox::toggled, this, [this, setter = setter](bool checked) {
      if (!m_refreshing) setter(checked);
    });
  }
  // textChanged reports setText as well as typing, so the same test keeps Refresh from sending the
  // wizard its own text back.
  connect(m_destDirEdt, &QLineEdit::textChanged, this, [this](const QString& text) {
    if (!m_refreshing) m_wizard.SetDestinationText(text.toStdString());
  });
}

// itemChanged is sent for a new text, size or check state alike, so filling one row in Refresh can
// lead here several times. Without the first test those calls would go back to the wizard as
// choices of the user. The row number is the component number.
void TMainDlgForm::ComponentChanged(QListWidgetItem* item) {
  if (m_refreshing) return;
  m_wizard.SetComponentChecked(m_selCompLstBx->row(item), item->checkState() == Qt::Checked);
}

// Copies the whole state of the wizard into the controls, including those on hidden pages, so
// callers need not say what changed. The flag covers the filling; moving the focus and ending the
// dialog come after it is cleared.
void TMainDlgForm::Refresh() {
  m_refreshing = true;
  const int page = m_wizard.Page();
  // A page outside the range, such as kPageClosed, has no widget: the last page stays on show, and
  // the focus table below is not read beyond its end.
  const bool pageChanged = page >= kPageWelcome && page <= kPageFinish && page != m_pgCtrl->currentIndex();
  if (pageChanged) m_pgCtrl->setCurrentIndex(page);
  m_topLbl->setText(QString::fromStdString(m_wizard.Title()));
  const TWizardButtons& buttons = m_wizard.Buttons();
  m_backBtn->setText(QStringLiteral("< &Back"));
  m_backBtn->setVisible(buttons.backVisible);
  m_backBtn->setEnabled(buttons.backEnabled);
  m_nextBtn->setText(QString::fromStdString(buttons.nextCaption));
  m_nextBtn->setEnabled(buttons.nextEnabled);
  m_cancelBtn->setEnabled(buttons.cancelEnabled);

  // Filled only while empty, so later refreshes do not throw the reader back to the top of the
  // text.
  if (m_licenseMemo->toPlainText().isEmpty()) m_licenseMemo->setPlainText(QString::fromStdString(m_wizard.LicenseText()));
  m_licenseChkBx->setChecked(m_wizard.LicenseAccepted());
  m_destDirEdt->setText(QString::fromStdString(m_wizard.DestinationText()));
  m_portableChkBx->setChecked(m_wizard.Portable());
  m_portableChkBx->setEnabled(m_wizard.PortableEnabled());
  m_destDirCmbBx->clear();
  for (const std::filesystem::path& volume : m_wizard.Volumes()) {
    m_destDirCmbBx->addItem(QString::fromStdString(volume.string()));
  }
  m_destDirCmbBx->setCurrentText(QString::fromStdString(m_wizard.CurrentVolume().string()));
  const QModelIndex folder = m_folders->index(QString::fromStdString(m_wizard.DestinationText()));
  // A path that names no existing folder, as may happen halfway through typing, gives an invalid
  // index; the tree then keeps its current folder.
  if (folder.isValid()) m_destDirLstBx->setCurrentIndex(folder);

  for (int i = 0; i < kComponentCount; ++i) {
    QListWidgetItem* item = m_selCompLstBx->item(i);
    item->setText(QString::fromUtf8(kComponents[i].name));
    item->setData(kSizeRole, QString::fromStdString(SizeText(m_wizard.ComponentBytes(i))));
    // The half-checked mark sets the required component apart from those the user can check or
    // uncheck.
    item->setCheckState(i == 0 ? Qt::PartiallyChecked : m_wizard.ComponentChecked(i) ? Qt::Checked : Qt::Unchecked);
  }
  m_requiredLbl->setText(QString::fromStdString(SizeText(m_wizard.RequiredSpace())));
  const auto available = m_wizard.AvailableSpace();
  // No value means the free space could not be determined, which must not appear as a size of
  // zero.
  m_availableLbl->setText(available ? QString::fromStdString(SizeText(*available)) : QStringLiteral("unknown"));

  QString summary = QStringLiteral("Destination folder:\n    %1\n\nComponents:")
                        .arg(QString::fromStdString(m_wizard.TargetFolder().string()));
  for (int i = 0; i < kComponentCount; ++i) {
    // Each name is put into its own piece before it is appended, so a "%1" inside the folder's
    // path is not mistaken for a place to fill.
    if (m_wizard.ComponentChecked(i)) summary += QStringLiteral("\n    %1").arg(QString::fromUtf8(kComponents[i].name));
  }
  if (m_wizard.Portable()) summary += QStringLiteral("\n\nPortable installation");
  m_summaryLbl->setText(summary);
  m_installToAllChkBx->setVisible(!m_wizard.Portable());
  m_installToAllChkBx->setEnabled(m_wizard.InstallToAllEnabled());
  m_installToAllChkBx->setChecked(m_wizard.InstallToAll());
  m_desktopChkBx->setVisible(!m_wizard.Portable());
  m_desktopChkBx->setChecked(m_wizard.DesktopShortcut());

  m_finishLbl->setText(Shown(m_wizard.FinishText()));
  // When launching is impossible the box is shown unchecked. As m_refreshing is still set, this
  // does not overwrite the user's choice held by the wizard.
  m_finishChkBx->setChecked(m_wizard.Launch() && m_wizard.LaunchEnabled());
  m_finishChkBx->setEnabled(m_wizard.LaunchEnabled());
  m_refreshing = false;

  if (pageChanged) {
    // One entry for each page, in the order of the stack; the installing page has nothing to
    // focus. Doing this only on a change of page leaves the focus where the user put it during
    // other refreshes.
    QWidget* const focus[] = {m_nextBtn, m_licenseMemo, m_destDirEdt, m_selCompLstBx, m_nextBtn, nullptr, m_nextBtn};
    if (focus[page]) focus[page]->setFocus();
  }
  // Comes last because it ends the dialog. Only kPageClosed counts as accepted; a wizard closed on
  // another page gives Rejected.
  if (m_wizard.Closed()) done(m_wizard.Page() == kPageClosed ? QDialog::Accepted : QDialog::Rejected);
}

// A wizard that is already closed is not asked again; otherwise RequestClose decides, and a
// refusal keeps the window open. done() sets the result directly and does not pass through
// reject(), so no second question follows.
void TMainDlgForm::closeEvent(QCloseEvent* event) {
  if (m_wizard.Closed() || m_wizard.RequestClose()) {
    event->accept();
    done(QDialog::Rejected);
  } else {
    event->ignore();
  }
}

bool TMainDlgForm::event(QEvent* event) {
  // Space may have been freed elsewhere while the user was away.
  if (event->type() == QEvent::WindowActivate && m_wizard.Page() == kPageComponents) {
    m_wizard.UpdateDiskSpace();
    // Puts the new figure into the label; the event still goes to QDialog below for its normal
    // handling.
    Refresh();
  }
  return QDialog::event(event);
}

void TMainDlgForm::reject() {
  // Esc and the window's close box ask like the Cancel button.
  if (m_wizard.Closed() || m_wizard.RequestClose()) QDialog::reject();
}
