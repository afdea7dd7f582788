/*
 * Tests applying, changing, deleting and updating paragraph styles, with the character and
 * paragraph formats that must follow or survive. Styles are applied to the paragraphs of the
 * selection. Changes to the style sheet are prepared on the copy in a TFormatStyleListInfo, with
 * the touched styles registered there, and one operation then brings them into the document and
 * restyles its paragraphs. Expected results are read per character with SlotAlong or from dumps,
 * and several tests check that one Undo restores everything.
 */
#include "document/ops/StyleOperations.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Field.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

// Used as the index of the heading style in the document's style sheet.
constexpr int kHeading1 = 1;
constexpr int32_t kBlue = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;

// Installs the style and formatting operations before a test uses the dispatcher, and offers
// shortcuts for selecting, reading formats and adding styles.
struct TStyleDoc {
  TStyleDoc() {
    InstallStyleOperationMethods();
    InstallFormattingOperationMethods();
  }
  TDoc& doc() { return *shown.doc; }
  void Select(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
    doc().Selection().SetRange(startPar, startChar, endPar, endChar);
    doc().caret = PosAt(endPar, endChar);
  }
  // The value of a character slot at each character of the paragraph but its mark.
  std::vector<int32_t> SlotAlong(int32_t par, int slot) {
    // Values are collected per character, so formatting tokens and field marks in the content add
    // no entries: "a ", "b" and " c" with bold tokens between them give five values.
    std::vector<int32_t> values;
    TPar& p = doc().Par(par);
    for (int32_t i = 0; i + 1 < p.CharCount(); ++i) {
      TCharProps props;
      CharPropsAt(p, i, props);
      values.push_back(props[slot]);
    }
    return values;
  }
  // A user style based on another, appended to the document's list.
  int AddStyle(const std::u16string& name, int base) {
    // The name and base are set before the style is handed over; the index AddStyle gave it is
    // then read from its paragraph format, ready for use in paragraphs and operations.
    auto style = std::make_unique<TStyle>(doc().Styles());
    style->Name = style->DisplayName = name;
    style->BaseIndex = base;
    return GetParProp(doc().Styles().AddStyle(std::move(style)).ParFormat, ppStyle);
  }
  TShownDocument shown;
};

TContentBuilder Text(std::u16string_view text) { return TContentBuilder().Text(text); }

}  // namespace

TEST(StyleOperations, HeadingKeepsDirectBoldUnlessItSetsBoldness) {
  for (const bool styleBold : {false, true}) {
    TStyleDoc t;
    FillParagraphs(t.doc(), {{Text(u"a ").Token(cpBold, 1).Text(u"b").Token(cpBold, 0).Text(u" c").Mark()}});
    if (styleBold) t.doc().Styles()[kHeading1].CharProps[cpBold] = 1;
    // An empty selection inside the paragraph is enough: the style goes to the whole paragraph.
    t.Select(0, 1, 0, 1);
    const std::string before = DumpDocument(t.doc());
    ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::ApplyStyle, TApplyStyleArgs{kHeading1, 1}));
    EXPECT_EQ(GetParProp(t.doc().Par(0).Format(), ppStyle), kHeading1);
    // Without boldness in the style only the directly bold b, the third character, stays bold.
    // When the style sets it, the style's value covers all five.
    const std::vector<int32_t> expected = styleBold ? std::vector<int32_t>{1, 1, 1, 1, 1} : std::vector<int32_t>{0, 0, 1, 0, 0};
    EXPECT_EQ(t.SlotAlong(0, cpBold), expected) << styleBold;
    // The size the style's chain gives reaches every character.
    EXPECT_EQ(t.SlotAlong(0, cpSize), std::vector<int32_t>(5, 20));
    t.doc().History().Undo();
    EXPECT_EQ(DumpDocument(t.doc()), before);
  }
}

TEST(StyleOperations, HyperlinksKeepTheirLookOutsideTablesOfContents) {
  for (const bool inToc : {false, true}) {
    TStyleDoc t;
    TField* link = CreateField(kFieldTypeHyperlink).release();
    TField* toc = CreateField(kFieldTypeToc).release();
    const auto h = [](const TField* f) { return static_cast<int32_t>(f->Handle()); };
    TContentBuilder content;
    // The table of contents field encloses the whole text, link included, and is closed in the
    // same way after it.
    if (inToc) content.Start(h(toc));
    content.Text(u"x ").Start(h(link)).Token(cpColor, kBlue).Token(cpUnderline, 1).Text(u"ln");
    // Colour and underline are reset before the link ends, so the text after it has no direct look
    // that could survive the style.
    content.Token(cpColor, static_cast<int32_t>(kColorAuto)).Token(cpUnderline, 0).End(h(link)).Text(u" y");
    if (inToc) content.End(h(toc));
    content.Mark();
    FillParagraphs(t.doc(), {{content}}, {link, toc});
    TStyle& heading = t.doc().Styles()[kHeading1];
    heading.CharProps[cpColor] = kGreen;
    heading.CharProps[cpUnderline] = 0;
    t.Select(0, 0, 0, 0);
    ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::ApplyStyle, TApplyStyleArgs{kHeading1, 1}));
    // Outside a table of contents the link keeps its blue and underline against the heading's
    // green and none; inside one it takes the heading's look like the text around it.
    const int32_t linkColor = inToc ? kGreen : kBlue;
    // Two values each for "x ", "ln" and " y".
    EXPECT_EQ(t.SlotAlong(0, cpColor), (std::vector<int32_t>{kGreen, kGreen, linkColor, linkColor, kGreen, kGreen})) << inToc;
    EXPECT_EQ(t.SlotAlong(0, cpUnderline), (std::vector<int32_t>{0, 0, !inToc, !inToc, 0, 0})) << inToc;
  }
}

TEST(StyleOperations, StylesWithoutFormatsSetOnlyTheIndex) {
  TStyleDoc t;
  FillParagraphs(t.doc(), {{Text(u"ab").Mark()}, {Text(u"cd").Mark()}});
  t.Select(0, 1, 1, 1);
  // The second argument is 0 here, and then only the style index is written: 15=1 in the dump is
  // that index, with no other format beside it.
  ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::ApplyStyle, TApplyStyleArgs{kHeading1, 0}));
  EXPECT_EQ(DumpDocument(t.doc()), "0|ab<mark> {15=1}\n0|cd<mark> {15=1}\n");
  EXPECT_EQ(t.doc().History().Count(), 1);
}

TEST(StyleOperations, RemovedStylesRestyleWithTheNearestBaseInOneUndoStep) {
  struct TCase {
    const char* name;
    bool rename;  // else delete
    int removed;  // 0 "Base", 1 "Child"
    std::vector<std::u16string> styleOfPars;
  };
  // A deleted style's paragraphs fall to the nearest base that remains: a goes from Child to Base,
  // or b from Base to Normal. A renamed style is treated like a removed one for the paragraphs
  // that used it, though the number of styles stays the same.
  const TCase cases[] = {
      {"delete child", false, 1, {u"Base", u"Base", u"Normal", u"Other"}},
      {"rename child", true, 1, {u"Base", u"Base", u"Normal", u"Other"}},
      {"delete base", false, 0, {u"Child", u"Normal", u"Normal", u"Other"}},
  };
  for (const TCase& c : cases) {
    TStyleDoc t;
    const int base = t.AddStyle(u"Base", 0);
    const int child = t.AddStyle(u"Child", base);
    const int other = t.AddStyle(u"Other", 0);
    FillParagraphs(t.doc(), {{Text(u"a").Mark(), TStory::Main, false, child},
                             {Text(u"b").Mark(), TStory::Main, false, base},
                             {Text(u"c").Mark(), TStory::Main, false, 0},
                             {Text(u"d").Mark(), TStory::Main, false, other}});
    t.Select(0, 0, 0, 0);
    const std::string before = DumpDocument(t.doc());
    const int styleCount = t.doc().Styles().Count();

    auto info = std::make_shared<TFormatStyleListInfo>(&t.doc());
    const int removed = c.removed == 0 ? base : child;
    // Registered before the deletion, while the index still means the style to be removed.
    info->AddChangedStyle(removed);
    if (c.rename) (*info->Styles)[removed].Name = u"Renamed";
    else info->Styles->DeleteStyle(removed);
    ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::FormatDocumentStyles, TFormatDocumentStylesArgs{info, 1}))
        << c.name;
    for (int32_t p = 0; p < 4; ++p) {
      const int32_t style = GetParProp(t.doc().Par(p).Format(), ppStyle);
      ASSERT_TRUE(t.doc().Styles().IsValidIndex(style)) << c.name;
      // Styles are compared by name, because deleting one can shift the indexes of those after it.
      EXPECT_EQ(t.doc().Styles()[style].Name, c.styleOfPars[p]) << c.name << " paragraph " << p;
    }
    EXPECT_EQ(t.doc().Styles().Count(), c.rename ? styleCount : styleCount - 1) << c.name;

    t.doc().History().Undo();
    EXPECT_EQ(DumpDocument(t.doc()), before) << c.name;
    EXPECT_EQ(t.doc().Styles().Count(), styleCount) << c.name;
    EXPECT_EQ(t.doc().Styles()[child].Name, u"Child") << c.name;
    // Nothing is left to undo, so the style sheet and the restyled paragraphs were recorded as a
    // single step.
    EXPECT_FALSE(t.doc().History().CanUndo()) << c.name;
    t.doc().History().Redo();
    EXPECT_EQ(t.doc().Styles().Count(), c.rename ? styleCount : styleCount - 1) << c.name;
  }
}

TEST(StyleOperations, ChangedStylesGiveTheirParagraphsTheirChanges) {
  TStyleDoc t;
  const int body = t.AddStyle(u"Body", 0);
  // The direct italic on b and the direct alignment set below are formats the changed style says
  // nothing about, so both have to survive while the new bold reaches both characters.
  FillParagraphs(t.doc(), {{Text(u"a").Token(cpItalic, 1).Text(u"b").Mark(), TStory::Main, false, body},
                           {Text(u"c").Mark(), TStory::Main, false, 0}});
  SetParProp(t.doc().Par(0).Format(), ppAlignment, 2);  // a direct format the change leaves alone
  auto info = std::make_shared<TFormatStyleListInfo>(&t.doc());
  (*info->Styles)[body].CharProps[cpBold] = 1;
  info->AddChangedStyle(body);
  ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::FormatDocumentStyles, TFormatDocumentStylesArgs{info, 1}));
  EXPECT_EQ(t.SlotAlong(0, cpBold), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(t.SlotAlong(0, cpItalic), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(GetParProp(t.doc().Par(0).Format(), ppAlignment), 2);
  // The paragraph in the other style must not be touched.
  EXPECT_EQ(t.SlotAlong(1, cpBold), (std::vector<int32_t>{0}));
}

TEST(StyleOperations, UpdateStyleGivesTheStyleItsOwnListWhenOthersShareIt) {
  TStyleDoc t;
  // The reference is to the list object, not to its slot in the vector, so it stays good when the
  // operation adds a second list.
  TAutoList& list = *t.doc().AutoLists().emplace_back(CreateAutoList());
  list.flags = TAutoList::kSingleLevelFlag;
  SetParProp(list.levels[0].parFormat, ppFirstIndent, -360);
  SetParProp(list.levels[0].parFormat, ppLeftIndent, 720);
  const auto listValue = static_cast<int32_t>(list.Handle());
  const int listStyle = t.AddStyle(u"Listed", 0);
  SetParProp(t.doc().Styles()[listStyle].ParFormat, ppList, listValue);
  FillParagraphs(t.doc(), {{Text(u"a").Mark(), TStory::Main, false, listStyle}, {Text(u"b").Mark()}});
  for (int32_t p = 0; p < 2; ++p) {
    SetParProp(t.doc().Par(p).Format(), ppList, listValue);
    SetParProp(t.doc().Par(p).Format(), ppFirstIndent, -360);
    // Paragraph 0 departs from the list's own left indent of 720; paragraph 1 matches it and uses
    // the same list without having the style.
    SetParProp(t.doc().Par(p).Format(), ppLeftIndent, p == 0 ? 1080 : 720);
  }
  t.Select(0, 0, 0, 1);
  ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::UpdateStyle, TUpdateStyleArgs{listStyle}));

  const auto styleList = static_cast<THandle>(GetParProp(t.doc().Styles()[listStyle].ParFormat, ppList));
  // Writing 1080 into the shared list would have moved paragraph 1 as well. So the style gets a
  // list of its own with that indent, paragraph 0 follows it, and the old list keeps 720 for
  // paragraph 1.
  ASSERT_NE(styleList, list.Handle());
  const TAutoList* own = AutoListHandles().Lookup(styleList);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(GetParProp(own->levels[0].parFormat, ppLeftIndent), 1080);
  EXPECT_EQ(GetParProp(list.levels[0].parFormat, ppLeftIndent), 720);
  EXPECT_EQ(static_cast<THandle>(GetParProp(t.doc().Par(0).Format(), ppList)), styleList);
  EXPECT_EQ(GetParProp(t.doc().Par(1).Format(), ppList), listValue);
  EXPECT_EQ(t.doc().AutoLists().size(), 2u);
}

TEST(StyleOperations, UpdateStyleKeepsOnlyDifferencesFromTheBase) {
  TStyleDoc t;
  const int body = t.AddStyle(u"Body", 0);
  FillParagraphs(t.doc(), {{Text(u"ab").Mark(), TStory::Main, false, body}, {Text(u"cd").Mark(), TStory::Main, false, body}});
  SetParProp(t.doc().Par(0).Format(), ppAlignment, 1);
  t.Select(0, 0, 0, 2);
  // Set after the selection is made; the update takes the style's character formats from these
  // typing attributes and the alignment from the selected paragraph.
  t.doc().typingAttrs = DefaultCharProps();
  t.doc().typingAttrs[cpSize] = 20;  // as Normal
  t.doc().typingAttrs[cpItalic] = 1;
  // With -1 instead of an index, the style that gets updated is that of the selected paragraph.
  ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::UpdateStyle, TUpdateStyleArgs{-1}));
  const TStyle& style = t.doc().Styles()[body];
  EXPECT_EQ(style.CharProps[cpItalic], 1);
  // Size 20 is what the base already gives, so the style leaves it unset and keeps following the
  // base; italic differs and is stored.
  EXPECT_EQ(style.CharProps[cpSize], kUnsetProp);
  EXPECT_EQ(GetParProp(style.ParFormat, ppAlignment), 1);
  // The other paragraph of the style follows it.
  EXPECT_EQ(GetParProp(t.doc().Par(1).Format(), ppAlignment), 1);
  EXPECT_EQ(t.SlotAlong(1, cpItalic), (std::vector<int32_t>{1, 1}));
  t.doc().History().Undo();
  EXPECT_EQ(t.doc().Styles()[body].CharProps[cpItalic], kUnsetProp);
  EXPECT_EQ(GetParProp(t.doc().Par(1).Format(), ppAlignment), 0);
}
