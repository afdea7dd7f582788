// End to end on a real X server: another program offers a page as a browser does (bare
// "text/html" with its address), the program pastes it with Ctrl+V and saves: the paragraphs,
// the bold word and the list arrive, not the plain text offered beside.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "base/FormatRecords.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// The script starts a second program that offers the page, pastes at the end of the document,
// saves and stops both; the test then loads the saved file and looks at its paragraphs. Under X11
// the clipboard's owner hands over the data when asked, so the peer must stay alive until the
// paste is done. The list items have no closing tags, which HTML allows.
constexpr char kScript[] = R"(sleep 2
"$PEER" write-html '<html><body><p>Pasted <b>bold</b> words</p><ul><li>first<li>second</ul></body></html>' 'https://example.org/page.html' &
peer=$!
sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool key --delay 150 ctrl+End ctrl+v ctrl+s
sleep 2
kill -TERM $peer
kill -TERM $program
wait $program
exit 0
)";

// Keeps only codes 32 to 126, so paragraph marks and other special characters drop out and the
// text compares with plain literals. An index into the result is a character position in the
// paragraph only while nothing was dropped before it.
std::string ParText(TDoc& doc, int32_t index) {
  std::u16string text;
  doc.Par(index).BuildText(text);
  std::string out;
  for (char16_t c : text)
    if (c >= u' ' && c < 127) out += static_cast<char>(c);
  return out;
}

TEST(HtmlPasteXvfb, ABrowsersPagePastesWithItsFormatting) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "html-paste-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "paste.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Start.\\par}";
  const fs::path script = root / "paste.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("PEER"), QStringLiteral(CORVANTA_CLIPBOARD_PEER));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  TDoc& doc = *saved;
  std::string all;
  // Stays -1 when no paragraph matches, which stops the test before it is used as an index.
  int32_t pasted = -1;
  for (int32_t i = 0; i < doc.StoryParCount(TStory::Main); ++i) {
    const std::string text = ParText(doc, i);
    // The "|" after each paragraph lets "first|second" match only when the two items are separate,
    // neighbouring paragraphs.
    all += text + "|";
    if (text.find("Pasted bold words") != std::string::npos) pasted = i;
  }
  ASSERT_GE(pasted, 0) << all;
  EXPECT_EQ(all.find("plain text instead"), std::string::npos) << all;
  EXPECT_NE(all.find("first|second"), std::string::npos) << all;
  TCharProps props{};
  const int32_t bold = static_cast<int32_t>(ParText(doc, pasted).find("bold"));
  // One past the word's start lies inside it, clear of the formatting boundary: "bold" found at 7
  // is looked up at 8.
  CharPropsAt(doc.Par(pasted), bold + 1, props);
  EXPECT_EQ(props[cpBold], 1);
  // The first list item is expected directly after the pasted line; any nonzero value will do.
  EXPECT_NE(GetParProp(doc.Par(pasted + 1).Format(), ppList), 0);
}

}  // namespace
