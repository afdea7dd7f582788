// Plain text of many paragraphs converted and inserted as one step, and deleted again as one;
// and typing, a character a step, into the middle of the long document of the shared generator,
// whose footnotes every edit could have to keep in order.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/LongRtfFile.h"

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/ops/Operation.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/Typing.h"
#include "document/ops/UndoHistory.h"
#include "formats/DocumentLoader.h"

namespace {

// Three benchmarks run edits inside operations opened and popped on the document's history. The
// two plain-text ones start each iteration from a new document with a single paragraph mark, so no
// iteration sees the text of an earlier one. The typing one loads its document once and keeps
// editing it, so its text grows by one character per iteration.
constexpr int kParagraphs = 1000;

std::u16string LongText() {
  std::u16string text;
  // A line is 61 characters plus CR and LF, so the whole text is 63,000 characters, the item count
  // of the insertion benchmark.
  for (int i = 0; i < kParagraphs; ++i) text += u"The quick brown fox jumps over the lazy dog, again and again.\r\n";
  return text;
}

std::unique_ptr<TDoc> EmptyDocument() {
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  // The mark is appended to the paragraph the new document already has, so that paragraph is
  // properly ended before text goes in.
  doc->Par(0).AppendToken(ttSpecialChar, scParagraphMark);
  return doc;
}

void BM_InsertPlainText(benchmark::State& state) {
  const std::u16string text = LongText();
  for (auto _ : state) {
    std::unique_ptr<TDoc> doc = EmptyDocument();
    // Declared after the document, so it is destroyed first; both destructions fall inside the
    // measured time.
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
    // Building the document and filling it stay out of the timing; only the deletion and the
    // cleanup at the end of the iteration count.
    state.PauseTiming();
    std::unique_ptr<TDoc> doc = EmptyDocument();
    std::unique_ptr<TOperation> op = doc->History().BeginOperation(0);
    InsertPlainText(*doc, text, doc->caret, ifNoFallbackFonts);
    state.ResumeTiming();
    TTextPos start;
    TTextPos end;
    // The end lies behind the last character of the last paragraph, its mark included, while start
    // keeps its default value.
    SetTextPos(end, doc->ParCount() - 1, doc->Par(doc->ParCount() - 1).CharCount());
    DeleteRange(*doc, nullptr, start, 0, end);
    // The insertion and the deletion were recorded in the same operation, which is closed only
    // here.
    doc->History().PopOperation();
    benchmark::DoNotOptimize(doc->ParCount());
  }
  state.SetItemsProcessed(state.iterations() * kParagraphs);
}
BENCHMARK(BM_DeleteAllParagraphs)->Unit(benchmark::kMillisecond);

void BM_TypeIntoLongDocumentWithNotes(benchmark::State& state) {
  const std::filesystem::path& file = LongRtfFile(20000);
  if (file.empty()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return;
  }
  InstallDocumentLoader();
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = file;
  options.format = TDocFormat::Rtf;
  // Footnotes are what this benchmark is about, so a file that loads without them is skipped too.
  // The count is read only if loading succeeded.
  if (!doc->Load(options) || doc->StoryParCount(TStory::Footnotes) == 0) {
    state.SkipWithError("the generated file did not load with its footnotes");
    return;
  }
  SetTextPos(doc->caret, doc->StoryParCount(TStory::Main) / 2, 0);
  for (auto _ : state) {
    std::unique_ptr<TOperation> op = doc->History().BeginOperation(0);
    // Both ends of the range are the caret, so nothing is replaced. The returned position becomes
    // the new caret, and each x follows the one before.
    doc->caret = TypeText(*doc, doc->caret, doc->caret, 0, u"x");
    doc->History().PopOperation();
    // Clears the follow-up work the edit recorded, which would otherwise carry over into the next
    // iteration.
    doc->PostActions().Reset();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TypeIntoLongDocumentWithNotes)->Unit(benchmark::kMicrosecond);

}  // namespace
