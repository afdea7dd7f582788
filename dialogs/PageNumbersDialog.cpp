/*
 * Asks where page numbers go and shows the choice on a small page picture. The choice is three
 * bytes that pass through the prompt as text, so an answer from the form and one supplied as text
 * are parsed and range-checked alike. In the form, a change to a control runs ControlChange, which
 * copies the controls into the model and redraws the preview from it. The format button runs a
 * separate command whose change takes effect at once, whatever button closes this dialog.
 */
#include "dialogs/PageNumbersDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>
#include <charconv>

#include "commands/Command.h"
#include "commands/SectionCommands.h"
#include "dialogs/DialogPrompt.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "document/ops/UndoHistory.h"
#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kPageNumbersHelpTopic = 21000;
constexpr uint8_t kPositionCount = 2;
constexpr uint8_t kAlignmentCount = 5;
// Both the fill behind the preview and the background passed to the page painter, so the two
// blend.
constexpr uint32_t kButtonFace = 0xF0F0F0;

QString Text(const char* text) { return QString::fromUtf8(text); }

// Without an active document the preview falls back to default page settings.
TPageSettings ActivePageSettings() {
  TDoc* doc = DocShell().ActiveDocument();
  if (doc == nullptr) return {};
  return doc->PageSectionOfPar(doc->caret.paragraph).pageSettings;
}

}  // namespace

std::string PageNumberChoiceText(const TPageNumberBytes& choice) {
  return std::to_string(choice[0]) + "," + std::to_string(choice[1]) + "," + std::to_string(choice[2]);
}

// Reads exactly three numbers parted by single commas: "1,2,0" gives bottom, right, not on the
// first page. "1,2" fails for want of a second comma, "1,2,0," for the text left over, and "1,
// 2,0" because from_chars skips no blanks.
std::optional<TPageNumberBytes> PageNumberChoiceFromText(const std::string& text) {
  TPageNumberBytes choice{};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (size_t i = 0; i < choice.size(); ++i) {
    unsigned value = 0;
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc()) return std::nullopt;
    choice[i] = static_cast<uint8_t>(value);
    at = next;
    if (i + 1 < choice.size()) {
      if (at == end || *at != ',') return std::nullopt;
      ++at;
    }
  }
  // Position must be 0 or 1, alignment 0 to 4 and the flag 0 or 1, so "1,5,0" is refused. The form
  // uses these values as row indexes.
  if (at != end || choice[0] >= kPositionCount || choice[1] >= kAlignmentCount || choice[2] > 1) return std::nullopt;
  return choice;
}

TPageNumbersModel::TPageNumbersModel(const TPageNumberBytes& choice, const TPageSettings& page)
    : m_choice(choice), m_page(page) {}

// Each call rewrites the one mark, so an earlier preview follows the newer choice, and no preview
// may be used after the model is gone.
TPagePreview TPageNumbersModel::Preview(uint32_t background) {
  TPagePreview preview;
  preview.page = m_page;
  preview.background = background;
  // The mark lives in the model, so the preview may point at it.
  m_mark.position = m_choice[0] == 0 ? TPageNumberPosition::Top : TPageNumberPosition::Bottom;
  m_mark.alignment = static_cast<TPageNumberAlignment>(m_choice[1]);
  preview.pageNumbers = &m_mark;
  return preview;
}

std::vector<TPageNumberAlignment> TPageNumbersModel::PreviewSides() const {
  const auto alignment = static_cast<TPageNumberAlignment>(m_choice[1]);
  // Just the value 1 counts as facing pages; with any other the list has a single entry.
  if (m_page.mirrorMargins != 1) return {PageNumberSide(alignment, false)};
  return {PageNumberSide(alignment, false), PageNumberSide(alignment, true)};
}

// The model works on its own copy, so choice stays untouched until the answer has been parsed. A
// cancelled dialog and an unreadable answer both return false.
bool ShowPageNumbersDialog(TPageNumberBytes& choice) {
  const std::optional<std::string> answer =
      AskDialogRecord("Insert Page Numbers", PageNumberChoiceText(choice), [&choice]() -> std::optional<std::string> {
        TPageNumbersModel model(choice, ActivePageSettings());
        TPageNumForm form(model);
        if (form.exec() != kModalOk) return std::nullopt;
        return PageNumberChoiceText(model.Choice());
      });
  const std::optional<TPageNumberBytes> chosen = answer ? PageNumberChoiceFromText(*answer) : std::nullopt;
  if (!chosen) return false;
  choice = *chosen;
  return true;
}

void InstallPageNumbersDialog() { SetPageNumbersDialog(ShowPageNumbersDialog); }

TPageNumForm::TPageNumForm(TPageNumbersModel& model) : m_model(model) {
  setWindowTitle(Text("Insert Page Numbers"));
  SetHelpContext(kPageNumbersHelpTopic);
  setFixedSize(385, 158 + 30);
  auto* positionLbl = new QLabel(Text("&Position:"), this);
  positionLbl->setGeometry(8, 8, 160, 16);
  m_position = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_position->setObjectName(Text("PosCmbBx"));
  m_position->setGeometry(8, 26, 200, 22);
  m_position->AddItem("Top of page (Header)", 0);
  m_position->AddItem("Bottom of page (Footer)", 1);
  positionLbl->setBuddy(m_position);
  auto* alignmentLbl = new QLabel(Text("&Alignment:"), this);
  alignmentLbl->setGeometry(8, 56, 160, 16);
  m_alignment = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_alignment->setObjectName(Text("AlignCmbBx"));
  m_alignment->setGeometry(8, 74, 200, 22);
  // The choice is taken from the row index, not from the second argument, which is 0 for all five.
  // The captions must therefore stay in the order of the alignment codes 0 to 4.
  for (const char* caption : {"Left", "Center", "Right", "Inside", "Outside"}) m_alignment->AddItem(caption, 0);
  alignmentLbl->setBuddy(m_alignment);
  m_firstPage = new QCheckBox(Text("&Show number on first page"), this);
  m_firstPage->setObjectName(Text("FirstPageChkBx"));
  m_firstPage->setGeometry(8, 104, 200, 20);
  m_format = new QPushButton(Text("&Format..."), this);
  m_format->setObjectName(Text("FmtBtn"));
  m_format->setGeometry(8, 130, 80, 24);
  // The format dialog is a command of its own; the button follows whether it can run.
  TCommandManager& manager = CommandManager();
  // Asked once, while the form is built; the button keeps this state as long as the form is open.
  const bool formatEnabled = manager.IsEnabled(kCommandPageNumberFormat);
  m_format->setEnabled(formatEnabled);
  if (!formatEnabled) m_format->setToolTip(QString::fromStdString(manager.GetDisabledHint()));
  connect(m_format, &QPushButton::clicked, this, [this] { FmtBtnClick(); });
  auto* group = new QGroupBox(Text("Preview"), this);
  group->setObjectName(Text("PreviewGrpBx"));
  group->setGeometry(220, 4, 157, 150);
  m_preview = new QLabel(group);
  m_preview->setObjectName(Text("PreviewImg"));
  m_preview->setGeometry(8, 18, 141, 124);

  // The controls get their starting values before the signals are connected. Otherwise the first
  // one set would run ControlChange, which would overwrite the model's choice with controls not
  // yet filled. The call at the end draws the first preview.
  m_position->SetItemIndexSilently(m_model.Choice()[0]);
  m_alignment->SetItemIndexSilently(m_model.Choice()[1]);
  m_firstPage->setChecked(m_model.Choice()[2] != 0);
  connect(m_position, &QComboBox::currentIndexChanged, this, [this] { ControlChange(); });
  connect(m_alignment, &QComboBox::currentIndexChanged, this, [this] { ControlChange(); });
  connect(m_firstPage, &QCheckBox::toggled, this, [this] { ControlChange(); });
  ControlChange();
}

// Rebuilds all three bytes whichever control changed: bottom, outside and a checked box give 1, 4,
// 1. A negative index, meaning no selected row, is raised to 0, since -1 would turn into 255 as a
// byte.
void TPageNumForm::ControlChange() {
  TPageNumberBytes& choice = m_model.Choice();
  choice[0] = static_cast<uint8_t>(std::max(m_position->ItemIndex(), 0));
  choice[1] = static_cast<uint8_t>(std::max(m_alignment->ItemIndex(), 0));
  choice[2] = m_firstPage->isChecked() ? 1 : 0;
  RefreshPreview();
}

// Tells whether the command changed anything by comparing the newest operation's id before and
// after it. Equal ids mean nothing was applied and leave the caption as it was. Without a document
// nothing counts as applied.
void TPageNumForm::FmtBtnClick() {
  TDoc* doc = DocShell().ActiveDocument();
  // A change the command applied is the newest operation of the undo history.
  const uint32_t before = doc ? doc->History().LastOperationId() : 0;
  ExecuteCommand(kCommandPageNumberFormat);
  m_model.FormatRan(doc && doc->History().LastOperationId() != before);
  // The model remembers an applied change, so a later run that changes nothing does not bring
  // "Cancel" back.
  if (TDlgButton* cancel = DlgButtons()->Button(TDlgButtonKind::Cancel)) cancel->setText(Text(m_model.CancelCaption()));
}

// Draws the page into a bitmap taller than the label and shows the part below the top 10 rows.
// With the label at 141 by 124 the bitmap is 141 by 134, and rows 10 to 133 fill the label
// exactly.
void TPageNumForm::RefreshPreview() {
  // The picture's rectangle reaches 10 pixels up into the group's heading.
  const QSize size = m_preview->size() + QSize(0, 10);
  platform::TBitmap picture;
  // If the bitmap cannot be sized, the label keeps its previous picture.
  if (!picture.SetSize(size.width(), size.height(), platform::TPixelFormat::Bits32)) return;
  {
    // The inner block ends the canvas before the bitmap's pixels are read below.
    platform::TPainterCanvas canvas(picture);
    canvas.FillRect({0, 0, size.width(), size.height()}, kButtonFace);
    PaintPagePreview(canvas, {0, 0, size.width(), size.height()}, m_model.Preview(kButtonFace));
  }
  // Copying gives the image pixels of its own, so the pixmap does not depend on the local bitmap.
  m_preview->setPixmap(QPixmap::fromImage(platform::BitmapImageView(picture).copy(0, 10, size.width(), size.height() - 10)));
}
