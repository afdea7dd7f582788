/*
 * Runs the font format dialog: two tab pages and a painted preview over a TFontFormatModel that
 * holds the character properties. Edits made in the controls pass through Changed, which updates
 * the model and then calls UpdateControls to rewrite the other controls and repaint the preview.
 * While UpdateControls writes, m_updating makes Changed ignore the resulting notifications.
 * ValidateControls gates OK, Default and Copy; until then a box may hold text that isn't usable.
 * RunFontFormatForm shows the form and replaces the caller's properties only after OK.
 */
#include "dialogs/FontFormatForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <array>
#include <utility>

#include "base/ColorManager.h"
#include "base/ColorPalette.h"
#include "base/DrawingRoutines.h"
#include "base/FontManager.h"
#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/MouseModes.h"
#include "commands/ToolbarDropDowns.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/InterfaceColors.h"
#include "controls/ValidCmp.h"
#include "dialogs/DefaultTemplate.h"
#include "dialogs/FontPreview.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionQueries.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"

namespace {

constexpr int kFormWidth = 436;
constexpr int kFormHeight = 444;
constexpr int kPreviewWidth = 380;
constexpr int kPreviewHeight = 66;
// Used both for the painted bitmap and for the combo box's icon size, so a sample is shown without
// scaling.
constexpr int kUnderlineSampleWidth = 100;
constexpr int kUnderlineSampleHeight = 14;
constexpr const char* kDefaultQuestion = "Do you want the current font settings to become the default font settings?";

// The last page shown when the dialog closed with OK, for the next call.
int& LastFontPage() {
  static int page = 0;
  return page;
}

struct TCheckCaption {
  TFontCheck check;
  const char* caption;
};
// The order sets the layout. BuildFontPage creates boxes for the first twelve entries, four to a
// row, and BuildSpacingPage creates Kerning, which must therefore stay last. The constructor,
// Connect and UpdateControls walk the whole table and use every box without a null test, so a new
// entry also needs a box built for it.
constexpr TCheckCaption kCheckCaptions[] = {
    {TFontCheck::Bold, "&Bold"},           {TFontCheck::Italic, "&Italic"},
    {TFontCheck::Strike, "St&rikeout"},    {TFontCheck::DoubleStrike, "Db&l. strikeout"},
    {TFontCheck::Superscript, "Su&perscript"}, {TFontCheck::Subscript, "Subscrip&t"},
    {TFontCheck::SmallCaps, "&Small caps"}, {TFontCheck::AllCaps, "&All caps"},
    {TFontCheck::Shadow, "Shado&w"},       {TFontCheck::Outline, "&Outline"},
    {TFontCheck::Emboss, "&Emboss"},       {TFontCheck::Engrave, "En&grave"},
    {TFontCheck::Kerning, "&Kerning:"},
};

// The inverse of QtState, with Grayed standing for Qt's partly checked state. Unchecked falls out
// to the final return, which also covers the path after the switch.
TCheckState StateOf(const QCheckBox& box) {
  switch (box.checkState()) {
    case Qt::Checked: return TCheckState::Checked;
    case Qt::PartiallyChecked: return TCheckState::Grayed;
    case Qt::Unchecked: break;
  }
  return TCheckState::Unchecked;
}

Qt::CheckState QtState(TCheckState state) {
  switch (state) {
    case TCheckState::Checked: return Qt::Checked;
    case TCheckState::Grayed: return Qt::PartiallyChecked;
    case TCheckState::Unchecked: break;
  }
  return Qt::Unchecked;
}

// A number box shows the value, or is blank.
void ShowBox(TValEdit& box, std::optional<int32_t> value) {
  if (value) {
    box.SetBlank(false);
    box.SetValue(*value);
  } else {
    box.SetBlank(true);
  }
}

// An invalid box reads as no value. Callers pass BoxEmpty along with it, so the model can tell a
// box without text from one whose text can't be used.
std::optional<int32_t> ReadBox(const TValEdit& box) {
  if (!box.IsValid()) return std::nullopt;
  return box.Value();
}

// Text made up only of spaces counts as empty.
bool BoxEmpty(const TValEdit& box) { return box.text().trimmed().isEmpty(); }

// The buddy must exist already, so the page builders create a control first and its caption after
// it.
QLabel* AddLabel(QWidget* page, const char* caption, int x, int y, QWidget* buddy) {
  auto* label = new QLabel(QString::fromUtf8(caption), page);
  label->move(x, y);
  label->setBuddy(buddy);
  return label;
}

// Paints one underline style in black on white. If the bitmap can't be sized, the icon is empty
// but the row keeps its style code. The copy gives the pixmap an image with its own pixels, since
// the local bitmap is gone after the return.
QIcon UnderlineSample(int32_t code) {
  platform::TBitmap sample;
  if (!sample.SetSize(kUnderlineSampleWidth, kUnderlineSampleHeight, platform::TPixelFormat::Bits32)) return {};
  sample.Fill(0xFFFFFF);
  platform::TPainterCanvas canvas(sample);
  DrawUnderlineSample(canvas, {0, 0, kUnderlineSampleWidth, kUnderlineSampleHeight}, code, false, 0x000000);
  return QIcon(QPixmap::fromImage(platform::BitmapImageView(sample).copy()));
}

}  // namespace

// The order of the steps matters. The page builders create the controls, and Connect and
// UpdateControls then use those pointers without checking them. The preview bitmap also needs its
// size before the first paint.
TFontFormatForm::TFontFormatForm(const TCharProps& set, uint8_t options, QWidget* owner)
    : TStdDlgForm(owner), m_model(set, options, {}) {
  setObjectName(QStringLiteral("FontFormatForm"));
  setWindowTitle(QStringLiteral("Font Format"));
  resize(kFormWidth, kFormHeight);
  // The property set holds only a font handle, so the model starts with an empty name. When the
  // handle resolves, the same set is pasted again with the registered name; an unset or unknown
  // handle leaves the name as it was.
  if (set[cpFont] != kUnsetProp) {
    if (const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(set[cpFont])))
      m_model.Paste(set, font->Name);
  }
  Pages = new QTabWidget(this);
  Pages->setGeometry(8, 8, kFormWidth - 16, 300);
  // Created without a parent because addTab hands the pages to the tab widget, which then owns
  // them.
  auto* fontPage = new QWidget;
  auto* spacingPage = new QWidget;
  Pages->addTab(fontPage, QStringLiteral("Font"));
  Pages->addTab(spacingPage, QStringLiteral("Spacing"));
  BuildFontPage(fontPage);
  BuildSpacingPage(spacingPage);

  auto* previewLabel = new QLabel(QStringLiteral("Preview"), this);
  previewLabel->move(12, 312);
  PreviewImg = new QLabel(this);
  PreviewImg->setObjectName(QStringLiteral("PreviewImg"));
  PreviewImg->setGeometry(12, 330, kPreviewWidth, kPreviewHeight);
  (void)m_preview.SetSize(kPreviewWidth, kPreviewHeight, platform::TPixelFormat::Bits32);

  DefBtn = new QPushButton(QStringLiteral("&Default..."), this);
  CopyBtn = new QPushButton(QStringLiteral("Copy"), this);
  PasteBtn = new QPushButton(QStringLiteral("Paste"), this);
  DefBtn->setGeometry(8, kFormHeight - 36, 90, 26);
  CopyBtn->setGeometry(104, kFormHeight - 36, 70, 26);
  PasteBtn->setGeometry(180, kFormHeight - 36, 70, 26);
  if (!CanChangeDefaultTemplate()) {
    DefBtn->setEnabled(false);
    DefBtn->setToolTip(QString::fromUtf8(kNoDefaultTemplateHint));
  }

  // The model decides for each effect whether clicks may also reach the grayed state.
  for (const TCheckCaption& c : kCheckCaptions) Check(c.check)->setTristate(m_model.ThreeState(c.check));
  // The kerning threshold starts at the font size (10 points without one).
  KernEdt->SetValue(set[cpSize] == kUnsetProp ? 100 : set[cpSize] * 5);
  if (m_model.UnsetAllowed()) AttachClearMenu();
  // Comes after the kerning start value is set, so that value doesn't reach the model as an edit.
  // It turns half points into tenths: a size of 24 is 12 points, and 24 * 5 = 120 shows as 12.0.
  Connect();
  // If the remembered page isn't the first, this emits currentChanged and paints the preview once
  // early; UpdateControls then fills the controls and paints it again.
  Pages->setCurrentIndex(LastFontPage());
  UpdateControls();
}

// Creates the controls and their choices but no current values; those come from UpdateControls.
void TFontFormatForm::BuildFontPage(QWidget* page) {
  FontEdt = new QLineEdit(page);
  FontEdt->setObjectName(QStringLiteral("FontEdt"));
  FontEdt->setGeometry(8, 24, 200, 22);
  AddLabel(page, "&Font:", 8, 6, FontEdt);
  FontLstBx = new platform::ui::TListBox(page);
  FontLstBx->setObjectName(QStringLiteral("FontLstBx"));
  FontLstBx->setGeometry(8, 48, 200, 110);
  // Each row carries its font handle, so a click can pass both handle and name to the model
  // without a lookup.
  for (const TRegFont* font : FontManager().FillFontNames())
    FontLstBx->AddItem(platform::Utf16ToUtf8(font->Name), static_cast<int64_t>(font->Handle));

  FontSizeEdt = new TValEdit(page);
  FontSizeEdt->setObjectName(QStringLiteral("FontSizeEdt"));
  // The box counts tenths of a point, so the limits 10 and 10000 allow 1.0 to 1000.0 points.
  FontSizeEdt->SetSepDigits(1);
  FontSizeEdt->Min = 10;
  FontSizeEdt->Max = 10000;
  FontSizeEdt->setGeometry(216, 24, 70, 22);
  AddLabel(page, "Si&ze:", 216, 6, FontSizeEdt);
  FontSizeLstBx = new platform::ui::TListBox(page);
  FontSizeLstBx->setObjectName(QStringLiteral("FontSizeLstBx"));
  FontSizeLstBx->setGeometry(216, 48, 70, 110);
  // Sizes are in half points: 22 becomes "11" and 21 becomes "10.5". The row keeps the raw number,
  // which is what ChooseSize takes and what UpdateControls compares with cpSize.
  for (const int32_t halfPoints : GeneralOptions().fontSizes) {
    const std::string text = halfPoints % 2 == 0 ? std::to_string(halfPoints / 2)
                                                 : std::to_string(halfPoints / 2) + ".5";
    FontSizeLstBx->AddItem(text, halfPoints);
  }

  const TColorPalette& colors = ColorManager().ActivePalette();
  auto makeColorBox = [page](const char* name, int y) {
    auto* box = new TColorPalComboBox(page);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(296, y, 118, 24);
    return box;
  };
  ColorCmbBx = makeColorBox("ColorCmbBx", 24);
  AddLabel(page, "Fo&nt color:", 296, 6, ColorCmbBx);
  // Special entry 0 is the "no explicit color" choice: Auto for the text and underline boxes,
  // (None) for the highlight box.
  ColorCmbBx->Palette().SpecialCaption[0] = "Auto";
  ColorCmbBx->Palette().SpecialSwatch[0] = colors.PaintColor(crAutoText);
  HiliteCmbBx = makeColorBox("HiliteCmbBx", 70);
  AddLabel(page, "&Highlight:", 296, 52, HiliteCmbBx);
  HiliteCmbBx->Palette().SpecialCaption[0] = "(None)";
  HiliteCmbBx->Palette().SpecialSwatch[0] = InterfaceColors().window;
  // The second special entry appears only when the caller asks for it through the options, and it
  // has no swatch to paint.
  if (m_model.Options() & kFontDialogAnyHighlight) {
    HiliteCmbBx->Palette().SpecialVisible[1] = true;
    HiliteCmbBx->Palette().SpecialColor[1] = kPaletteNoSwatch;
    HiliteCmbBx->Palette().SpecialCaption[1] = "(Any)";
  }
  HiliteCmbBx->setEnabled((m_model.Options() & kFontDialogNoHighlight) == 0);

  UStyleCmbBx = new platform::ui::TComboBox(page, platform::ui::TComboBox::TStyle::DropDownList);
  UStyleCmbBx->setObjectName(QStringLiteral("UStyleCmbBx"));
  UStyleCmbBx->setGeometry(296, 116, 118, 24);
  UStyleCmbBx->setIconSize(QSize(kUnderlineSampleWidth, kUnderlineSampleHeight));
  UStyleCmbBx->setMaxVisibleItems(18);
  // The rows have no text, so the icon is all the user sees and the item object carries the style
  // code. Count() - 1 is the row just added.
  for (const int32_t code : UnderlineMenuStyles()) {
    UStyleCmbBx->AddItem({}, code);
    UStyleCmbBx->setItemIcon(UStyleCmbBx->Count() - 1, UnderlineSample(code));
  }
  AddLabel(page, "&Underline style:", 296, 98, UStyleCmbBx);
  // No swatch is set for Auto here, because it depends on the font color and UpdateControls works
  // it out each time.
  UColorCmbBx = makeColorBox("UColorCmbBx", 162);
  AddLabel(page, "Underline &color:", 296, 144, UColorCmbBx);
  UColorCmbBx->Palette().SpecialCaption[0] = "Auto";

  // Four columns of check boxes, each as wide as its widest caption.
  std::array<QCheckBox*, 12> boxes{};
  std::array<int, 4> columnWidths{};
  // First pass: create the boxes and measure the columns. Positions have to wait, since a later
  // row can still widen a column. Checks is indexed by the enum value, not by the place in the
  // caption table.
  for (size_t i = 0; i < boxes.size(); ++i) {
    const TCheckCaption& c = kCheckCaptions[i];
    boxes[i] = new QCheckBox(QString::fromUtf8(c.caption), page);
    columnWidths[i % 4] = std::max(columnWidths[i % 4], boxes[i]->sizeHint().width() + 4);
    Checks[static_cast<size_t>(c.check)] = boxes[i];
  }
  // Second pass: place each box after the full widths of the columns to its left. Index 5 is
  // column 1, row 1, so its x is 8 plus the width of column 0 and its y is 196 + 24 = 220.
  for (size_t i = 0; i < boxes.size(); ++i) {
    int x = 8;
    for (size_t column = 0; column < i % 4; ++column) x += columnWidths[column];
    boxes[i]->setGeometry(x, 196 + static_cast<int>(i / 4) * 24, columnWidths[i % 4], 22);
  }
}

// Spacing and location each pair a type list with a number box. Both edit one property, so
// changing either makes UpdateControls rewrite the other.
void TFontFormatForm::BuildSpacingPage(QWidget* page) {
  CharScaleUpDnEdt = new TUpDownEdit(page);
  CharScaleUpDnEdt->setObjectName(QStringLiteral("CharScaleUpDnEdt"));
  CharScaleUpDnEdt->SetSepDigits(0);
  CharScaleUpDnEdt->SetTailString(u"%");
  CharScaleUpDnEdt->Min = 1;
  CharScaleUpDnEdt->Max = 600;
  CharScaleUpDnEdt->setGeometry(120, 16, 90, 22);
  AddLabel(page, "S&cale:", 8, 18, CharScaleUpDnEdt);

  IntervalTypeCmbBx = new platform::ui::TComboBox(page, platform::ui::TComboBox::TStyle::DropDownList);
  IntervalTypeCmbBx->setObjectName(QStringLiteral("IntervalTypeCmbBx"));
  // The item objects are all 0 and carry nothing; the row number is the type passed to
  // ChooseSpacingType and read back from SpacingType, so the order must match the model. The
  // location list below works the same way.
  for (const char* type : {"Normal", "Expanded", "Compressed"}) IntervalTypeCmbBx->AddItem(type, 0);
  IntervalTypeCmbBx->setGeometry(120, 50, 120, 24);
  AddLabel(page, "&Spacing:", 8, 54, IntervalTypeCmbBx);
  IntervalValUpDnEdt = new TUpDownEdit(page);
  IntervalValUpDnEdt->setObjectName(QStringLiteral("IntervalValUpDnEdt"));
  // Two decimals make the unit a hundredth of a point, so the limits stand for -1000.00 to 1000.00
  // pt.
  IntervalValUpDnEdt->SetSepDigits(2);
  IntervalValUpDnEdt->SetTailString(u" pt");
  IntervalValUpDnEdt->Min = -100000;
  IntervalValUpDnEdt->Max = 100000;
  IntervalValUpDnEdt->setGeometry(280, 50, 100, 22);
  AddLabel(page, "&by", 254, 54, IntervalValUpDnEdt);

  LocatTypeCmbBx = new platform::ui::TComboBox(page, platform::ui::TComboBox::TStyle::DropDownList);
  LocatTypeCmbBx->setObjectName(QStringLiteral("LocatTypeCmbBx"));
  for (const char* type : {"Normal", "Upper", "Lower"}) LocatTypeCmbBx->AddItem(type, 0);
  LocatTypeCmbBx->setGeometry(120, 86, 120, 24);
  AddLabel(page, "&Location:", 8, 90, LocatTypeCmbBx);
  LocatValUpDnEdt = new TUpDownEdit(page);
  LocatValUpDnEdt->setObjectName(QStringLiteral("LocatValUpDnEdt"));
  // No decimals here: the location is entered in whole points, from -1000 to 1000.
  LocatValUpDnEdt->SetSepDigits(0);
  LocatValUpDnEdt->SetTailString(u" pt");
  LocatValUpDnEdt->Increment = 1;
  LocatValUpDnEdt->Min = -1000;
  LocatValUpDnEdt->Max = 1000;
  LocatValUpDnEdt->setGeometry(280, 86, 100, 22);
  AddLabel(page, "b&y", 254, 90, LocatValUpDnEdt);

  // This box sits on the other page, so it is made here instead of in the font page's loop, but it
  // goes into the same Checks array and is wired with the rest.
  auto* kerning = new QCheckBox(QStringLiteral("&Kerning:"), page);
  kerning->setGeometry(8, 124, 100, 22);
  Checks[static_cast<size_t>(TFontCheck::Kerning)] = kerning;
  KernEdt = new TUpDownEdit(page);
  KernEdt->setObjectName(QStringLiteral("KernEdt"));
  KernEdt->SetSepDigits(1);
  KernEdt->Min = 10;
  KernEdt->Max = 10000;
  KernEdt->setGeometry(120, 122, 90, 22);
  AddLabel(page, "&points and greater", 218, 126, KernEdt);
}

// The common path for edits made in the controls. The control being edited is passed on so that
// UpdateControls leaves it alone; otherwise half-typed text would be rewritten under the caret.
// The change runs before this returns, so callers may capture locals by reference.
void TFontFormatForm::Changed(const QWidget* control, const std::function<void()>& change) {
  if (m_updating) return;
  change();
  UpdateControls(control);
}

// Relies on the difference between user signals and value signals. textEdited, activated and
// clicked fire only for user actions, while the OnValChange and OnChange handlers depend on the
// m_updating test in Changed.
void TFontFormatForm::Connect() {
  FontEdt->installEventFilter(this);
  FontSizeEdt->installEventFilter(this);
  connect(FontEdt, &QLineEdit::textEdited, this, [this](const QString& text) {
    Changed(FontEdt, [&] { m_model.TypeFontName(text.toStdU16String()); });
  });
  FontLstBx->OnClick = [this](platform::ui::TListBox& list) {
    const int row = list.ItemIndex();
    if (row < 0) return;
    Changed(FontLstBx, [&] {
      m_model.ChooseFont(static_cast<THandle>(list.ItemObject(row)), platform::Utf8ToUtf16(list.ItemText(row)));
    });
  };
  // A double click acts as the OK button and so goes through the same validation.
  FontLstBx->OnDblClick = [this](platform::ui::TListBox&) { ButtonClicked(TDlgButtonKind::Ok); };
  FontSizeEdt->OnValChange = [this](TValEdit& box) {
    Changed(&box, [&] { m_model.SizeBoxChanged(ReadBox(box), BoxEmpty(box)); });
  };
  FontSizeLstBx->OnClick = [this](platform::ui::TListBox& list) {
    if (list.ItemIndex() < 0) return;
    Changed(FontSizeLstBx, [&] { m_model.ChooseSize(static_cast<int32_t>(list.ItemObject(list.ItemIndex()))); });
  };
  FontSizeLstBx->OnDblClick = [this](platform::ui::TListBox&) { ButtonClicked(TDlgButtonKind::Ok); };
  const std::pair<TColorPalComboBox*, int> colorBoxes[] = {{ColorCmbBx, cpColor}, {HiliteCmbBx, cpHighlight}, {UColorCmbBx, cpUnderlineColor}};
  for (const auto& [box, property] : colorBoxes) {
    // The init captures copy the pointer and the property number, since structured bindings can't
    // be captured directly in C++17 and the array ends with this method.
    box->OnChange = [this, box = box, property = property] {
      Changed(box, [&] { m_model.SetColor(property, box->Color()); });
    };
  }
  connect(UStyleCmbBx, &QComboBox::activated, this, [this](int index) {
    Changed(UStyleCmbBx, [&] { m_model.ChooseUnderline(static_cast<int32_t>(UStyleCmbBx->ItemObject(index))); });
  });
  // UpdateControls doesn't skip the clicked box, so the model has the last word on its state and
  // on that of the other boxes.
  for (const TCheckCaption& c : kCheckCaptions) {
    QCheckBox* box = Check(c.check);
    connect(box, &QCheckBox::clicked, this, [this, box, check = c.check] {
      Changed(box, [&] { m_model.CheckChanged(check, StateOf(*box)); });
    });
  }
  CharScaleUpDnEdt->OnValChange = [this](TValEdit& box) {
    Changed(&box, [&] { m_model.ScaleBoxChanged(ReadBox(box), BoxEmpty(box)); });
  };
  connect(IntervalTypeCmbBx, &QComboBox::activated, this,
          [this](int index) { Changed(IntervalTypeCmbBx, [&] { m_model.ChooseSpacingType(index); }); });
  IntervalValUpDnEdt->OnValChange = [this](TValEdit& box) {
    Changed(&box, [&] { m_model.SpacingBoxChanged(ReadBox(box), BoxEmpty(box)); });
  };
  connect(LocatTypeCmbBx, &QComboBox::activated, this,
          [this](int index) { Changed(LocatTypeCmbBx, [&] { m_model.ChooseLocationType(index); }); });
  LocatValUpDnEdt->OnValChange = [this](TValEdit& box) {
    Changed(&box, [&] { m_model.LocationBoxChanged(ReadBox(box), BoxEmpty(box)); });
  };
  KernEdt->OnValChange = [this](TValEdit& box) {
    Changed(&box, [&] { m_model.KerningBoxChanged(ReadBox(box), BoxEmpty(box)); });
  };
  connect(DefBtn, &QPushButton::clicked, this, [this] { DefBtnClick(); });
  connect(CopyBtn, &QPushButton::clicked, this, [this] { CopyBtnClick(); });
  connect(PasteBtn, &QPushButton::clicked, this, [this] { PasteBtnClick(); });
  // A page change leaves the model alone, so only the preview is repainted.
  connect(Pages, &QTabWidget::currentChanged, this, [this] { PaintPreview(); });
}

// Lets the movement keys in the font and size boxes walk the list below while the focus and caret
// stay in the box. Those keys are consumed, so Home and End don't move the caret; other keys go to
// the base class.
bool TFontFormatForm::eventFilter(QObject* watched, QEvent* event) {
  const bool fontBox = watched == FontEdt;
  if ((!fontBox && watched != FontSizeEdt) || event->type() != QEvent::KeyPress) return TStdDlgForm::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  const bool moves = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown ||
                     key == Qt::Key_Home || key == Qt::Key_End;
  if (!moves) return TStdDlgForm::eventFilter(watched, event);
  platform::ui::TListBox* list = fontBox ? FontLstBx : FontSizeLstBx;
  // Also keeps std::clamp below from getting an upper bound of -1, which would be undefined.
  if (list->Count() == 0) return true;
  const int row = list->ItemIndex();
  // One row less than fits, so a row of the old page stays in view: a height of 110 with 20-pixel
  // rows gives 5 - 1 = 4. The inner max prevents a division by zero, and the outer one makes a
  // page key move at least one row.
  const int page = std::max(1, list->height() / std::max(1, list->ItemHeight()) - 1);
  int target = row;
  switch (key) {
    case Qt::Key_Up: target = row - 1; break;
    case Qt::Key_Down: target = row + 1; break;
    case Qt::Key_PageUp: target = row - page; break;
    case Qt::Key_PageDown: target = row + page; break;
    case Qt::Key_Home: target = 0; break;
    default: target = list->Count() - 1; break;
  }
  // With nothing selected, row is -1: Up gives -2 and Down gives 0, and both end on the first row.
  // Moves past the end stop at the last row.
  list->SetItemIndex(std::clamp(target, 0, list->Count() - 1));
  // Takes the same path as a mouse click: the model gets the row, and UpdateControls then writes
  // the new name or size into the edit box, because the skipped control is the list.
  if (list->OnClick) list->OnClick(*list);
  return true;
}

// Called only when the model allows unset properties. One menu serves all the listed controls, and
// the check boxes aren't among them.
void TFontFormatForm::AttachClearMenu() {
  m_undefMenu = new QMenu(this);
  m_undefMenu->setObjectName(QStringLiteral("UndefMenu"));
  QAction* clear = m_undefMenu->addAction(QStringLiteral("&Clear"));
  connect(clear, &QAction::triggered, this, [this] { ClearControl(m_menuControl); });
  const std::initializer_list<QWidget*> controls = {FontEdt, FontLstBx, FontSizeEdt, FontSizeLstBx, ColorCmbBx,
                                                    HiliteCmbBx, UStyleCmbBx, UColorCmbBx, CharScaleUpDnEdt,
                                                    IntervalTypeCmbBx, IntervalValUpDnEdt, LocatTypeCmbBx,
                                                    LocatValUpDnEdt, KernEdt};
  for (QWidget* control : controls) {
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this, [this, control](const QPoint& at) {
      // popup returns at once, so the control is remembered here until the Clear action fires.
      m_menuControl = control;
      m_undefMenu->popup(control->mapToGlobal(at));
    });
  }
}

// Maps a control to the property it edits. An edit box and its list, or a type list and its number
// box, lead to the same property, so clearing either one clears both. A control that isn't in the
// table changes nothing.
void TFontFormatForm::ClearControl(QWidget* control) {
  const std::pair<QWidget*, int> properties[] = {
      {FontEdt, cpFont},          {FontLstBx, cpFont},          {FontSizeEdt, cpSize},
      {FontSizeLstBx, cpSize},    {ColorCmbBx, cpColor},        {HiliteCmbBx, cpHighlight},
      {UStyleCmbBx, cpUnderline}, {UColorCmbBx, cpUnderlineColor}, {CharScaleUpDnEdt, cpScale},
      {IntervalTypeCmbBx, cpSpacing}, {IntervalValUpDnEdt, cpSpacing}, {LocatTypeCmbBx, cpVerticalOffset},
      {LocatValUpDnEdt, cpVerticalOffset}, {KernEdt, cpKerning}};
  for (const auto& [widget, property] : properties) {
    if (widget != control) continue;
    m_model.Clear(property);
    // No control is named as changed, so the one just cleared is rewritten too.
    UpdateControls();
    return;
  }
}

// Copies the model into the controls, leaving out the edit box or list the user is working in.
// Color boxes, check boxes and the underline style are always rewritten, as they hold no
// half-typed text. The flag must stay set for the whole of this, or the writes would come back to
// the model as edits.
void TFontFormatForm::UpdateControls(const QWidget* changed) {
  m_updating = true;
  const TFontFormatModel& model = m_model;
  if (changed != FontEdt) FontEdt->setText(QString::fromStdU16String(model.FontName()));
  // Looked up by name, not by handle, so a name typed into the box can move the list before the
  // handle has been settled.
  if (changed != FontLstBx) FontLstBx->SetItemIndex(FontLstBx->IndexOf(platform::Utf16ToUtf8(model.FontName())));
  if (changed != FontSizeEdt) ShowBox(*FontSizeEdt, model.SizeBox());
  if (changed != FontSizeLstBx) FontSizeLstBx->SetItemIndex(FontSizeLstBx->IndexOfObject(model.Prop(cpSize)));
  ColorCmbBx->SetColor(static_cast<uint32_t>(model.Prop(cpColor)));
  HiliteCmbBx->SetColor(static_cast<uint32_t>(model.Prop(cpHighlight)));
  UStyleCmbBx->SetItemIndexSilently(UStyleCmbBx->IndexOfObject(model.Prop(cpUnderline)));
  // The automatic underline colour is the font colour's.
  const uint32_t fontColor = static_cast<uint32_t>(model.Prop(cpColor));
  UColorCmbBx->Palette().SpecialSwatch[0] = model.Prop(cpColor) == kUnsetProp || fontColor == kColorAuto
                                                ? ColorManager().ActivePalette().PaintColor(crAutoText)
                                                : fontColor;
  UColorCmbBx->SetColor(static_cast<uint32_t>(model.Prop(cpUnderlineColor)));
  // The Auto swatch is written straight into the palette above, so the box is asked to repaint.
  UColorCmbBx->update();
  UColorCmbBx->setEnabled(model.UnderlineColorEnabled());
  for (const TCheckCaption& c : kCheckCaptions) Check(c.check)->setCheckState(QtState(model.Check(c.check)));
  if (changed != CharScaleUpDnEdt) ShowBox(*CharScaleUpDnEdt, model.ScaleBox());
  if (changed != IntervalTypeCmbBx) IntervalTypeCmbBx->SetItemIndexSilently(model.SpacingType());
  if (changed != IntervalValUpDnEdt) ShowBox(*IntervalValUpDnEdt, model.SpacingBox());
  if (changed != LocatTypeCmbBx) LocatTypeCmbBx->SetItemIndexSilently(model.LocationType());
  if (changed != LocatValUpDnEdt) ShowBox(*LocatValUpDnEdt, model.LocationBox());
  if (changed != KernEdt) ShowBox(*KernEdt, model.KerningBox());
  // Paste needs a stored format brush. CopyBtnClick calls this method after storing one, which is
  // what enables the button.
  PasteBtn->setEnabled(MouseTool().brushFormat.has_value());
  m_updating = false;
  PaintPreview();
}

// Hands the first selected range of the target document to FontPreviewText, along with the
// dialog's own sample text and the font name. Without a document or a selection that string is
// empty.
void TFontFormatForm::PaintPreview() {
  std::u16string selection;
  if (TDoc* doc = CommandTargetDoc(); doc != nullptr && !doc->Selection().IsEmpty())
    selection = GetFragmentText(*doc, doc->Selection().GetRange(0), 0);
  const std::u16string text = FontPreviewText(FontDialogPreviewText(), selection, m_model.FontName());
  PaintFontPreview(m_preview, m_model.Set(), text, InterfaceColors().window, InterfaceColors().line);
  // Copied because the next paint reuses m_preview, and the label's pixmap must keep its own
  // pixels.
  PreviewImg->setPixmap(QPixmap::fromImage(platform::BitmapImageView(m_preview).copy()));
}

// Checks the typed name and stores the resulting handle in the model, so typed text ends up as a
// real font choice. The write goes through const_cast: although this method and ValidateControls
// are const, calling them can change the font. On failure the model is left alone, and the
// callback can put the focus back in the name box.
bool TFontFormatForm::ValidateFontName() const {
  THandle font = static_cast<THandle>(m_model.Prop(cpFont));
  const bool valid = FontManager().ValidateFontName(font, FontEdt->text().toStdU16String(), [this] { FontEdt->setFocus(); });
  if (!valid) return false;
  const_cast<TFontFormatModel&>(m_model).SetFont(font);
  return true;
}

// Checks the font name first, then the number boxes in table order, and stops at the first
// failure. An empty size box with a size of 24 still in the model is validated, while the same
// empty box with the size unset is passed over. Empty spacing, location and kerning boxes are
// passed over in both cases.
bool TFontFormatForm::ValidateControls() const {
  if (!ValidateFontName()) return false;
  const std::pair<TValEdit*, int> boxes[] = {{FontSizeEdt, cpSize},      {CharScaleUpDnEdt, cpScale},
                                             {IntervalValUpDnEdt, cpSpacing}, {LocatValUpDnEdt, cpVerticalOffset},
                                             {KernEdt, cpKerning}};
  for (const auto& [box, property] : boxes) {
    // A blank box stands for an unset property; zero spacing, offset and kerning show blank too.
    if (BoxEmpty(*box) && (m_model.Prop(property) == kUnsetProp || (property != cpSize && property != cpScale)))
      continue;
    if (!box->Validate()) return false;
  }
  return true;
}

// The base class goes first because it sets the result. Only an OK is validated, so Cancel works
// with bad text in the boxes; a failed check resets the result, and the dialog stays open.
bool TFontFormatForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool dialogButton = TStdDlgForm::DlgButtonClick(button);
  if (result() == kModalOk && !ValidateControls()) setResult(kModalNone);
  return dialogButton;
}

// Validation comes before the question, so the user is never asked to confirm values that can't be
// used. The template document exists only inside the callback's call, and the change is made
// there.
void TFontFormatForm::DefBtnClick() {
  if (!ValidateControls()) return;
  (void)ChangeDefaultTemplate(kDefaultQuestion, [this](TDoc& templateDoc) { ApplyAsDefault(templateDoc); });
}

// Applies the dialog's result to the whole main text of the template. The arguments hold pointers
// to the two locals, which live until the operation returns.
void TFontFormatForm::ApplyAsDefault(TDoc& templateDoc) const {
  const TCharProps set = m_model.Result();
  const TTextRange all = MainTextRange(templateDoc);
  (void)PerformOperation(templateDoc, TOperationKind::FormatCharacters, TFormatCharactersArgs{{nullptr, &all}, &set, 0});
}

// Stores the model's current set in the format brush, where RunFontFormatForm and ApplyAsDefault
// take Result() instead. Validation first makes sure that a typed font name has become a handle.
void TFontFormatForm::CopyBtnClick() {
  if (!ValidateControls()) return;
  StoreFormatBrushChars(m_model.Set());
  UpdateControls();
}

// The brush holds a handle but no name, so the name is looked up here for the model; an unset or
// unknown font passes an empty one. A missing brush is tested even though UpdateControls disables
// the button in that case.
void TFontFormatForm::PasteBtnClick() {
  const std::optional<TCharProps>& brush = MouseTool().brushFormat;
  if (!brush) return;
  std::u16string name;
  if ((*brush)[cpFont] != kUnsetProp)
    if (const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>((*brush)[cpFont]))) name = font->Name;
  m_model.Paste(*brush, name);
  UpdateControls();
}

// The set goes in as the starting state and comes out changed only on OK. The page is remembered
// on the same condition, so a cancelled dialog affects neither. Both are read while the form still
// exists, after exec has returned.
bool RunFontFormatForm(TCharProps& set, uint8_t options, int32_t helpContext) {
  TFontFormatForm form(set, options, QApplication::activeWindow());
  form.SetHelpContext(helpContext);
  if (form.exec() != kModalOk) return false;
  LastFontPage() = form.Pages->currentIndex();
  set = form.Model().Result();
  return true;
}
