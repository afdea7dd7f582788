// Saving a generated 10 MB document as RTF, into memory and into a file; throughput in bytes
// per second of RTF written.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "bench/BenchApplication.h"
#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/WriterFrame.h"

namespace {

// Builds one large document in memory and writes it repeatedly through WriteDocument, into a
// TMemory in one benchmark and into a temporary file in the other. Both take the same document
// from Document(), so whichever runs first builds it, before its timed loop starts. The output
// size is read once after the loop and multiplied by the iterations.
constexpr int32_t kTargetBytes = 10 * 1024 * 1024;

// Paragraphs of words, some bold or italic, some with accented or Cyrillic words, until the
// text reaches about 10 MB.
std::unique_ptr<TDoc> GeneratedDocument() {
  static const char16_t* kWords[] = {u"writer", u"paragraph", u"the", u"of", u"caf\u00e9", u"\u0434\u043e\u043c",
                                     u"format", u"a", u"buffer", u"save", u"rich", u"text", u"and", u"file"};
  // The fixed seed and plain remainders, with no library distribution, give the same document in
  // every run.
  std::mt19937 random(7);
  auto doc = CreateWindowlessDocument();
  while (doc->ParCount() > 0) doc->RemovePar(0);
  int32_t bytes = 0;
  // The size is checked only between paragraphs, so the last one may overshoot by up to 1,990
  // characters: 199 words of "paragraph" and its space.
  for (int32_t p = 0; bytes < kTargetBytes; ++p) {
    std::unique_ptr<TPar> par = NewPar(*doc);
    par->Format() = DefaultParFormat();
    const int words = 20 + static_cast<int>(random() % 180);
    for (int w = 0; w < words; ++w) {
      const bool bold = random() % 17 == 0;
      if (bold) par->AppendToken(cpBold, 1);
      std::u16string word = kWords[random() % std::size(kWords)];
      word += u' ';
      par->AppendText(word);
      if (bold) par->AppendToken(cpBold, 0);
      // Counts UTF-16 units of text, trailing space included; bold tokens and paragraph marks add
      // nothing.
      bytes += static_cast<int32_t>(word.size());
    }
    par->AppendToken(ttSpecialChar, scParagraphMark);
    doc->InsertPar(p, std::move(par), TStory::Main);
  }
  doc->Flags().Set(TDocFlag::SectionRangesStale);
  return doc;
}

// The application is ensured before the static document is first built; later calls return that
// same document.
TDoc& Document() {
  EnsureBenchApplication();
  static std::unique_ptr<TDoc> doc = GeneratedDocument();
  return *doc;
}

void BM_SaveRtfIntoMemory(benchmark::State& state) {
  TDoc& doc = Document();
  TMemory target;
  TDocSavingOptions options;
  options.target = &target;
  for (auto _ : state) {
    if (!WriteDocument(doc, options).Ok()) state.SkipWithError("write failed");
    benchmark::DoNotOptimize(target.Data());
  }
  state.SetBytesProcessed(state.iterations() * target.Length());
}
BENCHMARK(BM_SaveRtfIntoMemory)->Unit(benchmark::kMillisecond);

void BM_SaveRtfToFile(benchmark::State& state) {
  TDoc& doc = Document();
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "corvanta-rtf-bench.rtf";
  TDocSavingOptions options;
  options.fileName = path;
  options.flags = sfCopy;
  for (auto _ : state)
    if (!WriteDocument(doc, options).Ok()) state.SkipWithError("write failed");
  // The size has to be read before the file is removed below.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveRtfToFile)->Unit(benchmark::kMillisecond);

}  // namespace
