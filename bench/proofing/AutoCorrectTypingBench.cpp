// AutoCorrect as you type at every word end of the paragraphs of the shared generator's text, as
// plain paragraphs, with the English lists loaded, in words per second. Each paragraph's word ends
// are served from the last to the first, so that a correction never moves one still to come.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/TextRange.h"
#include "document/ops/OperationMethods.h"
#include "document/ops/TextOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "proofing/AutoCorrectTyping.h"
#include "proofing/AutocorrectManager.h"

namespace {

constexpr int kSourceParagraphs = 200;

// The generated document's paragraphs as plain text, each ending in a space; empty ones left out.
std::vector<std::u16string> ParagraphTexts() {
  std::vector<std::u16string> texts;
  const std::filesystem::path& file = LongRtfFile(kSourceParagraphs);
  if (file.empty()) return texts;
  const std::unique_ptr<TDoc> source = LoadWindowlessDocument(file, TDocFormat::Rtf);
  if (!source) return texts;
  std::u16string par;
  for (int32_t i = 0; i < source->ParCount(); ++i) {
    source->Par(i).BuildText(par);
    std::u16string text;
    for (char16_t unit : par)
      if (unit >= u' ') text.push_back(unit);  // marks, tabs and objects left out
    if (text.find(u' ') == std::u16string::npos) continue;
    if (text.back() != u' ') text.push_back(u' ');
    texts.push_back(std::move(text));
  }
  return texts;
}

void BM_AutoCorrectAtEveryWordEnd(benchmark::State& state) {
  const std::vector<std::u16string> texts = ParagraphTexts();
  if (texts.empty()) {
    state.SkipWithError("the generator is not there to make the document");
    return;
  }
  InstallOperationMethods();
  InstallAutoCorrectMethods();
  AutocorrectManager().GetLangOptions(1033);
  std::u16string whole;
  for (const std::u16string& text : texts) whole += text + u"\r";
  whole.pop_back();
  int64_t words = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
    doc->caret = TextPosAt(0, 0);
    PerformOperation(*doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = whole});
    state.ResumeTiming();
    for (int32_t par = 0; par < static_cast<int32_t>(texts.size()); ++par) {
      const std::u16string& text = texts[static_cast<size_t>(par)];
      for (size_t i = text.size(); i-- > 0;) {
        if (text[i] != u' ') continue;
        const TTextPos at = TextPosAt(par, static_cast<int32_t>(i) + 1);
        doc->caret = at;
        AutoCorrectTypedChar(*doc, u' ', at);
        ++words;
      }
    }
  }
  state.counters["words/s"] = benchmark::Counter(static_cast<double>(words), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_AutoCorrectAtEveryWordEnd)->Unit(benchmark::kMillisecond);
