/*
 * Builds the "File Conversion" dialog from a TTextConvModel and keeps the two in step. A choice in
 * either list goes to the model by its row index, and a new encoding also redraws the preview from
 * the model's text. The form holds the model by reference, so the model has to outlive it.
 * InstallTextConversionForm registers a function that runs the dialog modally and turns the
 * model's state into a prompt answer.
 */
#include "dialogs/TextConvForm.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "base/FontManager.h"
#include "formats/text/TextEncodings.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"

namespace {

constexpr int kClientWidth = 500;
constexpr int kClientHeight = 370;

}  // namespace

TTextConvForm::TTextConvForm(TTextConvModel& model, int32_t previewFont, QWidget* owner)
    : TStdDlgForm(owner), m_model(model) {
  setObjectName(QStringLiteral("TextConvForm"));
  setWindowTitle(QString::fromUtf8(kTextConversionCaption.data(), static_cast<qsizetype>(kTextConversionCaption.size())));
  setFixedSize(kClientWidth, kClientHeight);
  const bool saving = model.Mode() == TTextConversionMode::Save;
  const std::string_view caption = TextConversionPromptText(model.Mode());
  auto* mainLabel = new QLabel(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())), this);
  mainLabel->setGeometry(8, 8, 300, 16);
  m_encodings = new platform::ui::TListBox(this);
  m_encodings->setObjectName(QStringLiteral("LstBx"));
  m_encodings->setGeometry(8, 26, 300, 110);
  // The row number is cast to TTextEncoding later, so the names must stand in the order of that
  // enum.
  for (const char* name : TextEncodingNames) m_encodings->AddItem(name);
  // The selection is set before currentRowChanged is connected, so it does not reach the model;
  // ShowPreview at the end of the constructor fills the box the first time.
  m_encodings->SetItemIndex(model.EncodingIndex());
  mainLabel->setBuddy(m_encodings);
  // When opening a file this part is skipped and m_lineEnds stays null, so LineEndBox() may return
  // null.
  if (saving) {
    auto* lineEndLabel = new QLabel(QStringLiteral("&End lines with:"), this);
    lineEndLabel->setGeometry(320, 8, 170, 16);
    m_lineEnds = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
    m_lineEnds->setObjectName(QStringLiteral("CRLFCmbBx"));
    m_lineEnds->setGeometry(320, 26, 170, 22);
    for (const char* name : LineEndStyleNames) m_lineEnds->AddItem(name, 0);
    m_lineEnds->SetItemIndexSilently(model.LineEndIndex());
    lineEndLabel->setBuddy(m_lineEnds);
    connect(m_lineEnds, &QComboBox::currentIndexChanged, this, [this](int index) { m_model.ChooseLineEnds(index); });
  }
  auto* previewLabel = new QLabel(QStringLiteral("Pre&view:"), this);
  previewLabel->setGeometry(8, 142, 200, 16);
  m_preview = new QPlainTextEdit(this);
  m_preview->setObjectName(QStringLiteral("PreviewMemo"));
  m_preview->setReadOnly(true);
  m_preview->setGeometry(8, 160, kClientWidth - 16, kClientHeight - 200);
  // Just the family is taken from the font; the size stays that of the box, and an unknown handle
  // leaves its face as it was.
  if (const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(previewFont))) {
    QFont face = m_preview->font();
    face.setFamily(QString::fromStdU16String(font->Name));
    m_preview->setFont(face);
  }
  previewLabel->setBuddy(m_preview);
  connect(m_encodings, &QListWidget::currentRowChanged, this, [this](int row) {
    m_model.ChooseEncoding(row);
    ShowPreview();
  });
  m_encodings->OnDblClick = [this](platform::ui::TListBox&) { ButtonClicked(TDlgButtonKind::Ok); };
  ShowPreview();
  m_encodings->setFocus();
}

void TTextConvForm::ShowPreview() {
  // Line breaks as the plain-text box shows them.
  QString text = QString::fromStdU16String(m_model.Preview());
  // The model ends lines with CR LF; a single LF gives one break per line here.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  m_preview->setPlainText(text);
}

void InstallTextConversionForm() {
  SetTextConversionWindow([](const TTextConversionRecord& record) {
    TTextConvModel model(record);
    TTextConvForm form(model, record.previewFont);
    platform::TPromptAnswer answer;
    // Choice 0 is OK and 1 any other way of closing. The value is filled in both cases, so a
    // caller must look at the choice first.
    answer.choice = form.exec() == kModalOk ? 0 : 1;
    answer.value = model.AnswerValue();
    return answer;
  });
}
