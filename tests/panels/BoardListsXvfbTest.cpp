// On a real X server: the Bookmarks and index-entry dialogs and the Bookmarks, Index, Lists and
// Format Palette pages over a small document are shown and photographed; the pictures are kept
// with the test artifacts.

#include <QImage>
#include <QProcessEnvironment>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace {

// Whether the picture shows more than a flat area: widgets drew into it.
bool ShowsWidgets(const QImage& shot) {
  if (shot.isNull()) return false;
  const QRgb first = shot.pixel(shot.width() / 2, shot.height() / 2);
  int differing = 0;
  for (int y = 0; y < shot.height(); y += 5)
    for (int x = 0; x < shot.width(); x += 5) differing += shot.pixel(x, y) != first;
  return differing > 20;
}

TEST(BoardListsXvfb, TheDialogsAndPagesAreShownAndPhotographed) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const std::filesystem::path folder = testsupport::TempDir() / "xvfb-board-lists";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "run.sh";
  testsupport::WriteXvfbScript(script, "#!/bin/sh\nexec \"$1\" \"$2\"\n");
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(
      script, QProcessEnvironment::systemEnvironment(),
      {QStringLiteral(CORVANTA_BOARD_LIST_SHOTS), QString::fromStdString(folder.string())}, "800x600x24", 60000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  EXPECT_TRUE(std::filesystem::exists(folder / "done")) << run.errors;
  for (const char* name : {"bookmarks-dialog", "index-entry-dialog", "bookmarks-page", "index-page", "lists-page",
                           "format-palette-page"}) {
    const std::filesystem::path shot = folder / (std::string(name) + ".png");
    ASSERT_TRUE(std::filesystem::exists(shot)) << name;
    EXPECT_TRUE(ShowsWidgets(QImage(QString::fromStdString(shot.string())))) << name;
    std::error_code error;
    std::filesystem::copy_file(shot, testsupport::ArtifactDir() / (std::string("board-list-") + name + ".png"),
                               std::filesystem::copy_options::overwrite_existing, error);
  }
}

}  // namespace
