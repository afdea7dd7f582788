// Word-completion candidates for three letters typed on page 500 of the long document of the
// shared generator (20,000 paragraphs), with Debian's en_US dictionary and a dictionary-word list
// of every word of the document: the prefix search, the scores and the nearby-use scan that
// alternates around the caret for up to 50 ms.

#include <benchmark/benchmark.h>

#include <climits>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/BenchApplication.h"
#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/ParTextPool.h"
#include "document/model/Paragraph.h"
#include "proofing/LanguageCodePage.h"
#include "proofing/SpellcheckManager.h"

namespace {

constexpr int kParagraphs = 20000;
constexpr int kEnglishUs = 1033;
const std::filesystem::path kDictionaryFolder = "/usr/share/hunspell";

// Every word of the document counted once per use; the most used word of six letters or more.
std::u16string CountDocumentWords(TDoc& doc, TSpellchecker& checker) {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(kEnglishUs);
  std::map<std::u16string, int> uses;
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const std::u16string_view text = GetParText(doc.Par(p)).Text();
    size_t i = 0;
    while (i < text.size()) {
      while (i < text.size() && IsNonWordChar(text[i])) ++i;
      const size_t first = i;
      while (i < text.size() && !IsNonWordChar(text[i])) ++i;
      if (i - first < 3) continue;
      const std::u16string word(text.substr(first, i - first));
      checker.CountDictionaryWord(page.Encode(word));
      ++uses[word];
    }
  }
  std::u16string best;
  int most = 0;
  for (const auto& [word, count] : uses)
    if (word.size() >= 6 && count > most) std::tie(best, most) = std::tie(word, count);
  return best;
}

void BM_CandidatesAfterThreeLettersOnPage500(benchmark::State& state) {
  EnsureBenchApplication();
  if (!std::filesystem::exists(kDictionaryFolder / "en_US.dic")) return state.SkipWithError("hunspell-en-us is not installed");
  const std::filesystem::path& file = LongRtfFile(kParagraphs);
  if (file.empty()) return state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
  TPageLayout layout;
  const std::unique_ptr<TDoc> doc = LoadWindowlessDocument(file, TDocFormat::Rtf, &layout);
  if (!doc) return state.SkipWithError("the generated file did not load");
  Paginate(*doc, 0, INT_MAX);
  int32_t target = 0;
  while (target < doc->ParCount() && doc->PageOfPar(target) < 500) ++target;
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvanta-bench-completion";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  TSpellcheckManager manager(folder, kDictionaryFolder);
  TSpellchecker* checker = manager.GetSpellchecker(kEnglishUs, true);
  if (!checker) return state.SkipWithError("the en_US checker did not open");
  const std::u16string word = CountDocumentWords(*doc, *checker);
  // A paragraph of its own on page 500 holding the word's first three letters, the caret after them.
  std::unique_ptr<TPar> typed = NewPar(*doc);
  typed->Format() = doc->Par(target).Format();
  typed->AppendToken(cpLanguage, kEnglishUs);
  typed->AppendText(u"The " + word.substr(0, 3));
  typed->AppendToken(ttSpecialChar, scParagraphMark);
  typed->RecountChars();
  NormalizeParContent(*typed);
  doc->InsertPar(target, std::move(typed));
  doc->caret = TextPosAt(target, 7);
  size_t candidates = 0;
  for (auto _ : state) {
    manager.FindWordCompletionSuggestions(*doc);
    candidates = manager.WordCompletion().Candidates().size();
  }
  state.counters["candidates"] = static_cast<double>(candidates);
  state.counters["list"] = static_cast<double>(checker->WordCompletion().DictionaryWords().Size());
  state.counters["paragraph"] = target;
}
BENCHMARK(BM_CandidatesAfterThreeLettersOnPage500)->Unit(benchmark::kMillisecond);

}  // namespace
