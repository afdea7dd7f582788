/*
 * Builds the open and save dialogs around an embedded Qt file dialog and answers the platform
 * layer's requests with them. Both kinds of request become one setup, the subject picks the folder
 * history and preview kind, and the dialog then runs modally and packs its answer. While it is
 * open, moves in the file widget update the preview and the folder box, and a choice in the folder
 * box moves the file widget. A hook on chosen files feeds the same folder history that later
 * dialogs list.
 */
#include "shell/ExFileDialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>
#include <algorithm>

#include "base/FileList.h"
#include "base/ProgramOptions.h"
#include "platform/Screen.h"
#include "platform/ui/ComboBox.h"
#include "shell/FilePreview.h"
#include "shell/FolderHistoryEditorForm.h"
#include "shell/OptionsHolder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kStandardControlsWidth = 204;  // dialog units
constexpr int kNarrowLayoutWidth = 310;
constexpr int kWideLayoutWidth = 390;
constexpr int kWideScreen = 1024;
// Horizontal dialog units of the dialog font: an average character is four units wide.
constexpr int kDialogUnitsPerCharacter = 4;

QString Text(const std::string& text) {
  // The texts break lines with "\r".
  QString result = QString::fromStdString(text);
  result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return result;
}

int DialogUnitsToPixels(int units, const QFontMetrics& metrics) {
  // Multiplying first keeps the rounding to one step: at an average width of 7 pixels, 204 units
  // give 204 * 7 / 4 = 357 pixels.
  return units * metrics.averageCharWidth() / kDialogUnitsPerCharacter;
}

// The preview kind of the document dialogs is remembered; a picture dialog needs none.
uint8_t& PreviewKind(bool pictures) {
  // A reference is returned so that a change reaches the settings; the value for pictures lasts
  // only as long as the program runs.
  static uint8_t pictureKind = 1;
  return pictures ? pictureKind : GeneralOptions().openDialogData[0];
}

platform::TPromptAnswer RunDialog(const TExFileDialogSetup& setup) {
  const auto subject =
      setup.pictures ? platform::TFileDialogSubject::Pictures : platform::TFileDialogSubject::Documents;
  TExOpenDialog dialog(setup, FileDialogFolderHistory(subject), PreviewKind(setup.pictures), nullptr);
  return dialog.Execute();
}

}  // namespace

TFileList& FileDialogFolderHistory(platform::TFileDialogSubject subject) {
  const bool pictures = subject == platform::TFileDialogSubject::Pictures;
  if (OptionsHolderExists()) return pictures ? OptionsHolder().PicPaths : OptionsHolder().DocPaths;
  // A dialog outside the program's start (a tool, a test) keeps its folders here.
  static TFileList documents(TFileListKind::Folders);
  static TFileList pictureFolders(TFileListKind::Folders);
  return pictures ? pictureFolders : documents;
}

QString NameWithTypeExtension(const QString& name, const QString& type) {
  // Captures the first pattern's extension with its dot: "Word (*.docx *.doc)" gives ".docx".
  // "(*.*)" does not match, because a star cannot follow the dot.
  static const QRegularExpression firstPattern(QStringLiteral("\\(\\*(\\.[^;* )]+)"));
  const QRegularExpressionMatch match = firstPattern.match(type);
  if (name.isEmpty() || !match.hasMatch()) return name;
  const int slash = name.lastIndexOf(QLatin1Char('/'));
  // Only a dot inside the last path part counts. For ".rtf", "report.txt" becomes "report.rtf",
  // ".profile" becomes ".profile.rtf", and "/a.b/report" becomes "/a.b/report.rtf".
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  // A leading dot starts a hidden file's name, not an extension.
  const QString stem = dot > slash + 1 ? name.left(dot) : name;
  return stem + match.captured(1);
}

int FileDialogLayoutWidth(bool withPreview, int screenWidth) {
  if (!withPreview) return kStandardControlsWidth;
  return screenWidth >= kWideScreen ? kWideLayoutWidth : kNarrowLayoutWidth;
}

TExOpenDialog::TExOpenDialog(const TExFileDialogSetup& setup, TFileList& history, uint8_t& previewKind, QWidget* owner)
    : QDialog(owner), m_history(history) {
  setObjectName(setup.save ? "ExSaveDialog" : "ExOpenDialog");
  setWindowTitle(Text(setup.title));
  setSizeGripEnabled(true);
  // A file dialog is normally a window of its own; the Widget flag lets it sit in this dialog's
  // layout.
  m_files = new QFileDialog(this, Qt::Widget);
  m_files->setObjectName("FileDialog");
  m_files->setWindowFlags(Qt::Widget);
  // A native dialog could not be embedded, nor would it have the name box that FileNameBox looks
  // for.
  m_files->setOption(QFileDialog::DontUseNativeDialog);
  // Qt's own question about replacing a file is off, so an accepted name may belong to an existing
  // file.
  m_files->setOption(QFileDialog::DontConfirmOverwrite);
  m_files->setAcceptMode(setup.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  m_files->setFileMode(setup.save ? QFileDialog::AnyFile
                                  : (setup.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile));
  QStringList filters;
  // The program's types list their patterns with ";" between them; Qt reads them apart only at spaces.
  for (const std::string& filter : setup.filters) filters << QString::fromStdString(filter).replace(QLatin1Char(';'), QLatin1Char(' '));
  m_files->setNameFilters(filters);
  if (setup.typeIndex >= 0 && setup.typeIndex < filters.size()) m_files->selectNameFilter(filters[setup.typeIndex]);
  std::error_code error;
  // A path that is not an existing folder is split: "/docs/Letter.rtf" opens "/docs" and proposes
  // "Letter.rtf", while a bare name leaves the folder alone. The error code keeps an unreadable
  // path from throwing.
  if (!setup.start.empty() && fs::is_directory(setup.start, error)) {
    m_files->setDirectory(QString::fromStdString(setup.start.string()));
  } else if (!setup.start.empty()) {
    if (setup.start.has_parent_path())
      m_files->setDirectory(QString::fromStdString(setup.start.parent_path().string()));
    m_files->selectFile(QString::fromStdString(setup.start.filename().string()));
  }

  m_preview = new TFilePreviewPanel(this, setup.pictures, previewKind);
  m_foldersLabel = new QLabel(QString::fromUtf8("&Folders:"), this);
  m_foldersLabel->setObjectName("FoldersLbl");
  m_folderBox = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_folderBox->setObjectName("FolderCmbBx");
  m_foldersLabel->setBuddy(m_folderBox);
  m_check = new QCheckBox(Text(setup.option), this);
  m_check->setObjectName("ExtraChkBx");
  QFont small = m_check->font();
  small.setPointSize(8);
  m_check->setFont(small);
  m_check->setChecked(false);
  // Without a caption the box stays hidden and unchecked, so the answer reports the option as off.
  m_check->setVisible(!setup.option.empty());

  auto* grid = new QGridLayout(this);
  grid->addWidget(m_files, 0, 0, 1, 3);
  // The row below the preview keeps the corner free for the size grip.
  grid->addWidget(m_preview, 0, 3);
  grid->addWidget(m_foldersLabel, 1, 0);
  grid->addWidget(m_folderBox, 1, 1);
  grid->addWidget(m_check, 1, 2);
  grid->setColumnStretch(1, 1);
  const QFontMetrics metrics(font());
  const int screenWidth = platform::ScreenRect().width;
  // The preview gets what its layout adds to the standard controls: 390 - 204 = 186 units on a
  // wide screen, 310 - 204 = 106 on a narrower one.
  const int previewWidth = DialogUnitsToPixels(
      FileDialogLayoutWidth(true, screenWidth) - FileDialogLayoutWidth(false, screenWidth), metrics);
  m_preview->setFixedWidth(previewWidth);
  resize(DialogUnitsToPixels(FileDialogLayoutWidth(false, screenWidth), metrics) * 3 + previewWidth, 480);

  // The embedded dialog's own buttons finish only that dialog; passing its result on ends this one
  // and lets exec return.
  connect(m_files, &QFileDialog::finished, this, [this](int result) { done(result); });
  connect(m_files, &QFileDialog::currentChanged, this, [this] {
    m_preview->Forget();
    PreviewSelection();
  });
  // The save flag is copied because the setup is a reference that need not outlive the
  // constructor.
  connect(m_files, &QFileDialog::filterSelected, this, [this, save = setup.save](const QString& type) {
    // Saving: the typed name takes the chosen type's extension.
    if (QLineEdit* name = FileNameBox(); save && name != nullptr) name->setText(NameWithTypeExtension(name->text(), type));
    m_preview->Forget();
    PreviewSelection();
  });
  connect(m_files, &QFileDialog::directoryEntered, this, [this] { AfterNavigation(); });
  m_folderBox->OnConfirm = [this](platform::ui::TComboBox& box) { ChooseFolderItem(box.ItemIndex()); };
  RebuildFolderItems();
  AfterNavigation();
}

TExOpenDialog::~TExOpenDialog() = default;

// Qt offers no accessor for its name box, so it is found by Qt's internal object name. The result
// can be null, and callers check for that.
QLineEdit* TExOpenDialog::FileNameBox() const { return m_files->findChild<QLineEdit*>("fileNameEdit"); }

void TExOpenDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // The folder texts are cut to the width of the box, so a new size needs new texts.
  RebuildFolderItems();
}

void TExOpenDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Typing goes to the file name, as in any file dialog.
  if (QLineEdit* name = FileNameBox()) name->setFocus();
  AfterNavigation();
}

// The history builds the lines from the box's width and two callbacks, one measuring a text in
// pixels, the other shortening a folder in the middle so that both its ends stay readable. It must
// run again whenever the width or the history changes.
void TExOpenDialog::RebuildFolderItems() {
  const QFontMetrics metrics(m_folderBox->font());
  const int scrollBarWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  m_items = m_history.Items(
      m_folderBox->width(), scrollBarWidth,
      [&](std::string_view text) {
        return metrics.horizontalAdvance(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
      },
      [&](const fs::path& folder, int width) {
        return metrics.elidedText(QString::fromStdString(folder.string()), Qt::ElideMiddle, width).toStdString();
      });
  m_folderBox->Clear();
  // Box lines and m_items must keep the same order, since ChooseFolderItem uses the line's index
  // to find the item.
  for (size_t i = 0; i < m_items.size(); ++i) m_folderBox->AddItem(m_items[i].text, static_cast<int64_t>(i));
  // Folders plus two lines of room.
  m_folderBox->setMaxVisibleItems(static_cast<int>(m_history.History().Entries().size()) + 2);
  // Clearing the box lost its selected line, so it is found again.
  SelectCurrentFolder();
}

void TExOpenDialog::SelectCurrentFolder() {
  const std::optional<int> index = m_history.IndexOfFolder(m_files->directory().absolutePath().toStdString());
  // A folder that is not in the history gives -1, which leaves no line selected.
  m_folderBox->SetItemIndexSilently(index.value_or(-1));
}

// Follows each change of folder. A file name the history has saved is put back first, so that a
// name typed before the move is not lost.
void TExOpenDialog::AfterNavigation() {
  if (const std::optional<std::string>& saved = m_history.SavedFileName(); saved && FileNameBox())
    FileNameBox()->setText(QString::fromStdString(*saved));
  SelectCurrentFolder();
  PreviewSelection();
}

void TExOpenDialog::PreviewSelection() {
  const QStringList selected = m_files->selectedFiles();
  if (selected.isEmpty()) return;
  // When several files are selected, the first one is previewed.
  m_preview->ShowFilePreview(selected.front().toStdString());
}

void TExOpenDialog::ChooseFolderItem(int index) {
  // An index of -1, meaning no line, is ignored, as is one past the end.
  if (index < 0 || static_cast<size_t>(index) >= m_items.size()) return;
  const QString typed = FileNameBox() ? FileNameBox()->text() : QString();
  const TFolderBoxOutcome outcome = m_history.Choose(m_items[static_cast<size_t>(index)], typed.toStdString());
  // The order matters: the history is edited before the lines are rebuilt from it, and the
  // selection is cleared after the rebuild, which selects the current folder itself.
  if (outcome.editHistory) (void)EditFolderHistory(m_history.History(), this);
  if (outcome.rebuildItems) RebuildFolderItems();
  if (outcome.clearSelection) m_folderBox->SetItemIndexSilently(-1);
  if (outcome.openFolder) {
    m_files->setDirectory(QString::fromStdString(outcome.openFolder->string()));
    // Called directly, without relying on the directoryEntered signal for a folder set by code.
    AfterNavigation();
  }
}

platform::TPromptAnswer TExOpenDialog::Execute() {
  platform::TPromptAnswer answer;
  const int result = exec();
  // The check box is reported even when the dialog is cancelled; the type and the paths are filled
  // in only for an accepted choice.
  answer.optionChecked = m_check->isChecked();
  const QStringList chosen = m_files->selectedFiles();
  if (result == QDialog::Accepted && !chosen.isEmpty() && !chosen.front().isEmpty()) {
    // A type missing from the list gives -1, which is raised to 0, the first type.
    answer.choice = std::max(0, static_cast<int>(m_files->nameFilters().indexOf(m_files->selectedNameFilter())));
    answer.value = chosen.join(QLatin1Char('\n')).toStdString();
  }
  m_preview->Release();
  return answer;
}

platform::TPromptAnswer RunExOpenDialog(const platform::TOpenFileRequest& request) {
  TExFileDialogSetup setup;
  setup.title = request.title;
  for (const platform::TOpenFileType& type : request.types) {
    // Names that carry their patterns already keep them once.
    const std::string patterns = " (" + type.patterns + ")";
    // "Text" with "*.txt" becomes "Text (*.txt)", and a name that already ends that way is kept.
    setup.filters.push_back(type.name.ends_with(patterns) ? type.name : type.name + patterns);
  }
  setup.typeIndex = request.typeIndex;
  setup.start = request.start;
  setup.option = request.option;
  setup.multiple = request.multiple;
  setup.pictures = request.subject == platform::TFileDialogSubject::Pictures;
  return RunDialog(setup);
}

platform::TPromptAnswer RunExSaveDialog(const platform::TSaveFileRequest& request) {
  TExFileDialogSetup setup;
  setup.title = request.title;
  setup.save = true;
  // The extension must bring its own dot: ".rtf" gives "(*.rtf)", the form NameWithTypeExtension
  // reads back.
  for (const platform::TSaveFileType& type : request.types)
    setup.filters.push_back(type.name + " (*" + type.extension + ")");
  setup.typeIndex = request.typeIndex;
  setup.start = request.proposed;
  setup.option = request.option;
  setup.pictures = request.subject == platform::TFileDialogSubject::Pictures;
  return RunDialog(setup);
}

void InstallProgramFileDialogs() {
  platform::SetOpenDialogRunner(RunExOpenDialog);
  platform::SetSaveDialogRunner(RunExSaveDialog);
  platform::SetFileChosenHook([](platform::TFileDialogSubject subject, const fs::path& first) {
    // The history is looked up at each choice, so settings created after the installation are
    // still used. Of several files, the first one's folder is kept.
    FileDialogFolderHistory(subject).AddToTop(first.parent_path());
  });
}
