// Tracing the automatic wrap outline of a 4000 x 3000 picture: a figure in the middle of a white
// page (the contour creeps a long way), and a picture without white (it stays the rectangle).

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "document/model/WrapOutline.h"

namespace {

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

platform::TBitmap Picture(bool figureOnWhite) {
  platform::TBitmap picture;
  if (!picture.SetSize(kWidth, kHeight, platform::TPixelFormat::Bits24)) std::abort();
  picture.Fill(figureOnWhite ? 0xFFFFFF : 0x406080);
  if (!figureOnWhite) return picture;
  // An ellipse with a notch, in the middle.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double dx = (x - kWidth / 2) / 1200.0;
      const double dy = (y - kHeight / 2) / 900.0;
      if (dx * dx + dy * dy <= 1 && !(x > kWidth / 2 && std::abs(y - kHeight / 2) < 150)) picture.SetPixelColor(x, y, 0x202020);
    }
  }
  return picture;
}

void TraceFigureOnWhite(benchmark::State& state) {
  const platform::TBitmap picture = Picture(true);
  for (auto _ : state) benchmark::DoNotOptimize(TraceWrapOutline(picture));
}
BENCHMARK(TraceFigureOnWhite)->Unit(benchmark::kMillisecond);

void TracePictureWithoutWhite(benchmark::State& state) {
  const platform::TBitmap picture = Picture(false);
  for (auto _ : state) benchmark::DoNotOptimize(TraceWrapOutline(picture));
}
BENCHMARK(TracePictureWithoutWhite)->Unit(benchmark::kMillisecond);

}  // namespace
