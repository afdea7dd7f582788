/*
 * Builds the window for saving a document as a web page and keeps it in step with the
 * TSaveAsWebDialog model it is given. The folder choice, colour and picture go into the model as
 * soon as they change, and ShowBackground then redraws what depends on the background. The three
 * text fields have no change handler: ValidatePage copies them over when Save or the browser
 * preview is pressed. RunSaveAsWebForm runs the window modally and turns its result into a prompt
 * answer, and InstallSaveAsWebWindow registers that function.
 */
#include "dialogs/SaveAsWebForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "base/DlgButtons.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "platform/QtBitmap.h"
#include "platform/SystemColors.h"

namespace {

constexpr int kHelpTopic = 3100;
constexpr int kPreviewWidth = 140;
constexpr int kPreviewHeight = 110;

QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

TSaveAsWebForm::TSaveAsWebForm(TSaveAsWebDialog& dialog, QWidget* owner)
    : TStdDlgForm(owner, TDlgButtons::kOkCancel), m_dialog(dialog) {
  setObjectName(Text("SaveAsWebForm"));
  setWindowTitle(Text(kSaveAsWebCaption));
  SetHelpContext(kHelpTopic);
  auto* grid = new QGridLayout(this);
  // Adds a labelled edit in the given grid row, filled from the model. The buddy link makes the
  // caption's Alt shortcut focus the edit.
  const auto addEdit = [this, grid](const char* name, const char* caption, const std::u16string& text, int row) {
    auto* edit = new QLineEdit(QString::fromStdU16String(text), this);
    edit->setObjectName(Text(name));
    auto* label = new QLabel(Text(caption), this);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
  };
  m_title = addEdit("TitleEdt", "&Title:", dialog.title, 0);
  m_keywords = addEdit("KeywordsEdt", "&Keywords:", dialog.keywords, 1);
  m_author = addEdit("AuthorEdt", "&Author:", dialog.author, 2);
  m_separateFolder = new QCheckBox(Text("Store pictures in a &separate folder"), this);
  m_separateFolder->setObjectName(Text("SepFldrChkBx"));
  m_separateFolder->setChecked(dialog.SeparateFolder());
  grid->addWidget(m_separateFolder, 3, 0, 1, 2);

  auto* background = new QGroupBox(Text("Background"), this);
  auto* inner = new QGridLayout(background);
  m_color = new TColorPalComboBox(background);
  m_color->setObjectName(Text("BkColorCmbBx"));
  // Special slot 0 of the palette offers "no background" as a choice. Its swatch is painted in the
  // system window colour, not in kNoBackgroundColor itself.
  m_color->Palette().SpecialColor[0] = kNoBackgroundColor;
  m_color->Palette().SpecialCaption[0] = kNoBackgroundText;
  m_color->Palette().SpecialSwatch[0] = platform::SystemColor(platform::TSystemColor::Window);
  // OnChange is assigned further down, so setting the opening colour cannot write back into the
  // model.
  m_color->SetColor(dialog.BackgroundColor());
  auto* colorLabel = new QLabel(Text("&Color:"), background);
  colorLabel->setBuddy(m_color);
  m_picture = new QLineEdit(background);
  m_picture->setObjectName(Text("PictEdit"));
  m_picture->setReadOnly(true);
  auto* pictureLabel = new QLabel(Text("&Picture:"), background);
  pictureLabel->setBuddy(m_picture);
  auto* browse = new QPushButton(Text("&Browse..."), background);
  browse->setObjectName(Text("BrowseBtn"));
  m_clearPicture = new QPushButton(Text("Cl&ear"), background);
  m_clearPicture->setObjectName(Text("ClearPictBtn"));
  m_preview = new QLabel(background);
  m_preview->setObjectName(Text("BkPreviewImage"));
  m_preview->setFixedSize(kPreviewWidth, kPreviewHeight);
  inner->addWidget(colorLabel, 0, 0);
  inner->addWidget(m_color, 0, 1);
  inner->addWidget(pictureLabel, 1, 0);
  inner->addWidget(m_picture, 1, 1, 1, 2);
  inner->addWidget(browse, 2, 1);
  inner->addWidget(m_clearPicture, 2, 2);
  inner->addWidget(new QLabel(Text("Preview:"), background), 0, 3);
  inner->addWidget(m_preview, 1, 3, 3, 1);
  grid->addWidget(background, 4, 0, 1, 2);

  auto* pagePreview = new QPushButton(Text("Preview in Bro&wser..."), this);
  pagePreview->setObjectName(Text("PagePreviewBtn"));
  grid->addWidget(pagePreview, 5, 0, 1, 2, Qt::AlignLeft);
  // Row 6 holds no widget. Its minimum height keeps room for the dialog buttons, which are not
  // part of this grid.
  grid->setRowMinimumHeight(6, DlgButtons()->ReservedHeight());
  TDlgButton* save = DlgButtons()->Button(TDlgButtonKind::Ok);
  save->setText(Text("Save"));
  save->setObjectName(Text("SaveBtn"));
  DlgButtons()->Button(TDlgButtonKind::Cancel)->setObjectName(Text("CancelBtn"));

  // clicked comes from the user's action and not from setChecked, so the opening state set above
  // is not reported as a change.
  connect(m_separateFolder, &QCheckBox::clicked, this, [this](bool on) { m_dialog.SetSeparateFolder(on); });
  m_color->OnChange = [this] {
    m_dialog.SetBackgroundColor(m_color->Color());
    ShowBackground();
  };
  connect(browse, &QPushButton::clicked, this, [this] { BrowseBtnClick(); });
  connect(m_clearPicture, &QPushButton::clicked, this, [this] { ClearPictBtnClick(); });
  connect(pagePreview, &QPushButton::clicked, this, [this] { PagePreviewBtnClick(); });
  // Fills the picture field, the state of Clear and the preview for the first time; until here
  // they are empty.
  ShowBackground();
}

void TSaveAsWebForm::ShowBackground() {
  m_picture->setText(QString::fromStdU16String(m_dialog.PictureText()));
  m_clearPicture->setEnabled(m_dialog.CanClearPicture());
  const platform::TBitmap preview = m_dialog.DrawPreview(kPreviewWidth, kPreviewHeight);
  // copy() gives the image its own pixels, because the bitmap is a local that is gone when this
  // method returns.
  m_preview->setPixmap(QPixmap::fromImage(platform::BitmapImageView(preview).copy()));
}

void TSaveAsWebForm::BrowseBtnClick() {
  // False means the background did not change, so the fields and the preview are left as they are.
  if (m_dialog.BrowsePicture()) ShowBackground();
}

void TSaveAsWebForm::ClearPictBtnClick() {
  m_dialog.ClearPicture();
  ShowBackground();
}

// The only way the three texts get back into the model. After a browser preview they stay there
// even if the user then cancels, so a caller that wants the old ones must restore them.
void TSaveAsWebForm::TakeTexts() {
  m_dialog.title = m_title->text().toStdU16String();
  m_dialog.keywords = m_keywords->text().toStdU16String();
  m_dialog.author = m_author->text().toStdU16String();
}

bool TSaveAsWebForm::ValidatePage() {
  // The texts are taken before the check, so they reach the model even when the check fails.
  TakeTexts();
  if (m_dialog.Validate()) return true;
  m_picture->setFocus();
  return false;
}

void TSaveAsWebForm::PagePreviewBtnClick() {
  // Goes through the same check as Save, so the browser page is made from the texts as typed now
  // and not from those of the opening.
  if (ValidatePage()) (void)m_dialog.PreviewInBrowser();
}

bool TSaveAsWebForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
  // Must come after the base call, so that a failed check has the last word and the result is not
  // left at OK. The return value still only says what the base class made of the button.
  if (button == TDlgButtonKind::Ok && !ValidatePage()) setResult(kModalNone);
  return dialogButton;
}

platform::TPromptAnswer RunSaveAsWebForm(TSaveAsWebDialog& dialog) {
  TSaveAsWebForm form(dialog, QApplication::activeWindow());
  platform::TPromptAnswer answer;
  // Every result other than kModalOk counts as Cancel, which includes closing the window without a
  // button.
  answer.choice = form.exec() == kModalOk ? 0 : 1;
  return answer;
}

void InstallSaveAsWebWindow() { SetSaveAsWebWindow(RunSaveAsWebForm); }
