// End to end on a real X server: a test host opens an RTF file in a document window of the
// platform's MDI area under Xvfb; the screenshot of the document area must show what the
// document paints off screen.

#include <QImage>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "platform/QtBitmap.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace {

platform::TBitmap ReadPng(const std::filesystem::path& path) {
  platform::TBitmap bitmap;
  const QImage image(QString::fromStdString(path.string()));
  if (!image.isNull()) (void)platform::BitmapFromImage(image.convertToFormat(QImage::Format_RGB32), bitmap);
  return bitmap;
}

TEST(DocWindowXvfb, AnOpenedRtfShowsItsFirstPageAsTheDocumentPaintsIt) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const std::filesystem::path folder = testsupport::TempDir() / "doc-window-xvfb";
  std::filesystem::create_directories(folder);
  const std::filesystem::path rtf = folder / "letter.rtf";
  std::ofstream(rtf) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Dear reader,\\par "
                        "this page is shown in a document window.\\par}";

  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(
      CORVANTA_DOC_WINDOW_HOST, QProcessEnvironment::systemEnvironment(),
      {QString::fromStdString(rtf.string()), QString::fromStdString(folder.string())}, "1024x768x24", 60000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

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
