// The spelling check that painting runs over the lines it draws, at the end of one long paragraph
// (a text file without line breaks): what typing at the end of such a paragraph waits for before
// each repaint. Sizes of 1 MB and 5 MB show whether the cost grows with the paragraph.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/LongFileLoad.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionQueries.h"
#include "formats/DocumentLoader.h"
#include "proofing/SpellcheckHooks.h"
#include "proofing/SpellcheckManager.h"

namespace {

const std::filesystem::path kDictionaryFolder = "/usr/share/hunspell";
// About what one screen of lines holds.
constexpr int32_t kShownCharacters = 4000;

// A text file of one paragraph of about that many bytes, with a misspelling now and then.
std::filesystem::path LongParagraphFile(int64_t bytes) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("corvanta-bench-paragraph-" + std::to_string(bytes) + ".txt");
  if (std::filesystem::exists(file) && static_cast<int64_t>(std::filesystem::file_size(file)) >= bytes) return file;
  std::ofstream out(file, std::ios::binary);
  const std::string words[] = {"The ", "quick ", "brown ", "fox ", "jumps ", "over ", "the ", "lazy ", "dog, ", "and ", "teh "};
  int64_t written = 0;
  for (size_t i = 0; written < bytes; ++i) {
    const std::string& word = words[i % std::size(words)];
    out << word;
    written += static_cast<int64_t>(word.size());
  }
  return file;
}

void BM_CheckBeforePaintingAtTheEndOfALongParagraph(benchmark::State& state) {
  if (!std::filesystem::exists(kDictionaryFolder / "en_US.dic")) return state.SkipWithError("hunspell-en-us is not installed");
  const std::unique_ptr<TDoc> doc = LoadWindowlessDocument(LongParagraphFile(state.range(0)), TDocFormat::PlainText);
  if (!doc) return state.SkipWithError("the generated file did not load");
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvanta-bench-long-paragraph";
  std::filesystem::create_directories(folder);
  TSpellcheckManager manager(folder, kDictionaryFolder);
  TSpellcheckHooks hooks(manager);
  TProofingHooks* previous = SetProofingHooks(&hooks);
  int32_t longest = 0;
  for (int32_t p = 0; p < doc->ParCount(); ++p)
    if (doc->Par(p).CharCount() > doc->Par(longest).CharCount()) longest = p;
  const int32_t length = doc->Par(longest).CharCount();
  const TTextRange shown{TextPosAt(longest, std::max(0, length - kShownCharacters)), TextPosAt(longest, length)};
  int64_t marks = 0;
  for (auto _ : state) {
    manager.ResetResults();
    marks += manager.CheckDocument(*doc, TCheckMode::Range, &shown);
  }
  SetProofingHooks(previous);
  state.counters["paragraph characters"] = length;
  state.counters["marks"] = static_cast<double>(marks) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
BENCHMARK(BM_CheckBeforePaintingAtTheEndOfALongParagraph)
    ->Arg(1 << 20)
    ->Arg(5 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
