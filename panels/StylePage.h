#pragma once
// The Styles page of the Control Board (TStylePanel): the document's styles as an alphabetical
// list whose rows are drawn in each style's own formatting, or as a tree of base styles, with
// "Popup descriptions"; its commands 9600 to 9625 act on the highlighted style. Its rules (the
// row's text and drawn size, the highlight, re-basing by drag and drop, selecting a style's
// paragraphs) are functions of their own so they run headless.

#include <QPointer>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "panels/BoardPage.h"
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

class TStylePanel : public TBoardPage {
 public:
  explicit TStylePanel(QWidget* container = nullptr);
  ~TStylePanel() override;

  // Brings the page up to date: the lists are filled again only when the styles, the highlight or
  // the view changed; each document keeps its own highlighted style.
  void Refresh(TDoc* active) override;
  void ApplyInterfaceStyle() override;
  void Forget() override;
  // Fills the list and tree from the document (none: empty).
  void RefreshFromDocument(TDoc* doc);
  platform::ui::TListBox& List() { return *m_list; }
  TTreeViewEx& Tree() { return *m_tree; }
  QCheckBox& DescriptionsBox() { return *m_descriptions; }
  // The highlighted style of the page's document, -1 for none.
  int32_t HighlightedIndex() const;
  // The highlighted style's name, kept per document.
  std::u16string HighlightedName;
  bool ListView = true;

  // The page's commands (9600 to 9625) on the shown page and the active document.
  static bool IsCommandEnabled(int32_t id);
  static void ExecuteCommand(int32_t id);
  // The display name of the style highlighted for the active document (empty: none), which
  // the reasons of the refused page commands name.
  static std::string ChosenStyleName();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Arrange();
  void Highlight(int32_t style);
  void RunCommand(TDoc& doc, int32_t id);

  TDoc* m_doc = nullptr;
  std::vector<int32_t> m_rows;
  // What the lists show, so a refresh that finds the same leaves them (and their scrolling) alone.
  std::vector<std::u16string> m_shownNames;
  int32_t m_shownHighlight = -1;
  bool m_shownListView = true;
  std::map<const TDoc*, std::u16string> m_namesOfDocuments;
  QRadioButton* m_treeButton;
  QRadioButton* m_listButton;
  platform::ui::TListBox* m_list;
  TTreeViewEx* m_tree;
  int32_t m_treeFirstRow = 0;  // the tree's first visible row, kept across refills
  QCheckBox* m_descriptions;
};

// The Styles page's commands reach the page made on the board.
void InstallStylePageCommands();
