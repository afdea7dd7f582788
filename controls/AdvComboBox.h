#pragma once
// TAdvComboBox: the program's combo box. It reports a selection only when its list closes with a
// choice, opens its list with Up and Down, tells its owner when the list closes, and sizes the
// dropped list to its widest item. TComboBoxHint: a window beside a dropped list that previews the
// item under the list's selection (a font, a style, a size), repainted at the next idle pass
// after that item changed.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QPointer>

#include "platform/Geometry.h"
#include "platform/ui/Application.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Popups.h"

// Program event of a dropped toolbar list.
constexpr int kToolbarComboListDropEvent = 410;

class TAdvComboBox : public platform::ui::TComboBox {
 public:
  explicit TAdvComboBox(QWidget* parent = nullptr, TStyle style = TStyle::DropDown);

  // The item the open list's selection stands on; the selected item while the list is closed.
  int HighlightedIndex() const;
  // The width the dropped list takes: the widest item text plus a margin (and the scroll bar's
  // width when not all items show), at least the box's width.
  int ListWidth() const;

  // Tested for being set before it is called.
  std::function<void(TAdvComboBox&)> OnCloseUp;
  // Set by TComboBoxHint: called just after the list dropped down.
  std::function<void(TAdvComboBox&)> OnListShown;

 protected:
  void showPopup() override;
  void hidePopup() override;
  void keyPressEvent(QKeyEvent* event) override;
};

// What a preview window shows: one line of text in a font, and the window's least size.
struct TComboPreview {
  std::u16string text;
  std::string fontName;  // empty: the interface font
  int pointSize = 9;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  uint32_t textColor = 0x000000;  // Windows colour values (0x00BBGGRR)
  uint32_t background = 0xFFFFFF;
  // The line starts this far from the left; -1 centres it.
  int left = -1;
  int width = 0;
  int height = 0;
};

// Where a preview window of the size goes beside a box with its list dropped: right of the list,
// or left of the box when it would pass the screen's right edge and the box stands in the right
// half; never starting left of the box's left edge while lying over it.
platform::TPoint PlaceComboPreview(const platform::TRect& box, int listWidth, int width, const platform::TRect& screen);

class TComboBoxHint : public platform::ui::TNonActivatingPopup {
 public:
  // The preview of the item at the index; nothing shows without one.
  using TPreviewer = std::function<std::optional<TComboPreview>(TAdvComboBox& box, int itemIndex)>;
  // Owned by the box; takes over its OnListShown and OnCloseUp.
  TComboBoxHint(TAdvComboBox& box, TPreviewer previewer, int width, int height);
  ~TComboBoxHint() override;

  void ShowBesideList();
  void HideHint();
  // One idle pass while shown: a new item under the list's selection is previewed.
  void IdleUpdate();
  // The item index last previewed (-1 none) and its preview.
  int PaintedIndex() const { return m_paintedIndex; }
  const std::optional<TComboPreview>& Preview() const { return m_preview; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Update(int index);

  QPointer<TAdvComboBox> m_box;
  TPreviewer m_previewer;
  int m_width;
  int m_height;
  int m_paintedIndex = -1;
  std::optional<TComboPreview> m_preview;
  bool m_hooked = false;
};
