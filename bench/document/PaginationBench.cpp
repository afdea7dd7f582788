// Paginating a generated 1,000-page document, and laying the pages out again from the page before
// page 500 after a character was typed there; the heap the pages and lines of the long document
// of the shared generator hold once it is paginated.

#include <benchmark/benchmark.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchApplication.h"
#include "bench/HeapBytes.h"
#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"

namespace {

constexpr int32_t kParagraphs = 7500;  // about 1,000 Letter pages of 12-point text

std::u16string ParagraphText(std::mt19937& random) {
  static const char16_t* kWords[] = {u"pages", u"column", u"section", u"the", u"of", u"header", u"footer",
                                     u"a", u"box", u"table", u"note", u"balanced", u"break", u"and", u"shape"};
  std::u16string text;
  const int32_t words = 60 + static_cast<int32_t>(random() % 80);
  for (int32_t w = 0; w < words; ++w) text += std::u16string(kWords[random() % std::size(kWords)]) + u" ";
  return text;
}

void SetText(TPar& par, const std::u16string& text) {
  par.EditContent().Assign(TMemory());
  par.AppendText(text);
  par.AppendToken(ttSpecialChar, scParagraphMark);
  par.RecountChars();
  NormalizeParContent(par);
}

std::unique_ptr<TDoc> GeneratedDocument(TPageLayout& layout) {
  auto doc = std::make_unique<TDoc>(&layout);
  std::mt19937 random(11);
  for (int32_t p = 0; p < kParagraphs; ++p) {
    if (p > 0) doc->InsertPar(p, NewPar(*doc));
    SetText(doc->Par(p), ParagraphText(random));
  }
  return doc;
}

void BM_PaginateThousandPages(benchmark::State& state) {
  EnsureBenchApplication();
  TPageLayout layout;
  std::unique_ptr<TDoc> doc = GeneratedDocument(layout);
  for (auto _ : state) Paginate(*doc, 0, INT_MAX);
  state.counters["pages"] = static_cast<double>(doc->Pages().size());
}
BENCHMARK(BM_PaginateThousandPages)->Unit(benchmark::kMillisecond);

// A character typed into the first paragraph of page 500, then pagination from the page the edit
// recorded up to the end.
void BM_RepaginateAfterTypingOnPage500(benchmark::State& state) {
  EnsureBenchApplication();
  TPageLayout layout;
  std::unique_ptr<TDoc> doc = GeneratedDocument(layout);
  Paginate(*doc, 0, INT_MAX);
  int32_t target = 0;
  while (target < doc->ParCount() && doc->PageOfPar(target) < 500) ++target;
  std::u16string text;
  doc->Par(target).BuildText(text);
  text.pop_back();  // the paragraph mark
  bool typed = false;
  for (auto _ : state) {
    typed = !typed;
    SetText(doc->Par(target), typed ? u"x" + text : text);
    doc->PostActions().Reset();
    doc->InvalidateParLayout(target);
    const int32_t from = doc->PostActions().firstPageToRepaginate;
    Paginate(*doc, from == kNoPage ? static_cast<int32_t>(doc->Pages().size()) : from, INT_MAX);
  }
  state.counters["pages"] = static_cast<double>(doc->Pages().size());
}
BENCHMARK(BM_RepaginateAfterTypingOnPage500)->Unit(benchmark::kMillisecond);

// The heap pagination adds to the loaded long document (line records and their positions, page
// boxes), per page and per line; each iteration loads the document again outside the timing.
void BM_PaginationMemoryPerPage(benchmark::State& state) {
  EnsureBenchApplication();
  const std::filesystem::path& file = LongRtfFile(20000);
  if (file.empty()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return;
  }
  TPageLayout layout;
  int64_t added = 0;
  size_t pages = 0;
  size_t lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TDoc> doc = LoadWindowlessDocument(file, TDocFormat::Rtf, &layout);
    if (!doc) {
      state.SkipWithError("the generated file did not load");
      return;
    }
    // Pools filled by an earlier iteration would hide what pagination allocates.
    layout.TrimPools();
    const int64_t before = HeapBytesInUse();
    state.ResumeTiming();
    Paginate(*doc, 0, INT_MAX);
    state.PauseTiming();
    added = HeapBytesInUse() - before;
    pages = doc->Pages().size();
    lines = 0;
    for (int32_t p = 0; p < doc->ParCount(); ++p) lines += doc->Par(p).Lines().size();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["MB"] = static_cast<double>(added) / (1 << 20);
  state.counters["bytes_per_page"] = pages ? static_cast<double>(added) / static_cast<double>(pages) : 0;
  state.counters["bytes_per_line"] = lines ? static_cast<double>(added) / static_cast<double>(lines) : 0;
}
BENCHMARK(BM_PaginationMemoryPerPage)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
