/*
 * Shows the active document's headings in one shared map while each open document's list is kept
 * in m_lists. The map only borrows a list, so a list is detached from it before being destroyed.
 * Refresh first drops closed documents, then rebuilds a stale list, and finally redraws the map if
 * the list, the document or the current heading changed.
 */
#include "panels/HeadingsPage.h"

#include <QContextMenuEvent>
#include <QMenu>

#include <algorithm>

#include "base/ResourceMenus.h"
#include "commands/CommandMenus.h"
#include "commands/ViewCommands.h"
#include "controls/Headings.h"
#include "document/model/DocStateFlags.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"

namespace {

THeadingsPage* g_page = nullptr;

// The current heading is left out of the comparison, so moving the caret alone never replaces a
// list.
bool SameHeadings(const TDocMapItems& a, const TDocMapItems& b) {
  if (a.Count() != b.Count()) return false;
  for (int32_t i = 0; i < a.Count(); ++i) {
    if (a[i].parIndex != b[i].parIndex || a[i].level != b[i].level || a[i].text != b[i].text) return false;
  }
  return true;
}

}  // namespace

THeadingsPage::THeadingsPage(QWidget* container) : TBoardPage(container) {
  m_map = new TDocMap(this);
  SetContent(m_map);
  m_menu = new QMenu(this);
  LoadMenuResource(m_menu, "DOCMAP");
  BindPopupMenu(m_menu);
  // The map's own menu stands for the page's.
  m_map->setContextMenuPolicy(Qt::NoContextMenu);
  g_page = this;
}

THeadingsPage::~THeadingsPage() {
  // A page made later may have taken the pointer over, and it must keep it.
  if (g_page == this) g_page = nullptr;
}

void THeadingsPage::ForgetClosedDocuments() {
  const std::vector<TDoc*>& open = OpenDocuments();
  // Compares pointers only, as a closed document can no longer be read.
  const auto isOpen = [&open](const TDoc* doc) { return std::find(open.begin(), open.end(), doc) != open.end(); };
  if (m_map->Doc != nullptr && !isOpen(m_map->Doc)) {
    m_map->Doc = nullptr;
    m_map->SetItems(nullptr);
    m_map->Filled = false;
  }
  std::erase_if(m_lists, [&](const auto& entry) { return !isOpen(entry.first); });
}

void THeadingsPage::Refresh(TDoc* active) {
  ForgetClosedDocuments();
  m_map->HoverPreviews = HoverPreviewsOn();
  if (active == nullptr) {
    Forget();
    return;
  }
  if (active->Navigation().show.state != 0) return;
  std::unique_ptr<TDocMapItems>& items = m_lists[active];
  bool replaced = false;
  if (!items || active->Flags().Test(TDocFlag::DocumentMapStale)) {
    std::unique_ptr<TDocMapItems> fresh = BuildDocMapItems(*active, items.get());
    // Cleared even when the fresh list turns out equal and is dropped; otherwise each refresh
    // would build it again.
    active->Flags().Clear(TDocFlag::DocumentMapStale);
    if (!items || !SameHeadings(*items, *fresh)) {
      // The map must not keep the list it is about to lose.
      if (m_map->Items() == items.get()) m_map->SetItems(nullptr);
      items = std::move(fresh);
      replaced = true;
    }
  }
  const int32_t current = items->HeadingOfParagraph(active->caret.paragraph);
  const bool otherList = m_map->Doc != active || m_map->Items() != items.get();
  // Same list, same heading and a filled map leave nothing to redraw.
  if (!replaced && !otherList && current == items->current && m_map->Filled) return;
  m_map->Doc = active;
  m_map->SetItems(items.get());
  m_map->Filled = true;
  // Set only around Rebuild, to mark the change as coming from the caret.
  m_map->UpdatingFromCaret = true;
  m_map->Rebuild(current);
  m_map->UpdatingFromCaret = false;
}

// The lists in m_lists stay, so a document that becomes active again finds its own.
void THeadingsPage::Forget() {
  m_map->Doc = nullptr;
  m_map->SetItems(nullptr);
  m_map->Filled = false;
  m_map->InvalidateAll();
}

void THeadingsPage::contextMenuEvent(QContextMenuEvent* event) {
  m_menu->popup(event->globalPos());
  event->accept();
}

TDocMap* ShownDocumentMap() { return g_page != nullptr ? &g_page->Map() : nullptr; }
