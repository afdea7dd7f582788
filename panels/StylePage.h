#pragma once
// The Styles page of the Control Board as a widget the board hosts (TStylePanel): the document's
// styles as an alphabetical list whose rows are drawn in each style's own formatting, or as a
// tree of base styles, with "Popup descriptions". Its rules (the row's text and drawn size, the
// highlight, re-basing by drag and drop, selecting a style's paragraphs) are functions of their
// own so they run headless.

#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Canvas.h"

class QCheckBox;
class QRadioButton;
class TDoc;
class TStyle;
class TStyleList;
class TTreeViewEx;
namespace platform::ui {
class TListBox;
}

// The drawn size of a style's font in half points: 8 to 28.
int32_t StyleRowFontSize(const TStyle& style);
// The display name, or "%s (%s)" with the hot key's text.
std::u16string StyleRowText(const TStyle& style);
// Paints the row: the window colour inside, the style's text in its formats (10 pixels in, its
// indents added, moved left so it starts before 80 percent of the row), and the frame.
void PaintStyleRow(platform::TCanvas& canvas, const TStyle& style, const platform::TRect& row, bool selected);

// The style the page highlights: the remembered name's, else the caret paragraph's (none on a
// row-end mark); -1 for none.
int32_t HighlightedStyle(TDoc& doc, const std::u16string& rememberedName);
// The top row that keeps the highlighted row on a page of rows.
int32_t TopRowFor(int32_t highlighted, int32_t top, int32_t rows);
// Counts the paragraphs of the style (not row-end marks) in the search range and, unless only
// counting, selects them: a cell's end mark only when every paragraph of the cell has the style.
int32_t SelectStyleParagraphs(TDoc& doc, int32_t style, bool countOnly);
// A style may be dropped on another that it may be based on; the drop re-bases it in one
// style-list operation.
bool DropStyleOnStyle(TDoc& doc, int32_t dragged, int32_t target);

class TStylePanel : public QWidget {
 public:
  explicit TStylePanel(QWidget* parent = nullptr);
  // Fills the list and tree from the document (none: empty).
  void RefreshFromDocument(TDoc* doc);
  platform::ui::TListBox& List() { return *m_list; }
  TTreeViewEx& Tree() { return *m_tree; }
  // The highlighted style's name, kept per document by the board.
  std::u16string HighlightedName;
  bool ListView = true;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Arrange();

  TDoc* m_doc = nullptr;
  std::vector<int32_t> m_rows;
  QRadioButton* m_treeButton;
  QRadioButton* m_listButton;
  platform::ui::TListBox* m_list;
  TTreeViewEx* m_tree;
  QCheckBox* m_descriptions;
};
