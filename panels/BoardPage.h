#pragma once
// A page of the Control Board: one window that fills its page container and brings itself up to
// date with the active document when the board refreshes it.

#include <QWidget>

class TDoc;

class TBoardPage : public QWidget {
 public:
  explicit TBoardPage(QWidget* container);

  // Brings the page up to date with the active document (none: no document is open). Called
  // after every interface refresh while the page shows; cheap when nothing changed.
  virtual void Refresh(TDoc* active) = 0;
  // The board was arranged: the page takes the interface font and colours again.
  virtual void ApplyInterfaceStyle() {}
  // The board hides: the page lets go of what it holds of the documents.
  virtual void Forget() {}

 protected:
  // The control that fills the page, when it has one.
  void SetContent(QWidget* content);
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* m_content = nullptr;
};
