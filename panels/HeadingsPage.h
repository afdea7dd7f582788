#pragma once
// The Control Board's Headings page: the document map of the active document. Each document
// keeps its own heading list (with the map's scroll positions); the list is built again only
// when the document marked its headings changed, and replaced only when it differs.

#include <map>
#include <memory>

#include "panels/BoardPage.h"

class QMenu;
class TDoc;
class TDocMap;
class TDocMapItems;

class THeadingsPage : public TBoardPage {
 public:
  explicit THeadingsPage(QWidget* container);
  ~THeadingsPage() override;

  void Refresh(TDoc* active) override;
  void Forget() override;

  TDocMap& Map() const { return *m_map; }
  QMenu& Menu() const { return *m_menu; }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // Drops the lists of documents that are no longer open.
  void ForgetClosedDocuments();

  TDocMap* m_map;
  QMenu* m_menu;
  std::map<const TDoc*, std::unique_ptr<TDocMapItems>> m_lists;
};

// The Headings page's map while the page exists; null before it is first shown.
TDocMap* ShownDocumentMap();
