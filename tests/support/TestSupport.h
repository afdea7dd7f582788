#pragma once
// What every test binary gets: a Qt application object on the offscreen platform, a private
// temporary folder (also the process's HOME, TMPDIR and XDG folders) and the fixture folders.

#include <filesystem>

namespace testsupport {

// The private temporary folder of this test process; removed when the process ends.
const std::filesystem::path& TempDir();
// tests/data/ of the source tree.
std::filesystem::path DataDir();
// fuzz/regressions/ of the source tree: inputs that once made a reader fail, one folder per
// fuzz target.
std::filesystem::path FuzzRegressionsDir();
// The shared corpus of documents written by other programs ($CORVANTA_CORPUS_DIR when set); may
// not exist.
std::filesystem::path CorpusDir();

}  // namespace testsupport
