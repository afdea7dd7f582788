// End to end on a real X server: a press in the Insert Symbol window's character map and a key
// after it show the magnified preview over the selected cell while the keyboard focus stays in
// the map and the window stays active; the screenshot shows the preview.

#include <QImage>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace {

TEST(InsertSymbolXvfb, TheMagnifiedPreviewShowsWhileTheFocusStaysInTheMap) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const std::filesystem::path folder = testsupport::TempDir() / "xvfb-insert-symbol";
  // A status or screenshot left by an earlier run would otherwise pass for this run's result.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "run.sh";
  // The script waits up to 15 seconds (300 times 0.05) for a non-empty ready file and takes the
  // press position from it. From set -- on, $1 and $2 are those coordinates, no longer the helper
  // and the folder. The go file is made after the key press, and wait keeps the X server up until
  // the helper has ended.
  testsupport::WriteXvfbScript(
      script,
      "#!/bin/sh\n"
      "helper=$1; cd \"$2\" || exit 1; \"$helper\" \"$2\" & pid=$!;"
      "for i in $(seq 1 300); do [ -s ready ] && break; sleep 0.05; done;"
      "set -- $(cat ready);"
      "xdotool mousemove \"$1\" \"$2\" click 1; sleep 0.3; xdotool key Right; sleep 0.3; touch go;"
      "wait $pid\n");
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(
      script, QProcessEnvironment::systemEnvironment(),
      {QStringLiteral(CORVANTA_INSERT_SYMBOL_WINDOW), QString::fromStdString(folder.string())}, "800x600x24", 60000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  std::error_code error;
  // The picture is kept before the checks on the status, so a failure there still leaves it to
  // look at; the error code stops a missing file from throwing.
  std::filesystem::copy_file(folder / "symbols.png", testsupport::ArtifactDir() / "insert-symbol-preview.png",
                             std::filesystem::copy_options::overwrite_existing, error);

  ASSERT_TRUE(std::filesystem::exists(folder / "status")) << "the window never got its press: " << run.errors;
  const std::map<std::string, std::string> status = testsupport::StatusWords(testsupport::ReadText(folder / "status"));
  // "C" is 67, and Right moves one cell on to 68.
  EXPECT_EQ(status.at("code"), "68") << "the press took \"C\", Right the \"D\" after it";
  EXPECT_EQ(status.at("preview"), "1");
  EXPECT_EQ(status.at("focus"), "CharMap") << "the preview took the focus";
  EXPECT_EQ(status.at("active"), "InsertSymbolForm");
  const QImage shot(QString::fromStdString((folder / "symbols.png").string()));
  ASSERT_FALSE(shot.isNull());
  const QPoint inside = testsupport::StatusPoint(status.at("at"));
  const uint32_t highlight = std::stoul(status.at("highlight"));
  const QRgb pixel = shot.pixel(inside);
  // The colour is packed with red in the lowest byte, unlike QRgb, which has blue there. Red 0,
  // green 120 and blue 215 give 0 + 30720 + 14090240 = 14120960.
  EXPECT_EQ(static_cast<uint32_t>(qRed(pixel) | qGreen(pixel) << 8 | qBlue(pixel) << 16), highlight)
      << "the preview's highlight shows on the screen";
}

}  // namespace
