/*
 * Shows the wizard's nine pages in a dialog and leaves the decisions to TPersonalizeModel. A
 * user's action on a control ends in Changed, which hands the control's state to the model's
 * ControlChange; then either a modal result closes the dialog or ShowPage copies the model's State
 * back into the widgets of the current page. Controls are found through m_controls, so they have
 * to be built before the first ShowPage. A timer drives the model's Tick separately from this
 * loop. RunQuickPersonalization puts the dialog between the model's Start and End.
 */
#include "commands/PersonalizeForm.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <random>

#include "base/ScreenMeasures.h"
#include "commands/FontCommands.h"
#include "commands/ToolbarComboBoxes.h"
#include "controls/AdvComboBox.h"
#include "platform/Bitmap.h"
#include "platform/QtBitmap.h"
#include "platform/TickClock.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/PaintBox.h"
#include "platform/ui/ResourcePicture.h"
#include "platform/ui/WindowTimers.h"

namespace {

using C = TPersonalizeControl;
// Both the constructor and the destructor use this number, so that the timer started is the one
// stopped.
constexpr int kTimer = 1;
constexpr int kTimerMs = 50;
constexpr uint32_t kLeftBack = 0xF0F0F0;
constexpr uint32_t kTopBack = 0xF5F5F5;
constexpr uint32_t kInk = 0x800000;
constexpr uint32_t kBarFrame = 0x696969;
constexpr uint32_t kBarFill = 0xEE687B;
// The font preview beside the dropped font list.
constexpr int kFontPreviewWidth = 230;
constexpr int kFontPreviewHeight = 50;
// The panels' order: page 0 to 8.
constexpr const char* kPanelNames[] = {"Panel1", "Panel2", "Panel4", "Panel5", "Panel6",
                                       "Panel3", "Panel7", "Panel8", "Panel9"};

QString Text(const char* text) { return QString::fromUtf8(text); }

// The face takes its size in pixels, so 16 points are converted by the screen's resolution: at 96
// dpi that is 16 * 96 / 72, about 21.3 pixels.
platform::TFontFaceRequest TitleFace() {
  return {u"Arial", 16.0 * ScreenDpi / 72.0, true};
}

QLabel* AddText(QWidget* parent, const char* text) {
  // The texts escape a shown "&" as "&&"; a label without a buddy would show both.
  auto* label = new QLabel(Text(text).replace(QStringLiteral("&&"), QStringLiteral("&")), parent);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

// A page's column of controls, in design pixels from its left and top.
QVBoxLayout* PageColumn(QWidget* page, int left = 20, int top = 10) {
  // Constructing the layout with the page as parent installs it there, so a page gets its column
  // just once. The bottom margin can be 0 because BuildPages ends each page with a stretch that
  // takes the remaining height.
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(ScaleToUIFont(left), ScaleToUIFont(top), ScaleToUIFont(20), 0);
  return column;
}

// A part of a page shown or hidden as a whole, within its page's margins.
QVBoxLayout* PartColumn(QWidget* part) {
  auto* column = new QVBoxLayout(part);
  column->setContentsMargins(0, 0, 0, 0);
  return column;
}

// The widget or layout moved right by the design pixels, under the control it belongs to.
void AddIndented(QVBoxLayout* column, QWidget* widget, int indent) {
  // The row starts without a parent; addLayout below hands it to the column, which owns it from
  // then on.
  auto* row = new QHBoxLayout;
  row->addSpacing(ScaleToUIFont(indent));
  row->addWidget(widget);
  column->addLayout(row);
}
// For a row or grid that holds several controls. The layout passed must not be installed on a
// widget or added elsewhere yet, since addLayout adopts it here.
void AddIndented(QVBoxLayout* column, QLayout* layout, int indent) {
  auto* row = new QHBoxLayout;
  row->addSpacing(ScaleToUIFont(indent));
  row->addLayout(layout);
  column->addLayout(row);
}

void Bold(QWidget* widget) {
  QFont font = widget->font();
  font.setBold(true);
  widget->setFont(font);
}

}  // namespace

// Builds the fixed parts first, then the pages, then the buttons. ShowPage comes near the end
// because it reaches into m_controls, the two sub-panels and the Info, Back and Next buttons,
// which must exist by then. The timer starts last.
TPersonalizeForm::TPersonalizeForm(TPersonalizeModel& model, TGUIColorAccess colorAccess, QWidget* owner)
    : TFormEx(owner), m_model(model), m_colorAccess(std::move(colorAccess)) {
  setObjectName(Text("PersonalizeForm"));
  setWindowTitle(Text("Quick Personalization"));
  m_left = new platform::ui::TPaintBox(this);
  m_left->setObjectName(Text("PaintBoxL"));
  m_left->setFixedWidth(ScaleToUIFont(120));
  // The painter asks the model for the page number when it paints, so a page change needs no more
  // than an invalidation of this box.
  m_left->OnPaint = [this](platform::ui::TPaintBox&, platform::TCanvas& canvas) { PaintLeft(canvas); };
  m_top = new platform::ui::TPaintBox(this);
  m_top->setObjectName(Text("PaintBoxT"));
  m_top->setFixedHeight(ScaleToUIFont(45));
  m_top->OnPaint = [this](platform::ui::TPaintBox&, platform::TCanvas& canvas) { PaintTop(canvas); };
  // The pages share one place, as large as the largest needs.
  auto* pages = new QWidget(this);
  pages->setMinimumSize(ScaleToUIFont(460), ScaleToUIFont(242));
  m_pages = new QStackedLayout(pages);
  BuildPages(pages);

  // Makes a button of the bottom row, enters it in m_controls and sends its click to Changed, so
  // Back, Next and Cancel take the same path to the model as the controls on the pages.
  auto button = [this](const char* name, const char* caption, int width, C control) {
    auto* b = new QPushButton(Text(caption), this);
    b->setObjectName(Text(name));
    b->setMinimumWidth(ScaleToUIFont(width));
    connect(b, &QPushButton::clicked, this, [this, control] { Changed(control); });
    m_controls[control] = b;
    return b;
  };
  m_info = button("InfoBtn", "More &Info...", 85, C::InfoBtn);
  m_back = button("BackBtn", "< &Back", 74, C::BackBtn);
  m_next = button("NextBtn", "&Next >", 74, C::NextBtn);
  // Enter presses Next, whatever its caption is at the time.
  m_next->setDefault(true);
  QPushButton* cancel = button("CancelBtn", "Cancel", 74, C::CancelBtn);

  auto* buttons = new QHBoxLayout;
  const int margin = ScaleToUIFont(6);
  buttons->setContentsMargins(ScaleToUIFont(15), margin, margin, margin);
  buttons->setSpacing(margin);
  buttons->addWidget(m_info);
  buttons->addStretch();
  buttons->addWidget(m_back);
  buttons->addWidget(m_next);
  buttons->addWidget(cancel);
  // Back stays in its place while hidden, so that Next and Cancel do not move.
  QSizePolicy kept = m_back->sizePolicy();
  kept.setRetainSizeWhenHidden(true);
  m_back->setSizePolicy(kept);
  auto* right = new QVBoxLayout;
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(0);
  right->addWidget(m_top);
  right->addWidget(pages, 1);
  right->addLayout(buttons);
  auto* outer = new QHBoxLayout(this);
  // Ties the dialog to the size its layout asks for, so the user can't resize it.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(m_left);
  outer->addLayout(right);

  ShowPage();
  platform::ui::SetTimer(this, kTimer, kTimerMs, [this](int) {
    // Static, so the engine is seeded once for the whole process and the lambda below can use it
    // without a capture. The remainder by 700 gives the 0 to 699 that Tick expects.
    static std::minstd_rand random{std::random_device{}()};
    m_model.Tick(platform::TickCount(), [] { return static_cast<int>(random() % 700); });
  });
}

// The timer's callback holds this form's pointer, so it is stopped before the members go.
TPersonalizeForm::~TPersonalizeForm() { platform::ui::KillTimer(this, kTimer); }

// The control must have been entered in m_controls while the form was built; there is no fallback
// for one that was not.
QWidget& TPersonalizeForm::Control(TPersonalizeControl control) { return *m_controls.at(control); }

// Creates the nine empty panels first, so that the index in m_pages, the index in m_panels and the
// model's page number are the same, and then fills them one by one. The object names don't follow
// that order: page 2 is "Panel4" and page 5 is "Panel3".
void TPersonalizeForm::BuildPages(QWidget* pages) {
  for (int page = 0; page < TPersonalizeModel::kPageCount; ++page) {
    auto* panel = new QWidget(pages);
    panel->setObjectName(Text(kPanelNames[page]));
    m_pages->addWidget(panel);
    m_panels[static_cast<size_t>(page)] = panel;
  }
  // Connected to clicked rather than toggled: Qt doesn't send clicked for setChecked, and the
  // button that loses its mark to another one stays silent. One choice therefore reaches the model
  // once.
  auto radio = [this](QWidget* parent, const char* name, const char* caption, C control) {
    auto* b = new QRadioButton(Text(caption), parent);
    b->setObjectName(Text(name));
    Bold(b);
    connect(b, &QRadioButton::clicked, this, [this, control] { Changed(control); });
    m_controls[control] = b;
    return b;
  };
  auto check = [this](QWidget* parent, const char* name, const char* caption, C control, bool bold) {
    auto* b = new QCheckBox(Text(caption), parent);
    b->setObjectName(Text(name));
    if (bold) Bold(b);
    connect(b, &QCheckBox::clicked, this, [this, control] { Changed(control); });
    m_controls[control] = b;
    return b;
  };
  // Qt sends activated for a choice by the user, even when the chosen item was already selected,
  // and not when code changes the selection. The list is left empty here; the callers or ShowPage
  // fill it.
  auto combo = [this](QWidget* parent, const char* name, int width, C control) {
    auto* b = new platform::ui::TComboBox(parent, platform::ui::TComboBox::TStyle::DropDownList);
    b->setObjectName(Text(name));
    b->setMinimumWidth(ScaleToUIFont(width));
    connect(b, &QComboBox::activated, this, [this, control] { Changed(control); });
    m_controls[control] = b;
    return b;
  };
  // A caption whose mnemonic moves to the control beside it.
  auto caption = [](QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(Text(text), parent);
    label->setBuddy(buddy);
    return label;
  };

  // p, column and part are reused from page to page, so a block has to set them anew before it
  // adds anything.
  QWidget* p = m_panels[0];
  QVBoxLayout* column = PageColumn(p);
  column->addWidget(AddText(p, "Most commands and features of Corvanta Word Zozavadiz can be accessed through its "
                               "toolbars.\n\nYou can choose from two toolbar styles:"));
  column->addWidget(radio(p, "ToolBandBtn", "Tool ban&ds", C::ToolBandBtn));
  AddIndented(column, AddText(p, "Each of the tool bands includes commands belonging to a specific category. Hovering the "
                                 "mouse over a tool band might display additional commands belonging to a specific category."), 20);
  column->addWidget(radio(p, "ClassicBtn", "&Classic toolbars", C::ClassicBtn));
  AddIndented(column, AddText(p, "Classic toolbars contain multiple continuous rows of commands from different categories."), 20);
  column->addStretch();

  p = m_panels[1];
  column = PageColumn(p);
  column->addWidget(AddText(p, "Choose the size of toolbar buttons:"));
  AddIndented(column, radio(p, "SmallBtn", "&Small", C::SmallBtn), 10);
  AddIndented(column, radio(p, "NormalBtn", "Nor&mal", C::NormalBtn), 10);
  AddIndented(column, radio(p, "LargeBtn", "&Large", C::LargeBtn), 10);
  column->addSpacing(ScaleToUIFont(14));
  // The spacing buttons need a parent of their own. Qt makes radio buttons with the same parent
  // exclude one another, so directly on the page a click on Compact would take the mark off Small,
  // Normal or Large.
  auto* spacing = new QWidget(p);
  spacing->setObjectName(Text("SpacingPanel"));
  QVBoxLayout* part = PartColumn(spacing);
  part->addWidget(AddText(spacing, "Choose the spacing between toolbar buttons:"));
  AddIndented(part, radio(spacing, "CompactBtn", "&Compact", C::CompactBtn), 10);
  AddIndented(part, radio(spacing, "NoncompactBtn", "&Uncondensed", C::NoncompactBtn), 10);
  column->addWidget(spacing);
  column->addStretch();

  p = m_panels[2];
  column = PageColumn(p, 20, 6);
  column->addWidget(AddText(p, "With the Document Bar you can switch among open documents as easy as you switch among "
                               "running programs through the Windows Taskbar."));
  column->addWidget(check(p, "DocBarBtn", "&Show Document Bar", C::DocBarBtn, true));
  // Holds what matters only while the Document Bar is shown, so that ShowPage can hide it all with
  // one call.
  m_docBarPanel = new QWidget(p);
  m_docBarPanel->setObjectName(Text("DocBarPanel"));
  part = PartColumn(m_docBarPanel);
  part->addWidget(AddText(m_docBarPanel, "The Document Bar can be docked to any of the 4 sides of the Corvanta window. It "
                                         "can also be embedded in the Corvanta toolbars in order to gain space for document "
                                         "contents in the Corvanta window. Choose the Document Bar position:"));
  auto* sides = new QGridLayout;
  // The third column has no controls; it takes the spare width and keeps the two columns of
  // buttons close together. The five buttons still form one exclusive group, because they share
  // m_docBarPanel as parent.
  sides->setColumnStretch(2, 1);
  sides->addWidget(radio(m_docBarPanel, "DocBarBtnT", "&Top", C::DocBarBtnT), 0, 0);
  sides->addWidget(radio(m_docBarPanel, "DocBarBtnL", "&Left", C::DocBarBtnL), 1, 0);
  sides->addWidget(radio(m_docBarPanel, "DocBarBTnR", "&Right", C::DocBarBtnR), 1, 1);
  sides->addWidget(radio(m_docBarPanel, "DocBarBtnB", "B&ottom", C::DocBarBtnB), 2, 0);
  sides->addWidget(radio(m_docBarPanel, "DocBarBtnE", "&Embedded in toolbars", C::DocBarBtnE), 2, 1);
  AddIndented(part, sides, 10);
  part->addWidget(check(m_docBarPanel, "DocBarHideBtn", "&Hide Document Bar for single open document", C::DocBarHideBtn, false));
  column->addWidget(m_docBarPanel);
  column->addStretch();

  p = m_panels[3];
  column = PageColumn(p);
  column->addWidget(AddText(p, "In order to free up space for document contents in the Corvanta window, you can set "
                               "Corvanta to autohide its own toolbars, just as you can set Windows to autohide its own "
                               "Taskbar."));
  column->addWidget(check(p, "AutohideBtn", "Enable toolbar auto&hide", C::AutohideBtn, true));
  column->addStretch();

  p = m_panels[4];
  column = PageColumn(p, 20, 6);
  column->addWidget(AddText(p, "The Corvanta Control Board brings together various tools and commands for document "
                               "design. It is a set of panels, each dealing with one specific characteristic of the active "
                               "document."));
  column->addWidget(check(p, "CBoardBtn", "&Show Control Board", C::CBoardBtn, true));
  // Shown and hidden with the check box above it, in the same way as the Document Bar's panel.
  m_boardPanel = new QWidget(p);
  m_boardPanel->setObjectName(Text("CBoardPanel"));
  part = PartColumn(m_boardPanel);
  part->addWidget(AddText(m_boardPanel, "Which side of the Corvanta main window do you want the Control Board to be docked to?"));
  AddIndented(part, radio(m_boardPanel, "CBoardBtnL", "&Left", C::CBoardBtnL), 10);
  AddIndented(part, radio(m_boardPanel, "CBoardBtnR", "&Right", C::CBoardBtnR), 10);
  AddIndented(part, radio(m_boardPanel, "CBoardBtnLR", "L&eft && Right", C::CBoardBtnLR), 10);
  column->addWidget(m_boardPanel);
  column->addStretch();

  p = m_panels[5];
  column = PageColumn(p);
  auto* colors = new QGridLayout;
  colors->setColumnStretch(2, 1);
  auto* modes = combo(p, "ColModeCmbBx", 150, C::ColModeCmbBx);
  // The order is the mode number: Light is 0, Dark 1 and Custom 2. ShowPage selects by that number
  // and Changed sends the index back as the choice, so the items can't be rearranged here alone.
  for (const char* mode : {"Light", "Dark", "Custom"}) modes->AddItem(mode, 0);
  colors->addWidget(caption(p, "Color &mode:", modes), 0, 0);
  colors->addWidget(modes, 0, 1);
  colors->addWidget(check(p, "AutoColModeChkBx", "&Automatically switch between\nthe Light and Dark modes",
                          C::AutoColModeChkBx, false), 1, 1, 1, 2);
  auto* selected = new QHBoxLayout;
  selected->addWidget(new QLabel(Text("Colors of the selected mode"), p));
  auto* line = new QLabel(p);
  line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  line->setFixedHeight(2);
  selected->addWidget(line, 1, Qt::AlignVCenter);
  colors->addLayout(selected, 2, 0, 1, 3);
  auto* main = new TGUIColorPalComboBox(p, m_colorAccess);
  main->setObjectName(Text("GUIColorCmbBx"));
  main->setMinimumWidth(ScaleToUIFont(150));
  // This box reports through its model's OnApplied instead of the activated signal that the other
  // lists use. From Changed on, it follows the common path.
  main->Model().OnApplied = [this, main] {
    main->update();
    Changed(C::GUIColorCmbBx);
  };
  m_controls[C::GUIColorCmbBx] = main;
  colors->addWidget(caption(p, "Main &GUI color:", main), 3, 0);
  colors->addWidget(main, 3, 1);
  auto* presets = combo(p, "ColSchemeCmbBx", 200, C::ColSchemeCmbBx);
  // Added in the model's order, because ShowPage selects the item by the preset's number in State.
  for (const std::string& name : m_model.PresetNames()) presets->AddItem(name, 0);
  colors->addWidget(caption(p, "Document color &preset:", presets), 4, 0);
  colors->addWidget(presets, 4, 1, 1, 2, Qt::AlignLeft);
  column->addLayout(colors);
  column->addStretch();

  p = m_panels[6];
  column = PageColumn(p);
  column->addWidget(AddText(p, "The rulers let you control the page margins and the indentation of paragraphs. They can be "
                               "also used to manage tab stop positions, and adjust widths of newspaper columns."));
  auto* rulers = check(p, "RulerBtn", "&Show the rulers", C::RulerBtn, true);
  // A click should not normally bring the gray state. Qt turns tri-state on by itself, though,
  // once ShowPage sets PartiallyChecked, and then later clicks can pass through gray; Changed
  // makes that checked before the model hears of it.
  rulers->setTristate(false);
  column->addWidget(rulers);
  column->addStretch();

  p = m_panels[7];
  column = PageColumn(p);
  column->addWidget(AddText(p, "Typeface && font size for new documents:"));
  auto* fonts = new TAdvComboBox(p, platform::ui::TComboBox::TStyle::DropDownList);
  fonts->setObjectName(Text("FntBx"));
  fonts->setMinimumWidth(ScaleToUIFont(220));
  connect(fonts, &QComboBox::activated, this, [this] { Changed(C::FntBx); });
  m_controls[C::FntBx] = fonts;
  // Lets the dropped list take about a third of the screen, with the closed box's height standing
  // for a row: 1080 / 3 / 24 gives 15 rows. The inner max prevents a division by zero and the
  // outer one keeps at least one row.
  fonts->setMaxVisibleItems(std::max(1, ScreenHeight / 3 / std::max(1, fonts->sizeHint().height())));
  // The box owns its preview window, which shows the font under the list's selection as the
  // toolbar's font box does.
  new TComboBoxHint(*fonts, [](TAdvComboBox& box, int index) {
    // With no row selected in the list the index is negative, and the preview uses the text of the
    // box itself.
    return ComboItemPreview(kCommandFontName, index >= 0 ? box.ItemText(index) : box.Text());
  }, kFontPreviewWidth, kFontPreviewHeight);
  auto* font = new QHBoxLayout;
  font->addWidget(fonts);
  // Stays empty until ShowPage first fills it together with the font list.
  font->addWidget(combo(p, "FntSzBx", 75, C::FntSzBx));
  font->addStretch();
  column->addLayout(font);
  column->addSpacing(ScaleToUIFont(12));
  column->addWidget(check(p, "SoundBx", "&Play typewriter sounds when I type text in Corvanta:", C::SoundBx, true));
  auto* typewriters = new QHBoxLayout;
  typewriters->addWidget(combo(p, "TWBox", 110, C::TWBox));
  typewriters->addStretch();
  AddIndented(column, typewriters, 20);
  column->addSpacing(ScaleToUIFont(12));
  column->addWidget(check(p, "InsCharAnimBx", "Text typing &animation", C::InsCharAnimBx, false));
  column->addSpacing(ScaleToUIFont(12));
  auto* caret = new QPushButton(Text("Text &Cursor Options..."), p);
  caret->setObjectName(Text("CaretOptBtn"));
  connect(caret, &QPushButton::clicked, this, [this] { Changed(C::CaretOptBtn); });
  m_controls[C::CaretOptBtn] = caret;
  column->addWidget(caret, 0, Qt::AlignLeft);
  column->addStretch();

  p = m_panels[8];
  column = PageColumn(p);
  column->addWidget(AddText(p, "Corvanta can create automatic and regular backups of all open documents. Successive "
                               "versions of each document are saved to a special folder. In this way, you will always be "
                               "able to go back to earlier versions of any document."));
  column->addWidget(check(p, "BackupBtn1", "&Enable automatic creation of Backup Files", C::BackupBtn1, true));
  // Usable only while automatic backups are on; ShowPage sets that from the same value as the
  // check box above.
  auto* customize = new QPushButton(Text("&Customize..."), p);
  customize->setObjectName(Text("BackupBtn2"));
  connect(customize, &QPushButton::clicked, this, [this] { Changed(C::BackupBtn2); });
  m_controls[C::BackupBtn2] = customize;
  auto* backups = new QHBoxLayout;
  backups->addWidget(customize);
  backups->addStretch();
  AddIndented(column, backups, 20);
  column->addStretch();
}

// Copies the model's State into the controls of the current page alone; those of the other pages
// may be out of date until their page is shown. It runs after each change that leaves the form
// open, so dependent parts, such as a sub-panel, follow at once.
void TPersonalizeForm::ShowPage() {
  // While this is set, Changed returns at once, so filling the controls can't come back to the
  // model as a user's choice. It is cleared on the last line; an early return in between would
  // leave the form deaf to its controls.
  m_showing = true;
  const TPersonalizePageState& s = m_model.State();
  m_pages->setCurrentIndex(m_model.Page());
  auto setChecked = [this](C control, bool on) {
    if (auto* b = qobject_cast<QAbstractButton*>(m_controls.at(control))) b->setChecked(on);
  };
  // The cast is not checked at run time. It is right for the five lists asked for below, which
  // BuildPages makes as TComboBox or TAdvComboBox; the GUI colour box is reached without it.
  auto combo = [this](C control) { return static_cast<platform::ui::TComboBox*>(m_controls.at(control)); };
  switch (m_model.Page()) {
    case 0:
      setChecked(C::ToolBandBtn, s.toolbarStyle == 0);
      setChecked(C::ClassicBtn, s.toolbarStyle == 1);
      break;
    case 1:
      setChecked(C::SmallBtn, s.buttonSize == 0);
      setChecked(C::NormalBtn, s.buttonSize == 1);
      setChecked(C::LargeBtn, s.buttonSize == 2);
      setChecked(C::CompactBtn, s.compact);
      setChecked(C::NoncompactBtn, !s.compact);
      break;
    case 2: {
      setChecked(C::DocBarBtn, s.docBarShown);
      m_docBarPanel->setVisible(s.docBarShown);
      const std::pair<int, C> positions[] = {{1, C::DocBarBtnT}, {3, C::DocBarBtnL}, {4, C::DocBarBtnR}, {2, C::DocBarBtnB}, {0, C::DocBarBtnE}};
      // Qt ignores setChecked(false) on the marked button of an exclusive group; the mark moves
      // when another button is set. Going from position 1 to 3, the call for Top does nothing and
      // the call for Left then clears Top.
      for (const auto& [position, control] : positions) setChecked(control, s.docBarPosition == position);
      setChecked(C::DocBarHideBtn, s.docBarHiddenForOne);
      break;
    }
    case 3: setChecked(C::AutohideBtn, s.autohide); break;
    case 4:
      setChecked(C::CBoardBtn, s.boardShown);
      m_boardPanel->setVisible(s.boardShown);
      setChecked(C::CBoardBtnL, s.boardPosition == 0);
      setChecked(C::CBoardBtnR, s.boardPosition == 1);
      setChecked(C::CBoardBtnLR, s.boardPosition == 2);
      break;
    case 5:
      combo(C::ColModeCmbBx)->SetItemIndexSilently(s.colorMode);
      setChecked(C::AutoColModeChkBx, s.followsSystem);
      // State has no field for this colour, so the box is only asked to repaint itself.
      m_controls.at(C::GUIColorCmbBx)->update();
      // The preset is -1 when none is selected, and the list then shows no selection.
      combo(C::ColSchemeCmbBx)->SetItemIndexSilently(s.colorPreset);
      break;
    case 6: {
      auto* box = static_cast<QCheckBox*>(m_controls.at(C::RulerBtn));
      using R = TPersonalizePageState::TRulers;
      box->setCheckState(s.rulers == R::Grayed ? Qt::PartiallyChecked : s.rulers == R::Checked ? Qt::Checked : Qt::Unchecked);
      break;
    }
    case 7: {
      auto* fonts = combo(C::FntBx);
      // Once the list has fonts it is not filled again, and later visits only move the selection.
      // The sizes are filled in the same step.
      if (fonts->Count() == 0) {
        for (const std::u16string& font : m_model.Fonts()) fonts->AddItem(platform::Utf16ToUtf8(font), 0);
        auto* sizes = combo(C::FntSzBx);
        // Sizes are in half-points and all even, so the division is exact: 22 becomes "11 pt". The
        // item keeps the half-points as its value, and its place in the list equals its index in
        // kSizes, which sizeIndex relies on.
        for (const int size : TPersonalizeModel::kSizes) sizes->AddItem(std::to_string(size / 2) + " pt", size);
      }
      fonts->SetItemIndexSilently(s.fontIndex);
      combo(C::FntSzBx)->SetItemIndexSilently(s.sizeIndex);
      m_controls.at(C::SoundBx)->setEnabled(s.soundEnabled);
      setChecked(C::SoundBx, s.soundChecked);
      auto* typewriters = combo(C::TWBox);
      // The names come anew with State, so the old ones are cleared first; otherwise they would
      // pile up with each refresh.
      typewriters->Clear();
      for (const std::string& name : s.typewriters) typewriters->AddItem(name, 0);
      typewriters->SetItemIndexSilently(s.typewriter);
      typewriters->setEnabled(s.typewriterEnabled);
      setChecked(C::InsCharAnimBx, s.typingAnimation);
      m_controls.at(C::InsCharAnimBx)->setEnabled(s.typingAnimationAvailable);
      // The tooltip explains why the box is disabled; the empty string removes it when the box can
      // be used.
      m_controls.at(C::InsCharAnimBx)->setToolTip(s.typingAnimationAvailable ? QString() : Text("This version has no typing animation"));
      break;
    }
    case 8:
      setChecked(C::BackupBtn1, s.autoBackup);
      m_controls.at(C::BackupBtn2)->setEnabled(s.autoBackup);
      break;
    default: break;
  }
  // These three follow the model's State, which also supplies the caption of Next, so the form has
  // no rule of its own for the first or last page.
  m_info->setVisible(s.infoVisible);
  m_back->setVisible(s.backVisible);
  m_next->setText(QString::fromStdString(s.nextCaption));
  m_left->InvalidateAll();
  m_top->InvalidateAll();
  m_showing = false;
}

// Turns a control into the checked and index pair that ControlChange takes; what doesn't apply
// keeps its default of false or -1. The model acts before anything is redrawn, so ShowPage below
// already shows the outcome, including a choice the model did not accept.
void TPersonalizeForm::Changed(TPersonalizeControl control) {
  if (m_showing) return;
  QWidget* widget = m_controls.at(control);
  bool checked = false;
  int index = -1;
  // Check boxes are tested before buttons in general, because a QCheckBox is a QAbstractButton too
  // and would otherwise miss the treatment of the gray state.
  if (auto* box = qobject_cast<QCheckBox*>(widget)) {
    // A grayed box clicked turns checked.
    if (box->checkState() == Qt::PartiallyChecked) box->setCheckState(Qt::Checked);
    checked = box->isChecked();
  } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
    // Covers the radio buttons and the push buttons; a push button is not checkable here and gives
    // false.
    checked = button->isChecked();
  } else if (auto* list = dynamic_cast<platform::ui::TComboBox*>(widget)) {
    index = list->ItemIndex();
  }
  m_model.ControlChange(control, checked, index);
  // A result other than 0 means that the wizard is over. The form then closes without another
  // ShowPage.
  if (m_model.ModalResult() != 0) {
    done(m_model.ModalResult());
    return;
  }
  ShowPage();
}

// Lets the model decide whether the window may close. The base class handler is not called: Qt's
// own would call reject, which here stands for the Cancel button and would take the other path
// through Changed.
void TPersonalizeForm::closeEvent(QCloseEvent* event) {
  if (m_model.CloseQuery()) {
    // The window is already closing, so only the result is recorded; done would start a second
    // closing.
    setResult(m_model.ModalResult());
    event->accept();
    return;
  }
  // The user stays in the wizard, so the page is brought back in line with the model's state.
  ShowPage();
  event->ignore();
}

void TPersonalizeForm::reject() {
  // Esc is the Cancel button: it asks.
  Changed(C::CancelBtn);
}

// Paints the side strip from the top down: the picture, "Step", the page count and the progress
// bar. Rectangles are left, top, right, bottom with the right and bottom edges excluded, so the
// one from w - 1 to w is a line one pixel wide.
void TPersonalizeForm::PaintLeft(platform::TCanvas& canvas) {
  const int w = m_left->width(), h = m_left->height();
  canvas.FillRect({0, 0, w, h}, kLeftBack);
  canvas.FillRect({w - 1, 0, w, h}, kInk);
  canvas.SetFont({TitleFace(), kInk});
  const std::u16string step = u"Step";
  const int h1 = canvas.TextExtent(step).height;
  // Counts three text lines, the bar being the third, and leaves two thirds of the free height
  // above them: with h = 330 and h1 = 24, (330 - 72) * 2 / 3 puts "Step" at 172.
  const int y = (h - 3 * h1) * 2 / 3;
  const QPixmap picture = platform::ui::ResourcePicture("PNG", "PERSONALIZE");
  platform::TBitmap bitmap;
  if (!picture.isNull() && platform::BitmapFromImage(picture.toImage(), bitmap)) {
    const int pw = ScaleToUIFont(bitmap.Width()), ph = ScaleToUIFont(bitmap.Height());
    // The picture hangs 20 design pixels above "Step". When it can't be loaded or converted, the
    // strip is painted without it and the text keeps its place.
    const int top = y - ScaleToUIFont(20) - ph;
    canvas.DrawBitmap({(w - pw) / 2, top, (w - pw) / 2 + pw, top + ph}, bitmap, platform::TStretchMode::Smooth);
  }
  canvas.TextOut((w - canvas.TextExtent(step).width) / 2, y, step);
  const std::u16string of = platform::Utf8ToUtf16(std::to_string(m_model.Page() + 1) + " of " + std::to_string(TPersonalizeModel::kPageCount));
  const platform::TTextExtent ofSize = canvas.TextExtent(of);
  const int y2 = y + h1;
  canvas.TextOut((w - ofSize.width) / 2, y2, of);
  const int h2 = ofSize.height;
  // The bar fills the middle eight tenths of a text line's height and leaves an eighth of the
  // width free on both sides; at w = 120 it runs from 15 to 105.
  platform::TRect bar{w / 8, y2 + h2 + h2 / 10, w - w / 8, y2 + h2 + h2 * 9 / 10};
  canvas.FrameRect(bar, kBarFrame);
  const int inset = ScaleToUIFont(2);
  bar = {bar.left + inset, bar.top + inset, bar.right - inset, bar.bottom - inset};
  // Multiplying before dividing keeps the integer result exact at the end: with 86 pixels inside
  // the frame, page 0 fills 86 * 1 / 9 = 9 and page 8 fills all 86.
  const int filled = (bar.right - bar.left) * (m_model.Page() + 1) / TPersonalizeModel::kPageCount;
  canvas.FillRect({bar.left, bar.top, bar.left + filled, bar.bottom}, kBarFill);
}

void TPersonalizeForm::PaintTop(platform::TCanvas& canvas) {
  const int w = m_top->width(), h = m_top->height();
  canvas.FillRect({0, 0, w, h}, kTopBack);
  canvas.FillRect({0, h - 1, w, h}, kInk);
  canvas.SetFont({TitleFace(), kInk});
  const std::u16string title = platform::Utf8ToUtf16(TPersonalizeModel::PageTitle(m_model.Page()));
  // Centres the title in the height above the one-pixel bottom line and uses the same distance
  // from the left: with h = 45 and a text height of 24, both are 10.
  const int at = (h - canvas.TextExtent(title).height - 1) / 2;
  canvas.TextOut(at, at, title);
}

// Runs the wizard from start to end and returns when it is over. The model lives outside the
// dialog's lambda, so its result outlasts the form and End runs only after the form is destroyed.
void RunQuickPersonalization(TPersonalizeServices& services, bool firstRun, QWidget* owner, TGUIColorAccess colorAccess) {
  TPersonalizeModel model(services, firstRun);
  model.Start();
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Quick Personalization";
  // The order matters: choice 0 is read below as Finish and any other choice as Cancel.
  prompt.choices = {"&Finish", "Cancel"};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    // The colour access is moved out of the parameter, so this lambda is good for a single run.
    TPersonalizeForm form(model, std::move(colorAccess), owner);
    form.exec();
    // The result is taken from the model, not from exec, since Changed and closeEvent both get it
    // there. Anything but Finish counts as Cancel.
    return platform::TPromptAnswer{model.ModalResult() == TPersonalizeModel::kModalFinish ? 0 : 1, false, {}};
  });
  // A scripted answer ends the wizard as that button would.
  if (model.ModalResult() == 0) model.SetModalResult(answer.choice == 0 ? TPersonalizeModel::kModalFinish : TPersonalizeModel::kModalCancel);
  // Needed after Finish and Cancel alike, because End also gives back the switches that Start
  // suspended. The result must be set by now, since it decides between keeping and restoring.
  model.End();
}
