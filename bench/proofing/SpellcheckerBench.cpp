// Checking every word of the long document of the shared benchmark generator (44,000
// paragraphs) with the en_US spell checker over Debian's Hunspell dictionary, in words per
// second, with the correct-word cache on (argument 1) and off (0): the words alone, and the
// document walked through the word finder as the background check walks it.

#include <benchmark/benchmark.h>

#include <QChar>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "proofing/LanguageCodePage.h"
#include "document/model/CaretAttributes.h"
#include "document/model/ParTextPool.h"
#include "proofing/LexiconPool.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/Spellchecker.h"
#include "proofing/WordFinder.h"

namespace {

constexpr int kParagraphs = 44000;
constexpr int kEnglishUs = 1033;
const std::filesystem::path kDictionary = "/usr/share/hunspell/en_US.dic";

// Letters with apostrophes inside them, as 8-bit words of the language's code page.
TDoc* Document() {
  // The load runs once, on the first call, and its result is kept even when it is null, so a
  // failed load is not tried again. Both benchmarks share this document.
  static const std::unique_ptr<TDoc> doc = [] {
    const std::filesystem::path& file = LongRtfFile(kParagraphs);
    return file.empty() ? nullptr : LoadWindowlessDocument(file, TDocFormat::Rtf);
  }();
  return doc.get();
}

// Splits the text of each paragraph into runs of letters and encodes them for the checker. It
// gives an empty list when the document did not load.
std::vector<std::string> DocumentWords() {
  std::vector<std::string> words;
  TDoc* doc = Document();
  if (!doc) return words;
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(kEnglishUs);
  std::u16string text;
  std::u16string word;
  for (int32_t i = 0; i < doc->ParCount(); ++i) {
    doc->Par(i).BuildText(text);
    // The added space closes a word that ends the paragraph. Without it that word would stay open
    // and run on into the next paragraph, because the buffer outlives the loop body.
    text.push_back(u' ');
    for (const char16_t unit : text) {
      // An apostrophe counts only once a word has begun, and those at its end are stripped when it
      // closes, so 'don't' in quotes gives don't. The first unit is therefore a letter, which
      // stops the stripping before the word is empty.
      if (QChar(unit).isLetter() || (unit == u'\'' && !word.empty())) {
        word.push_back(unit);
      } else if (!word.empty()) {
        while (word.back() == u'\'') word.pop_back();
        words.push_back(page.Encode(word));
        word.clear();
      }
    }
  }
  return words;
}

const std::vector<std::string>& Words() {
  static const std::vector<std::string> words = DocumentWords();
  return words;
}

// A folder with a ".csc" for the language over Debian's en_US dictionary.
std::filesystem::path MakeDictionaryFolder(int languageId) {
  // The folder is reused between runs, so everything put into it has to replace what an earlier
  // run left.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "corvanta-bench-spellcheck";
  std::filesystem::create_directories(folder);
  for (const char* extension : {".aff", ".dic"}) {
    std::filesystem::path source = kDictionary;
    source.replace_extension(extension);
    // Creating a symlink fails when the name is already taken, so the old link goes first. This
    // removes the link itself and not the dictionary it points to.
    std::filesystem::remove(folder / source.filename());
    std::filesystem::create_symlink(source, folder / source.filename());
  }
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before a checker opens it.
  std::ofstream(folder / "en_US.csc") << "[General]\nLanguage=" << languageId
                                      << "\nEngine=hunspell\n[Fixed Lexicons]\nCount=1\nLexicon1=en_US.dic\n";
  return folder;
}

void BM_CheckLongDocumentWords(benchmark::State& state) {
  if (!std::filesystem::exists(kDictionary)) return state.SkipWithError("hunspell-en-us is not installed");
  // This first call also builds the word list, which keeps loading and splitting out of the timed
  // loop.
  if (Words().empty()) return state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
  const std::filesystem::path folder = MakeDictionaryFolder(kEnglishUs);
  // Declared before the checker that uses it, so it is destroyed after it.
  TLexiconPool pool;
  TSpellchecker checker(folder / "en_US.csc", pool);
  if (!checker.Open()) return state.SkipWithError("the en_US spell checker does not open");
  const bool useCache = state.range(0) != 0;
  int64_t misspelt = 0;
  for (auto _ : state) {
    // Each pass starts with empty caches, so with the cache on, the time includes filling it, and
    // hits come only from words repeated within the pass.
    checker.ClearCaches();
    for (const std::string& word : Words())
      misspelt += checker.CheckWord(word, useCache, nullptr, checker.LanguageId()) != TWordVerdict::Correct;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Words().size()));
  state.counters["words"] = static_cast<double>(Words().size());
  // The total covers all iterations and is divided to give one pass; the lower bound of 1 keeps
  // the divisor from being zero.
  state.counters["misspelt"] = static_cast<double>(misspelt / std::max<int64_t>(state.iterations(), 1));
}
// The argument reaches the function as state.range(0): 1 turns the cache on and 0 turns it off.
BENCHMARK(BM_CheckLongDocumentWords)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FindAndCheckLongDocumentWords(benchmark::State& state) {
  if (!std::filesystem::exists(kDictionary)) return state.SkipWithError("hunspell-en-us is not installed");
  TDoc* doc = Document();
  if (!doc) return state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
  // The generated text carries no language: the checker takes the one its characters have.
  TSpellcheckManager manager(MakeDictionaryFolder(LanguageAt(*doc, 0, 0)), {});
  const bool useCache = state.range(0) != 0;
  int64_t words = 0;
  int64_t misspelt = 0;
  for (auto _ : state) {
    manager.ResetResults();
    for (int32_t par = 0; par < doc->ParCount(); ++par) {
      const auto length = static_cast<int32_t>(GetParText(doc->Par(par)).Text().size());
      for (int32_t character = 0; character < length;) {
        int language = 0;
        const TWordRange range = manager.FindWordToCheck(*doc, TextPosAt(par, character), language);
        // An empty range, or one that ends at or before the current character, would keep the loop
        // in place, so it moves on by one. At character 10, a range of 4 with length 5 ends at 9
        // and leads to 11, while a range of 12 with length 5 leads to 17.
        if (range.length == 0 || range.first + range.length <= character) {
          ++character;
          continue;
        }
        // Moves past the word before the tests below, so that their continue statements cannot
        // repeat it.
        character = range.first + range.length;
        if (range.excluded) continue;
        TSpellchecker* checker = manager.GetSpellchecker(language, true);
        // Words in a language without a checker are left out of the word count as well as the
        // misspelt count.
        if (!checker) continue;
        const std::string word = GetWordText(*doc, range, language);
        ++words;
        // The check in context runs only for a word that is misspelt by itself, and both verdicts
        // must agree before it is counted.
        if (checker->CheckWord(word, useCache, nullptr, checker->LanguageId()) == TWordVerdict::Misspelt &&
            checker->CheckWordInContext(*doc, range, language, nullptr, word) == TWordVerdict::Misspelt)
          ++misspelt;
      }
    }
  }
  const int64_t iterations = std::max<int64_t>(state.iterations(), 1);
  // This count already runs over all iterations, so it is not multiplied by them; the counters
  // below divide it to give one pass.
  state.SetItemsProcessed(words);
  state.counters["words"] = static_cast<double>(words / iterations);
  state.counters["misspelt"] = static_cast<double>(misspelt / iterations);
}
BENCHMARK(BM_FindAndCheckLongDocumentWords)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
