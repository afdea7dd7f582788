#pragma once
// TListBox: the class library's list box. Rows carry a text and an integer object; the standard
// style draws them itself, the owner-drawn styles hand each row to the owner's drawing callback
// on the canvas (fixed rows of ItemHeight, or variable rows that the owner measures once, when
// the row is added). The program's own selection changes notify nobody; the user's do.

#include <cstdint>
#include <functional>
#include <string>

#include <QListWidget>

#include "platform/Canvas.h"
#include "platform/Geometry.h"

namespace platform::ui {

enum class TListBoxStyle : uint8_t { Standard, OwnerDrawFixed, OwnerDrawVariable };

// How a row is to be drawn.
struct TOwnerDrawState {
  bool selected = false;
  bool focused = false;   // the row has the keyboard focus
  bool disabled = false;  // the list or the row is disabled
};

class TListBox : public QListWidget {
 public:
  explicit TListBox(QWidget* parent = nullptr, TListBoxStyle style = TListBoxStyle::Standard);
  ~TListBox() override;

  TListBoxStyle Style() const { return m_style; }
  // The height of fixed rows (and of the standard style's rows); set it before adding rows.
  int ItemHeight() const { return m_itemHeight; }
  void SetItemHeight(int height);
  // Sorted lists keep their rows in text order as they are added.
  void SetSorted(bool sorted) { setSortingEnabled(sorted); }

  void Clear();
  // Adds a row (at its sorted place in a sorted list); returns its index.
  int AddItem(const std::string& text, int64_t object = 0);
  void InsertItem(int index, const std::string& text, int64_t object = 0);
  void DeleteItem(int index);
  int Count() const { return count(); }
  std::string ItemText(int index) const;
  void SetItemText(int index, const std::string& text);
  int64_t ItemObject(int index) const;
  void SetItemObject(int index, int64_t object);
  // The first row carrying the object, or with the text; -1 when none does.
  int IndexOfObject(int64_t object) const;
  int IndexOf(const std::string& text) const;

  // The selected row, -1 for none. Setting it scrolls it into view and calls no handler.
  int ItemIndex() const { return currentRow(); }
  void SetItemIndex(int index);
  // The first row shown.
  int TopIndex() const;
  void SetTopIndex(int index);
  // The row's rectangle in client pixels (empty when it is not laid out).
  TRect ItemRect(int index) const;
  // The row at the client point; -1 below the last row.
  int ItemAtPos(TPoint point) const;
  // The hint shown for the list (the hint manager shows it while the mouse rests on the list).
  void SetHint(const std::string& hint);
  std::string Hint() const;

  // Each tested for being set before it is called.
  // Variable rows: the height of the row, asked once when it is added (starting at ItemHeight).
  std::function<void(TListBox&, int index, int& height)> OnMeasureItem;
  // Owner-drawn rows: draws the row within its rectangle (client pixels); the canvas is clipped
  // to it. Unset, the row is drawn as in the standard style.
  std::function<void(TListBox&, int index, TCanvas& canvas, const TRect& rect, TOwnerDrawState state)> OnDrawItem;
  // The user selected a row, by mouse or keys.
  std::function<void(TListBox&)> OnClick;
  std::function<void(TListBox&)> OnDblClick;
  // The mouse moved over the list (client pixels).
  std::function<void(TListBox&, TPoint point)> OnMouseMove;

  // Where owner drawing starts within a row; the check list keeps the room left of it.
  virtual int DrawingIndent() const { return 0; }
  // Draws what a descendant adds to the row before the owner's part.
  virtual void DrawRowDecoration(QPainter& painter, int index, const QRect& rowRect) const;

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // Row flags for a new row.
  virtual Qt::ItemFlags RowFlags() const;

 private:
  class TDelegate;
  void Measure(QListWidgetItem* item);

  TListBoxStyle m_style;
  int m_itemHeight;
  bool m_silent = false;
};

}  // namespace platform::ui
