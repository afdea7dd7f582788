// On a real X server at 96 and at 144 dpi: every dialog of the program is shown by the programs
// that photograph them, and each is checked as a person would look at it: no control outside
// the dialog or its box, no two controls over each other, no push buttons touching, no text cut
// short (labels, buttons, check boxes, a combo box's current text), no literal "&&" and no list
// too low for its rows. The pictures are kept as <build>/artifacts/dialogs/<dialog>-<dpi>.png.
//
// Every dialog a shot program photographs is checked: a dialog added to one of them is checked
// without a change here.

#include <QImage>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

struct TShotProgram {
  const char* name;
  const char* path;
};

const TShotProgram kShotPrograms[] = {
    {"object", CORVANTA_OBJECT_DIALOG_SHOTS},       {"file", CORVANTA_FILE_DIALOG_SHOTS},
    {"ebook", CORVANTA_EBOOK_DIALOG_SHOTS},         {"style", CORVANTA_STYLE_DIALOG_SHOTS},
    {"section", CORVANTA_SECTION_DIALOG_SHOTS},     {"navigation", CORVANTA_NAVIGATION_DIALOG_SHOTS},
    {"reference", CORVANTA_REFERENCE_DIALOG_SHOTS}, {"options", CORVANTA_OPTIONS_DIALOG_SHOTS},
    {"tool", CORVANTA_TOOL_DIALOG_SHOTS},           {"board", CORVANTA_BOARD_LIST_SHOTS},
    {"program", CORVANTA_PROGRAM_DIALOG_SHOTS},     {"shell", CORVANTA_SHELL_DIALOG_SHOTS},
};

// Faults still to mend, as "<dialog>-<dpi>" and the start of the fault's line. A fault not listed
// fails the test, and so does a listed one that no longer shows: the list only shrinks.
const std::map<std::string, std::vector<std::string>> kFaultsToMend = {};

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

bool Listed(const std::vector<std::string>& listed, const std::string& fault) {
  for (const std::string& start : listed)
    if (fault.rfind(start, 0) == 0) return true;
  return false;
}

void PrintTo(const TShotProgram& program, std::ostream* out) { *out << program.name; }

class DialogLayoutXvfb : public testing::TestWithParam<std::tuple<TShotProgram, int>> {};

TEST_P(DialogLayoutXvfb, EveryDialogFitsItsControlsAndTexts) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const auto& [program, dpi] = GetParam();
  const std::string run = std::string(program.name) + "-" + std::to_string(dpi);
  const fs::path folder = testsupport::TempDir() / ("dialog-layout-" + run);
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path script = folder / "run.sh";
  testsupport::WriteXvfbScript(script, "#!/bin/sh\nexec \"$1\" \"$2\"\n");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The fonts grow with the resolution; widgets are sized by the layouts alone.
  env.insert(QStringLiteral("QT_FONT_DPI"), QString::number(dpi));
  const testsupport::TXvfbRun shots = testsupport::RunUnderXvfb(
      script, env, {QString::fromUtf8(program.path), QString::fromStdString(folder.string())}, "1600x1200x24", 90000);
  ASSERT_TRUE(shots.finished) << "xvfb-run did not finish";
  ASSERT_TRUE(fs::exists(folder / "done")) << shots.errors;

  const fs::path artifacts = fs::path(CORVANTA_DIALOG_ARTIFACTS);
  fs::create_directories(artifacts);
  std::ostringstream newFaults;
  std::ostringstream mended;
  std::ostringstream stillToMend;
  int dialogs = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".layout") continue;
    ++dialogs;
    const std::string dialog = entry.path().stem().string() + "-" + std::to_string(dpi);
    fs::path picture = entry.path();
    picture.replace_extension(".png");
    std::error_code ignored;
    fs::copy_file(picture, artifacts / (dialog + ".png"), fs::copy_options::overwrite_existing, ignored);
    const auto listedFaults = kFaultsToMend.find(dialog);
    const std::vector<std::string> listed = listedFaults != kFaultsToMend.end() ? listedFaults->second : std::vector<std::string>{};
    const std::vector<std::string> faults = Lines(entry.path());
    for (const std::string& fault : faults)
      (Listed(listed, fault) ? stillToMend : newFaults) << "  " << dialog << ": " << fault << "\n";
    for (const std::string& start : listed)
      if (std::none_of(faults.begin(), faults.end(), [&](const std::string& fault) { return fault.rfind(start, 0) == 0; }))
        mended << "  " << dialog << ": " << start << "\n";
  }
  EXPECT_GT(dialogs, 0) << "no dialog was photographed\n" << shots.errors;
  std::cout << "[ NOTE     ] " << dialogs << " dialogs of the " << program.name << " shots at " << dpi
            << " dpi; pictures in " << artifacts.string() << "\n";
  if (!stillToMend.str().empty()) std::cout << "[ NOTE     ] faults still to mend:\n" << stillToMend.str();
  EXPECT_TRUE(newFaults.str().empty()) << "dialogs laid out badly:\n" << newFaults.str();
  EXPECT_TRUE(mended.str().empty()) << "mended, to be taken off the list of faults to mend:\n" << mended.str();
}

std::string RunName(const testing::TestParamInfo<std::tuple<TShotProgram, int>>& info) {
  return std::string(std::get<0>(info.param).name) + "_at_" + std::to_string(std::get<1>(info.param)) + "_dpi";
}

INSTANTIATE_TEST_SUITE_P(ShotPrograms, DialogLayoutXvfb,
                         testing::Combine(testing::ValuesIn(kShotPrograms), testing::Values(96, 144)), RunName);

// Dialog classes that no shot program opens yet. A class missing from the shot programs and not
// listed fails the test, and so does a listed one that they now open: the list only shrinks.
const std::set<std::string> kNotYetPhotographed = {};

// Every dialog class of the program (a class of a dialog base, or of another dialog class) is
// opened by one of the shot programs, so that the layout test sees it.
TEST(DialogLayoutCoverage, EveryDialogClassIsOpenedByAShotProgram) {
  const fs::path source(CORVANTA_SOURCE_DIR);
  std::set<std::string> bases = {"TStdDlgForm", "TFormEx", "TFloatingNonModalForm", "QDialog"};
  std::map<std::string, std::string> baseOf;
  const std::regex declaration(R"(\bclass\s+(T\w+)(?:\s+final)?\s*:\s*public\s+(\w+))");
  for (const char* folder : {"base", "commands", "controls", "dialogs", "editor", "panels", "proofing", "shell"}) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source / folder)) {
      if (entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::smatch match;
      for (std::string line; std::getline(in, line);)
        if (line.find("class ") != std::string::npos && line.find(" public ") != std::string::npos &&
            std::regex_search(line, match, declaration))
          baseOf[match[1].str()] = match[2].str();
    }
  }
  std::set<std::string> dialogs;
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [name, base] : baseOf)
      if (bases.count(base) != 0 && bases.insert(name).second) {
        dialogs.insert(name);
        grew = true;
      }
  }
  for (const char* base : {"TStdDlgForm", "TFormEx", "TFloatingNonModalForm"}) dialogs.erase(base);
  std::string shots;
  for (const fs::directory_entry& entry : fs::directory_iterator(source / "tests" / "helpers")) {
    std::ifstream in(entry.path());
    shots.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::ostringstream missing;
  std::ostringstream nowOpened;
  std::ostringstream notYet;
  for (const std::string& dialog : dialogs) {
    bool opened = false;
    for (size_t at = shots.find(dialog); !opened && at != std::string::npos; at = shots.find(dialog, at + 1)) {
      const auto namePart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; };
      const size_t after = at + dialog.size();
      opened = (at == 0 || !namePart(shots[at - 1])) && (after == shots.size() || !namePart(shots[after]));
    }
    const bool listed = kNotYetPhotographed.count(dialog) != 0;
    if (!opened && !listed) missing << " " << dialog;
    if (opened && listed) nowOpened << " " << dialog;
    if (!opened && listed) notYet << " " << dialog;
  }
  EXPECT_GT(dialogs.size(), 50u) << "the dialog classes were not found under " << source;
  if (!notYet.str().empty()) std::cout << "[ NOTE     ] dialogs no shot program opens yet:" << notYet.str() << "\n";
  EXPECT_TRUE(missing.str().empty()) << "dialogs no shot program opens:" << missing.str();
  EXPECT_TRUE(nowOpened.str().empty()) << "opened now, to be taken off the list:" << nowOpened.str();
}

}  // namespace
