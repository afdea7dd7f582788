// Documents with pictures, floating shapes, styles and lists saved as Word files and opened
// again, by our reader and by LibreOffice (skipped, saying why, where it is missing).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/DocGraphic.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/JpegCodec.h"
#include "platform/PngCodec.h"
#include "platform/ProcessStart.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

// A tiny picture of one colour. The tests compare the encoded file byte for byte, so its size in
// pixels doesn't matter; the size shown comes from the shape's natural width and height.
platform::TBitmap Picture(uint32_t colour) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(6, 4, platform::TPixelFormat::Bits24));
  bitmap.Fill(colour);
  return bitmap;
}

class WordPictureRoundTrip : public testing::Test {
 protected:
  void SetUp() override {
    // The call gives back what was installed before, and TearDown puts that in place again, so
    // that a test leaves the process-wide setting as it found it.
    m_previous = SetDocumentFiles(nullptr);
    InstallDocumentLoader();
  }
  void TearDown() override { SetDocumentFiles(m_previous); }

  // Adds a picture to the document without placing it in the text: the caller does that with a
  // shape token, an anchor field or a list level's bullet. Width and height are in twips, 1440 to
  // the inch, and needn't fit the pixels in the bytes.
  TShape& NewShape(TDoc& doc, TGraphicKind kind, const std::vector<uint8_t>& bytes, int32_t width, int32_t height) {
    auto* shape = new TShape(&doc);
    shape->Props().naturalWidth = width;
    shape->Props().naturalHeight = height;
    shape->Graphic().SetKind(kind);
    EXPECT_TRUE(shape->Graphic().SetFile({}, bytes, false));
    doc.AddShape(shape);
    return *shape;
  }

  static std::filesystem::path Save(TDoc& doc, const std::filesystem::path& path) {
    TDocSavingOptions options;
    options.fileName = path;
    options.format = TDocFormat::WordBinary;
    options.flags = sfCopy;
    EXPECT_TRUE(WriteDocument(doc, options).Ok());
    return path;
  }

  // Goes through a real file and a second document, so nothing can come back that the Word file
  // doesn't hold. The checks in here don't stop a test: after a failed load the caller still gets
  // a document, which is why the tests assert its counts before they look inside.
  std::unique_ptr<TDoc> SaveAndOpen(TDoc& doc, const std::string& name) {
    const std::filesystem::path path = Save(doc, testsupport::TempDir() / name);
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
  // Wider than the 31680 twips, or 22 inches, that the written file gives as a natural width, so
  // the writer has to move part of the size into the scale.
  TShape& huge = NewShape(*doc, TGraphicKind::Jpeg, jpeg, 40000, 20000);
  TShape& floating = NewShape(*doc, TGraphicKind::Png, png, 2880, 1920);
  TShapeProps& props = floating.Props();
  props.wrapKind = swSquare;
  // Left, top, right and bottom in twips. The box is 3600 - 720 = 2880 wide and 2280 - 360 = 1920
  // high, the picture's natural size, so no scaling comes into play.
  props.position = {720, 360, 3600, 2280};
  props.SetProp(kShapePropPosRelH, srPage);
  props.SetProp(kShapePropWrapDistLeft, 120);
  // A floating shape and its place in the text are tied both ways: the field names the shape by
  // handle, and the shape is given the field once the paragraphs are filled. The field's handle
  // also goes into the start and end tokens, so the raw pointer has to outlast the unique_ptr.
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
  // The floating picture may stand anywhere among the shapes, but the two inline ones are expected
  // in text order, the PNG of the first paragraph before the JPEG of the second.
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
  // The tolerance leaves room for a scale in whole percents. 40000 / 31680 is about 1.263, and 126
  // percent of 31680 is 39917, 83 short of the wanted width; a full percent is 317.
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
  // The new style is the last one. Its index puts the first paragraph in the style and later shows
  // that saving left the style list at its old length.
  const int quoteIndex = styles.Count() - 1;

  auto list = CreateAutoList();
  // The levels differ in format, text and indent, so a level read into the wrong place shows. Each
  // text begins with the character of its own level number, and level 2 gets an indent of 360 * 3
  // = 1080.
  for (int n = 0; n < kListLevelCount; ++n) {
    TListLevel& level = list->levels[static_cast<size_t>(n)];
    level.numberFormat = n == 0 ? kListFormatUpperRoman : kListFormatDecimal;
    level.numberText = std::u16string(1, static_cast<char16_t>(n)) + u".";
    level.startNumber = 3;
    SetParProp(level.parFormat, ppLeftIndent, 360 * (n + 1));
    SetParProp(level.parFormat, ppFirstIndent, -360);
  }
  // Taken before the list is moved into the document, because the local pointer is null
  // afterwards. Paragraphs refer to a list by this handle.
  const THandle listHandle = list->Handle();
  doc->AutoLists().push_back(std::move(list));
  FillParagraphs(*doc, {{TContentBuilder().Text(u"quoted").Mark(), TStory::Main, false, quoteIndex},
                        {TContentBuilder().Text(u"first item").Mark()},
                        {TContentBuilder().Text(u"second item").Mark()}});
  // Paragraph 1 gets level 0 and paragraph 2 level 1 of the same list. Paragraph 0 has only its
  // style.
  for (int32_t p = 1; p <= 2; ++p) {
    SetParProp(doc->Par(p).Format(), ppList, static_cast<int32_t>(listHandle));
    SetParProp(doc->Par(p).Format(), ppListLevel, p - 1);
  }

  const std::unique_ptr<TDoc> back = SaveAndOpen(*doc, "styles-lists.doc");
  ASSERT_GE(back->StoryParCount(TStory::Main), 3);
  const TStyleList& readStyles = back->Styles();
  const int32_t readStyle = GetParProp(back->Par(0).Format(), ppStyle);
  ASSERT_TRUE(readStyles.IsValidIndex(readStyle));
  // Found by name, through the paragraph that uses it, since the style needn't have the same index
  // in the document read back.
  EXPECT_EQ(readStyles[readStyle].Name, u"Harbour Quote");
  TCharProps chars{};
  TParFormat format;
  // Works out the style's formats together with those it inherits, so the check holds however the
  // file divides them between the style and its base.
  ResolveStyleFormats(readStyles[readStyle], &chars, &format);
  EXPECT_EQ(chars[cpItalic], 1);
  EXPECT_EQ(GetParProp(format, ppLeftIndent), 720);
  EXPECT_EQ(readStyles[readStyles[readStyle].BaseIndex].BuiltInId, 0);
  // The styles added for the write are gone again.
  EXPECT_EQ(doc->Styles().Count(), quoteIndex + 1);

  const TAutoList* readList = AutoListHandles().Lookup(static_cast<THandle>(GetParProp(back->Par(1).Format(), ppList)));
  ASSERT_NE(readList, nullptr);
  // Both items must share one list, or each would start its own numbering.
  EXPECT_EQ(GetParProp(back->Par(2).Format(), ppList), GetParProp(back->Par(1).Format(), ppList));
  EXPECT_EQ(GetParProp(back->Par(2).Format(), ppListLevel), 1);
  EXPECT_EQ(readList->levels[0].numberFormat, kListFormatUpperRoman);
  EXPECT_EQ(readList->levels[4].numberText, std::u16string(1, u'\x0004') + u".");
  EXPECT_EQ(readList->levels[2].startNumber, 3);
  EXPECT_EQ(GetParProp(readList->levels[2].parFormat, ppLeftIndent), 1080);
}

// A paragraph may switch off the list its style gives it; it stays without one.
TEST_F(WordPictureRoundTrip, AParagraphOutOfItsStylesListStaysOut) {
  auto doc = CreateWindowlessDocument();
  TStyleList& styles = doc->Styles();
  auto list = CreateAutoList();
  list->levels[0].numberFormat = kListFormatDecimal;
  list->levels[0].numberText = std::u16string(1, u'\0') + u".";
  const THandle listHandle = list->Handle();
  doc->AutoLists().push_back(std::move(list));
  auto numbered = std::make_unique<TStyle>(styles);
  numbered->Name = numbered->DisplayName = u"Numbered Step";
  numbered->BaseIndex = styles.IndexOfBuiltIn(0);
  // The style itself carries the list, so a paragraph of this style is numbered unless it says
  // otherwise.
  SetParProp(numbered->ParFormat, ppList, static_cast<int32_t>(listHandle));
  SetParProp(numbered->ParFormat, ppListLevel, 0);
  styles.AddStyle(std::move(numbered));
  const int numberedIndex = styles.Count() - 1;
  FillParagraphs(*doc, {{TContentBuilder().Text(u"step").Mark(), TStory::Main, false, numberedIndex},
                        {TContentBuilder().Text(u"aside").Mark(), TStory::Main, false, numberedIndex}});
  SetParProp(doc->Par(0).Format(), ppList, static_cast<int32_t>(listHandle));
  SetParProp(doc->Par(0).Format(), ppListLevel, 0);
  // An explicit "no list". Leaving the property unset would let the style's list through, so the
  // file has to record the refusal itself.
  SetParProp(doc->Par(1).Format(), ppList, static_cast<int32_t>(kNoHandle));

  const std::unique_ptr<TDoc> back = SaveAndOpen(*doc, "list-switched-off.doc");
  ASSERT_GE(back->StoryParCount(TStory::Main), 2);
  EXPECT_NE(AutoListHandles().Lookup(static_cast<THandle>(GetParProp(back->Par(0).Format(), ppList))), nullptr);
  // Being unset isn't enough here: the paragraph must still hold the explicit value after reading,
  // or it would be numbered by its style again.
  EXPECT_EQ(GetParProp(back->Par(1).Format(), ppList), static_cast<int32_t>(kNoHandle));
}

TEST_F(WordPictureRoundTrip, PictureBulletsComeBack) {
  auto doc = CreateWindowlessDocument();
  const std::vector<uint8_t> png = platform::EncodePng(Picture(0x20A040));
  // No token places this shape in the text. Only the list level refers to it, by handle, so the
  // writer has to reach it through the list.
  TShape& bulletPicture = NewShape(*doc, TGraphicKind::Png, png, 180, 120);
  auto list = CreateAutoList();
  list->flags |= TAutoList::kSingleLevelFlag;
  list->levels[0].numberFormat = kListFormatBullet;
  list->levels[0].numberText = u"\x00B7";
  list->levels[0].pictureBullet = bulletPicture.Handle();
  const THandle listHandle = list->Handle();
  doc->AutoLists().push_back(std::move(list));
  FillParagraphs(*doc, {{TContentBuilder().Text(u"green item").Mark()}, {TContentBuilder().Text(u"plain").Mark()}});
  SetParProp(doc->Par(0).Format(), ppList, static_cast<int32_t>(listHandle));
  SetParProp(doc->Par(0).Format(), ppListLevel, 0);

  const std::unique_ptr<TDoc> back = SaveAndOpen(*doc, "picture-bullets.doc");
  // An exact count, unlike the lower bounds in the tests above: a paragraph left over from storing
  // the bullet pictures would make it three.
  ASSERT_EQ(back->StoryParCount(TStory::Main), 2);
  // The bullet pictures leave no trace in the text.
  EXPECT_EQ(DescribeContent(back->Par(1).Content()), "plain<mark>");
  const TAutoList* readList = AutoListHandles().Lookup(static_cast<THandle>(GetParProp(back->Par(0).Format(), ppList)));
  ASSERT_NE(readList, nullptr);
  // The level holds a handle in the document read back, so the shape is looked up there and its
  // bytes are compared with the PNG that was put in.
  const TShape* readBullet = ShapeHandles().Lookup(readList->levels[0].pictureBullet);
  ASSERT_NE(readBullet, nullptr);
  EXPECT_EQ(readBullet->Graphic().Kind(), TGraphicKind::Png);
  EXPECT_EQ(readBullet->Graphic().FileBytes(), png);
  // A bookmark used for storing the bullets mustn't show up as one of the user's own.
  for (const TField* field : back->RangeObjects()) EXPECT_FALSE(field->IsVisibleBookmark()) << platform::Utf16ToUtf8(field->text);
}

// The sizes, in inches, of the frames LibreOffice's flat document gives, by anchor kind.
std::vector<std::pair<double, double>> FrameSizes(const std::string& document, const std::string& anchor) {
  std::vector<std::pair<double, double>> sizes;
  // The quote right before the anchor kind makes the match exact: asking for "char" doesn't also
  // find "as-char". Excluding ">" keeps a match within one opening tag.
  const std::regex frame("<draw:frame[^>]*anchor-type=\"" + anchor + "\"[^>]*>");
  const std::regex width("svg:width=\"([0-9.]+)in\"");
  const std::regex height("svg:height=\"([0-9.]+)in\"");
  for (auto it = std::sregex_iterator(document.begin(), document.end(), frame); it != std::sregex_iterator(); ++it) {
    // Kept in a variable because the matches below point into this string and are read after the
    // searches.
    const std::string tag = it->str();
    std::smatch w, h;
    // Width and height are searched for separately, so their order in the tag doesn't matter. A
    // frame that lacks either one in inches is left out, and the callers' checks on the number of
    // frames then fail.
    if (std::regex_search(tag, w, width) && std::regex_search(tag, h, height)) sizes.emplace_back(std::stod(w[1]), std::stod(h[1]));
  }
  return sizes;
}

TEST_F(WordPictureRoundTrip, LibreOfficeShowsPicturesListsAndStylesAsSaved) {
  const std::filesystem::path soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers";
  auto doc = CreateWindowlessDocument();
  const std::vector<uint8_t> png = platform::EncodePng(Picture(0x2040C0));
  TShape& inlinePicture = NewShape(*doc, TGraphicKind::Png, png, 2880, 1440);
  TShape& floating = NewShape(*doc, TGraphicKind::Png, png, 2880, 1920);
  floating.Props().wrapKind = swSquare;
  floating.Props().position = {720, 360, 3600, 2280};
  std::unique_ptr<TField> anchor = CreateFieldOfKind(TFieldKind::ShapeAnchor);
  anchor->SetAnchoredShape(floating.Handle());
  TField* anchorField = anchor.release();
  TStyleList& styles = doc->Styles();
  auto quote = std::make_unique<TStyle>(styles);
  quote->Name = quote->DisplayName = u"Harbour Quote";
  quote->BaseIndex = styles.IndexOfBuiltIn(0);
  quote->CharProps[cpItalic] = 1;
  styles.AddStyle(std::move(quote));
  const int quoteIndex = styles.Count() - 1;
  auto list = CreateAutoList();
  list->flags |= TAutoList::kSingleLevelFlag;
  list->levels[0].numberFormat = kListFormatUpperRoman;
  list->levels[0].numberText = u"\x0000.";
  // Upper Roman from 3 gives III for the first item and IV for the second, as both are on level 0
  // of one list.
  list->levels[0].startNumber = 3;
  const THandle listHandle = list->Handle();
  doc->AutoLists().push_back(std::move(list));
  FillParagraphs(*doc,
                 {{TContentBuilder().Text(u"Quoted words").Mark(), TStory::Main, false, quoteIndex},
                  {TContentBuilder().Text(u"First item").Mark()},
                  {TContentBuilder().Text(u"Second item").Mark()},
                  {TContentBuilder().Text(u"Inline ").Token(ttShape, static_cast<int32_t>(inlinePicture.Handle())).Text(u" after").Mark()},
                  {TContentBuilder()
                       .Token(ttFieldStart, static_cast<int32_t>(anchorField->Handle()))
                       .Token(ttFieldEnd, static_cast<int32_t>(anchorField->Handle()))
                       .Text(u"Floating anchor")
                       .Mark()}},
                 {anchorField});
  floating.SetAnchorObject(anchorField);
  for (int32_t p = 1; p <= 2; ++p) {
    SetParProp(doc->Par(p).Format(), ppList, static_cast<int32_t>(listHandle));
    SetParProp(doc->Par(p).Format(), ppListLevel, 0);
  }

  const std::filesystem::path folder = testsupport::TempDir() / "word-pictures-peer";
  // Emptied first, so that a converted file from an earlier run can't stand in for one this run
  // failed to make.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = Save(*doc, folder / "ours.doc");
  const auto convert = [&](const std::string& target) {
    // A profile of its own keeps the conversion apart from the user's settings and from a
    // LibreOffice that is already running, which could otherwise take over the call.
    return testsupport::RunQuietly(testsupport::Quoted(soffice) + " -env:UserInstallation=file://" + (folder / "profile").string() +
                                   " --headless --convert-to " + target + " --outdir " + testsupport::Quoted(folder) + " " +
                                   testsupport::Quoted(file));
  };
  ASSERT_TRUE(convert("fodt"));
  const std::string flat = testsupport::ReadText(folder / "ours.fodt");
  // The items are a list numbered in capital Roman numerals from III.
  EXPECT_NE(flat.find("<text:list "), std::string::npos);
  // XML leaves the order of attributes open, so both orders are accepted, but the two must stand
  // in the same tag.
  EXPECT_TRUE(std::regex_search(flat, std::regex("style:num-format=\"I\"[^>]*text:start-value=\"3\"|"
                                                  "text:start-value=\"3\"[^>]*style:num-format=\"I\"")));
  // LibreOffice writes a space in a style's internal name as its hexadecimal code between
  // underscores, so "Harbour Quote" has _20_ in the middle.
  EXPECT_NE(flat.find("style:name=\"Harbour_20_Quote\""), std::string::npos);
  const auto inlineSizes = FrameSizes(flat, "as-char");
  ASSERT_EQ(inlineSizes.size(), 1u) << flat;
  // In twips the inline picture is 2880 by 1440, which makes 2 by 1 inches.
  EXPECT_NEAR(inlineSizes[0].first, 2.0, 0.01);
  EXPECT_NEAR(inlineSizes[0].second, 1.0, 0.01);
  const auto floatingSizes = FrameSizes(flat, "char");
  ASSERT_EQ(floatingSizes.size(), 1u) << flat;
  EXPECT_NEAR(floatingSizes[0].first, 2.0, 0.01);
  // The decimal point matters: 1920 / 1440 in whole numbers would be 1, while the height is about
  // 1.33 inches.
  EXPECT_NEAR(floatingSizes[0].second, 1920.0 / 1440, 0.01);
}

}  // namespace
