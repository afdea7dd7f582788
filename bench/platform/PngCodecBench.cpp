// Reading and writing a 4000 x 3000 photograph as PNG, in megabytes of 24-bit pixels per second;
// and the same for a 256-colour palette picture, the form of the program's own image strips.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "platform/PngCodec.h"

namespace {

// Times PNG encoding and decoding on two pictures of equal size, one with 24-bit pixels and one
// with 8-bit palette indices. Each is drawn on first use and then kept, so drawing stays out of
// the timed loops. Rates count unpacked pixel bytes, 36 MB a pass for the photograph and 12 MB for
// the drawing, whatever the size of the PNG.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
// Exactly the pixel count of the test pictures, 12,000,000, so it follows any change of the two
// sizes.
const platform::TDecodeLimits kLimits{uint64_t{kWidth} * kHeight};

// Smooth gradients with noise, as photographs have.
const platform::TBitmap& Photograph() {
  static const platform::TBitmap bitmap = [] {
    platform::TBitmap picture;
    if (!picture.SetSize(kWidth, kHeight, platform::TPixelFormat::Bits24)) std::abort();
    std::mt19937 random(7);
    for (int y = 0; y < kHeight; ++y) {
      uint8_t* row = picture.ScanLine(y);
      for (int x = 0; x < kWidth; ++x) {
        const int noise = static_cast<int>(random() % 24);
        // One noise value, 0 to 23, shifts all three channels of a pixel. The mask wraps instead
        // of clamping: at x = 3999 the gradient gives 254, and noise 23 makes 277, stored as 21.
        row[3 * x] = static_cast<uint8_t>((x * 255 / kWidth + noise) & 0xFF);
        row[3 * x + 1] = static_cast<uint8_t>((y * 255 / kHeight + noise) & 0xFF);
        row[3 * x + 2] = static_cast<uint8_t>(((x + y) * 127 / (kWidth + kHeight) + 64 + noise) & 0xFF);
      }
    }
    return picture;
  }();
  return bitmap;
}

// Flat areas of 256 colours, as drawn images have.
const platform::TBitmap& PaletteDrawing() {
  static const platform::TBitmap bitmap = [] {
    platform::TBitmap picture;
    if (!picture.SetSize(kWidth, kHeight, platform::TPixelFormat::Bits8)) std::abort();
    picture.Palette().resize(256);
    for (int i = 0; i < 256; ++i)
      picture.Palette()[static_cast<size_t>(i)] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2)};
    // Blocks of 24 x 24 pixels share an index, which grows by 1 per block across and 7 per block
    // down, modulo 256: pixel (48, 24) gets 2 + 7 = 9.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) picture.ScanLine(y)[x] = static_cast<uint8_t>((x / 24 + y / 24 * 7) & 0xFF);
    return picture;
  }();
  return bitmap;
}

void Decode(benchmark::State& state, const platform::TBitmap& source) {
  // Encoded once, outside the timed loop, so decoding reads what EncodePng wrote.
  const std::vector<uint8_t> png = platform::EncodePng(source);
  for (auto _ : state) {
    // A new bitmap for each pass keeps its setup within the measured time.
    platform::TBitmap bitmap;
    if (platform::DecodePng(png, kLimits, bitmap) != platform::TDecodeStatus::Ok) state.SkipWithError("not decoded");
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * source.BitsPerPixel() / 8);
  state.counters["file MB"] = static_cast<double>(png.size()) / 1e6;
}

void Encode(benchmark::State& state, const platform::TBitmap& source) {
  for (auto _ : state) benchmark::DoNotOptimize(platform::EncodePng(source));
  state.SetBytesProcessed(state.iterations() * int64_t{kWidth} * kHeight * source.BitsPerPixel() / 8);
}

void DecodePhotograph(benchmark::State& state) { Decode(state, Photograph()); }
void EncodePhotograph(benchmark::State& state) { Encode(state, Photograph()); }
void DecodePaletteDrawing(benchmark::State& state) { Decode(state, PaletteDrawing()); }
void EncodePaletteDrawing(benchmark::State& state) { Encode(state, PaletteDrawing()); }

BENCHMARK(DecodePhotograph)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodePhotograph)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodePaletteDrawing)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodePaletteDrawing)->Unit(benchmark::kMillisecond);

}  // namespace
