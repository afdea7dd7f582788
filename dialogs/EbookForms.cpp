/*
 * Shows the eBook dialogs and moves values between their widgets, the models and the global
 * options. Saving asks for the file name, copies the options, builds the model and runs the main
 * form; the book itself is written after that form has closed with OK. Input travels in two ways:
 * the check boxes, the font box and both sub-dialogs change the global options while the main form
 * is still open, so a cancel has to put the copies back, whereas the texts stay in the line edits
 * until a preview or OK takes them into the model.
 */
#include "dialogs/EbookForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>

#include "base/DateTime.h"
#include "base/DlgButtons.h"
#include "base/Folders.h"
#include "base/FileMessage.h"
#include "base/FontManager.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "commands/FileCommandHooks.h"
#include "document/model/DocGraphic.h"
#include "document/model/DocNames.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "document/ops/PictureShapeLoader.h"
#include "formats/epub/EbookExport.h"
#include "platform/DesktopLauncher.h"
#include "platform/QtBitmap.h"
#include "platform/SaveFileDialog.h"
#include "platform/OpenFileDialog.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *kEbookCaption = "Save As eBook";
constexpr int kItemHeight = 62;  // 66 design pixels less 4
constexpr uint32_t kGeneralTopicSizeLimit = 0x4000;  // "FlagsDOn"
constexpr uint32_t kGeneralManualLists = 0x80;       // "FlagsDOff"

QString Text(const char *text) { return QString::fromUtf8(text); }
QString Text(const std::u16string &text) { return QString::fromStdU16String(text); }

// A square thumbnail: the picture scaled to fit, centred on the window colour; or the entry's text.
QIcon Thumbnail(const TEbookFormModel::TEntry &entry, const QPalette &palette) {
  QPixmap square(kItemHeight, kItemHeight);
  square.fill(palette.color(QPalette::Base));
  QPainter painter(&square);
  QImage picture;
  if (entry.cover.shape) {
    // copy() gives picture its own pixels, since bitmap is destroyed at the end of this if.
    // Without a bitmap, picture stays null and the text branch draws the entry's empty text, which
    // leaves a blank square.
    if (std::unique_ptr<platform::TBitmap> bitmap = entry.cover.shape->Graphic().CreateBitmap())
      picture = platform::BitmapImageView(*bitmap).copy();
  } else if (!entry.cover.pictureFile.empty()) {
    picture.load(QString::fromStdString(entry.cover.pictureFile.string()));
  }
  if (!picture.isNull()) {
    // Leaves a margin of at least 2 pixels: a 200 x 100 picture becomes 58 x 29 and is drawn at 2,
    // 16.
    const QImage scaled = picture.scaled(kItemHeight - 4, kItemHeight - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter.drawImage((kItemHeight - scaled.width()) / 2, (kItemHeight - scaled.height()) / 2, scaled);
  } else {
    QString caption = Text(entry.text);
    caption.replace(Text("\r\n"), Text("\n"));
    painter.setPen(palette.color(QPalette::Text));
    painter.drawText(QRect(0, 0, kItemHeight, kItemHeight), Qt::AlignCenter | Qt::TextWordWrap, caption);
  }
  return QIcon(square);
}

std::u16string Today() {
  const TDateParts now = DecodeDateTime(Now());
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year, now.month, now.day);
  return platform::Utf8ToUtf16(text);
}

std::vector<std::u16string> InstalledFontNames() {
  std::vector<std::u16string> names;
  for (const TRegFont *font : FontManager().FillFontNames()) names.push_back(font->Name);
  return names;
}

// A dialog through the prompt seam: OK when the form says so, a script answers choice 0.
bool AskDialog(const char *caption, const std::function<bool()> &show) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = caption;
  prompt.choices = {"OK", "Cancel"};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    platform::TPromptAnswer result;
    // The numbers are positions in prompt.choices, 0 for "OK" and 1 for "Cancel". The forms are
    // built inside show, so none exists unless AskUser runs this callback.
    result.choice = show() ? 0 : 1;
    return result;
  });
  return answer.choice == 0;
}

}  // namespace

TEbookForm::TEbookForm(TEbookFormModel &model, QWidget *owner) : TStdDlgForm(owner), m_model(model) {
  setObjectName(Text("EbookForm"));
  setWindowTitle(Text(kEbookCaption));
  setFixedSize(640, 400);
  auto *intro = new QLabel(Text("Please specify basic information about your eBook.\nAll fields are optional except for the "
                                "\"Book title\"."),
                           this);
  intro->setGeometry(10, 8, 620, 34);
  // The tables here, values and m_edits share one index, and TakeTexts and ShowFormError rely on
  // it too: 0 is the title, 9 the date. A new field has to take the same position in all of them.
  static constexpr const char *kCaptions[] = {"Book &title:", "&Author:",   "&Subject:", "&Description:", "&Publisher:",
                                              "Ide&ntifier:", "&Coverage:", "&Rights:",  "Pr&ice:",       "Publication dat&e:"};
  static constexpr const char *kNames[] = {"TitleEdt", "AuthorEdt",   "SubjectEdt", "DescEdt",  "PubEdt",
                                           "IdEdt",    "CoverageEdt", "RightsEdt",  "PriceEdt", "DateEdt"};
  static constexpr const char *kHints[] = {"", "", "", "", "", "A unique identifier for the book, such as an ISBN",
                                           "Scope of the publication", "A statement about rights", "Example: USD 2.99",
                                           "Date as YYYY, YYYY-MM, or YYYY-MM-DD.\n\nExamples:\n1995\n2002-05\n2012-07-31"};
  const std::array<std::u16string *, 10> values = {
      &model.options.title,     &model.options.author,     &model.options.subject, &model.options.description,
      &model.options.publisher, &model.options.identifier, &model.options.coverage, &model.options.rights,
      &model.options.price,     &model.options.date};
  for (size_t i = 0; i < m_edits.size(); ++i) {
    const int top = 48 + static_cast<int>(i) * 27;
    auto *edit = new QLineEdit(Text(*values[i]), this);
    edit->setObjectName(Text(kNames[i]));
    edit->setGeometry(130, top, 190, 22);
    if (*kHints[i]) edit->setToolTip(Text(kHints[i]));
    auto *label = new QLabel(Text(kCaptions[i]), this);
    label->setGeometry(10, top + 2, 118, 20);
    label->setBuddy(edit);
    if (i == 0) {
      QFont bold = label->font();
      bold.setBold(true);
      label->setFont(bold);
    }
    m_edits[i] = edit;
  }

  auto *coverLabel = new QLabel(Text("Co&ver image:"), this);
  coverLabel->setGeometry(340, 48, 200, 20);
  m_coverBox = new QComboBox(this);
  m_coverBox->setObjectName(Text("CoverCmbBx"));
  m_coverBox->setGeometry(340, 70, 110, kItemHeight + 8);
  m_coverBox->setIconSize(QSize(kItemHeight, kItemHeight));
  coverLabel->setBuddy(m_coverBox);
  FillCovers();
  // activated comes from the user's choice, not from setCurrentIndex, so FillCovers can set the
  // index without ending up in ControlChange. It also comes when the current item is picked again.
  connect(m_coverBox, &QComboBox::activated, this, [this] { ControlChange(m_coverBox); });

  const TLoadSaveOptions &loadSave = LoadSaveOptions();
  m_marginsBox = new QCheckBox(Text("Save page mar&gins"), this);
  m_marginsBox->setObjectName(Text("MargChkBx"));
  m_marginsBox->setGeometry(340, 160, 180, 22);
  m_marginsBox->setChecked((loadSave.flags & 0x400) != 0);
  m_marginsButton = new QPushButton(Text("Set&up..."), this);
  m_marginsButton->setObjectName(Text("MargSetupBtn"));
  m_marginsButton->setGeometry(530, 160, 100, 24);
  auto *fontsLabel = new QLabel(Text("&Fonts:"), this);
  fontsLabel->setGeometry(340, 194, 60, 20);
  m_fontsBox = new QComboBox(this);
  m_fontsBox->setObjectName(Text("FntCmbBx"));
  m_fontsBox->setGeometry(400, 192, 230, 22);
  m_fontsBox->addItems({Text("Don't save"), Text("Save, but don't embed"), Text("Save and embed")});
  // Clamped to the three items, because ControlChange writes the box's index back to the option.
  m_fontsBox->setCurrentIndex(std::clamp(loadSave.ebookFontSave, 0, 2));
  fontsLabel->setBuddy(m_fontsBox);
  m_exceptionsButton = new QPushButton(Text("E&xceptions..."), this);
  m_exceptionsButton->setObjectName(Text("EmbedExBtn"));
  m_exceptionsButton->setGeometry(520, 220, 110, 24);
  static constexpr const char *kFlagCaptions[] = {"Nu&mber notes continuously", "Enclose note references in curly &brackets",
                                                  "Save manual &lists", "Limit topic file si&ze to 300 KB"};
  static constexpr const char *kFlagNames[] = {"NoteContNumChkBx", "EncloseNoteRefChkBx", "ManLstChkBx", "Limit300ChkBx"};
  // In the order of the captions. The first two come from the load and save flags, the others from
  // two separate words of the general options, and ControlChange writes them back by the same
  // positions.
  const bool flags[] = {(loadSave.flags & 0x800) != 0, (loadSave.flags & 0x1000) != 0,
                        (GeneralOptions().flagsDOff & kGeneralManualLists) != 0,
                        (GeneralOptions().flagsDOn & kGeneralTopicSizeLimit) != 0};
  for (size_t i = 0; i < m_flagBoxes.size(); ++i) {
    m_flagBoxes[i] = new QCheckBox(Text(kFlagCaptions[i]), this);
    m_flagBoxes[i]->setObjectName(Text(kFlagNames[i]));
    m_flagBoxes[i]->setGeometry(340, 256 + static_cast<int>(i) * 26, 290, 22);
    m_flagBoxes[i]->setChecked(flags[i]);
    // Connected after setChecked, which can emit toggled as well: ControlChange reads all four
    // boxes, and the later ones do not exist yet.
    connect(m_flagBoxes[i], &QCheckBox::toggled, this, [this, i] { ControlChange(m_flagBoxes[i]); });
  }
  auto *preview = new QPushButton(Text("Previe&w in eBook Reader..."), this);
  preview->setObjectName(Text("PreviewBtn"));
  preview->setGeometry(10, 330, 200, 26);
  connect(preview, &QPushButton::clicked, this, [this] { Preview(); });
  connect(m_marginsBox, &QCheckBox::toggled, this, [this] { ControlChange(m_marginsBox); });
  connect(m_marginsButton, &QPushButton::clicked, this, [this] { (void)ShowEbookMarginsDialog(this); });
  connect(m_fontsBox, &QComboBox::activated, this, [this] { ControlChange(m_fontsBox); });
  connect(m_exceptionsButton, &QPushButton::clicked, this, [this] { (void)ShowEbookEmbedDialog(this); });
  if (DlgButtons()) {
    if (TDlgButton *ok = DlgButtons()->Button(TDlgButtonKind::Ok)) ok->setText(Text("Save"));
  }
  // Without a sender the cover is left alone; the call brings the "Setup..." and "Exceptions..."
  // buttons in line with the boxes they depend on.
  ControlChange(nullptr);
}

void TEbookForm::FillCovers() {
  m_coverBox->clear();
  for (const TEbookFormModel::TEntry &entry : m_model.Entries()) m_coverBox->addItem(Thumbnail(entry, palette()), {});
  // Items are added in the order of Entries(), so an index in the box is also an index in the
  // model.
  m_coverBox->setCurrentIndex(m_model.Selected());
}

// Whatever the sender, all the options are stored from the widgets again, so the check boxes and
// the font box must exist before the first call. Only the cover needs to know who sent the change.
void TEbookForm::ControlChange(QWidget *sender) {
  TLoadSaveOptions &loadSave = LoadSaveOptions();
  auto setBit = [](uint32_t &word, uint32_t bit, bool on) { word = on ? (word | bit) : (word & ~bit); };
  if (sender == m_coverBox) {
    const int index = m_coverBox->currentIndex();
    if (index == static_cast<int>(m_model.Entries().size()) - 1) {
      // The load entry is a command, so the box first returns to the selected cover. That is what
      // it goes on showing when the file dialog is cancelled or the picture is refused.
      m_coverBox->setCurrentIndex(m_model.Selected());
      LoadCoverFromFile();
    } else {
      m_model.Select(index);
    }
  }
  setBit(loadSave.flags, 0x400, m_marginsBox->isChecked());
  setBit(loadSave.flags, 0x800, m_flagBoxes[0]->isChecked());
  setBit(loadSave.flags, 0x1000, m_flagBoxes[1]->isChecked());
  setBit(GeneralOptions().flagsDOff, kGeneralManualLists, m_flagBoxes[2]->isChecked());
  setBit(GeneralOptions().flagsDOn, kGeneralTopicSizeLimit, m_flagBoxes[3]->isChecked());
  loadSave.ebookFontSave = m_fontsBox->currentIndex();
  m_marginsButton->setEnabled(m_marginsBox->isChecked());
  // Index 2 is "Save and embed"; the exceptions have no use with the other two.
  m_exceptionsButton->setVisible(m_fontsBox->currentIndex() == 2);
}

void TEbookForm::LoadCoverFromFile() {
  const std::optional<platform::TOpenFileChoice> choice = platform::AskOpenFileNames(OpenDialogRequest(TFileDialogKind::OpenPicture));
  if (!choice || choice->paths.empty()) return;
  RememberOpenDialogType(TFileDialogKind::OpenPicture, choice->typeIndex);
  // Loaded once so that a file that is no picture is refused now, with its message, and not when
  // the book is written.
  TShape *picture = LoadPictureShape(m_model.Doc(), choice->paths.front(), kDetectPictureKind, 0);
  if (picture == nullptr) return;
  // The trial shape leaves the document again, and picture must not be used after this. The model
  // is given the path alone.
  m_model.Doc().RemoveShape(picture);
  m_model.AddPictureFile(choice->paths.front());
  FillCovers();
}

void TEbookForm::TakeTexts() {
  const std::array<std::u16string *, 10> values = {
      &m_model.options.title,     &m_model.options.author,     &m_model.options.subject, &m_model.options.description,
      &m_model.options.publisher, &m_model.options.identifier, &m_model.options.coverage, &m_model.options.rights,
      &m_model.options.price,     &m_model.options.date};
  // Trimming turns a title of spaces into an empty one, which Validate then reports as blank.
  for (size_t i = 0; i < values.size(); ++i) *values[i] = m_edits[i]->text().trimmed().toStdU16String();
}

// Returns true when there was an error, after showing its message and moving the focus to the
// field concerned.
bool TEbookForm::ShowFormError(TEbookFormError error) {
  if (error == TEbookFormError::None) return false;
  ShowWarning(m_model.ErrorMessage(error));
  if (error == TEbookFormError::BlankTitle) m_edits[0]->setFocus();
  if (error == TEbookFormError::BadDate) m_edits[9]->setFocus();
  if (error == TEbookFormError::MissingCoverFile) m_coverBox->setFocus();
  return true;
}

bool TEbookForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  // The base class goes first so that setResult(0) below has the last word on the dialog's result
  // when the input is refused.
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  TakeTexts();
  if (ShowFormError(m_model.Validate())) setResult(0);
  return isButton;
}

void TEbookForm::Preview() {
  // Takes and checks the texts just as OK does, so the preview shows what is in the edits now and
  // needs the same valid input.
  TakeTexts();
  if (ShowFormError(m_model.Validate())) return;
  fs::path book;
  // The slot runs inside Qt's event loop, which exceptions must not cross, so a failed write is
  // shown here and the form stays open.
  try {
    book = m_model.WritePreview();
  } catch (const std::exception &error) {
    ::ShowError(error.what());
    return;
  }
  // The temporary book is not deleted here, as the reader runs on its own and may still be loading
  // it.
  if (platform::DesktopLauncher().Open(book.string()) != platform::TLaunchResult::Started)
    ShowInfo("There is no EPUB reader in your system, or there are problems with running it.");
}

TEbookPgMargForm::TEbookPgMargForm(QWidget *owner)
    : TStdDlgForm(owner), m_model(TEbookMarginsModel::FromOptions(QLocale().decimalPoint().front().unicode())) {
  setObjectName(Text("EbookPgMargForm"));
  setWindowTitle(Text("Page margins"));
  setFixedSize(260, 200);
  static constexpr const char *kCaptions[] = {"&Left:", "&Right:", "&Top:", "&Bottom:"};
  static constexpr const char *kNames[] = {"LeftEdt", "RightEdt", "TopEdt", "BottomEdt"};
  // Maps a row to the model's index: row 0 shows margin 2, the top. m_edits is indexed like the
  // model's margins, so the result of InvalidField picks the right edit without this table.
  static constexpr int kOrder[] = {2, 0, 1, 3};  // shown top, left, right, bottom
  for (int row = 0; row < 4; ++row) {
    const auto i = static_cast<size_t>(kOrder[row]);
    m_edits[i] = new QLineEdit(Text(m_model.margins[i]), this);
    m_edits[i]->setObjectName(Text(kNames[i]));
    m_edits[i]->setGeometry(90, 10 + row * 28, 70, 22);
    auto *label = new QLabel(Text(kCaptions[i]), this);
    label->setGeometry(10, 12 + row * 28, 78, 20);
    label->setBuddy(m_edits[i]);
  }
  m_unitBox = new QComboBox(this);
  m_unitBox->setObjectName(Text("UnitCmbBx"));
  m_unitBox->setGeometry(90, 122, 70, 22);
  // The option stores the position in this list, 0 to 5, so another order would change the meaning
  // of settings already saved.
  for (const char *unit : {"%", "in", "cm", "em", "pt", "px"}) m_unitBox->addItem(Text(unit));
  m_unitBox->setCurrentIndex(m_model.unit);
  auto *unitLabel = new QLabel(Text("&Units:"), this);
  unitLabel->setGeometry(10, 124, 78, 20);
  unitLabel->setBuddy(m_unitBox);
}

bool TEbookPgMargForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  // All the fields are read before the check, but the options are not touched until Store, so an
  // invalid number leaves them as they were.
  for (size_t i = 0; i < 4; ++i) m_model.margins[i] = m_edits[i]->text().trimmed().toStdU16String();
  m_model.unit = m_unitBox->currentIndex();
  if (const int invalid = m_model.InvalidField(); invalid >= 0) {
    ShowWarning("The specified number is invalid.");
    m_edits[static_cast<size_t>(invalid)]->setFocus();
    setResult(0);
    return isButton;
  }
  m_model.Store();
  return isButton;
}

TEbookEmbedForm::TEbookEmbedForm(QWidget *owner)
    : TStdDlgForm(owner), m_model(TEbookEmbedModel::FromOptions(InstalledFontNames())) {
  setObjectName(Text("EbookEmbedForm"));
  setWindowTitle(Text("Font Embedding Exceptions"));
  setFixedSize(320, 360);
  auto *label = new QLabel(Text("Check the boxes for the &fonts that should never be embedded in your eBooks:"), this);
  label->setWordWrap(true);
  label->setGeometry(10, 8, 300, 36);
  m_list = new QListWidget(this);
  m_list->setObjectName(Text("LstBx"));
  m_list->setGeometry(10, 48, 300, 260);
  label->setBuddy(m_list);
  // The rows keep the order of fonts and the widget does not sort them, so row i still belongs to
  // checked[i] when OK reads the list back.
  for (size_t i = 0; i < m_model.fonts.size(); ++i) {
    auto *item = new QListWidgetItem(Text(m_model.fonts[i]), m_list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A check box is drawn only for an item that has a check state, so Unchecked is set as well.
    item->setCheckState(m_model.checked[i] ? Qt::Checked : Qt::Unchecked);
  }
}

bool TEbookEmbedForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  for (int i = 0; i < m_list->count(); ++i) m_model.checked[static_cast<size_t>(i)] = m_list->item(i)->checkState() == Qt::Checked;
  m_model.Store();
  return isButton;
}

bool ShowEbookDialog(TEbookFormModel &model, QWidget *owner) {
  return AskDialog(kEbookCaption, [&] {
    TEbookForm form(model, owner);
    return form.exec() == kModalOk;
  });
}

bool ShowEbookMarginsDialog(QWidget *owner) {
  return AskDialog("Page margins", [&] {
    TEbookPgMargForm form(owner);
    return form.exec() == kModalOk;
  });
}

bool ShowEbookEmbedDialog(QWidget *owner) {
  return AskDialog("Font Embedding Exceptions", [&] {
    TEbookEmbedForm form(owner);
    return form.exec() == kModalOk;
  });
}

bool SaveAsEbook(TDoc &doc, QWidget *owner) {
  platform::TSaveFileRequest request;
  request.title = "Save Document As eBook...";
  // replace_extension changes proposed itself: "Report.doc" is offered as "Report.epub".
  fs::path proposed = doc.fileName.empty() ? MakeNewDocName(doc) : doc.fileName;
  request.proposed = proposed.replace_extension(".epub");
  request.types = {{"eBook", ".epub"}};
  const std::optional<platform::TSaveFileChoice> choice = platform::AskSaveFileName(request);
  if (!choice) return false;
  // Cancel puts back the options the dialog set at once.
  const TLoadSaveOptions loadSave = LoadSaveOptions();
  // These are copies, not references, and are taken before the form exists, because its
  // constructor already writes to the options.
  const TGeneralOptions general = GeneralOptions();
  TEbookFormModel model(doc, choice->path, GeneralOptions().userName, Today());
  if (!ShowEbookDialog(model, owner)) {
    // This also undoes what the sub-dialogs stored, even when they were closed with OK.
    LoadSaveOptions() = loadSave;
    GeneralOptions() = general;
    return false;
  }
  try {
    // A failure here is shown and gives false, but the options set in the dialog stay.
    model.Save();
  } catch (const std::exception &error) {
    ::ShowError(FormatFileMessage(kMsgErrorWritingFile, choice->path) + "\r\r" + error.what());
    return false;
  }
  (void)ExportMobiWithKindleGen(choice->path, ProgramFolder, GetProgramFolder(TProgramFolderKind::User));
  // The result of the export just before is dropped, so the book counts as saved whatever came of
  // it.
  return true;
}
