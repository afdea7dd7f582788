/*
 * Selects and shows a fragment for a while and remembers what it displaced. A request only records
 * the target and, when no show is running, the caret, selection, scroll position and symbols
 * setting; the first idle step then selects the fragment, scrolls to it and paints. Later steps
 * advance the state that the painter reads for the blink. Ending or keeping the show closes it,
 * and both reset the state so that the next request saves afresh. The per-document record in the
 * navigation data carries all this between calls, while the special-symbols switch is shared by
 * all documents.
 */
#include "document/model/TemporaryShow.h"

#include "document/model/CollapsedHeadings.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "platform/TickClock.h"

namespace {

bool g_specialSymbolsShown = false;

void Repaint(TDoc& doc) { doc.Layout().Paint(doc, nullptr); }

// A range start hidden under a collapsed heading moves to the heading's last character, a
// hidden end to the heading's end.
TFragmentPtr VisiblePart(TDoc& doc, const TCompoundFragment& fragment) {
  // Works on a clone, so the caller's fragment stays as it is.
  TFragmentPtr visible = CloneCompoundFragment(fragment);
  if (UpdateCollapsedRanges(doc) == 0) return visible;
  for (int32_t i = 0; i < visible->GetCount(); ++i) {
    TTextRange& range = visible->GetRange(i);
    for (TTextPos* pos : {&range.start, &range.end}) {
      const std::pair<int32_t, int32_t> hidden = CollapsedRangeOfPar(doc, pos->paragraph);
      if (hidden.first < 0) continue;
      // The heading is the paragraph just before the hidden range. With "Intro" and its mark,
      // CharCount is 6, so a hidden end goes to 5 and a hidden start to 4, which selects the "o".
      // An empty heading gives 0 for both.
      const int32_t heading = hidden.first - 1;
      const int32_t end = std::max(0, doc.Par(heading).CharCount() - 1);  // before the paragraph mark
      SetTextPos(*pos, heading, pos == &range.start ? std::max(0, end - 1) : end);
    }
  }
  // Several ranges may have moved to the same heading.
  visible->Normalize();
  return visible;
}

void SymbolsBackToSaved(TDoc& doc, const TTemporaryShowState& show) {
  if (SpecialSymbolsShown() != show.savedSymbols) ToggleSpecialSymbols(doc);
}

// Back to no show, nothing saved.
void ForgetShow(TTemporaryShowState& show) {
  show.state = 0;
  show.onScreen = false;
  show.shown.reset();
  show.savedSelection.reset();
}

}  // namespace

bool SpecialSymbolsShown() { return g_specialSymbolsShown; }

void SetSpecialSymbolsShown(bool shown) { g_specialSymbolsShown = shown; }

void ToggleSpecialSymbols(TDoc& doc) {
  g_specialSymbolsShown = !g_specialSymbolsShown;
  Repaint(doc);
}

void ShowFragmentTemporarily(TDoc& doc, const TCompoundFragment& fragment, TShowSymbols symbols) {
  TTemporaryShowState& show = doc.Navigation().show;
  TFragmentPtr visible = VisiblePart(doc, fragment);
  // Asking again for the fragment already shown must not restart the blink.
  if (show.state != 0 && show.shown && show.shown->SameAs(*visible)) return;
  // Only a start from state 0 saves. When a running show moves on, the selection is the show's
  // own, and saving it would lose the user's.
  if (show.state == 0) {
    show.savedCaret = doc.caret;
    show.savedSelection = CloneCompoundFragment(doc.Selection());
    show.savedScroll = doc.View().ScrollPos();
    show.savedSymbols = SpecialSymbolsShown();
  }
  show.shown = std::move(visible);
  show.requestedSymbols = symbols == TShowSymbols::Yes;
  show.state = 1;
  show.tick = platform::TickCount();
}

void ShowRangeTemporarily(TDoc& doc, const TTextRange& range, TShowSymbols symbols) {
  ShowFragmentTemporarily(doc, *NewCompoundFragmentFromRange(range), symbols);
}

bool RunTemporaryShowIdle(TDoc& doc) {
  const TTemporaryShowState& show = doc.Navigation().show;
  // Strictly more than the step time: 500 ms after the last step nothing happens, 501 ms steps.
  if (show.state == 0 || platform::TickDiff(platform::TickCount(), show.tick) <= kTemporaryShowStepMs) return false;
  StepTemporaryShow(doc);
  return true;
}

void StepTemporaryShow(TDoc& doc) {
  TTemporaryShowState& show = doc.Navigation().show;
  if (show.state == 0 || !show.shown) return;
  TFlagGuard keepMode(doc.Flags(), TDocFlag::KeepHeaderFooterEditing);
  if (show.state == 1) {
    // From here the states run 2, 3, 4, 5, 6 and back to 2.
    show.state = 2;
    doc.Selection().Assign(*show.shown);
    doc.Layout().SelectionChanged(doc);
    const TCompoundFragment& shown = *show.shown;
    if (!doc.Layout().IsRangeOnScreen(doc, shown.Current())) {
      if (shown.GetCount() == 1) {
        // Settle midway between showing the end and showing the start, both laid out first.
        TTextPos end = shown.Current().end;
        TTextPos start = shown.Current().start;
        doc.Layout().LocatePosition(doc, end);
        doc.Layout().LocatePosition(doc, start);
        if (auto endRect = doc.Layout().GetLineRect(doc, end)) doc.Layout().ScrollToShow(doc, *endRect);
        const TPoint atEnd = doc.View().ScrollPos();
        if (auto startRect = doc.Layout().GetLineRect(doc, start)) doc.Layout().ScrollToShow(doc, *startRect);
        const TPoint atStart = doc.View().ScrollPos();
        doc.View().ScrollTo((atEnd.x + atStart.x) / 2, (atEnd.y + atStart.y) / 2);
      } else {
        doc.caret = shown.Current().start;
        doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
      }
    } else {
      doc.View().RequestSpotlightCentering();
    }
    Repaint(doc);
    // Without a request, symbols go off only if they were off when the show began.
    if (show.requestedSymbols ? !SpecialSymbolsShown() : (SpecialSymbolsShown() && !show.savedSymbols))
      ToggleSpecialSymbols(doc);
    show.onScreen = true;
  } else if (show.state == 6) {
    show.state = 2;
    Repaint(doc);
  } else {
    ++show.state;
    Repaint(doc);
  }
  show.tick = platform::TickCount();
}

bool TemporaryShowHighlightGrown(TDoc& doc) {
  const uint8_t state = doc.Navigation().show.state;
  // Grown in states 3 and 5, normal in 2, 4 and 6, so one round of five steps blinks twice.
  return (state == 3 || state == 5) && !doc.Navigation().instances.swappedHighlights;
}

void EndTemporaryShow(TDoc& doc) {
  TTemporaryShowState& show = doc.Navigation().show;
  // A show moved to a new fragment is back in state 1 although an earlier step changed the view;
  // onScreen makes that case restore too.
  if (show.state > 1 || show.onScreen) {
    SymbolsBackToSaved(doc, show);
    {
      TFlagGuard recordsOnly(doc.Flags(), TDocFlag::ScrollRecordsOnly);
      TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
      doc.View().ScrollTo(show.savedScroll.x, show.savedScroll.y);
      doc.caret = show.savedCaret;
    }
    if (show.savedSelection) doc.Selection().Assign(*show.savedSelection);
    doc.Layout().SelectionChanged(doc);
    Repaint(doc);
  }
  ForgetShow(show);
}

void KeepTemporaryShow(TDoc& doc, TKeepShow keep) {
  TTemporaryShowState& show = doc.Navigation().show;
  SymbolsBackToSaved(doc, show);
  // The caret must be taken from the selection before Clear empties it.
  if (keep == TKeepShow::CaretOnly && !doc.Selection().IsEmpty()) {
    doc.caret = doc.Selection().Current().start;
    doc.Selection().Clear();
    doc.Layout().SelectionChanged(doc);
  }
  Repaint(doc);
  ForgetShow(show);
}
