// Searching the long document of the shared benchmark generator (20,000 paragraphs of formatted
// text, lists, tables and notes) from its start to its end: a literal word, and a wildcard
// pattern of capitalised words; and replacing a common word everywhere. Throughput in MB of
// paragraph text scanned per second.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "panels/FindOrReplaceAll.h"
#include "panels/FindReplaceState.h"
#include "panels/SearchEngine.h"

namespace {

constexpr int kParagraphs = 20000;

TDoc* LongDocument() { return SharedLongRtfDocument(kParagraphs); }

int64_t TextBytes(TDoc& doc) {
  int64_t bytes = 0;
  std::u16string text;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    doc.Par(i).BuildText(text);
    bytes += static_cast<int64_t>(text.size() * sizeof(char16_t));
  }
  return bytes;
}

// Finds every match from the start; the number found goes into the counters.
void SearchWholeDocument(benchmark::State& state, std::u16string_view pattern, TWildcards wildcards) {
  TDoc* doc = LongDocument();
  if (!doc) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return;
  }
  TToken root;
  TSearchPatternInput input;
  input.text = pattern;
  input.wildcards = wildcards;
  if (!CompileSearchPattern(root, input)) {
    state.SkipWithError("the pattern did not compile");
    return;
  }
  int64_t matches = 0;
  for (auto _ : state) {
    TSearchRequest request;
    request.doc = doc;
    request.root = &root;
    request.options.wildcards = wildcards == TWildcards::On;
    matches = 0;
    for (TSearchResult result = SearchRange(request); result.found; result = SearchRange(request)) {
      ++matches;
      request.start = result.complete.end;
    }
    benchmark::DoNotOptimize(matches);
  }
  state.counters["matches"] = static_cast<double>(matches);
  state.SetBytesProcessed(state.iterations() * TextBytes(*doc));
}

void BM_FindLiteralWord(benchmark::State& state) { SearchWholeDocument(state, u"footnote", TWildcards::Off); }
BENCHMARK(BM_FindLiteralWord)->Unit(benchmark::kMillisecond);

void BM_FindCapitalisedWords(benchmark::State& state) {
  SearchWholeDocument(state, u"<[A-Z][a-z]@>", TWildcards::On);
}
BENCHMARK(BM_FindCapitalisedWords)->Unit(benchmark::kMillisecond);

// Replace All of a common word by another of the same length over a fresh copy of the document;
// the number replaced goes into the counters.
void BM_ReplaceAllCommonWord(benchmark::State& state) {
  // A copy of its own: the searches above keep the generated file open.
  const std::filesystem::path& generated = LongRtfFile(kParagraphs);
  std::filesystem::path copy;
  if (!generated.empty()) {
    copy = std::filesystem::temp_directory_path() / "corvanta-bench-long-replace.rtf";
    std::filesystem::copy_file(generated, copy, std::filesystem::copy_options::overwrite_existing);
  }
  int64_t bytes = 0;
  int32_t replaced = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TDoc> doc = copy.empty() ? nullptr : LoadWindowlessDocument(copy, TDocFormat::Rtf);
    if (!doc) {
      state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
      return;
    }
    bytes += TextBytes(*doc);
    TFindReplaceState find;
    find.findText = u"which";
    find.replaceText = u"whose";
    find.options.wholeWords = true;
    state.ResumeTiming();
    benchmark::DoNotOptimize(FindOrReplaceAll(find, *doc, TAllAction::Replace, TQuiet::Yes, replaced));
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["replaced"] = static_cast<double>(replaced);
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_ReplaceAllCommonWord)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
