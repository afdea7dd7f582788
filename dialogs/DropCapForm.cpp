/*
 * Edits a drop cap's position, lines, distance and font, and draws the three position pictures.
 * ShowDropCapDialog passes the record through the prompt as text and runs the form on a const view
 * of it, so Cancel changes nothing. In the form the model holds the state: pictures, number fields
 * and font list write into it, and Refresh shows the result in the pictures and number fields.
 * Refresh sets a flag while it writes the fields, because those writes can raise the same change
 * handlers that called it.
 */
#include "dialogs/DropCapForm.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "base/FontManager.h"
#include "base/MeasureUnits.h"
#include "base/ScreenMeasures.h"
#include "controls/ValidCmp.h"
#include "dialogs/DialogPrompt.h"
#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kDropCapHelpTopic = 219500;
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBarGrey = 0xE0E0E0;
constexpr uint32_t kChosenBlue = 0xFF0000;  // BGR: blue
constexpr uint32_t kLetterColor = 0x000000;
constexpr int kLetterGap = 3;

QString Text(const char* text) { return QString::fromUtf8(text); }

const char* const kPositionLabels[] = {"&None", "&Dropped", "In &margin"};
const char* const kPositionNames[] = {"NonePicture", "DroppedPicture", "MarginPicture"};

// One position picture: a square that takes the focus, chooses its position when entered or
// clicked and is OK when double-clicked.
class TPositionPicture final : public QFrame {
 public:
  TPositionPicture(TDropCapForm& form, TDropCapPosition position, QWidget* parent)
      : QFrame(parent), m_form(form), m_position(position) {
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    platform::TBitmap picture;
    if (!picture.SetSize(width(), height(), platform::TPixelFormat::Bits24)) return;
    // The chosen state is read from the model at paint time, so an update of the three pictures is
    // enough to move the frame.
    PaintDropCapPicture(picture, m_position, m_form.Model().Position() == static_cast<uint8_t>(m_position));
    QPainter painter(this);
    painter.drawImage(0, 0, platform::BitmapImageView(picture));
  }
  void focusInEvent(QFocusEvent* event) override {
    QFrame::focusInEvent(event);
    // Tabbing here or pressing the label's shortcut is enough to choose, as both end in a focus
    // event.
    m_form.ChoosePosition(m_position);
  }
  void mousePressEvent(QMouseEvent*) override {
    setFocus();
    // A picture that already has the focus gets no focus event, so the click chooses by itself as
    // well.
    m_form.ChoosePosition(m_position);
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    m_form.ChoosePosition(m_position);
    m_form.ButtonClicked(TDlgButtonKind::Ok);
  }

 private:
  TDropCapForm& m_form;
  TDropCapPosition m_position;
};

std::vector<std::u16string> InstalledFontNames() {
  std::vector<std::u16string> names;
  for (const TRegFont* font : FontManager().FillFontNames()) names.push_back(font->Name);
  return names;
}

}  // namespace

void PaintDropCapPicture(platform::TBitmap& picture, TDropCapPosition position, bool chosen) {
  const int h = std::min(picture.Width(), picture.Height());
  if (h <= 0) return;
  platform::TPainterCanvas canvas(picture);
  canvas.FillRect({0, 0, picture.Width(), picture.Height()}, kWhite);
  // Five bars and four gaps of one bar's height make nine units, centred by the inset: a side of
  // 62 gives bars of 5, an inset of 8 and tops at 8, 18, 28, 38 and 48.
  const int bar = h / 11;
  const int inset = (h - 9 * bar) / 2;
  platform::TCanvasFont font;
  font.face.family = u"Times New Roman";
  font.face.bold = true;
  // At a side of 62 the font is 10 pixels for None and 37 for the other two positions.
  font.face.pixelSize = position == TDropCapPosition::None ? h / 6 : 11 * h / 18;
  font.color = kLetterColor;
  canvas.SetFont(font);
  canvas.SetTextBackground(false, kWhite);
  // Measured only after SetFont, since the width depends on the face and size just chosen.
  const int letterWidth = canvas.TextExtent(u"A").width;
  // Dropped moves the top three bars to the right of the letter and leaves two at full width below
  // it; in the margin all five move; with None the letter lies over the bars.
  const int barsBeside = position == TDropCapPosition::Dropped ? 3 : position == TDropCapPosition::InMargin ? 5 : 0;
  for (int i = 0; i < 5; ++i) {
    const int top = inset + i * 2 * bar;
    const int left = i < barsBeside ? inset + letterWidth + kLetterGap : inset;
    canvas.FillRect({left, top, h - inset, top + bar}, kBarGrey);
  }
  const int letterTop = position == TDropCapPosition::None ? inset + inset / 3 : inset;
  canvas.TextOut(inset, letterTop, u"A");
  if (chosen) {
    canvas.FrameRect({0, 0, picture.Width(), picture.Height()}, kChosenBlue);
    canvas.FrameRect({1, 1, picture.Width() - 1, picture.Height() - 1}, kChosenBlue);
  }
}

bool ShowDropCapDialog(TDropCapRecordBytes& record, std::u16string& fontName) {
  const std::optional<std::string> answer =
      AskDialogRecord("Drop Cap", DropCapRecordText(record), [&]() -> std::optional<std::string> {
        TDropCapForm form(record, fontName, InstalledFontNames());
        if (form.exec() != kModalOk) return std::nullopt;
        // The font name travels beside the record's text, so it is handed over here; an answer
        // given without running the form leaves it as it was.
        fontName = form.Model().FontName();
        return DropCapRecordText(form.Model().Record());
      });
  if (!answer) return false;
  const TDropCapRecordBytes typed = DropCapRecordFromText(*answer);
  // Only position, lines and distance come back; the rest passes through as received.
  std::copy(typed.begin(), typed.begin() + 4, record.begin());
  return true;
}

TDropCapForm::TDropCapForm(const TDropCapRecordBytes& record, const std::u16string& fontName,
                           std::vector<std::u16string> fonts)
    : m_model(std::make_unique<TDropCapModel>(record, fontName, std::move(fonts))) {
  setObjectName(Text("DropCapForm"));
  setWindowTitle(Text("Drop Cap"));
  SetHelpContext(kDropCapHelpTopic);
  auto* grid = new QGridLayout(this);
  auto* heading = new QHBoxLayout;
  heading->addWidget(new QLabel(Text("Position:"), this));
  auto* separator = new QFrame(this);
  separator->setFrameShape(QFrame::HLine);
  heading->addWidget(separator, 1);
  grid->addLayout(heading, 0, 0, 1, 2);
  const int side = ScaleToUIFont(62);
  auto* positions = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    auto* picture = new TPositionPicture(*this, static_cast<TDropCapPosition>(i), this);
    picture->setObjectName(Text(kPositionNames[i]));
    picture->setFixedSize(side, side);
    m_pictures[static_cast<size_t>(i)] = picture;
    auto* label = new QLabel(Text(kPositionLabels[i]), this);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setBuddy(picture);
    auto* position = new QVBoxLayout;
    position->addWidget(picture, 0, Qt::AlignHCenter);
    position->addWidget(label);
    positions->addLayout(position);
  }
  grid->addLayout(positions, 1, 0, 1, 2);
  grid->setRowMinimumHeight(2, 8);
  const auto makeField = [this, grid](const char* name, const char* caption, int row) {
    auto* label = new QLabel(Text(caption), this);
    auto* edit = new TUpDownEdit(this);
    edit->setObjectName(Text(name));
    edit->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00.00 cm")) + 12);
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    auto* field = new QHBoxLayout;
    AddUpDownField(*field, edit);
    field->addStretch(1);
    grid->addLayout(field, row, 1);
    return edit;
  };
  m_lineEdt = makeField("LineEdt", "&Lines to drop:", 3);
  m_lineEdt->SetSepDigits(0);
  m_lineEdt->Min = 1;
  m_lineEdt->Max = kMaxDropCapLines;
  m_lineEdt->Increment = 1;
  m_distEdt = makeField("DistEdt", "Dis&tance from text:", 4);
  m_distEdt->SetUnitTail();
  // The field counts in the user's unit, so the twip limits are converted; the step of 72 twips is
  // a twentieth of an inch.
  m_distEdt->Min = 0;
  m_distEdt->Max = TwipsToUnits(kMaxDropCapDistance);
  m_distEdt->Increment = TwipsToUnits(72);
  auto* fontLbl = new QLabel(Text("&Font:"), this);
  m_fntBx = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_fntBx->setObjectName(Text("FntBx"));
  fontLbl->setBuddy(m_fntBx);
  grid->addWidget(fontLbl, 5, 0);
  grid->addWidget(m_fntBx, 5, 1);
  grid->setRowStretch(6, 1);
  grid->setRowMinimumHeight(7, DlgButtons()->ReservedHeight());
  grid->setSizeConstraint(QLayout::SetFixedSize);
  for (size_t i = 0; i < m_model->FontEntries().size(); ++i)
    m_fntBx->AddItem(QString::fromStdU16String(m_model->FontEntries()[i]).toStdString(), static_cast<int64_t>(i));
  m_fntBx->SetItemIndexSilently(m_model->FontIndex());
  m_fntBx->OnConfirm = [this](platform::ui::TComboBox& box) { m_model->SetFontIndex(box.ItemIndex()); };
  m_lineEdt->OnValChange = [this](TValEdit& edit) {
    // Writes made by Refresh are ignored, and invalid text leaves the model at its last accepted
    // value.
    if (m_refreshing || !edit.IsValid()) return;
    m_model->SetLines(edit.Value());
    // The sender is passed on so that the text being typed is not rewritten under the caret.
    Refresh(&edit);
  };
  m_distEdt->OnValChange = [this](TValEdit& edit) {
    if (m_refreshing || !edit.IsValid()) return;
    m_model->SetDistance(edit.GetTwips());
    Refresh(&edit);
  };
  // The number fields have no values yet; this first pass fills them and sets whether they and the
  // font list are enabled.
  Refresh();
}

TDropCapForm::~TDropCapForm() = default;

void TDropCapForm::ChoosePosition(TDropCapPosition position) {
  // The position is stored first, because Refresh then reads the fields' values and their enabled
  // state back from the model.
  m_model->SetPosition(position);
  Refresh();
}

void TDropCapForm::Refresh(const QWidget* sender) {
  m_refreshing = true;
  for (QWidget* picture : m_pictures) picture->update();
  if (sender != m_lineEdt) {
    const std::optional<int32_t> lines = m_model->Lines();
    // A missing value in the model shows as a blank field, which is different from zero.
    m_lineEdt->SetBlank(!lines);
    if (lines) m_lineEdt->SetValue(*lines);
  }
  if (sender != m_distEdt) {
    const std::optional<int32_t> distance = m_model->Distance();
    m_distEdt->SetBlank(!distance);
    if (distance) m_distEdt->SetTwips(*distance);
  }
  const bool enabled = m_model->FieldsEnabled();
  m_lineEdt->setEnabled(enabled);
  m_distEdt->setEnabled(enabled);
  m_fntBx->setEnabled(enabled);
  m_refreshing = false;
}

bool TDropCapForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  // Follows the base call so that its result can be replaced: a field that is neither valid nor
  // blank sets the result to kModalNone, which refuses the OK. The first failing field stops the
  // check, so the second is not validated in the same click.
  if (button == TDlgButtonKind::Ok && (!m_lineEdt->ValidateOrBlank() || !m_distEdt->ValidateOrBlank()))
    setResult(kModalNone);
  return isButton;
}
