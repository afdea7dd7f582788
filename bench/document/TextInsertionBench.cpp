// Plain text of many paragraphs converted and inserted as one step, and deleted again as one.

#include <benchmark/benchmark.h>

#include <string>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/ops/Operation.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/UndoHistory.h"

namespace {

constexpr int kParagraphs = 1000;

std::u16string LongText() {
  std::u16string text;
  for (int i = 0; i < kParagraphs; ++i) text += u"The quick brown fox jumps over the lazy dog, again and again.\r\n";
  return text;
}

std::unique_ptr<TDoc> EmptyDocument() {
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  doc->Par(0).AppendToken(ttSpecialChar, scParagraphMark);
  return doc;
}

void BM_InsertPlainText(benchmark::State& state) {
  const std::u16string text = LongText();
  for (auto _ : state) {
    std::unique_ptr<TDoc> doc = EmptyDocument();
    std::unique_ptr<TOperation> op = doc->History().BeginOperation(0);
    InsertPlainText(*doc, text, doc->caret, ifNoFallbackFonts);
    doc->History().PopOperation();
    benchmark::DoNotOptimize(doc->ParCount());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_InsertPlainText)->Unit(benchmark::kMillisecond);

void BM_DeleteAllParagraphs(benchmark::State& state) {
  const std::u16string text = LongText();
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TDoc> doc = EmptyDocument();
    std::unique_ptr<TOperation> op = doc->History().BeginOperation(0);
    InsertPlainText(*doc, text, doc->caret, ifNoFallbackFonts);
    state.ResumeTiming();
    TTextPos start;
    TTextPos end;
    SetTextPos(end, doc->ParCount() - 1, doc->Par(doc->ParCount() - 1).CharCount());
    DeleteRange(*doc, nullptr, start, 0, end);
    doc->History().PopOperation();
    benchmark::DoNotOptimize(doc->ParCount());
  }
  state.SetItemsProcessed(state.iterations() * kParagraphs);
}
BENCHMARK(BM_DeleteAllParagraphs)->Unit(benchmark::kMillisecond);

}  // namespace
