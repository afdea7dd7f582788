// End to end on a real X server without a window manager: a first start's window covers the
// screen, as maximised windows do where a window manager maximises them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh folder with two empty documents, the program started on the arguments, the steps run.
class KeyboardFocusXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
    root = testsupport::TempDir() / ("focus-xvfb-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root);
    for (const fs::path& file : {first(), second()})
      std::ofstream(file) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24\\par}";
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path first() const { return root / "first.rtf"; }
  fs::path second() const { return root / "second.rtf"; }

  void Run(std::string_view arguments, const std::string& steps) {
    const fs::path script = root / "run.sh";
    testsupport::WriteXvfbScript(script, testsupport::QelStartScript(arguments) + steps +
                                             "kill -TERM $program\nwait $program\nexit 0\n");
    QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root / "env");
    env.insert(QStringLiteral("FIRST"), QString::fromStdString(first().string()));
    env.insert(QStringLiteral("SECOND"), QString::fromStdString(second().string()));
    env.insert(QStringLiteral("GEOMETRY"), QString::fromStdString((root / "geometry.txt").string()));
    env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
    const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
    ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
    ASSERT_EQ(run.exitCode, 0) << run.errors;
  }

  fs::path root;
};

TEST_F(KeyboardFocusXvfb, AFirstStartCoversTheScreen) {
  Run("", R"(sleep 3
xdotool getwindowgeometry "$window" > "$GEOMETRY"
)");
  const std::string geometry = ReadFile(root / "geometry.txt");
  std::smatch size;
  ASSERT_TRUE(std::regex_search(geometry, size, std::regex("Geometry: (\\d+)x(\\d+)"))) << geometry;
  // The screen is 1280 x 1024.
  EXPECT_GE(std::stoi(size[1]) * std::stoi(size[2]), 1280 * 1024 * 9 / 10) << geometry;
}

}  // namespace
