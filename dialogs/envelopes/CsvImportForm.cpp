/*
 * Takes a CSV file through to the list of entries it gives, letting the user choose and arrange
 * the columns in between. ImportAddressesFromCsv builds one model, and the dialog and its layout
 * area both work on it by reference, so it has to outlive them. A tick or a drop changes the model
 * first and then calls Refresh, which updates the area, the sample and the OK button. The area
 * stores no box positions; it computes them from the model whenever it paints or tests the mouse.
 */
#include "dialogs/envelopes/CsvImportForm.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <algorithm>

#include "base/DlgButtons.h"
#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "dialogs/DialogPrompt.h"
#include "platform/FileIo.h"
#include "platform/LocaleServices.h"
#include "platform/Utf.h"
#include "platform/ui/CheckListBox.h"

namespace fs = std::filesystem;

const char* const kCsvNotValidMessage =
    "Corvanta cannot import addresses from \"%s\" because it is not a valid CSV file, or it contains no information to "
    "import.";

namespace {

constexpr int kAreaMargin = 10;
constexpr int kBoxGap = 4;
constexpr int kRowGap = 6;
// Has to match the last row the model accepts, since MoveColumn clamps to its own limit.
constexpr int kLastDropRow = 5;

// Only the first character counts; 0 tells the splitter that there is no extra separator.
char16_t ListSeparator() {
  const std::u16string separator = platform::Utf8ToUtf16(platform::LocaleListSeparator());
  return separator.empty() ? 0 : separator.front();
}

// The row digits come on the first line, then one column name per line in address order.
std::string Record(const TCsvImportModel& model) {
  std::string record = model.Layout();
  for (const std::string& name : model.SelectedNames()) record += "\n" + name;
  return record;
}

}  // namespace

// ---- The layout area.

TCsvLayoutArea::TCsvLayoutArea(TCsvImportModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
  setObjectName(QStringLiteral("LayoutArea"));
  // Without tracking, moves arrive only while a button is held.
  setMouseTracking(false);
  Relayout();
}

int TCsvLayoutArea::RowHeight() const { return fontMetrics().height() + kRowGap; }

// With a row height of 20, y = 55 gives (55 - 10) / 20 = row 2. Points above or below the rows
// count as the first or last.
int TCsvLayoutArea::RowAt(int y) const { return std::clamp((y - kAreaMargin) / RowHeight(), 0, kLastDropRow); }

// Starts at the margin and adds the width and gap of each earlier box on the same row. After texts
// 60 and 40 wide the next box starts at 10 + 68 + 48 = 126.
QRect TCsvLayoutArea::BoxRect(size_t position) const {
  const QFontMetrics metrics = fontMetrics();
  const std::string& layout = m_model.Layout();
  const int row = layout[position] - '0';
  int x = kAreaMargin;
  for (size_t i = 0; i < position; ++i) {
    if (layout[i] != layout[position]) continue;
    const auto column = static_cast<size_t>(m_model.Selected()[i]);
    x += metrics.horizontalAdvance(QString::fromStdU16String(m_model.Columns()[column])) + 4 + kBoxGap;
  }
  const auto column = static_cast<size_t>(m_model.Selected()[position]);
  const int width = metrics.horizontalAdvance(QString::fromStdU16String(m_model.Columns()[column])) + 4;
  return {x, kAreaMargin + row * RowHeight(), width, metrics.height() + 2};
}

void TCsvLayoutArea::Relayout() {
  int right = 0;
  int bottom = kAreaMargin + RowHeight();
  for (size_t i = 0; i < m_model.Selected().size(); ++i) {
    right = std::max(right, BoxRect(i).right());
    bottom = std::max(bottom, BoxRect(i).bottom());
  }
  // Leaves room for all six rows even when few are used, so that a box can be dropped on an empty
  // one.
  setMinimumSize(right + kAreaMargin, std::max(bottom, kAreaMargin + (kLastDropRow + 1) * RowHeight()) + kAreaMargin);
  // A change of the model may leave the size as it was, so the repaint is asked for explicitly.
  update();
}

// A box counts once its centre is left of x. The dragged box is counted too; MoveColumn allows for
// that.
int TCsvLayoutArea::InsertCountAt(int row, int x) const {
  int count = 0;
  for (size_t i = 0; i < m_model.Selected().size(); ++i)
    if (m_model.Layout()[i] - '0' == row && BoxRect(i).center().x() < x) ++count;
  return count;
}

void TCsvLayoutArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  for (size_t i = 0; i < m_model.Selected().size(); ++i) {
    const QRect box = BoxRect(i);
    const bool dragged = static_cast<int>(i) == m_dragged;
    painter.fillRect(box, dragged ? palette().highlight() : palette().button());
    painter.setPen(dragged ? palette().highlightedText().color() : palette().buttonText().color());
    // drawRect with a thin pen draws one pixel past the right and bottom edges, hence the smaller
    // rectangle.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    const auto column = static_cast<size_t>(m_model.Selected()[i]);
    painter.drawText(box, Qt::AlignCenter, QString::fromStdU16String(m_model.Columns()[column]));
  }
  if (m_dragged < 0) return;
  // The insertion point: a bar after the boxes left of the pointer.
  const int row = RowAt(m_pointer.y());
  // With no box left of the pointer the bar stands just before the row's first place.
  int x = kAreaMargin - kBoxGap / 2;
  for (size_t i = 0; i < m_model.Selected().size(); ++i) {
    const QRect box = BoxRect(i);
    // The same test as in InsertCountAt, so the bar shows where a drop would land. Boxes come from
    // left to right, so the last match is the nearest.
    if (m_model.Layout()[i] - '0' == row && box.center().x() < m_pointer.x()) x = box.right() + kBoxGap / 2;
  }
  painter.fillRect(x - 1, kAreaMargin + row * RowHeight(), 2, fontMetrics().height() + 2, palette().text());
}

void TCsvLayoutArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  for (size_t i = 0; i < m_model.Selected().size(); ++i) {
    // A press beside the boxes starts no drag, and the move and release handlers then do nothing.
    if (!BoxRect(i).contains(event->position().toPoint())) continue;
    m_dragged = static_cast<int>(i);
    m_pointer = event->position().toPoint();
    update();
    return;
  }
}

void TCsvLayoutArea::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragged < 0) return;
  m_pointer = event->position().toPoint();
  update();
}

void TCsvLayoutArea::mouseReleaseEvent(QMouseEvent* event) {
  if (m_dragged < 0) return;
  const QPoint at = event->position().toPoint();
  const int dragged = m_dragged;
  // Cleared before anything else, so the drag ends wherever the button is released. A release
  // outside the area leaves the model unchanged.
  m_dragged = -1;
  if (rect().contains(at)) {
    const int row = RowAt(at.y());
    m_model.MoveColumn(dragged, row, InsertCountAt(row, at.x()));
    if (onChanged) onChanged();
  }
  // Also needed after a drop outside, to take away the bar and the highlight.
  Relayout();
}

// ---- The dialog.

TImportCSVForm::TImportCSVForm(TCsvImportModel& model) : TStdDlgForm(nullptr, TDlgButtons::kOkCancel), m_model(model) {
  setWindowTitle(QStringLiteral("Import Addresses from CSV File"));
  auto* grid = new QGridLayout(this);
  auto* columnsLabel = new QLabel(QStringLiteral("&Select items to import:"), this);
  m_columns = new platform::ui::TCheckListBox(this);
  m_columns->setObjectName(QStringLiteral("ColumnList"));
  m_columns->setMinimumSize(200, 240);
  columnsLabel->setBuddy(m_columns);
  for (size_t i = 0; i < m_model.Columns().size(); ++i) {
    m_columns->AddItem(platform::Utf16ToUtf8(m_model.Columns()[i]));
    m_columns->SetChecked(static_cast<int>(i), m_model.IsTicked(static_cast<int32_t>(i)));
  }
  // Set after the list is filled, so filling cannot lead to Refresh before the area and the sample
  // box exist. Items were added in column order, so the item index is the column index.
  m_columns->OnClickCheck = [this](platform::ui::TCheckListBox& list, int index) {
    m_model.SetTicked(index, list.Checked(index));
    Refresh();
  };
  grid->addWidget(columnsLabel, 0, 0);
  grid->addWidget(m_columns, 1, 0, 5, 1);
  grid->addWidget(new QLabel(QStringLiteral("Specify import order:"), this), 0, 1);
  auto* scroll = new QScrollArea(this);
  m_area = new TCsvLayoutArea(m_model, scroll);
  m_area->onChanged = [this] { Refresh(); };
  scroll->setWidget(m_area);
  // The area fills the view but does not shrink below the minimum size set by Relayout, which is
  // when the scroll bars appear.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  scroll->setMinimumSize(320, 150);
  grid->addWidget(scroll, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Note: use Drag & Drop to reorder items above."), this), 2, 1);
  auto* sampleLabel = new QLabel(QStringLiteral("Sa&mple imported address:"), this);
  m_sample = new QPlainTextEdit(this);
  m_sample->setObjectName(QStringLiteral("SampleMemo"));
  m_sample->setReadOnly(true);
  sampleLabel->setBuddy(m_sample);
  grid->addWidget(sampleLabel, 3, 1);
  grid->addWidget(m_sample, 4, 1);
  grid->setRowMinimumHeight(6, DlgButtons()->ReservedHeight());
  // Comes last because it uses the area, the sample box and the OK button.
  Refresh();
}

void TImportCSVForm::Refresh() {
  m_area->Relayout();
  // The model ends lines with CR LF; the text box needs only the LF.
  m_sample->setPlainText(QString::fromStdU16String(m_model.Sample()).remove(QLatin1Char('\r')));
  if (TDlgButton* ok = DlgButtons()->Button(TDlgButtonKind::Ok)) ok->setEnabled(m_model.CanImport());
}

std::optional<TEnvAddressList> ImportAddressesFromCsv(const fs::path& file) {
  std::optional<TCsvTable> table;
  try {
    const std::vector<uint8_t> bytes = platform::ReadWholeFile(file);
    // The view only borrows the bytes, while the table owns its strings, so the buffer may go at
    // the end of the block.
    table = ReadCsvTable(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), ListSeparator());
  } catch (const platform::EFileError&) {
    // Unreadable counts as not a CSV file.
  }
  if (!table) {
    ShowInfoFmt(kCsvNotValidMessage, file.filename().string());
    return std::nullopt;
  }
  TEnvelopeTexts& remembered = EnvelopeTexts();
  // Starts from the choice of the last confirmed import, if this file has those columns.
  TCsvImportModel model(std::move(*table), remembered.csvNames, remembered.csvTemplate);
  const std::optional<std::string> answer =
      AskDialogRecord("Import Addresses from CSV File", Record(model), [&]() -> std::optional<std::string> {
        // The form changes the model in place, so its ticks and drops are already there when the
        // record is made.
        TImportCSVForm form(model);
        if (form.exec() != kModalOk) return std::nullopt;
        return Record(model);
      });
  if (!answer || !model.CanImport()) return std::nullopt;
  // Stored only after a confirmed choice, so a cancel keeps the earlier one.
  remembered.csvNames = model.SelectedNames();
  remembered.csvTemplate = model.Layout();
  return model.Import();
}
