// Paragraph content is built from small pieces: text units with a 9-byte token now and then.

#include <benchmark/benchmark.h>

#include "base/ContentToken.h"
#include "base/Memory.h"
#include "platform/ByteOrder.h"

namespace {

constexpr int kCharacters = 1'000'000;
constexpr int kTokenEvery = 16;

void FillContent(TMemory& m) {
  for (int i = 0; i < kCharacters; ++i) {
    // The first character and every 16th after it get a token in front, 62,500 tokens in all.
    if (i % kTokenEvery == 0) AppendContentToken(m, cpBold, i & 1);
    // The letters run from a to z and are never zero, which BM_WalkTokens relies on to tell text
    // from tokens.
    m.AppendWord(static_cast<uint16_t>('a' + i % 26));
  }
}

void BM_AppendCharactersAndTokens(benchmark::State& state) {
  for (auto _ : state) {
    TMemory m;
    FillContent(m);
    benchmark::DoNotOptimize(m.Data());
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_AppendCharactersAndTokens)->Unit(benchmark::kMillisecond);

void BM_WalkTokens(benchmark::State& state) {
  TMemory m;
  FillContent(m);
  for (auto _ : state) {
    int64_t tokens = 0;
    const uint8_t* p = m.Data();
    for (int32_t offset = 0; offset < m.Length();) {
      // A zero unit is taken as the start of a token. After a 9-byte token the text goes on at an
      // odd offset, so units are read through the byte pointer and not as aligned words.
      if (platform::ReadU16LE(p + offset) == 0) {
        // The added 1 makes a token count even when its value is 0.
        tokens += ReadContentToken(p + offset).value + 1;
        offset += kTokenSize;
      } else {
        offset += 2;
      }
    }
    benchmark::DoNotOptimize(tokens);
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_WalkTokens)->Unit(benchmark::kMillisecond);

}  // namespace
