// The settings file is read whole at every start: a large one has about 2,000 lines.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/IniFile.h"

namespace {

constexpr int kSections = 40;
constexpr int kValuesPerSection = 49;  // with the headers and blank lines about 2,000 lines

std::filesystem::path MakeSettingsFile() {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "corvanta-bench-settings.ini";
  // The UTF-8 byte order mark, so the reader has to get past it before the first section header.
  std::string text = "\xEF\xBB\xBF";
  for (int s = 0; s < kSections; ++s) {
    text += "[Section" + std::to_string(s) + "]\r\n";
    for (int v = 0; v < kValuesPerSection; ++v) {
      // The index within a section stays below 1000, so each number occurs once in the file:
      // Value48 of Section39 begins with 39048.
      text += "Value" + std::to_string(v) + "=" + std::to_string(s * 1000 + v) + " some text of a usual length\r\n";
    }
    text += "\r\n";
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
  return path;
}

void BM_ReadIniFile(benchmark::State& state) {
  const std::filesystem::path path = MakeSettingsFile();
  for (auto _ : state) {
    TIniFile ini(path, TIniFileMode::Read);
    // The last section and the last value written, which a reader that stopped early would not
    // find. Both names follow from kSections and kValuesPerSection and must change with them.
    ini.OpenSection("Section39");
    benchmark::DoNotOptimize(ini.ReadIntegerOrZero("Value48"));
  }
  // Items here are lines: 49 values, a header and a blank line make 51 for a section and 2,040 for
  // the file.
  state.SetItemsProcessed(state.iterations() * kSections * (kValuesPerSection + 2));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadIniFile)->Unit(benchmark::kMicrosecond);

void BM_ReadEveryValue(benchmark::State& state) {
  const std::filesystem::path path = MakeSettingsFile();
  // Opened once, outside the loop, unlike in BM_ReadIniFile: the loop times the lookups, together
  // with building the section and value names.
  TIniFile ini(path, TIniFileMode::Read);
  for (auto _ : state) {
    for (int s = 0; s < kSections; ++s) {
      ini.OpenSection("Section" + std::to_string(s));
      for (int v = 0; v < kValuesPerSection; ++v) benchmark::DoNotOptimize(ini.ReadString("Value" + std::to_string(v), ""));
    }
  }
  state.SetItemsProcessed(state.iterations() * kSections * kValuesPerSection);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadEveryValue)->Unit(benchmark::kMicrosecond);

}  // namespace
