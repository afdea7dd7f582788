// The document window on the long document of the shared benchmark generator (20,000
// paragraphs, about 1,000 pages), scrolled to page 500: a hit test in the middle of the window,
// one wheel notch with the repaint it causes, one typed character to the repainted screen (also
// with the Davaz Uvez list of six completions shown again for it), a hover move over the text and
// one step of a word-wise selection drag.

#include <benchmark/benchmark.h>

#include <memory>

#include "base/ProgramOptions.h"
#include "bench/ShownLongDocument.h"
#include "document/model/CaretPlacement.h"
#include "document/ops/OperationMethods.h"
#include "document/ops/UndoHistory.h"
#include "editor/WordCompletion.h"
#include "proofing/SpellcheckOptions.h"

namespace {

void BM_HitTestOnPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  const TDocArea& area = shown->form->DocArea;
  TDocHitInfo info;
  for (auto _ : state) {
    shown->form->HitTest(area.left + area.width / 2, area.top + area.height / 3, info);
    benchmark::DoNotOptimize(info.Pos);
  }
  SetOptionRecords(nullptr);
}
BENCHMARK(BM_HitTestOnPage500)->Unit(benchmark::kMicrosecond);

void BM_WheelNotchWithRepaintOnPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  int32_t direction = 1;
  for (auto _ : state) {
    shown->form->MouseWheel(0, 120, 3, direction);
    direction = -direction;
  }
  SetOptionRecords(nullptr);
}
BENCHMARK(BM_WheelNotchWithRepaintOnPage500)->Unit(benchmark::kMicrosecond);

// A character typed on page 500 until the window shows it; the text is put back outside the timing.
void BM_TypedCharacterToScreenOnPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  InstallOperationMethods();
  TDoc& doc = *shown->doc;
  const int32_t par = TextParagraphOnPage(doc, kPage);
  if (par < 0) {
    state.SkipWithError("no text paragraph on the page");
    return;
  }
  PlaceCaretAt(doc, TextPosAt(par, 5), TPlaceMode::Place);
  shown->form->UpdateNow();
  for (auto _ : state) {
    shown->form->TypeChar(U'a');
    shown->form->UpdateNow();
    state.PauseTiming();
    doc.History().Undo();
    shown->form->UpdateNow();
    state.ResumeTiming();
  }
  SetOptionRecords(nullptr);
}
BENCHMARK(BM_TypedCharacterToScreenOnPage500)->Unit(benchmark::kMicrosecond);

// A character typed on page 500 while the Davaz Uvez list shows six completions: the character,
// the list placed and filled again for it, and the window repainted. The suggestions are given,
// so the spell checker's search (measured with the proofing benchmarks) stays out.
void BM_TypedCharacterWithSixCompletionsOnPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  InstallOperationMethods();
  EditOptions().flags &= ~kEditFlagWordCompletion;
  TDoc& doc = *shown->doc;
  const int32_t par = TextParagraphOnPage(doc, kPage);
  if (par < 0) {
    state.SkipWithError("no text paragraph on the page");
    return;
  }
  const std::vector<std::u16string> suggestions{u"wonderful", u"wondering",   u"wonderland",
                                                u"wonders",   u"wonderfully", u"wonderment"};
  PlaceCaretAt(doc, TextPosAt(par, 5), TPlaceMode::Place);
  ShowWordCompletionPopup(*shown->form, suggestions, 2);
  shown->form->UpdateNow();
  for (auto _ : state) {
    shown->form->TypeChar(U'a');
    ShowWordCompletionPopup(*shown->form, suggestions, 2);
    shown->form->UpdateNow();
    state.PauseTiming();
    doc.History().Undo();
    shown->form->UpdateNow();
    state.ResumeTiming();
  }
  HideWordCompletionPopup();
  SetOptionRecords(nullptr);
}
BENCHMARK(BM_TypedCharacterWithSixCompletionsOnPage500)->Unit(benchmark::kMicrosecond);

// The pointer moved between two points of the text with no button held: hit test and cursor.
void BM_HoverMoveOverTextOnPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  const TDocArea& area = shown->form->DocArea;
  const platform::TPoint points[] = {{area.left + area.width / 2, area.top + area.height / 3},
                                     {area.left + area.width / 2 + 40, area.top + area.height / 3 + 20}};
  size_t i = 0;
  for (auto _ : state) {
    shown->form->WMMouseMove(0, points[i]);
    i ^= 1;
  }
  SetOptionRecords(nullptr);
}
BENCHMARK(BM_HoverMoveOverTextOnPage500)->Unit(benchmark::kMicrosecond);

// A drag after a double click: each move extends the selection by whole words, between two
// points a few lines apart.
void BM_WordWiseSelectionDragStepOnPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return;
  TDocForm& form = *shown->form;
  const TDocArea& area = form.DocArea;
  const platform::TPoint press{area.left + area.width / 2, area.top + area.height / 4};
  form.WMLButtonDown(TDocForm::kKeyLeft, press);
  form.WMLButtonUp(TDocForm::kKeyLeft, press);
  form.WMLButtonDblClk(TDocForm::kKeyLeft, press);
  if (form.SelectionUnit != TDocForm::suWord) {
    state.SkipWithError("the double click selected no word");
    return;
  }
  const platform::TPoint points[] = {{press.x + 60, press.y + 40}, {press.x - 30, press.y + 80}};
  size_t i = 0;
  for (auto _ : state) {
    form.WMMouseMove(TDocForm::kKeyLeft, points[i]);
    i ^= 1;
  }
  form.WMCancelMode();
  SetOptionRecords(nullptr);
}
BENCHMARK(BM_WordWiseSelectionDragStepOnPage500)->Unit(benchmark::kMicrosecond);

}  // namespace
