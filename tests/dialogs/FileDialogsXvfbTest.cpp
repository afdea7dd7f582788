// On a real X server: both password dialogs, Batch Conversion and both steps of installing a
// copy are shown and photographed; the pictures are kept with the test artifacts.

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

TEST(FileDialogsXvfb, EachDialogIsShownAndPhotographed) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const std::filesystem::path folder = testsupport::TempDir() / "xvfb-file-dialogs";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "run.sh";
  testsupport::WriteXvfbScript(script, "#!/bin/sh\nexec \"$1\" \"$2\"\n");
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(
      script, QProcessEnvironment::systemEnvironment(),
      {QStringLiteral(CORVANTA_FILE_DIALOG_SHOTS), QString::fromStdString(folder.string())}, "800x600x24", 60000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  EXPECT_TRUE(std::filesystem::exists(folder / "done")) << run.errors;
  for (const char* name : {"password-opening", "password-saving", "batch-conversion", "install-portable",
                           "install-destination"}) {
    const std::filesystem::path shot = folder / (std::string(name) + ".png");
    ASSERT_TRUE(std::filesystem::exists(shot)) << name;
    EXPECT_TRUE(ShowsWidgets(QImage(QString::fromStdString(shot.string())))) << name;
    std::error_code error;
    std::filesystem::copy_file(shot, testsupport::ArtifactDir() / (std::string("file-dialog-") + name + ".png"),
                               std::filesystem::copy_options::overwrite_existing, error);
  }
}

}  // namespace
