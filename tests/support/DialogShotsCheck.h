#pragma once
// The test's side of dialogs photographed by a helper program (DialogShotWindows.h): the helper run
// under Xvfb, each picture checked to show widgets and kept with the test artifacts.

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

// Runs the helper program with a fresh folder under Xvfb and checks FOLDER/<name>.png for each
// name; the pictures are copied to the artifacts as <prefix><name>.png.
inline void ExpectDialogShots(const QString& program, const std::string& folderName,
                              std::initializer_list<const char*> names, const std::string& prefix) {
  const std::filesystem::path folder = TempDir() / folderName;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "run.sh";
  WriteXvfbScript(script, "#!/bin/sh\nexec \"$1\" \"$2\"\n");
  const TXvfbRun run = RunUnderXvfb(script, QProcessEnvironment::systemEnvironment(),
                                    {program, QString::fromStdString(folder.string())}, "800x600x24", 60000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  EXPECT_TRUE(std::filesystem::exists(folder / "done")) << run.errors;
  for (const char* name : names) {
    const std::filesystem::path shot = folder / (std::string(name) + ".png");
    ASSERT_TRUE(std::filesystem::exists(shot)) << name;
    EXPECT_TRUE(ShowsWidgets(QImage(QString::fromStdString(shot.string())))) << name;
    std::error_code error;
    std::filesystem::copy_file(shot, ArtifactDir() / (prefix + name + ".png"),
                               std::filesystem::copy_options::overwrite_existing, error);
  }
}

}  // namespace testsupport
