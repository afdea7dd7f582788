// A DOCX or EPUB of 50 MB: text parts and pictures zipped as a folder and read back entry by entry.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

#include "base/Zip.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTextFiles = 30;
constexpr int kPictureFiles = 20;
constexpr size_t kFileSize = 1 << 20;  // 50 files of 1 MiB

// The input folder, made once per run and removed at exit.
struct TZipInput {
  // The package folder, the archive and the extracted files all lie under root, so removing it
  // clears everything.
  fs::path root;
  fs::path folder;
  fs::path archive;
  // Uncompressed total, added up by Write; both benchmarks base their rate on it, whatever size
  // the archive has.
  uint64_t bytes = 0;

  TZipInput() {
    // mkdtemp replaces the X characters in place, so it needs a writable string, which afterwards
    // holds the real folder name. Each run gets its own folder.
    std::string pattern = (fs::temp_directory_path() / "zip-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    root = pattern;
    folder = root / "package";
    archive = root / "package.zip";
    std::mt19937 random(12345);
    const char* words[] = {"the ", "document ", "paragraph ", "style ", "of ", "and ", "table ", "<w:t>", "</w:t>"};
    for (int i = 0; i < kTextFiles; ++i) {
      // Whole words are added until the limit is reached, so a part can exceed 1 MiB by up to nine
      // bytes.
      std::string text;
      while (text.size() < kFileSize) text += words[random() % std::size(words)];
      Write(folder / "word" / ("part" + std::to_string(i) + ".xml"), text);
    }
    for (int i = 0; i < kPictureFiles; ++i) {
      std::string picture(kFileSize, '\0');
      // Random bytes hardly compress, much like the data of real JPEG and PNG files. The cast
      // keeps the low eight bits of each number.
      for (char& c : picture) c = static_cast<char>(random());
      Write(folder / "word" / "media" / ("image" + std::to_string(i) + (i % 2 ? ".png" : ".jpeg")), picture);
    }
  }
  ~TZipInput() {
    // With an error_code a failed removal is ignored; the overload without one would throw out of
    // the destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  void Write(const fs::path& path, const std::string& data) {
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the data is flushed before
    // the folder is zipped.
    std::ofstream(path, std::ios::binary) << data;
    bytes += data.size();
  }
};

TZipInput& Input() {
  // Made on the first call, which both benchmarks place before their loops, and destroyed at
  // normal program exit.
  static TZipInput input;
  return input;
}

void BM_ZipFolder(benchmark::State& state) {
  TZipInput& input = Input();
  for (auto _ : state) {
    TZipFolderOptions options;
    options.storePictures = true;
    ZipFolder(input.folder, input.archive, options);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.bytes));
}
BENCHMARK(BM_ZipFolder)->Unit(benchmark::kMillisecond);

void BM_UnzipAllEntries(benchmark::State& state) {
  TZipInput& input = Input();
  TZipFolderOptions options;
  options.storePictures = true;
  // Zips the folder itself, so that this benchmark also works when a filter leaves BM_ZipFolder
  // out.
  ZipFolder(input.folder, input.archive, options);
  const fs::path out = input.root / "out";
  for (auto _ : state) {
    const int fd = ::open(input.archive.c_str(), O_RDONLY | O_CLOEXEC);
    {
      // The inner block destroys zip before the descriptor it was given is closed.
      TUnpackedZip zip(fd, out.u16string() + u"/");
      for (const std::u16string& name : zip.Names())
        if (zip.ExtractEntry(name) != TZipExtractResult::Extracted) state.SkipWithError("extraction failed");
    }
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.bytes));
}
BENCHMARK(BM_UnzipAllEntries)->Unit(benchmark::kMillisecond);

}  // namespace
