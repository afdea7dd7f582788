// What a loaded document lays out is drawn: every line of its first page that holds text leaves
// ink in its band of the painted page, list items with their labels among them.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "document/layout/BoxGeometry.h"
#include "document/layout/LayoutContext.h"
#include "document/layout/LineMetrics.h"
#include "document/layout/LineQueries.h"
#include "document/layout/LinePainter.h"
#include "document/layout/PageLayout.h"
#include "document/layout/PagePainter.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/LoadState.h"
#include "document/model/Paragraph.h"
#include "document/model/ParTextPool.h"
#include "platform/PainterCanvas.h"
#include "platform/UserPrompt.h"
#include "tests/formats/docx/DocxTestPackage.h"
#include "tests/formats/odt/OdtPackageLoad.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipPackage.h"

namespace {

namespace fs = std::filesystem;

struct TPaintedPage {
  std::unique_ptr<TPageLayout> layout = std::make_unique<TPageLayout>();
  std::unique_ptr<TDoc> doc;
  platform::TBitmap image;
};

// The file loaded as the program opens it (but read-only: other test processes read the same
// shared files at the same time, and a file opened for writing is locked against them),
// paginated, and its first page painted as printed.
TPaintedPage PaintFirstPage(const fs::path& path) {
  const testsupport::TInstalledLoader loader;
  platform::TScriptedPrompts prompts;  // any question is answered with Esc
  TPaintedPage painted;
  painted.doc = CreateWindowlessDocument(painted.layout.get());
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = TDocFormat::Detect;
  const uint16_t openModeBefore = std::exchange(OpenModeFlags, static_cast<uint16_t>(OpenModeFlags | kOpenReadOnly));
  const bool loaded = painted.doc->Load(options);
  OpenModeFlags = openModeBefore;
  if (!loaded) {
    ADD_FAILURE() << path << " did not load";
    return painted;
  }
  Paginate(*painted.doc, 0, INT_MAX);
  TPage& page = *painted.doc->Pages().front();
  ComputeBoxPixelRects(page);
  EXPECT_TRUE(painted.image.SetSize(page.pixelRect.Width(), page.pixelRect.Height(), platform::TPixelFormat::Bits32));
  painted.image.Fill(0xFFFFFF);
  platform::TPainterCanvas canvas(painted.image);
  PaintBox(LayoutContextOf(*painted.doc), page, TLinePaintTarget{canvas, true}, 0, 0);
  return painted;
}

bool HasInk(const platform::TBitmap& image, int32_t top, int32_t bottom) {
  for (int32_t y = std::max(top, 0); y < std::min(bottom, image.Height()); ++y)
    for (int32_t x = 0; x < image.Width(); ++x)
      if ((image.PixelColor(x, y) & 0xFFFFFF) != 0xFFFFFF) return true;
  return false;
}

// The main-text lines of the box and its children that hold a letter, with no ink in their band.
void CollectBlankLines(const TBox& box, const platform::TBitmap& image, std::vector<std::string>& blank) {
  const TDocView& view = box.doc->View();
  for (const TLine* line : box.lines) {
    if (!line->Par || line->Par->GetIndex() < 0 || line->CharCount <= 0) continue;
    const TParTextPin pin(*line->Par);
    bool hasLetter = false;
    for (int32_t k = 0; k < line->CharCount && !hasLetter; ++k) hasLetter = LineChar(*line, k) > u' ';
    if (!hasLetter) continue;
    const int32_t top = MapBoxPointToPage(box, {0, box.pixelInsets.top + view.TwipsToPixelsY(line->Top)}).y;
    if (!HasInk(image, top, top + GetLinePixelHeight(*line)))
      blank.push_back("paragraph " + std::to_string(line->Par->GetIndex()) + " at y " + std::to_string(top));
  }
  for (const TBox* child : box.children) CollectBlankLines(*child, image, blank);
}

// The ink in the band of the paragraph's lines among the main-text lines of the box and its children.
int32_t InkOfParagraph(const TBox& box, const platform::TBitmap& image, int32_t paragraph) {
  const TDocView& view = box.doc->View();
  int32_t ink = 0;
  for (const TLine* line : box.lines) {
    if (!line->Par || line->Par->GetIndex() != paragraph) continue;
    const int32_t top = MapBoxPointToPage(box, {0, box.pixelInsets.top + view.TwipsToPixelsY(line->Top)}).y;
    for (int32_t y = std::max(top, 0); y < std::min(top + GetLinePixelHeight(*line), image.Height()); ++y)
      for (int32_t x = 0; x < image.Width(); ++x) ink += (image.PixelColor(x, y) & 0xFFFFFF) != 0xFFFFFF;
  }
  for (const TBox* child : box.children) ink += InkOfParagraph(*child, image, paragraph);
  return ink;
}

}  // namespace

TEST(LoadedTextPainting, EveryLaidOutLineOfTheFirstPageIsDrawn) {
  // Lists of each reader: bullets and numbers in their several ways of giving indents.
  const char* const files[] = {
      "odt/text-extract.odt", "odt/testList.odt",         "docx/Numbering.docx", "docx/ComplexNumberedLists.docx",
      "rtf/rtfpipe/List.rtf", "rtf/rtfjs/sample.rtf",     "doc/lists-margins.doc",
  };
  if (!fs::is_directory(testsupport::CorpusDir())) GTEST_SKIP() << "the shared corpus is not beside the project";
  for (const char* file : files) {
    const fs::path path = testsupport::CorpusDir() / file;
    if (!fs::exists(path)) {
      ADD_FAILURE() << path << " is missing from the shared corpus";
      continue;
    }
    const TPaintedPage painted = PaintFirstPage(path);
    if (!painted.doc || painted.doc->Pages().empty()) continue;
    std::vector<std::string> blank;
    CollectBlankLines(*painted.doc->Pages().front(), painted.image, blank);
    EXPECT_TRUE(blank.empty()) << file << ": nothing drawn for " << testing::PrintToString(blank);
  }
}

// A list level that names no indents leaves its items the indents of their paragraph style.
TEST(LoadedTextPainting, ListItemsWhoseLevelGivesNoIndentsAreDrawn) {
  odttest::TOdtParts parts;
  parts.contentAutomatic =
      "<text:list-style style:name=\"L1\"><text:list-level-style-bullet text:level=\"1\" text:bullet-char=\"*\">"
      "<style:list-level-properties text:min-label-width=\"0.2in\"/></text:list-level-style-bullet></text:list-style>";
  parts.body = "<text:list text:style-name=\"L1\"><text:list-item><text:p>Listed</text:p></text:list-item></text:list>";
  const fs::path path = testsupport::TempDir() / "list-without-indents.odt";
  ASSERT_FALSE(testsupport::WriteZipPackage(path, odttest::OdtEntries(parts)).empty());
  const TPaintedPage painted = PaintFirstPage(path);
  ASSERT_TRUE(painted.doc && !painted.doc->Pages().empty());
  std::vector<std::string> blank;
  CollectBlankLines(*painted.doc->Pages().front(), painted.image, blank);
  EXPECT_TRUE(blank.empty()) << testing::PrintToString(blank);
}

// A drop cap read from a file stands in a box of its own lines and is drawn there, whether the
// file gives it an exact line height or none.
TEST(LoadedTextPainting, DropCapsOfLoadedFilesAreDrawn) {
  const std::string after = "rop cap. The text beside the letter runs on for a few lines so that it wraps beside it.";
  docxtest::TDocxPackage exactDocx;
  exactDocx.body = "<w:p><w:pPr><w:framePr w:dropCap=\"drop\" w:lines=\"3\"/><w:spacing w:line=\"720\" w:lineRule=\"exact\"/>"
                   "</w:pPr><w:r><w:rPr><w:sz w:val=\"96\"/></w:rPr><w:t>D</w:t></w:r></w:p><w:p><w:r><w:t>" + after +
                   "</w:t></w:r></w:p>";
  docxtest::TDocxPackage plainDocx;
  plainDocx.body = "<w:p><w:pPr><w:framePr w:dropCap=\"margin\" w:lines=\"2\"/></w:pPr><w:r><w:t>D</w:t></w:r></w:p>"
                   "<w:p><w:r><w:t>" + after + "</w:t></w:r></w:p>";
  const fs::path rtf = testsupport::TempDir() / "drop-cap.rtf";
  std::ofstream(rtf, std::ios::binary) << ("{\\rtf1\\ansi\\pard\\sl-720\\slmult0\\keepn\\pvpara\\dropcapli3\\dropcapt1{\\fs96 D}\\par"
                                  "\\pard " + after + "\\par}");
  const fs::path files[] = {exactDocx.Write("drop-cap-exact.docx"), plainDocx.Write("drop-cap-plain.docx"), rtf};
  for (const fs::path& path : files) {
    const TPaintedPage painted = PaintFirstPage(path);
    ASSERT_TRUE(painted.doc && !painted.doc->Pages().empty()) << path;
    std::vector<std::string> blank;
    CollectBlankLines(*painted.doc->Pages().front(), painted.image, blank);
    EXPECT_TRUE(blank.empty()) << path << ": nothing drawn for " << testing::PrintToString(blank);
  }
}

// A form check box read without a result is drawn as its box, crossed when checked.
TEST(LoadedTextPainting, FormCheckBoxesAreDrawnAsBoxes) {
  const auto checkBox = [](bool checked) {
    return std::string("<w:p><w:r><w:fldChar w:fldCharType=\"begin\"><w:ffData><w:name w:val=\"Box\"/><w:checkBox>"
                       "<w:sizeAuto/><w:default w:val=\"0\"/><w:checked w:val=\"") +
           (checked ? "1" : "0") +
           "\"/></w:checkBox></w:ffData></w:fldChar></w:r><w:r><w:instrText> FORMCHECKBOX </w:instrText></w:r>"
           "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>";
  };
  docxtest::TDocxPackage package;
  package.body = checkBox(false) + checkBox(true);
  const TPaintedPage painted = PaintFirstPage(package.Write("check-boxes.docx"));
  ASSERT_TRUE(painted.doc && !painted.doc->Pages().empty());
  const TBox& page = *painted.doc->Pages().front();
  const int32_t unchecked = InkOfParagraph(page, painted.image, 0);
  const int32_t checked = InkOfParagraph(page, painted.image, 1);
  EXPECT_GT(unchecked, 0);
  EXPECT_GT(checked, unchecked) << "a checked box is drawn crossed";
}
