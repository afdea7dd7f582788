/*
 * Runs the Index dialog with its live preview and the small dialog for scaling fonts by a
 * percentage. Edits in TIndexForm go into a TIndexDialogModel, which enables controls, checks the
 * input and builds the code. After a change that affects the look, the form rebuilds its picture
 * by running the real index operation on a throwaway sample document. Both forms let the base
 * class handle OK first and then reset the result when the input is refused, so ShowIndexDialog
 * and ShowScaleFontForm see kModalOk only for accepted input.
 */
#include "dialogs/IndexForms.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <algorithm>

#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "base/StyleSheet.h"
#include "commands/FontDialogs.h"
#include "dialogs/BookmarkNames.h"
#include "dialogs/PreviewPage.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/PageLayout.h"
#include "document/model/CaretPlacement.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/PreviewDocument.h"
#include "document/model/Section.h"
#include "document/model/FieldCodes.h"
#include "document/model/TypingLanguage.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "editor/DocPreview.h"
#include "platform/QtBitmap.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"
#include "resources/Resources.h"

namespace {

constexpr int kIndexHelpTopic = 37655;
constexpr int kScaleFontHelpTopic = 17000;
// The sample's page: 22 inches tall, margins and column spacing of a tenth of an inch.
constexpr int32_t kPreviewPageHeight = 31680;
constexpr int32_t kPreviewMargin = 144;
// The position of each text is the leader's number in the model, from 0 to 3.
constexpr const char* kLeaders[] = {"(none)", "..........", "----------", "_____"};

QString Text(const char* text) { return QString::fromUtf8(text); }

// The list may hold duplicates and follows the order of the entries; the model's constructor sorts
// it and removes the repeats.
std::vector<std::u16string> IndexIdentifiers(TDoc& doc) {
  RefreshFieldList(doc);
  std::vector<std::u16string> identifiers;
  for (const TField* entry : doc.RangeObjects(kIndexEntryList))
    if (const std::u16string id = ParseXEField(entry->text).entryType; !id.empty()) identifiers.push_back(id);
  return identifiers;
}

// The result is at least 1, so automatic columns always become an explicit number in the preview's
// code.
int SectionColumnsAtCaret(TDoc& doc) {
  return std::max<int>(doc.SectionOfPar(doc.caret.paragraph).format.columnCount, 1);
}

}  // namespace

// Loads the sample text, builds an index at its end with the given code, deletes everything before
// that index and paints what is left. The caller's document supplies styles and the line between
// columns and is not edited. An empty bitmap comes back when the sample cannot be loaded or the
// bitmap cannot be sized.
platform::TBitmap BuildIndexPreview(TDoc& doc, const std::u16string& code, int width) {
  const std::span<const uint8_t> sampleText = FindResource("DOCTEMPLATE", "INDEXPREVIEW");
  // Declared before the sample that is given its address, so it is destroyed after it.
  TPageLayout layout;
  std::unique_ptr<TDoc> sample = CreateDocument(&layout);
  TDocOpeningOptions opening;
  InitOpeningOptionsFromMemory(opening, sampleText.data(), static_cast<int32_t>(sampleText.size()));
  if (!sample->Load(opening)) return {};
  InitPreviewDocument(*sample);
  platform::TBitmap bitmap;
  if (!bitmap.SetSize(width, sample->View().TwipsToPixelsY(kPreviewPageHeight), platform::TPixelFormat::Bits32)) return {};
  // The sample takes over the document's styles before the index is built, so the picture shows
  // the index as this document would format it.
  sample->Styles().Assign(doc.Styles());
  // One tall page as wide as the picture less the gap it is painted at: the whole index on it.
  SetPreviewPage(*sample, {.width = sample->View().PixelsToTwips(std::max(1, width - 2 * kPageGap)),
                           .height = kPreviewPageHeight,
                           .marginLeft = kPreviewMargin,
                           .marginRight = kPreviewMargin,
                           .marginTop = kPreviewMargin,
                           .marginBottom = 0});
  const int32_t last = sample->ParCount() - 1;
  // The index is inserted at the caret. Putting it at the very end leaves the sample's text, with
  // its entries, wholly in front of it, where one deletion can remove it.
  MoveCaretTo(*sample, last, sample->Par(last).CharCount() - 1, 0, 0);
  (void)PerformOperation(*sample, TOperationKind::BuildIndex, TBuildIndexArgs{code});
  // Only the generated index remains.
  RefreshFieldList(*sample);
  // Other fields are passed over until the first INDEX field turns up.
  for (const TField* field : sample->RangeObjects(kAllRangeObjects)) {
    if (field->Kind() != TFieldKind::Field || field->FieldType() != kFieldTypeIndex) continue;
    // The start is copied out because the deletion changes the very text that the field belongs
    // to.
    const TTextPos end = field->range.start;
    (void)PerformOperation(*sample, TOperationKind::DeleteRange,
                           TDeleteRangeArgs{.fragments = nullptr, .start = TTextPos{}, .end = end, .flags = 0});
    // The loop must end here: the deletion may change the list being walked.
    break;
  }
  // The index's columns: equal, close together, with the line between them that the document's
  // section at the caret has.
  sample->UpdateSectionRanges();
  // The second paragraph is used where there is one; with a single paragraph the index falls back
  // to 0.
  const int32_t indexPar = std::min(1, sample->ParCount() - 1);
  // A copy of the section's format is altered, so its column count and other values stay as they
  // were after the index was built.
  TSectionFormat columns = sample->SectionOfPar(indexPar).format;
  columns.equalWidth = 1;
  columns.columnGap = kPreviewMargin;
  columns.lineBetween = doc.SectionOfPar(doc.caret.paragraph).format.lineBetween;
  TTextRange indexRange;
  MakeTextRange(indexRange, TTextPos{.paragraph = indexPar}, TTextPos{.paragraph = indexPar});
  (void)PerformOperation(*sample, TOperationKind::FormatSections, TFormatSectionsArgs{.format = &columns, .range = &indexRange});
  // The previewer is given the same layout that the sample was created with, and it takes over the
  // sample, which must not be used after Adopt.
  TDocPreviewer previewer(layout);
  previewer.Adopt(std::move(sample));
  previewer.PaintActualSize(bitmap);
  return bitmap;
}

// The form edits the model in place, and both codes are written from it after OK. On Cancel
// neither string is touched.
bool ShowIndexDialog(TDoc& doc, std::u16string& code, std::u16string& remembered, bool columnsAllowed) {
  TIndexDialogModel model(code, columnsAllowed, doc.defaultLanguage, IndexIdentifiers(doc), VisibleBookmarkNames(doc));
  TIndexForm form(doc, model);
  if (form.exec() != kModalOk) return false;
  code = model.BuildCode(TIndexCodeUse::Document);
  remembered = model.BuildCode(TIndexCodeUse::Memory);
  return true;
}

// nullopt stands for Cancel here, since OK with an unreadable number does not close the form.
std::optional<int32_t> ShowScaleFontForm(int32_t percent) {
  TScaleFontForm form(percent);
  if (form.exec() != kModalOk) return std::nullopt;
  return form.Percent();
}

// Widgets are created and filled first and connected afterwards, so filling the lists does not
// write back into the model. The model is held by reference and must outlive the form.
TIndexForm::TIndexForm(TDoc& doc, TIndexDialogModel& model) : m_doc(doc), m_model(model) {
  setObjectName(Text("IndexForm"));
  setWindowTitle(Text("Index"));
  SetHelpContext(kIndexHelpTopic);
  setFixedSize(592, 425);
  auto* typeLbl = new QLabel(Text("Type:"), this);
  typeLbl->setGeometry(8, 8, 200, 18);
  m_indented = new QRadioButton(Text("&indented"), this);
  m_indented->setObjectName(Text("IndentedBtn"));
  m_indented->setGeometry(16, 28, 100, 20);
  m_runIn = new QRadioButton(Text("&run-in"), this);
  m_runIn->setObjectName(Text("RunInBtn"));
  m_runIn->setGeometry(120, 28, 100, 20);
  m_alignNumbers = new QCheckBox(Text("Right-&align page numbers"), this);
  m_alignNumbers->setObjectName(Text("AlignNumChkBx"));
  m_alignNumbers->setGeometry(8, 56, 220, 20);
  auto* leaderLbl = new QLabel(Text("&Tab leader:"), this);
  leaderLbl->setGeometry(8, 84, 90, 18);
  m_leader = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_leader->setObjectName(Text("TabLeaderCmbBx"));
  m_leader->setGeometry(100, 82, 128, 22);
  for (int i = 0; i < 4; ++i) m_leader->AddItem(kLeaders[i], i);
  leaderLbl->setBuddy(m_leader);
  auto* columnsLbl = new QLabel(Text("&Columns:"), this);
  columnsLbl->setGeometry(8, 114, 90, 18);
  m_columns = new QSpinBox(this);
  m_columns->setObjectName(Text("ColUpDnEdt"));
  m_columns->setGeometry(100, 112, 70, 22);
  // The lowest value, 0, is displayed as "Auto", the same text that the model reads as automatic.
  m_columns->setRange(0, kIndexMaxColumns);
  m_columns->setSpecialValueText(Text(kIndexAutoColumns));
  m_columns->setEnabled(model.ColumnsAllowed());
  columnsLbl->setBuddy(m_columns);
  auto* languageLbl = new QLabel(Text("&Language:"), this);
  languageLbl->setGeometry(8, 144, 90, 18);
  m_language = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDownList);
  m_language->setObjectName(Text("LangCmbBx"));
  m_language->setGeometry(100, 142, 180, 22);
  std::vector<TLanguageEntry> languages;
  LangManager().FillLanguageList(languages, false, model.Language());
  // A language absent from the list is added under its number, for example "5000" for 5000.
  // Without it the box would have no item to select for the code's language.
  if (std::none_of(languages.begin(), languages.end(), [&model](const TLanguageEntry& e) { return e.id == model.Language(); }))
    languages.push_back({std::to_string(model.Language()), model.Language()});
  for (const TLanguageEntry& language : languages) m_language->AddItem(language.name, language.id);
  languageLbl->setBuddy(m_language);
  m_headings = new QCheckBox(Text("Index &headings"), this);
  m_headings->setObjectName(Text("HChkBx"));
  m_headings->setGeometry(8, 174, 220, 20);
  auto* identifierLbl = new QLabel(Text("I&dentifier:"), this);
  identifierLbl->setGeometry(8, 204, 90, 18);
  m_identifier = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDown);
  m_identifier->setObjectName(Text("IDCmbBx"));
  m_identifier->setGeometry(100, 202, 180, 22);
  for (const std::u16string& id : model.Identifiers()) m_identifier->AddItem(platform::Utf16ToUtf8(id), 0);
  m_identifier->SetTextSilently(platform::Utf16ToUtf8(model.Identifier()));
  identifierLbl->setBuddy(m_identifier);
  auto* bookmarkLbl = new QLabel(Text("&Bookmark:"), this);
  bookmarkLbl->setGeometry(8, 234, 90, 18);
  m_bookmark = new platform::ui::TComboBox(this, platform::ui::TComboBox::TStyle::DropDown);
  m_bookmark->setObjectName(Text("BookmarkCmbBx"));
  m_bookmark->setGeometry(100, 232, 180, 22);
  for (const std::u16string& name : model.Bookmarks()) m_bookmark->AddItem(platform::Utf16ToUtf8(name), 0);
  m_bookmark->SetTextSilently(platform::Utf16ToUtf8(model.Bookmark()));
  bookmarkLbl->setBuddy(m_bookmark);
  auto* previewLbl = new QLabel(Text("Preview:"), this);
  previewLbl->setGeometry(292, 8, 292, 18);
  m_previewBox = new QScrollArea(this);
  m_previewBox->setGeometry(292, 26, 292, 360);
  m_preview = new QLabel;
  m_preview->setObjectName(Text("PreviewImg"));
  // The label was made without a parent; setWidget hands it to the scroll area, which then deletes
  // it.
  m_previewBox->setWidget(m_preview);

  // One connection serves both types: the two buttons are exclusive, so choosing "indented"
  // switches this one off and the slot receives false.
  connect(m_runIn, &QRadioButton::toggled, this, [this](bool on) {
    if (m_refreshing) return;
    m_model.SetRunIn(on);
    Refresh();
  });
  connect(m_alignNumbers, &QCheckBox::toggled, this, [this](bool on) {
    if (m_refreshing) return;
    m_model.SetRightAligned(on);
    Refresh();
  });
  m_leader->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (m_refreshing || box.ItemIndex() < 0) return;
    m_model.SetLeader(box.ItemIndex());
    Refresh();
  };
  // The raw text goes to the model even when it is unreadable, so that Check can refuse it on OK.
  // The picture is rebuilt only for a readable value and otherwise keeps showing the last one.
  connect(m_columns, &QSpinBox::textChanged, this, [this](const QString& text) {
    if (m_refreshing) return;
    m_model.SetColumnsText(text.toStdString());
    if (m_model.Columns()) RebuildPreview();
  });
  m_language->OnConfirm = [this](platform::ui::TComboBox& box) {
    if (m_refreshing || box.ItemIndex() < 0) return;
    m_model.SetLanguage(static_cast<int32_t>(box.ItemObject(box.ItemIndex())));
    Refresh();
  };
  connect(m_headings, &QCheckBox::toggled, this, [this](bool on) {
    if (m_refreshing) return;
    m_model.SetHeadings(on);
    Refresh();
  });
  // Neither identifier nor bookmark is part of the preview's code, so these two slots update the
  // model without rebuilding the picture.
  connect(m_identifier, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (!m_refreshing) m_model.SetIdentifier(text.toStdU16String());
  });
  connect(m_bookmark, &QComboBox::currentTextChanged, this, [this](const QString& text) {
    if (!m_refreshing) m_model.SetBookmark(text.toStdU16String());
  });
  // The flag keeps setValue from writing the text back and building a picture that the Refresh
  // below builds anyway.
  m_refreshing = true;
  m_columns->setValue(m_model.Columns().value_or(0));
  m_refreshing = false;
  Refresh();
}

// Copies the model into the widgets and redraws the preview. Setting a check box emits toggled,
// and without m_refreshing those slots would call Refresh again from inside it. The columns field
// is left out, so the text being typed is not disturbed.
void TIndexForm::Refresh() {
  m_refreshing = true;
  m_indented->setChecked(!m_model.RunIn());
  m_runIn->setChecked(m_model.RunIn());
  m_alignNumbers->setChecked(m_model.RightAligned());
  m_alignNumbers->setEnabled(m_model.RightAlignEnabled());
  // A leader number outside the list is shown as the nearest item, while the model keeps its own
  // value.
  m_leader->SetItemIndexSilently(std::clamp(m_model.Leader(), 0, 3));
  m_leader->setEnabled(m_model.LeaderEnabled());
  m_language->SetItemIndexSilently(m_language->IndexOfObject(m_model.Language()));
  m_headings->setChecked(m_model.Headings());
  m_refreshing = false;
  RebuildPreview();
}

// The picture's width leaves room for the vertical scroll bar and both frame edges: with a
// 16-pixel bar and a 1-pixel frame, the 292-pixel box gives 292 - 16 - 2 = 274.
void TIndexForm::RebuildPreview() {
  // The box's own width: its viewport is not laid out before the form is shown.
  const int width = m_previewBox->width() - m_previewBox->verticalScrollBar()->sizeHint().width() - 2 * m_previewBox->frameWidth();
  const std::u16string code = m_model.BuildCode(TIndexCodeUse::Preview, SectionColumnsAtCaret(m_doc));
  const platform::TBitmap picture = BuildIndexPreview(m_doc, code, width);
  // The deep copy makes the image independent of picture, which is destroyed when this method
  // returns.
  m_preview->setPixmap(QPixmap::fromImage(platform::BitmapImageView(picture).copy()));
  // The scroll area does not resize its widget by itself, so the label has to take the new
  // picture's size.
  m_preview->adjustSize();
}

// The base class handles the button first and its return value is passed on unchanged. A refused
// OK is then undone by setting the result back to kModalNone, which must come after the base call
// to have the last word.
bool TIndexForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  switch (m_model.Check()) {
    case TIndexDialogModel::TProblem::None: return isButton;
    // Unreadable columns are answered by moving the focus alone, without a message.
    case TIndexDialogModel::TProblem::InvalidColumns: m_columns->setFocus(); break;
    case TIndexDialogModel::TProblem::UnknownBookmark:
      ShowWarningFmtW("The \"%s\" bookmark could not be found in this document.", m_model.TrimmedBookmark());
      m_bookmark->setFocus();
      break;
  }
  setResult(kModalNone);
  return isButton;
}

TScaleFontForm::TScaleFontForm(int32_t percent) {
  setObjectName(Text("ScaleFontForm"));
  setWindowTitle(Text("Proportional Font Scaling"));
  SetHelpContext(kScaleFontHelpTopic);
  setFixedSize(266, 73 + 20);
  auto* label = new QLabel(Text("&Scale by"), this);
  label->setGeometry(8, 12, 70, 18);
  m_edit = new QLineEdit(this);
  m_edit->setObjectName(Text("Edt"));
  m_edit->setGeometry(80, 10, 80, 22);
  // The number is shown with its sign, 120 as "120%", and Percent hands the whole text, sign
  // included, to ParseScalePercent.
  m_edit->setText(QString::number(percent) + QStringLiteral("%"));
  label->setBuddy(m_edit);
}

std::optional<int32_t> TScaleFontForm::Percent() const { return ParseScalePercent(m_edit->text().toStdString()); }

// An unreadable percentage keeps the form open in the same way as in the Index dialog. The text is
// selected as well, so the next keystroke replaces it.
bool TScaleFontForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button == TDlgButtonKind::Ok && !Percent()) {
    m_edit->setFocus();
    m_edit->selectAll();
    setResult(kModalNone);
  }
  return isButton;
}
