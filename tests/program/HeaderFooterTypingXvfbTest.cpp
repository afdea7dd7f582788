// End to end on a real X server: in the real program, a new document, a line of body text, View >
// Header & Footer, a word and a page number typed: the saved file holds the word and the number
// in its header, in the body's font, and the body line unchanged.

#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// Each key waits a little: a key sent while a loaded machine is still laying out can be lost.
constexpr char kScript[] = R"(sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool windowfocus --sync "$window"
xdotool key --delay 300 ctrl+n
sleep 1
xdotool type --delay 80 "Body line"
for attempt in 1 2 3 4; do
  xdotool key --window "$window" alt+v
  wait_for 15 menu_open && break
done
sleep 0.5
xdotool key h
sleep 1
xdotool type --delay 80 "HEADER "
xdotool key --delay 300 shift+alt+p
sleep 0.5
xdotool key ctrl+s
answer_save_as
kill -TERM $program
wait $program
exit 0
)";

std::string TextOf(const TPar& par) {
  std::u16string text;
  par.BuildText(text);
  if (!text.empty()) text.pop_back();
  return std::string(text.begin(), text.end());
}

std::string FaceAt(const TPar& par, int32_t character) {
  TCharProps props;
  CharPropsAt(par, character, props);
  const TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(props[cpFont]));
  return font == nullptr ? "(no font)" : std::string(font->Name.begin(), font->Name.end());
}

TEST(HeaderFooterTypingXvfb, WhatIsTypedInTheHeaderIsSavedThereInTheBodysFont) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "header-footer-typing-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "with-header.rtf";
  const fs::path script = root / "header-typing.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("") + "answer_save_as() {\n" +
                                           testsupport::AnswerFileDialogScript("Save Document As", "$DOC") + "}\n" +
                                           kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded) << "nothing saved at " << document;
  ASSERT_GE(saved->ParCount(), 1);
  EXPECT_EQ(TextOf(saved->Par(0)), "Body line");
  EXPECT_EQ(saved->StoryLastPar(TStory::Main), 0) << "nothing typed went into the body";
  saved->UpdateSectionRanges();
  TField* header = saved->Sections().front()->headers[hlHeader];
  ASSERT_NE(header, nullptr);
  const TPar& typed = saved->Par(FieldRange(*saved, *header).start.paragraph);
  EXPECT_EQ(TextOf(typed), "HEADER 1");
  const TTextPos number = TextPosAt(FieldRange(*saved, *header).start.paragraph, 7);
  EXPECT_NE(FieldOfTypeAt(*saved, number, kFieldTypePage), nullptr) << "the number is a page field";
  const std::string bodyFace = FaceAt(saved->Par(0), 0);
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(FaceAt(typed, i), bodyFace) << "character " << i;
}

}  // namespace
