// Loading a fixed lexicon of Debian's en_US stems and looking words up in it, in words per second.

#include <benchmark/benchmark.h>

#include "proofing/LanguageCodePage.h"
#include "proofing/LexiconLookup.h"
#include "proofing/SpellcheckLexicon.h"
#include "proofing/ZlxEncoder.h"
#include "tests/proofing/DebianEnglishStems.h"

namespace {

constexpr int kEnglishUs = 1033;

// Read on the first call and kept for the whole process, so both benchmarks work on the same
// stems. An empty list means that the dictionary is absent, and each benchmark tests for that
// before it asks for the image.
const std::vector<std::string>& Stems() {
  static const std::vector<std::string> stems = testsupport::DebianEnglishStems();
  return stems;
}

const std::vector<uint8_t>& EnglishImage() {
  static const std::vector<uint8_t> image = EncodeZlx(Stems(), kEnglishUs);
  return image;
}

void BM_DecodeEnglishLexicon(benchmark::State& state) {
  if (Stems().empty()) return state.SkipWithError("Debian's en_US dictionary is not installed (hunspell-en-us)");
  // Encodes the image here, ahead of the loop, so that the first iteration times decoding only.
  const std::vector<uint8_t>& image = EnglishImage();
  for (auto _ : state) benchmark::DoNotOptimize(TSpellcheckLexicon::ReadFixed(image, "en_US.zlx"));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Stems().size()));
}
BENCHMARK(BM_DecodeEnglishLexicon)->Unit(benchmark::kMillisecond);

// Every stem once as written and once in capitals, with the case required to fit.
void BM_LookUpEnglishWords(benchmark::State& state) {
  if (Stems().empty()) return state.SkipWithError("Debian's en_US dictionary is not installed (hunspell-en-us)");
  const auto lexicon = TSpellcheckLexicon::ReadFixed(EnglishImage(), "en_US.zlx");
  // The list holds a bare pointer, so the lexicon has to stay alive for as long as the lookups
  // run.
  const TLexiconList lexicons{lexicon.get()};
  std::vector<std::string> words;
  // Takes every seventh stem and adds two words for it: 15 stems would give those at 0, 7 and 14,
  // so six words. The item count below uses this list's size, not the number of stems.
  for (size_t i = 0; i < Stems().size(); i += 7) {
    words.push_back(Stems()[i]);
    words.push_back(lexicon->CodePage().ToUpper(Stems()[i]));
  }
  for (auto _ : state) {
    for (const std::string& word : words) {
      // Each word gets a new context, so no lookup starts from anything an earlier one left in it.
      TLookupContext context{.languageId = kEnglishUs, .caseRule = TCaseRule::MustFit};
      benchmark::DoNotOptimize(FindWithFallbacks(word, lexicons, context));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(words.size()));
}
BENCHMARK(BM_LookUpEnglishWords)->Unit(benchmark::kMillisecond);

}  // namespace
