/*
 * Shows and edits a list format through TListFormModel: the upper half sets the kind and the
 * current level, the lower half, built only with kListDialogGallery, holds the gallery and its
 * commands. Handlers write to the model and then call UpdateControls, which reads the model back
 * into the controls, or Changed, which only redraws previews. m_updating marks that reading back,
 * so that signals it raises are not taken for the user's input. Drawing a preview records its
 * metrics in m_previewMetrics, from which the hover code offers full previews.
 * InstallListFormDialog registers the form as the list format dialog and carries its result into
 * the request.
 */
#include "dialogs/ListForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

#include "base/DlgButtons.h"
#include "base/MeasureUnits.h"
#include "base/ScreenMeasures.h"
#include "base/StyleSheet.h"
#include "commands/BulletChoosers.h"
#include "controls/InterfaceColors.h"
#include "controls/ValidCmp.h"
#include "dialogs/BulletPictureSizeForm.h"
#include "dialogs/DialogPrompt.h"
#include "dialogs/FontFormatForm.h"
#include "dialogs/LevelTextEdit.h"
#include "document/model/Document.h"
#include "document/ops/ListGallery.h"
#include "document/ops/StyleListFormat.h"
#include "platform/PainterCanvas.h"
#include "platform/QtBitmap.h"
#include "platform/SystemColors.h"
#include "platform/Utf.h"
#include "platform/ui/CustomControl.h"
#include "proofing/SymbolChooser.h"

namespace {

constexpr int kHelpTopic = 15010;
constexpr int kPreviewWidth = 120;
constexpr int kPreviewHeight = 170;
constexpr int kBulletBoxSize = 69;
constexpr int kGalleryColumns = 4;
// In twips: 31680 / 1440 is 22 inches, allowed in both directions.
constexpr int32_t kIndentLimit = 31680;
// The full-preview button's distance from a preview's bottom-right corner.
constexpr int kFullPreviewButtonInset = 32;
constexpr int kSelectedFrameWidth = 2;

QString Text(const char* text) { return QString::fromUtf8(text); }
QString Text(const std::u16string& text) { return QString::fromStdU16String(text); }

// A box painted by a function on the canvas, framed in a colour.
class TPaintBox final : public platform::ui::TCustomControl {
 public:
  // The paint function runs on every repaint, so whatever it captures must live as long as the
  // box.
  TPaintBox(QWidget* parent, int width, int height, std::function<void(platform::TCanvas&, const platform::TRect&)> paint)
      : TCustomControl(parent), m_paint(std::move(paint)) {
    setFixedSize(width, height);
  }

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) override { m_paint(canvas, {0, 0, width(), height()}); }

 private:
  std::function<void(platform::TCanvas&, const platform::TRect&)> m_paint;
};

// A cell's preview lies in the middle of its grid square, the margin left for the selection frame.
QRect CellIn(const QRect& square, const QSize& cell) {
  // A square 126 wide around a cell of 120 leaves 3 pixels on each side, enough for the selected
  // frame of 2.
  return {square.x() + (square.width() - cell.width()) / 2, square.y() + (square.height() - cell.height()) / 2,
          cell.width(), cell.height()};
}

// Draws a gallery cell's preview where CellIn places it, so that the full preview knows where
// the cell lies; the selected cell is framed.
class TGalleryCellDelegate final : public QStyledItemDelegate {
 public:
  // The gallery is also the parent and deletes the delegate, so the reference stays good for the
  // delegate's life.
  explicit TGalleryCellDelegate(QListWidget& gallery) : QStyledItemDelegate(&gallery), m_gallery(gallery) {}

  // The base class's paint is not called, so the style draws no highlight or text of its own and
  // the frame alone marks the selection.
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect cell = CellIn(option.rect, m_gallery.iconSize());
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    painter->drawPixmap(cell.topLeft(), icon.pixmap(cell.size()));
    if (!option.state.testFlag(QStyle::State_Selected)) return;
    const int w = kSelectedFrameWidth;
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    // The pen is centred on its path, so moving the path out by half the pen's width puts the
    // whole frame outside the preview: a pen of 2 covers the 2 pixels around it.
    painter->drawRect(QRectF(cell).adjusted(-w / 2.0, -w / 2.0, w / 2.0, w / 2.0));
  }

 private:
  QListWidget& m_gallery;
};

// A cut preview in the box (the widget's pixels) offers its full preview: the button in from the
// box's bottom-right corner, the popup at its top-left corner.
bool CutPreviewHit(const QWidget& widget, const QRect& box, const TListPreviewMetrics& metrics, THoverHit& hit) {
  // Zero means that nothing was cut off, so there is nothing more to show.
  if (metrics.truncated == 0) return false;
  const int inset = ScaleToUIFont(kFullPreviewButtonInset);
  // The inset is scaled like the boxes. At a scale of 1, a box of 120 by 170 puts the button 88
  // right of and 138 below its top-left corner.
  const QPoint button = widget.mapToGlobal(QPoint(box.x() + box.width() - inset, box.y() + box.height() - inset));
  const QPoint origin = widget.mapToGlobal(box.topLeft());
  hit.buttonPosition = {button.x(), button.y()};
  hit.previewPosition = {origin.x(), origin.y()};
  // These fields come back to the draw functions given to AddHoverPreviewSource, which take the
  // draw area and the cell's index from them.
  hit.item = ListPreviewMetricsFields(metrics);
  return true;
}

// The order must match TListFollower, because the index is cast to it and back without a table.
QComboBox* FollowBox(QWidget* parent) {
  auto* box = new QComboBox(parent);
  box->addItems({Text("Tab"), Text("Space"), Text("Nothing")});
  return box;
}

// Limits and step are given in the edit's display units, while the handlers read and write it in
// twips. A step of 90 twips is 1/16 inch.
TUpDownEdit* IndentEdit(QWidget* parent) {
  auto* edit = new TUpDownEdit(parent);
  edit->SetUnitTail();
  edit->Min = TwipsToUnits(-kIndentLimit);
  edit->Max = TwipsToUnits(kIndentLimit);
  edit->Increment = TwipsToUnits(90);
  return edit;
}

QLabel* Caption(QWidget* parent, const char* text, QWidget* buddy) {
  auto* label = new QLabel(Text(text), parent);
  label->setBuddy(buddy);
  return label;
}

// A button's command is the lgc code handed to RunGalleryCommand; the order in the tables is the
// order of the buttons from top to bottom.
struct TGalleryButton {
  int32_t command;
  const char* caption;
};
constexpr TGalleryButton kGalleryButtons[] = {
    {lgcLoad, "Loa&d"},          {lgcNew, "Ne&w..."},       {lgcEdit, "&Edit..."},     {lgcDelete, "Dele&te"},
    {lgcSetDefault, "Defa&ult"}, {lgcMoveLeft, "\xE2\x97\x80"}, {lgcMoveRight, "\xE2\x96\xB6"}, {lgcRestore, "Rest&ore"},
};
constexpr TGalleryButton kStyleButtons[] = {{lgcAssociate, "Ass&ociate"}, {lgcDissociate, "Dissoc&iate"}};

}  // namespace


TListForm::TListForm(TDoc& doc, const TAutoList* list, bool mixed, int32_t level, uint8_t flags,
                     const std::u16string& caption, TGenerateListPreviewOptions options, QWidget* owner)
    : TStdDlgForm(owner), m_model(std::make_unique<TListFormModel>(doc, list, mixed, level, flags, std::move(options))) {
  setObjectName(QStringLiteral("ListForm"));
  setWindowTitle(Text(caption));
  SetHelpContext(kHelpTopic);
  // Lets the model edit a gallery list in a second form over the gallery's document. That form
  // gets its own flags and options and returns only a format.
  m_model->SetGalleryListEditor([this](TAutoList& edited, const std::u16string& title, uint8_t editFlags) {
    TGenerateListPreviewOptions options;
    options.HideLevelStyles = true;
    options.KeepStyleLevel = true;
    TListForm second(ListGallery().Document(), &edited, false, 0, editFlags, title, std::move(options), this);
    if (second.exec() != kModalOk) return false;
    int32_t resultLevel = 0;
    std::unique_ptr<TAutoList> result = second.Model().TakeResult(resultLevel);
    // OK with no list chosen leaves the edited list as it was and counts as no change.
    if (!result) return false;
    // Takes the format into the existing object, so pointers to the gallery list stay good.
    edited.AssignFormat(*result);
    return true;
  });
  // Both halves add to this layout through layout(), cast to QVBoxLayout, so it must exist, with
  // this type, before they are built.
  auto* layout = new QVBoxLayout(this);
  BuildUpperHalf();
  // Without the flag m_gallery, m_lowerTabs and m_styleHint are never created, which is why other
  // methods test them for null.
  if (m_model->Flags() & kListDialogGallery) BuildLowerHalf();
  // Room for the row of OK and Cancel at the bottom right.
  layout->addSpacing(ScaleToUIFont(44));
  // Runs after both halves, since it touches controls of each.
  UpdateControls();
  // Without a list the next step is a preset from the gallery.
  if (m_gallery != nullptr && !m_model->Kind()) m_gallery->setFocus();
  // The first function finds a cut preview under the mouse, the second draws it in full. The full
  // drawing passes no metrics, so slot 0 keeps describing the small preview.
  AddHoverPreviewSource({m_preview, [this](platform::TPoint screen, THoverHit& hit) { return PreviewFullPreviewAt(screen, hit); },
                         [this](platform::TCanvas& canvas, const TItemDescription& item) {
                           DrawLargePreview(canvas, FullPreviewDrawArea(item), nullptr);
                         }});
  if (m_gallery != nullptr)
    AddHoverPreviewSource({m_gallery, [this](platform::TPoint screen, THoverHit& hit) { return GalleryFullPreviewAt(screen, hit); },
                           [this](platform::TCanvas& canvas, const TItemDescription& item) {
                             // The cell's index travels in field 6 of the hover item;
                             // DrawGalleryCell checks its range.
                             DrawGalleryCell(item[6], canvas, FullPreviewDrawArea(item), nullptr, 0);
                           }});
}

// The hover sources hold functions that capture this form, so they are removed while the form and
// its widgets still exist.
TListForm::~TListForm() {
  RemoveHoverPreviewSource(m_preview);
  if (m_gallery != nullptr) RemoveHoverPreviewSource(m_gallery);
}

void TListForm::BuildUpperHalf() {
  auto* top = new QHBoxLayout;
  m_kinds = new QTabBar(this);
  m_kinds->setObjectName(QStringLiteral("TabCtrl1"));
  for (const char* kind : {"   Simple bulleted   ", "   Simple numbered   ", "      Outline      "}) m_kinds->addTab(Text(kind));
  // A click is reported with -1 when it misses the tabs, and also when it hits the current tab, so
  // a form without a list can take the kind whose tab is already current.
  connect(m_kinds, &QTabBar::tabBarClicked, this, [this](int tab) {
    if (m_updating || tab < 0) return;
    const bool knownKind = (m_model->Flags() & kListDialogKnownKind) != 0;
    // With a known kind the clicked tab does not choose: the model's kind is selected again, or
    // Bulleted when there is none. Otherwise the tab index is cast, so the tabs must keep the
    // order of TListKind.
    m_model->SelectKind(knownKind ? m_model->Kind().value_or(TListKind::Bulleted) : static_cast<TListKind>(tab));
    UpdateControls();
  });
  top->addWidget(m_kinds);
  m_addToGallery = new QPushButton(Text("Add to List Gallery"), this);
  m_addToGallery->setAutoDefault(false);
  m_addToGallery->setToolTip(Text("Add to List Gallery"));
  connect(m_addToGallery, &QPushButton::clicked, this, [this] { RunGalleryCommand(lgcAdd); });
  top->addWidget(m_addToGallery);
  static_cast<QVBoxLayout*>(layout())->addLayout(top);

  auto* upper = new QGridLayout;
  upper->addWidget(new QLabel(Text("Preview:"), this), 0, 0);
  // Each repaint refreshes slot 0, which PreviewFullPreviewAt reads. The slot is needed even when
  // there is no gallery.
  m_preview = new TPaintBox(this, ScaleToUIFont(kPreviewWidth), ScaleToUIFont(kPreviewHeight),
                            [this](platform::TCanvas& canvas, const platform::TRect& rect) {
                              DrawLargePreview(canvas, rect, &m_previewMetrics[0]);
                              canvas.FrameRect(rect, platform::SystemColor(platform::TSystemColor::ButtonShadow));
                            });
  m_preview->setObjectName(QStringLiteral("PreviewPntBx"));
  upper->addWidget(m_preview, 1, 0, 4, 1);

  m_levels = new QListWidget(this);
  m_levels->setObjectName(QStringLiteral("LvlLstBx"));
  // Labels run from 1 but rows from 0, and the row is used as the level: the row labelled 3
  // selects level 2.
  for (int n = 1; n <= kListLevelCount; ++n) m_levels->addItem(QString::number(n));
  m_levels->setFixedWidth(ScaleToUIFont(40));
  connect(m_levels, &QListWidget::currentRowChanged, this, [this](int row) {
    if (m_updating || row < 0) return;
    m_model->SelectLevel(row);
    UpdateControls();
  });
  m_levelCaption = Caption(this, "&Level:", m_levels);
  upper->addWidget(m_levelCaption, 0, 1);
  upper->addWidget(m_levels, 1, 1, 3, 1);
  m_bulletedLevel = new QRadioButton(Text("&bulleted"), this);
  m_numberedLevel = new QRadioButton(Text("&numbered"), this);
  for (QRadioButton* radio : {m_bulletedLevel, m_numberedLevel}) {
    // Choosing one button also switches the other off, which raises toggled twice; only the button
    // that goes on changes the model.
    connect(radio, &QRadioButton::toggled, this, [this, radio](bool on) {
      if (m_updating || !on) return;
      m_model->SetLevelBulleted(radio == m_bulletedLevel);
      UpdateControls();
    });
  }
  auto* levelType = new QVBoxLayout;
  m_levelTypeCaption = new QLabel(Text("Level type:"), this);
  levelType->addWidget(m_levelTypeCaption);
  levelType->addWidget(m_bulletedLevel);
  levelType->addWidget(m_numberedLevel);
  upper->addLayout(levelType, 4, 1);

  // The bullet panel.
  m_bulletPanel = new QWidget(this);
  auto* bullets = new QGridLayout(m_bulletPanel);
  // Draws just the current level's label and records no metrics, so this box never offers a full
  // preview.
  m_bulletBox = new TPaintBox(m_bulletPanel, kBulletBoxSize, kBulletBoxSize, [this](platform::TCanvas& canvas, const platform::TRect& rect) {
    const uint32_t window = platform::SystemColor(platform::TSystemColor::Window);
    DrawListPreview(m_model->Previewed(), m_model->Level(), m_model->Doc(), window, nullptr, m_model->PreviewOptions(),
                    kPreviewSingleLabel, 1, rect, canvas);
    canvas.FrameRect(rect, platform::SystemColor(platform::TSystemColor::WindowText));
  });
  bullets->addWidget(new QLabel(Text("Bullet:"), m_bulletPanel), 0, 0);
  bullets->addWidget(m_bulletBox, 1, 0, 3, 1);
  m_symbol = new QPushButton(Text("&Symbol..."), m_bulletPanel);
  m_symbol->setAutoDefault(false);
  connect(m_symbol, &QPushButton::clicked, this, [this] { ChooseSymbol(); });
  m_bulletFont = new QPushButton(Text("&Font Properties..."), m_bulletPanel);
  m_bulletFont->setAutoDefault(false);
  connect(m_bulletFont, &QPushButton::clicked, this, [this] { EditLabelFont(); });
  auto* picture = new QPushButton(Text("&Picture..."), m_bulletPanel);
  picture->setObjectName(QStringLiteral("PictureBtn"));
  picture->setAutoDefault(false);
  connect(picture, &QPushButton::clicked, this, [this] {
    // The chooser changes the level itself. The controls are then read again because a picture
    // bullet swaps which of the font and size buttons is enabled.
    if (ChoosePictureBullet(m_model->CurrentLevel(), m_model->Doc())) UpdateControls();
  });
  m_pictureSize = new QPushButton(Text("Picture Si&ze..."), m_bulletPanel);
  m_pictureSize->setObjectName(QStringLiteral("PictureSizeBtn"));
  m_pictureSize->setAutoDefault(false);
  connect(m_pictureSize, &QPushButton::clicked, this, [this] { EditPictureSize(); });
  bullets->addWidget(m_symbol, 1, 1);
  bullets->addWidget(m_bulletFont, 2, 1);
  bullets->addWidget(picture, 1, 2);
  bullets->addWidget(m_pictureSize, 2, 2);
  m_bulletFollow = FollowBox(m_bulletPanel);
  bullets->addWidget(Caption(m_bulletPanel, "Follo&w bullet with:", m_bulletFollow), 4, 0);
  bullets->addWidget(m_bulletFollow, 4, 1);
  m_bulletIndent = IndentEdit(m_bulletPanel);
  bullets->addWidget(Caption(m_bulletPanel, "&Indent bullet at:", m_bulletIndent), 5, 0);
  bullets->addWidget(m_bulletIndent, 5, 1);
  m_textIndent = IndentEdit(m_bulletPanel);
  bullets->addWidget(Caption(m_bulletPanel, "Indent te&xt at:", m_textIndent), 6, 0);
  bullets->addWidget(m_textIndent, 6, 1);
  // The bullet panel, the number panel and the no-list text have a grid column each;
  // ShowLevelControls shows exactly one of the three.
  upper->addWidget(m_bulletPanel, 0, 2, 5, 1);

  // The number panel.
  m_numberPanel = new QWidget(this);
  auto* numbers = new QGridLayout(m_numberPanel);
  m_numberStyle = new QComboBox(m_numberPanel);
  m_numberStyle->setObjectName(QStringLiteral("NumStyleCmbBx"));
  // The format is kept as the item's data for the handler. UpdateControls selects by position in
  // NumberStyles(), so the items must stay in that order.
  for (const auto& [caption, format] : m_model->NumberStyles()) m_numberStyle->addItem(Text(caption), format);
  connect(m_numberStyle, &QComboBox::activated, this, [this](int index) {
    if (m_updating) return;
    m_model->SetNumberStyle(m_numberStyle->itemData(index).toInt());
    UpdateControls();
  });
  numbers->addWidget(Caption(m_numberPanel, "Number st&yle:", m_numberStyle), 0, 0);
  numbers->addWidget(m_numberStyle, 0, 1);
  auto* numberFont = new QPushButton(Text("&Font..."), m_numberPanel);
  numberFont->setAutoDefault(false);
  connect(numberFont, &QPushButton::clicked, this, [this] { EditLabelFont(); });
  numbers->addWidget(numberFont, 0, 2);
  m_startAt = new TUpDownEdit(m_numberPanel);
  m_startAt->SetSepDigits(0);
  m_startAt->Max = 32767;
  m_startAt->Increment = 1;
  // While the typed value is not valid the model keeps its last good number.
  m_startAt->OnValChange = [this](TValEdit& edit) {
    if (m_updating || !edit.IsValid()) return;
    m_model->SetStartAt(edit.Value());
    UpdateControls();
  };
  numbers->addWidget(Caption(m_numberPanel, "&Start at:", m_startAt), 1, 0);
  numbers->addWidget(m_startAt, 1, 1);
  m_levelText = new TLevelTextEdit(m_numberPanel);
  m_levelText->setObjectName(QStringLiteral("LvlTxtEdt"));
  m_levelText->setFixedWidth(ScaleToUIFont(150));
  m_levelText->SetDescribe([this](char16_t code) {
    const auto [color, text] = m_model->PlaceholderLook(code);
    return TLevelTextEdit::TPlaceholderLook{color, text};
  });
  // Uses Changed, because UpdateControls would refill the field with SetText, which starts the
  // view from the first character again and sets the caret anew during typing.
  m_levelText->SetOnChange([this] {
    m_model->SetLevelText(m_levelText->Text());
    Changed();
  });
  numbers->addWidget(Caption(m_numberPanel, "&Text:", m_levelText), 2, 0);
  numbers->addWidget(m_levelText, 2, 1);
  m_insertLevel = new QComboBox(m_numberPanel);
  connect(m_insertLevel, &QComboBox::activated, this, [this](int index) {
    if (m_updating) return;
    // The model puts the placeholder in at the field's caret and returns the caret's new place.
    // SetText does not call the change callback, so the text is not sent back to the model.
    const size_t caret = m_model->InsertLevelNumber(index, m_levelText->Caret());
    m_levelText->SetText(m_model->CurrentLevel().numberText, caret);
    m_levelText->setFocus();
    UpdateControls();
  });
  m_insertLevelCaption = Caption(m_numberPanel, "Insert\nlevel numb&er:", m_insertLevel);
  numbers->addWidget(m_insertLevelCaption, 3, 0);
  numbers->addWidget(m_insertLevel, 3, 1);
  m_restart = new QCheckBox(Text("&Restart after higher level"), m_numberPanel);
  connect(m_restart, &QCheckBox::toggled, this, [this](bool on) {
    if (m_updating) return;
    m_model->SetRestart(on);
    Changed();
  });
  m_legal = new QCheckBox(Text("Le&gal style numbering"), m_numberPanel);
  connect(m_legal, &QCheckBox::toggled, this, [this](bool on) {
    if (m_updating) return;
    m_model->SetLegal(on);
    // A full refresh, since legal numbering in an outline list also disables the number style box.
    UpdateControls();
  });
  numbers->addWidget(m_restart, 4, 0, 1, 2);
  numbers->addWidget(m_legal, 5, 0, 1, 2);
  m_numberFollow = FollowBox(m_numberPanel);
  numbers->addWidget(Caption(m_numberPanel, "Follo&w text with:", m_numberFollow), 6, 0);
  numbers->addWidget(m_numberFollow, 6, 1);
  m_alignment = new QComboBox(m_numberPanel);
  // The index is stored as the level's alignment and shown from it directly, so the order must
  // stay left 0, center 1, right 2.
  m_alignment->addItems({Text("Number left-aligned at:"), Text("Number center-aligned at:"), Text("Number right-aligned at:")});
  connect(m_alignment, &QComboBox::activated, this, [this](int index) {
    if (m_updating) return;
    m_model->SetNumberAlignment(static_cast<uint8_t>(index));
    Changed();
  });
  m_numberPosition = IndentEdit(m_numberPanel);
  numbers->addWidget(m_alignment, 7, 0);
  numbers->addWidget(m_numberPosition, 7, 1);
  m_parTextIndent = IndentEdit(m_numberPanel);
  numbers->addWidget(Caption(m_numberPanel, "Indent paragraph te&xt at:", m_parTextIndent), 8, 0);
  numbers->addWidget(m_parTextIndent, 8, 1);
  upper->addWidget(m_numberPanel, 0, 3, 5, 1);

  // Both boxes set the same property of the current level. They can share a handler because only
  // one of their panels is visible at a time.
  for (QComboBox* follow : {m_bulletFollow, m_numberFollow}) {
    connect(follow, &QComboBox::activated, this, [this](int index) {
      if (m_updating) return;
      m_model->SetFollower(static_cast<TListFollower>(index));
      Changed();
    });
  }
  for (TUpDownEdit* text : {m_textIndent, m_parTextIndent}) {
    // Changed is enough here; UpdateControls would write the value back into the edit that the
    // user is still typing in.
    text->OnValChange = [this](TValEdit& edit) {
      if (m_updating || !edit.IsValid()) return;
      m_model->SetTextIndent(edit.GetTwips());
      Changed();
    };
  }
  // These edits hold the label's own position, not the first-line indent. UpdateControls shows it
  // as the left indent plus the first-line indent.
  for (TUpDownEdit* label : {m_bulletIndent, m_numberPosition}) {
    label->OnValChange = [this](TValEdit& edit) {
      if (m_updating || !edit.IsValid()) return;
      m_model->SetLabelPosition(edit.GetTwips());
      Changed();
    };
  }

  m_noList = new QLabel(this);
  m_noList->setObjectName(QStringLiteral("NoListPanel"));
  m_noList->setWordWrap(true);
  upper->addWidget(m_noList, 0, 4, 5, 1);
  static_cast<QVBoxLayout*>(layout())->addLayout(upper);
}

void TListForm::BuildLowerHalf() {
  m_lowerTabs = new QTabBar(this);
  m_lowerTabs->setObjectName(QStringLiteral("TabCtrl2"));
  m_lowerTabs->addTab(Text("   List Gallery   "));
  m_lowerTabs->addTab(Text("   Style-controlled list formats  "));
  // Tab 0 is the gallery and tab 1 the style-controlled lists; UpdateControls and setTabVisible
  // rely on the same numbers.
  connect(m_lowerTabs, &QTabBar::tabBarClicked, this, [this](int tab) {
    if (m_updating || tab < 0) return;
    m_model->SelectStyleTab(tab == 1);
    UpdateControls();
  });
  static_cast<QVBoxLayout*>(layout())->addWidget(m_lowerTabs);
  auto* lower = new QHBoxLayout;
  m_gallery = new QListWidget(this);
  m_gallery->setObjectName(QStringLiteral("LstBx"));
  m_gallery->setViewMode(QListView::IconMode);
  m_gallery->setFlow(QListView::LeftToRight);
  m_gallery->setWrapping(true);
  m_gallery->setMovement(QListView::Static);
  m_gallery->setItemDelegate(new TGalleryCellDelegate(*m_gallery));
  // Icon size, grid and drawn bitmaps all come from this one size, so the pixmap is painted where
  // CellIn expects the cell.
  const QSize cell(ScaleToUIFont(kPreviewWidth), ScaleToUIFont(kPreviewHeight));
  m_gallery->setIconSize(cell);
  m_gallery->setGridSize(cell + QSize(6, 6));
  // At a scale of 1 this is 4 * 126 + 24 = 528 wide and 182 high: four columns and one row of 176,
  // with further rows reached by scrolling.
  m_gallery->setFixedSize(kGalleryColumns * (cell.width() + 6) + 24, cell.height() + 12);
  // Filling the gallery also raises this signal; under UpdateControls the flag keeps the model's
  // highlight from being changed by it.
  connect(m_gallery, &QListWidget::currentRowChanged, this, [this](int row) {
    if (m_updating) return;
    m_model->Highlight(row);
    UpdateControls();
  });
  // A double click runs the main command of the current tab. RunGalleryCommand ignores it when
  // that command is disabled.
  connect(m_gallery, &QListWidget::itemDoubleClicked, this,
          [this] { RunGalleryCommand(m_model->OnStyleTab() ? lgcAssociate : lgcLoad); });
  lower->addWidget(m_gallery);
  auto* buttons = new QVBoxLayout;
  for (const TGalleryButton& button : kGalleryButtons) {
    auto* push = new QPushButton(Text(button.caption), this);
    // Enter presses OK, also after a gallery button was used.
    push->setAutoDefault(false);
    connect(push, &QPushButton::clicked, this, [this, command = button.command] { RunGalleryCommand(command); });
    // Kept with its command so that UpdateControls can set visibility, state and hint for each
    // button from the model.
    m_galleryButtons.emplace_back(button.command, push);
    buttons->addWidget(push);
  }
  for (const TGalleryButton& button : kStyleButtons) {
    auto* push = new QPushButton(Text(button.caption), this);
    push->setAutoDefault(false);
    connect(push, &QPushButton::clicked, this, [this, command = button.command] { RunGalleryCommand(command); });
    m_styleButtons.emplace_back(button.command, push);
    buttons->addWidget(push);
  }
  buttons->addStretch();
  lower->addLayout(buttons);
  static_cast<QVBoxLayout*>(layout())->addLayout(lower);
  m_styleHint = new QLabel(Text("Note: It is of paramount importance to specify which level of the list format is to be "
                                "associated with the current style (use the Level box)."),
                           this);
  m_styleHint->setObjectName(QStringLiteral("StyleHintLbl"));
  m_styleHint->setWordWrap(true);
  static_cast<QVBoxLayout*>(layout())->addWidget(m_styleHint);
  if (m_model->ApplyScopeShown()) {
    auto* scope = new QHBoxLayout;
    m_applyScope = new QComboBox(this);
    m_applyScope->setObjectName(QStringLiteral("ApplyCmbBx"));
    for (const std::string& item : m_model->ApplyScopeItems()) m_applyScope->addItem(QString::fromStdString(item));
    m_applyScope->setCurrentIndex(m_model->ApplyScope());
    m_applyScope->setEnabled(m_model->ApplyScopeEnabled());
    // Needs no m_updating test: activated comes only from the user. UpdateControls does not touch
    // this box, so its state is fixed when the form is built.
    connect(m_applyScope, &QComboBox::activated, this, [this](int index) { m_model->SetApplyScope(index); });
    scope->addWidget(Caption(this, "&Apply changes to:", m_applyScope));
    scope->addWidget(m_applyScope);
    scope->addStretch();
    static_cast<QVBoxLayout*>(layout())->addLayout(scope);
  }
}

void TListForm::FillGallery() {
  if (m_gallery == nullptr) return;
  // The cells are drawn again only when what they show changed, so a click keeps its cell.
  std::vector<int> defaults;
  for (size_t i = 0; i < m_model->GalleryItems().size(); ++i)
    if (m_model->IsDefaultItem(static_cast<int>(i))) defaults.push_back(static_cast<int>(i));
  // Compares list pointers, not formats. After a list changes in place the caller must clear
  // m_shownItems first, or the old pictures stay.
  if (m_model->GalleryItems() != m_shownItems || defaults != m_shownDefaults || m_model->Level() != m_shownLevel) {
    m_shownItems = m_model->GalleryItems();
    m_shownDefaults = defaults;
    m_shownLevel = m_model->Level();
    DrawGalleryCells();
  }
  // A redraw clears the current row, so the model's highlight is put back here.
  if (m_gallery->currentRow() != m_model->Highlighted()) m_gallery->setCurrentRow(m_model->Highlighted());
}

void TListForm::DrawGalleryCells() {
  m_gallery->clear();
  const size_t count = m_model->GalleryItems().size();
  // Slot 0 is the large preview's; the cells' slots start empty until drawn.
  m_previewMetrics.resize(1);
  // Cutting to one slot first discards the old cells' metrics but keeps slot 0. Three items need
  // four slots, with item 2 in slot 3.
  m_previewMetrics.resize(count + 1);
  const QSize cell = m_gallery->iconSize();
  for (size_t i = 0; i < count; ++i) {
    const int index = static_cast<int>(i);
    platform::TBitmap bitmap;
    if (!bitmap.SetSize(cell.width(), cell.height(), platform::TPixelFormat::Bits32)) continue;
    bitmap.Fill(InterfaceColors().window);
    {
      // The inner block ends the canvas before the bitmap's pixels are read for the icon.
      platform::TPainterCanvas canvas(bitmap);
      const uint32_t flags = m_model->IsDefaultItem(index) ? kPreviewDefaultMarker : 0;
      DrawGalleryCell(index, canvas, {0, 0, cell.width(), cell.height()}, &m_previewMetrics[i + 1], flags);
    }
    // The image is copied because the bitmap ends with this pass of the loop. Giving the gallery
    // as parent appends the item and hands over its ownership.
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(platform::BitmapImageView(bitmap).copy())), QString(), m_gallery);
    item->setSizeHint(m_gallery->gridSize());
  }
}

// On the style tab the associated list's cell shows the list being edited, so the cell follows
// changes that OK has not yet confirmed. The index must be in range.
const TAutoList* TListForm::GalleryCellList(int index) const {
  const TAutoList* list = m_model->GalleryItems()[static_cast<size_t>(index)];
  if (m_model->OnStyleTab() && list == m_model->Associated() && m_model->CurrentList() != nullptr) return m_model->CurrentList();
  return list;
}

void TListForm::DrawGalleryCell(int index, platform::TCanvas& canvas, const platform::TRect& rect, TListPreviewMetrics* metrics,
                                uint32_t flags) {
  // The index can also come from a hover item, so it is checked against the present items.
  if (index < 0 || static_cast<size_t>(index) >= m_model->GalleryItems().size()) return;
  TGenerateListPreviewOptions options;
  options.HideLevelStyles = true;
  const bool styleTab = m_model->OnStyleTab();
  // The lists of the two tabs belong to different documents, so each is drawn with its own.
  DrawListPreview({GalleryCellList(index)}, m_model->Level(), styleTab ? m_model->Doc() : ListGallery().Document(),
                  InterfaceColors().window, metrics, options, flags, kPreviewAutoRows, rect, canvas);
  // Marks the slot as drawn for this cell; GalleryFullPreviewAt refuses a slot whose index does
  // not match its row.
  if (metrics != nullptr) metrics->itemIndex = index;
}

void TListForm::DrawLargePreview(platform::TCanvas& canvas, const platform::TRect& rect, TListPreviewMetrics* metrics) {
  DrawListPreview(m_model->Previewed(), m_model->Level(), m_model->Doc(), platform::SystemColor(platform::TSystemColor::Window),
                  metrics, m_model->PreviewOptions(), 0, kPreviewAutoRows, rect, canvas);
}

// The rectangle is in the viewport's coordinates. Without a gallery or item it is empty and so
// contains no point.
QRect TListForm::GalleryCellRect(int index) const {
  const QListWidgetItem* item = m_gallery != nullptr ? m_gallery->item(index) : nullptr;
  return item != nullptr ? CellIn(m_gallery->visualItemRect(item), m_gallery->iconSize()) : QRect();
}

bool TListForm::PreviewFullPreviewAt(platform::TPoint screen, THoverHit& hit) const {
  // The point arrives in screen coordinates and is moved into the box's own before the test.
  if (!m_preview->rect().contains(m_preview->mapFromGlobal(QPoint(screen.x, screen.y)))) return false;
  return CutPreviewHit(*m_preview, m_preview->rect(), m_previewMetrics[0], hit);
}

bool TListForm::GalleryFullPreviewAt(platform::TPoint screen, THoverHit& hit) const {
  if (m_gallery == nullptr) return false;
  // The viewport is used, not the list widget, because indexAt and visualItemRect count from it
  // and follow the scrolling.
  const QPoint point = m_gallery->viewport()->mapFromGlobal(QPoint(screen.x, screen.y));
  const QModelIndex under = m_gallery->indexAt(point);
  // Without an item under the mouse the row is -1 and this wraps to slot 0, the large preview's;
  // the isValid test on the next line turns that away.
  const size_t slot = static_cast<size_t>(under.row()) + 1;
  if (!under.isValid() || slot >= m_previewMetrics.size() || m_previewMetrics[slot].itemIndex != under.row()) return false;
  const QRect cell = GalleryCellRect(under.row());
  // The margin around the preview belongs to the grid square but not to the cell, so it gives no
  // hit.
  if (!cell.contains(point)) return false;
  return CutPreviewHit(*m_gallery->viewport(), cell, m_previewMetrics[slot], hit);
}

void TListForm::ShowLevelControls() {
  const std::optional<TListKind> kind = m_model->Kind();
  // An empty kind compares unequal, so without a list all the outline controls are hidden.
  const bool outline = kind == TListKind::MultiLevel;
  // The level is asked about only when there is a kind.
  const bool bullet = kind && m_model->IsBulletLevel();
  m_levels->setVisible(outline);
  m_levelCaption->setVisible(outline);
  m_levelTypeCaption->setVisible(outline);
  m_insertLevelCaption->setVisible(outline);
  m_bulletedLevel->setVisible(outline);
  m_numberedLevel->setVisible(outline);
  m_bulletPanel->setVisible(bullet);
  m_numberPanel->setVisible(kind && !bullet);
  m_noList->setVisible(!kind);
  m_insertLevel->setVisible(outline);
  m_legal->setVisible(outline);
  // Level 0 has no higher level after which it could restart.
  m_restart->setVisible(outline && m_model->Level() > 0);
}

void TListForm::UpdateControls() {
  // A plain flag, not a counter: it must be cleared on every way out, and a nested call would
  // clear it too early.
  m_updating = true;
  const std::optional<TListKind> kind = m_model->Kind();
  if (kind) {
    TListLevel& level = m_model->CurrentLevel();
    const int32_t left = GetParProp(level.parFormat, ppLeftIndent);
    const int32_t first = GetParProp(level.parFormat, ppFirstIndent);
    // An unset indent counts as 0, so that the marker value never enters the sum.
    const int32_t leftTwips = left == kUnsetProp ? 0 : left;
    // The label stands at the left indent plus the first-line indent: 720 and -360 give a label at
    // 360 with the text at 720.
    const int32_t labelTwips = leftTwips + (first == kUnsetProp ? 0 : first);
    m_levels->setCurrentRow(m_model->Level());
    m_bulletedLevel->setChecked(m_model->IsBulletLevel());
    m_numberedLevel->setChecked(!m_model->IsBulletLevel());
    // Only the panel that will be shown is filled; the other keeps old values, which is why
    // ValidateControls skips hidden edits.
    if (m_model->IsBulletLevel()) {
      m_bulletFollow->setCurrentIndex(static_cast<int>(level.follower));
      m_textIndent->SetTwips(leftTwips);
      m_bulletIndent->SetTwips(labelTwips);
      m_symbol->setEnabled(SymbolChooserInstalled());
      m_symbol->setToolTip(SymbolChooserInstalled() ? QString() : Text("The symbol chooser is not built yet."));
      // A picture bullet has a size to set but no font, a character bullet the reverse.
      m_bulletFont->setEnabled(level.pictureBullet == kNoHandle);
      m_pictureSize->setEnabled(level.pictureBullet != kNoHandle);
      m_bulletBox->update();
    } else {
      const auto& styles = m_model->NumberStyles();
      const auto at = std::find_if(styles.begin(), styles.end(), [&level](const auto& s) { return s.second == level.numberFormat; });
      // A format missing from the list of styles shows as the first entry; the level itself is not
      // changed.
      m_numberStyle->setCurrentIndex(at == styles.end() ? 0 : static_cast<int>(at - styles.begin()));
      m_numberStyle->setEnabled(!(kind == TListKind::MultiLevel && level.legal));
      // The range test relies on the numeric order of the format constants from
      // kListFormatUpperRoman to kListFormatOrdinalText.
      const bool counts = level.numberFormat >= kListFormatUpperRoman && level.numberFormat <= kListFormatOrdinalText;
      m_startAt->Min = counts ? 1 : 0;
      // Roman numbers, letters and leading zeros show in their own style, the others as decimals.
      const bool ownStyle = (level.numberFormat >= kListFormatUpperRoman && level.numberFormat <= kListFormatLowerLetter) ||
                            level.numberFormat == kListFormatLeadingZero;
      m_startAt->NumberStyle = ownStyle ? level.numberFormat : kNumberDecimal;
      // A counting format with a stored start of 0 shows 1. Only the display is raised, because
      // the change handler returns while m_updating is set.
      m_startAt->SetValue(counts ? std::max(level.startNumber, 1) : level.startNumber);
      m_startAt->setEnabled(level.numberFormat != kListFormatNone);
      m_levelText->SetText(level.numberText, m_model->LevelTextCaret());
      m_insertLevel->clear();
      // Offers the level's own number and those above it: at level 2 the entries are Level 1 to
      // Level 3.
      for (int n = 1; n <= m_model->Level() + 1; ++n) m_insertLevel->addItem(Text("Level %1").arg(n));
      // No entry is shown as chosen, since each choice is an insertion and not a lasting setting.
      m_insertLevel->setCurrentIndex(-1);
      m_numberFollow->setCurrentIndex(static_cast<int>(level.follower));
      // The level stores the opposite of what the box says.
      m_restart->setChecked(level.noRestart == 0);
      m_legal->setChecked(level.legal != 0);
      m_alignment->setCurrentIndex(level.alignment);
      m_parTextIndent->SetTwips(leftTwips);
      m_numberPosition->SetTwips(labelTwips);
    }
    m_kinds->setCurrentIndex(static_cast<int>(*kind));
  } else {
    // The model numbers these texts from 1 while the array starts at 0; the maximum makes 0 use
    // the first text too. Their '\r' breaks become '\n' for the label.
    m_noList->setText(Text(kNoListTexts[static_cast<size_t>(std::max(m_model->NoListText(), 1) - 1)]).replace('\r', '\n'));
  }
  for (int tab = 0; tab < m_kinds->count(); ++tab) {
    const bool knownKind = (m_model->Flags() & kListDialogKnownKind) != 0;
    // With a known kind only that kind's tab is visible, and none while there is no list.
    m_kinds->setTabVisible(tab, !knownKind || (kind && tab == static_cast<int>(*kind)));
  }
  ShowLevelControls();
  FillGallery();
  if (m_styleHint != nullptr) m_styleHint->setVisible(m_model->StyleHintShown());
  if (m_lowerTabs != nullptr) {
    m_lowerTabs->setTabVisible(1, m_model->StyleTabShown());
    m_lowerTabs->setCurrentIndex(m_model->OnStyleTab() ? 1 : 0);
  }
  for (auto* buttons : {&m_galleryButtons, &m_styleButtons}) {
    // True for the style buttons on the style tab and for the gallery buttons on the other, so one
    // set replaces the other. Without the lower half both sets are empty.
    const bool shown = (buttons == &m_styleButtons) == m_model->OnStyleTab();
    for (const auto& [command, button] : *buttons) {
      button->setVisible(shown);
      button->setEnabled(m_model->IsGalleryCommandEnabled(command));
      button->setToolTip(QString::fromStdString(m_model->GalleryCommandHint(command)));
    }
  }
  // The button stands in the upper half but needs a gallery to add to and a list to add.
  m_addToGallery->setVisible(m_gallery != nullptr && kind.has_value() && !m_model->OnStyleTab());
  if (TDlgButton* ok = DlgButtons()->Button(TDlgButtonKind::Ok)) ok->setEnabled(m_model->OkEnabled());
  if (TDlgButton* cancel = DlgButtons()->Button(TDlgButtonKind::Cancel))
    cancel->setText(QString::fromStdString(m_model->CancelCaption()));
  m_preview->update();
  m_updating = false;
}

// The light refresh for edits that alter no other control: it redraws the previews and leaves the
// fields alone, so typing is not disturbed.
void TListForm::Changed() {
  m_preview->update();
  m_bulletBox->update();
  // The associated list's cell shows the current format.
  if (m_gallery != nullptr && m_model->OnStyleTab()) {
    // The edited list keeps its pointer, so FillGallery would see no difference; emptying the
    // remembered items forces the cells to be drawn again.
    m_shownItems.clear();
    FillGallery();
  }
}

void TListForm::SetStyleControlledLists(std::vector<TAutoList*> lists, TAutoList* associated) {
  m_model->SetStyleControlledLists(std::move(lists), associated);
  m_shownItems.clear();
  UpdateControls();
}

void TListForm::RunGalleryCommand(int32_t command) {
  // Double clicks and the add button come here too, so the test cannot be left to the disabled
  // state of the command buttons.
  if (!m_model->IsGalleryCommandEnabled(command)) return;
  m_model->ExecuteGalleryCommand(command);
  // A gallery list may have changed in place: every cell is drawn again.
  m_shownItems.clear();
  UpdateControls();
}

void TListForm::ChooseSymbol() {
  if (ChooseSymbolBullet(m_model->CurrentLevel())) UpdateControls();
}

void TListForm::EditPictureSize() {
  TAutoList* list = m_model->CurrentList();
  if (list == nullptr) return;
  // A single-level list keeps its format in level 0, whatever level the model has selected.
  const int32_t level = list->IsSingleLevel() ? 0 : m_model->Level();
  if (ShowBulletPictureSizeDialog(*list, level, m_model->Doc(), m_model->PreviewOptions(),
                                  kPreviewSingleLabel))
    UpdateControls();
}

void TListForm::EditLabelFont() {
  // The reference is held while the font dialog runs, so the model must not replace its levels
  // meanwhile. The level changes only on OK.
  TListLevel& level = m_model->CurrentLevel();
  TFontFormatForm font(level.charProps, 5, this);
  font.SetHelpContext(9000);
  if (font.exec() != kModalOk) return;
  level.charProps = font.Model().Result();
  UpdateControls();
}

bool TListForm::ValidateControls() const {
  for (const TUpDownEdit* edit : {m_bulletIndent, m_textIndent, m_numberPosition, m_parTextIndent, m_startAt}) {
    // Checks the visible edits only, as hidden ones may hold old values that the user could not
    // correct. isVisibleTo also works while the form itself is not on the screen.
    if (edit->isVisibleTo(this) && !const_cast<TUpDownEdit*>(edit)->Validate()) return false;
  }
  return TStdDlgForm::ValidateControls();
}

// The handler registered here returns false when the dialog is cancelled, leaving the request
// untouched, and true when the request holds the outcome.
void InstallListFormDialog() {
  SetListFormatDialog([](TListFormatRequest& request) {
    std::unique_ptr<TAutoList> result;
    TAutoList* associated = nullptr;
    int32_t level = request.level;
    int scope = 0;
    bool ran = false;
    const std::optional<std::string> answer =
        AskDialogRecord(platform::Utf16ToUtf8(request.caption), {}, [&]() -> std::optional<std::string> {
          ran = true;
          // The document's own list behind the copy shown: its paragraphs decide the apply scope.
          TGenerateListPreviewOptions options;
          const auto& copies = request.lists;
          const auto& documentLists = request.doc.AutoLists();
          // Copies and document lists are paired by position: the copy at index 2 stands for the
          // document's list 2. A list not among the copies leaves options.List unset.
          const auto at = std::find_if(copies.begin(), copies.end(), [&request](const auto& l) { return l.get() == request.list; });
          const size_t index = static_cast<size_t>(at - copies.begin());
          if (at != copies.end() && index < documentLists.size()) options.List = documentLists[index].get();
          const bool styleMode = request.doc.Styles().IsValidIndex(request.styleIndex);
          if (styleMode) {
            options.Style = &request.doc.Styles()[request.styleIndex];
            options.StyleIndex = request.styleIndex;
          }
          TListForm form(request.doc, request.list, request.mixed, request.level, request.flags, request.caption,
                         std::move(options));
          if (styleMode) {
            // The copy the dialog edits of each document list another style carries.
            const auto copyOf = [&](THandle handle) -> TAutoList* {
              // Uses the same pairing by position; a handle without a list or copy gives null.
              for (size_t i = 0; i < documentLists.size() && i < copies.size(); ++i)
                if (documentLists[i]->Handle() == handle) return copies[i].get();
              return nullptr;
            };
            form.SetStyleControlledLists(CollectStyleControlledLists(request.doc.Styles(), request.styleIndex, copyOf),
                                         request.list);
          }
          if (form.exec() != kModalOk) return std::nullopt;
          scope = form.Model().ApplyScope();
          // The result is moved out of the model here, because the form ends with this function.
          result = form.Model().TakeResult(level);
          associated = form.Model().Associated();
          return std::string();
        });
    if (!answer) return false;
    // A scripted OK keeps the list as it came.
    if (!ran) return true;
    request.level = level;
    // The scope counts only if the request asked for the choice; index 1 then means the whole
    // list.
    request.wholeList = scope == 1 && (request.flags & kListDialogApplyScope);
    // OK without a result means that no list was chosen. This is tested before the associated
    // list, so it holds in style mode too.
    if (!result) {
      request.list = nullptr;
      return true;
    }
    // The associated list took the chosen format in place and stays the style's.
    if (associated != nullptr) {
      request.list = associated;
      return true;
    }
    // Added at the end, so existing copies keep their positions and their pairing with the
    // document's lists. The request owns the new list, and request.list points to the object
    // itself, which stays put if the vector grows.
    request.lists.push_back(std::move(result));
    request.list = request.lists.back().get();
    return true;
  });
}
