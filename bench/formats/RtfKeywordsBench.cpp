#include "formats/rtf/RtfKeywords.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Every word of the table scanned and looked up, as a reader meets them.
void BM_RtfKeywordLookup(benchmark::State& state) {
  std::string words;
  for (int k = 0; k < kRtfKeywordCount; ++k) words += std::string(RtfKeywordName(k)) + "12 ";
  const auto* begin = reinterpret_cast<const uint8_t*>(words.data());
  const auto* end = begin + words.size();
  for (auto _ : state) {
    int found = 0;
    TRtfToken token;
    for (const uint8_t* p = begin; p < end; p += token.length) {
      ScanRtfControlWord(p, end, token);
      found += LookupRtfKeyword(token) >= 0;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kRtfKeywordCount);
}
BENCHMARK(BM_RtfKeywordLookup);

}  // namespace
