/*
 * Shows two documents together and later puts their windows back. Start records each window's
 * state, placement and zoom once, then divides the area, zooms both and activates the first; End
 * takes the records out and restores from them. While the view is on, scrolling one document moves
 * the other by a kept offset. Members hold plain document pointers, so a closing document must be
 * reported through DocumentClosing. The area, the windows and the dispatcher may each be missing,
 * and the steps that need them are then skipped.
 */
#include "shell/SideBySide.h"

#include <algorithm>
#include <utility>

#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/WindowCommands.h"
#include "commands/ZoomCommands.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "shell/DocDispatcher.h"
#include "shell/MainForm.h"
#include "shell/SoundEvents.h"

namespace {

using platform::ui::TMdiChildState;

// The area is divided less this much in width and height.
constexpr int32_t kAreaInset = 4;

platform::ui::TMdiArea* Area() { return MainForm() ? &MainForm()->MdiArea() : nullptr; }

QWidget* WindowOf(const TDoc* doc) {
  TDocForm* form = doc ? DocFormOf(*doc) : nullptr;
  return form ? form->Widget() : nullptr;
}

// Compares addresses only and never looks into the document, so a pointer to one already closed
// can be tested.
bool IsOpen(const TDoc* doc) {
  const std::vector<TDoc*>& open = DispatchedDocuments();
  return doc && std::find(open.begin(), open.end(), doc) != open.end();
}

bool GeneralFlag(uint32_t bit) { return (GeneralOptions().flags & bit) != 0; }

// Zooms through the zoom command, so that whatever a zoom does beside the view happens too.
void Zoom(TDoc& doc, int32_t zoom, TZoomMode mode) {
  // Keeps the zoom within 10 to 500 before it is narrowed to 16 bits: 700 becomes 500 and -5
  // becomes 10.
  const TZoomParameter parameter{static_cast<uint16_t>(std::clamp(zoom, 10, 500)), mode};
  // Makes the command act on this document instead of the active one; the pop must follow, or
  // later commands would go to it too.
  PushCommandTargetDoc(&doc);
  ExecuteVarCommand(kCommandZoom, &parameter);
  PopCommandTargetDoc();
}

void ActivateQuietly(TDoc* doc) {
  if (!doc || !DocDispatcher()) return;
  SuspendSounds();
  DocDispatcher()->ActivateDocument(*doc);
  ResumeSounds();
}

}  // namespace

void TSideBySideView::Remember(TMember& member, TDoc& doc, const TMember* leader) {
  platform::ui::TMdiArea* area = Area();
  QWidget* window = WindowOf(&doc);
  member.doc = &doc;
  member.state = area && window ? area->State(window) : TMdiChildState::Normal;
  // Behind a maximised window the other one was not to be seen: it comes back maximised too.
  if (leader && leader->state == TMdiChildState::Maximized) member.state = TMdiChildState::Maximized;
  member.placement = area && window ? area->NormalPlacement(window) : platform::TRect{};
  member.zoom = doc.View().Zoom();
  member.zoomMode = doc.View().ZoomMode();
  member.scrollOffset = 0;
}

void TSideBySideView::Start(TDoc* first, TDoc* second) {
  if (!first || !second) {
    End();
    return;
  }
  if (first == second) return;
  second->View().SetViewMode(first->View().ViewMode());
  // Only the first showing records the windows. Showing the same pair again skips this, or the
  // divided layout would be saved as the state to give back.
  if (!m_shown) {
    Remember(m_first, *first, nullptr);
    Remember(m_second, *second, &m_first);
  } else if (m_first.doc != first || m_second.doc != second) {
    // Another pair while shown: the windows given back at the end are the new pair's.
    End();
    // End has cleared m_shown and both members, so this second pass records the new pair and goes
    // no deeper.
    Start(first, second);
    return;
  }
  m_on = true;
  if (DocDispatcher()) DocDispatcher()->SetState(dsSideBySide);

  platform::ui::TMdiArea* area = Area();
  QWidget* firstWindow = WindowOf(first);
  QWidget* secondWindow = WindowOf(second);
  if (area) {
    // The active window may belong to neither document, and left maximised it would cover the
    // area.
    if (QWidget* active = WindowOf(ActiveDocument())) area->SetState(active, TMdiChildState::Normal);
    for (QWidget* window : {firstWindow, secondWindow})
      if (window) area->SetState(window, TMdiChildState::Normal);
    const platform::TRect client = area->ClientRect();
    // A client area of 1004 by 704 leaves 1000 by 700. Side by side, each window is 500 by 700 and
    // the second starts at x = 500; stacked, each is 1000 by 350 and the second starts at y = 350.
    const int32_t width = client.Width() - kAreaInset;
    const int32_t height = client.Height() - kAreaInset;
    const bool stacked = GeneralFlag(kGeneralFlagSideBySideStacked);
    const platform::TRect firstPlace =
        stacked ? platform::BoundsRect(0, 0, width, height / 2) : platform::BoundsRect(0, 0, width / 2, height);
    const platform::TRect secondPlace = stacked ? platform::BoundsRect(0, height / 2, width, height / 2)
                                                : platform::BoundsRect(width / 2, 0, width / 2, height);
    if (firstWindow) area->SetNormalPlacement(firstWindow, firstPlace);
    if (secondWindow) area->SetNormalPlacement(secondWindow, secondPlace);
  }
  const TGeneralOptions& options = GeneralOptions();
  const auto zoomMode = static_cast<TZoomMode>(std::clamp(options.sideBySideZoomKind, 0, 4));
  Zoom(*first, options.sideBySideZoom, zoomMode);
  Zoom(*second, options.sideBySideZoom, zoomMode);
  // The second is brought forward before the first, so that the first ends up active.
  if (area && secondWindow) area->Activate(secondWindow);
  ActivateQuietly(first);
  // Lines the two up only at the first showing; a later one leaves their scroll positions alone.
  if (!m_shown && GeneralFlag(kGeneralFlagSynchronizedScrolling)) second->View().ScrollToY(first->View().ScrollPos().y);
  m_shown = true;
}

void TSideBySideView::Restore(const TMember& member) {
  // A document that has left the dispatcher's list is skipped before its pointer is used.
  if (!IsOpen(member.doc)) return;
  platform::ui::TMdiArea* area = Area();
  if (QWidget* window = WindowOf(member.doc); area && window) {
    area->SetNormalPlacement(window, member.placement);
    area->SetState(window, member.state);
  }
  Zoom(*member.doc, member.zoom, member.zoomMode);
}

void TSideBySideView::End() {
  // Goes on while a pair is recorded even if SetOn(false) has switched the view off, so the
  // windows still get their state back.
  if (!m_on && !m_first.doc) return;
  m_on = false;
  if (DocDispatcher()) DocDispatcher()->ClearState(dsSideBySide);
  // The records are moved out before anything is restored. The zoom commands in Restore can cause
  // scrolling, and by then FollowScroll finds the view off and a nested End has nothing to do.
  const TMember first = std::exchange(m_first, {});
  const TMember second = std::exchange(m_second, {});
  m_shown = false;
  Restore(second);
  Restore(first);
  ActivateQuietly(ActiveDocument());
}

void TSideBySideView::Swap() {
  if (!m_on) return;
  // Whole records change places, so each document keeps its saved window state and its scroll
  // offset.
  std::swap(m_first, m_second);
  platform::ui::TMdiArea* area = Area();
  QWidget* firstWindow = WindowOf(m_first.doc);
  QWidget* secondWindow = WindowOf(m_second.doc);
  if (!area || !firstWindow || !secondWindow) return;
  const platform::TRect firstPlace = area->NormalPlacement(firstWindow);
  area->SetNormalPlacement(firstWindow, area->NormalPlacement(secondWindow));
  area->SetNormalPlacement(secondWindow, firstPlace);
}

void TSideBySideView::KeepScrollOffset() {
  if (!m_on || !m_first.doc || !m_second.doc) return;
  // With the first at 100 and the second at 340, the offsets are 240 and -240. FollowScroll adds
  // the offset of the document that scrolled: the first moving to 150 sends the second to 390, and
  // the second moving to 500 sends the first to 260.
  m_first.scrollOffset = m_second.doc->View().ScrollPos().y - m_first.doc->View().ScrollPos().y;
  m_second.scrollOffset = -m_first.scrollOffset;
}

void TSideBySideView::FollowScroll(const TDoc& scrolled) {
  if (!m_on || m_following || !GeneralFlag(kGeneralFlagSynchronizedScrolling)) return;
  const TMember* leader = nullptr;
  const TMember* follower = nullptr;
  if (m_first.doc == &scrolled) {
    leader = &m_first;
    follower = &m_second;
  } else if (m_second.doc == &scrolled) {
    leader = &m_second;
    follower = &m_first;
  }
  if (!leader || !follower->doc) return;
  // The follower's scrolling reports back; it is not followed again.
  m_following = true;
  follower->doc->View().ScrollToY(scrolled.View().ScrollPos().y + leader->scrollOffset);
  m_following = false;
}

void TSideBySideView::DocumentClosing(const TDoc& doc) {
  if (m_first.doc == &doc || m_second.doc == &doc) End();
}

void TSideBySideView::RunDueActivation(bool mainWindowClosing) {
  // The request is cleared even when it is not carried out, so it can't come due again later.
  if (!std::exchange(m_activationDue, false) || mainWindowClosing || !m_on) return;
  // Read before the command runs, because Start leaves the first document active.
  const bool secondWasActive = ActiveDocument() == m_second.doc;
  ExecuteCommand(kCmdRestoreSideBySide);
  if (secondWasActive) ActivateQuietly(m_second.doc);
}

TSideBySideView& SideBySideView() {
  static TSideBySideView view;
  return view;
}

void StartSideBySide(TDoc* first, TDoc* second) { SideBySideView().Start(first, second); }
