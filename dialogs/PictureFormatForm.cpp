/*
 * Shows and edits the wrapping, position and size of one or more pictures. ShowPictureFormatDialog
 * runs the form on a copy of the properties and takes the copy over on OK. Each control writes its
 * change to the model, then calls ShowValues, which refreshes the other controls from the merged
 * values of all pictures. The control that sent the change is passed along so that its own input
 * is not overwritten. While ShowValues runs, m_showing stops the number boxes from writing the
 * shown values back.
 */
#include "dialogs/PictureFormatForm.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <string>

#include "base/LayoutPreviews.h"
#include "base/MeasureUnits.h"
#include "controls/ValidCmp.h"
#include "document/model/Shape.h"
#include "platform/QtBitmap.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kPictureHelpTopic = 19000;
// 22 inches, at 1440 twips an inch.
constexpr int32_t kMaxDistanceTwips = 22 * 1440;
// 63360 twips, or 44 inches, to either side of the reference.
constexpr int32_t kPositionLimitTwips = 31680 * 2;

// The page shown last, for the program's run.
int g_lastPage = 0;

QString Text(const char* text) { return QString::fromUtf8(text); }

const char* const kTileLabels[kWrapTileCount] = {"&In line\nwith text", "S&quare",   "Ti&ght",          "Thro&ugh",
                                                 "T&op and\nbottom",    "Behin&d\ntext", "In &front\nof text"};
const char* const kTileNames[kWrapTileCount] = {"InLineTile", "SquareTile", "TightTile", "ThroughTile",
                                                "TopBottomTile", "BehindTile", "InFrontTile"};

struct TFrameEntry {
  const char* name;
  int32_t reference;
};
// The number is the stored reference, kept as the item's object. It differs from the row: "Left
// margin" is row 3 but reference 4. Code that reads or sets these boxes must therefore go through
// ItemObject and IndexOfObject.
constexpr TFrameEntry kHorizontalFrames[] = {{"Margin", 0},      {"Page", 1},          {"Column", 2},
                                             {"Left margin", 4}, {"Right margin", 5}, {"Inside margin", 6},
                                             {"Outside margin", 7}};
// Unlike the list for absolute positions, this one has no "Paragraph", so reference 2 cannot be
// picked for a vertical alignment.
constexpr TFrameEntry kVerticalAlignFrames[] = {{"Margin", 0},        {"Page", 1},          {"Top margin", 4},
                                                {"Bottom margin", 5}, {"Inside margin", 6}, {"Outside margin", 7}};
constexpr TFrameEntry kVerticalAbsFrames[] = {{"Margin", 0},     {"Page", 1},          {"Paragraph", 2},
                                              {"Top margin", 4}, {"Bottom margin", 5}, {"Inside margin", 6},
                                              {"Outside margin", 7}};

template <size_t N>
void FillFrames(platform::ui::TComboBox& box, const TFrameEntry (&frames)[N]) {
  for (const TFrameEntry& frame : frames) box.AddItem(frame.name, frame.reference);
}

// The bounds are given in twips but the box compares in the unit it displays, so they are
// converted. One step is 72 twips, a twentieth of an inch, whatever the unit.
void SetUpTwipsEdit(TUpDownEdit& edit, int32_t minTwips, int32_t maxTwips) {
  edit.SetUnitTail();
  edit.Min = TwipsToUnits(minTwips);
  edit.Max = TwipsToUnits(maxTwips);
  edit.Increment = TwipsToUnits(72);
}

TUpDownEdit* MakeEdit(QWidget* parent, const char* name, const char* caption, int left, int top, int labelWidth = 70) {
  auto* label = new QLabel(Text(caption), parent);
  label->setGeometry(left, top + 2, labelWidth, 20);
  auto* edit = new TUpDownEdit(parent);
  edit->setObjectName(Text(name));
  edit->setGeometry(left + labelWidth, top, 80, 22);
  // As the label's buddy the box gets the focus when the caption's & key is pressed.
  label->setBuddy(edit);
  return edit;
}

platform::ui::TComboBox* MakeBox(QWidget* parent, const char* name, int left, int top, int width) {
  auto* box = new platform::ui::TComboBox(parent, platform::ui::TComboBox::TStyle::DropDownList);
  box->setObjectName(Text(name));
  box->setGeometry(left, top, width, 22);
  return box;
}

// Sets a radio button to exactly the given state. Qt does not let the checked button of an
// exclusive group be unchecked, yet mixed pictures need a group with none checked, so exclusivity
// is off for the moment of the change. For that moment the neighbours are not unchecked either:
// callers must set each button of the group. The handlers hang on clicked, which setChecked does
// not emit.
void CheckSilently(QRadioButton* button, bool on) {
  button->setAutoExclusive(false);
  button->setChecked(on);
  button->setAutoExclusive(true);
}

}  // namespace

// Returns true when OK was chosen, with props replaced; otherwise props is untouched. The choices'
// order fixes the answer: 0 is OK, 1 is Cancel.
bool ShowPictureFormatDialog(const std::vector<TShape*>& pictures, std::vector<TShapeProps>& props) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = props.size() > 1 ? "Pictures (" + std::to_string(props.size()) + ")" : "Picture";
  prompt.choices = {"OK", "Cancel"};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    // The form gets this copy by reference and edits it, so it must outlive the form; it is moved
    // into props only after OK.
    std::vector<TShapeProps> edited = props;
    std::vector<std::unique_ptr<TPictureFormatTarget>> targets;
    // One target per picture, in the order of the pictures; the form's model takes ownership of
    // them.
    for (TShape* shape : pictures) targets.push_back(MakePictureFormatTarget(*shape));
    TShpFormatForm form(std::move(targets), edited);
    platform::TPromptAnswer result;
    result.choice = form.exec() == kModalOk ? 0 : 1;
    if (result.choice == 0) props = std::move(edited);
    return result;
  });
  return answer.choice == 0;
}

TShpFormatForm::TShpFormatForm(std::vector<std::unique_ptr<TPictureFormatTarget>> targets, std::vector<TShapeProps>& props)
    : m_model(std::make_unique<TPictureFormatModel>(std::move(targets), props)) {
  setObjectName(Text("ShpFormatForm"));
  setWindowTitle(props.size() > 1 ? QStringLiteral("Pictures (%1)").arg(props.size()) : Text("Picture"));
  SetHelpContext(kPictureHelpTopic);
  setFixedSize(480, 410);
  m_pages = new QTabWidget(this);
  m_pages->setGeometry(8, 8, 464, 358);
  auto* wrapSheet = new QWidget;
  wrapSheet->setObjectName(Text("WrapSheet"));
  auto* posSheet = new QWidget;
  posSheet->setObjectName(Text("PosSheet"));
  auto* sizeSheet = new QWidget;
  sizeSheet->setObjectName(Text("SizeSheet"));
  m_pages->addTab(wrapSheet, Text("Text Wrapping"));
  m_pages->addTab(posSheet, Text("Position"));
  m_pages->addTab(sizeSheet, Text("Size"));
  BuildWrapPage(wrapSheet);
  BuildPositionPage(posSheet);
  BuildSizePage(sizeSheet);
  // Comes after all three pages are built, as it touches controls on each of them.
  ShowValues();
  // The index of the page open at the last accepted OK, held within the three pages.
  m_pages->setCurrentIndex(std::clamp(g_lastPage, 0, 2));
}

TShpFormatForm::~TShpFormatForm() = default;

void TShpFormatForm::BuildWrapPage(QWidget* page) {
  auto* styles = new QGroupBox(Text("Wrapping style"), page);
  styles->setGeometry(8, 8, 440, 130);
  // With seven tiles this is 62 pixels each. The button is narrower than its column and centred in
  // it, while the label below has the full width.
  const int tileWidth = 436 / kWrapTileCount;
  const int side = kWrapPreviewSize * 3 / 2;
  for (int i = 0; i < kWrapTileCount; ++i) {
    auto* tile = new QToolButton(styles);
    tile->setObjectName(Text(kTileNames[i]));
    tile->setCheckable(true);
    tile->setAutoRaise(true);
    tile->setIcon(QIcon(QPixmap::fromImage(platform::BitmapImageView(WrapPreview(i)).copy())));
    tile->setIconSize(QSize(kWrapPreviewSize, kWrapPreviewSize));
    tile->setGeometry(2 + i * tileWidth + (tileWidth - side) / 2, 22, side, side);
    // Lets eventFilter see double clicks on the tile.
    tile->installEventFilter(this);
    m_tiles[static_cast<size_t>(i)] = tile;
    auto* label = new QLabel(Text(kTileLabels[i]), styles);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(2 + i * tileWidth, 26 + side, tileWidth, 34);
    label->setBuddy(tile);
    // A click toggles a checkable button by itself, so clicking the selected tile again would
    // uncheck it. ShowValues sets every tile from the model, the clicked one included, and so
    // checks it again.
    connect(tile, &QToolButton::clicked, this, [this, i, tile] {
      m_model->ChooseTile(i);
      ShowValues(tile);
    });
  }
  auto* sides = new QGroupBox(Text("Wrap text"), page);
  sides->setGeometry(8, 146, 440, 56);
  const char* sideCaptions[] = {"both &sides", "&left only", "&right only", "largest onl&y"};
  const char* sideNames[] = {"BothSidesBtn", "LSideBtn", "RSideBtn", "LargestSideBtn"};
  for (int i = 0; i < 4; ++i) {
    auto* button = new QRadioButton(Text(sideCaptions[i]), sides);
    button->setObjectName(Text(sideNames[i]));
    button->setGeometry(10 + i * 106, 24, 104, 22);
    button->installEventFilter(this);
    m_sideButtons[static_cast<size_t>(i)] = button;
    connect(button, &QRadioButton::clicked, this, [this, i, button] {
      // The button's index is the wrap side as stored; ShowValues compares it with the merged
      // value.
      m_model->SetSide(i);
      ShowValues(button);
    });
  }
  auto* distances = new QGroupBox(Text("Distance from text"), page);
  distances->setGeometry(8, 210, 440, 90);
  const char* captions[] = {"&Top:", "L&eft:", "Rig&ht:", "&Bottom:"};
  const char* names[] = {"TDistEdt", "LDistEdt", "RDistEdt", "BDistEdt"};
  // Captions, names and fields share one order: top, left, right, bottom. ShowValues relies on it
  // too, for its property list and for telling the top and bottom boxes from the side ones.
  const TPictureField fields[] = {TPictureField::DistTop, TPictureField::DistLeft, TPictureField::DistRight,
                                  TPictureField::DistBottom};
  for (int i = 0; i < 4; ++i) {
    // Two columns filled row by row: index 2, "Right", has column 0 and row 1 and stands at 10,
    // 54.
    TUpDownEdit* edit = MakeEdit(distances, names[i], captions[i], 10 + (i % 2) * 220, 24 + (i / 2) * 30, 60);
    SetUpTwipsEdit(*edit, 0, kMaxDistanceTwips);
    m_distances[static_cast<size_t>(i)] = edit;
    edit->OnValChange = [this, field = fields[i]](TValEdit& changed) {
      // Half-typed or out-of-range input is not passed on, so the model keeps the last valid
      // distance. The field is captured by value, as the array ends with this method.
      if (m_showing || !changed.IsValid()) return;
      m_model->SetDistance(field, changed.GetTwips());
      ShowValues(&changed);
    };
  }
}

// Builds the controls of one axis; the flag picks captions and frame lists and is handed to the
// model by each handler. The two radio buttons share the group box as parent, which makes them
// exclusive. The pointers come back by value, and the widgets belong to the group box.
TShpFormatForm::TPositionGroup TShpFormatForm::BuildPositionGroup(QWidget* page, bool horizontal, int top) {
  auto* groupBox = new QGroupBox(Text(horizontal ? "Horizontal" : "Vertical"), page);
  groupBox->setGeometry(8, top, 440, 96);
  const char* prefix = horizontal ? "Hor" : "Ver";
  // Gives the same control a name per axis, such as "HorAlignBtn" and "VerAlignBtn".
  const auto name = [prefix](const char* rest) { return std::string(prefix) + rest; };
  TPositionGroup group;
  group.alignBtn = new QRadioButton(Text(horizontal ? "&Alignment" : "Align&ment"), groupBox);
  group.alignBtn->setObjectName(QString::fromStdString(name("AlignBtn")));
  group.alignBtn->setGeometry(10, 24, 130, 22);
  group.alignBox = MakeBox(groupBox, name("AlignBox").c_str(), 140, 24, 100);
  const char* alignments[3] = {horizontal ? "Left" : "Top", "Centered", horizontal ? "Right" : "Bottom"};
  for (int i = 0; i < 3; ++i) group.alignBox->AddItem(alignments[i], i);
  auto* alignRelLbl = new QLabel(Text(horizontal ? "relati&ve to" : "relativ&e to"), groupBox);
  alignRelLbl->setGeometry(248, 26, 70, 20);
  group.alignRelBox = MakeBox(groupBox, name("AlignRelBox").c_str(), 320, 24, 110);
  alignRelLbl->setBuddy(group.alignRelBox);
  group.absBtn = new QRadioButton(Text(horizontal ? "A&bsolute position" : "Ab&solute position"), groupBox);
  group.absBtn->setObjectName(QString::fromStdString(name("AbsBtn")));
  group.absBtn->setGeometry(10, 58, 130, 22);
  group.absEdit = new TUpDownEdit(groupBox);
  group.absEdit->setObjectName(QString::fromStdString(name("AbsEdit")));
  group.absEdit->setGeometry(140, 58, 80, 22);
  // Negative positions are allowed: the picture may lie before its reference.
  SetUpTwipsEdit(*group.absEdit, -kPositionLimitTwips, kPositionLimitTwips);
  auto* absRelLbl = new QLabel(Text(horizontal ? "to the &right of" : "belo&w"), groupBox);
  absRelLbl->setGeometry(232, 60, 86, 20);
  group.absRelBox = MakeBox(groupBox, name("AbsRelBox").c_str(), 320, 58, 110);
  absRelLbl->setBuddy(group.absRelBox);
  if (horizontal) {
    FillFrames(*group.alignRelBox, kHorizontalFrames);
    FillFrames(*group.absRelBox, kHorizontalFrames);
  } else {
    FillFrames(*group.alignRelBox, kVerticalAlignFrames);
    FillFrames(*group.absRelBox, kVerticalAbsFrames);
  }
  // The lambda copies the button's pointer, because group is a local that is gone when the click
  // comes.
  connect(group.alignBtn, &QRadioButton::clicked, this, [this, horizontal, button = group.alignBtn] {
    m_model->ChooseAlignment(horizontal);
    ShowValues(button);
  });
  connect(group.absBtn, &QRadioButton::clicked, this, [this, horizontal, button = group.absBtn] {
    m_model->ChooseAbsolute(horizontal);
    ShowValues(button);
  });
  // The row itself is passed on: 0 left or top, 1 centered, 2 right or bottom. Row -1 means
  // nothing is selected and changes nothing. These combo box handlers do not test m_showing;
  // ShowPosition sets the rows silently instead.
  group.alignBox->OnConfirm = [this, horizontal](platform::ui::TComboBox& box) {
    if (box.ItemIndex() < 0) return;
    m_model->SetAlignment(horizontal, box.ItemIndex());
    ShowValues(&box);
  };
  group.alignRelBox->OnConfirm = [this, horizontal](platform::ui::TComboBox& box) {
    if (box.ItemIndex() < 0) return;
    // The reference is the item's object, not its row.
    m_model->SetAlignmentReference(horizontal, static_cast<int32_t>(box.ItemObject(box.ItemIndex())));
    ShowValues(&box);
  };
  // Both reference boxes of an axis are shown from the same property; ShowPosition fills the one
  // in use and blanks the other.
  group.absRelBox->OnConfirm = [this, horizontal](platform::ui::TComboBox& box) {
    if (box.ItemIndex() < 0) return;
    m_model->SetAbsoluteReference(horizontal, static_cast<int32_t>(box.ItemObject(box.ItemIndex())));
    ShowValues(&box);
  };
  group.absEdit->OnValChange = [this, horizontal](TValEdit& edit) {
    if (m_showing || !edit.IsValid()) return;
    m_model->SetAbsolutePosition(horizontal, edit.GetTwips());
    ShowValues(&edit);
  };
  return group;
}

void TShpFormatForm::BuildPositionPage(QWidget* page) {
  m_horizontal = BuildPositionGroup(page, true, 8);
  m_vertical = BuildPositionGroup(page, false, 112);
}

void TShpFormatForm::BuildSizePage(QWidget* page) {
  auto* sizeGroup = new QGroupBox(Text("Size"), page);
  sizeGroup->setGeometry(8, 8, 440, 60);
  m_widthEdit = MakeEdit(sizeGroup, "WidthEdit", "&Width:", 10, 24, 56);
  m_heightEdit = MakeEdit(sizeGroup, "HeightEdit", "&Height:", 230, 24, 56);
  // The upper bound comes from the model rather than from a constant.
  for (TUpDownEdit* edit : {m_widthEdit, m_heightEdit}) SetUpTwipsEdit(*edit, 0, m_model->MaxSize());
  auto* scaleGroup = new QGroupBox(Text("Scale"), page);
  scaleGroup->setGeometry(8, 76, 440, 60);
  m_scaleXEdit = MakeEdit(scaleGroup, "ScaleXEdit", "Wi&dth:", 10, 24, 56);
  m_scaleYEdit = MakeEdit(scaleGroup, "ScaleYEdit", "H&eight:", 230, 24, 56);
  // Scales are whole percentages, so these boxes get no decimals and "%" in place of a unit, and
  // their bounds need no conversion.
  for (TUpDownEdit* edit : {m_scaleXEdit, m_scaleYEdit}) {
    edit->SetSepDigits(0);
    edit->SetTailString(u"%");
    edit->Min = kMinPictureScale;
    edit->Max = kMaxPictureScale;
    edit->Increment = 5;
  }
  const std::pair<TUpDownEdit*, TPictureField> sizeFields[] = {{m_widthEdit, TPictureField::Width},
                                                               {m_heightEdit, TPictureField::Height},
                                                               {m_scaleXEdit, TPictureField::ScaleX},
                                                               {m_scaleYEdit, TPictureField::ScaleY}};
  for (const auto& [edit, field] : sizeFields) {
    // Width and height are measures and are read in twips; the scales are read as plain numbers.
    // With 50 in a scale box the model receives 50, not a converted length.
    const bool twips = field == TPictureField::Width || field == TPictureField::Height;
    // The capture names field anew because a structured binding cannot be captured directly before
    // C++20.
    edit->OnValChange = [this, field = field, twips](TValEdit& changed) {
      if (m_showing || !changed.IsValid()) return;
      m_model->SetSize(field, twips ? changed.GetTwips() : changed.Value());
      // The other three boxes are refreshed from the merged values, so what the model derives from
      // this change shows at once.
      ShowValues(&changed);
    };
  }
  m_lockAspectBox = new QCheckBox(Text("&Lock aspect ratio"), page);
  m_lockAspectBox->setObjectName(Text("LockAspectBox"));
  m_lockAspectBox->setGeometry(16, 146, 200, 22);
  connect(m_lockAspectBox, &QCheckBox::clicked, this, [this] {
    // A grey box goes to checked on the first click. The third state is then switched off so that
    // further clicks only alternate between checked and clear; ShowValues does not do it, as it
    // skips the sender.
    m_lockAspectBox->setTristate(false);
    m_model->SetLockAspectRatio(m_lockAspectBox->isChecked());
    ShowValues(m_lockAspectBox);
  });
  m_zoomPageBox = new QCheckBox(Text("Zoom to &fit page"), page);
  m_zoomPageBox->setObjectName(Text("ZoomPageBox"));
  m_zoomPageBox->setGeometry(16, 172, 200, 22);
  connect(m_zoomPageBox, &QCheckBox::clicked, this, [this] {
    // As for the aspect ratio box: once clicked, it can no longer return to grey by clicking.
    m_zoomPageBox->setTristate(false);
    m_model->SetZoomToFitPage(m_zoomPageBox->isChecked());
    ShowValues(m_zoomPageBox);
  });
  auto* info = new QGroupBox(Text("Info"), page);
  info->setGeometry(8, 202, 440, 120);
  // Set once here and not refreshed by ShowValues. The text separates its lines with "\r", which
  // the label needs as "\n".
  m_infoLbl = new QLabel(QString::fromStdString(m_model->InfoText()).replace(QLatin1Char('\r'), QLatin1Char('\n')), info);
  m_infoLbl->setObjectName(Text("InfoLbl2"));
  m_infoLbl->setGeometry(10, 22, 420, 92);
  m_infoLbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// Skips the box being typed in, since setting its value would rewrite the text under the cursor.
// Pictures that differ give a blank box, which OK later passes over.
void TShpFormatForm::ShowNumber(TUpDownEdit& edit, int32_t value, const QWidget* sender) {
  if (&edit == sender) return;
  if (value == kMixedValue) {
    edit.SetBlank(true);
  } else {
    edit.SetValue(value);
  }
}

// The same rules as ShowNumber, for a value that the box converts from twips to its unit.
void TShpFormatForm::ShowTwips(TUpDownEdit& edit, int32_t twips, const QWidget* sender) {
  if (&edit == sender) return;
  if (twips == kMixedValue) {
    edit.SetBlank(true);
  } else {
    edit.SetTwips(twips);
  }
}

// Derives the state of one axis from its alignment property: saLeft to saRight checks the
// alignment button, saAbsolute the absolute one. Another value checks neither and disables the
// four boxes, but the radio buttons stay enabled, so a click can still give all pictures one kind
// of position. When positions do not apply at all, the whole group is disabled.
void TShpFormatForm::ShowPosition(const TPositionGroup& group, bool horizontal, const QWidget* sender) {
  const TPictureMerged& merged = m_model->Merged();
  const bool enabled = m_model->PositionEnabled();
  const int32_t align = merged.Prop(horizontal ? kShapePropPosH : kShapePropPosV);
  const int32_t reference = merged.Prop(horizontal ? kShapePropPosRelH : kShapePropPosRelV);
  const bool aligned = enabled && align >= saLeft && align <= saRight;
  const bool absolute = enabled && align == saAbsolute;
  CheckSilently(group.alignBtn, aligned);
  CheckSilently(group.absBtn, absolute);
  group.alignBtn->setEnabled(enabled);
  group.absBtn->setEnabled(enabled);
  group.alignBox->setEnabled(aligned);
  group.alignRelBox->setEnabled(aligned);
  group.absEdit->setEnabled(absolute);
  group.absRelBox->setEnabled(absolute);
  // Stored alignments start one above the rows: alignment 2 selects row 1, "Centered".
  if (group.alignBox != sender) group.alignBox->SetItemIndexSilently(aligned ? align - 1 : -1);
  if (group.alignRelBox != sender)
    group.alignRelBox->SetItemIndexSilently(aligned ? group.alignRelBox->IndexOfObject(reference) : -1);
  // A box of the row not in use shows nothing, though the reference property has a value.
  if (group.absRelBox != sender)
    group.absRelBox->SetItemIndexSilently(absolute ? group.absRelBox->IndexOfObject(reference) : -1);
  const int32_t position = horizontal ? merged.left : merged.top;
  // Blank when the axis is not absolute or the position is unset. Differing positions also end up
  // blank, through ShowTwips.
  if (!absolute || position == kUnsetRectValue) {
    if (group.absEdit != sender) group.absEdit->SetBlank(true);
  } else {
    ShowTwips(*group.absEdit, position, sender);
  }
}

// Brings every page in line with the model after a change. Without a sender, as on opening, no
// control is skipped. m_showing must be set before the first box is touched and cleared at the
// end; there is no early return between, which would leave the number boxes deaf.
void TShpFormatForm::ShowValues(const QWidget* sender) {
  m_showing = true;
  const TPictureMerged& merged = m_model->Merged();
  const int tile = m_model->SelectedTile();
  // The tiles are independent buttons, so each is set; if the selected index matches none, all are
  // unchecked.
  for (int i = 0; i < kWrapTileCount; ++i) m_tiles[static_cast<size_t>(i)]->setChecked(i == tile);
  const bool sides = m_model->SidesEnabled();
  for (size_t i = 0; i < m_sideButtons.size(); ++i) {
    m_sideButtons[i]->setEnabled(sides);
    // No side is checked when none of the pictures is floating, whatever the wrap side says.
    CheckSilently(m_sideButtons[i], merged.anyFloating && merged.wrapSide == static_cast<int32_t>(i));
  }
  const int32_t distanceIds[] = {kShapePropWrapDistTop, kShapePropWrapDistLeft, kShapePropWrapDistRight,
                                 kShapePropWrapDistBottom};
  for (size_t i = 0; i < m_distances.size(); ++i) {
    // Indexes 0 and 3 are top and bottom, which are enabled by another rule than left and right.
    const bool topOrBottom = i == 0 || i == 3;
    m_distances[i]->setEnabled(topOrBottom ? m_model->TopBottomDistancesEnabled() : m_model->SideDistancesEnabled());
    const int32_t emu = merged.Prop(distanceIds[i]);
    // Distances are stored in EMU, 635 to a twip: 114300 becomes 180 twips, an eighth of an inch.
    // The mixed marker must not be divided, or it would appear as an ordinary number.
    ShowTwips(*m_distances[i], emu == kMixedValue ? kMixedValue : emu / kEmuPerTwip, sender);
  }
  ShowPosition(m_horizontal, true, sender);
  ShowPosition(m_vertical, false, sender);
  ShowTwips(*m_widthEdit, merged.width, sender);
  ShowTwips(*m_heightEdit, merged.height, sender);
  ShowNumber(*m_scaleXEdit, merged.scaleX, sender);
  ShowNumber(*m_scaleYEdit, merged.scaleY, sender);
  const int32_t lock = merged.Prop(kShapePropLockAspectRatio);
  if (m_lockAspectBox != sender) {
    // The third state is available only while the pictures differ. A lock value of 0 or below
    // counts as clear.
    m_lockAspectBox->setTristate(lock == kMixedValue);
    m_lockAspectBox->setCheckState(lock == kMixedValue ? Qt::PartiallyChecked : lock > 0 ? Qt::Checked : Qt::Unchecked);
  }
  // Zooming to the page applies to pictures in line with text, so one such picture enables the
  // box.
  m_zoomPageBox->setEnabled(merged.anyInline);
  if (m_zoomPageBox != sender) {
    m_zoomPageBox->setTristate(merged.zoomToFit == kMixedZoom);
    m_zoomPageBox->setCheckState(merged.zoomToFit == kMixedZoom ? Qt::PartiallyChecked
                                 : merged.zoomToFit      ? Qt::Checked
                                                         : Qt::Unchecked);
  }
  m_showing = false;
}

bool TShpFormatForm::eventFilter(QObject* watched, QEvent* event) {
  // A double click on a tile or a side button is OK.
  if (event->type() == QEvent::MouseButtonDblClick && isVisible()) {
    // The first click of the pair has already chosen the tile or side through its clicked handler,
    // so OK accepts that choice. Returning true ends the event here.
    ButtonClicked(TDlgButtonKind::Ok);
    return true;
  }
  return TStdDlgForm::eventFilter(watched, event);
}

bool TShpFormatForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  // Runs before the checks so that kModalNone, set for a failed box, is not overwritten by the
  // base.
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  // The search is recursive and so covers the boxes on all pages, not just the visible one.
  for (TUpDownEdit* edit : findChildren<TUpDownEdit*>()) {
    // A disabled box has no say in the result, and a blank one stands for differing values to be
    // left alone; validating either could block OK for no reason.
    if (!edit->isEnabled() || edit->Blank()) continue;
    if (!edit->Validate()) {
      // The first box that fails keeps the dialog open, and the page is not remembered.
      setResult(kModalNone);
      return isButton;
    }
  }
  // Reached on an accepted OK only, so a cancelled dialog does not change the page shown next
  // time.
  g_lastPage = m_pages->currentIndex();
  return isButton;
}
