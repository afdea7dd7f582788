// Paginating a document of one long paragraph: the cost of a page must stay that of its lines,
// so 5 MB take about five times as long as 1 MB.

#include <benchmark/benchmark.h>

#include <climits>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchApplication.h"
#include "base/ContentToken.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"

namespace {

std::unique_ptr<TDoc> OneParagraphDocument(TPageLayout& layout, size_t bytes) {
  static const char16_t* kWords[] = {u"pages", u"column", u"section", u"the", u"of", u"header", u"footer",
                                     u"a", u"box", u"table", u"note", u"balanced", u"break", u"and", u"shape"};
  std::mt19937 random(7);
  std::u16string text;
  // The paragraph holds UTF-16 text: bytes / 2 characters.
  while (text.size() * 2 < bytes) text += std::u16string(kWords[random() % std::size(kWords)]) + u" ";
  auto doc = std::make_unique<TDoc>(&layout);
  TPar& par = doc->Par(0);
  par.EditContent().Assign(TMemory());
  par.AppendText(text);
  par.AppendToken(ttSpecialChar, scParagraphMark);
  par.RecountChars();
  NormalizeParContent(par);
  return doc;
}

void BM_PaginateOneLongParagraph(benchmark::State& state) {
  EnsureBenchApplication();
  TPageLayout layout;
  std::unique_ptr<TDoc> doc = OneParagraphDocument(layout, static_cast<size_t>(state.range(0)) << 20);
  for (auto _ : state) {
    doc->InvalidateParLayout(0);
    Paginate(*doc, 0, INT_MAX);
  }
  state.counters["pages"] = static_cast<double>(doc->Pages().size());
}
BENCHMARK(BM_PaginateOneLongParagraph)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
