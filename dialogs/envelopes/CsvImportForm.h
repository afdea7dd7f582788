#pragma once
// "Import Addresses from CSV File": ticking the columns to use, arranging them into address lines
// by drag and drop, and a sample of the first address.

#include <filesystem>
#include <optional>
#include <functional>
#include <vector>

#include <QWidget>

#include "base/Forms.h"
#include "dialogs/envelopes/CsvAddressImport.h"

class QPlainTextEdit;
namespace platform::ui {
class TCheckListBox;
}

// The layout area: one box per chosen column, one row per address line; a box dragged to another
// place moves its column there.
class TCsvLayoutArea : public QWidget {
 public:
  TCsvLayoutArea(TCsvImportModel& model, QWidget* parent);
  // Called after a drop changed the layout.
  std::function<void()> onChanged;
  // Sizes itself to its boxes.
  void Relayout();
  QRect BoxRect(size_t position) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int RowHeight() const;
  int RowAt(int y) const;
  // Boxes of the row whose centre lies left of x.
  int InsertCountAt(int row, int x) const;

  TCsvImportModel& m_model;
  int m_dragged = -1;
  QPoint m_pointer;
};

class TImportCSVForm : public TStdDlgForm {
 public:
  explicit TImportCSVForm(TCsvImportModel& model);
  TCsvLayoutArea& LayoutArea() { return *m_area; }

 private:
  void Refresh();

  TCsvImportModel& m_model;
  platform::ui::TCheckListBox* m_columns = nullptr;
  TCsvLayoutArea* m_area = nullptr;
  QPlainTextEdit* m_sample = nullptr;
};

// Reads the file and lets the user choose the columns; the entries on OK, nothing when the file
// is not a CSV file with something to import (said in a message) or the user cancelled. OK
// remembers the columns and their rows for the next import. The prompt seam sees the layout
// digits, then the chosen column names, one per line.
std::optional<TEnvAddressList> ImportAddressesFromCsv(const std::filesystem::path& file);

extern const char* const kCsvNotValidMessage;
