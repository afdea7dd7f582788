/*
 * Edits the Spotlight settings in a dialog and renders a sample document with them. A changed
 * control goes through ControlChange into the model, ShowModel writes the model back to the
 * controls, and RedrawPreview paints the result with BuildSpotlightPreview. A timer repeats that
 * last step to make the text cursor blink. The painting depends on program-wide settings, so a
 * guard object swaps them for the length of one paint. ShowSpotlightSettings surrounds it all: it
 * raises a shared flag while the dialog is open, repaints the document windows before and after,
 * and hands new values back only on OK.
 */
#include "dialogs/SpotlightForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>

#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/ScreenMeasures.h"
#include "controls/ValidCmp.h"
#include "document/layout/DocumentPainter.h"
#include "document/layout/PageLayout.h"
#include "document/model/CaretPlacement.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/NavigationOptions.h"
#include "document/model/PreviewDocument.h"
#include "document/model/Section.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "editor/DocPreview.h"
#include "platform/QtBitmap.h"
#include "platform/Screen.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/SystemMetrics.h"

namespace {

constexpr int kHelpTopic = 37700;
constexpr int kClientWidth = 622;
constexpr int kClientHeight = 401;
constexpr int kPreviewWidth = 300;
constexpr int kPreviewHeight = 350;
constexpr int32_t kPreviewTextSize = 22;  // half points
constexpr int kPreviewInset = 7;
// The order must follow TDimLevel's values, because the combo box index is cast to that type and
// back.
constexpr const char* kDimLevels[] = {"light", "moderate", "strong", "heavy"};

// Inserts at the caret the previous call left, so that successive calls build up one running text.
void Insert(TDoc& doc, const std::u16string& text) {
  (void)PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = text, .flags = 0});
}

// The program's Spotlight settings replaced by the dialog's while the preview paints.
class TPreviewSpotlight {
 public:
  // The old values are saved in the initialiser list, before the body overwrites them. Centring
  // and paragraph mode live both as flag bits and as separate options, so both places are set
  // alike. SpotlightSettingsOpen is true while the dialog runs and would keep the Spotlight out of
  // the preview too, hence it is lowered here. Keep the object's life short: anything else painted
  // meanwhile would use the preview's settings.
  TPreviewSpotlight(uint16_t flags, int32_t minHeight)
      : m_options(SpotlightOptions()),
        m_center(DocumentOptions().centerSpotlight),
        m_paragraphs(NavigationOptions().spotlightParagraphs),
        m_open(SpotlightSettingsOpen) {
    SpotlightOptions().flags = flags;
    SpotlightOptions().bandHeight = minHeight;
    DocumentOptions().centerSpotlight = (flags & spotlight_flags::kCenter) != 0;
    NavigationOptions().spotlightParagraphs = (flags & spotlight_flags::kParagraph) != 0;
    SpotlightSettingsOpen = false;
  }
  // Runs on every way out of the scope, an exception included, so the program's settings come back
  // even when a paint fails.
  ~TPreviewSpotlight() {
    SpotlightOptions() = m_options;
    DocumentOptions().centerSpotlight = m_center;
    NavigationOptions().spotlightParagraphs = m_paragraphs;
    SpotlightSettingsOpen = m_open;
  }
  // A copy would restore the saved values a second time, perhaps after they had rightly changed.
  TPreviewSpotlight(const TPreviewSpotlight&) = delete;
  TPreviewSpotlight& operator=(const TPreviewSpotlight&) = delete;

 private:
  TSpotlightOptions m_options;
  bool m_center;
  bool m_paragraphs;
  bool m_open;
};

// Every document window paints again, with or without its Spotlight.
void RepaintDocumentWindows() {
  for (TDoc* doc : OpenDocuments())
    if (doc->Window()) doc->Window()->RepaintAll();
}

}  // namespace

platform::TBitmap BuildSpotlightPreview(uint16_t flags, int32_t minHeight, bool cursorShown, int width, int height) {
  // Declared first so that it is destroyed last: both the document and the previewer are given it
  // by address or reference.
  TPageLayout layout;
  std::unique_ptr<TDoc> sample = CreateDocument(&layout);
  InitPreviewDocument(*sample);
  sample->View().SetViewMode(TViewMode::DraftWrapped);
  TPageSettings page = sample->Sections().front()->pageSettings;
  // Converts pixels to 1440ths of an inch. A width of 300 at 96 dpi gives (300 - 14) * 1440 / 96 =
  // 4290. Multiplying first keeps the integer division from losing precision.
  page.pageWidth = (width - 2 * kPreviewInset) * 1440 / platform::ScreenDpi();
  page.marginLeft = page.marginRight = page.marginTop = page.marginBottom = 0;
  const TTextRange whole = MainTextRange(*sample);
  (void)PerformOperation(*sample, TOperationKind::ChangePageSettings, TChangePageSettingsArgs{.settings = &page, .range = &whole});

  Insert(*sample, u"This is the previous paragraph. This is the previous paragraph. This is the previous paragraph.\r\r"
                  u"This is the current paragraph.\vThis is the current paragraph line.");
  // The cursor is an ordinary character at the end of its line. The line break that starts the
  // next insertion keeps it from pushing the following text along as it blinks.
  if (cursorShown) Insert(*sample, u"|");
  // Taken before the rest is inserted, this marks the middle one of the current paragraph's three
  // lines. Line mode can thus be told from paragraph mode in the picture.
  const TTextPos caret = sample->caret;
  Insert(*sample, u"\vThis is the current paragraph.\r\rThis is the next paragraph. This is the next paragraph. "
                  u"This is the next paragraph.");
  // With everything else unset, formatting changes the size alone.
  TCharProps size = AllUnsetCharProps();
  size[cpSize] = kPreviewTextSize;
  const TTextRange all = GetWholeDocRange(*sample);
  (void)PerformOperation(*sample, TOperationKind::FormatCharacters, TFormatCharactersArgs{{.fragments = nullptr, .range = &all}, &size, 0});
  // The insertions left the caret at the end of the text. It goes back to the remembered place,
  // with an empty selection there, to make that line the current one.
  MoveCaretTo(*sample, caret.paragraph, caret.character, 0, 0);
  sample->Selection().SetRange(caret.paragraph, caret.character, caret.paragraph, caret.character);
  sample->View().spotlight = true;

  TDocPreviewer previewer(layout);
  // The previewer owns the document from here on; sample is null after the move, so later steps
  // reach it through previewer.Document().
  previewer.Adopt(std::move(sample));
  platform::TBitmap bitmap;
  if (!bitmap.SetSize(width, height, platform::TPixelFormat::Bits32)) return {};
  // Made only now, so that the program's settings are replaced just for the centring request and
  // the paint; they return when the function ends.
  const TPreviewSpotlight settings(flags, minHeight);
  // As in a window, the painter scrolls the lit band to the middle before it paints.
  previewer.Document()->View().RequestSpotlightCentering();
  previewer.PaintFirstPage(bitmap, true);
  return bitmap;
}

// The form refers to the model without owning it, so the model must live longer. The controls
// start with provisional values; ShowModel at the end loads the real ones and draws the first
// preview.
TSpotlightForm::TSpotlightForm(TSpotlightSettingsModel& model, QWidget* owner) : TStdDlgForm(owner), m_model(model) {
  setObjectName(QStringLiteral("SpotlightForm"));
  setWindowTitle(QStringLiteral("Spotlight Settings"));
  SetHelpContext(kHelpTopic);
  resize(kClientWidth, kClientHeight);

  auto* previewCaption = new QLabel(QStringLiteral("Preview:"), this);
  previewCaption->setGeometry(10, 8, kPreviewWidth, 16);
  m_preview = new QLabel(this);
  m_preview->setObjectName(QStringLiteral("PreviewImg"));
  m_preview->setGeometry(10, 26, kPreviewWidth, kPreviewHeight);

  auto* group = new QGroupBox(QStringLiteral("Spotlight"), this);
  group->setGeometry(325, 20, 285, 70);
  // Both radio buttons have the group box as parent, which is what makes them exclude each other.
  m_line = new QRadioButton(QStringLiteral("current &line"), group);
  m_line->setObjectName(QStringLiteral("LineBtn"));
  m_line->setGeometry(12, 20, 260, 20);
  m_paragraph = new QRadioButton(QStringLiteral("current &paragraph"), group);
  m_paragraph->setObjectName(QStringLiteral("ParBtn"));
  m_paragraph->setGeometry(12, 42, 260, 20);

  const auto check = [this](const char* caption, const char* name, int top) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), this);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(325, top, 285, 22);
    // clicked, unlike toggled, is not sent by setChecked, so ShowModel can set the boxes without
    // calling back.
    connect(box, &QCheckBox::clicked, this, [this, box] { ControlChange(box); });
    return box;
  };
  m_blur = check("&Blurring outside the spotlight", "BlurBox", 104);
  m_dim = check("&Dimming outside the spotlight:", "DimBox", 132);
  m_dimLevel = new platform::ui::TComboBox(this);
  m_dimLevel->setObjectName(QStringLiteral("DimBox2"));
  m_dimLevel->SetStyle(platform::ui::TComboBox::TStyle::DropDownList);
  for (int i = 0; i < 4; ++i) m_dimLevel->AddItem(kDimLevels[i], i);
  m_dimLevel->setGeometry(345, 158, 150, 24);
  m_dimLevel->SetItemIndexSilently(static_cast<int>(TDimLevel::Strong));
  m_center = check("&Center spotlight vertically", "CenterBox", 194);
  m_hasMinimum = check("Spotlight must be at least", "HBox", 222);
  m_height = new TUpDownEdit(this);
  m_height->setObjectName(QStringLiteral("HEdit"));
  m_height->SetSepDigits(0);
  m_height->Min = 16;
  m_height->Max = model.MaxHeight();
  m_height->Increment = 2;
  m_height->setGeometry(345, 248, 70, 24);
  auto* pixels = new QLabel(QStringLiteral("pixels tall"), this);
  pixels->setGeometry(440, 250, 150, 20);
  m_cursor = check("&Hide the text cursor", "CursorBox", 284);

  connect(m_line, &QRadioButton::clicked, this, [this] { ControlChange(m_line); });
  connect(m_paragraph, &QRadioButton::clicked, this, [this] { ControlChange(m_paragraph); });
  connect(m_dimLevel, &QComboBox::activated, this, [this] { ControlChange(m_dimLevel); });
  m_height->OnValChange = [this](TValEdit&) { ControlChange(m_height); };

  m_blink = new QTimer(this);
  const int blink = platform::ui::CaretBlinkTime();
  // A system without a blinking caret may report no positive time. An interval of 0 would fire the
  // timer without pause, so 500 ms stands in.
  m_blink->setInterval(blink > 0 ? blink : 500);
  connect(m_blink, &QTimer::timeout, this, [this] {
    // With the cursor hidden both phases look the same, and building the sample again would be
    // wasted work.
    if (m_model.HideCursor()) return;
    m_cursorShown = !m_cursorShown;
    RedrawPreview();
  });
  m_blink->start();
  ShowModel();
}

// Empty when the field holds no valid number; the model is handed that as it is and decides what
// to do.
std::optional<int32_t> TSpotlightForm::FieldHeight() const {
  if (!m_height->IsValid()) return std::nullopt;
  return m_height->Value();
}

void TSpotlightForm::showEvent(QShowEvent* event) {
  TStdDlgForm::showEvent(event);
  // After the window is up, so that the information shows above it.
  QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TSpotlightForm::FormActivate() {
  if (m_model.TakeFirstUse()) ShowInfo(TSpotlightSettingsModel::kFirstUseText);
}

void TSpotlightForm::ControlChange(QObject* sender) {
  // ShowModel raises this flag while it writes to the controls, so that a change notice it causes
  // does not feed back into the model.
  if (m_updating) return;
  // One button's state is enough, as the two exclude each other.
  if (sender == m_line || sender == m_paragraph) m_model.SetParagraph(m_paragraph->isChecked());
  else if (sender == m_blur) m_model.SetBlur(m_blur->isChecked());
  else if (sender == m_dim || sender == m_dimLevel)
    m_model.SetDimming(m_dim->isChecked(), static_cast<TDimLevel>(std::max(0, m_dimLevel->ItemIndex())));
  else if (sender == m_center) m_model.SetCenter(m_center->isChecked());
  else if (sender == m_hasMinimum) m_model.SetMinimumOn(m_hasMinimum->isChecked(), FieldHeight());
  else if (sender == m_height) m_model.SetHeightField(FieldHeight());
  else if (sender == m_cursor) m_model.SetHideCursor(m_cursor->isChecked());
  ShowModel();
}

// Reloads every setting, not just the changed one, since one choice governs others: the level list
// is enabled only with dimming, the height only with a minimum.
void TSpotlightForm::ShowModel() {
  m_updating = true;
  m_line->setChecked(!m_model.Paragraph());
  m_paragraph->setChecked(m_model.Paragraph());
  m_blur->setChecked(m_model.Blur());
  m_dim->setChecked(m_model.Dimming());
  m_dimLevel->SetItemIndexSilently(static_cast<int>(m_model.DimLevel()));
  m_dimLevel->setEnabled(m_model.Dimming());
  m_center->setChecked(m_model.Center());
  m_hasMinimum->setChecked(m_model.MinimumOn());
  m_height->setEnabled(m_model.MinimumOn());
  // A half-typed height stays as the user left it.
  if (!m_height->hasFocus()) m_height->SetValue(m_model.FieldHeight());
  m_cursor->setChecked(m_model.HideCursor());
  m_updating = false;
  RedrawPreview();
}

void TSpotlightForm::RedrawPreview() {
  const bool cursor = m_cursorShown && !m_model.HideCursor();
  platform::TBitmap picture = BuildSpotlightPreview(m_model.Flags(), m_model.MinHeight(), cursor, kPreviewWidth, kPreviewHeight);
  // Without a picture the label keeps the one it had.
  if (picture.IsEmpty()) return;
  // The view borrows the bitmap's pixels; copy() gives the image its own.
  QPixmap pixmap = QPixmap::fromImage(platform::BitmapImageView(picture).copy());
  m_preview->setPixmap(pixmap);
  m_preview->setStyleSheet(QStringLiteral("border: 1px solid gray"));
}

// The base class handles the button first and its answer is returned in any case. On OK with a
// height the model refuses, the result is set to kModalNone afterwards; done earlier, the base
// class could overwrite it.
bool TSpotlightForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return dialogButton;
  if (!m_model.CanAccept(FieldHeight())) {
    m_height->CheckNumber();
    setResult(kModalNone);
  }
  return dialogButton;
}

bool ShowSpotlightSettings(uint16_t& flags, int32_t& minHeight) {
  const platform::TScreenRect screen = platform::ScreenRect();
  TSpotlightSettingsModel model(flags, minHeight, screen.height, ScaleToUIFont(72));
  // Must be set before the repaint, which is what makes the windows show the change; the same
  // order holds when it is cleared.
  SpotlightSettingsOpen = true;
  RepaintDocumentWindows();
  bool accepted = false;
  {
    // The inner block destroys the form, and its blink timer with it, before the document windows
    // are painted again.
    TSpotlightForm form(model, QApplication::activeWindow());
    accepted = form.exec() == kModalOk;
  }
  SpotlightSettingsOpen = false;
  RepaintDocumentWindows();
  // Stands before the check for OK so that a cancelled dialog clears the bit too, leaving the
  // other flags and the height untouched.
  flags &= ~spotlight_flags::kNotChosen;
  if (!accepted) return false;
  // The model's flags may still carry the bit, so it is masked out again.
  flags = model.Flags() & ~spotlight_flags::kNotChosen;
  minHeight = model.MinHeight();
  return true;
}
