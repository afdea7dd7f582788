// Both rulers shown over the long document of the shared benchmark generator at page 500: a caret
// move that changes nothing the rulers show (state taken and compared) and one that moves to a
// paragraph of another format (state taken, compared and the rulers repainted).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "bench/ShownLongDocument.h"
#include "editor/DocFormHooks.h"
#include "editor/Ruler.h"

namespace {

std::unique_ptr<TShownLongDocument> ShowWithRulers(benchmark::State& state) {
  DocFormOptions().horizontalRuler = true;
  DocFormOptions().verticalRuler = true;
  std::unique_ptr<TShownLongDocument> shown = ShowLongDocument(state);
  if (!shown) return nullptr;
  shown->form->ArrangeControls();
  shown->form->UpdateRulers();
  return shown;
}

void BM_CaretMoveSameRulersOnPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowWithRulers(state);
  if (!shown) return;
  TDoc& doc = *shown->doc;
  const int32_t par = TextParagraphOnPage(doc, kPage);
  doc.caret.paragraph = par;
  doc.caret.page = kPage;
  shown->form->UpdateRulers();
  int32_t character = 0;
  for (auto _ : state) {
    doc.caret.character = character = (character + 1) % 8;
    shown->form->UpdateRulers();
  }
  state.counters["repaints"] = shown->form->Ruler->StateChanges();
  SetOptionRecords(nullptr);
}
BENCHMARK(BM_CaretMoveSameRulersOnPage500)->Unit(benchmark::kMicrosecond);

void BM_CaretMoveRepaintingRulersOnPage500(benchmark::State& state) {
  std::unique_ptr<TShownLongDocument> shown = ShowWithRulers(state);
  if (!shown) return;
  TDoc& doc = *shown->doc;
  const int32_t par = TextParagraphOnPage(doc, kPage);
  TRuler& ruler = *shown->form->Ruler;
  bool other = false;
  for (auto _ : state) {
    // Every other move sees a state the ruler did not show: a repaint follows.
    other = !other;
    doc.caret = {.paragraph = par, .character = 0, .page = other ? kPage + 1 : kPage};
    shown->form->UpdateRulers();
    ruler.repaint();
    shown->form->VerRuler->repaint();
  }
  SetOptionRecords(nullptr);
}
BENCHMARK(BM_CaretMoveRepaintingRulersOnPage500)->Unit(benchmark::kMicrosecond);

}  // namespace
