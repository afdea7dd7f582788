#pragma once
// The Control Board's Sections page (TSectionPanel): the active document's sections as a list
// ("Section %d") and, under it, the overview of the highlighted section's settings with the links
// that change them. Each document keeps its own highlighted section and scroll positions; with no
// section remembered the page highlights the one that the selection or the caret touches.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "panels/BoardPage.h"

class QLabel;
class QMenu;
class TDoc;
class THyperBox;
class TSection;
namespace platform::ui {
class TListBox;
}

constexpr const char16_t* kNoSectionSelected = u"\x0F<No section selected>";

// The one section the selection (or else the caret's paragraph) touches; null when it touches
// several.
TSection* SectionAtSelection(TDoc& doc);

class TSectionPanel : public TBoardPage {
 public:
  explicit TSectionPanel(QWidget* container = nullptr);
  ~TSectionPanel() override;

  // Rebuilds the list only when the sections changed, and the overview only when its text did.
  void Refresh(TDoc* active) override;
  void ApplyInterfaceStyle() override;
  void Forget() override;

  // The page's highlighted section of the document; null when none.
  TSection* Highlighted(TDoc& doc) const;
  // Remembers the section as the document's highlighted one.
  void Highlight(TDoc& doc, TSection* section);
  // A link of the overview (ids of the section overview).
  void LinkClicked(int id);

  platform::ui::TListBox& List() const { return *m_list; }
  THyperBox& Report() const { return *m_report; }
  // The categories of the overview that show expanded, for the whole program.
  static uint8_t ExpandedCategories;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Arrange();
  // With hover previews on, the section under the mouse shows selected in the document for the
  // time being; off the rows the document shows as it was.
  void HoverAt(int y);
  void HoverEnded();

  // What the page keeps of each document: its highlighted section, the list's top row and the
  // report's first visible line.
  struct TDocPlace {
    TSection* highlighted = nullptr;
    int topRow = 0;
    int32_t reportLine = 0;
  };
  // The report scrolls the shown document's own first line; null with no document.
  int32_t* ReportLine();

  TDoc* m_doc = nullptr;
  std::vector<TSection*> m_items;
  std::map<const TDoc*, TDocPlace> m_places;
  QLabel* m_caption;
  platform::ui::TListBox* m_list;
  QLabel* m_propertiesCaption;
  THyperBox* m_report;
  // "SECTBREAK": the break kinds, under the break links.
  QMenu* m_breakMenu = nullptr;
};

// The program's Sections page once made; null before.
TSectionPanel* MadeSectionPanel();
