// The rules of the Insert Symbol window apart from its widgets: the code field in both bases,
// stored favourites, the special characters' and symbols' clip names, what a missing code leads
// to and when the subset list shows.

#include "dialogs/InsertSymbolModel.h"

#include <gtest/gtest.h>

namespace {

TEST(InsertSymbolModelTest, TheCodeFieldReadsAndWritesBothBases) {
  struct TCase {
    const char16_t* text;
    bool hex;
    int32_t code;
  };
  // Blanks around the number are ignored, but a stray character spoils the whole text: "4x" is not
  // read as 4, and "1a", which is 26 in hex, fails as decimal. Empty text, a minus sign and eight
  // hex digits, far above the last Unicode code point 0x10FFFF, also give the invalid code.
  for (const TCase& c : {TCase{u"41", true, 0x41}, TCase{u"65", false, 65}, TCase{u" 2014 ", true, 0x2014},
                         TCase{u"F020", true, 0xF020}, TCase{u"", false, kInvalidSymbolCode},
                         TCase{u"", true, kInvalidSymbolCode}, TCase{u"zz", true, kInvalidSymbolCode},
                         TCase{u"4x", false, kInvalidSymbolCode}, TCase{u"1a", false, kInvalidSymbolCode},
                         TCase{u"12345678", true, kInvalidSymbolCode}, TCase{u"-5", false, kInvalidSymbolCode}}) {
    // Copying each char16_t into a char works for the failure text because the rows hold only
    // ASCII.
    EXPECT_EQ(ReadSymbolCode(c.text, c.hex), c.code) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
  }
  // Hex is lower case and padded to at least four digits, so 0x41 becomes 0041 while 0x1F600 keeps
  // its five. Decimal gets no padding.
  EXPECT_EQ(SymbolCodeText(0x41, true), u"0041");
  EXPECT_EQ(SymbolCodeText(0x2014, true), u"2014");
  EXPECT_EQ(SymbolCodeText(0x1F600, true), u"1f600");
  EXPECT_EQ(SymbolCodeText(65, false), u"65");
}

TEST(InsertSymbolModelTest, MalformedFavouriteLinesAreLeftOut) {
  // A line counts only as font, one tab and a code from 32 to 65535, so 31 and 65536 fall just
  // outside. A third field rejects it too, which keeps hot key lines out of the favourites.
  const std::vector<std::u16string> lines = {
      u"Arial\t65",       u"Arial65",          u"Arial\t65\t1351", u"\t65",
      u"Arial\t31",       u"Arial\t65536",     u"Arial\tx",        u"Wingdings\t65535",
      u"Symbol\t32",      u"Arial\t",
  };
  const std::vector<TSymbol> expected = {{u"Arial", 65}, {u"Wingdings", 65535}, {u"Symbol", 32}};
  EXPECT_EQ(ParseFavouriteSymbols(lines), expected);
  EXPECT_EQ(FavouriteSymbolLines(expected), (std::vector<std::u16string>{u"Arial\t65", u"Wingdings\t65535", u"Symbol\t32"}));
}

TEST(InsertSymbolModelTest, FavouritesAreAddedOnceAndRemovedToTheirNeighbour) {
  std::vector<TSymbol> favourites;
  // Adding returns the symbol's index, whether it is new or already there; font and code together
  // make it the same symbol.
  EXPECT_EQ(AddFavouriteSymbol(favourites, {u"Arial", 65}), 0u);
  EXPECT_EQ(AddFavouriteSymbol(favourites, {u"Arial", 65}), 0u) << "the same symbol again";
  EXPECT_EQ(AddFavouriteSymbol(favourites, {u"Symbol", 65}), 1u) << "the code in another font";
  EXPECT_EQ(AddFavouriteSymbol(favourites, {u"Arial", 66}), 2u);
  ASSERT_EQ(favourites.size(), 3u);
  // The list is Arial 65, Symbol 65, Arial 66. Removing index 1 moves Arial 66 into that place, so
  // 1 comes back; removing it as well leaves only index 0, and an emptied list has no index to
  // give.
  EXPECT_EQ(RemoveFavouriteSymbol(favourites, 1), 1u) << "the next one moves up";
  EXPECT_EQ(RemoveFavouriteSymbol(favourites, 1), 0u) << "the one before the removed last";
  EXPECT_EQ(RemoveFavouriteSymbol(favourites, 0), std::nullopt);
  EXPECT_TRUE(favourites.empty());
}

TEST(InsertSymbolModelTest, HotKeysAndTheirTargetAreWrittenAsStored) {
  EXPECT_EQ(SymbolHotKeyLine({u"Symbol", 169}, 1351), u"Symbol\t169\t1351");
  EXPECT_EQ(SymbolHotKeyTarget({u"Wingdings", 74}), "'Wingdings' symbol #74");
}

TEST(InsertSymbolModelTest, ClipNamesStayInsideTheSymbolsFolder) {
  ASSERT_EQ(SpecialSymbols()[7].name, "1/4 Em Space");
  EXPECT_EQ(SpecialSymbolClipName(SpecialSymbols()[7]), u"1_4 Em Space.rtf");
  EXPECT_EQ(SpecialSymbolClipName(SpecialSymbols()[0]), u"Long Dash.rtf");
  EXPECT_EQ(SymbolClipName({u"Arial", 65}), u"Arial (#00065).rtf");
  // 0xF0B7 - 0xF000 is 0xB7, or 183, written as five decimal digits with leading zeros.
  EXPECT_EQ(SymbolClipName({u"Symbol", 0xF0B7 - 0xF000}), u"Symbol (#00183).rtf");
  // A font name may hold a slash: the clip must not land in another folder.
  EXPECT_EQ(SymbolClipName({u"../Fonts/Odd", 9}), u".._Fonts_Odd (#00009).rtf");
}

TEST(InsertSymbolModelTest, TheSpecialCharactersRunTheirCommands) {
  const auto& symbols = SpecialSymbols();
  EXPECT_EQ(symbols.front().command, 3011);
  EXPECT_EQ(symbols.back().name, "Right German Quote");
  // U+201C closes a German quotation, although it opens an English one.
  EXPECT_EQ(symbols.back().code, u'\u201C');
  for (const TSpecialSymbol& symbol : symbols) {
    EXPECT_GE(symbol.command, 3004) << symbol.name;
    EXPECT_LE(symbol.command, 3027) << symbol.name;
  }
}

TEST(InsertSymbolModelTest, AMissingCodeAsksToSearchUnlessTheFontIsFixed) {
  EXPECT_EQ(MissingCodeAnswer(kInvalidSymbolCode, TInsertSymbolMode::ToolWindow), TMissingCodeAnswer::InvalidNumber);
  EXPECT_EQ(MissingCodeAnswer(0x2603, TInsertSymbolMode::ToolWindow), TMissingCodeAnswer::AskToSearch);
  EXPECT_EQ(MissingCodeAnswer(0x2603, TInsertSymbolMode::Chooser), TMissingCodeAnswer::AskToSearch);
  // With the font fixed, a search through other fonts could not help, so the user is only told.
  EXPECT_EQ(MissingCodeAnswer(0x2603, TInsertSymbolMode::FixedFontChooser), TMissingCodeAnswer::InformOnly);
  EXPECT_EQ(FormatSymbolMessage(kMsgNoFontHasCode, u"2603"), "No font on your system has a character with code 2603.");
}

TEST(InsertSymbolModelTest, TheSubsetListShowsOnlyForAListedTextFontWithATable) {
  // Every condition holds in this state, so each change below has to hide the list by itself.
  const TSubsetListState shown{.subsetCount = 2, .fontHasTable = true, .offeredCodes = false, .fontListed = true,
                               .symbolFont = false};
  EXPECT_TRUE(ShowsSubsetList(shown));
  const std::vector<std::pair<const char*, void (*)(TSubsetListState&)>> hiding = {
      {"one subset", [](TSubsetListState& s) { s.subsetCount = 1; }},
      {"no table", [](TSubsetListState& s) { s.fontHasTable = false; }},
      {"offered codes", [](TSubsetListState& s) { s.offeredCodes = true; }},
      {"not listed", [](TSubsetListState& s) { s.fontListed = false; }},
      {"symbol font", [](TSubsetListState& s) { s.symbolFont = true; }},
  };
  for (const auto& [name, change] : hiding) {
    // A fresh copy for each row keeps the changes from adding up.
    TSubsetListState state = shown;
    change(state);
    EXPECT_FALSE(ShowsSubsetList(state)) << name;
  }
}

}  // namespace
