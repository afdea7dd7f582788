// The table, picture, drop-cap and horizontal-line dialogs on a real display, for their
// screenshots: each is opened modally, photographed once it is painted, and closed.
//
//   qel_object_dialog_shots FOLDER
//     FOLDER/<dialog>.png for insert-table, convert-text, split-cells, insert-cells,
//     delete-cells, table-to-text, picture, drop-cap, horizontal-line and table-properties-<page>
//     for each of the six pages of Table Properties; FOLDER/done at the end

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>

#include "dialogs/CellDialogs.h"
#include "dialogs/DropCapForm.h"
#include "dialogs/HorizontalLineForm.h"
#include "dialogs/InsTableForm.h"
#include "dialogs/PictureFormatForm.h"
#include "dialogs/TablePropsForm.h"
#include "tests/support/ModalShots.h"

namespace {

// A PNG picture of the given pixels that keeps its place on the page.
class TShotTarget final : public TPictureFormatTarget {
 public:
  int Kind() const override { return 1; }
  uint64_t FileSize() const override { return 1234567; }
  std::optional<std::pair<int32_t, int32_t>> PixelSize() override { return std::pair{640, 480}; }
  void MakeWrapPolygon(TMemory& polygon) override { SetDefaultWrapPolygon(polygon); }
  void ApplyWrapKind(TShapeProps& props, int32_t wrapKind) override { props.wrapKind = wrapKind; }
  void KeepInPlace(TShapeProps& props, bool horizontal, int32_t reference) override {
    props.SetProp(horizontal ? kShapePropPosH : kShapePropPosV, saAbsolute);
    props.SetProp(horizontal ? kShapePropPosRelH : kShapePropPosRelV, reference);
  }
};

using testsupport::Shoot;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  {
    TInsTableForm form(false, {}, {5, 5, 2}, true);
    Shoot(folder, "insert-table", form);
  }
  {
    TInsTableForm form(true, {u"a,b", u"c,d", u"e,f"}, {5, 5, 2}, true);
    Shoot(folder, "convert-text", form);
  }
  {
    TSplitCellsForm form({}, 2, 1);
    Shoot(folder, "split-cells", form);
  }
  {
    TCellShiftForm form(TCellShiftDialog::InsertCells, false);
    Shoot(folder, "insert-cells", form);
  }
  {
    TCellShiftForm form(TCellShiftDialog::DeleteCells, true);
    Shoot(folder, "delete-cells", form);
  }
  {
    TTableToTextForm form(9);
    Shoot(folder, "table-to-text", form);
  }
  {
    std::vector<TShapeProps> props(1);
    props[0].naturalWidth = 4 * 1440;
    props[0].naturalHeight = 3 * 1440;
    props[0].wrapKind = swSquare;
    props[0].position = {0, 0, 4 * 1440, 3 * 1440};
    std::vector<std::unique_ptr<TPictureFormatTarget>> targets;
    targets.push_back(std::make_unique<TShotTarget>());
    TShpFormatForm form(std::move(targets), props);
    Shoot(folder, "picture", form);
  }
  {
    TDropCapForm form({1, 3, 0, 0, 0, 0, 0, 0}, u"", {u"Liberation Serif", u"DejaVu Sans"});
    Shoot(folder, "drop-cap", form);
  }
  {
    TShapeProps props;
    props.SetProp(kShapePropPctHR, 500);
    props.SetProp(kShapePropFillColor, 0x808080);
    props.SetProp(kShapePropAlignHR, 1);
    THRForm form(props, 9000);
    Shoot(folder, "horizontal-line", form);
  }
  const char* pages[] = {"table", "row", "column", "cell", "borders", "shading"};
  for (int page = 0; page < 6; ++page) {
    // Two cells of a three-by-three table selected, the first with a thicker blue top border.
    std::vector<TRowFormat> rows(3);
    for (TRowFormat& row : rows) {
      row.cellCount = 3;
      row.paddings = {108, 0, 108, 0};
      row.shading = kColorAuto;
      for (int c = 0; c < 3; ++c) {
        row.cells[static_cast<size_t>(c)].rightBoundary = 1800 * (c + 1);
        row.cells[static_cast<size_t>(c)].shading = kColorAuto;
        row.cells[static_cast<size_t>(c)].paddings = {kUnsetProp, kUnsetProp, kUnsetProp, kUnsetProp};
        for (TCellBorder& side : row.cells[static_cast<size_t>(c)].borders) side.border = {10, 1, kColorAuto, 0};
      }
    }
    rows[1].cells[0].borders[bsTop].border = {30, 1, 0xFF0000, 0};
    TTablePropsSelection selection;
    selection.hasSelection = true;
    selection.rows = {1};
    selection.cells = {{1, 0}, {1, 1}};
    TTablePropsForm form(std::make_unique<TTablePropsModel>(rows, 9000, selection),
                         {.page = static_cast<TTablePropsPage>(page)});
    Shoot(folder, (std::string("table-properties-") + pages[page]).c_str(), form);
  }
  QFile done(folder + QStringLiteral("/done"));
  return done.open(QIODevice::WriteOnly) ? 0 : 1;
}
