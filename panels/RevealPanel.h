#pragma once
// TRevealPanel: the Reveal formatting pane, a widget the Control Board hosts as its page. It shows
// the report of the active document (or the comparison text) in a hyperlink box, with the scope
// box above it, and carries out the links.

#include <functional>

#include "panels/BoardPage.h"
#include "panels/RevealLinkActions.h"

class QComboBox;
class QLabel;
class TDoc;
class THyperBox;

class TRevealPanel : public TBoardPage {
 public:
  explicit TRevealPanel(QWidget* container = nullptr);
  ~TRevealPanel() override;

  // The report of the active document, left as it is while the document shows a fragment for a
  // moment (a hovered link's).
  void Refresh(TDoc* active) override;
  // Takes the interface font and builds the report text afresh.
  void ApplyInterfaceStyle() override;
  void Forget() override;

  // Builds the report of the document (none: empty) and shows it when it differs.
  void RefreshFromDocument(TDoc* doc);
  TRevealPaneState& State() { return m_state; }
  const TRevealReport& Report() const { return m_report; }
  THyperBox& ReportBox() { return *m_box; }
  QComboBox& ScopeBox() { return *m_scope; }
  // A click on the link (as the box reports it); Ctrl held adds fragments to the selection.
  void LinkClicked(uint32_t action, uint32_t object, const std::u16string& hint, bool ctrl);
  // Told after a link changed the document, so the board refreshes and the focus goes back.
  std::function<void()> OnDocumentChanged;
  // What the report examines comes from the program; tests give their own.
  TRevealServices Services = ProgramRevealServices();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Arrange();

  TDoc* m_doc = nullptr;
  TRevealPaneState m_state;
  TRevealReport m_report;
  QLabel* m_title;
  QComboBox* m_scope;
  QLabel* m_comparing;
  THyperBox* m_box;
  bool m_ready = false;
};
