/*
 * Lets the user edit the column layout of sections, with patterns, a count, widths and spacings,
 * and applies it on OK. ShowColumnsDialog loads a model from the document, the form edits that
 * model in place, and the model's format is applied afterwards. Handlers of the layout controls
 * share one path: change the model, then call Refresh, which writes the model back into the
 * controls. While it does so m_refreshing is set, so the handlers ignore the changes that Refresh
 * itself causes.
 */
#include "dialogs/ColumnsDialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "base/FormatProps.h"
#include "base/MeasureUnits.h"
#include "base/ScreenMeasures.h"
#include "commands/Command.h"
#include "commands/ViewCommands.h"
#include "controls/InterfaceColors.h"
#include "controls/SclBar95.h"
#include "controls/ValidCmp.h"
#include "dialogs/PagePreviewPicture.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/ops/SectionOperations.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kColumnsHelpTopic = 15100;
constexpr uint32_t kColumnsOffered = ApplyToBit(TApplyTo::WholeDocument) | ApplyToBit(TApplyTo::SelectedText) |
                                     ApplyToBit(TApplyTo::ThisSection) | ApplyToBit(TApplyTo::SelectedSections);
// Labels, names and the column parts in TPatternBox are all indexed by the pattern number given to
// the model, so their order must change together.
const char* const kPatternLabels[] = {"&One", "T&wo", "&Three", "&Left", "&Right"};
const char* const kPatternNames[] = {"Preset1Bx", "Preset2Bx", "Preset3Bx", "PresetLBx", "PresetRBx"};

QString Text(const char* text) { return QString::fromUtf8(text); }
// Red is in the lowest byte: 0x0000FF gives QColor(255, 0, 0).
QColor ColorOf(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// A pattern box: short lines in the pattern's columns on the window colour, framed in the
// highlight colour while the settings are the pattern's. A click chooses, a double click is OK.
class TPatternBox final : public QFrame {
 public:
  TPatternBox(TColumnEditForm& form, size_t pattern, QWidget* parent) : QFrame(parent), m_form(form), m_pattern(pattern) {
    // Without a focus policy, a click on a box leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const TInterfaceColors& colors = InterfaceColors();
    QPainter painter(this);
    painter.fillRect(rect(), ColorOf(colors.window));
    // Column widths in thirds of the box: one, two or three equal columns, or 1 + 2 and 2 + 1.
    static constexpr std::array<std::array<int, 3>, kColumnPatternCount> kThirds = {
        {{6, 0, 0}, {3, 3, 0}, {2, 2, 2}, {2, 4, 0}, {4, 2, 0}}};
    const int inset = 5;
    const int gap = 3;
    const int inner = width() - 2 * inset;
    int x = inset;
    for (int part : kThirds[m_pattern]) {
      // Unused places are zero and come last, so the first zero ends the pattern.
      if (part == 0) break;
      // The parts add up to six, so they count sixths of the inner width. In a box 40 wide the
      // inner width is 30: parts 2 and 4 give columns of 7 and 17 pixels, starting at 5 and 15.
      // Each column gives up a gap on its right, the last one too.
      const int columnWidth = inner * part / 6 - gap;
      for (int y = inset; y + 2 <= height() - inset; y += 4) painter.fillRect(x, y, columnWidth, 1, ColorOf(colors.text));
      x += columnWidth + gap;
    }
    // The model is asked at paint time, so a box shows a change only once it is repainted; Refresh
    // requests that.
    if (m_form.Model().IsPatternCurrent(m_pattern)) {
      painter.setPen(QPen(ColorOf(colors.highlight), 2));
      // The pen is two pixels wide and straddles the outline, so the rectangle is drawn in by one
      // to keep the frame inside the box.
      painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
  }
  void mousePressEvent(QMouseEvent*) override { m_form.ChoosePattern(m_pattern); }
  // Qt sends this in place of the second press, so the first press has normally chosen the pattern
  // already.
  void mouseDoubleClickEvent(QMouseEvent*) override {
    m_form.ChoosePattern(m_pattern);
    m_form.ButtonClicked(TDlgButtonKind::Ok);
  }

 private:
  TColumnEditForm& m_form;
  size_t m_pattern;
};

// The limit comes in twips but the edit works in the user's unit, so both limit and step are
// converted. A step of 144 twips is a tenth of an inch.
TUpDownEdit* MakeMeasureField(QWidget* parent, const QString& name, int32_t maxTwips) {
  auto* edit = new TUpDownEdit(parent);
  edit->setObjectName(name);
  edit->SetUnitTail();
  edit->Min = 0;
  edit->Max = TwipsToUnits(maxTwips);
  edit->Increment = TwipsToUnits(144);
  return edit;
}

}  // namespace

// The model is declared before the form because the form edits it by reference and must not
// outlive it. Cancel returns before the view or the sections are touched.
bool ShowColumnsDialog(TDoc& doc) {
  TColumnsModel model(GetSelectionSectionFormat(doc), GetCaretPageParams(doc));
  TColumnEditForm form(model, SectionApplyToList(doc, kColumnsOffered));
  if (form.exec() != kModalOk) return false;
  if (doc.View().ViewMode() != TViewMode::PrintLayout) ExecuteCommand(kCommandPrintLayoutView);
  TSectionFormat format = model.Format();
  // Every section keeps its own break.
  format.breakType = static_cast<TSectionBreak>(kKeepBreak);
  // Fitting is done on the local copy, once the user has finished, against the same page the model
  // was built with.
  FitColumnWidthsToPage(format, model.Page());
  (void)ApplySectionFormatting(doc, form.ApplyTo(), nullptr, nullptr, &format, nullptr, TSectionSettingsKind::SectionFormat);
  return true;
}

// Builds the controls without values and attaches their handlers; the Refresh at the end fills
// them from the model.
TColumnEditForm::TColumnEditForm(TColumnsModel& model, TApplyToList applyTo)
    : m_model(model), m_applyTo(std::move(applyTo)) {
  setObjectName(Text("ColumnEditForm"));
  setWindowTitle(Text("Columns"));
  SetHelpContext(kColumnsHelpTopic);
  auto* grid = new QGridLayout(this);

  auto* patterns = new QGroupBox(Text("Patterns"), this);
  auto* patternRow = new QHBoxLayout(patterns);
  const int side = ScaleToUIFont(36);
  for (size_t i = 0; i < kColumnPatternCount; ++i) {
    auto* box = new TPatternBox(*this, i, patterns);
    box->setObjectName(Text(kPatternNames[i]));
    box->setFixedSize(side, side);
    m_patterns[i] = box;
    auto* label = new QLabel(Text(kPatternLabels[i]), patterns);
    label->setAlignment(Qt::AlignHCenter);
    label->setBuddy(box);
    auto* pattern = new QVBoxLayout;
    pattern->addWidget(box, 0, Qt::AlignHCenter);
    pattern->addWidget(label);
    patternRow->addLayout(pattern);
  }
  grid->addWidget(patterns, 0, 0, 1, 2);

  auto* countRow = new QHBoxLayout;
  auto* countLbl = new QLabel(Text("&Number of columns:"), this);
  countRow->addWidget(countLbl);
  m_count = new TUpDownEdit(this);
  m_count->setObjectName(Text("ColCountEdt"));
  m_count->SetSepDigits(0);
  m_count->Min = 1;
  m_count->Max = kMaxColumnCount;
  m_count->Increment = 1;
  m_count->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 12);
  countLbl->setBuddy(m_count);
  AddUpDownField(*countRow, m_count);
  countRow->addStretch(1);
  m_lineBetween = new QCheckBox(Text("Line &between"), this);
  m_lineBetween->setObjectName(Text("LineBetweenChkBx"));
  // The third state is offered only when the value starts out unset. Otherwise a click moves just
  // between on and off, and the user cannot make the value unset.
  m_lineBetween->setTristate(model.Format().lineBetween == kUnsetByte);
  // Shown for more than one column; its place stays, so nothing moves when it comes.
  QSizePolicy kept = m_lineBetween->sizePolicy();
  kept.setRetainSizeWhenHidden(true);
  m_lineBetween->setSizePolicy(kept);
  countRow->addWidget(m_lineBetween);
  grid->addLayout(countRow, 1, 0, 1, 2);

  auto* rows = new QGroupBox(Text("Width and spacing"), this);
  auto* rowGrid = new QGridLayout(rows);
  const char* const headings[] = {"Col #:", "W&idth:", "&Spacing:"};
  const char* const headingNames[] = {"ColNoLbl", "ColWidthLbl", "ColSpacingLbl"};
  for (int i = 0; i < 3; ++i) {
    m_headings[static_cast<size_t>(i)] = new QLabel(Text(headings[i]), rows);
    m_headings[static_cast<size_t>(i)]->setObjectName(Text(headingNames[i]));
    rowGrid->addWidget(m_headings[static_cast<size_t>(i)], 0, i);
  }
  m_scrollBar = new TScrollBar95(rows);
  m_scrollBar->setObjectName(Text("ScrlBar"));
  m_scrollBar->setFixedWidth(14);
  // The bar starts in grid row 1, below the headings, and spans all the column rows.
  rowGrid->addWidget(m_scrollBar, 1, 3, kColumnRows, 1);
  const int fieldWidth = fontMetrics().horizontalAdvance(QStringLiteral("00.00 cm")) + 12;
  // These rows are slots and not fixed columns: after scrolling, slot 0 may show a later column.
  // The handlers give the model the slot index r, the same one that Refresh passes to Row, never
  // the column number on the label.
  for (int r = 0; r < kColumnRows; ++r) {
    const auto row = static_cast<size_t>(r);
    m_numbers[row] = new QLabel(rows);
    m_numbers[row]->setObjectName(QStringLiteral("Col%1Lbl").arg(r + 1));
    m_numbers[row]->setFrameShape(QFrame::Panel);
    m_numbers[row]->setFrameShadow(QFrame::Sunken);
    m_numbers[row]->setAlignment(Qt::AlignCenter);
    m_numbers[row]->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8);
    rowGrid->addWidget(m_numbers[row], r + 1, 0);
    m_widths[row] = MakeMeasureField(rows, QStringLiteral("Col%1WidthEdt").arg(r + 1), model.TextWidth());
    m_widths[row]->setFixedWidth(fieldWidth);
    auto* widthCell = new QHBoxLayout;
    AddUpDownField(*widthCell, m_widths[row]);
    rowGrid->addLayout(widthCell, r + 1, 1);
    m_spacings[row] = MakeMeasureField(rows, QStringLiteral("Col%1SpacingEdt").arg(r + 1), model.TextWidth());
    m_spacings[row]->setFixedWidth(fieldWidth);
    auto* spacingCell = new QHBoxLayout;
    AddUpDownField(*spacingCell, m_spacings[row]);
    rowGrid->addLayout(spacingCell, r + 1, 2);
    for (QWidget* field : {static_cast<QWidget*>(m_numbers[row]), static_cast<QWidget*>(m_widths[row]),
                           static_cast<QWidget*>(m_spacings[row])}) {
      // Hidden fields keep their space; the dialog sizes itself to its layout and would otherwise
      // shrink and grow as rows come and go.
      QSizePolicy policy = field->sizePolicy();
      policy.setRetainSizeWhenHidden(true);
      field->setSizePolicy(policy);
    }
    m_widths[row]->OnValChange = [this, r](TValEdit& edit) {
      // Blank or invalid text, as happens halfway through typing, is not passed on; the model
      // keeps its last valid width.
      if (m_refreshing || !edit.IsValid() || edit.Blank()) return;
      m_model.SetWidth(r, edit.GetTwips());
      // One width can affect other fields, so everything is refreshed except the edit being typed
      // in.
      Refresh(&edit);
    };
    m_spacings[row]->OnValChange = [this, r](TValEdit& edit) {
      if (m_refreshing || !edit.IsValid() || edit.Blank()) return;
      m_model.SetSpacing(r, edit.GetTwips());
      Refresh(&edit);
    };
  }
  for (QWidget* kept : {static_cast<QWidget*>(m_headings[0]), static_cast<QWidget*>(m_headings[1]),
                        static_cast<QWidget*>(m_headings[2]), static_cast<QWidget*>(m_scrollBar)}) {
    QSizePolicy policy = kept->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    kept->setSizePolicy(policy);
  }
  // The heading shortcuts lead to the first slot, whichever column it shows.
  m_headings[1]->setBuddy(m_widths[0]);
  m_headings[2]->setBuddy(m_spacings[0]);
  m_equalWidth = new QCheckBox(Text("&Equal column width"), rows);
  m_equalWidth->setObjectName(Text("EqualWidthChkBx"));
  m_equalWidth->setTristate(model.Format().equalWidth == kUnsetByte);
  rowGrid->addWidget(m_equalWidth, kColumnRows + 1, 0, 1, 4);
  rowGrid->setRowStretch(kColumnRows + 2, 1);
  grid->addWidget(rows, 2, 0);

  auto* previewGroup = new QGroupBox(Text("Preview"), this);
  auto* previewBox = new QVBoxLayout(previewGroup);
  m_preview = new QLabel(previewGroup);
  m_preview->setObjectName(Text("PreviewImg"));
  m_preview->setFixedSize(120, 126);
  previewBox->addWidget(m_preview, 0, Qt::AlignCenter);
  grid->addWidget(previewGroup, 2, 1);

  auto* applyRow = new QHBoxLayout;
  auto* applyLbl = new QLabel(Text("&Apply to:"), this);
  applyRow->addWidget(applyLbl);
  m_applyBox = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_applyBox->setObjectName(Text("ApplyToCmbBx"));
  FillApplyToBox(*m_applyBox, m_applyTo);
  applyLbl->setBuddy(m_applyBox);
  applyRow->addWidget(m_applyBox);
  applyRow->addStretch(1);
  grid->addLayout(applyRow, 3, 0, 1, 2);
  // The row of OK and Cancel, placed by the dialog's button row below the controls.
  grid->setRowMinimumHeight(4, DlgButtons()->ReservedHeight());
  grid->setSizeConstraint(QLayout::SetFixedSize);

  m_count->OnValChange = [this](TValEdit& edit) {
    if (m_refreshing || edit.Blank() || !edit.IsValid()) return;
    m_model.SetCount(edit.Value());
    Refresh(&edit);
  };
  // This signal also fires when Refresh sets the check state, so the guard is needed to keep a
  // refresh from changing the model and starting another one.
  connect(m_lineBetween, &QCheckBox::stateChanged, this, [this] {
    if (m_refreshing) return;
    m_model.SetLineBetween(ValueOf(m_lineBetween->checkState()));
    Refresh(m_lineBetween);
  });
  connect(m_equalWidth, &QCheckBox::stateChanged, this, [this] {
    if (m_refreshing) return;
    m_model.SetEqualWidth(ValueOf(m_equalWidth->checkState()));
    Refresh(m_equalWidth);
  });
  m_scrollBar->OnChange = [this](TScrollBar95& bar) {
    if (m_refreshing) return;
    // Scrolling goes through the model, and the refresh then loads the slots with the columns now
    // in view.
    m_model.Scroll(bar.Position());
    Refresh(&bar);
  };
  // The target is not part of the model, so only the preview depends on it.
  m_applyBox->OnConfirm = [this](platform::ui::TComboBox&) { RefreshPreview(); };
  // This must come last: it touches every control and ends by drawing the preview, which reads the
  // apply box.
  Refresh();
}

// The box must have been filled from this same list, since the list is what gives its entry a
// meaning.
TApplyTo TColumnEditForm::ApplyTo() const {
  return ChosenApplyTo(*m_applyBox, m_applyTo);
}

// No sender is passed, so every field takes the pattern's values, even one with unfinished text.
void TColumnEditForm::ChoosePattern(size_t pattern) {
  m_model.ChoosePattern(pattern);
  Refresh();
}

// Writes the whole model into the controls. The sender, if given, is the control the user is
// working in; a count, width or spacing edit that is the sender keeps its text, so typing is not
// overwritten. A return added between setting and clearing m_refreshing would leave the handlers
// dead.
void TColumnEditForm::Refresh(const QWidget* sender) {
  m_refreshing = true;
  for (QWidget* box : m_patterns) box->update();
  const TSectionFormat& format = m_model.Format();
  if (sender != m_count) {
    // A mixed count is shown as blank, and columnCount is then not written, as there is no single
    // number to show.
    m_count->SetBlank(m_model.CountMixed());
    if (!m_model.CountMixed()) m_count->SetValue(format.columnCount);
  }
  m_lineBetween->setCheckState(CheckStateOf(format.lineBetween));
  m_lineBetween->setVisible(m_model.LineBetweenShown());
  const bool rows = m_model.RowsShown();
  m_headings[0]->setVisible(rows);
  m_headings[1]->setVisible(rows);
  m_headings[2]->setVisible(m_model.SpacingHeadingShown());
  m_scrollBar->setVisible(m_model.ScrollBarShown());
  m_scrollBar->setEnabled(m_model.ScrollBarEnabled());
  if (m_model.ScrollBarShown()) m_scrollBar->SetParams(m_model.FirstShown(), 0, m_model.ScrollMax());
  for (int r = 0; r < kColumnRows; ++r) {
    const auto index = static_cast<size_t>(r);
    const TColumnsModel::TRow row = m_model.Row(r);
    m_numbers[index]->setVisible(row.shown);
    m_widths[index]->setVisible(row.shown);
    m_spacings[index]->setVisible(row.spacingShown);
    // A hidden slot keeps its old contents. That does no harm as long as other code checks the
    // shown flag before reading it, as DlgButtonClick does.
    if (!row.shown) continue;
    m_numbers[index]->setText(QString::number(row.number));
    m_widths[index]->setEnabled(row.widthEnabled);
    if (sender != m_widths[index]) m_widths[index]->SetTwips(row.width);
    m_spacings[index]->setEnabled(row.spacingEnabled);
    if (row.spacingShown && sender != m_spacings[index]) m_spacings[index]->SetTwips(row.spacing);
  }
  m_equalWidth->setCheckState(CheckStateOf(format.equalWidth));
  m_equalWidth->setVisible(m_model.EqualWidthShown());
  m_refreshing = false;
  RefreshPreview();
}

// The preview gets a pointer to the model's format, not a copy, and uses it only within this call.
void TColumnEditForm::RefreshPreview() {
  TPagePreview preview;
  preview.page = m_model.Page();
  preview.columns = &m_model.Format();
  // The cast relies on both enumerations giving the same targets the same values.
  preview.applyTo = static_cast<TPreviewApplyTo>(ApplyTo());
  m_preview->setPixmap(PagePreviewPicture(preview, m_preview->size()));
}

// Checks the fields in reading order and stops at the first that fails. Only fields that are shown
// and enabled count, since the user cannot correct the others.
bool TColumnEditForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  // Blank is accepted because a mixed count is shown that way; the widths and spacings are then
  // skipped as well.
  bool valid = m_count->ValidateOrBlank();
  for (int r = 0; valid && !m_model.CountMixed() && r < kColumnRows; ++r) {
    const TColumnsModel::TRow row = m_model.Row(r);
    const auto index = static_cast<size_t>(r);
    if (row.shown && row.widthEnabled) valid = m_widths[index]->Validate();
    if (valid && row.spacingShown && row.spacingEnabled) valid = m_spacings[index]->Validate();
  }
  // The base class has already handled OK, so its result is cleared to keep the dialog open.
  if (!valid) setResult(kModalNone);
  return isButton;
}
