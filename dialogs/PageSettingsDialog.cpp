/*
 * Runs the page-settings command: the settings of the affected sections are merged into one
 * record, edited in a modal form and applied to the document on OK. User edits go straight into
 * the form's model, and Refresh then fills the controls from it, so the model holds the state and
 * the controls show it. A flag set during Refresh keeps its own changes from coming back as edits.
 * The line-number form opens from the page form and edits part of the same record. Values that
 * differ between sections travel as unset and appear as blank fields, grey boxes or unchecked
 * radio buttons.
 */
#include "dialogs/PageSettingsDialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <algorithm>

#include "base/FormatProps.h"
#include "base/MeasureUnits.h"
#include "base/MessageBox.h"
#include "base/PaperSizes.h"
#include "base/ScreenMeasures.h"
#include "controls/ValidCmp.h"
#include "dialogs/DefaultTemplate.h"
#include "dialogs/PagePreviewPicture.h"
#include "document/model/Document.h"
#include "document/model/SectionQueries.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/PageSettingsOperation.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kPageSettingsHelpTopic = 4000;
constexpr int kLineNumbersHelpTopic = 207100;
constexpr int kOptMsgMarginsOutsidePrintableArea = 18;
constexpr int32_t kMaxLineNumberStart = 32767;
constexpr int32_t kMaxCountBy = 100;
constexpr const char* kMsgNoTextRoom = "The margins leave no room for text on the page.";
constexpr const char* kDefaultQuestion = "Do you want the current page settings to become the default page settings?";

QString Text(const char* text) { return QString::fromUtf8(text); }

// The page of the dialog shown last in this run.
int& LastPage() {
  static int page = 0;
  return page;
}

// The orientation sign: a bold "A" centred in a grey-framed page of that size.
QPixmap OrientationPicture(int width, int height) {
  QPixmap picture(ScaleToUIFont(width), ScaleToUIFont(height));
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(Qt::gray);
  // With a one-pixel pen drawRect puts the right and bottom edges one pixel beyond the rectangle,
  // so it is shrunk: in a picture 26 pixels wide the frame runs from column 0 to 25 instead of
  // losing its edge at 26.
  painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
  QFont font(QStringLiteral("Times New Roman"));
  font.setBold(true);
  font.setPointSize(16);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("A"));
  return picture;
}

// Folds one more section's value into the merged one. Left margins of 1440, 1440 and 720 end as
// unset, and unset stays: a later 720 differs from it and sets it to unset again.
template <typename T>
void Merge(T& merged, T other, T unset) {
  if (merged != other) merged = unset;
}

// The settings of the sections, fields that differ unset.
TPageSettingsRecord SectionsRecord(const std::vector<TSection*>& sections) {
  // The first section supplies the starting values, so the list must not be empty;
  // RunPageSettingsCommand sees to that.
  TPageSettingsRecord record{sections.front()->pageSettings, sections.front()->lineNumbering};
  for (size_t i = 1; i < sections.size(); ++i) {
    const TPageSettings& page = sections[i]->pageSettings;
    TPageSettings& merged = record.page;
    // A measure left out of these pairs would keep the first section's value even where the
    // sections differ.
    for (auto [field, value] : {std::pair{&merged.pageWidth, page.pageWidth}, std::pair{&merged.pageHeight, page.pageHeight},
                                std::pair{&merged.marginLeft, page.marginLeft}, std::pair{&merged.marginRight, page.marginRight},
                                std::pair{&merged.marginTop, page.marginTop}, std::pair{&merged.marginBottom, page.marginBottom},
                                std::pair{&merged.headerDistance, page.headerDistance},
                                std::pair{&merged.footerDistance, page.footerDistance}, std::pair{&merged.textWidth, page.textWidth}})
      Merge(*field, value, kUnsetProp);
    for (auto [flag, value] : {std::pair{&merged.orientation, page.orientation}, std::pair{&merged.mirrorMargins, page.mirrorMargins},
                               std::pair{&merged.facingPages, page.facingPages},
                               std::pair{&merged.differentFirstPage, page.differentFirstPage},
                               std::pair{&merged.endnotesNotHere, page.endnotesNotHere}})
      Merge(*flag, value, kUnsetByte);
    const TLineNumbering& lines = sections[i]->lineNumbering;
    Merge(record.lineNumbering.countBy, lines.countBy, kUnsetProp);
    Merge(record.lineNumbering.start, lines.start, kUnsetProp);
    Merge(record.lineNumbering.distance, lines.distance, kUnsetProp);
    Merge(record.lineNumbering.restart, lines.restart, kUnsetByte);
  }
  return record;
}

// A single non-null link in any section is enough. The model uses the answer to decide whether
// header and footer distances count in the printable-area check.
bool HasHeadersOrFooters(const TDoc& doc) {
  for (const TSection* section : doc.Sections())
    for (const TField* link : section->headers)
      if (link != nullptr) return true;
  return false;
}

// The limits and the step are thought of in twips and converted, since Min, Max and Increment are
// in display units. The step of 144 twips is a tenth of an inch.
TUpDownEdit* MakeMeasureField(QWidget* parent, const char* name, int32_t minTwips) {
  auto* edit = new TUpDownEdit(parent);
  edit->setObjectName(Text(name));
  edit->SetUnitTail();
  edit->Min = TwipsToUnits(minTwips);
  edit->Max = TwipsToUnits(kMaxPageMeasure);
  edit->Increment = TwipsToUnits(144);
  return edit;
}

}  // namespace

// The model works on its own copy of the record, so Cancel leaves the caller's record and applyTo
// as they were. It is declared before the form because the form keeps a reference to it.
bool ShowPageSettingsDialog(TDoc& doc, TPageSettingsRecord& record, TApplyTo& applyTo) {
  TPageSettingsModel model(record, HasHeadersOrFooters(doc));
  TPageFormatForm form(model, SectionApplyToList(doc, kPageSettingsScopes), LastPage());
  const bool ok = form.exec() == kModalOk;
  // Stored before the result is looked at, so the tab is remembered after Cancel too.
  LastPage() = form.CurrentPage();
  if (!ok) return false;
  record = model.Record();
  applyTo = form.ApplyTo();
  return true;
}

// The model edits a copy here as well. The page form passes the numbering inside its own record,
// so a change accepted there reaches the document only when that form is confirmed too.
bool ShowLineNumbersDialog(TLineNumbering& numbering) {
  TLineNumbersModel model(numbering);
  TLineNumForm form(model);
  if (form.exec() != kModalOk) return false;
  numbering = model.Numbering();
  return true;
}

bool RunPageSettingsCommand(TDoc& doc) {
  std::vector<TSection*> sections;
  if (HasSelection(doc)) sections = SectionsOfFragment(doc, doc.Selection());
  // Without a selection, or when the selection yields no section, the section of the caret's
  // paragraph is used, so SectionsRecord has at least one entry.
  if (sections.empty()) sections.push_back(&doc.PageSectionOfPar(doc.caret.paragraph));
  TPageSettingsRecord record = SectionsRecord(sections);
  TApplyTo applyTo = TApplyTo::WholeDocument;
  if (!ShowPageSettingsDialog(doc, record, applyTo)) return false;
  (void)ApplyPageSettings(doc, applyTo, record.page, record.lineNumbering);
  return true;
}

// Builds the tabs and the controls around them, then connects the handlers and calls Refresh last.
// The connecting loops index m_fields and m_checks by enum value, so every TPageField and
// TPageCheck needs its control before they run; a missing one would be a null pointer there.
TPageFormatForm::TPageFormatForm(TPageSettingsModel& model, TApplyToList applyTo, int page)
    : m_model(model), m_applyTo(std::move(applyTo)) {
  setObjectName(Text("PageFormatForm"));
  setWindowTitle(Text("Page Settings"));
  SetHelpContext(kPageSettingsHelpTopic);
  setFixedSize(442, 313 + 20);
  m_pages = new QTabWidget(this);
  m_pages->setObjectName(Text("PageControl"));
  m_pages->setGeometry(8, 8, 250, 250);

  auto* margins = new QWidget();
  margins->setObjectName(Text("MarginsPage"));
  m_pages->addTab(margins, Text("Margins"));
  const auto field = [this](QWidget* parent, TPageField kind, const char* name, QLabel* label, int x, int y, int32_t min) {
    auto* edit = MakeMeasureField(parent, name, min);
    edit->setGeometry(x, y, 90, 22);
    label->setBuddy(edit);
    m_fields[static_cast<size_t>(kind)] = edit;
  };
  const auto label = [](QWidget* parent, const char* caption, int x, int y) {
    auto* created = new QLabel(Text(caption), parent);
    created->setGeometry(x, y + 2, 60, 20);
    return created;
  };
  field(margins, TPageField::Top, "TMEdt", label(margins, "&Top:", 8, 10), 70, 10, 0);
  field(margins, TPageField::Bottom, "BMEdt", label(margins, "&Bottom:", 8, 38), 70, 38, 0);
  m_leftLabel = label(margins, "&Left:", 8, 66);
  m_leftLabel->setObjectName(Text("LMLbl"));
  field(margins, TPageField::Left, "LMEdt", m_leftLabel, 70, 66, 0);
  m_rightLabel = label(margins, "&Right:", 8, 94);
  m_rightLabel->setObjectName(Text("RMLbl"));
  field(margins, TPageField::Right, "RMEdt", m_rightLabel, 70, 94, 0);
  m_checks[static_cast<size_t>(TPageCheck::Mirror)] = new QCheckBox(Text("&Mirror margins"), margins);
  m_checks[static_cast<size_t>(TPageCheck::Mirror)]->setObjectName(Text("MirrorBx"));
  m_checks[static_cast<size_t>(TPageCheck::Mirror)]->setGeometry(8, 124, 200, 20);
  auto* edge = new QGroupBox(Text("From edge"), margins);
  edge->setGeometry(8, 144, 230, 72);
  field(edge, TPageField::Header, "HMEdt", label(edge, "&Header:", 8, 18), 70, 18, 0);
  field(edge, TPageField::Footer, "FMEdt", label(edge, "&Footer:", 8, 44), 70, 44, 0);

  auto* format = new QWidget();
  format->setObjectName(Text("FormatPage"));
  m_pages->addTab(format, Text("Page Format"));
  auto* sizeLbl = new QLabel(Text("Paper &format:"), format);
  sizeLbl->setGeometry(8, 8, 200, 18);
  m_sizeBox = new platform::ui::TComboBox(format, platform::ui::TComboBox::TStyle::DropDownList);
  m_sizeBox->setObjectName(Text("SizeBx"));
  m_sizeBox->setGeometry(8, 26, 230, 22);
  // Each row carries its own index as item object, which OnConfirm hands to ChoosePaper. The
  // custom row is left out here; Refresh adds it when it is needed.
  for (int row = 0; row < kCustomPaperSize; ++row) m_sizeBox->AddItem(GetPaperSizeName(row, false), row);
  sizeLbl->setBuddy(m_sizeBox);
  field(format, TPageField::Width, "WEdt", label(format, "&Width:", 8, 58), 70, 58, kMinPageSide);
  field(format, TPageField::Height, "HEdt", label(format, "&Height:", 8, 86), 70, 86, kMinPageSide);
  auto* orientation = new QGroupBox(Text("Page orientation"), format);
  orientation->setGeometry(8, 116, 230, 82);
  m_portraitPicture = new QLabel(orientation);
  m_portraitPicture->setObjectName(Text("PImg"));
  m_portraitPicture->setPixmap(OrientationPicture(26, 32));
  m_portraitPicture->setGeometry(10, 22, ScaleToUIFont(32), ScaleToUIFont(32));
  m_landscapePicture = new QLabel(orientation);
  m_landscapePicture->setObjectName(Text("LImg"));
  m_landscapePicture->setPixmap(OrientationPicture(32, 26));
  // Both pictures take the same square; Refresh shows one of them at a time.
  m_landscapePicture->setGeometry(10, 22, ScaleToUIFont(32), ScaleToUIFont(32));
  m_portrait = new QRadioButton(Text("&Portrait"), orientation);
  m_portrait->setObjectName(Text("PortBtn"));
  m_portrait->setGeometry(60, 24, 150, 20);
  m_landscape = new QRadioButton(Text("&Landscape"), orientation);
  m_landscape->setObjectName(Text("LandBtn"));
  m_landscape->setGeometry(60, 50, 150, 20);

  auto* layout = new QWidget();
  layout->setObjectName(Text("LayoutPage"));
  m_pages->addTab(layout, Text("Layout"));
  auto* headers = new QGroupBox(Text("Headers and footers"), layout);
  headers->setGeometry(8, 8, 230, 70);
  const auto check = [this](QWidget* parent, TPageCheck kind, const char* caption, const char* name, int y) {
    auto* box = new QCheckBox(Text(caption), parent);
    box->setObjectName(Text(name));
    box->setGeometry(10, y, 210, 20);
    m_checks[static_cast<size_t>(kind)] = box;
  };
  check(headers, TPageCheck::OddEven, "Different &odd and even", "OEBx", 20);
  check(headers, TPageCheck::FirstPage, "Different &first page", "FPBx", 44);
  check(layout, TPageCheck::SuppressEndnotes, "&Suppress endnotes", "SEBx", 90);
  auto* lineNumbers = new QPushButton(Text("Line &Numbers..."), layout);
  lineNumbers->setObjectName(Text("LineNumBtn"));
  lineNumbers->setGeometry(8, 124, 120, 24);

  auto* previewGroup = new QGroupBox(Text("Preview"), this);
  previewGroup->setGeometry(266, 8, 168, 180);
  m_preview = new QLabel(previewGroup);
  m_preview->setObjectName(Text("PreviewImg"));
  m_preview->setGeometry(6, 18, 156, 156);
  auto* applyLbl = new QLabel(Text("&Apply to:"), this);
  applyLbl->setObjectName(Text("ApplyLbl"));
  applyLbl->setGeometry(266, 194, 160, 18);
  m_applyBox = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_applyBox->setObjectName(Text("ApplyBx"));
  m_applyBox->setGeometry(266, 212, 168, 22);
  FillApplyToBox(*m_applyBox, m_applyTo);
  applyLbl->setBuddy(m_applyBox);
  auto* defaultButton = new QPushButton(Text("&Default..."), this);
  defaultButton->setObjectName(Text("DefBtn"));
  defaultButton->setGeometry(8, 266, 80, 24);
  defaultButton->setEnabled(CanChangeDefaultTemplate());
  if (!CanChangeDefaultTemplate()) defaultButton->setToolTip(Text(kNoDefaultTemplateHint));
  auto* copyButton = new QPushButton(Text("Copy"), this);
  copyButton->setObjectName(Text("CopyBtn"));
  copyButton->setGeometry(94, 266, 70, 24);
  m_paste = new QPushButton(Text("Paste"), this);
  m_paste->setObjectName(Text("PasteBtn"));
  m_paste->setGeometry(170, 266, 70, 24);

  for (int i = 0; i < kPageFieldCount; ++i) {
    const auto kind = static_cast<TPageField>(i);
    m_fields[static_cast<size_t>(i)]->OnValChange = [this, kind](TValEdit& edit) {
      // Changes made by Refresh are ignored, and blank or invalid text does not reach the model,
      // which keeps its previous value. Passing the edit as sender leaves the text being typed
      // alone.
      if (m_refreshing || edit.Blank() || !edit.IsValid()) return;
      m_model.SetField(kind, edit.GetTwips());
      Refresh(&edit);
    };
  }
  for (int i = 0; i < kPageCheckCount; ++i) {
    QCheckBox* box = m_checks[static_cast<size_t>(i)];
    // The user can choose grey only where the record came in unset, so a mixed setting can be
    // returned to but not created.
    box->setTristate(m_model.CheckAllowsGrey(static_cast<TPageCheck>(i)));
    connect(box, &QCheckBox::stateChanged, this, [this, box, i] {
      if (m_refreshing) return;
      m_model.SetCheck(static_cast<TPageCheck>(i), ValueOf(box->checkState()));
      Refresh(box);
    });
  }
  m_sizeBox->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (m_refreshing || box.ItemIndex() < 0) return;
    m_model.ChoosePaper(static_cast<int>(box.ItemObject(box.ItemIndex())));
    Refresh();
  };
  // clicked is emitted for the user's action and not for setChecked, so these handlers need no
  // m_refreshing test.
  connect(m_portrait, &QRadioButton::clicked, this, [this] {
    m_model.SetOrientation(0);
    Refresh();
  });
  connect(m_landscape, &QRadioButton::clicked, this, [this] {
    m_model.SetOrientation(1);
    Refresh();
  });
  connect(lineNumbers, &QPushButton::clicked, this, [this] {
    (void)ShowLineNumbersDialog(m_model.Record().lineNumbering);
    Refresh();
  });
  connect(defaultButton, &QPushButton::clicked, this, [this] { DefaultClick(); });
  connect(copyButton, &QPushButton::clicked, this, [this] {
    // Invalid text has not reached the model, so copying now would take the field's previous value
    // without notice.
    if (!AllFieldsValid()) return;
    m_model.Copy();
    Refresh();
  });
  connect(m_paste, &QPushButton::clicked, this, [this] {
    m_model.Paste();
    // The pasted record may have other unset settings than the one before, so the boxes' grey
    // states are set again before Refresh shows them.
    for (int i = 0; i < kPageCheckCount; ++i)
      m_checks[static_cast<size_t>(i)]->setTristate(m_model.CheckAllowsGrey(static_cast<TPageCheck>(i)));
    Refresh();
  });
  m_applyBox->OnConfirm = [this](platform::ui::TComboBox&) { Refresh(); };
  // The remembered index is clamped to the existing tabs: with three tabs, 7 would become 2.
  m_pages->setCurrentIndex(std::clamp(page, 0, m_pages->count() - 1));
  Refresh();
}

TApplyTo TPageFormatForm::ApplyTo() const {
  return ChosenApplyTo(*m_applyBox, m_applyTo);
}

int TPageFormatForm::CurrentPage() const { return m_pages->currentIndex(); }

// Stops at the first field whose text fails. Blank passes, because it stands for a measure that
// differs between the sections.
bool TPageFormatForm::AllFieldsValid() {
  for (TUpDownEdit* edit : m_fields)
    if (!edit->ValidateOrBlank()) return false;
  return true;
}

// The callback puts the settings into the whole template document, whatever the apply-to box says.
// Invalid text stops it first, as the model would still hold the older value.
void TPageFormatForm::DefaultClick() {
  if (!AllFieldsValid()) return;
  const TPageSettingsRecord record = m_model.Record();
  (void)ChangeDefaultTemplate(kDefaultQuestion, [&record](TDoc& templateDoc) {
    (void)ApplyPageSettings(templateDoc, TApplyTo::WholeDocument, record.page, record.lineNumbering);
  });
}

// Brings the controls in line with the model. One change can move others, as when a new
// orientation swaps width and height, so all measure fields are renewed except the sender, whose
// text would otherwise be rewritten during typing.
void TPageFormatForm::Refresh(const QWidget* sender) {
  m_refreshing = true;
  for (int i = 0; i < kPageFieldCount; ++i) {
    TUpDownEdit* edit = m_fields[static_cast<size_t>(i)];
    if (edit == sender) continue;
    const std::optional<int32_t> value = m_model.Field(static_cast<TPageField>(i));
    edit->SetBlank(!value);
    if (value) edit->SetTwips(*value);
  }
  for (int i = 0; i < kPageCheckCount; ++i)
    m_checks[static_cast<size_t>(i)]->setCheckState(CheckStateOf(m_model.Check(static_cast<TPageCheck>(i))));
  m_leftLabel->setText(Text(m_model.LeftCaption()));
  m_rightLabel->setText(Text(m_model.RightCaption()));
  const int paper = m_model.SelectedPaper();
  // The custom row is the last one, at index kCustomPaperSize, and stays only while that is the
  // selected paper. With the width or height unset, paper is -1, so the row goes and no paper is
  // selected.
  const bool hasCustom = m_sizeBox->Count() > kCustomPaperSize;
  if (paper == kCustomPaperSize && !hasCustom) m_sizeBox->AddItem("custom", kCustomPaperSize);
  if (paper != kCustomPaperSize && hasCustom) m_sizeBox->removeItem(kCustomPaperSize);
  m_sizeBox->SetItemIndexSilently(paper);
  const uint8_t orientation = m_model.Orientation();
  // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusiveness is
  // lifted for the update; otherwise the buttons could not both be cleared when the orientation is
  // unset.
  m_portrait->setAutoExclusive(false);
  m_landscape->setAutoExclusive(false);
  m_portrait->setChecked(orientation == 0);
  m_landscape->setChecked(orientation == 1);
  m_portrait->setAutoExclusive(true);
  m_landscape->setAutoExclusive(true);
  m_portraitPicture->setVisible(orientation != 1);
  m_landscapePicture->setVisible(orientation == 1);
  m_paste->setEnabled(TPageSettingsModel::PasteEnabled());
  // Cleared only after the last input control has been set, since change handlers can run during
  // the calls above.
  m_refreshing = false;
  TPagePreview preview;
  preview.page = m_model.Record().page;
  // The model's setters leave textWidth alone, so the preview works it out on its own copy: a
  // width of 12240 with margins of 1440 each gives 9360.
  preview.page.textWidth = preview.page.pageWidth - preview.page.marginLeft - preview.page.marginRight;
  // The cast needs TPreviewApplyTo to number its values as TApplyTo does.
  preview.applyTo = static_cast<TPreviewApplyTo>(ApplyTo());
  m_preview->setPixmap(PagePreviewPicture(preview, m_preview->size()));
}

// The base class handles the button first; a failed check then replaces the result with
// kModalNone, which ShowPageSettingsDialog does not take as OK. Field texts are checked before the
// margins, because the margin checks read the model and invalid text is not in it.
bool TPageFormatForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  if (!AllFieldsValid()) {
    setResult(kModalNone);
    return isButton;
  }
  const TPageSettings& page = m_model.Record().page;
  platform::TPrinterMargins minimum;
  // The printer is asked only when both page sides are known, since its minimum margins depend on
  // the page size; otherwise minimum keeps its initial values.
  if (page.pageWidth != kUnsetProp && page.pageHeight != kUnsetProp)
    minimum = platform::DefaultPrinterInfo().MinMargins(page.pageWidth, page.pageHeight);
  switch (m_model.CheckOnOk(minimum)) {
    case TPageCheckResult::Fine: return isButton;
    case TPageCheckResult::NoTextRoom:
      m_pages->setCurrentIndex(0);
      ShowWarning(kMsgNoTextRoom);
      setResult(kModalNone);
      return isButton;
    case TPageCheckResult::OutsidePrintableArea: break;
  }
  m_pages->setCurrentIndex(0);
  // No accepts the margins as they are and lets OK stand. Yes raises them but still withdraws OK,
  // so the new values can be seen and the next OK checks them again, as wider margins may leave
  // too little room for text. Another answer changes nothing and withdraws OK.
  const int answer = ShowOptionalMessage(OptionalMessages[kOptMsgMarginsOutsidePrintableArea].text,
                                         TMessageKind::Confirmation, kOptMsgMarginsOutsidePrintableArea);
  if (answer == kResultNo) return isButton;
  if (answer == kResultYes) {
    m_model.RaiseToMinimum(minimum);
    Refresh();
  }
  setResult(kModalNone);
  return isButton;
}

TLineNumForm::TLineNumForm(TLineNumbersModel& model) : m_model(model) {
  setObjectName(Text("LineNumForm"));
  setWindowTitle(Text("Line Numbers"));
  SetHelpContext(kLineNumbersHelpTopic);
  setFixedSize(197 + 40, 297);
  m_enable = new QCheckBox(Text("&Enable line numbering"), this);
  m_enable->setObjectName(Text("EnableChkBx"));
  m_enable->setGeometry(8, 8, 220, 20);
  m_enable->setTristate(m_model.GreyAllowed());
  const auto field = [this](const char* caption, const char* name, int y) {
    auto* label = new QLabel(Text(caption), this);
    label->setGeometry(8, y + 2, 90, 20);
    auto* edit = new TUpDownEdit(this);
    edit->setObjectName(Text(name));
    edit->setGeometry(100, y, 90, 22);
    label->setBuddy(edit);
    return edit;
  };
  m_start = field("Start &at:", "StartEdt", 40);
  m_start->SetSepDigits(0);
  m_start->Min = 1;
  m_start->Max = kMaxLineNumberStart;
  m_start->Increment = 1;
  m_distance = field("From &text:", "DistEdt", 70);
  m_distance->SetUnitTail();
  m_distance->Min = 0;
  m_distance->Max = TwipsToUnits(kMaxPageMeasure);
  m_distance->Increment = TwipsToUnits(72);
  // A distance of 0 is typed and shown as Auto: the parser turns an automatic value into 0, and
  // the formatter turns 0 into the word. Both return false for anything else.
  m_distance->OnParse = [](const std::u16string& text, int32_t& value) {
    if (!IsAutoValue(text)) return false;
    value = 0;
    return true;
  };
  m_distance->OnFormat = [](int32_t value, std::u16string& text) {
    if (value != 0) return false;
    text = u"Auto";
    return true;
  };
  m_countBy = field("Count &by:", "ModEdt", 100);
  m_countBy->SetSepDigits(0);
  m_countBy->Min = 1;
  m_countBy->Max = kMaxCountBy;
  m_countBy->Increment = 1;
  auto* numbering = new QGroupBox(Text("Numbering:"), this);
  numbering->setGeometry(8, 132, 220, 100);
  // The order is the stored value: a button's index goes to SetRestart, so 0 restarts on each
  // page, 1 in each section and 2 runs on. Reordering the captions would change what existing
  // settings mean.
  const char* const captions[] = {"Restart each &page", "Restart each &section", "&Continuous"};
  const char* const names[] = {"PageBtn", "SectBtn", "ContBtn"};
  for (size_t i = 0; i < m_restart.size(); ++i) {
    m_restart[i] = new QRadioButton(Text(captions[i]), numbering);
    m_restart[i]->setObjectName(Text(names[i]));
    m_restart[i]->setGeometry(10, 20 + static_cast<int>(i) * 26, 200, 20);
    connect(m_restart[i], &QRadioButton::clicked, this, [this, i] {
      if (m_refreshing) return;
      m_model.SetRestart(static_cast<uint8_t>(i));
      Refresh();
    });
  }
  connect(m_enable, &QCheckBox::stateChanged, this, [this] {
    if (m_refreshing) return;
    m_model.SetEnabled(ValueOf(m_enable->checkState()));
    Refresh(m_enable);
  });
  // Binds a field to a setter of the model. The flag chooses how the field is read: the distance
  // through GetTwips, the start and the count as plain numbers.
  const auto onValue = [this](TUpDownEdit* edit, void (TLineNumbersModel::*set)(int32_t), bool twips) {
    edit->OnValChange = [this, set, twips](TValEdit& changed) {
      if (m_refreshing || changed.Blank() || !changed.IsValid()) return;
      (m_model.*set)(twips ? changed.GetTwips() : changed.Value());
      Refresh(&changed);
    };
  };
  onValue(m_start, &TLineNumbersModel::SetStart, false);
  onValue(m_distance, &TLineNumbersModel::SetDistance, true);
  onValue(m_countBy, &TLineNumbersModel::SetCountBy, false);
  Refresh();
}

// Fields and restart buttons are filled even while they are disabled, so the kept start, distance
// and restart stay visible. Start and distance are skipped when they are the sender, to leave
// typing alone.
void TLineNumForm::Refresh(const QWidget* sender) {
  m_refreshing = true;
  m_enable->setCheckState(CheckStateOf(m_model.Enabled()));
  const bool on = m_model.FieldsEnabled();
  for (QWidget* control : {static_cast<QWidget*>(m_start), static_cast<QWidget*>(m_distance), static_cast<QWidget*>(m_countBy)})
    control->setEnabled(on);
  for (QRadioButton* button : m_restart) button->setEnabled(on);
  if (sender != m_start) {
    m_start->SetBlank(!m_model.Start());
    if (m_model.Start()) m_start->SetValue(*m_model.Start());
  }
  if (sender != m_distance) {
    m_distance->SetBlank(!m_model.Distance());
    if (m_model.Distance()) m_distance->SetTwips(*m_model.Distance());
  }
  // Not blanked like the other two: CountBy gives 1 for numbering that is off or unset.
  // m_refreshing keeps this displayed 1 from being written back as if the user had entered it.
  if (sender != m_countBy) m_countBy->SetValue(m_model.CountBy());
  const std::optional<uint8_t> restart = m_model.Restart();
  for (size_t i = 0; i < m_restart.size(); ++i) {
    m_restart[i]->setAutoExclusive(false);
    m_restart[i]->setChecked(restart && *restart == static_cast<uint8_t>(i));
    m_restart[i]->setAutoExclusive(true);
  }
  m_refreshing = false;
}

bool TLineNumForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  // With numbering off the field texts do not matter and OK passes without validation. A grey box
  // is not 0, so the fields are validated then too.
  if (button != TDlgButtonKind::Ok || m_model.Enabled() == 0) return isButton;
  if (!m_start->ValidateOrBlank() || !m_distance->ValidateOrBlank() || !m_countBy->ValidateOrBlank()) setResult(kModalNone);
  return isButton;
}
