// Loading and indexing the English thesaurus made from Debian's mythes-en-us, in MB per second of
// the file, and looking a word up with its suggestions.

#include <benchmark/benchmark.h>

#include "proofing/ThesData.h"
#include "tests/support/MythesThesaurus.h"

namespace {

const std::string& MythesBytes() {
  static const std::string bytes = testsupport::MythesThesaurusBytes();
  return bytes;
}

void BM_LoadAndIndexMythesThesaurus(benchmark::State& state) {
  if (MythesBytes().empty()) return state.SkipWithError("mythes-en-us is not installed (install-deps.sh --test-peers)");
  for (auto _ : state) benchmark::DoNotOptimize(TThesData::FromBytes(MythesBytes()).Count());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(MythesBytes().size()));
}
BENCHMARK(BM_LoadAndIndexMythesThesaurus)->Unit(benchmark::kMillisecond);

// What the dialog does on each typed letter: the exact entry and the headwords of three prefixes.
void BM_FindWithPrefixes(benchmark::State& state) {
  if (MythesBytes().empty()) return state.SkipWithError("mythes-en-us is not installed (install-deps.sh --test-peers)");
  const TThesData data = TThesData::FromBytes(MythesBytes());
  for (auto _ : state) {
    benchmark::DoNotOptimize(data.Find(u"Happy"));
    size_t found = 0;
    for (std::u16string_view prefix : {u"happx", u"happ", u"hap"}) data.ForEachWithPrefix(prefix, [&](size_t) { return ++found < 128; });
    benchmark::DoNotOptimize(found);
  }
}
BENCHMARK(BM_FindWithPrefixes)->Unit(benchmark::kMicrosecond);

}  // namespace
