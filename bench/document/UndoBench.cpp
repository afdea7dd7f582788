// Typing 10,000 characters as operations committed with their typing marks, then undoing and
// redoing the whole history.

#include <benchmark/benchmark.h>

#include "document/model/DocWindow.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/TypingMethods.h"

namespace {

// Typing goes through a document that has a window, but one whose methods do nothing or return
// fixed values, so the figures hold the model and history work without painting. The first
// benchmark types into a new document in each iteration; the second types once, untimed, and then
// runs the full history back and forth.
constexpr int kTypedChars = 10000;

// A window that asks for nothing and draws nothing.
class TQuietWindow : public TDocWindow {
 public:
  // A fixed area stands for the client size, as there are no real controls to arrange.
  TRect ArrangeControls() override { return {0, 0, 800, 600}; }
  bool HasFocus() const override { return false; }
  void HideCaret() override {}
  bool CaretNeedsUpdate() const override { return false; }
  void UpdateCaret() override {}
  void ScrollContents(int32_t, int32_t) override {}
  void UpdateNow() override {}
  void RepaintAll() override {}
  void SetScrollBarPositions(int32_t, int32_t) override {}
  void UpdateRulers() override {}
  void ResetRulerCaches() override {}
  void UpdateLayout() override {}
  uint32_t InteractionState() const override { return 0; }
  void ForgetHitTestCache() override {}
  void Activate() override {}
};

std::unique_ptr<TDoc> ShownDocument() {
  // The factory is global, so it is swapped only around CreateDocument and put back at once;
  // documents created later get their usual window.
  const TDocWindowFactory previous = SetDocWindowFactory([](TDoc&) { return std::make_unique<TQuietWindow>(); });
  std::unique_ptr<TDoc> doc = CreateDocument();
  SetDocWindowFactory(previous);
  AddParagraphMark(*doc);
  return doc;
}

// Words of five letters and a space.
char16_t TypedChar(int i) { return i % 6 == 5 ? u' ' : static_cast<char16_t>(u'a' + i % 26); }

void BM_TypeCharacters(benchmark::State& state) {
  // Lives for the whole benchmark, longer than any document typed into.
  TTypingMethods methods;
  for (auto _ : state) {
    std::unique_ptr<TDoc> doc = ShownDocument();
    // The characters come in groups of six: i = 0 to 5 gives "abcde" and a space, and i = 6 goes
    // on with g, since the letter follows i and skips the one the space replaced.
    for (int i = 0; i < kTypedChars; ++i) TypeChar(*doc, TypedChar(i));
    benchmark::DoNotOptimize(doc->History().Count());
  }
  state.SetItemsProcessed(state.iterations() * kTypedChars);
}
BENCHMARK(BM_TypeCharacters)->Unit(benchmark::kMillisecond);

void BM_UndoAllRedoAll(benchmark::State& state) {
  TTypingMethods methods;
  std::unique_ptr<TDoc> doc = ShownDocument();
  for (int i = 0; i < kTypedChars; ++i) TypeChar(*doc, TypedChar(i));
  for (auto _ : state) {
    doc->History().UndoAll();
    // Redoing everything restores the typed text and the full history, so each iteration starts
    // from the same state.
    doc->History().RedoAll();
  }
  // Each character counts twice, once undone and once redone.
  state.SetItemsProcessed(state.iterations() * kTypedChars * 2);
}
BENCHMARK(BM_UndoAllRedoAll)->Unit(benchmark::kMillisecond);

}  // namespace
