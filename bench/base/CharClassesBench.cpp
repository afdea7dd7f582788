// The word test runs for every character that word, sentence and link searches pass over; the
// working tab table is built for every paragraph laid out.

#include <benchmark/benchmark.h>

#include <string>

#include "base/CharClasses.h"
#include "base/TabTable.h"

namespace {

std::u16string SampleText() {
  std::u16string text;
  const std::u16string words = u"Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich. ";
  while (text.size() < 100000) text += words;
  return text;
}

void BM_IsNonWordChar(benchmark::State& state) {
  const std::u16string text = SampleText();
  for (auto _ : state) {
    int separators = 0;
    for (char16_t unit : text) separators += IsNonWordChar(unit) ? 1 : 0;
    benchmark::DoNotOptimize(separators);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_IsNonWordChar);

// Each round alternates between two paragraphs, so the table is built every time.
void BM_PrepareTabs(benchmark::State& state) {
  TTabManager manager;
  TTabTable own;
  own.AddTabStop(2000, TTabAlign::Right, TTabLeader::Dots);
  TParFormat withStops;
  SetParProp(withStops, ppTabTable, manager.InternTable(own));
  const TParFormat withoutStops;
  for (auto _ : state) {
    manager.PrepareTabs(720, withStops);
    manager.PrepareTabs(720, withoutStops);
    benchmark::DoNotOptimize(manager.WorkTable().Count());
  }
}
BENCHMARK(BM_PrepareTabs);

}  // namespace
