/*
 * Loads the generated RTF document once, before the timed loop, then writes that same document to
 * one temporary path over and over, so loading stays out of the figure. A missing generator, a
 * failed load or a failed save ends the benchmark with an error message instead of a result.
 */
#pragma once
// Saving the generated long document to a file in one format each iteration: throughput in MB/s
// of the file written.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/LongFileLoad.h"
#include "bench/LongRtfFile.h"
#include "document/model/Document.h"
#include "formats/WriterFrame.h"

inline void SaveLongDocumentEachIteration(benchmark::State& state, int paragraphs, TDocFormat format,
                                          const std::string& extension) {
  const std::filesystem::path& rtf = LongRtfFile(paragraphs);
  if (rtf.empty()) {
    state.SkipWithError("the generator ../shared/bench/make-long-rtf.py is not there");
    return;
  }
  const std::unique_ptr<TDoc> doc = LoadWindowlessDocument(rtf, TDocFormat::Rtf);
  if (!doc) {
    state.SkipWithError("the generated document did not load");
    return;
  }
  const std::filesystem::path out = std::filesystem::temp_directory_path() / ("corvanta-bench-save" + extension);
  TDocSavingOptions options;
  options.fileName = out;
  options.format = format;
  options.flags = sfCopy;
  for (auto _ : state) {
    if (!WriteDocument(*doc, options).Ok()) {
      state.SkipWithError("the document could not be saved");
      return;
    }
  }
  // The size comes from the file the last iteration left and stands for every iteration. It has to
  // be read before the remove below, as file_size throws for a missing path.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(out)));
  std::filesystem::remove(out);
}
