// End to end on a real X server: in the real program, Ctrl+O and a typed "letter.doc" open the
// Word file without any question, whatever file type the Open dialog shows; typing into it and
// Ctrl+S save it back as a Word file.

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Paragraph.h"
#include "platform/UserPrompt.h"
#include "tests/program/WordFile.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// After the Open dialog: any message box now is a question the user should not get; it is named
// and the run fails. Then the user types at the end of the opened document and saves it.
constexpr char kSteps[] = R"sh(sleep 2
box=$(xdotool search --onlyvisible --name "^(Warning|Error|Information|Confirm)$" 2>/dev/null | head -n 1)
if [ -n "$box" ]; then
  echo "opening letter.doc asked: $(xdotool getwindowname "$box")" >&2
  kill -KILL $program
  exit 5
fi
xdotool windowfocus --sync "$window"
xdotool key --delay 200 ctrl+End
xdotool type --delay 60 " and typed"
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
box=$(xdotool search --onlyvisible --name "^(Warning|Error|Information|Confirm)$" 2>/dev/null | head -n 1)
if [ -n "$box" ]; then
  echo "saving letter.doc asked: $(xdotool getwindowname "$box")" >&2
  kill -KILL $program
  exit 6
fi
kill -TERM $program
wait $program
exit 0
)sh";

// The text of the document as the program reads the file, by its content.
std::u16string TextOfFile(const fs::path& file) {
  platform::TScriptedPrompts noAnswers;
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = file;
  options.format = TDocFormat::Detect;
  if (!doc->Load(options)) return u"(not loaded)";
  EXPECT_EQ(doc->fileFormat, TDocFormat::WordBinary);
  std::u16string text;
  for (int32_t i = 0; i < doc->ParCount(); ++i) {
    std::u16string par;
    doc->Par(i).BuildText(par);
    text += par;
  }
  return text;
}

TEST(OpenDocXvfb, CtrlOOpensAWordFileWithoutAQuestionAndCtrlSSavesItBack) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "open-doc-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path letter = root / "letter.doc";
  testsupport::WriteWordFile(letter, "Dear reader");
  const fs::path script = root / "open-doc.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("") + "xdotool windowfocus --sync \"$window\"\n" +
                                           "xdotool key ctrl+o\n" +
                                           testsupport::AnswerFileDialogScript("Open Document", "$DOC") + kSteps);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(letter.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const std::u16string text = TextOfFile(letter);
  EXPECT_NE(text.find(u"Dear reader and typed"), std::u16string::npos) << QString::fromStdU16String(text).toStdString();
}

}  // namespace
