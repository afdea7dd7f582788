// The Overused Words window on the long document of the shared generator (20,000 paragraphs):
// building the word and phrase frequency table from nothing, and stepping the repetition search
// at distance 15 from the document's start to its end as "Next" does.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "proofing/OverusedWordsData.h"
#include "proofing/OverusedWordsSearch.h"
#include "proofing/WordFrequencies.h"

namespace {

constexpr int kParagraphs = 20000;
constexpr int32_t kDistance = 15;

TDoc* Document() {
  static const std::unique_ptr<TDoc> doc = [] {
    const std::filesystem::path& file = LongRtfFile(kParagraphs);
    return file.empty() ? nullptr : LoadWindowlessDocument(file, TDocFormat::Rtf);
  }();
  return doc.get();
}

void BM_BuildFrequencyTable(benchmark::State& state) {
  TDoc* doc = Document();
  if (!doc) return state.SkipWithError("the long document did not load");
  size_t entries = 0;
  for (auto _ : state) {
    doc->wordFrequencies.reset();
    // Each paragraph's word list is built again too, as after the document was opened.
    for (int32_t i = 0; i < doc->ParCount(); ++i) doc->Par(i).ClearFlags(pfWordListValid);
    const TWordFrequencyTable* table = WordFrequencies(*doc, {});
    entries = table ? table->items.size() : 0;
  }
  state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_BuildFrequencyTable)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RepetitionSearchToTheEnd(benchmark::State& state) {
  TDoc* doc = Document();
  if (!doc) return state.SkipWithError("the long document did not load");
  (void)LoadOverusedWordsData(9);
  int64_t found = 0;
  for (auto _ : state) {
    found = 0;
    doc->caret = TextPosAt(0, 0);
    while (const std::optional<TRepetition> repetition =
               FindRepetition(*doc, TSearchDirection::Next, kDistance, 0, std::nullopt)) {
      doc->caret = TextPosAt(repetition->first.paragraph, repetition->first.first + repetition->first.length);
      ++found;
    }
  }
  state.counters["repetitions"] = static_cast<double>(found);
}
BENCHMARK(BM_RepetitionSearchToTheEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
