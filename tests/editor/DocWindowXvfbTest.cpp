// End to end on a real X server: a test host opens an RTF file in a document window of the
// platform's MDI area under Xvfb; the screenshot of the document area must show what the
// document paints off screen.

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "platform/QtBitmap.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TestSupport.h"

namespace {

platform::TBitmap ReadPng(const std::filesystem::path& path) {
  platform::TBitmap bitmap;
  const QImage image(QString::fromStdString(path.string()));
  if (!image.isNull()) (void)platform::BitmapFromImage(image.convertToFormat(QImage::Format_RGB32), bitmap);
  return bitmap;
}

TEST(DocWindowXvfb, AnOpenedRtfShowsItsFirstPageAsTheDocumentPaintsIt) {
  if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
    GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps.sh --test-peers installs it)";
  const std::filesystem::path folder = testsupport::TempDir() / "doc-window-xvfb";
  std::filesystem::create_directories(folder);
  const std::filesystem::path rtf = folder / "letter.rtf";
  std::ofstream(rtf) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Dear reader,\\par "
                        "this page is shown in a document window.\\par}";

  QProcess xvfb;
  xvfb.setProcessEnvironment([] {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    return env;
  }());
  xvfb.start(QStringLiteral("xvfb-run"),
             {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1024x768x24"),
              QStringLiteral(CORVANTA_DOC_WINDOW_HOST), QString::fromStdString(rtf.string()),
              QString::fromStdString(folder.string())});
  ASSERT_TRUE(xvfb.waitForFinished(60000)) << "xvfb-run did not finish";
  ASSERT_EQ(xvfb.exitCode(), 0) << xvfb.readAllStandardError().toStdString();

  std::ifstream statusFile(folder / "status");
  std::stringstream status;
  status << statusFile.rdbuf();
  EXPECT_NE(status.str().find("children=1"), std::string::npos) << status.str();
  const platform::TBitmap screen = ReadPng(folder / "screen.png");
  const platform::TBitmap painted = ReadPng(folder / "painted.png");
  ASSERT_FALSE(screen.IsEmpty());
  ASSERT_FALSE(painted.IsEmpty());
  EXPECT_TRUE(testsupport::MatchesImage(screen, painted, "doc-window-xvfb"));
  // The first page's paper is on the screen.
  EXPECT_EQ(screen.PixelColor(screen.Width() / 2, 60), 0xFFFFFFu);
}

}  // namespace
