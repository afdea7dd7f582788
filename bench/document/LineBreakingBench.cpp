// Breaking a generated 2,000-paragraph document into lines at page width, and the pass that turns
// the lines' layout positions into screen widths at 100 % and 150 %.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchApplication.h"
#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/ParLines.h"
#include "document/layout/ScreenPositions.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/ParTextPool.h"
#include "document/model/Paragraph.h"

namespace {

constexpr int32_t kParagraphs = 2000;
constexpr int32_t kPageTextWidth = 9360;  // twips: US Letter less one-inch margins

// Paragraphs of 20 to 200 words, some words bold, some paragraphs justified or with a tab.
std::unique_ptr<TDoc> GeneratedDocument() {
  static const char16_t* kWords[] = {u"layout", u"line", u"paragraph", u"the", u"of", u"measures", u"character",
                                     u"a", u"width", u"zoom", u"pixel", u"justified", u"break", u"and", u"screen"};
  auto doc = std::make_unique<TDoc>();
  std::mt19937 random(7);
  for (int32_t p = 0; p < kParagraphs; ++p) {
    if (p > 0) doc->InsertPar(p, NewPar(*doc));
    TPar& par = doc->Par(p);
    if (p % 3 == 0) SetParProp(par.Format(), ppAlignment, 3);
    if (p % 7 == 0) par.AppendToken(ttSpecialChar, scTab);
    const int32_t words = 20 + static_cast<int32_t>(random() % 181);
    for (int32_t w = 0; w < words; ++w) {
      const bool bold = random() % 10 == 0;
      if (bold) par.AppendToken(cpBold, 1);
      par.AppendText(kWords[random() % std::size(kWords)]);
      if (bold) par.AppendToken(cpBold, 0);
      par.AppendText(u" ");
    }
    par.AppendToken(ttSpecialChar, scParagraphMark);
    NormalizeParContent(par);
  }
  return doc;
}

void BM_BreakDocumentIntoLines(benchmark::State& state) {
  EnsureBenchApplication();
  std::unique_ptr<TDoc> doc = GeneratedDocument();
  int64_t lines = 0;
  for (auto _ : state) {
    lines = 0;
    for (int32_t p = 0; p < doc->ParCount(); ++p) {
      RebuildParLines(doc->Par(p), TFormatNow::Yes, kPageTextWidth);
      lines += static_cast<int64_t>(doc->Par(p).Lines().size());
    }
  }
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_BreakDocumentIntoLines)->Unit(benchmark::kMillisecond);

// Every line's screen widths at the zoom, from a document broken once.
void BM_ScreenWidths(benchmark::State& state) {
  EnsureBenchApplication();
  std::unique_ptr<TDoc> doc = GeneratedDocument();
  for (int32_t p = 0; p < doc->ParCount(); ++p) RebuildParLines(doc->Par(p), TFormatNow::Yes, kPageTextWidth);
  doc->View().SetZoom(static_cast<int32_t>(state.range(0)));
  TLayoutContext& context = LayoutContextOf(*doc);
  for (auto _ : state) {
    for (int32_t p = 0; p < doc->ParCount(); ++p) {
      TPar& par = doc->Par(p);
      PinParText(par);  // as painting does around a paragraph's lines
      for (TLine* line : par.Lines()) line->Flags &= ~uint32_t{lfScreenWidthsValid};
      for (TLine* line : par.Lines()) ComputeLineScreenPositions(context, *line);
      UnpinParText();
    }
  }
}
BENCHMARK(BM_ScreenWidths)->Arg(100)->Arg(150)->Unit(benchmark::kMillisecond);

}  // namespace
