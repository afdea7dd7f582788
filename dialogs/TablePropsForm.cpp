/*
 * Runs the Table Properties dialog: it builds six pages of controls, feeds user changes to a model
 * and shows the model's state again after each change. Controls report to ControlChange, which
 * passes the change to Handle and then has Refresh rewrite the controls, except for the one the
 * user is working in. Typed widths take a detour: they wait as pending until the user does
 * something else, changes the page or presses a button. While Refresh writes, m_filling marks the
 * resulting notifications as not coming from the user. The table's rows are replaced by the
 * model's only when the dialog ends with OK.
 */
#include "dialogs/TablePropsForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "base/ColorPalette.h"
#include "base/MeasureUnits.h"
#include "base/ScreenMeasures.h"
#include "commands/Command.h"
#include "commands/DefaultTableEditing.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/InterfaceColors.h"
#include "controls/ValidCmp.h"
#include "dialogs/BorderControls.h"
#include "dialogs/HorizontalLineForm.h"
#include "dialogs/TableBordersPreview.h"
#include "document/model/Document.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "platform/QtBitmap.h"
#include "platform/TickClock.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"

namespace {

constexpr int kTablePropsHelpTopic = 37630;
constexpr int kPaintBoxWidth = 200;
constexpr int kImageButtonSize = 25;
constexpr int kImageSize = 15;
constexpr int kShadingGridLimit = 50;  // palette entries, the automatic one counted
// Stored as the objects of the combo box items and compared instead of positions: "Percent" is
// listed first but carries 1.
constexpr int64_t kUnitItem = 0;
constexpr int64_t kPercentItem = 1;
// The first scope item can be missing from the box, so the position of "whole table" varies while
// its object stays 1.
constexpr int64_t kFirstScopeItem = 0;
constexpr int64_t kWholeTableItem = 1;

// Kept for the run: the page shown last and the scope choices.
TTablePropsPage lastPage = TTablePropsPage::Table;
// Both scope flags are stored on OK, and reset when the dialog opens on a selection of whole
// cells.
bool lastBorderWhole = false;
bool lastShadingWhole = false;

QString Text(const char* text) { return QString::fromUtf8(text); }

// The caption sits 3 pixels below the given top, so callers can pass the same top as for the field
// beside it.
QLabel* Label(QWidget* page, const char* caption, int left, int top, int width = 120) {
  auto* label = new QLabel(Text(caption), page);
  label->setGeometry(left, top + 3, width, 16);
  return label;
}

template <typename T>
bool Is(QObject* sender, const std::array<T*, 3>& buttons, int& index) {
  // Leaves index untouched unless a button matches. The comma expression stores the position and
  // returns true in one statement.
  for (size_t i = 0; i < buttons.size(); ++i)
    if (sender == buttons[i]) return index = static_cast<int>(i), true;
  return false;
}

TCheck CheckOf(const QCheckBox& box) {
  switch (box.checkState()) {
    case Qt::Checked: return TCheck::On;
    case Qt::PartiallyChecked: return TCheck::Grayed;
    default: return TCheck::Off;
  }
}

// The picture of a preset button: the sample table of the layout, the edges the button sets black.
QIcon PresetImage(TPreviewLayout layout, uint8_t edges) {
  QPixmap image(kImageSize, kImageSize);
  image.fill(Qt::white);
  QPainter painter(&image);
  // With a 15 pixel image, last is 14 and middle is 7, so the inside lines run exactly through the
  // centre.
  const int last = kImageSize - 1, middle = kImageSize / 2;
  const bool twoRows = layout == TPreviewLayout::TwoRows || layout == TPreviewLayout::TwoByTwo;
  const bool twoColumns = layout == TPreviewLayout::TwoColumns || layout == TPreviewLayout::TwoByTwo;
  const std::array<QLine, kTableEdges> lines = {QLine(0, 0, 0, last),          QLine(0, 0, last, 0),
                                                QLine(last, 0, last, last),    QLine(0, last, last, last),
                                                QLine(0, middle, last, middle), QLine(middle, 0, middle, last)};
  for (int edge = 0; edge < kTableEdges; ++edge) {
    // An inside line is left out altogether when the layout has no second row or column, rather
    // than drawn dotted.
    if ((edge == teInsideH && !twoRows) || (edge == teInsideV && !twoColumns)) continue;
    // A black line is an edge the button sets; a dotted grey one is an edge of the sample table
    // that it does not set.
    painter.setPen((edges >> edge & 1) != 0 ? QPen(Qt::black) : QPen(Qt::gray, 1, Qt::DotLine));
    painter.drawLine(lines[static_cast<size_t>(edge)]);
  }
  return QIcon(image);
}

// One button below the preview. Both masks hold bits 1 << edge and go straight to ChangeBorders;
// Refresh also reads them to draw the icon and to decide whether the button is shown.
struct TPreset {
  const char* hint;
  uint8_t remove;
  uint8_t apply;
};
// The inside and outside masks complement each other (48 + 15 = 63), so the middle two presets
// clear exactly the edges they do not set. The order is that of m_presets, which uses the same
// indexes.
constexpr std::array<TPreset, 4> kPresets = {{
    {"Remove all borders", kAllTableEdges, 0},
    {"Set inside borders", kOutsideTableEdges, kInsideTableEdges},
    {"Set outside borders", kInsideTableEdges, kOutsideTableEdges},
    {"Set all borders", 0, kAllTableEdges},
}};

}  // namespace

// The live preview of the Borders page, repainted from the model at every paint.
class TTableBordersBox : public QWidget {
 public:
  TTableBordersBox(TTablePropsForm& form, QWidget* parent) : QWidget(parent), m_form(form) {
    setObjectName(Text("BorderPaintBox"));
    // Without tracking, Qt sends move events only while a button is held, and the hot edge would
    // not follow the pointer.
    setMouseTracking(true);
  }

  // No pointer means that the mouse has left the box. The work below is done only when the model
  // reports another hot edge, so moves within one strip cost nothing.
  void HitTest(std::optional<QPoint> pointer) {
    std::optional<platform::TPoint> point;
    if (pointer) point = platform::TPoint{pointer->x(), pointer->y()};
    TTableBordersModel& borders = m_form.Model().Borders();
    if (!borders.HitTest(point)) return;
    // Moving to another edge applies a width still being typed.
    m_form.ApplyPendingWidth();
    // Read after the pending width has been applied, so that the hint is taken from the refreshed
    // model.
    setToolTip(QString::fromStdString(borders.Hint()));
    update();
  }

  // Left button released on the hot edge after a press at downTick.
  void Click(uint32_t downTick, uint32_t upTick) {
    // The model gets press and release together, at release time, and judges a long or short press
    // from the two ticks.
    TTableBordersModel& borders = m_form.Model().Borders();
    borders.Press(downTick);
    const TTableBordersModel::TEdgeChange change = borders.Click(upTick);
    // Empty sets mean there are no borders to change, as after a long press that picked a border
    // up. Refresh then shows the width and colour the model now holds.
    if (change.remove == 0 && change.apply == 0) {
      m_form.Refresh(this);
      return;
    }
    m_form.ChangeBorders(change.remove, change.apply, false);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The bitmap is kept between paints and resized only when the box has another size.
    if (m_picture.Width() != width() || m_picture.Height() != height())
      (void)m_picture.SetSize(width(), height(), platform::TPixelFormat::Bits32);
    const TInterfaceColors& colors = InterfaceColors();
    // Painting also places the table in the model again, so the hit strips match the size just
    // drawn.
    PaintTableBordersPreview(m_picture, m_form.Model().Borders(), {colors.window, colors.highlight, colors.grayText});
    QPainter painter(this);
    painter.drawImage(0, 0, platform::BitmapImageView(m_picture));
  }
  void mouseMoveEvent(QMouseEvent* event) override { HitTest(event->position().toPoint()); }
  void leaveEvent(QEvent*) override { HitTest(std::nullopt); }
  void mousePressEvent(QMouseEvent* event) override {
    // The hit test comes before the tick is taken, so an edge change and its refresh are finished
    // when the press starts to count.
    HitTest(event->position().toPoint());
    if (event->button() == Qt::LeftButton) m_downTick = platform::TickCount();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    // Tested again at the release point: the edge under the pointer now is the one clicked, even
    // if the press began on another.
    HitTest(event->position().toPoint());
    if (event->button() == Qt::LeftButton) Click(m_downTick, platform::TickCount());
    else if (event->button() == Qt::RightButton) m_form.PreviewMenu().popup(event->globalPosition().toPoint());
  }

 private:
  TTablePropsForm& m_form;
  platform::TBitmap m_picture;
  uint32_t m_downTick = 0;
};

namespace {

// The selection of the document in terms of the table's rows and cells.
TTablePropsSelection SelectionOf(TDoc& doc, const std::vector<TTableRow*>& rows) {
  // Translates the document's selection into indexes of the given rows. Cell starts outside these
  // rows are dropped, and a selected row end adds its row but no cell.
  TTablePropsSelection selection;
  selection.hasSelection = !doc.Selection().IsEmpty();
  const auto rowIndex = [&rows](const TTableRow* row) {
    const auto found = std::find(rows.begin(), rows.end(), row);
    // -1 marks a row that is not in the list; the loop below skips it.
    return found == rows.end() ? -1 : static_cast<int32_t>(found - rows.begin());
  };
  for (const int32_t start : GetSelectedCellStarts(doc)) {
    const int32_t r = rowIndex(RowProps(doc, start));
    if (r < 0) continue;
    // Several selected cells of one row come through here, but the row is to be listed once.
    if (std::find(selection.rows.begin(), selection.rows.end(), r) == selection.rows.end()) selection.rows.push_back(r);
    // The row end mark is not a cell, so the row is already noted when the loop moves on.
    if (IsRowEnd(doc, start)) continue;
    const int32_t column = CellColumn(doc, start);
    if (column >= 0 && column < rows[static_cast<size_t>(r)]->format.cellCount) selection.cells.push_back({r, column});
  }
  // Brings the rows into ascending order and the cells into order by row, then by cell, whatever
  // order the document listed them in.
  std::sort(selection.rows.begin(), selection.rows.end());
  std::sort(selection.cells.begin(), selection.cells.end());
  // Three cases leave only the whole table to work on: a table selection, a selection of nothing
  // but row ends, and a caret at a row end with nothing selected.
  selection.onlyWholeTable = GetTableSelectionType(doc) == TTableSelection::Table || SelectionOnlyRowEnds(doc) ||
                             (!selection.hasSelection && IsRowEnd(doc, doc.caret.paragraph));
  return selection;
}

// Selects the cells in the document and brings the caret into view.
void SelectCells(TDoc& doc, const std::vector<TTableRow*>& rows, const TTablePropsSelection& selection) {
  // With no cells to select, the document keeps its present selection and caret.
  if (selection.cells.empty()) return;
  TCompoundFragment& fragment = doc.Selection();
  fragment.Clear();
  for (const TCellRef cell : selection.cells) {
    const int32_t rowEnd = RowEndPar(doc, rows[static_cast<size_t>(cell.row)]);
    // A row whose end is not found in the document is passed over; the other rows are still
    // selected.
    if (rowEnd < 0) continue;
    const TTextRange range = GetNthCellRange(doc, RowRange(doc, rowEnd).start.paragraph, cell.cell);
    // Inserting at the current count appends, so the ranges follow the order of the cells.
    fragment.InsertRange(fragment.GetCount(), range);
  }
  fragment.Normalize();
  // The caret goes to the start of the first range, read after normalising because that step may
  // rearrange the ranges.
  doc.caret = fragment.GetRange(0).start;
  SelectionChanged(doc);
  doc.Layout().ScrollToCaret(doc, TScrollMode::Context);
  doc.Layout().Paint(doc, nullptr);
}

// The width percentages refer to: in Print Layout the width the layout gave the table's column
// box, in the Draft views the text width of the table's section.
int32_t AvailableWidth(TDoc& doc, const std::vector<TTableRow*>& rows) {
  // Without rows, or when the first row's end is not found, the result is 0.
  const int32_t par = rows.empty() ? -1 : RowEndPar(doc, rows.front());
  if (par < 0) return 0;
  // A resolvedWidth of 0 or less means there is no layout width to use, so the section's text
  // width serves in Print Layout as well.
  if (!doc.View().IsDraft() && rows.front()->resolvedWidth > 0) return rows.front()->resolvedWidth;
  return doc.SectionOfPar(par).pageSettings.textWidth;
}

}  // namespace

// Runs the form inside a prompt request, whose choices are numbered like the caption list: 0 for
// OK, 1 for Cancel. The caller's rows are overwritten only for choice 0, and the return value says
// whether that happened.
bool ShowTablePropsDialog(TDoc& doc, std::vector<TRowFormat>& rows) {
  platform::TPrompt prompt;
  prompt.kind = platform::TPromptKind::Dialog;
  prompt.caption = "Table Properties";
  prompt.choices = {"OK", "Cancel"};
  const platform::TPromptAnswer answer = platform::AskUser(prompt, [&] {
    // Declared before the form because both callbacks hold it by reference and run while the form
    // is open.
    const std::vector<TTableRow*> tableRows = TableRowsOf(doc, doc.caret.paragraph);
    auto model = std::make_unique<TTablePropsModel>(rows, AvailableWidth(doc, tableRows), SelectionOf(doc, tableRows));
    const TTableSelection kind = GetTableSelectionType(doc);
    // The form learns from these flags which page to open and whether the Default button works; it
    // is off when the document is itself the default table document.
    TTablePropsForm form(std::move(model), {.page = lastPage,
                                            .wholeRows = kind == TTableSelection::Rows,
                                            .cellBlock = kind == TTableSelection::Columns,
                                            .wholeCells = IsTableCellSelection(doc, doc.Selection()),
                                            .defaultEditable = !IsDefaultTableDocument(doc)});
    // Keeps the document's selection in step while the user walks through rows or columns in the
    // dialog.
    form.OnSelectionMoved = [&doc, &tableRows](const TTablePropsSelection& selection) {
      SelectCells(doc, tableRows, selection);
    };
    form.OnMakeDefault = [&doc, &tableRows](const std::vector<TRowFormat>& formats) {
      return SaveDefaultTable(doc, tableRows, formats);
    };
    platform::TPromptAnswer result;
    result.choice = form.exec() == kModalOk ? 0 : 1;
    if (result.choice == 0) rows = form.Model().Rows();
    return result;
  });
  return answer.choice == 0;
}

// Builds all pages first, then chooses the page and the scopes, and fills the controls last.
// Refresh touches controls of every page, so it must not run before all of them exist.
TTablePropsForm::TTablePropsForm(std::unique_ptr<TTablePropsModel> model, const TTablePropsOpening& opening)
    : m_model(std::move(model)) {
  setObjectName(Text("TablePropsForm"));
  setWindowTitle(Text("Table Properties"));
  SetHelpContext(kTablePropsHelpTopic);
  setFixedSize(402, 343);

  m_pages = new QTabWidget(this);
  m_pages->setObjectName(Text("PageControl"));
  m_pages->setGeometry(8, 8, 386, 290);
  // The order must match TTablePropsPage, because tab indexes and page values are cast into each
  // other.
  const std::array<std::pair<const char*, void (TTablePropsForm::*)(QWidget*)>, 6> pages = {{
      {"Table", &TTablePropsForm::BuildTablePage},
      {"Row", &TTablePropsForm::BuildRowPage},
      {"Column", &TTablePropsForm::BuildColumnPage},
      {"Cell", &TTablePropsForm::BuildCellPage},
      {"Borders", &TTablePropsForm::BuildBordersPage},
      {"Shading", &TTablePropsForm::BuildShadingPage},
  }};
  for (const auto& [caption, build] : pages) {
    auto* page = new QWidget;
    (this->*build)(page);
    m_pages->addTab(page, Text(caption));
  }
  m_pages->widget(static_cast<int>(TTablePropsPage::Borders))->setObjectName(Text("BorderTabSheet"));
  // Changing the page counts as going on to something else, so a width still being typed is
  // applied.
  connect(m_pages, &QTabWidget::currentChanged, this, [this] { ApplyPendingWidth(); });

  m_defBtn = new QPushButton(Text("Default..."), this);
  m_defBtn->setObjectName(Text("DefBtn"));
  // Relies on the fixed size set above: 343 - 36 puts the button at 307, below the pages that end
  // at 298.
  m_defBtn->setGeometry(8, height() - 36, 90, 26);
  m_defBtn->setEnabled(opening.defaultEditable);
  connect(m_defBtn, &QPushButton::clicked, this, [this] { DefBtnClick(); });

  TTablePropsPage startPage = opening.page;
  // Only the first three pages give way to the kind of selection. A remembered Cell, Borders or
  // Shading page stays, whatever is selected.
  if (startPage <= TTablePropsPage::Column) {
    if (opening.wholeRows) startPage = TTablePropsPage::Row;
    else if (opening.cellBlock) startPage = TTablePropsPage::Column;
  }
  // With whole cells selected the user most likely means those cells, so both scopes start away
  // from the whole table. The remembered flags themselves are cleared, not just this form's.
  if (opening.wholeCells) lastBorderWhole = lastShadingWhole = false;
  m_model->SetBorderScopeWholeTable(lastBorderWhole);
  m_model->SetShadingScopeWholeTable(lastShadingWhole);
  m_pages->setCurrentIndex(static_cast<int>(startPage));
  Refresh();
}

TTablePropsForm::~TTablePropsForm() = default;

TTablePropsPage TTablePropsForm::Page() const { return static_cast<TTablePropsPage>(m_pages->currentIndex()); }

// Creates a length field with limits given in twips and converted to the user's measuring unit.
// The field reports to ControlChange.
TUpDownEdit* TTablePropsForm::LengthEdit(QWidget* page, const char* name, int left, int top, int32_t minTwips,
                                         int32_t maxTwips) {
  auto* edit = new TUpDownEdit(page);
  edit->setObjectName(Text(name));
  edit->setGeometry(left, top, 90, 22);
  edit->SetSepDigits(2);
  edit->SetUnitTail();
  edit->Min = TwipsToUnits(minTwips);
  edit->Max = TwipsToUnits(maxTwips);
  // Assigned last, so nothing set up above is taken for user input.
  edit->OnValChange = [this](TValEdit& changed) { ControlChange(&changed); };
  return edit;
}

// The caller must pair the box with a width field: ApplyWidth reads the chosen item to decide
// whether the typed number is a percentage or a length.
platform::ui::TComboBox* TTablePropsForm::WidthModeBox(QWidget* page, const char* name, int left, int top) {
  auto* box = new platform::ui::TComboBox(page, platform::ui::TComboBox::TStyle::DropDownList);
  box->setObjectName(Text(name));
  box->setGeometry(left, top, 100, 22);
  box->AddItem("Percent", kPercentItem);
  box->AddItem(MeasureUnitListName(), kUnitItem);
  box->OnConfirm = [this](platform::ui::TComboBox& changed) { ControlChange(&changed); };
  return box;
}

void TTablePropsForm::BuildTablePage(QWidget* page) {
  // The buddy link lets the caption's Alt key move the focus to the field.
  Label(page, "&Width:", 12, 14, 60)->setBuddy(m_tableWidthEdt = LengthEdit(page, "TableWidthEdt", 80, 14, 180, kMaxTableLength));
  m_tableWidthCmbBx = WidthModeBox(page, "TableWidthCmbBx", BesideUpDown(*m_tableWidthEdt), 14);
  auto* alignment = new QGroupBox(Text("Alignment"), page);
  alignment->setGeometry(12, 48, 356, 56);
  const char* names[] = {"TableLAlignRadBtn", "TableCAlignRadBtn", "TableRAlignRadBtn"};
  const char* captions[] = {"&Left", "&Center", "&Right"};
  for (size_t i = 0; i < 3; ++i) {
    m_tableAlign[i] = new QRadioButton(Text(captions[i]), alignment);
    m_tableAlign[i]->setObjectName(Text(names[i]));
    m_tableAlign[i]->setGeometry(12 + static_cast<int>(i) * 110, 24, 100, 22);
    // Qt emits clicked for user actions but not for setChecked, so Refresh can set these buttons
    // without causing a change.
    connect(m_tableAlign[i], &QRadioButton::clicked, this, [this, i] { ControlChange(m_tableAlign[i]); });
  }
  // The lower limit is negative, so the table may start to the left of the text margin.
  Label(page, "&Indent from left:", 12, 116)->setBuddy(
      m_leftIndentEdt = LengthEdit(page, "LeftIndentEdt", 140, 116, -kMaxTableLength, kMaxTableLength));
  auto* margins = new QGroupBox(Text("Default cell margins"), page);
  margins->setGeometry(12, 150, 356, 90);
  const char* marginNames[] = {"DefLMarginEdt", "DefTMarginEdt", "DefRMarginEdt", "DefBMarginEdt"};
  const char* marginCaptions[] = {"L&eft:", "&Top:", "Ri&ght:", "&Bottom:"};
  for (size_t i = 0; i < 4; ++i) {
    // Sides 0 to 3 (left, top, right, bottom) fill a grid of two columns: left at (12, 24), top at
    // (188, 24), right at (12, 54) and bottom at (188, 54).
    const int left = 12 + static_cast<int>(i % 2) * 176, top = 24 + static_cast<int>(i / 2) * 30;
    m_defMargins[i] = LengthEdit(margins, marginNames[i], left + 60, top, 0, kMaxTableLength);
    Label(margins, marginCaptions[i], left, top, 56)->setBuddy(m_defMargins[i]);
  }
}

// Shared by the Row and Column pages. The created widgets come back through the reference
// parameters, and the prefix yields their object names, such as PrevRowBtn, RowLbl and NextRowBtn.
void TTablePropsForm::NavigationRow(QWidget* page, const char* name, QPushButton*& previous, QLabel*& label,
                                    QPushButton*& next) {
  const std::string prefix = name;
  previous = new QPushButton(Text("<< &Previous"), page);
  previous->setObjectName(QString::fromStdString("Prev" + prefix + "Btn"));
  previous->setGeometry(12, 12, 100, 26);
  label = new QLabel(page);
  label->setObjectName(QString::fromStdString(prefix + "Lbl"));
  label->setGeometry(116, 16, 140, 18);
  label->setAlignment(Qt::AlignCenter);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  next = new QPushButton(Text("&Next >>"), page);
  next->setObjectName(QString::fromStdString("Next" + prefix + "Btn"));
  next->setGeometry(260, 12, 100, 26);
  for (QPushButton* button : {previous, next})
    connect(button, &QPushButton::clicked, this, [this, button] { ControlChange(button); });
}

void TTablePropsForm::BuildRowPage(QWidget* page) {
  NavigationRow(page, "Row", m_prevRowBtn, m_rowLbl, m_nextRowBtn);

  m_rowHeightChkBx = new QCheckBox(Text("Specify &height:"), page);
  m_rowHeightChkBx->setObjectName(Text("RowHeightChkBx"));
  m_rowHeightChkBx->setGeometry(12, 56, 130, 22);
  m_rowHeightCmbBx = new platform::ui::TComboBox(page, platform::ui::TComboBox::TStyle::DropDownList);
  m_rowHeightCmbBx->setObjectName(Text("RowHeightCmbBx"));
  m_rowHeightCmbBx->setGeometry(146, 56, 90, 22);
  // Handle and Refresh use the positions here, 0 for "at least" and 1 for "exactly", so the order
  // of these two items matters.
  m_rowHeightCmbBx->AddItem("at least", 0);
  m_rowHeightCmbBx->AddItem("exactly", 1);
  m_rowHeightCmbBx->OnConfirm = [this](platform::ui::TComboBox& changed) { ControlChange(&changed); };
  m_rowHeightEdt = LengthEdit(page, "RowHeightEdt", 244, 56, 0, kMaxTableLength);
  // In spite of the member's name, a tick means that the row may break; Handle passes the state to
  // SetAllowBreak.
  m_cantSplitChkBx = new QCheckBox(Text("Allow row to &break across pages"), page);
  m_cantSplitChkBx->setObjectName(Text("CantSplitChkBx"));
  m_cantSplitChkBx->setGeometry(12, 96, 340, 22);
  m_headerRowChkBx = new QCheckBox(Text("&Repeat as header row at the top of each page"), page);
  m_headerRowChkBx->setObjectName(Text("HeaderRowChkBx"));
  m_headerRowChkBx->setGeometry(12, 126, 350, 22);
  // The clicked signal again keeps the states that Refresh sets from coming back as user changes.
  for (QCheckBox* box : {m_rowHeightChkBx, m_cantSplitChkBx, m_headerRowChkBx})
    connect(box, &QCheckBox::clicked, this, [this, box] { ControlChange(box); });
}

void TTablePropsForm::BuildColumnPage(QWidget* page) {
  NavigationRow(page, "Col", m_prevColBtn, m_colLbl, m_nextColBtn);
  Label(page, "&Width:", 12, 56, 60)->setBuddy(
      m_colWidthEdt = LengthEdit(page, "ColWidthEdt", 80, 56, kMinCellWidth, kMaxTableLength));
  m_colWidthCmbBx = WidthModeBox(page, "ColWidthCmbBx", BesideUpDown(*m_colWidthEdt), 56);
}

void TTablePropsForm::BuildCellPage(QWidget* page) {
  Label(page, "&Width:", 12, 14, 60)->setBuddy(
      m_cellWidthEdt = LengthEdit(page, "CellWidthEdt", 80, 14, kMinCellWidth, kMaxTableLength));
  m_cellWidthCmbBx = WidthModeBox(page, "CellWidthCmbBx", BesideUpDown(*m_cellWidthEdt), 14);
  auto* alignment = new QGroupBox(Text("Vertical alignment"), page);
  alignment->setGeometry(12, 48, 356, 56);
  const char* names[] = {"CellTAlignRadBtn", "CellCAlignRadBtn", "CellBAlignRadBtn"};
  const char* captions[] = {"&Top", "&Center", "&Bottom"};
  for (size_t i = 0; i < 3; ++i) {
    m_cellAlign[i] = new QRadioButton(Text(captions[i]), alignment);
    m_cellAlign[i]->setObjectName(Text(names[i]));
    m_cellAlign[i]->setGeometry(12 + static_cast<int>(i) * 110, 24, 100, 22);
    connect(m_cellAlign[i], &QRadioButton::clicked, this, [this, i] { ControlChange(m_cellAlign[i]); });
  }
  auto* margins = new QGroupBox(Text("Margins"), page);
  margins->setGeometry(12, 116, 356, 120);
  m_sameAsTableChkBx = new QCheckBox(Text("&Same as the whole table"), margins);
  m_sameAsTableChkBx->setObjectName(Text("SameAsTableChkBx"));
  m_sameAsTableChkBx->setGeometry(12, 22, 300, 22);
  connect(m_sameAsTableChkBx, &QCheckBox::clicked, this, [this] { ControlChange(m_sameAsTableChkBx); });
  const char* marginNames[] = {"CellLMarginEdt", "CellTMarginEdt", "CellRMarginEdt", "CellBMarginEdt"};
  const char* marginCaptions[] = {"L&eft:", "T&op:", "Ri&ght:", "Botto&m:"};
  for (size_t i = 0; i < 4; ++i) {
    // The same two-column grid as on the Table page, starting at 52 to leave room for the check
    // box above.
    const int left = 12 + static_cast<int>(i % 2) * 176, top = 52 + static_cast<int>(i / 2) * 30;
    m_cellMargins[i] = LengthEdit(margins, marginNames[i], left + 60, top, 0, kMaxTableLength);
    Label(margins, marginCaptions[i], left, top, 56)->setBuddy(m_cellMargins[i]);
  }
}

// Lays out the scope, width and colour boxes on the left and the preview with its presets on the
// right. The presets and the context menu all end in ChangeBorders, so they share one way of
// applying and refreshing.
void TTablePropsForm::BuildBordersPage(QWidget* page) {
  // The box stays empty here; Refresh fills in the items because the first one depends on the
  // selection.
  const auto scopeBox = [this, page](const char* name, int top) {
    auto* box = new platform::ui::TComboBox(page, platform::ui::TComboBox::TStyle::DropDownList);
    box->setObjectName(Text(name));
    box->setGeometry(12, top, 150, 22);
    box->OnConfirm = [this](platform::ui::TComboBox& changed) { ControlChange(&changed); };
    return box;
  };
  Label(page, "&Modify borders of:", 12, 8, 150)->setBuddy(m_borderCmbBx = scopeBox("BorderCmbBx", 28));
  m_borderWidthCmbBx = new platform::ui::TComboBox(page, platform::ui::TComboBox::TStyle::DropDownList);
  m_borderWidthCmbBx->setObjectName(Text("BorderWidthCmbBx"));
  m_borderWidthCmbBx->setGeometry(12, 82, 150, kBorderWidthRowHeight + 4);
  FillBorderWidthBox(*m_borderWidthCmbBx, font());
  m_borderWidthCmbBx->OnConfirm = [this](platform::ui::TComboBox& changed) { ControlChange(&changed); };
  Label(page, "Border &width to apply:", 12, 62, 150)->setBuddy(m_borderWidthCmbBx);
  m_borderColorCmbBx = MakeSpecialColorBox(page, "BorderColorCmbBx", "Auto", InterfaceColors().text);
  m_borderColorCmbBx->setGeometry(12, 144, 150, 24);
  m_borderColorCmbBx->OnChange = [this] { ControlChange(m_borderColorCmbBx); };
  // A palette changed from the border colour box also affects the shading controls, which are
  // rebuilt with it.
  m_borderColorCmbBx->Palette().OnPaletteChanged = [this] { RebuildShadingPalettes(); };
  Label(page, "Border &color to apply:", 12, 124, 150)->setBuddy(m_borderColorCmbBx);

  Label(page, "Click below to apply borders:", 172, 8, 200);
  m_paintBox = new TTableBordersBox(*this, page);
  m_paintBox->setGeometry(172, 28, kPaintBoxWidth, ScaleToUIFont(145));
  const int side = ScaleToUIFont(kImageButtonSize);
  // Centres four buttons with gaps of one button width, seven widths in all. At a side of 25 this
  // is 172 + (200 - 175) / 2 = 184, and the buttons stand at 184, 234, 284 and 334.
  const int rowLeft = 172 + (kPaintBoxWidth - 7 * side) / 2;
  for (size_t i = 0; i < kPresets.size(); ++i) {
    auto* button = new QToolButton(page);
    button->setObjectName(Text(kPresets[i].hint));
    button->setToolTip(Text(kPresets[i].hint));
    button->setIconSize(QSize(kImageSize, kImageSize));
    button->setGeometry(rowLeft + static_cast<int>(2 * i) * side, m_paintBox->geometry().bottom() + 6, side, side);
    connect(button, &QToolButton::clicked, this, [this, i] { ChangeBorders(kPresets[i].remove, kPresets[i].apply, false); });
    m_presets[i] = button;
  }

  // The actions are copy, copy all, paste and paste all. Both pastes remove nothing; the first
  // takes its edge set from PasteBorderEdges, which also updates the clipboard slot before
  // ChangeBorders runs.
  m_menu = MakeBorderMenu(this, {[this] { m_model->Borders().CopyBorder(); },
                                 [this] { m_model->Borders().CopyAllBorders(); },
                                 [this] { ChangeBorders(0, m_model->Borders().PasteBorderEdges(), true); },
                                 [this] { ChangeBorders(0, kAllTableEdges, true); }});
}

// The palette grid and the colour box share the same place and both report to ControlChange;
// Refresh shows one of them, depending on the palette's size.
void TTablePropsForm::BuildShadingPage(QWidget* page) {
  m_shadingCmbBx = new platform::ui::TComboBox(page, platform::ui::TComboBox::TStyle::DropDownList);
  m_shadingCmbBx->setObjectName(Text("ShadingCmbBx"));
  m_shadingCmbBx->setGeometry(12, 28, 150, 22);
  m_shadingCmbBx->OnConfirm = [this](platform::ui::TComboBox& changed) { ControlChange(&changed); };
  Label(page, "&Modify shading of:", 12, 8, 150)->setBuddy(m_shadingCmbBx);
  m_shadingColorPal = new TColorPal(page);
  m_shadingColorPal->setObjectName(Text("ShadingColorPal"));
  m_shadingColorPal->move(172, 28);
  m_shadingColorCmbBx = MakeSpecialColorBox(page, "ShadingColorCmbBx", "(None)", InterfaceColors().window);
  m_shadingColorCmbBx->setGeometry(172, 28, 150, 24);
  // Special entry 0 stands for no shading: it selects kColorAuto but is painted in the window
  // colour. It is filled in before the buttons are built.
  m_shadingColorPal->SpecialCaption[0] = "(None)";
  m_shadingColorPal->SpecialColor[0] = kColorAuto;
  m_shadingColorPal->SpecialSwatch[0] = InterfaceColors().window;
  m_shadingColorPal->OnSelect = [this] { ControlChange(m_shadingColorPal); };
  m_shadingColorCmbBx->OnChange = [this] { ControlChange(m_shadingColorCmbBx); };
  m_shadingColorPal->OnPaletteChanged = [this] { RebuildShadingPalettes(); };
  m_shadingColorCmbBx->Palette().OnPaletteChanged = [this] { RebuildShadingPalettes(); };
  m_shadingColorPal->BuildButtons();
}

// The number of colours may have changed as well, so the closing Refresh decides anew between grid
// and box.
void TTablePropsForm::RebuildShadingPalettes() {
  m_shadingColorPal->BuildButtons();
  m_shadingColorCmbBx->Palette().BuildButtons();
  Refresh();
}

void TTablePropsForm::ControlChange(QObject* sender) {
  // A change caused by Refresh is not the user's. The control now shows the model's value, so it
  // also leaves the list of fields to check on OK.
  if (m_filling) {
    std::erase(m_touched, sender);
    return;
  }
  // Each control is listed once. ValidateTouched looks only at listed fields, so values the user
  // never edited cannot hold up OK.
  if (std::find(m_touched.begin(), m_touched.end(), sender) == m_touched.end()) m_touched.push_back(sender);
  // A width is applied when the user goes on to something else.
  if (sender == m_tableWidthEdt || sender == m_colWidthEdt || sender == m_cellWidthEdt) {
    // Only remembered here. Applying at every keystroke would take "12" first as 1 and resize the
    // table on the way.
    m_pending = static_cast<TValEdit*>(sender);
    return;
  }
  // A width typed earlier enters the model ahead of the new change.
  ApplyPendingWidth();
  Handle(sender);
  Refresh(sender);
}

void TTablePropsForm::ApplyPendingWidth() {
  // The flag stops a second entry while a width is being applied, for instance when that sets off
  // another change.
  if (!m_pending || m_applyingPending) return;
  // Cleared before the width is applied, so each pending width is used once.
  TValEdit* edit = std::exchange(m_pending, nullptr);
  m_applyingPending = true;
  ApplyWidth(edit);
  m_applyingPending = false;
  // Passing the field as sender leaves its text as typed. If the input was invalid, it stays
  // visible and listed as touched for the check on OK.
  Refresh(edit);
}

void TTablePropsForm::ApplyWidth(TValEdit* edit) {
  // Invalid or blank input leaves the model unchanged; rejecting it with a message is left to
  // ValidateTouched.
  if (!edit->IsValid() || edit->Blank()) return;
  // A box without a chosen item, as with mixed modes, counts as not being in percent.
  const auto percent = [](platform::ui::TComboBox& box) {
    return box.ItemIndex() >= 0 && box.ItemObject(box.ItemIndex()) == kPercentItem;
  };
  if (edit == m_tableWidthEdt) {
    // Percentages travel as tenths: the field has one decimal, so 33.3% has the value 333.
    if (percent(*m_tableWidthCmbBx)) m_model->SetTableWidthTenths(edit->Value());
    else m_model->SetTableWidthTwips(edit->GetTwips());
  } else if (edit == m_colWidthEdt) {
    const bool inPercent = percent(*m_colWidthCmbBx);
    m_model->SetColumnWidth(inPercent, inPercent ? edit->Value() : edit->GetTwips());
  } else if (edit == m_cellWidthEdt) {
    const bool inPercent = percent(*m_cellWidthCmbBx);
    m_model->SetCellWidth(inPercent, inPercent ? edit->Value() : edit->GetTwips());
  }
}

// Finds the control by its pointer and passes its value to the matching model setter. It only
// changes the model; showing the result is left to the Refresh that ControlChange calls
// afterwards. The three width fields do not come here but go through ApplyWidth.
void TTablePropsForm::Handle(QObject* sender) {
  TTablePropsModel& model = *m_model;
  // Unusable text makes the branch fail, so the sender matches nothing further down and the model
  // keeps its old value.
  const auto valid = [sender](TValEdit* edit) { return sender == edit && edit->IsValid() && !edit->Blank(); };
  const auto itemObject = [](platform::ui::TComboBox* box) {
    // -1 differs from all item objects in use, so an empty choice selects neither percent nor the
    // whole table.
    return box->ItemIndex() < 0 ? int64_t{-1} : box->ItemObject(box->ItemIndex());
  };
  int index = 0;
  if (sender == m_tableWidthCmbBx) {
    model.SetTableWidthInPercent(itemObject(m_tableWidthCmbBx) == kPercentItem);
  } else if (Is(sender, m_tableAlign, index)) {
    model.SetAlignment(index);
  } else if (valid(m_leftIndentEdt)) {
    model.SetLeftIndent(m_leftIndentEdt->GetTwips());
  } else if (sender == m_prevRowBtn || sender == m_nextRowBtn) {
    sender == m_prevRowBtn ? model.PreviousRow() : model.NextRow();
    // The document's selection follows the row the model has moved to.
    SelectionMoved();
  } else if (sender == m_rowHeightChkBx) {
    // Ticking the box needs a complete height at once, so the number and the "at least" or
    // "exactly" choice are read along with it.
    model.SetHeightSpecified(CheckOf(*m_rowHeightChkBx), m_rowHeightEdt->GetTwips(), m_rowHeightCmbBx->ItemIndex() == 1);
  } else if (sender == m_rowHeightCmbBx) {
    model.SetHeightExactly(m_rowHeightCmbBx->ItemIndex() == 1);
  } else if (valid(m_rowHeightEdt)) {
    model.SetHeight(m_rowHeightEdt->GetTwips(), m_rowHeightCmbBx->ItemIndex() == 1);
  } else if (sender == m_cantSplitChkBx) {
    model.SetAllowBreak(CheckOf(*m_cantSplitChkBx));
  } else if (sender == m_headerRowChkBx) {
    model.SetHeaderRow(CheckOf(*m_headerRowChkBx));
  } else if (sender == m_prevColBtn || sender == m_nextColBtn) {
    sender == m_prevColBtn ? model.PreviousColumn() : model.NextColumn();
    SelectionMoved();
  } else if (sender == m_colWidthCmbBx) {
    model.SetColumnWidthInPercent(itemObject(m_colWidthCmbBx) == kPercentItem);
  } else if (sender == m_cellWidthCmbBx) {
    model.SetCellWidthInPercent(itemObject(m_cellWidthCmbBx) == kPercentItem);
  } else if (Is(sender, m_cellAlign, index)) {
    model.SetCellAlignment(index);
  } else if (sender == m_sameAsTableChkBx) {
    model.SetSameAsTable(m_sameAsTableChkBx->isChecked());
  } else if (sender == m_borderCmbBx) {
    model.SetBorderScopeWholeTable(itemObject(m_borderCmbBx) == kWholeTableItem);
  } else if (sender == m_borderWidthCmbBx) {
    // Both an empty choice (-1) and an item with object 0 are ignored; the width chosen before
    // stays.
    if (itemObject(m_borderWidthCmbBx) > 0) model.Borders().ChooseWidth(static_cast<int32_t>(itemObject(m_borderWidthCmbBx)));
  } else if (sender == m_borderColorCmbBx) {
    model.Borders().ChooseColor(m_borderColorCmbBx->Color());
  } else if (sender == m_shadingCmbBx) {
    model.SetShadingScopeWholeTable(itemObject(m_shadingCmbBx) == kWholeTableItem);
  } else if (sender == m_shadingColorPal) {
    model.SetShading(m_shadingColorPal->SelColor);
  } else if (sender == m_shadingColorCmbBx) {
    model.SetShading(m_shadingColorCmbBx->Color());
  } else {
    // What is left are the eight margin fields. Sides count left, top, right, bottom, and at most
    // one field is the sender.
    for (size_t side = 0; side < 4; ++side) {
      if (valid(m_defMargins[side])) model.SetDefaultMargin(static_cast<int>(side), m_defMargins[side]->GetTwips());
      if (valid(m_cellMargins[side])) model.SetCellMargin(static_cast<int>(side), m_cellMargins[side]->GetTwips());
    }
  }
}

void TTablePropsForm::SelectionMoved() {
  // The callback is optional, so the form also works without a document behind it.
  if (OnSelectionMoved) OnSelectionMoved(m_model->Selection());
}

// The single way in for preview clicks, presets and pastes. The masks hold bits 1 << edge, and the
// scope is the one the model holds.
void TTablePropsForm::ChangeBorders(uint8_t remove, uint8_t apply, bool fromClipboard) {
  m_model->ApplyBorders(remove, apply, fromClipboard);
  ApplyPendingWidth();
  // The preview is not among the fields that Refresh skips, so all controls are written again.
  Refresh(m_paintBox);
}

void TTablePropsForm::ShowCheck(QCheckBox& box, TCheck state, bool grayAllowed) {
  // Grey is offered to the user's clicks only where the model allows it; otherwise the box
  // switches between on and off.
  box.setTristate(grayAllowed);
  box.setCheckState(state == TCheck::On ? Qt::Checked : state == TCheck::Grayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

// Shows a width together with its mode. The field changes its unit, decimals and limits with the
// mode, and whichever of the two is the sender is not rewritten.
void TTablePropsForm::ShowWidth(TValEdit& edit, platform::ui::TComboBox& mode, const TWidthShown& shown,
                                int32_t minTenths, int32_t maxTenths, QObject* sender) {
  // Cells with different modes leave the box without a choice, and the field is disabled until a
  // mode is chosen.
  if (&mode != sender) mode.SetItemIndexSilently(shown.modeMixed ? -1 : mode.IndexOfObject(shown.percent ? kPercentItem : kUnitItem));
  edit.setEnabled(!shown.modeMixed);
  // Rewriting the field in use would replace text the user is still typing.
  if (&edit == sender) return;
  if (shown.percent) {
    edit.SetTailString(u"%");
    edit.SetSepDigits(1);
    edit.Min = minTenths;
    edit.Max = maxTenths;
    // Limits and value are both in tenths: with a maximum of 2000, a width of 2500 is shown as
    // 200.0%.
    edit.SetValue(std::clamp(shown.tenths, minTenths, maxTenths));
  } else {
    edit.SetUnitTail();
    edit.SetSepDigits(2);
    edit.Min = TwipsToUnits(kMinCellWidth);
    edit.Max = TwipsToUnits(kMaxTableLength);
    edit.SetTwips(std::clamp(shown.twips, kMinCellWidth, kMaxTableLength));
  }
  // When the cells differ there is no common width to show, so the value set above is hidden
  // again.
  edit.SetBlank(shown.differ || shown.modeMixed);
}

// Writes the model's whole state into the controls of all pages. The sender is the control in use;
// where it is compared, its own content is left alone.
void TTablePropsForm::Refresh(QObject* sender) {
  // The former value is restored at the end, so a nested call does not end the filling of the
  // outer one.
  const bool wasFilling = std::exchange(m_filling, true);
  TTablePropsModel& model = *m_model;

  // "Table"
  TWidthShown table;
  table.percent = model.TableWidthInPercent() && model.PercentOffered();
  table.twips = model.TableWidth();
  table.tenths = model.TableWidthTenths();
  // In tenths, these limits are 5% to 200% for the table; columns and cells below use 10 and 1000,
  // which is 1% to 100%.
  ShowWidth(*m_tableWidthEdt, *m_tableWidthCmbBx, table, 50, 2000, sender);
  m_tableWidthCmbBx->setEnabled(model.PercentOffered() || model.TableWidthInPercent());
  for (size_t i = 0; i < m_tableAlign.size(); ++i) m_tableAlign[i]->setChecked(model.Alignment() == static_cast<int32_t>(i));
  // The indent counts only for a left-aligned table, and ValidateTouched leaves the field out
  // under the same condition.
  m_leftIndentEdt->setEnabled(model.Alignment() == 0);
  if (sender != m_leftIndentEdt) m_leftIndentEdt->SetTwips(model.LeftMost());
  for (size_t side = 0; side < 4; ++side)
    if (sender != m_defMargins[side]) m_defMargins[side]->SetTwips(model.DefaultMargins()[side]);

  // "Row"
  m_prevRowBtn->setEnabled(model.RowsNavigable());
  m_nextRowBtn->setEnabled(model.RowsNavigable());
  m_rowLbl->setText(QString::fromStdString(model.RowLabel()));
  ShowCheck(*m_rowHeightChkBx, model.HeightSpecified(), model.HeightGrayAllowed());
  const bool heightOn = model.HeightSpecified() == TCheck::On;
  m_rowHeightCmbBx->setEnabled(heightOn);
  m_rowHeightEdt->setEnabled(heightOn);
  // The sign carries the mode: a negative height is exact. -400 is shown as "exactly" with 400
  // twips, which is 20 pt.
  if (sender != m_rowHeightCmbBx) m_rowHeightCmbBx->SetItemIndexSilently(model.Height() < 0 ? 1 : 0);
  if (sender != m_rowHeightEdt) m_rowHeightEdt->SetTwips(heightOn ? std::abs(model.Height()) : 0);
  ShowCheck(*m_cantSplitChkBx, model.AllowBreak(), model.AllowBreakGrayAllowed());
  ShowCheck(*m_headerRowChkBx, model.HeaderRow(), model.HeaderRowGrayAllowed());
  m_headerRowChkBx->setEnabled(model.HeaderRowEnabled());

  // "Column" and "Cell"
  m_prevColBtn->setEnabled(model.ColumnsNavigable());
  m_nextColBtn->setEnabled(model.ColumnsNavigable());
  m_colLbl->setText(QString::fromStdString(model.ColumnLabel()));
  ShowWidth(*m_colWidthEdt, *m_colWidthCmbBx, model.ColumnWidth(), 10, 1000, sender);
  ShowWidth(*m_cellWidthEdt, *m_cellWidthCmbBx, model.CellWidth(), 10, 1000, sender);
  const int32_t alignment = model.CellAlignment();
  for (size_t i = 0; i < m_cellAlign.size(); ++i) {
    // Qt does not let the checked button of an exclusive group be unchecked by code. With
    // exclusivity off for a moment, cells of mixed alignment can show no button checked.
    m_cellAlign[i]->setAutoExclusive(false);
    m_cellAlign[i]->setChecked(alignment == static_cast<int32_t>(i));
    m_cellAlign[i]->setAutoExclusive(true);
  }
  const TCheck same = model.SameAsTable();
  // Grey is allowed only while the cells really differ, so the user can leave that state but not
  // choose it.
  ShowCheck(*m_sameAsTableChkBx, same, same == TCheck::Grayed);
  for (size_t side = 0; side < 4; ++side) {
    TUpDownEdit& edit = *m_cellMargins[side];
    edit.setEnabled(same == TCheck::Off);
    if (sender == &edit) continue;
    // Own margins are shown only when the box is off; otherwise the fields are disabled and blank.
    if (same == TCheck::Off) edit.SetTwips(model.CellMargins()[side]);
    edit.SetBlank(same != TCheck::Off);
  }

  // Scope boxes: the first item goes when only the whole table can be meant.
  const std::string first = model.FirstScopeItem();
  for (platform::ui::TComboBox* box : {m_borderCmbBx, m_shadingCmbBx}) {
    // The items are rebuilt each time because the text of the first one comes from the model and
    // can be empty.
    box->Clear();
    if (!first.empty()) box->AddItem(first, kFirstScopeItem);
    box->AddItem("whole table", kWholeTableItem);
  }
  // Looked up by object, since "whole table" is at position 0 or 1 depending on whether the first
  // item exists.
  m_borderCmbBx->SetItemIndexSilently(
      m_borderCmbBx->IndexOfObject(model.BorderScopeWholeTable() ? kWholeTableItem : kFirstScopeItem));
  m_shadingCmbBx->SetItemIndexSilently(
      m_shadingCmbBx->IndexOfObject(model.ShadingScopeWholeTable() ? kWholeTableItem : kFirstScopeItem));

  // "Borders"
  model.SummariseBorders();
  TTableBordersModel& borders = model.Borders();
  // The hit strips depend on the layout just found and must be right for a mouse event that
  // arrives before the next paint.
  borders.PlaceTable(BorderPreviewTopLeft(), BorderPreviewBottomRight(m_paintBox->width(), m_paintBox->height()));
  m_borderWidthCmbBx->SetItemIndexSilently(m_borderWidthCmbBx->IndexOfObject(borders.ChosenWidth()));
  if (sender != m_borderColorCmbBx) m_borderColorCmbBx->SetColor(borders.ChosenColor());
  for (size_t i = 0; i < m_presets.size(); ++i) {
    m_presets[i]->setIcon(PresetImage(borders.Layout(), kPresets[i].apply));
    // True for the inside and outside presets. With a single cell there are no inside edges, so
    // those two are hidden while "none" and "all" remain.
    if (kPresets[i].apply != 0 && kPresets[i].remove != 0) m_presets[i]->setVisible(borders.HasInsideEdges());
  }
  m_paintBox->update();

  // "Shading": a grid while the palette is small, else a combo box.
  const uint32_t shading = model.Shading();
  // Below 50 palette entries the grid is shown, from 50 on the combo box.
  const bool grid = static_cast<int>(PaletteColors().size()) < kShadingGridLimit;
  m_shadingColorPal->setVisible(grid);
  m_shadingColorCmbBx->setVisible(!grid);
  // The buttons are rebuilt only when the selected colour really changes, not at every refresh.
  if (sender != m_shadingColorPal && m_shadingColorPal->SelColor != shading) {
    m_shadingColorPal->SelColor = shading;
    m_shadingColorPal->BuildButtons();
  }
  if (sender != m_shadingColorCmbBx) m_shadingColorCmbBx->SetColor(shading);
  m_filling = wasFilling;
}

QMenu& TTablePropsForm::PreviewMenu() {
  // Brought up to date at each request, because what can be copied or pasted depends on the hot
  // edge and the clipboard.
  EnableBorderMenu(*m_menu, m_model->Borders().MenuState());
  return *m_menu;
}

// Checks the length fields the user has edited and stops at the first bad one, which gets the
// focus. Disabled fields are passed over, since their values do not apply at the moment.
bool TTablePropsForm::ValidateTouched() {
  std::vector<TValEdit*> fields = {m_tableWidthEdt, m_rowHeightEdt, m_colWidthEdt, m_cellWidthEdt};
  if (m_model->Alignment() == 0) fields.push_back(m_leftIndentEdt);
  fields.insert(fields.end(), m_defMargins.begin(), m_defMargins.end());
  fields.insert(fields.end(), m_cellMargins.begin(), m_cellMargins.end());
  for (TValEdit* field : fields) {
    const bool touched = std::find(m_touched.begin(), m_touched.end(), field) != m_touched.end();
    if (!touched || !field->isEnabled()) continue;
    if (!field->ValidateOrBlank()) {
      // The margin fields sit in group boxes, so the search climbs until a parent is one of the
      // tabs; indexOf gives -1 for the others. The page must be in front before its field can take
      // the focus.
      for (QWidget* parent = field->parentWidget(); parent; parent = parent->parentWidget()) {
        const int index = m_pages->indexOf(parent);
        if (index >= 0) m_pages->setCurrentIndex(index);
      }
      field->setFocus();
      return false;
    }
  }
  return true;
}

// The base class handles the button first; for OK the form then applies the pending width and
// checks the fields, and can take the closing back.
bool TTablePropsForm::DlgButtonClick(std::optional<TDlgButtonKind> button) {
  const bool isButton = TStdDlgForm::DlgButtonClick(button);
  if (button != TDlgButtonKind::Ok) return isButton;
  ApplyPendingWidth();
  if (!ValidateTouched()) {
    // Resets the dialog result, so that the form stays open on the field that failed.
    setResult(kModalNone);
    return isButton;
  }
  lastPage = Page();
  // An empty first item means the whole table was the only possible scope. That is not a choice of
  // the user, so it is not remembered as one.
  lastBorderWhole = m_model->BorderScopeWholeTable() && !m_model->FirstScopeItem().empty();
  lastShadingWhole = m_model->ShadingScopeWholeTable() && !m_model->FirstScopeItem().empty();
  return isButton;
}

void TTablePropsForm::DefBtnClick() {
  // The pending width must be in the model before its rows are handed over. The dialog stays open
  // and nothing is remembered for the next run.
  ApplyPendingWidth();
  if (!ValidateTouched()) return;
  if (OnMakeDefault) OnMakeDefault(m_model->Rows());
}
