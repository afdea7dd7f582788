#pragma once
// The Control Board's Selection page: the fragments of the active document's selection, or its
// locked fragments when it has any, one numbered line each with the text of its first paragraph
// (at most 100 characters). Pointing at a line shows that fragment for a moment (with hover
// previews on); double-clicking one moves the caret there. The locking commands act on the lines
// chosen here.

#include <string>
#include <vector>

#include "document/model/TextRange.h"
#include "panels/BoardPage.h"
#include "platform/Canvas.h"

class QLabel;
class TDoc;
namespace platform::ui {
class TListBox;
}

constexpr const char* kNoSelectedFragments = "<No selected fragments>";
constexpr int kSelectionPageTextLength = 100;

// What the page lists for the document: locked fragments when it has any, else the ranges of
// the selection; none for no selection. (While a temporary show runs the page keeps what it
// listed before, so hovering and double-clicking use the user's own selection.)
struct TSelectionPageFragments {
  bool locked = false;
  std::vector<TTextRange> ranges;
};
TSelectionPageFragments SelectionPageFragments(TDoc& doc);
// A listed fragment's text: its part in its first paragraph, at most 100 characters.
std::u16string SelectionPageText(TDoc& doc, const TTextRange& range);
// The caption above the list: "Selected fragments (%d):", "Locked fragments (%d):" or the empty
// page's text.
std::string SelectionPageCaption(const TSelectionPageFragments& fragments);

class TSelPanel : public TBoardPage {
 public:
  explicit TSelPanel(QWidget* container);

  void Refresh(TDoc* active) override;
  void ApplyInterfaceStyle() override;
  void Forget() override;

  // The listed fragments the user highlighted (locked fragments only), for the locking commands.
  std::vector<TTextRange> ChosenLockedFragments() const;
  // The listed fragments' texts.
  const std::vector<std::u16string>& Texts() const { return m_texts; }
  bool IsEmpty() const { return m_empty; }
  bool ListsLockedFragments() const { return m_fragments.locked; }
  QLabel& Caption() const { return *m_caption; }
  platform::ui::TListBox& List() const { return *m_list; }

  // Pointing at a list row (client pixels of the list): shows the fragment for a moment, or ends
  // the show off the rows and when previews may not show.
  void HoverAt(int x, int y);
  void HoverEnded();
  // Double-click on the highlighted row: the caret goes to the fragment's start.
  void GoToHighlighted();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Arrange();
  void DrawItem(int index, platform::TCanvas& canvas, const platform::TRect& rect, bool selected);

  TDoc* m_doc = nullptr;
  bool m_ready = false;
  bool m_empty = true;
  TSelectionPageFragments m_fragments;
  std::vector<std::u16string> m_texts;
  QLabel* m_caption;
  platform::ui::TListBox* m_list;
};
