// Documents with pictures, floating shapes, styles and lists saved as Word files and opened
// again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Shape.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"
#include "platform/UserPrompt.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TestSupport.h"

namespace {

platform::TBitmap Picture(uint32_t colour) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(6, 4, platform::TPixelFormat::Bits24));
  bitmap.Fill(colour);
  return bitmap;
}

class WordPictureRoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    m_previous = SetDocumentFiles(nullptr);
    InstallDocumentLoader();
  }
  void TearDown() override { SetDocumentFiles(m_previous); }

  TShape& NewShape(TDoc& doc, TGraphicKind kind, const std::vector<uint8_t>& bytes, int32_t width, int32_t height) {
    auto* shape = new TShape(&doc);
    shape->Props().naturalWidth = width;
    shape->Props().naturalHeight = height;
    shape->Graphic().SetKind(kind);
    EXPECT_TRUE(shape->Graphic().SetFile({}, bytes, false));
    doc.AddShape(shape);
    return *shape;
  }

  std::unique_ptr<TDoc> SaveAndOpen(TDoc& doc, const std::string& name) {
    const std::filesystem::path path = testsupport::TempDir() / name;
    TDocSavingOptions options;
    options.fileName = path;
    options.format = TDocFormat::WordBinary;
    options.flags = sfCopy;
    EXPECT_TRUE(WriteDocument(doc, options).Ok());
    auto back = CreateWindowlessDocument();
    TDocOpeningOptions opening;
    opening.fileName = path;
    opening.format = TDocFormat::WordBinary;
    EXPECT_TRUE(back->Load(opening));
    return back;
  }

  platform::TScriptedPrompts prompts;

 private:
  TDocumentFiles* m_previous = nullptr;
};

TEST_F(WordPictureRoundTrip, InlineAndFloatingPicturesComeBack) {
  auto doc = CreateWindowlessDocument();
  const std::vector<uint8_t> png = platform::EncodePng(Picture(0x2040C0));
  const std::vector<uint8_t> jpeg = platform::EncodeJpeg(Picture(0xC04020), 90);
  TShape& inlinePng = NewShape(*doc, TGraphicKind::Png, png, 1440, 960);
  inlinePng.Props().scaleX = 50;
  TShape& huge = NewShape(*doc, TGraphicKind::Jpeg, jpeg, 40000, 20000);
  TShape& floating = NewShape(*doc, TGraphicKind::Png, png, 2880, 1920);
  TShapeProps& props = floating.Props();
  props.wrapKind = swSquare;
  props.position = {720, 360, 3600, 2280};
  props.SetProp(kShapePropPosRelH, srPage);
  props.SetProp(kShapePropWrapDistLeft, 120);
  std::unique_ptr<TField> anchor = CreateFieldOfKind(TFieldKind::ShapeAnchor);
  anchor->SetAnchoredShape(floating.Handle());
  TField* anchorField = anchor.release();
  FillParagraphs(*doc,
                 {{TContentBuilder().Text(u"a").Token(ttShape, static_cast<int32_t>(inlinePng.Handle())).Text(u"b").Mark()},
                  {TContentBuilder()
                       .Token(ttFieldStart, static_cast<int32_t>(anchorField->Handle()))
                       .Token(ttFieldEnd, static_cast<int32_t>(anchorField->Handle()))
                       .Text(u"float")
                       .Token(ttShape, static_cast<int32_t>(huge.Handle()))
                       .Mark()}},
                 {anchorField});
  floating.SetAnchorObject(anchorField);

  const std::unique_ptr<TDoc> back = SaveAndOpen(*doc, "pictures.doc");
  ASSERT_EQ(back->Shapes().size(), 3u);
  std::vector<const TShape*> inlines;
  const TShape* readFloating = nullptr;
  for (const TShape* shape : back->Shapes()) {
    if (shape->IsFloating()) readFloating = shape;
    else inlines.push_back(shape);
  }
  ASSERT_EQ(inlines.size(), 2u);
  ASSERT_NE(readFloating, nullptr);
  EXPECT_EQ(inlines[0]->Graphic().FileBytes(), png);
  EXPECT_EQ(inlines[0]->Props().naturalWidth, 1440);
  EXPECT_EQ(inlines[0]->Props().scaleX, 50);
  EXPECT_EQ(inlines[0]->Props().scaleY, 100);
  // The oversized picture is described smaller with larger scales: shown as large as before.
  EXPECT_EQ(inlines[1]->Graphic().Kind(), TGraphicKind::Jpeg);
  EXPECT_EQ(inlines[1]->Graphic().FileBytes(), jpeg);
  EXPECT_EQ(inlines[1]->Props().naturalWidth, 31680);
  EXPECT_NEAR(inlines[1]->Props().naturalWidth * inlines[1]->Props().scaleX / 100.0, 40000, 400);
  EXPECT_EQ(readFloating->Graphic().FileBytes(), png);
  EXPECT_EQ(readFloating->Props().wrapKind, swSquare);
  EXPECT_EQ(readFloating->Props().position.left, 720);
  EXPECT_EQ(readFloating->Props().position.bottom, 2280);
  EXPECT_EQ(readFloating->Props().GetProp(kShapePropPosRelH), srPage);
  EXPECT_EQ(readFloating->Props().GetProp(kShapePropWrapDistLeft), 120);
}

TEST_F(WordPictureRoundTrip, StylesAndListsComeBack) {
  auto doc = CreateWindowlessDocument();
  TStyleList& styles = doc->Styles();
  auto quote = std::make_unique<TStyle>(styles);
  quote->Name = quote->DisplayName = u"Harbour Quote";
  quote->BaseIndex = styles.IndexOfBuiltIn(0);
  quote->CharProps[cpItalic] = 1;
  SetParProp(quote->ParFormat, ppLeftIndent, 720);
  styles.AddStyle(std::move(quote));
  const int quoteIndex = styles.Count() - 1;

  auto list = CreateAutoList();
  for (int n = 0; n < kListLevelCount; ++n) {
    TListLevel& level = list->levels[static_cast<size_t>(n)];
    level.numberFormat = n == 0 ? kListFormatUpperRoman : kListFormatDecimal;
    level.numberText = std::u16string(1, static_cast<char16_t>(n)) + u".";
    level.startNumber = 3;
    SetParProp(level.parFormat, ppLeftIndent, 360 * (n + 1));
    SetParProp(level.parFormat, ppFirstIndent, -360);
  }
  const THandle listHandle = list->Handle();
  doc->AutoLists().push_back(std::move(list));
  FillParagraphs(*doc, {{TContentBuilder().Text(u"quoted").Mark(), TStory::Main, false, quoteIndex},
                        {TContentBuilder().Text(u"first item").Mark()},
                        {TContentBuilder().Text(u"second item").Mark()}});
  for (int32_t p = 1; p <= 2; ++p) {
    SetParProp(doc->Par(p).Format(), ppList, static_cast<int32_t>(listHandle));
    SetParProp(doc->Par(p).Format(), ppListLevel, p - 1);
  }

  const std::unique_ptr<TDoc> back = SaveAndOpen(*doc, "styles-lists.doc");
  ASSERT_GE(back->StoryParCount(TStory::Main), 3);
  const TStyleList& readStyles = back->Styles();
  const int32_t readStyle = GetParProp(back->Par(0).Format(), ppStyle);
  ASSERT_TRUE(readStyles.IsValidIndex(readStyle));
  EXPECT_EQ(readStyles[readStyle].Name, u"Harbour Quote");
  TCharProps chars{};
  TParFormat format;
  ResolveStyleFormats(readStyles[readStyle], &chars, &format);
  EXPECT_EQ(chars[cpItalic], 1);
  EXPECT_EQ(GetParProp(format, ppLeftIndent), 720);
  EXPECT_EQ(readStyles[readStyles[readStyle].BaseIndex].BuiltInId, 0);
  // The styles added for the write are gone again.
  EXPECT_EQ(doc->Styles().Count(), quoteIndex + 1);

  const TAutoList* readList = AutoListHandles().Lookup(static_cast<THandle>(GetParProp(back->Par(1).Format(), ppList)));
  ASSERT_NE(readList, nullptr);
  EXPECT_EQ(GetParProp(back->Par(2).Format(), ppList), GetParProp(back->Par(1).Format(), ppList));
  EXPECT_EQ(GetParProp(back->Par(2).Format(), ppListLevel), 1);
  EXPECT_EQ(readList->levels[0].numberFormat, kListFormatUpperRoman);
  EXPECT_EQ(readList->levels[4].numberText, std::u16string(1, u'\x0004') + u".");
  EXPECT_EQ(readList->levels[2].startNumber, 3);
  EXPECT_EQ(GetParProp(readList->levels[2].parFormat, ppLeftIndent), 1080);
}

}  // namespace
