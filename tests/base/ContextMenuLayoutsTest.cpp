// The document window's context-menu sections and the spelling menus, loaded as the program
// loads them, against their listings (same notation as the other menus; a marker that the
// spelling menu fills at run time reads as a separator with its command).
#include <QMenu>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/ResourceMenus.h"
#include "tests/support/MenuListing.h"

namespace {

// Pairs of a resource name and the listing its menu must give: an item is a caption and a command
// number, and square brackets hold a submenu's items. A number before the bracket belongs to the
// submenu's own entry, which HR has and INDEX lacks. The whole text is compared, so ampersands,
// order and spacing count too. Numbers may recur between sections, as 9340 does in BLIST and
// NLIST.
const std::vector<std::pair<std::string, std::string>> kSections = {
    {"CLIPBRD", R"L("C&ut" 3420, "&Copy" 3340, "&Paste" 3360, "?" 3370, "&Delete" 3200, "-", "Append to Zorida &Vuro" 3440, "&Add to Vavi Dodezoz..." 5250, "Sa&ve Selection As..." 3680)L"},
    {"TXTFMT", R"L("Sect&ion Break" 150310 ["&Continuous" 15650, "&Next Page" 15651, "&Even Page" 15652, "&Odd Page" 15653], "-" 150311, "&Font..." 12000, "Para&graph..." 9000, "&List..." 9315, "-" 150330, "&Thesaurus..." 880)L"},
    {"PIC", R"L("?" 150200 ["F&ormat..." 15000, "-" 151200, "&Wrap Text" 151201 ["In &Line with Text" 15081, "&Square" 15082, "Ti&ght" 15086, "T&hrough" 15087, "&Top and Bottom" 15083, "&Behind Text" 15084, "In &Front of Text" 15085, "-", "&Edit Wrap Points" 15088, "Reset &Wrap Points" 15089], "&Position" 151202 ["?" 15097, "?" 15098, "?" 15099, "?" 15100, "?" 15101, "?" 15102, "?" 15103, "?" 15104, "?" 15105], "-" 151203, "&Move with Text" 15095, "Fi&x Position on Page" 15096, "-" 151204, "Bring to &Front" 15092, "Send to &Back" 15093, "-" 151205, "&Save As..." 3700, "Se&lect" 15045, "&Copy" 15046, "&Reduce Quality" 150205 ["256 colors" 15057, "128 colors" 15056, "64 colors" 15055, "32 colors" 15054, "16 colors" 15053, "8 colors" 15052, "4 colors" 15051, "2 colors" 15050], "&Delete" 15047])L"},
    {"HR", R"L("?" 150201 ["&Format..." 15110, "&Select" 15115])L"},
    {"FIELD", R"L("?" 150220 ["&Update" 4900, "&Modify Properties" 4930, "&Select" 4910, "&Copy" 4915, "Convert To &Text" 4920, "&Delete" 4925])L"},
    {"HLINK", R"L("?" 150222 ["&Edit..." 4541, "&Open" 4545, "&Select" 4550, "&Copy" 4555, "De&activate" 4560, "Convert To &URL" 4561, "&Delete" 4565])L"},
    {"TOC", R"L("Tab&le Of Contents" ["&Modify Properties..." 4601, "&Update Entire Table" 4620, "Update Page &Numbers Only" 4630, "-", "&Select" 4640, "&Copy" 4645, "D&eactivate" 4650, "&Delete" 4655])L"},
    {"FOOTNOTE", R"L("?" 150224 ["Note &Options..." 5074, "?" 5075, "?" 5080, "?" 5085, "?" 5058, "?" 5063])L"},
    {"ENDNOTE", R"L("?" 150225 ["Note &Options..." 5074, "?" 5076, "?" 5081, "?" 5086, "?" 5057, "?" 5064])L"},
    {"FOOTENDNOTE", R"L("?" 150226 ["Note &Options..." 5074, "S&wap Footnotes and Endnotes" 5059, "?" 5080, "?" 5085, "?" 5081, "?" 5086, "&Delete" 5062])L"},
    {"BLIST", R"L("?" 150210 ["Edit List &Format..." 9560, "-", "&Select List" 9562, "Select List Le&vel" 9564, "-", "&Decrease Bullet Size" 9370, "&Increase Bullet Size" 9371, "-", "&Promote List Item" 9340, "D&emote List Item" 9341, "-", "Choose S&ymbol Bulllet..." 9530, "Choose Pic&ture Bullet..." 9531, "&Copy Picture Bullet" 9532, "-", "Convert to &Manual List" 9380, "&Remove Bullets" 9535])L"},
    {"NLIST", R"L("?" 150211 ["Edit List &Format..." 9561, "-", "&Select List" 9563, "Select List Le&vel" 9565, "-", "&Decrease Number Size" 9372, "&Increase Number Size" 9373, "-", "&Promote List Item" 9340, "D&emote List Item" 9341, "-", "Restart &Numbering" 9350, "Res&ume Previous List" 9351, "-", "&Remove Numbering" 9536, "Convert to &Manual List" 9381])L"},
    {"TABLE", R"L("Select" ["Cell" 15951, "Column" 15952, "Row" 15953, "Table" 15954], "Gridlines" 16100, "Split Table" 16112, "Merge Cells" 16110, "Split Cells..." 16111, "?" 16150, "Insert" ["Rows Above" 15910, "Rows Below" 15911, "-", "Columns to the Left" 15920, "Columns to the Right" 15921, "-", "Cells..." 15930], "Cell Alignment" ["?" 16120, "?" 16123, "?" 16126, "?" 16121, "?" 16124, "?" 16127, "?" 16122, "?" 16125, "?" 16128], "Distribute Rows Evenly" 16155, "Distribute Columns Evenly" 16156, "Convert Table to Text..." 16160, "Table Properties..." 16000)L"},
    {"INDEX", R"L("Inde&x" ["&Modify Properties..." 5330, "&Update" 5331, "-", "&Select" 5332, "&Copy" 5333, "D&eactivate" 5334, "&Delete" 5335])L"},
    {"HEADING", R"L("?" 150350 ["&Collapse" 5810, "&Expand" 5811, "-", "C&ollapse All" 5812, "E&xpand All" 5813])L"},
    {"DROPCAP", R"L("?" 150202 ["&Format..." 15130, "&Select" 15131, "&Remove" 15132])L"},
};

// Shared by the four spelling menus, so a change here alters all four expected texts. The fragment
// has no comma at either end; the code that joins the pieces must supply it.
constexpr const char* kOptions = R"L("Spellcheck &Options" ["Spellcheck As-You-&Type" 825, "&Underline Misspellings" 828, "-", "&More Options..." 831])L";
// Used by three of the menus, as DBLDWRD has no language submenu. Marker 820 stays a bare
// separator because nothing in these tests fills it.
constexpr const char* kLanguage = R"L("&Language" ["-" 820, "&More..." 12440])L";
// Shared by the two MSPLTWRD menus. DBLDWRD spells these items out because its caption for 816
// differs.
constexpr const char* kDictionary = R"L("&Ignore All" 813, "Clear I&gnored Words" 814, "&Add to Dictionary" 816, "&Edit Dictionary" 817)L";

// The first piece is made a std::string because two character pointers can't be added; the rest is
// then appended from left to right. MSPLTWRD has markers 812 and 818 where MSPLTWRD_NOSUGG has the
// fixed caption 810 and 819 as a plain command. The %s is expected as it stands, since the menus
// are listed as loaded.
const std::vector<std::pair<std::string, std::string>> kSpellingMenus = {
    {"DBLDWRD", std::string(R"L("Delete Dou&bled Word" 840, "&Ignore All" 813, "Clear I&gnored Words" 814, "&Add Double to Dictionary" 816, "&Edit Dictionary" 817, "-", "Spellc&heck Dialog..." 822, )L") + kOptions},
    {"NOSPELLCHECKER", std::string(R"L("< no spellchecker for %s >" 811, "-", )L") + kLanguage + ", " + kOptions + R"L(, "-" 150330, "&Thesaurus..." 880)L"},
    {"MSPLTWRD", std::string(R"L("-" 812, )L") + kDictionary + R"L(, "-", "Add to AutoCo&rrect" ["-" 818, "&More..." 819], )L" + kLanguage + R"L(, "Spellc&heck Dialog..." 822, )L" + kOptions + R"L(, "-" 150330, "&Thesaurus..." 880)L"},
    {"MSPLTWRD_NOSUGG", std::string(R"L("(no spelling suggestions)" 810, "-", )L") + kDictionary + R"L(, "-", "Add to AutoCo&rrect..." 819, )L" + kLanguage + R"L(, "Spellc&heck Dialog..." 822, )L" + kOptions + R"L(, "-" 150330, "&Thesaurus..." 880)L"},
};

std::string Loaded(const std::string& name) {
  QMenu menu;
  // The load must return a value that tests as false. A failure is recorded and the listing still
  // made, because the fatal ASSERT macros can't be used in a function that returns a value.
  EXPECT_FALSE(LoadMenuResource(&menu, name));
  return testsupport::MenuListing(&menu);
}

}  // namespace

TEST(ContextMenuLayouts, EverySectionMatchesItsListing) {
  QMenu pasteOptions;
  // Loaded once ahead of the loop, since the same listing goes to WithPasteOptions for every
  // section. The expected text is what that helper returns, not the table entry as written.
  LoadMenuResource(&pasteOptions, "PASTEOPTIONS");
  for (const auto& [resource, listing] : kSections) {
    // Names the section in any failure below, including one raised inside Loaded, whose own
    // message would not tell which resource was being read.
    SCOPED_TRACE(resource);
    EXPECT_EQ(Loaded(resource), testsupport::WithPasteOptions(listing, testsupport::MenuListing(&pasteOptions)));
  }
}

// These listings are compared directly, without WithPasteOptions. They describe the menus before
// any suggestions are put in, so 812, 818 and 820 must come out as separators.
TEST(ContextMenuLayouts, EverySpellingMenuMatchesItsListing) {
  for (const auto& [resource, listing] : kSpellingMenus) {
    SCOPED_TRACE(resource);
    EXPECT_EQ(Loaded(resource), listing);
  }
}
