#pragma once
// The Control Board's Lists page (TListManager): the active document's lists that pass the kind
// filter, one entry each with its title and a live preview. Pointing at an entry shows the list's
// paragraphs for a moment (with hover previews on); a double click selects them (command 9330).
// An entry whose preview is cut offers the whole list in the main window's full preview.
// A refresh rebuilds the entries only when a list, its format or the way paragraphs reach it
// changed.

#include <memory>
#include <vector>

#include "commands/BoardListChoice.h"
#include "controls/HoverPreviewSources.h"
#include "document/layout/ListPreview.h"
#include "panels/BoardPage.h"
#include "panels/ListsPageEntries.h"
#include "platform/Canvas.h"

class TAutoList;
class TDoc;
namespace platform::ui {
class TComboBox;
class TListBox;
}

class TListsPage : public TBoardPage, public TBoardListSource {
 public:
  explicit TListsPage(QWidget* container);
  ~TListsPage() override;

  void Refresh(TDoc* active) override;
  void ApplyInterfaceStyle() override;
  void Forget() override;
  TBoardListChoice Choice() const override;

  platform::ui::TComboBox& Filter() const { return *m_filter; }
  platform::ui::TListBox& List() const { return *m_list; }
  const std::vector<TListsPageEntry>& Entries() const { return m_entries; }
  // The entry's title as drawn; the empty page's text for an empty page.
  std::u16string EntryTitle(int index) const;
  // Set when the last refresh rebuilt the entries.
  bool Rebuilt() const { return m_rebuilt; }

  void HoverAt(int y);
  void HoverEnded();

  // The full-preview source of the list box: the entry under the screen point, when its preview
  // is cut, and the drawing of its whole list.
  bool FullPreviewAt(platform::TPoint screen, THoverHit& hit) const;
  void PaintFullPreview(platform::TCanvas& canvas, const TItemDescription& item);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Arrange();
  void FilterChosen();
  void DrawItem(int index, platform::TCanvas& canvas, const platform::TRect& rect, bool highlighted);
  void DrawEntryList(int index, platform::TCanvas& canvas, const platform::TRect& rect, TListPreviewMetrics* metrics);

  TDoc* m_doc = nullptr;
  bool m_ready = false;
  bool m_rebuilt = false;
  std::vector<TListsPageEntry> m_entries;
  // Copies of the listed formats, to tell a changed format.
  std::vector<std::unique_ptr<TAutoList>> m_copies;
  // What each entry's last drawing showed of its list.
  std::vector<TListPreviewMetrics> m_metrics;
  // From an entry's top to its preview (the title's height and the margin).
  int m_previewTop = 0;
  platform::ui::TComboBox* m_filter;
  platform::ui::TListBox* m_list;
};
