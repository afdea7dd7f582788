// On a real X server: the Options dialog on every page and the smaller option dialogs are shown
// and photographed; the pictures are kept with the test artifacts.

#include <QImage>
#include <QProcessEnvironment>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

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

TEST(OptionsDialogsXvfb, EveryOptionsPageAndSmallerDialogIsShownAndPhotographed) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const std::filesystem::path folder = testsupport::TempDir() / "xvfb-options-dialogs";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "run.sh";
  testsupport::WriteXvfbScript(script, "#!/bin/sh\nexec \"$1\" \"$2\"\n");
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(
      script, QProcessEnvironment::systemEnvironment(),
      {QStringLiteral(CORVANTA_OPTIONS_DIALOG_SHOTS), QString::fromStdString(folder.string())}, "1024x768x24", 90000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  EXPECT_TRUE(std::filesystem::exists(folder / "done")) << run.errors;
  std::vector<std::string> names;
  for (int page = 0; page < 8; ++page) names.push_back("options-" + std::to_string(page));
  for (const char* name : {"font-sizes", "optional-messages", "plain-text", "default-zoom"}) names.emplace_back(name);
  for (const std::string& name : names) {
    const std::filesystem::path shot = folder / (name + ".png");
    ASSERT_TRUE(std::filesystem::exists(shot)) << name;
    EXPECT_TRUE(ShowsWidgets(QImage(QString::fromStdString(shot.string())))) << name;
    std::error_code error;
    std::filesystem::copy_file(shot, testsupport::ArtifactDir() / ("options-dialog-" + name + ".png"),
                               std::filesystem::copy_options::overwrite_existing, error);
  }
}

}  // namespace
