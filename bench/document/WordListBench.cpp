// The word list of the word statistics for one paragraph of prose: words of mixed length,
// sentences of about twelve words, so that every word starts up to 32 phrases.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "base/ContentToken.h"
#include "document/model/Document.h"
#include "document/model/ParWordList.h"
#include "document/model/Paragraph.h"

namespace {

std::unique_ptr<TPar> ProseParagraph(TDoc& doc, int32_t words) {
  std::unique_ptr<TPar> par = NewPar(doc);
  std::mt19937 random(7);
  std::u16string text;
  for (int32_t i = 0; i < words; ++i) {
    const int length = 2 + static_cast<int>(random() % 8);
    for (int k = 0; k < length; ++k) text.push_back(static_cast<char16_t>(u'a' + random() % 26));
    text += (i % 12 == 11) ? u". " : u" ";
  }
  par->AppendText(text);
  par->AppendToken(ttSpecialChar, scParagraphMark);
  NormalizeParContent(*par);
  return par;
}

void BM_BuildWordList(benchmark::State& state) {
  TDoc doc;
  std::unique_ptr<TPar> par = ProseParagraph(doc, static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    par->ClearFlags(pfWordListValid);
    benchmark::DoNotOptimize(BuildWordList(*par, 0).entries.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildWordList)->Arg(100)->Arg(2000);

}  // namespace
