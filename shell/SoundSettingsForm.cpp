/*
 * Shows and edits the sound settings in a dialog whose state lives in m_model. User actions call
 * the model, and Refresh then copies the model's whole state back into the widgets. While it does,
 * m_updating mutes the handlers, since setting a widget can emit the same signals as the user. The
 * typewriter box floats over the first row of the event list and is placed again after refreshing,
 * scrolling and showing.
 */
#include "shell/SoundSettingsForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "base/DlgButtons.h"
#include "base/Folders.h"
#include "base/PictureConversions.h"
#include "platform/OpenFileDialog.h"
#include "platform/QtBitmap.h"
#include "shell/SoundManager.h"

namespace {

constexpr int kHelpTopic = 23000;
constexpr int kVisibleEvents = 9;

QString Text(const char* text) { return QString::fromUtf8(text); }

// The file chosen in an open dialog of one kind of file, or empty.
std::filesystem::path ChooseFile(const char* title, const char* typeName, const char* pattern,
                                 const std::filesystem::path& start) {
  platform::TOpenFileRequest request;
  request.title = title;
  request.start = start;
  request.types = {{typeName, pattern}, {"All Files", "*.*"}};
  const auto choice = platform::AskOpenFileNames(request);
  // A cancelled dialog and an empty selection both give the empty path, which the callers take as
  // no change.
  return choice && !choice->paths.empty() ? choice->paths.front() : std::filesystem::path();
}

}  // namespace

TSoundSettingsForm::TSoundSettingsForm(TSoundManager& manager, QWidget* owner)
    : TStdDlgForm(owner, TDlgButtons::kOkCancel), m_model(manager) {
  setWindowTitle(Text("Sounds"));
  SetHelpContext(kHelpTopic);
  auto* grid = new QGridLayout(this);
  auto* schemeLabel = new QLabel(Text("Sound sche&me:"), this);
  m_scheme = new QLineEdit(this);
  m_scheme->setObjectName("SchemeEdt");
  m_scheme->setReadOnly(true);
  schemeLabel->setBuddy(m_scheme);
  auto* browse = new QPushButton(Text("&Browse..."), this);
  m_remove = new QPushButton(Text("&Remove"), this);
  m_remove->setObjectName("RmvBtn");
  grid->addWidget(schemeLabel, 0, 0);
  grid->addWidget(m_scheme, 0, 1);
  grid->addWidget(browse, 0, 2);
  grid->addWidget(m_remove, 0, 3);

  auto* group = new QGroupBox(Text("Events"), this);
  auto* events = new QGridLayout(group);
  m_events = new QListWidget(group);
  m_events->setObjectName("EventLstBx");
  // A child of the viewport, not of a layout, so it lies over the rows and shares the coordinates
  // that visualItemRect returns.
  m_typewriter = new QComboBox(m_events->viewport());
  m_typewriter->setObjectName("TWBox");
  // Every row is made high enough for the box: a hint of 22 gives rows of 26, and the box takes 24
  // of them.
  const int rowHeight = m_typewriter->sizeHint().height() + 4;
  // One row for each model event in the same order, so a row number serves as the index for Select
  // and GlyphOf.
  for (const TSoundEventItem& item : m_model.Events()) {
    auto* row = new QListWidgetItem(QString::fromStdString(item.name), m_events);
    row->setSizeHint(QSize(0, rowHeight));
  }
  m_events->setIconSize(QSize(16, 16));
  m_events->setMinimumHeight(rowHeight * kVisibleEvents + 2 * m_events->frameWidth());
  m_events->setMinimumWidth(360);
  events->addWidget(m_events, 0, 0, 1, 4);
  events->addWidget(new QLabel(Text("Custom sound:"), group), 1, 0);
  m_customSound = new QLineEdit(group);
  m_customSound->setObjectName("CustSndEdt");
  m_customSound->setReadOnly(true);
  auto* customBrowse = new QPushButton(Text("Br&owse..."), group);
  customBrowse->setObjectName("CustSndBrowseBtn");
  m_customClear = new QPushButton(Text("C&lear"), group);
  m_customClear->setObjectName("CustSndClearBtn");
  events->addWidget(m_customSound, 1, 1);
  events->addWidget(customBrowse, 1, 2);
  events->addWidget(m_customClear, 1, 3);
  auto* row = new QHBoxLayout;
  m_play = new QPushButton(Text("&Play"), group);
  m_play->setObjectName("PlayBtn");
  m_enabled = new QCheckBox(Text("&Enabled"), group);
  m_enabled->setObjectName("EnableChkBx");
  auto* enableAll = new QPushButton(Text("Enable &All"), group);
  auto* disableAll = new QPushButton(Text("Di&sable All"), group);
  disableAll->setObjectName("DisableAllBtn");
  row->addWidget(m_play);
  row->addWidget(m_enabled);
  row->addStretch();
  row->addWidget(enableAll);
  row->addWidget(disableAll);
  events->addLayout(row, 2, 0, 1, 4);
  grid->addWidget(group, 1, 0, 1, 4);
  // Row 2 holds no widget; it only keeps free the height that the dialog buttons reserve.
  grid->setRowMinimumHeight(2, DlgButtons()->ReservedHeight());

  // Every handler but the dialogs' buttons keeps still while the dialog refreshes itself.
  const auto quiet = [this](auto handler) {
    // The handler is copied, since it must outlive this constructor. The lambda takes no arguments
    // and Qt drops those of the signal, so one wrapper fits all these signals and the handlers
    // read the widgets themselves.
    return [this, handler] {
      if (m_updating) return;
      handler();
      Refresh();
    };
  };
  // Not wrapped in quiet: it opens a dialog first, then tests m_updating itself and refreshes only
  // if a file was chosen.
  connect(browse, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
  connect(m_remove, &QPushButton::clicked, this, quiet([this] { m_model.RemoveScheme(); }));
  connect(m_events, &QListWidget::currentRowChanged, this, quiet([this] { m_model.Select(m_events->currentRow()); }));
  connect(m_events, &QListWidget::itemDoubleClicked, this, quiet([this] { m_model.Play(); }));
  // Scrolling changes nothing in the model, so only the box is moved.
  connect(m_events->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceTypewriterBox(); });
  // Qt emits activated only for a choice by the user, not for the setCurrentIndex in Refresh.
  connect(m_typewriter, &QComboBox::activated, this, quiet([this] { m_model.ChooseTypewriter(m_typewriter->currentIndex()); }));
  connect(customBrowse, &QPushButton::clicked, this, [this] { CustSndBrowseBtnClick(); });
  connect(m_customClear, &QPushButton::clicked, this, quiet([this] { m_model.ClearCustomSound(); }));
  connect(m_play, &QPushButton::clicked, this, quiet([this] { m_model.Play(); }));
  connect(m_enabled, &QCheckBox::clicked, this, quiet([this] { m_model.SetEventEnabled(m_enabled->isChecked()); }));
  connect(enableAll, &QPushButton::clicked, this, quiet([this] { m_model.EnableAll(); }));
  connect(disableAll, &QPushButton::clicked, this, quiet([this] { m_model.DisableAll(); }));

  // Muted so that setCurrentRow does not run the wrapped handler; the model is then told directly
  // and the widgets are filled once.
  m_updating = true;
  m_events->setCurrentRow(0);
  m_updating = false;
  m_model.Select(0);
  Refresh();
}

void TSoundSettingsForm::Refresh() {
  m_updating = true;
  m_scheme->setText(QString::fromStdU16String(m_model.schemeText));
  m_remove->setEnabled(m_model.removeEnabled);
  RepaintEvents();
  QStringList items;
  for (const std::string& item : m_model.typewriterItems) items << QString::fromStdString(item);
  // Compared by number alone, which relies on lists of equal length having the same texts. Leaving
  // the items alone avoids rebuilding the box at each refresh.
  if (m_typewriter->count() != items.size()) {
    m_typewriter->clear();
    m_typewriter->addItems(items);
  }
  // Must follow the refill, because clearing the box loses its current index.
  m_typewriter->setCurrentIndex(m_model.typewriterIndex);
  m_typewriter->setEnabled(m_model.typewriterEnabled);
  m_customSound->setText(QString::fromStdU16String(m_model.customSoundText));
  m_customSound->setEnabled(m_model.customSoundEnabled);
  m_customClear->setEnabled(m_model.customSoundEnabled);
  m_play->setEnabled(m_model.playEnabled);
  m_enabled->setChecked(m_model.eventEnabled);
  // Has to be reached on every way out; left at true, the handlers would stay mute.
  m_updating = false;
}

void TSoundSettingsForm::RepaintEvents() {
  // rgb() carries alpha in its top byte, and the mask leaves the plain colour: white 0xFFFFFFFF
  // becomes 0xFFFFFF.
  const uint32_t background = static_cast<uint32_t>(m_events->palette().base().color().rgb() & 0xFFFFFF);
  for (int i = 0; i < m_events->count(); ++i) {
    const TSoundEventGlyph glyph = m_model.GlyphOf(static_cast<size_t>(i));
    QIcon icon;
    if (glyph != TSoundEventGlyph::None) {
      const platform::TBitmap bitmap = GetSharedGlyph(static_cast<int>(glyph), background);
      // copy() gives the icon pixels of its own, as the bitmap goes away at the end of this block.
      icon = QIcon(QPixmap::fromImage(platform::BitmapImageView(bitmap).copy()));
    } else {
      // An empty square keeps every text at the same place.
      QPixmap blank(m_events->iconSize());
      // A new QPixmap has undefined contents, so it must be filled before use.
      blank.fill(Qt::transparent);
      icon = QIcon(blank);
    }
    m_events->item(i)->setIcon(icon);
  }
  PlaceTypewriterBox();
}

void TSoundSettingsForm::PlaceTypewriterBox() {
  // On the keystroke's row while it is in view, at its right end.
  if (m_events->count() == 0 || m_events->verticalScrollBar()->value() != 0) {
    m_typewriter->hide();
    return;
  }
  const QRect first = m_events->visualItemRect(m_events->item(0));
  // Never more than half the row, so the event's name keeps room: a hint of 150 asks for 166, but
  // a row 300 wide allows 150.
  const int width = std::min(m_typewriter->sizeHint().width() + 16, first.width() / 2);
  // With a row from 0 to 299 and a width of 150, the box starts at 299 - 150 - 2 = 147 and ends at
  // 296. One pixel stays free above and below.
  m_typewriter->setGeometry(first.right() - width - 2, first.top() + 1, width, first.height() - 2);
  m_typewriter->show();
}

void TSoundSettingsForm::showEvent(QShowEvent* event) {
  TStdDlgForm::showEvent(event);
  // The constructor placed the box before the layout had given the list its final size, so it is
  // placed again here.
  PlaceTypewriterBox();
}

void TSoundSettingsForm::BrowseBtnClick() {
  // Starts at the present scheme, or in the user folder when there is none.
  const std::filesystem::path start =
      m_model.SchemePath().empty() ? GetProgramFolder(TProgramFolderKind::User) : m_model.SchemePath();
  const std::filesystem::path chosen = ChooseFile("Choose Sound Scheme", "Sound Schemes", "*.csn", start);
  if (chosen.empty() || m_updating) return;
  m_model.SetScheme(chosen);
  Refresh();
}

void TSoundSettingsForm::CustSndBrowseBtnClick() {
  const std::filesystem::path chosen = ChooseFile("Choose Sound File", "Sound Files", "*.wav", m_model.customSoundText);
  // A cancelled choice leaves the model untouched; removing the file is left to the Clear button.
  if (chosen.empty() || m_updating) return;
  m_model.SetCustomSound(chosen);
  Refresh();
}

void ShowSoundSettingsDialog(QWidget* owner) {
  TSoundManager* manager = SoundManager();
  // Without a manager there are no settings to edit, so no dialog appears.
  if (!manager) return;
  // Comes before the form is built, so that a downloaded scheme and the emptied disabled list are
  // already in the manager's settings it works on.
  OfferStandardSoundScheme();
  TSoundSettingsForm form(*manager, owner);
  // Cancel, Esc and closing the window all put the former settings back.
  if (form.exec() != kModalOk) form.Model().Cancel();
}
