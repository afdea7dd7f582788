#pragma once
// The screenshot tests of the dialogs: a helper program opens each dialog on a real X server and
// photographs it; every picture must show widgets, and all join the test artifacts.

#include <QImage>
#include <QProcessEnvironment>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace testsupport {

// Whether the picture shows more than a flat area: widgets drew into it.
inline bool ShowsWidgets(const QImage& shot) {
  if (shot.isNull()) return false;
  const QRgb first = shot.pixel(shot.width() / 2, shot.height() / 2);
  int differing = 0;
  for (int y = 0; y < shot.height(); y += 5)
    for (int x = 0; x < shot.width(); x += 5) differing += shot.pixel(x, y) != first;
  return differing > 20;
}

// Runs `program FOLDER` under Xvfb and checks FOLDER/<name>.png of each name and FOLDER/done;
// the pictures are kept as <artifactPrefix><name>.png. Skips, saying why, without Xvfb.
inline void ExpectDialogShots(const char* program, const std::string& folderName,
                              std::initializer_list<const char*> names, const std::string& artifactPrefix) {
  if (const std::string missing = MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const std::filesystem::path folder = TempDir() / folderName;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "run.sh";
  WriteXvfbScript(script, "#!/bin/sh\nexec \"$1\" \"$2\"\n");
  // The sanitised helper opens a score of dialogs: on a loaded machine that takes a minute.
  const TXvfbRun run = RunUnderXvfb(script, QProcessEnvironment::systemEnvironment(),
                                    {QString::fromUtf8(program), QString::fromStdString(folder.string())},
                                    "800x600x24");
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  EXPECT_TRUE(std::filesystem::exists(folder / "done")) << run.errors;
  for (const char* name : names) {
    const std::filesystem::path shot = folder / (std::string(name) + ".png");
    ASSERT_TRUE(std::filesystem::exists(shot)) << name;
    EXPECT_TRUE(ShowsWidgets(QImage(QString::fromStdString(shot.string())))) << name;
    std::error_code error;
    std::filesystem::copy_file(shot, ArtifactDir() / (artifactPrefix + name + ".png"),
                               std::filesystem::copy_options::overwrite_existing, error);
  }
}

}  // namespace testsupport
