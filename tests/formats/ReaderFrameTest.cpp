/*
 * Checks the helpers a document reader uses while it fills a TDoc: making fields from code text,
 * closing the ranges they open, telling whether a range starts its paragraph, and settling
 * language ids and style links. The fixture's context gathers the state that successive calls
 * share, so appended characters and new fields land in the same paragraph in call order. Content
 * is compared through DescribeContent, which shows plain characters as they are and tokens as
 * <id:value>.
 */
#include "formats/ReaderFrame.h"

#include <gtest/gtest.h>

#include <memory>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "tests/support/ContentBuilder.h"

namespace {

class ReaderFrameTest : public ::testing::Test {
 protected:
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  // Built from the two members above, so it must stay declared after them.
  TDocLoadContext context{*doc, options};
};

TEST_F(ReaderFrameTest, FieldsFromCodeTextAreMadeOnlyForRealCodes) {
  EXPECT_EQ(NewFieldFromCode(context, u"\x01\x02 \x03", kAnyFieldType, false), nullptr);
  EXPECT_EQ(NewFieldFromCode(context, u"NOSUCHFIELD x", kAnyFieldType, false), nullptr);
  doc->Flags().Set(TDocFlag::NoIndexFields);
  EXPECT_EQ(NewFieldFromCode(context, u"TOC \\o", kAnyFieldType, false), nullptr);
  doc->Flags().Clear(TDocFlag::NoIndexFields);
  EXPECT_EQ(NewFieldFromCode(context, u"XE \"a\"", kAnyFieldType, true), nullptr);
  EXPECT_EQ(DescribeContent(doc->Par(0).Content()), "");
  EXPECT_TRUE(context.OpenRanges.empty());

  RtfReaderAppendChar(context, u'a');
  TField* link = NewFieldFromCode(context, u"  hyperlink \"http://x\"\r\n", kAnyFieldType, false);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->FieldType(), kFieldTypeHyperlink);
  EXPECT_EQ(link->text, u"HYPERLINK \"http://x\"");
  EXPECT_EQ(link->range.start.character, 1);
  TField* shape = NewFieldFromCode(context, u"SHAPE", kFieldTypeShape, false);
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(context.DeferredRemovals, std::vector<TField*>{shape});

  RtfReaderAppendSpecial(context, scTab);
  CloseOpenRanges(context);
  EXPECT_TRUE(context.OpenRanges.empty());
  const std::string start1 = std::to_string(link->Handle());
  const std::string start2 = std::to_string(shape->Handle());
  // The ranges close in reverse order of opening, so the shape's end comes before the link's and
  // the pairs stay nested.
  EXPECT_EQ(DescribeContent(doc->Par(0).Content()),
            "a<28:" + start1 + "><28:" + start2 + "><23:9><29:" + start2 + "><29:" + start1 + ">");
  EXPECT_EQ(doc->RangeObjects().size(), 2u);
}

TEST_F(ReaderFrameTest, RangeStartAtParagraphStart) {
  // A formatting token is no text: a field behind it still counts as starting the paragraph, while
  // one behind the letter x does not.
  context.CurPar->AppendToken(cpBold, 1);
  TField* field = NewFieldFromCode(context, u"PAGE", kAnyFieldType, false);
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(IsRangeStartAtParStart(context, *field));
  RtfReaderAppendChar(context, u'x');
  TField* later = NewFieldFromCode(context, u"PAGE", kAnyFieldType, false);
  ASSERT_NE(later, nullptr);
  EXPECT_FALSE(IsRangeStartAtParStart(context, *later));
}

TEST(ReaderFrameValuesTest, LanguageIdsAndToggles) {
  const int32_t defaultLanguage = DefaultCharProps()[cpLanguage];
  const struct {
    int32_t id;
    int32_t expected;
  } languages[] = {{0, defaultLanguage}, {9, 1033}, {255, 1279}, {300, 1024}, {1023, 1024}, {1036, 1036}, {-5, 1024}};
  // Ids 1 to 255 gain 1024, as 9 becomes 1033 and 255 becomes 1279; 300, 1023 and -5 fall back to
  // 1024, and 1036 is kept.
  for (const auto& c : languages) EXPECT_EQ(NormalizeLanguageId(c.id), c.expected) << c.id;
  EXPECT_EQ(MapToggleValue(129), 127);
  EXPECT_EQ(MapToggleValue(1), 1);
}

TEST_F(ReaderFrameTest, StyleTogglesResolveAgainstTheBaseChain) {
  TStyleList& styles = doc->Styles();
  styles.Clear();
  for (int i = 0; i < 3; ++i) {
    auto style = std::make_unique<TStyle>(styles);
    style->Name = u"S" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    style->FileNumber = 10 + i;
    styles.AddStyle(std::move(style));
  }
  // 0 and 1 base each other; 2 is based on 1.
  styles[0].BaseIndex = 1;
  styles[1].BaseIndex = 0;
  styles[2].BaseIndex = 1;
  styles[0].CharProps[cpBold] = 1;
  styles[1].CharProps[cpBold] = 129;
  styles[2].CharProps[cpItalic] = 129;
  SetParProp(styles[2].ParFormat, ppKeepWithNext, 127);
  // Until ResolveNextStyles runs this holds a file number, not an index: 10 belongs to style 0, so
  // it ends as 0.
  styles[2].NextIndex = 10;
  ResolveStyleToggles(context);
  ResolveNextStyles(context);
  // Followed from style 2, the chain closes at style 0, whose link is cut.
  EXPECT_EQ(styles[0].BaseIndex, -1);
  EXPECT_EQ(styles[1].BaseIndex, 0);
  EXPECT_EQ(styles[1].CharProps[cpBold], 0);    // the opposite of its base's bold
  EXPECT_EQ(styles[2].CharProps[cpItalic], 1);  // the opposite of the default
  EXPECT_EQ(GetParProp(styles[2].ParFormat, ppKeepWithNext), 1);
  EXPECT_EQ(styles[2].NextIndex, 0);
  EXPECT_EQ(StyleIndexById(styles, 12), 2);
  // An unknown file number yields index 0.
  EXPECT_EQ(StyleIndexById(styles, 99), 0);
}

}  // namespace
