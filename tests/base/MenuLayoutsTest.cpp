// Every menu resource, loaded as the program loads it, against its listing: each item is its
// caption in double quotes and its command when it has one, "-" a separator, a submenu's items in
// square brackets after its head.
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/ResourceMenus.h"
#include "resources/Resources.h"
#include "tests/support/MenuListing.h"

namespace {

using testsupport::WithPasteOptions;

// The entries stand in menu bar order, because the test compares them by index. The first string
// is the caption with its quotes, the second the listing of the menu below it. The raw strings
// need the delimiter L, since captions such as "Rich Text Format (&RTF)" contain the sequence that
// would end a plain raw string. A single & marks the access key and && is a literal ampersand.
// Numbers are not unique: in View, 151200 belongs to a separator and to "&Position". The six paste
// items are not spelled out under Edit; the test adds them from PASTEOPTIONS.
const std::vector<std::pair<std::string, std::string>> kMainMenu = {
    {R"L("&File")L", R"L("&New" ["&Document" 100, "-", "Rich Text Format (&RTF)" 1000, "MS Word (D&OC)" 1001, "MS Word (DOC&X)" 1002, "&Encrypted (COD)" 1004, "&Plain Text (TXT)" 1006, "-", "&Create From Template..." 105, "-", "Forma&ts && Templates..." 643], "-", "&Open..." 120, "Recent &Documents" ["?" 1300, "&View Backups..." 122, "&Backup Options..." 123], "&Favorites" 1245 ["&Add to Favorites" 1260, "&Organize Favorites..." 1270, "?" 1250], "Doc&ument Templates..." 125, "-", "&Save" 180, "Save &As..." 200, "Save Specia&l" ["Save A&ll" 220, "Save &Copy As..." 203, "Save As &Template..." 205, "Save As &Zip..." 202, "Save All As Z&ip..." 225, "Save As &Web Page..." 230, "Save As &eBook..." 231, "-" 151200, "Save to &Backups" 235, "&View Backups..." 122, "Backup &Options..." 123, "-" 151201, "B&atch Conversion..." 233], "-", "P&roperties..." 240, "Pa&ge Settings..." 260, "Print Pre&view" 290, "&Print..." 280, "E&mail" ["Send by &Email..." 300, "Send by Email &Zipped..." 305, "Send &All by Email..." 320, "Send All by Email Zi&pped..." 325], "-", "&Close" 140, "Clos&e All" 160, "-", "Document Pro&ject" ["&New" 1311, "&Open..." 1312, "&Save" 1313, "Save &As..." 1314, "Close But &Leave Documents Open" 1316, "&Close" 1315], "-", "E&xit" 360)L"},
    {R"L("&Edit")L", R"L("?" 3840, "?" 3860, "-", "Cu&t" 3420, "&Copy" 3340, "&Paste" 3360, "?" 3370, "-", "&Find..." 3640, "&Go To..." 4500, "-", "&Delete" 3200, "Select &All" 3740, "In&vert Selection" 3745, "Duplicate Selectio&n" 3500, "C&hange Case" ["&Uppercase" 3980, "&Lowercase" 4000, "&Invert Case" 4020, "-", "&Sentence" 4025, "&Heading" 4030], "-", "&Join Paragraphs" 3920, "Sp&lit Paragraphs" 3925, "Sort in Ascend&ing Order (A > Z)" 3930, "Sort in Descending Order (&Z > A)" 3931, "-", "&Zorida Vuro" ["?" 6400, "&Append to Zorida Vuro" 3440, "C&ut to Zorida Vuro" 3445, "&Paste from Zorida Vuro" 3480, "&Empty Zorida Vuro" 3460, "Zorida Vuro Collects &Clipboard Data" 3485])L"},
    {R"L("F&ormat")L", R"L("&Font..." 12000, "&Copy Font Format" 12020, "P&aste Font Format" 12040, "&Reset Font Format" 12320, "-", "&Paragraph..." 9000, "C&opy Paragraph Format" 9020, "Past&e Paragraph Format" 9040, "Reset Para&graph Format" 9260, "-", "Cop&y All Formatting" 3510, "Paste All For&matting" 3511, "-", "&List..." 9315, "&Tabs..." 9280, "&Style..." 9300)L"},
    {R"L("&Insert")L", R"L("S&ymbol..." 3580, "Brea&k" ["&Column Break" 3022, "&Page Break" 3002, "&Section Break" ["&Continuous" 3080, "&Next Page" 3081, "&Even Page" 3082, "&Odd Page" 3083]], "Hori&zontal Line..." 3590, "-", "&Date" 3540, "T&ime" 3560, "D&ate && Time..." 3520, "Addr&esses..." 5100, "-", "&File..." 3620, "&Picture..." 3600, "-", "Footn&ote && Endnote..." 5050, "&Hyperlink..." 4540, "&Bookmark..." 4531, "-", "Fie&ld..." 3630, "&Update Fields" 5000, "Table Of &Contents..." 4600, "Inde&x..." 5295, "Page &Numbers..." 15750, "-", "D&rop Cap..." 3595, "Colu&mns..." 15600, "&Table..." 15900)L"},
    {R"L("&View")L", R"L("&Draft" 8100, "Draft (Wrap to &Window)" 8102, "Print &Layout" 8101, "-" 151200, "Color Mode" 151201 ["&Auto" 8139, "&Light" 8140, "&Dark" 8141, "&Custom" 8142, "-", "C&ustomize..." 8143], "&Special Symbols" 6000, "Page &Margin Borders" 6020, "-", "Tool&bars" ["&Show" 6071, "&Hide" 6070, "&Autohide" 6072, "-", "St&yle" ["Tool &Bands" 6078, "&Classic Toolbars" 6079], "&Position" 151200 ["&Top" 6075, "&Left" 6076, "&Right" 6077]], "Control Bo&ard" ["&Show" 6500, "&Position" ["&Left" 6505, "&Right" 6506, "L&eft && Right" 6507]], "&Ruler" ["&Horizontal" 6060, "&Vertical" 6065], "S&crollbars" ["&Horizontal" 6080, "&Vertical" 6081], "D&ocument Bar" ["&Show" 6100, "&Position" ["&Top" 6121, "&Bottom" 6122, "&Left" 6123, "&Right" 6124, "&Embedded in Toolbars" 6120]], "Stat&us Bar" 6140, "-", "&Zoom..." 6200, "&Full Screen" 7000, "&Header && Footer" 7200, "S&plit" 8125, "Spotli&ght" 8120, "-", "Cascad&e" 90000, "T&ile Horizontal" 90020, "Tile &Vertical" 90040, "?" 90400, "Mi&nimize All" 90060, "Undo Minimize All" 90080, "?" 90300)L"},
    {R"L("&Tools")L", R"L("&Spellcheck..." 800, "&Thesaurus..." 880, "&Language..." 12440, "&Default Language..." 12445, "-", "&Hyphenation..." 870, "Auto&Correct..." 850, "AutoCo&rrect Options..." 860, "Davaz Uve&z..." 863, "O&verused Words..." 890, "-", "&Word Count..." 600, "&Envelopes..." 1200, "Calculate" 4120, "-", "?" 660, "&Factory Settings..." 647, "-", "&Quick Personalization..." 620, "C&ustomize" 151200 ["&Toolbars..." 645, "Hot &Keys..." 642, "&Status Bar..." 644, "So&unds..." 641], "&Options..." 640)L"},
    {R"L("&Help")L", R"L("&Contents" 100000, "Hot &Keys" 100070, "CorvanTi&ps" 101125, "-" 151200, "Technical &Support" 100090, "-", "&Home Site" 101120, "Latest &News" 101121, "Corvanta on &Facebook" 101122, "Corvanta on &Twitter" 101123, "Corvanta on &YouTube" 101124, "-", "Check for &Updates..." 101210, "&About..." 101220)L"},
};

// Here the first string is the resource name, used both to load the menu and to look it up in
// ListingOf. Entry order does not matter, but item order inside a listing does, including
// separators at the very start, as in INSPIC or LNGHIST. Similar menus are not interchangeable:
// SECTBREAK and INSSECTBREAK share captions but use 15650 to 15653 and 3080 to 3083, and EMAIL has
// other access keys than the E&mail submenu of the main menu. Quotes inside a caption, as in
// FINDPANEL, stay unescaped, so a listing is compared as a whole string and is not meant to be
// parsed.
const std::vector<std::pair<std::string, std::string>> kOtherMenus = {
    {"TBAR", R"L("&Show" 6071, "&Hide" 6070, "&Autohide" 6072, "-", "St&yle" ["Tool &Bands" 6078, "&Classic Toolbars" 6079], "&Position" 151200 ["&Top" 6075, "&Left" 6076, "&Right" 6077], "-" 151201, "&Customize..." 645)L"},
    {"TBAR2", R"L("&Compact button spacing" 1500, "Toolbar &names" 1501, "&Brief tooltips" 1502, "&Advanced tooltips" 1503, "Brief tooltips, then advanced tooltips after &delay" 1504, "Show &previews" 1506)L"},
    {"DOCBAR", R"L("&Hide Document Bar" 6100, "Document Bar &Position" ["&Top" 6121, "&Bottom" 6122, "&Left" 6123, "&Right" 6124, "&Embedded in Toolbars" 6120, "&Maximum Width" 6135], "Ce&ntered Buttons" 6134, "&Vertical Buttons" 6133, "File &Extensions" 6131, "&Sort Buttons" 6132, "-", "C&lose && Delete Document..." 170, "-", "Minimize &All" 90060, "&Undo Minimize All" 90080, "-", "Sele&ct All Documents" 1420, "&Deselect All Documents" 1421, "?" 150340 ["Save As &Zip..." 1422, "&Send By Email..." 1423, "Send By &Email Zipped..." 1424, "Save As Document &Project..." 1428, "Co&mbine Into One Document" 1425, "&Word Count..." 1426, "&Close" 1427, "Close && &Delete..." 1429], "-" 150333, "Customize &Toolbars..." 646)L"},
    {"STATBAR", R"L("&Hide Status Bar" 6140, "&Maximum Width" 6141, "&Customize Status Bar..." 644)L"},
    {"STATBAR_SPLCHCK", R"L("Spellcheck As-You-&Type" 825, "&Underline Misspellings" 828, "-", "&More Options..." 831)L"},
    {"STATBAR_WRITINGDATA", R"L("Reset Writing Time/Speed for Active Document" 1400, "Reset Writing Time/Speed for ALL Documents" 1401)L"},
    {"COLORMODE", R"L("&Auto" 8139, "&Light" 8140, "&Dark" 8141, "&Custom" 8142, "-", "C&ustomize..." 8143)L"},
    {"RULER", R"L("&Paragraph..." 9000, "&Tabs..." 9280, "&Columns..." 15600, "-", "Pa&ge Settings..." 260, "-", "&Hide Ruler" 6060)L"},
    {"VRULER", R"L("Pa&ge Settings..." 260, "-", "&Hide Ruler" 6065)L"},
    {"HSCRLBAR", R"L("&Hide" 6080)L"},
    {"VSCRLBAR", R"L("&Hide" 6081)L"},
    {"CBOARD", R"L("&Position" ["&Left" 6505, "&Right" 6506, "L&eft && Right" 6507], "Pa&nels" 151200 ["&Headings" 6420, "&Bookmarks" 6421, "&Index" 6422, "&Sections" 6423, "St&yles" 6424, "&Lists" 6425, "&Reveal Formatting" 6426, "S&election" 6427, "&Find/Replace" 6428, "Format &Palette" 6429, "&Vavi Dodezoz" 6430], "Mouse Hover Pre&views" 6510)L"},
    {"DOCMAP", R"L("&Expand All" 6550, "&Collapse All" 6551, "Se&nd Map to Clipboard" 6585, "Show &Levels" ["&1 only" 6520, "1 and &2" 6521, "1 to &3" 6522, "1 to &4" 6523, "1 to &5" 6524, "1 to &6" 6525, "1 to &7" 6526, "1 to &8" 6527, "&All" 6528])L"},
    {"FINDPANEL", R"L("&Whole Words" 3670, "&Exact Match" 3671, "Use Wild&cards" 3672, "-", "Clear Search &History" 3669, "&Saved Searches" ["-" 3677, "&Save Current Search..." 3678, "&Edit Saved Searches..." 3679], "&Batch Find && Replace" ["-" 3681, "&Edit Batch Find && Replace..." 3682], "-", "Use &Instead Of "Find/Replace" Dialog" 3675, "Open "Find/Replace" &Dialog..." 3676)L"},
    {"SELINSTANCES", R"L("&Highlight Instances of Selected Text" 5800, "E&xact Match" 5801, "The &Enter Key Selects Highlighted Instances" 5802, "Mouse Hover &Previews" 5803)L"},
    {"NEW", R"L("Rich Text Format (&RTF)" 1000, "MS Word (&DOC)" 1001, "MS Word (DOC&X)" 1002, "Encrypted Document (&COD)" 1004, "Plain Text (&TXT)" 1006, "-", "Create From Te&mplate..." 105, "-", "&Formats && Templates..." 643)L"},
    {"OPEN", R"L("?" 1300, "&View Backups..." 122, "Backup &Options..." 123)L"},
    {"SAVEDOCAS", R"L("Save A&ll" 220, "Save &Copy As..." 203, "Save As &Template..." 205, "Save As &Zip..." 202, "Save All As Z&ip..." 225, "Save As &Web Page..." 230, "Save As &eBook..." 231, "-" 151200, "Save To &Backups" 235, "&View Backups..." 122, "Backup O&ptions..." 123, "-" 151201, "B&atch Conversion..." 233)L"},
    {"EMAIL", R"L("Send by &Email..." 300, "Send by Email &Zipped..." 305, "Send &All by Email..." 320, "Send A&ll by Email Zipped..." 325)L"},
    {"SETTINGS", R"L("&Quick Personalization..." 620, "?" 660, "&Factory Settings..." 647, "-" 151200, "Customize Tool&bars..." 645, "Customize Hot &Keys..." 642, "S&tatus Bar..." 644, "So&unds..." 641)L"},
    {"AUTOCORRECT", R"L("AutoCorrect &Options..." 860)L"},
    {"FAVORITES", R"L("&Organize Favorites..." 1270, "?" 1250)L"},
    {"PASTEOPTIONS", R"L("Paste As &Environment" 3380, "Paste As New &Rows" 3381, "Paste As New Colu&mns" 3382, "Paste &Cells" 3383, "Paste As Cell Co&ntents" 3384, "Paste &Special..." 3400)L"},
    {"ZORIDAVUROCOLLECTSDATA", R"L("Collect &Plain Text" 3486)L"},
    {"SYMBOL", R"L("Paragraph End Mark" 3000, "Line Break" 3001, "Column Break" 3022, "Page Break" 3002, "Section Break" ["Continuous" 3080, "Next Page" 3081, "Even Page" 3082, "Odd Page" 3083], "-", "Tab" 3003, "Ellipsis" 3010, "Copyright (©)" 3004, "Registered (®)" 3005, "Trademark (™)" 3006, "-", "Nonbreaking Space" 3007, "Em Space" 3025, "En Space" 3026, "1/4 Em Space" 3027, "-", "Nonbreaking Hyphen" 3008, "Optional Hyphen" 3009, "Long Dash" 3011, "Short Dash" 3012, "-", "Quotes" ["Left" 3014, "Right" 3015, "Left Double" 3016, "Right Double" 3017, "Left French" 3018, "Right French" 3019, "Left German" 3020, "Right German" 3021])L"},
    {"INSPIC", R"L("-" 150315, "Remove &Obsolete" 349, "Remove &All" 350, "-" 150320, "Clipart &Gallery..." 3605)L"},
    {"INSFILE", R"L("-", "Remove &Obsolete" 345, "Remove &All" 346)L"},
    {"SELECT", R"L("Select Current &Word" 3760, "Select Current &Sentence" 3785, "Select Current &Line" 3780, "Select Current &Paragraph" 3800, "Select Current Pa&ge" 3805, "Select Current Se&ction" 3810)L"},
    {"CASE", R"L("&Uppercase" 3980, "&Lowercase" 4000, "&Invert Case" 4020, "-", "&Sentence" 4025, "&Heading" 4030)L"},
    {"SPLITSETTINGS", R"L("Split &Horizontally" 8129, "Split &Vertically" 8130, "-", "&Dim Inactive Pane" 8131, "&Follow Hyperlinks into Next Pane" 8132)L"},
    {"SPACEBEFOREAFTER", R"L("Add/remove spacing &before" 9240, "Add/remove spacing &after" 9243, "Add/remove &spacing before && after paragraph" 9246)L"},
    {"LNGHIST", R"L("-" 12601, "Clear Language History" 12600, "-" 12602, "Default Language..." 12445)L"},
    {"PICLAYOUT", R"L("-" 150204, "In &Line with Text" 15081, "&Square" 15082, "Ti&ght" 15086, "T&hrough" 15087, "&Top and Bottom" 15083, "&Behind Text" 15084, "In &Front of Text" 15085, "-", "&Edit Wrap Points" 15088, "Reset &Wrap Points" 15089, "-", "&Position" 150206 ["?" 15097, "?" 15098, "?" 15099, "?" 15100, "?" 15101, "?" 15102, "?" 15103, "?" 15104, "?" 15105], "-", "&Move with Text" 15095, "Fi&x Position on Page" 15096, "-", "Mo&re Options..." 15000)L"},
    {"REDUCEPICTUREQUALITY", R"L("256 colors" 15057, "128 colors" 15056, "64 colors" 15055, "32 colors" 15054, "16 colors" 15053, "8 colors" 15052, "4 colors" 15051, "2 colors" 15050)L"},
    {"SECTBREAK", R"L("&Continuous" 15650, "&Next Page" 15651, "&Even Page" 15652, "&Odd Page" 15653)L"},
    {"INSSECTBREAK", R"L("&Continuous" 3080, "&Next Page" 3081, "&Even Page" 3082, "&Odd Page" 3083)L"},
    {"FMTPALEDIT", R"L("&Font..." 15811, "&Paragraph..." 15812, "&Name..." 15813, "Hot &Key..." 15814)L"},
    {"INSERTTABLEITEM", R"L("Rows Above" 15910, "Rows Below" 15911, "-", "Columns to the Left" 15920, "Columns to the Right" 15921, "-", "Cells..." 15930)L"},
    {"TABLESELECT", R"L("&Cell" 15951, "Colu&mn" 15952, "&Row" 15953, "&Table" 15954)L"},
    {"CELLALIGN", R"L("?" 16120, "?" 16123, "?" 16126, "?" 16121, "?" 16124, "?" 16127, "?" 16122, "?" 16125, "?" 16128)L"},
    {"HELP", R"L("Hot Ke&ys" 100070, "CorvanTi&ps" 101125, "-" 151200, "Technical &Support" 100090, "-", "&About..." 101220)L"},
    {"WEB", R"L("Latest News" 101121, "Corvanta on Facebook" 101122, "Corvanta on Twitter" 101123, "Corvanta on YouTube" 101124, "-", "Check for &Updates..." 101210)L"},
};

// Finds the expected listing of one resource by a linear search for the exact, case-sensitive
// name. The main menu test uses it to get PASTEOPTIONS, so those six items are written down once
// and serve both tests.
std::string ListingOf(const std::string& name) {
  for (const auto& [resource, listing] : kOtherMenus) {
    if (resource == name) return listing;
  }
  // An unknown name gives an empty string and reports nothing here. Whoever renames the
  // PASTEOPTIONS entry has to change the name in the main menu test as well.
  return {};
}

}  // namespace

// Loads MAIN into a plain QMenu that stands in for the menu bar: its actions are the top-level
// menus, and each one's submenu is turned into text and compared with the table entry at the same
// index.
TEST(MenuLayouts, MainMenuMatchesItsListing) {
  QMenu bar;
  // False is the result expected from a load whose layout then matches completely, here and in the
  // test of the other menus, so it must not be read as a sign of failure.
  EXPECT_FALSE(LoadMenuResource(&bar, "MAIN"));
  const QList<QAction*> menus = bar.actions();
  // This has to be an assertion that stops the test, because the loop indexes the loaded menus by
  // table position. With six menus loaded and seven expected, the last pass would read past the
  // end of the list.
  ASSERT_EQ(menus.size(), static_cast<qsizetype>(kMainMenu.size()));
  for (size_t i = 0; i < kMainMenu.size(); ++i) {
    const QAction* menu = menus[static_cast<qsizetype>(i)];
    // Adds the menu's caption to a failure message, since the lines below are the same for each
    // pass.
    SCOPED_TRACE(kMainMenu[i].first);
    // The table keeps captions in quotes, so the quotes are added to the loaded text before
    // comparing. Access key marks are part of the comparison: "&File" and "F&ile" differ.
    EXPECT_EQ("\"" + menu->text().toStdString() + "\"", kMainMenu[i].first);
    ASSERT_NE(menu->menu(), nullptr);
    // The table's listing goes through WithPasteOptions together with the PASTEOPTIONS listing,
    // because the loaded Edit menu carries a submenu that its table entry leaves out. The call is
    // made for each menu, so the loop needs no special case for Edit.
    EXPECT_EQ(testsupport::MenuListing(menu->menu()), WithPasteOptions(kMainMenu[i].second, ListingOf("PASTEOPTIONS")));
  }
}

// Checks the remaining resources one by one against kOtherMenus. MAIN is not among them, as its
// top level is compared with separate captions in the test above.
TEST(MenuLayouts, EveryOtherMenuMatchesItsListing) {
  for (const auto& [resource, listing] : kOtherMenus) {
    SCOPED_TRACE(resource);
    // A fresh menu for each resource keeps the items of one load from showing up in the listing of
    // the next.
    QMenu menu;
    EXPECT_FALSE(LoadMenuResource(&menu, resource));
    // Compared without WithPasteOptions, so the table has to hold the complete text of these
    // menus. A changed caption, number, separator or order in a resource needs the same change in
    // its entry.
    EXPECT_EQ(testsupport::MenuListing(&menu), listing);
  }
}

// Checks details that the listings show poorly: the real caption and size of the paste submenu,
// the non-ASCII symbol captions, and the order of the cell alignment items, whose captions are
// listed as "?".
TEST(MenuLayouts, SharedSubmenusAndSymbolCaptions) {
  QMenu bar;
  LoadMenuResource(&bar, "MAIN");
  // The search starts at the bar, yet this item is not a top-level menu, so the lookup has to
  // descend into submenus to find it.
  QAction* pasteOptions = FindMenuItemByCommand(&bar, kCmdPasteOptions);
  ASSERT_NE(pasteOptions, nullptr);
  // This caption occurs in none of the listings above, so this is the place where its wording and
  // access key are checked.
  EXPECT_EQ(pasteOptions->text(), QString::fromUtf8("Pa&ste Options"));
  ASSERT_NE(pasteOptions->menu(), nullptr);
  // Six is the number of items in the PASTEOPTIONS entry; adding an item there means changing this
  // number too.
  EXPECT_EQ(pasteOptions->menu()->actions().size(), 6);

  QMenu symbols;
  LoadMenuResource(&symbols, "SYMBOL");
  // The escape spells the sign by code point, and fromUtf8 turns the narrow literal into a
  // QString, so the expected text depends on narrow literals being compiled as UTF-8. The SYMBOL
  // entry in the table holds the same signs written directly.
  EXPECT_EQ(FindMenuItemByCommand(&symbols, 3004)->text(), QString::fromUtf8("Copyright (\u00A9)"));
  EXPECT_EQ(FindMenuItemByCommand(&symbols, 3006)->text(), QString::fromUtf8("Trademark (\u2122)"));

  // The cell grid lists its cells column by column.
  QMenu cells;
  // Only the commands can tell these nine items apart, so the test collects the numbers in the
  // order in which the menu holds its actions.
  LoadMenuResource(&cells, "CELLALIGN");
  std::vector<int> order;
  for (const QAction* item : cells.actions()) order.push_back(MenuItemCommand(item));
  // The numbers run along the rows, so going down a column adds 3: 16120, 16123, 16126, and the
  // next column starts at 16121. Sorting the items by number would turn the grid on its side.
  EXPECT_EQ(order, (std::vector<int>{16120, 16123, 16126, 16121, 16124, 16127, 16122, 16125, 16128}));
}

// Feeds the loader a shortened copy of the range over MAIN and checks what remains. The cut falls
// inside the second menu, so one case shows a finished menu, a partly built one and the absence of
// the later ones.
TEST(MenuLayouts, DamagedMainMenuEndsWhereTheDataBreaks) {
  const std::span<const uint8_t> data = FindResource(kMenuResourceType, "MAIN");
  // A view of the same bytes for text search. It copies nothing, so a position found in it is also
  // a valid offset into data.
  const std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
  // The search takes the first match, which must lie in the Edit menu; the two menus counted below
  // confirm that. It relies on captions being stored as single bytes in the resource.
  const size_t cut = bytes.find("Cu&t");
  // Without this stop a failed search would go on with npos + 2, which wraps around to 1, and the
  // loader would get a single byte instead of a menu cut at a known place.
  ASSERT_NE(cut, std::string_view::npos);
  // Cut inside the Edit menu's "Cu&t" item: the items before it stay, nothing after it is built.
  QMenu bar;
  // Two bytes past the match keeps "Cu" and drops "&t", so the data ends in the middle of a
  // caption and not neatly between two items.
  LoadMenuData(&bar, data.first(cut + 2));
  // File and Edit remain, while Format and the menus after it are missing. The test stops here on
  // another count, because both menus are accessed by index below.
  ASSERT_EQ(bar.actions().size(), 2);
  // The half-read item must not appear, not even as "Cu". The separator before it was read
  // completely and stays, although it now ends the menu.
  EXPECT_EQ(testsupport::MenuListing(bar.actions()[1]->menu()), R"("?" 3840, "?" 3860, "-")");
  // Damage in a later menu must not affect one already built, so File still has its full listing.
  // It contains no paste items and can be compared with the table text directly.
  EXPECT_EQ(testsupport::MenuListing(bar.actions()[0]->menu()), kMainMenu[0].second);
}
