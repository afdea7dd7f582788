// Layout selects a shared font for every run of text and measures every character through it:
// both must answer from their caches.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/BenchApplication.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"

namespace {

// Runs of text switching among a few dozen formats, as a styled page does.
void BM_SelectFont(benchmark::State& state) {
  EnsureBenchApplication();
  TFontManager& fonts = FontManager();
  TCharProps props = DefaultCharProps();
  props[cpFont] = static_cast<int32_t>(fonts.FindOrAddFont(u"Liberation Serif", kAnsiCharset).Handle);
  for (int height = 10; height < 50; ++height) fonts.SelectFont(props, -height);
  int height = 10;
  for (auto _ : state) {
    benchmark::DoNotOptimize(&fonts.SelectFont(props, -height));
    height = height == 49 ? 10 : height + 1;
  }
}
BENCHMARK(BM_SelectFont);

void BM_GetCharWidth(benchmark::State& state) {
  EnsureBenchApplication();
  TFontManager& fonts = FontManager();
  TCharProps props = DefaultCharProps();
  TSharedFont& font = fonts.SelectFont(props, -16);
  const std::u16string text = u"Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich – „Ωμέγα“ ";
  for (auto _ : state) {
    int32_t width = 0;
    for (char16_t unit : text) width += font.GetCharWidth(unit);
    benchmark::DoNotOptimize(width);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_GetCharWidth);

}  // namespace
