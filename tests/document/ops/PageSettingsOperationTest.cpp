/*
 * Checks how partly filled page settings are merged into complete ones, and how such a change is
 * applied to a document's section as an undoable operation. The first test works on plain values
 * and compares each merge with the defaults altered by hand. The second goes through the
 * dispatcher and reads the settings back from the first section.
 */
#include "document/ops/PageSettingsOperation.h"

#include <gtest/gtest.h>

#include "document/model/Document.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/FakeDocView.h"

namespace {

TPageSettings Letter() {
  TPageSettings settings;
  InitPageSettings(settings);
  return settings;
}

// Clears the fields before running the callback, so that just the fields it assigns count as
// given. Starting from the initialized defaults would make the merge treat those as given too.
TPageSettings Given(const std::function<void(TPageSettings&)>& set) {
  TPageSettings given;
  ClearPageParams(given);
  set(given);
  return given;
}

}  // namespace

TEST(PageSettingsOperation, MergingGivenFields) {
  struct TCase {
    const char* name;
    TPageSettings given;
    std::function<void(TPageSettings&)> expect;
  };
  // The base page is 12240 by 15840 with side margins of 1440. A left margin of 12000 is cut to
  // 12240 - 1440 - 180 = 10620, and a header distance of 9000 to 40 % of 15840, which is 6336. The
  // tiny page is raised to a width of 1440, where 180 twips of text leave 1260 for the left margin
  // and 0 for the right.
  const TCase cases[] = {
      {"nothing given", Given([](TPageSettings&) {}), [](TPageSettings&) {}},
      {"a left margin leaves 180 twips of text", Given([](TPageSettings& g) { g.marginLeft = 12000; }),
       [](TPageSettings& e) { e.marginLeft = 12240 - 1440 - 180; }},
      {"a narrower page with its margins", Given([](TPageSettings& g) { g.pageWidth = 6000, g.marginLeft = 500, g.marginRight = 700; }),
       [](TPageSettings& e) { e.pageWidth = 6000, e.marginLeft = 500, e.marginRight = 700; }},
      {"width alone keeps the margins", Given([](TPageSettings& g) { g.pageWidth = 8000; }),
       [](TPageSettings& e) { e.pageWidth = 8000; }},
      {"header distance at most 40 %", Given([](TPageSettings& g) { g.headerDistance = 9000; }),
       [](TPageSettings& e) { e.headerDistance = 6336; }},
      {"landscape turns the page", Given([](TPageSettings& g) { g.orientation = 1; }),
       [](TPageSettings& e) { e.orientation = 1, e.pageWidth = 15840, e.pageHeight = 12240; }},
      {"landscape with both sizes given keeps them",
       Given([](TPageSettings& g) { g.orientation = 1, g.pageWidth = 12240, g.pageHeight = 15840; }),
       [](TPageSettings& e) { e.orientation = 1; }},
      {"a tiny page is clamped", Given([](TPageSettings& g) { g.pageWidth = 1000, g.pageHeight = 40000; }),
       [](TPageSettings& e) { e.pageWidth = 1440, e.pageHeight = 31680, e.marginLeft = 1260, e.marginRight = 0; }},
      {"flags", Given([](TPageSettings& g) { g.mirrorMargins = 1, g.differentFirstPage = 1; }),
       [](TPageSettings& e) { e.mirrorMargins = 1, e.differentFirstPage = 1; }},
  };
  for (const TCase& c : cases) {
    TPageSettings expected = Letter();
    c.expect(expected);
    // The text width is derived, so it is recomputed after the case's own changes; for the cut
    // left margin it comes to 12240 - 10620 - 1440 = 180.
    expected.textWidth = expected.pageWidth - expected.marginLeft - expected.marginRight;
    EXPECT_EQ(MergePageSettings(Letter(), c.given), expected) << c.name;
  }
}

TEST(PageSettingsOperation, ChangedSettingsUndoAndHoldMirrorMarginsForTheDocument) {
  TShownDocument shown;
  InstallFormattingOperationMethods();
  TDoc& doc = *shown.doc;
  doc.UpdateSectionRanges();
  ASSERT_FALSE(doc.Sections().empty());
  const TPageSettings before = doc.Sections().front()->pageSettings;
  const TPageSettings given = Given([](TPageSettings& g) { g.marginTop = 2000, g.mirrorMargins = 1; });
  TTextRange range;
  SetTextRange(range, 0, 0, 0, 0);
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::ChangePageSettings, TChangePageSettingsArgs{&given, &range}));
  EXPECT_EQ(doc.Sections().front()->pageSettings.marginTop, 2000);
  EXPECT_EQ(doc.Sections().front()->pageSettings.mirrorMargins, 1);
  doc.History().Undo();
  // Comparing the whole structure makes undo answer for the fields that the operation was not
  // asked to change as well.
  EXPECT_EQ(doc.Sections().front()->pageSettings, before);
  doc.History().Redo();
  EXPECT_EQ(doc.Sections().front()->pageSettings.marginTop, 2000);
}
