#pragma once
// Loading a generated document from disk through the program's loader: once, for benchmarks of
// what is done with it, or a new document each iteration for the throughput in MB/s and the heap
// the loaded document holds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

#include "bench/BenchApplication.h"
#include "bench/HeapBytes.h"
#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"

// The document of the file without a window, laid out by the layout when one is given; null when
// it does not load.
inline std::unique_ptr<TDoc> LoadWindowlessDocument(const std::filesystem::path& file, TDocFormat format,
                                                    TLayoutServices* layout = nullptr) {
  InstallDocumentLoader();
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument(layout);
  TDocOpeningOptions options;
  options.fileName = file;
  options.format = format;
  if (!doc->Load(options)) doc.reset();
  return doc;
}

// The generated long document of that many paragraphs, loaded once per run without a window;
// null when the generator cannot run or the file does not load.
inline TDoc* SharedLongRtfDocument(int paragraphs) {
  static std::map<int, std::unique_ptr<TDoc>> documents;
  auto [entry, added] = documents.try_emplace(paragraphs);
  if (added) {
    const std::filesystem::path& file = LongRtfFile(paragraphs);
    if (!file.empty()) entry->second = LoadWindowlessDocument(file, TDocFormat::Rtf);
  }
  return entry->second.get();
}

// A new copy of the generated long document for one benchmark; null, with the benchmark skipped
// saying why, when it cannot be made.
inline std::unique_ptr<TDoc> LoadLongRtfDocumentOrSkip(benchmark::State& state, int paragraphs) {
  EnsureBenchApplication();
  const std::filesystem::path& file = LongRtfFile(paragraphs);
  if (file.empty()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return nullptr;
  }
  std::unique_ptr<TDoc> doc = LoadWindowlessDocument(file, TDocFormat::Rtf);
  if (!doc) state.SkipWithError("the generated file did not load");
  return doc;
}

inline void LoadFileEachIteration(benchmark::State& state, const std::filesystem::path& file, TDocFormat format) {
  if (file.empty()) {
    state.SkipWithError("the generator or LibreOffice (soffice) is not there to make the document");
    return;
  }
  InstallDocumentLoader();
  platform::TScriptedPrompts noAnswers;
  int64_t heldBytes = 0;
  for (auto _ : state) {
    const int64_t before = HeapBytesInUse();
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options;
    options.fileName = file;
    options.format = format;
    if (!doc->Load(options)) {
      state.SkipWithError("the generated document did not load");
      return;
    }
    benchmark::DoNotOptimize(doc->ParCount());
    heldBytes = HeapBytesInUse() - before;
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
  state.counters["held_MB"] = static_cast<double>(heldBytes) / (1 << 20);
}
