#pragma once
// Two documents shown side by side in the main window's area: their windows share the area (next
// to each other, or one above the other), take the side-by-side zoom and may scroll together;
// ending the view gives each window back the state, normal placement, zoom and zoom mode it had
// before. The state is process-wide, as the document dispatcher's bit that marks it.

#include <cstdint>

#include "document/model/DocView.h"
#include "platform/Geometry.h"
#include "platform/ui/MdiArea.h"

class TDoc;

class TSideBySideView {
 public:
  bool IsOn() const { return m_on; }
  // Switches the view's state off while the partner follows a zoom, and on again.
  void SetOn(bool on) { m_on = on; }
  TDoc* First() const { return m_first.doc; }
  TDoc* Second() const { return m_second.doc; }

  // Shows the pair (first left or above), placed anew when already shown; two nulls end the view.
  void Start(TDoc* first, TDoc* second);
  // Exchanges the two documents and their windows' places; each keeps what ending gives it back.
  void Swap();
  // Keeps the present vertical distance between the pair's scroll positions.
  void KeepScrollOffset();
  // The document scrolled: with synchronised scrolling its partner follows, keeping the offset.
  void FollowScroll(const TDoc& scrolled);
  // The document is closing: a view it belongs to ends first.
  void DocumentClosing(const TDoc& doc);

  // An arrangement asks the pair to be shown again at the next idle pass, which runs it.
  void RequestActivation() { m_activationDue = true; }
  void RunDueActivation(bool mainWindowClosing);

 private:
  // A document of the pair with what its window had before the view.
  struct TMember {
    TDoc* doc = nullptr;
    platform::ui::TMdiChildState state = platform::ui::TMdiChildState::Normal;
    platform::TRect placement;
    int32_t zoom = 100;
    TZoomMode zoomMode = TZoomMode::Fixed;
    // Added to the partner's vertical scroll position when this document follows it.
    int32_t scrollOffset = 0;
  };
  void Remember(TMember& member, TDoc& doc, const TMember* leader);
  void End();
  static void Restore(const TMember& member);

  TMember m_first;
  TMember m_second;
  bool m_on = false;
  bool m_shown = false;
  bool m_following = false;
  bool m_activationDue = false;
};

TSideBySideView& SideBySideView();
// Starts the view with the two documents, or ends it with two nulls.
void StartSideBySide(TDoc* first, TDoc* second);
