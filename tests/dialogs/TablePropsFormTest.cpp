// Table Properties as a user works it: the start page, the row and column pages following the
// buttons, a typed width applied when the user goes on, the Borders page's presets, clicks and
// menu, the shading grid or box by palette size, and the dialog on a real table through the
// prompt seam.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "base/ColorPalette.h"
#include "controls/ColorPal.h"
#include "controls/ColorPalComboBox.h"
#include "controls/ValidCmp.h"
#include "dialogs/BorderPreview.h"
#include "dialogs/TablePropsForm.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/TableBuilder.h"

namespace {

// Works TTablePropsForm through its widgets and checks the outcome in the TTablePropsModel it
// owns. ModelOf builds equal rows with a selection and hands the model over by unique_ptr, after
// which a test reaches it through form.Model(). The options carry the page shown last and the kind
// of selection, and the start page follows from both. The border clipboard and the colour palette
// outlive a form, so the tests that change them empty or restore them. The last test calls
// ShowTablePropsDialog with scripted answers in place of widgets.
template <typename T>
T* Child(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

TTablePropsSelection CaretIn(int32_t row, int32_t cell) {
  TTablePropsSelection selection;
  selection.rows = {row};
  selection.cells = {{row, cell}};
  return selection;
}

// The form takes over the model, so the pointer is made here and not kept. MakeRowFormat gives
// cells 1000 twips wide, which the width test below relies on.
std::unique_ptr<TTablePropsModel> ModelOf(int rows, int columns, TTablePropsSelection selection) {
  return std::make_unique<TTablePropsModel>(std::vector<TRowFormat>(static_cast<size_t>(rows), MakeRowFormat(columns)),
                                            9000, std::move(selection));
}

TEST(TablePropsForm, RowAndColumnPagesFollowTheirButtons) {
  TTablePropsForm form(ModelOf(3, 3, CaretIn(1, 0)), {});
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Table Properties"));
  // The model counts rows and cells from 0 and the labels from 1.
  EXPECT_EQ(Child<QLabel>(form, "RowLbl")->text(), QStringLiteral("Row 2"));
  EXPECT_FALSE(Child<QCheckBox>(form, "HeaderRowChkBx")->isEnabled()) << "row 1 does not repeat";
  EXPECT_EQ(Child<QLabel>(form, "ColLbl")->text(), QStringLiteral("Column 1"));

  std::vector<TTablePropsSelection> moved;
  // Called when a button selects another row or column. The five calls counted below are one row
  // step and four column steps; the header check box moves nothing.
  form.OnSelectionMoved = [&moved](const TTablePropsSelection& selection) { moved.push_back(selection); };
  // The button selects the whole row, so the column page changes too, although no column button
  // was used.
  Child<QPushButton>(form, "PrevRowBtn")->click();
  EXPECT_EQ(Child<QLabel>(form, "RowLbl")->text(), QStringLiteral("Row 1"));
  EXPECT_TRUE(Child<QCheckBox>(form, "HeaderRowChkBx")->isEnabled());
  Child<QCheckBox>(form, "HeaderRowChkBx")->click();
  EXPECT_EQ(form.Model().Rows()[0].headerRow, 1);
  EXPECT_EQ(Child<QLabel>(form, "ColLbl")->text(), QStringLiteral("Columns 1-3")) << "the whole row is selected";
  // Starting from columns 1-3, the first click selects column 1, so the third one reaches column
  // 3.
  for (int k = 0; k < 3; ++k) Child<QPushButton>(form, "NextColBtn")->click();
  EXPECT_EQ(Child<QLabel>(form, "ColLbl")->text(), QStringLiteral("Column 3"));
  Child<QPushButton>(form, "NextColBtn")->click();
  EXPECT_EQ(Child<QLabel>(form, "ColLbl")->text(), QStringLiteral("Column 1")) << "Next on the last selects the first";
  ASSERT_EQ(moved.size(), 5u);
  EXPECT_EQ(moved.back().cells.size(), 3u) << "the document selects the whole column";

  TTablePropsForm rows(ModelOf(3, 3, CaretIn(1, 0)), {.wholeRows = true, .defaultEditable = false});
  EXPECT_EQ(rows.Page(), TTablePropsPage::Row) << "whole rows selected";
  EXPECT_FALSE(Child<QPushButton>(rows, "DefBtn")->isEnabled()) << "in the default table itself";
  // A block of cells does not pull the form back to an earlier page when Shading was the last one
  // shown.
  TTablePropsForm cells(ModelOf(3, 3, CaretIn(1, 0)), {.page = TTablePropsPage::Shading, .cellBlock = true});
  EXPECT_EQ(cells.Page(), TTablePropsPage::Shading) << "a later page shown last stays";
}

TEST(TablePropsForm, ATypedWidthIsAppliedWhenTheUserGoesOn) {
  TTablePropsForm form(ModelOf(1, 2, CaretIn(0, 0)), {.page = TTablePropsPage::Cell});
  auto* mode = Child<platform::ui::TComboBox>(form, "CellWidthCmbBx");
  // The item with object 1 stands for percent. Setting the index silently raises no event, so
  // OnConfirm is called by hand to make the form act on the choice.
  mode->SetItemIndexSilently(mode->IndexOfObject(1));
  mode->OnConfirm(*mode);
  auto* width = Child<TUpDownEdit>(form, "CellWidthEdt");
  EXPECT_EQ(width->TailString(), u"%");
  // Percent values are kept in tenths: 1000 of 2000 twips is 50.0 percent, or 500.
  EXPECT_EQ(width->Value(), 500) << "half of the table";
  // Typing alone leaves the row as it is. The click on another control commits the text, 2000 / 4
  // = 500 twips, and also sets its own alignment.
  width->setText(QStringLiteral("25%"));
  EXPECT_EQ(CellRight(form.Model().Rows()[0], 0), 1000) << "pending while typed";
  Child<QRadioButton>(form, "CellBAlignRadBtn")->click();
  EXPECT_EQ(CellRight(form.Model().Rows()[0], 0), 500);
  EXPECT_EQ(CellRight(form.Model().Rows()[0], 1), 2000) << "the other cell takes the rest";
  EXPECT_EQ(form.Model().Rows()[0].cells[0].verticalAlignment, 2);

  // This text is no number, so it cannot be committed: OK gives one message and the form keeps the
  // entry for correction.
  width->setText(QStringLiteral("x"));
  platform::TScriptedPrompts prompts;
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone) << "an invalid touched field keeps the dialog open";
  EXPECT_EQ(prompts.Asked().size(), 1u);
}

TEST(TablePropsForm, BordersPagePresetsClicksAndMenu) {
  // A border copied by an earlier test would enable Paste Border below.
  TableBorderClipboard() = TTableBorderClipboard();
  TTablePropsForm single(ModelOf(2, 2, CaretIn(0, 0)), {.page = TTablePropsPage::Borders});
  single.show();
  EXPECT_TRUE(Child<QToolButton>(single, "Set inside borders")->isHidden()) << "one cell";
  EXPECT_TRUE(Child<QToolButton>(single, "Set outside borders")->isHidden());
  // The right side of cell (0,0) and the left side of cell (0,1) are one line, so both must be
  // cleared or the border would remain on the neighbour.
  Child<QToolButton>(single, "Remove all borders")->click();
  EXPECT_EQ(single.Model().Rows()[0].cells[0].borders[bsLeft].border.style, kBorderStyleNone);
  EXPECT_EQ(single.Model().Rows()[0].cells[1].borders[bsLeft].border.style, kBorderStyleNone) << "the facing side";

  const QWidget* box = Child<QWidget>(single, "BorderPaintBox");
  // The left line of the preview lies one margin in from the box, so a point there at half height
  // hits it. The hit is made on the model in place of a mouse move, and sets the edge the menu
  // works on.
  single.Model().Borders().HitTest(platform::TPoint{kBorderPreviewMargin, box->height() / 2});
  ASSERT_EQ(single.Model().Borders().HotEdge(), teLeft);
  QMenu& menu = single.PreviewMenu();
  EXPECT_FALSE(menu.actions()[3]->isEnabled()) << "Paste Border before any Copy Border";
  // Entry 0 is Copy Border. The edge was cleared above, so what is copied is the absence of a
  // border, and that is enough to enable Paste Border.
  menu.actions()[0]->trigger();
  EXPECT_TRUE(single.PreviewMenu().actions()[3]->isEnabled());

  TTablePropsSelection pair;
  pair.hasSelection = true;
  pair.rows = {0};
  pair.cells = {{0, 0}, {0, 1}};
  TTablePropsForm two(ModelOf(2, 2, pair), {.page = TTablePropsPage::Borders});
  two.show();
  EXPECT_FALSE(Child<QToolButton>(two, "Set inside borders")->isHidden());
  EXPECT_EQ(two.Model().Borders().Layout(), TPreviewLayout::TwoColumns);
  auto* scope = Child<platform::ui::TComboBox>(two, "BorderCmbBx");
  EXPECT_EQ(scope->ItemText(0), "selected cells");
  EXPECT_EQ(scope->ItemText(1), "whole table");
  TableBorderClipboard() = TTableBorderClipboard();
}

TEST(TablePropsForm, ShadingShowsTheGridForSmallPalettesAndTheBoxBeyond) {
  const std::vector<uint32_t> saved = PaletteColors();
  struct TCase {
    size_t colours;
    bool grid;
  };
  // 48 colours are the most the grid takes, and 49 are the first to need the box.
  for (const TCase c : {TCase{48, true}, TCase{49, false}}) {
    SCOPED_TRACE(c.colours);
    std::vector<uint32_t> colours;
    // The colours stay distinct: the largest factor is 48, and 48 * 3 = 144 still fits in a byte,
    // so nothing carries.
    for (size_t k = 0; k < c.colours; ++k) colours.push_back(static_cast<uint32_t>(k * 0x010203));
    // Set before the form is built, because the form chooses between grid and box by the size of
    // the palette.
    SetPaletteColors(colours);
    TTablePropsForm form(ModelOf(1, 1, CaretIn(0, 0)), {.page = TTablePropsPage::Shading});
    EXPECT_EQ(!Child<TColorPal>(form, "ShadingColorPal")->isHidden(), c.grid);
    EXPECT_EQ(!Child<TColorPalComboBox>(form, "ShadingColorCmbBx")->isHidden(), !c.grid);
  }
  // Without this, later tests in the same process would work with the 49 colours made here.
  PaletteColors() = saved;
}

TEST(TablePropsForm, TheDialogHandsBackItsCopiesOnlyOnOk) {
  TShownDocument shown;
  TTableBuilder(*shown.doc).Grid("a|b;c|d").Text(u"z");
  // The four cells are paragraphs 0 to 3, so the caret stands in the last cell, and "z" after the
  // table is paragraph 4.
  shown.doc->caret = TextPosAt(3, 0);
  std::vector<TRowFormat> rows;
  // The formats are copied out of the document, and the dialog works on these copies.
  for (const TTableRow* row : TableRowsOf(*shown.doc, 0)) rows.push_back(row->format);
  const std::vector<TRowFormat> before = rows;
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Cancel");
  // A cancel returns false. After OK the rows still equal the starting ones, because the scripted
  // answer changes no value.
  EXPECT_FALSE(ShowTablePropsDialog(*shown.doc, rows));
  prompts.PushChoice("OK");
  EXPECT_TRUE(ShowTablePropsDialog(*shown.doc, rows));
  EXPECT_EQ(rows, before);
  EXPECT_EQ(prompts.Asked()[0].caption, "Table Properties");
}

}  // namespace
