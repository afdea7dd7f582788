/*
 * Exercises formatting, stacking, anchoring, recolouring and deletion of shapes, mostly through
 * PerformOperation and the undo history. The tests build a TShapeDoc and create its shapes and
 * anchor fields first, because the paragraph content must carry their handles; where text refers
 * to them, the paragraph is then refilled with tokens. Several tests call DumpDocument once and
 * ignore its result, since the dump also brings the links between shapes and text up to date
 * before the operation reads them. Results are checked against dumps, z-order numbers and object
 * pointers, and again after Undo, so a change has to be exactly reversible.
 */
#include "document/ops/ShapeOperations.h"
#include "document/ops/ShapeSubOperations.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "base/PictureOptions.h"
#include "document/model/DocGraphic.h"
#include "document/model/Field.h"
#include "document/model/PictureMemory.h"
#include "document/model/Shape.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextOperations.h"
#include "document/ops/UndoHistory.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

// Spells a token the way the document dump does, with the handle as a signed 32-bit number. In the
// expected dumps below, tag 28 is the start mark of an anchor field and tag 29 its end mark, both
// carrying the field's handle.
std::string Tok(int tag, THandle handle) { return "<" + std::to_string(tag) + ":" + std::to_string(static_cast<int32_t>(handle)) + ">"; }

// A shown document (so that operations commit and undo) of the given paragraphs.
struct TShapeDoc {
  // The operation methods are installed first, since the tests run their operations through the
  // dispatcher. Paragraphs the new document already has are dropped, so that index i in the tests
  // is entry i of the list.
  explicit TShapeDoc(const std::vector<std::pair<TContentBuilder, TStory>>& pars) {
    InstallTextOperationMethods();
    InstallShapeOperationMethods();
    TDoc& d = doc();
    while (d.ParCount() > 0) d.RemovePar(0);
    for (size_t i = 0; i < pars.size(); ++i) {
      std::unique_ptr<TPar> par = NewPar(d);
      par->Format() = DefaultParFormat();
      pars[i].first.Into(*par);
      d.InsertPar(static_cast<int32_t>(i), std::move(par), pars[i].second);
    }
    // The paragraphs went straight into the model rather than through an operation, so the section
    // ranges and range objects are marked for recomputing.
    d.Flags().Set(TDocFlag::SectionRangesStale);
    d.Flags().Set(TDocFlag::RangeObjectsStale);
  }
  TDoc& doc() { return *shown.doc; }
  // A shape of the document; floating ones get the z-order number and placement kind.
  TShape* Shape(int32_t wrapKind = swInline, int32_t zOrder = 0, uint8_t placement = 0) {
    // The document takes the shape over in AddShape; tests keep the bare pointer only to look at
    // it.
    auto* shape = new TShape(&doc());
    shape->Props().wrapKind = wrapKind;
    shape->Props().zOrder = zOrder;
    shape->placementKind = placement;
    doc().AddShape(shape);
    return shape;
  }
  // A floating shape with its anchor field in the text.
  TField* Anchor(TShape* shape) {
    // Only creates the field and registers it with the document. The test must still write its
    // start and end marks into a paragraph, or the shape has no place in the text.
    auto* field = new TField(TFieldKind::ShapeAnchor);
    field->SetAnchoredShape(shape->Handle());
    doc().AddRangeObject(field);
    return field;
  }
  // Hands over the address of the caller's format, which therefore has to live until the call
  // returns. The result is whatever PerformOperation reports.
  bool Format(const std::vector<TShape*>& shapes, TShapeFormatMode mode, const TShapeFormat& format) {
    return PerformOperation(doc(), TOperationKind::FormatShapes,
                            TFormatShapesArgs{shapes, static_cast<uint8_t>(mode), &format});
  }
  TShownDocument shown;
};

// Builds a format with a single property set, for calls that format one shape.
TShapeFormat WithProps(const TShapeProps& props) {
  TShapeFormat format;
  format.props.push_back(props);
  return format;
}

TEST(ShapeOperations, NextZOrderCountsPerPlacementGroup) {
  {
    TShapeDoc d({{TContentBuilder().Mark(), TStory::Main}});
    // The numbers are added out of order, so the answer cannot come from the last shape added. The
    // highest is 2, so the next is 3, and the inline shape's 7 must not raise it to 8.
    for (int z : {2, 0, 1}) d.Shape(swSquare, z);
    d.Shape(swInline, 7);  // inline shapes have no z-order
    EXPECT_EQ(NextZOrder(d.doc(), 0), 3);
  }
  {
    TShapeDoc d({{TContentBuilder().Mark(), TStory::Main}});
    // Both shapes belong to placement kind 3, with numbers 1 and 0. That group continues at 2,
    // while group 0 has no shapes and starts at 0.
    d.Shape(swSquare, 1, 3);
    d.Shape(swSquare, 0, 3);
    EXPECT_EQ(NextZOrder(d.doc(), 0), 0);
    EXPECT_EQ(NextZOrder(d.doc(), 3), 2);
  }
  {
    TShapeDoc d({{TContentBuilder().Mark(), TStory::Main}});
    EXPECT_EQ(NextZOrder(d.doc(), 0), 0);
  }
}

TEST(ShapeOperations, ZOrderCommandsRenumberAndUndo) {
  TShapeDoc d({{TContentBuilder().Text(u"ab").Mark(), TStory::Main}});
  TShape* s[4];
  for (int i = 0; i < 4; ++i) s[i] = d.Shape(swSquare, i);
  // Lists the numbers by shape, not by stacking position: entry i is the z-order of s[i], so {2,
  // 3, 0, 1} means s[2] is at the bottom and s[1] on top.
  const auto zOrders = [&] {
    std::vector<int32_t> z;
    for (TShape* shape : s) z.push_back(shape->Props().zOrder);
    return z;
  };
  TShapeFormat format;
  format.zOrderAction = TZOrderAction::BringToFront;
  // The shapes are passed in reverse to show that their old stacking decides, not the order of the
  // list. From bottom to top the stack goes from s0 s1 s2 s3 to s2 s3 s0 s1.
  ASSERT_TRUE(d.Format({s[1], s[0]}, TShapeFormatMode::ZOrder, format));
  // Both go on top, keeping their order.
  EXPECT_EQ(zOrders(), (std::vector<int32_t>{2, 3, 0, 1}));
  d.doc().History().Undo();
  EXPECT_EQ(zOrders(), (std::vector<int32_t>{0, 1, 2, 3}));
  d.doc().History().Redo();
  EXPECT_EQ(zOrders(), (std::vector<int32_t>{2, 3, 0, 1}));
  format.zOrderAction = TZOrderAction::SendToBack;
  // s[3] drops to 0 and the shapes that were below it move up one: s[2] goes from 0 to 1, while
  // s[0] and s[1] stay at 2 and 3.
  ASSERT_TRUE(d.Format({s[3]}, TShapeFormatMode::ZOrder, format));
  EXPECT_EQ(zOrders(), (std::vector<int32_t>{2, 3, 1, 0}));
  format.zOrderAction = TZOrderAction::BringForward;
  // One step forward is a swap with the next shape up: s[2] goes from 1 to 2 and s[0] from 2 to 1.
  ASSERT_TRUE(d.Format({s[2]}, TShapeFormatMode::ZOrder, format));
  EXPECT_EQ(zOrders(), (std::vector<int32_t>{1, 3, 2, 0}));
}

TEST(ShapeOperations, RemovingFromTheZOrderClosesTheGapUndoOpensIt) {
  TShapeDoc d({{TContentBuilder().Text(u"ab").Mark(), TStory::Main}});
  TShape* s[3];
  for (int i = 0; i < 3; ++i) s[i] = d.Shape(swSquare, i);
  // The sub-operation is run directly, without the dispatcher or history, so Redo here is its
  // first execution.
  TRemoveShapeFromZOrderOperation sub(d.doc(), *s[0]);
  sub.Redo();
  EXPECT_EQ(s[1]->Props().zOrder, 0);
  EXPECT_EQ(s[2]->Props().zOrder, 1);
  // Undo is called outside the history, so the test raises the Undoing flag itself and takes it
  // off again afterwards.
  d.doc().Flags().Push(TDocFlag::Undoing);
  sub.Undo();
  d.doc().Flags().Pop();
  EXPECT_EQ(s[1]->Props().zOrder, 1);
  EXPECT_EQ(s[2]->Props().zOrder, 2);
}

TEST(ShapeOperations, FootnotePictureStaysInline) {
  TShapeDoc d({{TContentBuilder().Text(u"a").Mark(), TStory::Main}, {TContentBuilder().Mark(), TStory::Footnotes}});
  TShape* picture = d.Shape();
  // The picture's handle goes into paragraph 1, the footnote one. Into replaces what the paragraph
  // held.
  TContentBuilder().Token(ttShape, static_cast<int32_t>(picture->Handle())).Mark().Into(d.doc().Par(1));
  TShapeProps square(picture->Props());
  square.wrapKind = swSquare;
  const std::string before = DumpDocument(d.doc());
  // The operation still reports success; only the wrap kind is refused, and neither the text nor
  // the shape's properties change.
  ASSERT_TRUE(d.Format({picture}, TShapeFormatMode::NewProps, WithProps(square)));
  EXPECT_EQ(picture->Props().wrapKind, swInline);
  EXPECT_EQ(DumpDocument(d.doc()), before);
}

TEST(ShapeOperations, InlineToFloatingAndBackKeepsOneObjectCharacter) {
  TShapeDoc d({{TContentBuilder().Text(u"ab"), TStory::Main}});
  TShape* picture = d.Shape();
  // The text given to the constructor was a placeholder without a mark, as the content can only be
  // written once the picture has a handle.
  TContentBuilder().Text(u"a").Token(ttShape, static_cast<int32_t>(picture->Handle())).Text(u"b").Mark().Into(d.doc().Par(0));
  const std::string inlineDump = DumpDocument(d.doc());
  TShapeProps square(picture->Props());
  square.wrapKind = swSquare;
  ASSERT_TRUE(d.Format({picture}, TShapeFormatMode::NewProps, WithProps(square)));
  ASSERT_TRUE(picture->IsFloating());
  TField* anchor = picture->AnchorObject();
  ASSERT_NE(anchor, nullptr);
  // The single shape token has given way to the mark pair of a new anchor field, at the same place
  // between a and b.
  EXPECT_EQ(DumpDocument(d.doc()), "0|a" + Tok(28, anchor->Handle()) + Tok(29, anchor->Handle()) + "b<mark>\n");
  EXPECT_EQ(d.doc().selectedShapes, std::vector<TShape*>{picture});
  EXPECT_FALSE(picture->IsRemoved());

  TShapeProps inlineProps(picture->Props());
  inlineProps.wrapKind = swInline;
  ASSERT_TRUE(d.Format({picture}, TShapeFormatMode::NewProps, WithProps(inlineProps)));
  // Going back inline must leave nothing of the floating state: the old token returns, the anchor
  // field leaves the range objects and the shape selection is emptied.
  EXPECT_EQ(DumpDocument(d.doc()), inlineDump);
  EXPECT_FALSE(picture->IsFloating());
  EXPECT_TRUE(d.doc().RangeObjects().empty());
  EXPECT_TRUE(d.doc().selectedShapes.empty());

  // The first Undo takes back only the return to inline, so the picture floats and is selected
  // again. The second takes back the floating, and the picture must not count as removed although
  // its token was replaced twice.
  d.doc().History().Undo();
  EXPECT_TRUE(picture->IsFloating());
  EXPECT_EQ(d.doc().selectedShapes, std::vector<TShape*>{picture});
  d.doc().History().Undo();
  EXPECT_EQ(DumpDocument(d.doc()), inlineDump);
  EXPECT_FALSE(picture->IsFloating());
  EXPECT_FALSE(picture->IsRemoved());
  EXPECT_TRUE(d.doc().selectedShapes.empty());
}

TEST(ShapeOperations, NewAnchorMovesTheAnchorObject) {
  TShapeDoc d({{TContentBuilder().Text(u"ab").Mark(), TStory::Main}, {TContentBuilder().Text(u"cd").Mark(), TStory::Main}});
  TShape* shape = d.Shape(swSquare);
  TField* anchor = d.Anchor(shape);
  TContentBuilder().Start(anchor->Handle()).End(anchor->Handle()).Text(u"ab").Mark().Into(d.doc().Par(0));
  DumpDocument(d.doc());  // normalised: the shape knows its anchor
  TShapeFormat format;
  // Paragraph 1, character 1 is the place between c and d. The expected marks carry the handle of
  // the old anchor, so the field itself has to move; a new one would not match.
  SetTextPos(format.anchor, 1, 1);
  ASSERT_TRUE(d.Format({shape}, TShapeFormatMode::NewAnchor, format));
  const std::string marks = Tok(28, anchor->Handle()) + Tok(29, anchor->Handle());
  EXPECT_EQ(DumpDocument(d.doc()), "0|ab<mark>\n0|c" + marks + "d<mark>\n");
  d.doc().History().Undo();
  EXPECT_EQ(DumpDocument(d.doc()), "0|" + marks + "ab<mark>\n0|cd<mark>\n");
}

TEST(ShapeOperations, DraggingInPrintLayoutMakesThePositionAbsolute) {
  TShapeDoc d({{TContentBuilder().Text(u"ab").Mark(), TStory::Main}});
  TShape* shape = d.Shape(swSquare);
  TField* anchor = d.Anchor(shape);
  TContentBuilder().Start(anchor->Handle()).End(anchor->Handle()).Text(u"ab").Mark().Into(d.doc().Par(0));
  shape->Props().SetProp(kShapePropPosH, saCentre);
  shape->Props().SetProp(kShapePropPosV, saRight);
  TShapeFormat format;
  // The anchor is given where it already is and no properties are passed, so the change of
  // position kinds comes from the Moved mode alone.
  SetTextPos(format.anchor, 0, 0);
  ASSERT_TRUE(d.Format({shape}, TShapeFormatMode::Moved, format));
  EXPECT_EQ(shape->Props().GetProp(kShapePropPosH), saAbsolute);
  EXPECT_EQ(shape->Props().GetProp(kShapePropPosV), saAbsolute);
  d.doc().History().Undo();
  EXPECT_EQ(shape->Props().GetProp(kShapePropPosH), saCentre);
}

// Makes a picture of a known number of colours: the top row has one per column and the bottom row
// is white, so the total is the argument plus one. ColourfulPng(1) has two, black and white, and
// ColourfulPng(40) has 41. With the widths used here the top row never reaches white.
std::vector<uint8_t> ColourfulPng(int colours) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(colours, 2, platform::TPixelFormat::Bits24));
  for (int x = 0; x < colours; ++x) {
    bitmap.SetPixelColor(x, 0, static_cast<uint32_t>(x * 0x030507));
    bitmap.SetPixelColor(x, 1, 0xFFFFFF);
  }
  return platform::EncodePng(bitmap);
}

TEST(ShapeOperations, AddingAShapeOverThePictureMemoryThresholdUnloadsIt) {
  TShapeDoc d({{TContentBuilder().Mark(), TStory::Main}});
  auto shape = std::make_unique<TShape>();
  shape->Graphic().SetKind(TGraphicKind::Png);
  ASSERT_TRUE(shape->Graphic().SetFile({}, ColourfulPng(50), false));
  shape->Graphic().SetUnloaded(false);
  ASSERT_FALSE(shape->Graphic().IsUnloaded());
  testsupport::TScopedOptions options(PictureOptions());
  // Read while the picture is loaded, so the limit lies one below the present total and adding the
  // shape finds it exceeded.
  options->memoryThreshold = LoadedPictureTotal() - 1;
  d.doc().AddShape(shape.get());
  // AddShape has taken the shape by its bare pointer, so the unique_ptr must let go of it or it
  // would be destroyed twice.
  TShape* added = shape.release();
  EXPECT_TRUE(added->Graphic().IsUnloaded());
  EXPECT_EQ(added->Doc(), &d.doc());
}

TEST(ShapeOperations, ReducePictureColorsSkipsFewColoursAndUndoes) {
  TShapeDoc d({{TContentBuilder().Mark(), TStory::Main}});
  TShape* two = d.Shape();
  two->Graphic().SetKind(TGraphicKind::Png);
  ASSERT_TRUE(two->Graphic().SetFile({}, ColourfulPng(1), false));
  TShape* many = d.Shape();
  many->Graphic().SetKind(TGraphicKind::Png);
  ASSERT_TRUE(many->Graphic().SetFile({}, ColourfulPng(40), false));
  TContentBuilder()
      .Token(ttShape, static_cast<int32_t>(two->Handle()))
      .Token(ttShape, static_cast<int32_t>(many->Handle()))
      .Mark()
      .Into(d.doc().Par(0));
  DumpDocument(d.doc());  // normalised: the shapes know their places
  // The range covers the two shape characters, so both pictures are offered to the operation.
  d.doc().Selection().SetRange(0, 0, 0, 2);
  TDocGraphic* twoBefore = &two->Graphic();
  TDocGraphic* manyBefore = &many->Graphic();
  ASSERT_TRUE(PerformOperation(d.doc(), TOperationKind::ReducePictureColors, TPictureColorsArgs{0}));
  // Pointers are compared because the operation swaps in a new graphic instead of altering the old
  // one. The two-colour picture has nothing to lose and keeps its object; the one with 41 colours
  // gets another.
  EXPECT_EQ(&two->Graphic(), twoBefore);
  EXPECT_NE(&many->Graphic(), manyBefore);
  EXPECT_EQ(many->Graphic().GetColorCount(), 2);
  d.doc().History().Undo();
  // Undo has to bring back the very same graphic object, not an equal copy.
  EXPECT_EQ(&many->Graphic(), manyBefore);
}

TEST(ShapeOperations, DeletingWithSelectedShapesRemovesTheirAnchors) {
  TShapeDoc d({{TContentBuilder().Text(u"ab").Mark(), TStory::Main}});
  TShape* selected = d.Shape(swSquare, 0);
  TShape* other = d.Shape(swSquare, 1);
  TField* selectedAnchor = d.Anchor(selected);
  TField* otherAnchor = d.Anchor(other);
  TContentBuilder()
      .Start(selectedAnchor->Handle())
      .End(selectedAnchor->Handle())
      .Text(u"a")
      .Start(otherAnchor->Handle())
      .End(otherAnchor->Handle())
      .Text(u"b")
      .Mark()
      .Into(d.doc().Par(0));
  DumpDocument(d.doc());  // normalised: the shapes know their anchors
  d.doc().selectedShapes = {selected};
  const std::string otherMarks = Tok(28, otherAnchor->Handle()) + Tok(29, otherAnchor->Handle());
  // Start and end of the range are the same place, so no text is selected and whatever disappears
  // does so through the selected shapes.
  const TTextPos at = TextPosAt(0, 2);
  {
    // Objects left alone: the selection is recorded and the shapes stay.
    const std::string before = DumpDocument(d.doc());
    PerformOperation(d.doc(), TOperationKind::DeleteRange, TDeleteRangeArgs{nullptr, at, at, dfSelectedShapes | dfNoObjects});
    EXPECT_EQ(DumpDocument(d.doc()), before);
    EXPECT_EQ(d.doc().selectedShapes, std::vector<TShape*>{selected});
  }
  // Drops what the earlier operation logged, so that the pagination found below belongs to this
  // deletion. Its upper bound is the largest 32-bit integer, which leaves the range open to the
  // end.
  d.shown.log.Clear();
  const std::string after =
      PerformCheckingUndoRedo(d.doc(), TOperationKind::DeleteRange, TDeleteRangeArgs{nullptr, at, at, dfSelectedShapes}, 2);
  EXPECT_TRUE(d.shown.log.Has("layout.Paginate 0..2147483647"));
  EXPECT_EQ(after, "0|a" + otherMarks + "b<mark>\n");
  // The checking helper leaves the deletion done, so the state after it is read here first and
  // Undo follows separately.
  EXPECT_TRUE(selected->IsRemoved());
  EXPECT_FALSE(other->IsRemoved());
  EXPECT_TRUE(d.doc().selectedShapes.empty());
  d.doc().History().Undo();
  EXPECT_FALSE(selected->IsRemoved());
  EXPECT_EQ(d.doc().selectedShapes, std::vector<TShape*>{selected});
}

TEST(ShapeOperations, DeletingWholeParagraphsTakesTheirFloatingShapesOutOfTheZOrder) {
  // Paragraph 0 anchors the shape of z-order 0, paragraph 1 that of z-order 1.
  struct TCase {
    TTextPos start;
    TTextPos end;  // character -1: the end of the paragraph, before its mark
    int32_t laterZOrder;
  };
  // The later shape's number tells whether the first shape left the stack: 0 means the gap below
  // it was closed, 1 that the first shape is still there.
  const TCase cases[] = {
      {TextPosAt(0, 0), TextPosAt(1, 0), 0},   // the whole first paragraph
      {TextPosAt(0, 0), TextPosAt(0, -1), 0},  // its text up to the mark: the paragraphs join
      {TextPosAt(0, 1), TextPosAt(1, 0), 1},   // not from the paragraph's start
      {TextPosAt(0, 0), TextPosAt(0, 1), 1},   // not to its end
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.start.character) + ".." + std::to_string(c.end.paragraph) + ":" + std::to_string(c.end.character));
    TShapeDoc d({{TContentBuilder().Text(u"ab").Mark(), TStory::Main},
                 {TContentBuilder().Text(u"cd").Mark(), TStory::Main},
                 {TContentBuilder().Text(u"ef").Mark(), TStory::Main}});
    TShape* first = d.Shape(swSquare, 0);
    TShape* later = d.Shape(swSquare, 1);
    for (int32_t par : {0, 1}) {
      TField* anchor = d.Anchor(par == 0 ? first : later);
      TContentBuilder().Start(anchor->Handle()).End(anchor->Handle()).Text(par == 0 ? u"ab" : u"cd").Mark().Into(d.doc().Par(par));
    }
    DumpDocument(d.doc());  // normalised: the shapes know their anchors
    TTextPos end = c.end;
    // The place before the mark is only known once the paragraph has been filled with its anchor,
    // so the table holds -1 for it.
    if (end.character < 0) end.character = d.doc().Par(end.paragraph).CharCount() - 1;
    PerformCheckingUndoRedo(d.doc(), TOperationKind::DeleteRange, TDeleteRangeArgs{nullptr, c.start, end, 0});
    EXPECT_EQ(later->Props().zOrder, c.laterZOrder);
    d.doc().History().Undo();
    EXPECT_EQ(first->Props().zOrder, 0);
    EXPECT_EQ(later->Props().zOrder, 1);
  }
}

}  // namespace
