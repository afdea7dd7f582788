// Print Preview as it first opens: the pages fitted to the window, two side by side, not one
// page at a fixed zoom beside an empty window, whatever the Print Layout view arranges; and
// what the user chose there is what the settings keep for the next time.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/FileCommands.h"
#include "document/layout/PageArrangement.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "tests/program/ShownDocumentFixture.h"

namespace {

using testsupport::Rtf;

class PrintPreviewFitTest : public testsupport::TShownDocumentFixture {
 protected:
  testsupport::TScopedOptions<TPreviewOptions> preview{PreviewOptions()};
  testsupport::TScopedOptions<TPageArrangementOptions> arrangement{PageArrangementOptions()};
};

TEST_F(PrintPreviewFitTest, OpensWithTwoPagesFittedToTheWindow) {
  *preview = TPreviewOptions{};  // the settings of a first run
  // The Print Layout view's own arrangement, which the preview does not take.
  arrangement->oneColumnOfPages = true;
  arrangement->titlePageOnItsOwn = true;
  TDoc& doc = OpenRtf("preview.rtf", Rtf("first\\page second\\page third\\par"));
  TDocView& view = doc.View();
  view.SetZoom(100);
  ExecuteCommand(kCommandPrintPreview);
  ASSERT_TRUE(view.PrintPreview());
  EXPECT_EQ(view.ZoomMode(), TZoomMode::TwoPages);

  const TRect client = view.ClientRect();
  const TPoint scroll = view.ScrollPos();
  const std::optional<TRect> first = doc.Layout().GetPageRect(doc, 0);
  const std::optional<TRect> second = doc.Layout().GetPageRect(doc, 1);
  ASSERT_TRUE(first && second);
  // Both pages whole in the window, side by side.
  for (const TRect& page : {*first, *second}) {
    EXPECT_GE(page.left - scroll.x, 0);
    EXPECT_LE(page.right - scroll.x, client.right - client.left);
    EXPECT_GE(page.top - scroll.y, 0);
    EXPECT_LE(page.bottom - scroll.y, client.bottom - client.top);
  }
  EXPECT_EQ(second->top, first->top);
  EXPECT_GT(second->left, first->right);
  // Fitted: the pages take the window's width or its height but for a margin.
  const double wide = static_cast<double>(second->right - first->left) / (client.right - client.left);
  const double tall = static_cast<double>(first->bottom - first->top) / (client.bottom - client.top);
  EXPECT_GT(std::max(wide, tall), 0.85) << "width " << wide << ", height " << tall;

  // One page chosen in the preview is how the next preview opens.
  view.SetZoomMode(TZoomMode::WholePage);
  EXPECT_EQ(PreviewOptions().zoomKind, static_cast<int32_t>(TZoomMode::WholePage));
  ExecuteCommand(kCommandPrintPreview);
  EXPECT_FALSE(view.PrintPreview());
  EXPECT_EQ(view.Zoom(), 100);
  ExecuteCommand(kCommandPrintPreview);
  EXPECT_EQ(view.ZoomMode(), TZoomMode::WholePage);
}

}  // namespace
