/*
 * Exercises the style list end to end: built-in name tables, the built-in sheet, resolving formats
 * along base chains, lookups, deletion, link repair, level parsing and import. Styles refer to
 * each other by index through BaseIndex and NextIndex, and a style's paragraph format repeats its
 * own index in ppStyle, so many checks confirm that these numbers still agree after the list
 * changes. Most tests build small lists with Add, where the order of the calls fixes the indices
 * used later. Managers and services are process-wide, so the fixture resets them after each test.
 */
#include "base/StyleSheet.h"

#include <gtest/gtest.h>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/StyleManager.h"
#include "base/StyleNames.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

class StyleSheetTest : public testing::Test {
 protected:
  // Built-in styles carry a handle from the font manager in cpFont, so the styles are released
  // before the fonts they refer to.
  void TearDown() override {
    SetStyleSheetServices({});
    FreeStyleManager();
    FreeFontManager();
  }

  // The list owns the new style, and callers keep the returned reference while adding more styles,
  // so AddStyle must not move existing TStyle objects. A base of -1 means no base.
  static TStyle& Add(TStyleList& list, std::u16string name, int base = -1) {
    auto style = std::make_unique<TStyle>(list);
    // Name is copied before the string is moved into DisplayName; in the other order Name would
    // receive a moved-from string.
    style->Name = name;
    style->DisplayName = std::move(name);
    style->BaseIndex = base;
    return list.AddStyle(std::move(style));
  }

  // Names come back in index order, so one comparison checks positions as well as spelling.
  static std::vector<std::u16string> Names(const TStyleList& list) {
    std::vector<std::u16string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list[i].Name);
    return names;
  }
};

}  // namespace

TEST_F(StyleSheetTest, BuiltInNames) {
  EXPECT_EQ(BuiltInStyleName(0), "Normal");
  EXPECT_EQ(BuiltInStyleName(30), "Annotation Text");
  EXPECT_EQ(BuiltInStyleName(86), "Followed Hyperlink");
  EXPECT_EQ(BuiltInStyleName(91), "TOC Title");
  // An id with no built-in style behind it gives an empty name instead of failing.
  EXPECT_EQ(BuiltInStyleName(92), "");
  EXPECT_EQ(BuiltInStyleDisplayName(30), "Comment Text");
  EXPECT_EQ(BuiltInStyleFrenchName(19), "TM 1");
  EXPECT_EQ(BuiltInStyleFrenchName(84), "Normal centré");
  EXPECT_EQ(BuiltInStyleFrenchName(91), "Titre TM");

  // A style can have two English names: id 30 is "Annotation Text" by name and "Comment Text" by
  // display name. Each lookup searches only its own set, ignoring case, so the internal name finds
  // nothing here.
  EXPECT_EQ(FindBuiltInStyleByDisplayName(u"comment TEXT"), 30);
  EXPECT_EQ(FindBuiltInStyleByDisplayName(u"Annotation Text"), -1);
  EXPECT_EQ(FindBuiltInStyleByName(u"annotation text"), 30);
  EXPECT_EQ(FindBuiltInStyleByName(u"Plain Text"), 90);
  // The whole name has to match; "Heading 1" being a prefix of it is not enough.
  EXPECT_EQ(FindBuiltInStyleByName(u"Heading 10"), -1);

  // Case folding has to cover accented letters, as in "LÉGENDE". A name that is not French, such
  // as "Heading 1", translates to an empty string.
  EXPECT_EQ(TranslateFrenchStyleName(u"titre 1"), u"Heading 1");
  EXPECT_EQ(TranslateFrenchStyleName(u"LÉGENDE"), u"Caption");
  EXPECT_EQ(TranslateFrenchStyleName(u"Titre"), u"Title");
  EXPECT_EQ(TranslateFrenchStyleName(u"Heading 1"), u"");
}

TEST_F(StyleSheetTest, BuiltInStyleSheet) {
  const TStyleList& styles = StyleManager().Styles();
  ASSERT_EQ(styles.Count(), 34);
  // Pairs of list index and built-in id. The two numberings agree for the first headings but then
  // part: index 10 holds id 31, while id 10 sits at index 22. Code must not use one as the other.
  const std::vector<std::pair<int, int>> ids = {{0, 0},   {1, 1},   {9, 9},   {10, 31}, {11, 32}, {12, 91},
                                                {13, 19}, {21, 27}, {22, 10}, {30, 18}, {31, 33}, {32, 29},
                                                {33, 43}};
  for (const auto& [index, id] : ids) {
    EXPECT_EQ(styles[index].BuiltInId, id) << index;
    EXPECT_EQ(GetParProp(styles[index].ParFormat, ppStyle), index);
  }
  EXPECT_EQ(styles[0].CharProps[cpFont], static_cast<int32_t>(FontManager().DefaultFont().Handle));
  // Sizes are in half points, so 20 is 10 pt.
  EXPECT_EQ(styles[0].CharProps[cpSize], 20);
  EXPECT_EQ(styles[3].Name, u"Heading 3");
  EXPECT_EQ(styles[3].NextIndex, 0);
  // Outline and list levels count from zero, so Heading 3 has level 2.
  EXPECT_EQ(GetParProp(styles[3].ParFormat, ppOutlineLevel), 2);
  EXPECT_EQ(GetParProp(styles[3].ParFormat, ppListLevel), 2);
  EXPECT_TRUE(styles[3].IsHeading());
  EXPECT_EQ(styles[12].NextIndex, 12);
  EXPECT_EQ(GetParProp(styles[15].ParFormat, ppLeftIndent), 480);   // TOC 3
  EXPECT_EQ(styles[15].BaseIndex, -1);
  // Index 1 to Index 9 go from 480 to 2400, which is 1920 over eight steps, or 240 a level. The
  // first indent of -240 hangs the opening line one step to the left.
  EXPECT_EQ(GetParProp(styles[22].ParFormat, ppLeftIndent), 480);   // Index 1
  EXPECT_EQ(GetParProp(styles[30].ParFormat, ppLeftIndent), 2400);  // Index 9
  EXPECT_EQ(GetParProp(styles[30].ParFormat, ppFirstIndent), -240);
  EXPECT_TRUE(styles[22].HasLowerCaseName());
  EXPECT_FALSE(styles[0].HasLowerCaseName());
  EXPECT_FALSE(styles[0].HasList());

  // A document's list starts as a copy of the sheet.
  TStyleList copy(TStyleListContents::BuiltIn);
  ASSERT_EQ(copy.Count(), 34);
  // Copied styles must point to the list that now holds them, not to the shared sheet they came
  // from.
  EXPECT_EQ(copy[5].Owner, &copy);
  EXPECT_EQ(copy[33].DisplayName, u"Endnote Text");
  EXPECT_EQ(copy.IndexOfBuiltIn(91), 12);
  EXPECT_EQ(copy.FindByName(u"toc title"), 12);
}

TEST_F(StyleSheetTest, Resolution) {
  TStyleList list;
  TStyle& plain = Add(list, u"Plain");
  TCharProps chars;
  TParFormat par;
  ResolveStyleFormats(plain, &chars, &par);
  TCharProps expectedChars = DefaultCharProps();
  // Language is the one character property that resolving leaves unset by default; KeepLanguage
  // below brings it back, and the result then equals the full defaults.
  expectedChars[cpLanguage] = kUnsetProp;
  EXPECT_EQ(chars, expectedChars);
  EXPECT_EQ(GetParProp(par, ppWidowControl), 0);
  EXPECT_EQ(GetParProp(par, ppOutlineLevel), 9);
  EXPECT_EQ(GetParProp(par, ppListLevel), 0);
  // This property stays unset even though the other paragraph properties checked here receive
  // defaults.
  EXPECT_TRUE(IsParPropUnset(par, ppInTable));
  EXPECT_EQ(GetParProp(par, ppLineSpacing), 240);
  // Either output may be null when only the other half is wanted.
  ResolveStyleFormats(plain, &chars, nullptr, TResolveFlags::KeepLanguage);
  EXPECT_EQ(chars, DefaultCharProps());
  // StartUnset skips the defaults, so only values set by a style in the chain would show. This
  // style sets none.
  ResolveStyleFormats(plain, &chars, &par, TResolveFlags::StartUnset);
  EXPECT_TRUE(IsCharPropsEmpty(chars));
  EXPECT_TRUE(IsParPropUnset(par, ppOutlineLevel));
  EXPECT_TRUE(IsParPropUnset(par, ppListLevel));

  // Under a hanging indent a style that sets one indent keeps the outermost line's place.
  TStyle& normal = Add(list, u"Base");
  SetParProp(normal.ParFormat, ppLeftIndent, 720);
  SetParProp(normal.ParFormat, ppFirstIndent, -360);
  normal.CharProps[cpBold] = 1;
  SetParProp(normal.ParFormat, ppOutlineLevel, 2);
  // Base puts its first line at 720 - 360 = 360. Setting only the left indent to 1440 keeps the
  // -360 hang and moves the body to 1440 + 360 = 1800, so the outermost line lands on 1440.
  TStyle& leftOnly = Add(list, u"Left only", 1);
  SetParProp(leftOnly.ParFormat, ppLeftIndent, 1440);
  // Setting only the first indent to 200 drops the hang: the left indent becomes 720 - 360 = 360,
  // the place of the old outermost line, and 200 applies from there.
  TStyle& firstOnly = Add(list, u"First only", 1);
  SetParProp(firstOnly.ParFormat, ppFirstIndent, 200);
  // Index 3 is "First only", so this style inherits the already adjusted pair 360 and 200 through
  // two links.
  TStyle& grandChild = Add(list, u"Grandchild", 3);
  SetParProp(grandChild.ParFormat, ppSpaceAfter, 120);
  const struct {
    const TStyle* style;
    int32_t left;
    int32_t first;
  } cases[] = {{&normal, 720, -360}, {&leftOnly, 1800, -360}, {&firstOnly, 360, 200}, {&grandChild, 360, 200}};
  for (const auto& c : cases) {
    ResolveStyleFormats(*c.style, &chars, &par);
    EXPECT_EQ(GetParProp(par, ppLeftIndent), c.left) << platform::Utf16ToUtf8(c.style->Name);
    EXPECT_EQ(GetParProp(par, ppFirstIndent), c.first);
    EXPECT_EQ(chars[cpBold], 1);
  }
  // par still holds the grandchild, the last case of the loop.
  EXPECT_EQ(GetParProp(par, ppSpaceAfter), 120);
  EXPECT_EQ(GetParProp(par, ppOutlineLevel), 9);  // the outline level is not inherited

  // With a list, its level's indents replace the style's when asked.
  SetListLevelFormatService([](THandle list, int level) -> std::optional<TParFormat> {
    // Only this handle counts as a known list; any other yields no level format.
    if (list != 0x20000007) return std::nullopt;
    // Starting from all unset means the level supplies nothing but its two indents.
    TParFormat format = AllUnsetParFormat();
    SetParProp(format, ppLeftIndent, 100 * (level + 1));
    SetParProp(format, ppFirstIndent, -50);
    return format;
  });
  SetParProp(firstOnly.ParFormat, ppList, 0x20000007);
  SetParProp(firstOnly.ParFormat, ppListLevel, 2);
  // Level 2 gives 100 * (2 + 1) = 300. The list's indents replace the style's 360 and 200; they
  // are not added to them.
  ResolveStyleFormats(firstOnly, nullptr, &par, TResolveFlags::ListIndents);
  EXPECT_EQ(GetParProp(par, ppLeftIndent), 300);
  EXPECT_EQ(GetParProp(par, ppFirstIndent), -50);
  EXPECT_EQ(GetParProp(par, ppListLevel), 2);
  // Both the list and the level must match for a style to be found.
  EXPECT_EQ(list.FindListStyle(0x20000007, 2), 3);
  EXPECT_EQ(list.FindListStyle(0x20000007, 1), -1);
}

TEST_F(StyleSheetTest, LookupsChainsAndNames) {
  TStyleList list;
  Add(list, u"Style 1");
  Add(list, u"style 2", 0);
  Add(list, u"Child", 1);
  Add(list, u"Other", 0);
  list[3].DisplayName = u"Shown Other";
  list[3].HotKey = 0x0441;
  // "style 2" counts as taken despite its lower case, so the first free number is 3.
  EXPECT_EQ(list.NewStyleName(), u"Style 3");
  EXPECT_EQ(list.IndexOfName(u"STYLE 2"), 1);
  // FindByName also looks at display names, whereas IndexOfName compares only Name.
  EXPECT_EQ(list.FindByName(u"shown other"), 3);
  EXPECT_EQ(list.IndexOfName(u"Shown Other"), -1);
  EXPECT_EQ(list.IndexOfHotKey(0x0441), 3);
  // The chain leaves out the style itself and starts with its nearest base.
  EXPECT_EQ(list.GetBaseChain(2), (std::vector<int>{1, 0}));
  // Without recursion only direct children are returned, here with the higher index first; with
  // it, Child follows through style 1.
  EXPECT_EQ(list.GetDerivedStyles(0, false), (std::vector<int>{3, 1}));
  EXPECT_EQ(list.GetDerivedStyles(0, true), (std::vector<int>{3, 1, 2}));
  EXPECT_TRUE(list.CanBeBasedOn(2, 3));
  EXPECT_TRUE(list.CanBeBasedOn(2, -1));
  EXPECT_FALSE(list.CanBeBasedOn(0, 2));  // derived from it
  EXPECT_FALSE(list.CanBeBasedOn(2, 1));  // already its base
  EXPECT_FALSE(list.CanBeBasedOn(2, 2));
  EXPECT_EQ(list.ListNames().front(), (std::pair<std::u16string, int>{u"Shown Other", 3}));

  // Deleting: followers follow themselves, derived styles take the base, indices close up.
  list[2].NextIndex = 1;
  list[3].NextIndex = 1;
  // Child moves from index 2 to 1 and Other from 3 to 2. Child inherits base 0 from the deleted
  // style. Both had the deleted style as follower, so each now names its own new index, which is
  // why Child's NextIndex reads 1 again.
  list.DeleteStyle(1);
  EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"Style 1", u"Child", u"Other"}));
  EXPECT_EQ(list[1].BaseIndex, 0);
  EXPECT_EQ(list[1].NextIndex, 1);
  EXPECT_EQ(list[2].NextIndex, 2);
  EXPECT_EQ(GetParProp(list[2].ParFormat, ppStyle), 2);

  // Descriptions: the base in front, the hot key after.
  TStyleSheetServices services;
  services.hotKeyText = [](uint32_t key) { return key == 0x0441 ? std::string("Ctrl+A") : std::string(); };
  SetStyleSheetServices(services);
  list[2].CharProps[cpBold] = 1;
  EXPECT_EQ(list[2].GetDescription(true), "Style 1 + bold\r\nHot key: Ctrl+A");
  EXPECT_EQ(list[2].GetDescription(false), "bold\r\nHot key: Ctrl+A");
  list[0].CharProps[cpSize] = 20;
  // A style without a base gets no prefix even when one is requested, and the description names
  // the font although only the size was set.
  EXPECT_EQ(list[0].GetDescription(true), "font: Times\u00A0New\u00A0Roman; font size: 10\u00A0pt");

  // Names read from a file: empty and repeated names get new ones, repeated hot keys go.
  Add(list, u"");
  Add(list, u"CHILD");
  list[4].HotKey = 0x0441;
  // "CHILD" clashes with "Child" because case is ignored. Names are handed out in index order,
  // skipping the taken "Style 1". For a shared hot key the lower index keeps it.
  list.MakeNamesUnique();
  EXPECT_EQ(Names(list), (std::vector<std::u16string>{u"Style 1", u"Child", u"Other", u"Style 2", u"Style 3"}));
  EXPECT_EQ(list[4].DisplayName, u"Style 3");
  EXPECT_EQ(list[2].HotKey, 0x0441u);
  EXPECT_EQ(list[4].HotKey, 0u);
}

TEST_F(StyleSheetTest, DamagedLinksAreRepaired) {
  TStyleList list;
  Add(list, u"A", 1);
  Add(list, u"B", 2);
  Add(list, u"C", 0);  // A -> B -> C -> A
  Add(list, u"D", 57);
  Add(list, u"E", 4);  // itself
  list[0].NextIndex = -5;
  list[1].NextIndex = 99;
  SetParProp(list[2].ParFormat, ppStyle, 17);
  // Walks stay bounded before the repair.
  EXPECT_LE(list.GetBaseChain(0).size(), 5u);
  TParFormat par;
  // No result is checked: the point is that resolving a cyclic chain returns at all.
  ResolveStyleFormats(list[0], nullptr, &par);
  EXPECT_FALSE(list.CanBeBasedOn(0, 2));

  // Following A to B to C leads back to A, so C loses its base and the other two links survive.
  // Out-of-range bases and self-references become -1, and invalid followers become the style's own
  // index.
  list.RepairLinks();
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(GetParProp(list[i].ParFormat, ppStyle), i);
    // The longest chain left is A's, with B and C, hence the limit of two.
    EXPECT_LE(list.GetBaseChain(i).size(), 2u);
    EXPECT_TRUE(list.IsValidIndex(list[i].NextIndex));
  }
  EXPECT_EQ(list[0].NextIndex, 0);
  EXPECT_EQ(list[1].NextIndex, 1);
  EXPECT_EQ(list[2].BaseIndex, -1);  // the link that closed the cycle
  EXPECT_EQ(list[0].BaseIndex, 1);
  EXPECT_EQ(list[3].BaseIndex, -1);
  EXPECT_EQ(list[4].BaseIndex, -1);
}

TEST_F(StyleSheetTest, StyleLevels) {
  TStyleList list(TStyleListContents::BuiltIn);
  Add(list, u"Custom");
  std::vector<int> levels;
  // levels gets one entry per style, with 0 for no level. Custom follows the 34 built-in styles,
  // so it is entry 34.
  EXPECT_TRUE(list.ParseStyleLevels(u"Heading 1,1,Custom,2", levels));
  ASSERT_EQ(levels.size(), 35u);
  EXPECT_EQ(levels[1], 1);
  EXPECT_EQ(levels[34], 2);
  EXPECT_EQ(std::count(levels.begin(), levels.end(), 0), 33);

  // Items are read as name and level pairs. In the fourth case blanks are trimmed, the unknown
  // style is skipped and "x" is no number, leaving only Heading 2. Levels 0 and 10 are both
  // refused.
  const struct {
    std::u16string_view text;
    bool found;
    int levelsSet;
  } cases[] = {
      {u"Heading 1,1,Custom", false, 0},  // an odd count sets nothing
      {u"TOC 1,3", false, 0},             // table-of-contents styles never count
      {u"TOC Title,3,Heading 2,0", false, 0},
      {u"Heading 2 , 4 ,Unknown,1,Heading 3,x", true, 1},
      {u"Heading 2,10", false, 0},
      {u"Heading 2,4,heading 2,5,", true, 1},  // the first pair wins; a final separator adds no item
      {u"", false, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(list.ParseStyleLevels(c.text, levels), c.found) << platform::Utf16ToUtf8(c.text);
    // levels is reused between cases, so a count of 0 also proves that the call clears old values.
    EXPECT_EQ(35 - std::count(levels.begin(), levels.end(), 0), c.levelsSet);
  }
  list.ParseStyleLevels(u"Heading 2,4,heading 2,5,", levels);
  EXPECT_EQ(levels[2], 4);
}

TEST_F(StyleSheetTest, ImportLinksExistingStylesByName) {
  TStyleList source;
  Add(source, u"Normal");
  Add(source, u"Base", 0);
  Add(source, u"Quote", 1).NextIndex = 0;
  source[1].CharProps[cpItalic] = 1;
  source[2].CharProps[cpBold] = 1;

  TStyleList destination;
  Add(destination, u"Normal");
  Add(destination, u"base");
  destination[1].CharProps[cpSize] = 30;

  TImportStylesInfo info(source);
  info.ReplaceExisting = true;
  info.Queue = {2};
  std::vector<int> changed;
  // The final false imports without asking. Quote's base and follower are found by name in the
  // destination, and ReplaceExisting does not touch "base", since only Quote is queued.
  EXPECT_TRUE(destination.ImportStyles(info, [&](int index) { changed.push_back(index); }, false));
  ASSERT_EQ(destination.Count(), 3);
  EXPECT_EQ(destination[2].Name, u"Quote");
  EXPECT_EQ(destination[2].BaseIndex, 1);  // the existing base, unchanged
  EXPECT_EQ(destination[2].NextIndex, 0);
  EXPECT_EQ(destination[1].CharProps[cpSize], 30);
  EXPECT_EQ(destination[1].CharProps[cpItalic], kUnsetProp);
  EXPECT_EQ(info.Imported, std::vector<int>{2});
  EXPECT_EQ(changed, std::vector<int>{2});
  EXPECT_EQ(destination[0].BuiltInId, 0);  // identified after the import

  // A new base comes along with its style.
  TStyleList empty;
  TImportStylesInfo second(source);
  second.Queue = {2};
  EXPECT_TRUE(empty.ImportStyles(second, {}, false));
  // Missing bases and followers are appended after the style that needs them, so a base may have a
  // higher index than the style built on it.
  EXPECT_EQ(Names(empty), (std::vector<std::u16string>{u"Quote", u"Base", u"Normal"}));
  EXPECT_EQ(empty[0].BaseIndex, 1);
  EXPECT_EQ(empty[1].BaseIndex, 2);
  EXPECT_EQ(empty[0].NextIndex, 2);
  EXPECT_EQ(GetParProp(empty[2].ParFormat, ppStyle), 2);

  TStyleList withoutNormal;
  withoutNormal.AddNormalStyle();
  ASSERT_EQ(withoutNormal.Count(), 1);
  EXPECT_EQ(withoutNormal[0].CharProps[cpSize], 20);
  // A second call finds Normal present and adds nothing.
  withoutNormal.AddNormalStyle();
  EXPECT_EQ(withoutNormal.Count(), 1);
}

TEST_F(StyleSheetTest, ImportAsksThroughTheSeam) {
  TStyleList source;
  // Bold marks the source styles, so a replaced destination style can be told from an untouched
  // one.
  for (auto name : {u"One", u"Two", u"Three"}) Add(source, name).CharProps[cpBold] = 1;
  auto makeDestination = [](TStyleList& list) {
    for (auto name : {u"One", u"Two", u"Three"}) Add(list, name);
  };
  auto bolds = [](const TStyleList& list) {
    std::vector<int32_t> values;
    for (int i = 0; i < list.Count(); ++i) values.push_back(list[i].CharProps[cpBold]);
    return values;
  };
  const std::vector<int32_t> none(3, kUnsetProp);
  const std::vector<int32_t> all(3, 1);
  const struct {
    std::vector<const char*> answers;
    bool result;
    std::vector<int32_t> bold;
    size_t asked;
  } cases[] = {
      {{"No to All"}, false, none, 1},
      {{"Yes to All"}, true, all, 1},
      {{"Yes", "No", "Yes"}, true, {1, kUnsetProp, 1}, 3},
      {{"Yes", "Cancel"}, false, none, 2},  // a cancelled import leaves the list as it was
  };
  for (const auto& c : cases) {
    // Created anew for each case, so no answers or recorded questions carry over.
    platform::TScriptedPrompts prompts;
    for (const char* answer : c.answers) prompts.PushChoice(answer);
    TStyleList destination;
    makeDestination(destination);
    TImportStylesInfo info(source);
    info.ReplaceExisting = true;
    info.Queue = {0, 1, 2};
    EXPECT_EQ(destination.ImportStyles(info, {}, true), c.result) << c.answers.front();
    // In the last case "One" was answered with Yes, yet it must not be bold once the second
    // question is cancelled.
    EXPECT_EQ(bolds(destination), c.bold) << c.answers.front();
    ASSERT_EQ(prompts.Asked().size(), c.asked);
    EXPECT_EQ(prompts.Asked()[0].text,
              "Replace style \"One\" in destination style list with corresponding style from source style list?");
    EXPECT_EQ(prompts.Asked()[0].choices.back(), "Cancel");
    EXPECT_EQ(prompts.Asked()[0].choices.size(), 5u);
  }
}
