#pragma once
// Loading a generated document from disk through the program's loader, a new document each
// iteration: throughput in MB/s. Skips where the document could not be made.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"

inline void LoadFileEachIteration(benchmark::State& state, const std::filesystem::path& file, TDocFormat format) {
  if (file.empty()) {
    state.SkipWithError("the generator or LibreOffice (soffice) is not there to make the document");
    return;
  }
  InstallDocumentLoader();
  platform::TScriptedPrompts noAnswers;
  for (auto _ : state) {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options;
    options.fileName = file;
    options.format = format;
    if (!doc->Load(options)) {
      state.SkipWithError("the generated document did not load");
      return;
    }
    benchmark::DoNotOptimize(doc->ParCount());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file)));
}
