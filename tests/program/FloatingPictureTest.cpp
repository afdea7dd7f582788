// A picture in the text turned floating (Wrap Square) stays where the line showed it: its left
// edge where its character stood and its bottom on the line's baseline, not at the paragraph's
// top-left corner.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "commands/Command.h"
#include "commands/PictureCommands.h"
#include "document/model/Document.h"
#include "document/model/Shape.h"
#include "tests/program/ShownDocumentFixture.h"

namespace {

using testsupport::Rtf;

// An 8 x 8 pixel picture shown one inch square after some words.
const std::string kPictureAfterWords = Rtf(
    "first paragraph\\par Some words before {\\pict\\pngblip\\picw8\\pich8\\picwgoal1440\\pichgoal1440 "
    "89504e470d0a1a0a0000000d49484452000000080000000808020000004b6d29dc0000001249444154789c63f8cfc0801561171db4"
    "120028ff3fc16eecdf610000000049454e44ae426082} after\\par");

class FloatingPictureTest : public testsupport::TShownDocumentFixture {};

TEST_F(FloatingPictureTest, WrappingSquareKeepsThePictureWhereItWasShown) {
  TDoc& doc = OpenRtf("picture.rtf", kPictureAfterWords);
  ASSERT_EQ(doc.Shapes().size(), 1u);
  TShape& shape = *doc.Shapes().front();
  ASSERT_FALSE(shape.IsFloating());
  TTextPos at = TextPosAt(shape.AnchorParIndex(), shape.AnchorChar());
  doc.Layout().LocatePosition(doc, at);
  doc.Layout().SetCaretPos(doc, at, 0);
  const int32_t shownLeft = doc.caretState.x;  // document pixels
  const std::optional<TRect> line = doc.Layout().GetLineRect(doc, at);
  ASSERT_TRUE(line.has_value());
  ASSERT_GT(shownLeft, line->left + 50) << "words stand before the picture";

  doc.Selection().SetRange(at.paragraph, at.character, at.paragraph, at.character + 1);
  doc.Layout().SelectionChanged(doc);
  ASSERT_TRUE(CommandManager().IsEnabled(kCommandWrapSquare));
  ExecuteCommand(kCommandWrapSquare);
  ASSERT_TRUE(shape.IsFloating());
  doc.Layout().PaginateToPar(doc, doc.ParCount() - 1);

  ASSERT_NE(shape.page, nullptr);
  const std::optional<TRect> page = doc.Layout().GetPageRect(doc, shape.page->pageIndex);
  ASSERT_TRUE(page.has_value());
  const int32_t left = page->left + doc.View().TwipsToPixelsX(shape.placedRect.left);
  const int32_t top = page->top + doc.View().TwipsToPixelsY(shape.placedRect.top);
  const int32_t bottom = page->top + doc.View().TwipsToPixelsY(shape.placedRect.bottom);
  EXPECT_LE(std::abs(left - shownLeft), 3) << "left " << left << ", shown at " << shownLeft;
  EXPECT_GE(top, line->top - 2);
  EXPECT_LE(bottom, line->bottom + 2);
  EXPECT_GT(bottom, line->top + (line->bottom - line->top) / 2) << "the picture stands on the baseline";
}

}  // namespace
