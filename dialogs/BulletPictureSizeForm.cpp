/*
 * Lets the user choose whether a list level's bullet picture follows the font size or has a fixed
 * size, with a live preview. The radio buttons and the size box feed ChosenSize, which the preview
 * asks again at every paint and which the Show function stores in the level after OK. Sizes in the
 * level are half-points and the box shows points, while kUnsetProp means variable.
 */
#include "dialogs/BulletPictureSizeForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <functional>

#include "base/DlgButtons.h"
#include "base/FormatProps.h"
#include "base/ScreenMeasures.h"
#include "controls/ValidCmp.h"
#include "dialogs/ListFormModel.h"
#include "document/model/AutoList.h"
#include "document/model/Shape.h"
#include "platform/SystemColors.h"
#include "platform/ui/CustomControl.h"

namespace {

constexpr int kHelpTopic = 15010;
constexpr int32_t kMinPoints = 2;
constexpr int32_t kMaxPoints = 2000;

// The level's label alone, at the size the dialog shows.
class TBulletPreview final : public platform::ui::TCustomControl {
 public:
  TBulletPreview(QWidget* parent, TAutoList& list, int32_t levelIndex, TDoc& doc, const TGenerateListPreviewOptions& options,
                 uint32_t flags, std::function<int32_t()> size)
      : TCustomControl(parent), m_list(list), m_levelIndex(levelIndex), m_doc(doc), m_options(options), m_flags(flags),
        m_size(std::move(size)) {
    setFixedSize(ScaleToUIFont(195), ScaleToUIFont(105));
  }

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) override {
    const platform::TRect rect{0, 0, width(), height()};
    // DrawListPreview takes the size from the list itself, so the level is given the chosen size
    // for the drawing and gets its own back right after. The list is thus unchanged between
    // paints, and Cancel has nothing to undo.
    int32_t& levelSize = m_list.EffectiveLevel(m_levelIndex).charProps[cpSize];
    const int32_t kept = levelSize;
    // ChosenSize may read this same field, so it must run while the field still holds the stored
    // size.
    levelSize = m_size();
    DrawListPreview({&m_list}, m_levelIndex, m_doc, platform::SystemColor(platform::TSystemColor::Window), nullptr, m_options,
                    m_flags, 1, rect, canvas);
    levelSize = kept;
    canvas.FrameRect(rect, platform::SystemColor(platform::TSystemColor::ButtonShadow));
  }

 private:
  TAutoList& m_list;
  int32_t m_levelIndex;
  TDoc& m_doc;
  TGenerateListPreviewOptions m_options;
  uint32_t m_flags;
  std::function<int32_t()> m_size;
};

}  // namespace

TBulPicSizeFrm::TBulPicSizeFrm(TAutoList& list, int32_t levelIndex, TDoc& doc, const TGenerateListPreviewOptions& options,
                               uint32_t previewFlags, QWidget* owner)
    : TStdDlgForm(owner), m_list(list), m_levelIndex(levelIndex) {
  setObjectName(QStringLiteral("BulPicSizeFrm"));
  setWindowTitle(QStringLiteral("Bullet Picture Size"));
  SetHelpContext(kHelpTopic);
  auto* grid = new QGridLayout(this);
  VarBtn = new QRadioButton(QStringLiteral("&Variable size (relative to font size of\ncorresponding paragraph end mark)"), this);
  VarBtn->setObjectName(QStringLiteral("VarBtn"));
  FixedBtn = new QRadioButton(QStringLiteral("&Fixed size:"), this);
  FixedBtn->setObjectName(QStringLiteral("FixedBtn"));
  SizeEdt = new TUpDownEdit(this);
  SizeEdt->setObjectName(QStringLiteral("SizeEdt"));
  SizeEdt->SetSepDigits(0);
  SizeEdt->SetTailString(u" pt");
  SizeEdt->Min = kMinPoints;
  SizeEdt->Max = kMaxPoints;
  SizeEdt->Increment = 1;
  grid->addWidget(VarBtn, 0, 0, 1, 2);
  grid->addWidget(FixedBtn, 1, 0);
  auto* sizeRow = new QHBoxLayout;
  AddUpDownField(*sizeRow, SizeEdt);
  sizeRow->addStretch();
  grid->addLayout(sizeRow, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Preview:"), this), 2, 0, 1, 2);
  // The preview holds a callback and not a value, so a repaint is enough to show a new choice.
  m_preview = new TBulletPreview(this, list, levelIndex, doc, options, previewFlags, [this] { return ChosenSize(); });
  grid->addWidget(m_preview, 3, 0, 1, 2);
  grid->setRowMinimumHeight(4, DlgButtons()->ReservedHeight());

  // A variable size suggests the fixed one the picture shows at.
  const TListLevel& level = list.EffectiveLevel(levelIndex);
  const int32_t size = level.charProps[cpSize];
  const TShape* picture = ShapeHandles().Find(level.pictureBullet);
  const bool variable = size == kUnsetProp;
  // A stored 24 half-points shows as 12. A variable size takes the picture's suggested size, or 12
  // when no picture is found. The clamp then brings the result into 2 to 2000, so a stored 3 gives
  // 1 and shows as 2.
  const int32_t points = !variable ? size / 2 : picture != nullptr ? SuggestedBulletPictureSize(*picture) : 12;
  SizeEdt->SetValue(std::clamp(points, kMinPoints, kMaxPoints));
  (variable ? VarBtn : FixedBtn)->setChecked(true);
  // The handlers are attached after the first values are set, and Changed is then called once by
  // hand to bring the size box and preview into step.
  for (QRadioButton* button : {VarBtn, FixedBtn}) connect(button, &QRadioButton::toggled, this, [this] { Changed(); });
  SizeEdt->OnValChange = [this](TValEdit&) { Changed(); };
  Changed();
}

void TBulPicSizeFrm::Changed() {
  SizeEdt->setEnabled(FixedBtn->isChecked());
  m_preview->update();
}

// A box value of 12 gives 24 half-points. While the typed text is not valid, the level's stored
// size is used, so the preview still has something to draw.
int32_t TBulPicSizeFrm::ChosenSize() const {
  if (!FixedBtn->isChecked()) return kUnsetProp;
  return SizeEdt->IsValid() ? SizeEdt->Value() * 2 : m_list.EffectiveLevel(m_levelIndex).charProps[cpSize];
}

bool TBulPicSizeFrm::ValidateControls() const {
  // The size box is checked when the fixed size is chosen; a bad number left in it does not block
  // OK for a variable size.
  if (FixedBtn->isChecked() && !SizeEdt->Validate()) return false;
  return TStdDlgForm::ValidateControls();
}

bool ShowBulletPictureSizeDialog(TAutoList& list, int32_t levelIndex, TDoc& doc, const TGenerateListPreviewOptions& options,
                                 uint32_t previewFlags) {
  TBulPicSizeFrm form(list, levelIndex, doc, options, previewFlags);
  if (!ExecuteDialogForm(form)) return false;
  // ValidateControls guards the number behind this value; without OK the level is not written.
  list.EffectiveLevel(levelIndex).charProps[cpSize] = form.ChosenSize();
  return true;
}
