// Reducing the colours of a 4000 x 3000 photograph: the octree palette with error diffusion at
// 256 colours, the plain nearest-colour mapping at 16, and the census and exact palette form of a
// picture that has few colours.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>

#include "base/ColorReduction.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth gradients with noise, as photographs have.
const platform::TBitmap& Photograph() {
  // Built on the first call and kept, so both photograph benchmarks reduce the same picture. They
  // call this before their loops, which keeps the drawing out of the timing.
  static const platform::TBitmap bitmap = [] {
    platform::TBitmap picture;
    if (!picture.SetSize(kWidth, kHeight, platform::TPixelFormat::Bits24)) std::abort();
    // The fixed seed gives the same noise in every run, so that results can be compared.
    std::mt19937 random(7);
    for (int y = 0; y < kHeight; ++y) {
      uint8_t* row = picture.ScanLine(y);
      for (int x = 0; x < kWidth; ++x) {
        const int noise = static_cast<int>(random() % 24);
        // One noise value from 0 to 23 serves all three bytes of a pixel. The mask lets the sum
        // wrap: at x = 3999 the gradient is 254, and with noise 23 the sum 277 is stored as 21.
        row[3 * x] = static_cast<uint8_t>((x * 255 / kWidth + noise) & 0xFF);
        row[3 * x + 1] = static_cast<uint8_t>((y * 255 / kHeight + noise) & 0xFF);
        // This byte does not wrap: its largest sum is 126 + 64 + 23 = 213.
        row[3 * x + 2] = static_cast<uint8_t>(((x + y) * 127 / (kWidth + kHeight) + 64 + noise) & 0xFF);
      }
    }
    return picture;
  }();
  return bitmap;
}

void ReduceTo256Colours(benchmark::State& state) {
  const platform::TBitmap& photograph = Photograph();
  for (auto _ : state) benchmark::DoNotOptimize(ReduceBitmapColors(photograph, 7, false));
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(ReduceTo256Colours)->Unit(benchmark::kMillisecond);

void ReduceTo16Colours(benchmark::State& state) {
  const platform::TBitmap& photograph = Photograph();
  for (auto _ : state) benchmark::DoNotOptimize(ReduceBitmapColors(photograph, 3, false));
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(ReduceTo16Colours)->Unit(benchmark::kMillisecond);

void PaletteFormOfAFewColours(benchmark::State& state) {
  platform::TBitmap diagram;
  if (!diagram.SetSize(kWidth, kHeight, platform::TPixelFormat::Bits24)) std::abort();
  // Squares of 100 pixels take one of 12 greys. The largest factor, 11, gives 0xE7 in each byte,
  // so no byte carries into the next.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) diagram.SetPixelColor(x, y, ((x / 100 + y / 100) % 12) * 0x151515);
  for (auto _ : state) {
    // The conversion gets a new copy each round, so the diagram keeps its 24-bit form for the next
    // one. Whatever the copying costs is part of the measured time.
    platform::TBitmap copy = diagram;
    benchmark::DoNotOptimize(ConvertToPalettedBitmap(copy));
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(PaletteFormOfAFewColours)->Unit(benchmark::kMillisecond);

}  // namespace
