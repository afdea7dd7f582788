// A whole background pass over the long document of the shared benchmark generator (20,000
// paragraphs) with Debian's en_US dictionary: slices of the background mode from the start of
// the text to its end, as timer 9 runs them after an edit restarted the check.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/SelectionQueries.h"
#include "formats/DocumentLoader.h"
#include "proofing/SpellcheckHooks.h"
#include "proofing/SpellcheckManager.h"

namespace {

constexpr int kParagraphs = 20000;
const std::filesystem::path kDictionaryFolder = "/usr/share/hunspell";

void BM_BackgroundPassOfLongDocument(benchmark::State& state) {
  if (!std::filesystem::exists(kDictionaryFolder / "en_US.dic")) return state.SkipWithError("hunspell-en-us is not installed");
  const std::filesystem::path& file = LongRtfFile(kParagraphs);
  if (file.empty()) return state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
  const std::unique_ptr<TDoc> doc = LoadWindowlessDocument(file, TDocFormat::Rtf);
  if (!doc) return state.SkipWithError("the generated file did not load");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvanta-bench-background";
  std::filesystem::create_directories(folder);
  TSpellcheckManager manager(folder, kDictionaryFolder);
  TSpellcheckHooks hooks(manager);
  TProofingHooks* previous = SetProofingHooks(&hooks);
  const TTextPos end = SearchRange(*doc).end;
  int64_t slices = 0;
  int64_t marks = 0;
  for (auto _ : state) {
    manager.ResetResults();
    doc->spellState.state = TSpellState::Running;
    doc->spellState.position = TextPosAt(0, 0);
    while (doc->spellState.position.paragraph <= end.paragraph) {
      marks += manager.CheckDocument(*doc, TCheckMode::Background);
      ++slices;
    }
  }
  SetProofingHooks(previous);
  const double iterations = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["timer ticks"] = static_cast<double>(slices) / iterations;
  state.counters["marks"] = static_cast<double>(marks) / iterations;
  state.counters["paragraphs"] = doc->ParCount();
}
BENCHMARK(BM_BackgroundPassOfLongDocument)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
