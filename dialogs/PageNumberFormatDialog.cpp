/*
 * Runs a modal dialog over a copy of a section's page number settings and hands a changed copy to
 * the document as one operation. The command copies format and start out of the section, the form
 * edits them through the model, and the result travels back by reference. Radio button clicks
 * change the model first, then Refresh brings the controls into line, with m_refreshing set so
 * that the change handlers ignore the form's own updates. A negative start means that numbering
 * continues.
 */
#include "dialogs/PageNumberFormatDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "controls/ValidCmp.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/FieldCodes.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/SectionQueries.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kPageNumberFormatHelpTopic = 21010;

QString Text(const char* text) { return QString::fromUtf8(text); }

}  // namespace

std::u16string PageNumberFormatSample(uint8_t format) {
  std::u16string sample;
  for (int32_t n = 1; n <= 7; ++n) sample += FormatNumberAs(n, format) + u", ";
  return sample + u"...";
}

// A code of 5 or more is dropped and the earlier format stays.
void TPageNumberFormatModel::SetFormat(uint8_t format) {
  if (format < kPageNumberFormatCount) m_settings.format = format;
}

bool ShowPageNumberFormatDialog(TPageNumberSettings& settings) {
  TPageNumberFormatModel model(settings);
  TPgnFmtForm form(model);
  if (form.exec() != kModalOk) return false;
  if (model.Changed()) settings = model.Settings();
  return true;
}

bool RunPageNumberFormatCommand(TDoc& doc) {
  const TSection& section = IsEditingHeaderFooter(doc) ? SectionOfPage(doc, doc.Navigation().headerFooter.page)
                                                       : doc.SectionOfPar(doc.caret.paragraph);
  const TPageNumberSettings before{.format = section.pageNumberFormat, .start = section.pageNumberStart};
  TPageNumberSettings settings = before;
  if (!ShowPageNumberFormatDialog(settings)) return false;
  // OK without a difference still reports success, but performs no operation, so no empty step
  // arises.
  if (settings == before) return true;
  (void)PerformOperation(doc, TOperationKind::SetPageNumbers, TPageNumbersArgs{&settings});
  return true;
}

TPgnFmtForm::TPgnFmtForm(TPageNumberFormatModel& model) : m_model(model) {
  setObjectName(Text("PgnFmtForm"));
  setWindowTitle(Text("Page Numbering Format"));
  SetHelpContext(kPageNumberFormatHelpTopic);
  auto* grid = new QGridLayout(this);
  auto* formatLbl = new QLabel(Text("Default &format:"), this);
  m_format = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_format->setObjectName(Text("CmbBx"));
  // Items go in by ascending format, so a row's index equals its format code; OnConfirm and
  // Refresh both rely on this.
  for (uint8_t format = 0; format < kPageNumberFormatCount; ++format)
    m_format->AddItem(QString::fromStdU16String(PageNumberFormatSample(format)).toStdString(), format);
  formatLbl->setBuddy(m_format);
  grid->addWidget(formatLbl, 0, 0);
  grid->addWidget(m_format, 0, 1);
  auto* numbering = new QGroupBox(Text("Numbering"), this);
  auto* numberingGrid = new QGridLayout(numbering);
  m_continue = new QRadioButton(Text("&Continue from previous section"), numbering);
  m_continue->setObjectName(Text("ContBtn"));
  numberingGrid->addWidget(m_continue, 0, 0, 1, 2);
  m_restart = new QRadioButton(Text("Start &at:"), numbering);
  m_restart->setObjectName(Text("RestartBtn"));
  numberingGrid->addWidget(m_restart, 1, 0);
  m_start = new TUpDownEdit(numbering);
  m_start->setObjectName(Text("InitNumUpDnEdt"));
  m_start->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
  m_start->SetSepDigits(0);
  m_start->Min = 1;
  m_start->Max = kMaxPageNumberStart;
  m_start->Increment = 1;
  auto* startField = new QHBoxLayout;
  AddUpDownField(*startField, m_start);
  startField->addStretch(1);
  numberingGrid->addLayout(startField, 1, 1);
  grid->addWidget(numbering, 1, 0, 1, 2);
  grid->setRowMinimumHeight(2, DlgButtons()->ReservedHeight());
  grid->setSizeConstraint(QLayout::SetFixedSize);

  m_format->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (m_refreshing || box.ItemIndex() < 0) return;
    m_model.SetFormat(static_cast<uint8_t>(box.ItemIndex()));
  };
  // Qt emits clicked for user clicks but not for setChecked, so Refresh can set both buttons
  // without running these handlers again.
  connect(m_continue, &QRadioButton::clicked, this, [this] {
    m_model.ChooseContinue();
    Refresh();
  });
  connect(m_restart, &QRadioButton::clicked, this, [this] {
    m_model.ChooseStartAt();
    Refresh();
    m_start->setFocus();
  });
  // Typing 12 while numbering continues stores 12 and moves the choice to "Start at". Only the
  // radio button is set here: ChooseStartAt would put the start back to 1, and Refresh would
  // rewrite the field during typing.
  m_start->OnValChange = [this](TValEdit& edit) {
    if (m_refreshing || edit.Blank() || !edit.IsValid()) return;
    m_model.TypeStart(edit.Value());
    m_refreshing = true;
    m_restart->setChecked(true);
    m_refreshing = false;
  };
  Refresh();
}

// A start of -1 checks "Continue" and blanks the field; a start of 5 checks "Start at" and shows
// 5. The blank is lifted before the value is set.
void TPgnFmtForm::Refresh() {
  m_refreshing = true;
  m_format->SetItemIndexSilently(m_model.Settings().format);
  m_continue->setChecked(m_model.Continues());
  m_restart->setChecked(!m_model.Continues());
  m_start->SetBlank(m_model.Continues());
  if (!m_model.Continues()) m_start->SetValue(m_model.FieldValue());
  m_refreshing = false;
}

bool TPgnFmtForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  // Comes after the base class call so that kModalNone is the last result written and a bad start
  // keeps the dialog open. While numbering continues the field is blank and is not validated.
  if (button == TDlgButtonKind::Ok && !m_model.Continues() && !m_start->Validate()) setResult(kModalNone);
  return isButton;
}
