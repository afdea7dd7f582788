/*
 * Checks how the keys of an ini text become the program's option values, and how those values
 * become ini text again. Read stores a text in a file, then loads the settings version and the
 * option sections from it; Written has the same holder write the current values and returns the
 * text. Both work on the option records installed through SetOptionRecords, so a test can read,
 * change a value through an accessor such as GeneralOptions(), and look at what is written. The
 * expected values spell out the reading rules: ranges, defaults for damaged input, bits packed
 * into one number, and older layouts.
 */
#include "shell/OptionKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "base/IniFile.h"
#include "base/MeasureUnits.h"
#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "document/layout/Caret.h"
#include "document/model/Bookmarks.h"
#include "document/ops/Envelope.h"
#include "formats/Backups.h"
#include "formats/SavingCommands.h"
#include "shell/DocDispatcher.h"
#include "shell/OptionsHolder.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class OptionKeysTest : public ::testing::Test {
 protected:
  // The body of a destructor runs before the members are destroyed, so the records are uninstalled
  // while they still exist. The two version globals go back as well, so that a LastRunVer taken
  // from one test's ini text does not decide how the next test's text is read.
  ~OptionKeysTest() override {
    SetOptionRecords(previous);
    SettingsVersion = kCurrentSettingsVersion;
    StoredLastRunVer = 0;
  }

  // Loads an ini text as a stored settings file. Binary mode keeps the \r\n of the text as given,
  // and the temporary stream is closed at the end of its statement, before the store opens the
  // file.
  void Read(const std::string& text) {
    const fs::path file = testsupport::TempDir() / "keys.ini";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    TIniFile store(file, TIniFileMode::Read, TIniFileBytes::AsStored);
    // The version comes first because the sections are read by it: 40200003 takes RunCount from
    // [Internal], 40200004 from [General].
    LoadSettingsVersion(store);
    ReadOptionSections(store, holder);
  }

  // Returns the text the store would hold after writing the options as they are now. The tests
  // search it for keys, or hand it back to Read for a round trip.
  std::string Written() {
    TIniFile store(testsupport::TempDir() / "written.ini", TIniFileMode::Write);
    WriteOptionSections(store, holder);
    return store.OutputText();
  }

  // The order of these members matters: the initialiser of previous installs the address of
  // records and keeps the pointer that was installed before, for the destructor to put back.
  TOptionRecords records;
  TOptionRecords* previous = SetOptionRecords(&records);
  TOptionsHolder holder;
};

// The first half sends both histories through a read and a write; a^tb must come back with its
// escape unchanged. The second half sets one option bit and expects the counts and entries to
// disappear while FindTextFlags, which holds no searched text, is still written.
TEST_F(OptionKeysTest, FindReplaceKeysRoundTripAndTheHistoriesStayOutUnderThePrivacyOption) {
  Read("[FindReplace]\r\nSize=1\r\nFindTextFlags=11\r\nFindCount=2\r\nF0=fox\r\nF1=a^tb\r\nReplaceCount=1\r\nR0=cat\r\n");
  const std::string written = Written();
  for (const char* line : {"Size=1", "FindTextFlags=11", "FindCount=2", "F0=fox", "F1=a^tb", "ReplaceCount=1", "R0=cat"})
    EXPECT_NE(written.find(line), std::string::npos) << line << " in\n" << written;
  GeneralOptions().flagsDOff |= 0x0800;
  const std::string kept = Written();
  EXPECT_NE(kept.find("FindTextFlags=11"), std::string::npos);
  for (const char* line : {"FindCount", "F0=", "ReplaceCount", "R0="})
    EXPECT_EQ(kept.find(line), std::string::npos) << line << " in\n" << kept;
}

// Stands at namespace scope so that the lambdas below can use it without a capture. The FontSizes
// cases hold 32-bit numbers as hexadecimal, low byte first: b80b0000 is 0x0BB8 = 3000 and d1070000
// is 0x07D1 = 2001. Both are too large and 1 is too small; when no size is left, this list is
// used.
const std::vector<int32_t> kDefaultSizes{16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48, 52, 56, 72, 96, 144};

TEST_F(OptionKeysTest, KeysReadByTheirRules) {
  struct TCase {
    const char* what;
    const char* ini;
    std::function<void()> check;
  };
  // Each case is an ini text and a check that runs after it has been read. Several keys pack bytes
  // into one number, and each byte is judged alone: TblData 4195619 is 0x400523, which gives 35
  // and 5 from the low end, while 0x40 is refused and becomes the default 1. OSDlgData 16843018 is
  // 0x0101010A, where only the low byte 10 gives way to its default 8. DropCapProps behaves
  // differently: one bad digit, or a line count of 0x28 = 40, drops all eight bytes.
  const TCase cases[] = {
      {"FontSizes 1, 2, 2, 3000 keep the single size 2", "[General]\r\nLastRunVer=40400000\r\nFontSizes=010000000200000002000000b80b0000\r\n",
       [] { EXPECT_EQ(GeneralOptions().fontSizes, std::vector<int32_t>{2}); }},
      {"empty FontSizes are the defaults", "[General]\r\nLastRunVer=40400000\r\nFontSizes=\r\n",
       [] { EXPECT_EQ(GeneralOptions().fontSizes, kDefaultSizes); }},
      {"sizes out of range only are the defaults", "[General]\r\nLastRunVer=40400000\r\nFontSizes=01000000d1070000\r\n",
       [] { EXPECT_EQ(GeneralOptions().fontSizes, kDefaultSizes); }},
      {"SaveSelAsFmt ODT is not saved: RTF", "[General]\r\nSaveSelAsFmt=ODT\r\n",
       [] {
         // The replacement must show in both places, the stored name and the format that the
         // saving commands use.
         EXPECT_EQ(GeneralOptions().saveSelectionFormat, "RTF");
         EXPECT_EQ(SavingOptions().selectionFormat, TDocFormat::Rtf);
       }},
      {"SaveSelAsFmt WRI is not saved: RTF", "[General]\r\nSaveSelAsFmt=WRI\r\n",
       [] { EXPECT_EQ(GeneralOptions().saveSelectionFormat, "RTF"); }},
      {"SaveSelAsFmt DOCX stays", "[General]\r\nSaveSelAsFmt=DOCX\r\n",
       [] { EXPECT_EQ(SavingOptions().selectionFormat, TDocFormat::Docx); }},
      {"DefDocFmt unknown: RTF", "[DefDocTemplates]\r\nDefDocFmt=PDF\r\nTemplate_TXT=Mine.rtf\r\n",
       [] {
         // An unknown format replaces only the format. The template named in the same section is
         // kept, and the one not named has its default.
         EXPECT_EQ(DefDocTemplates().defaultFormat, "RTF");
         EXPECT_EQ(DefDocTemplates().templateTxt, "Mine.rtf");
         EXPECT_EQ(DefDocTemplates().templateRtf, "Normal.rtf");
       }},
      {"InsSymbol_Char 10 is clamped to 32", "[General]\r\nInsSymbol_Char=10\r\n",
       [] { EXPECT_EQ(GeneralOptions().insertSymbolChar, 32); }},
      {"a damaged InsTableRows reads as its default", "[General]\r\nInsTableRows=12x\r\n",
       [] { EXPECT_EQ(GeneralOptions().insertTableRows, 5); }},
      {"InsTableRows past 16384 reads as 16384", "[General]\r\nInsTableRows=99999\r\n",
       [] { EXPECT_EQ(GeneralOptions().insertTableRows, 16384); }},
      {"a damaged TblData byte reads as its default", "[General]\r\nTblData=4195619\r\n",
       [] { EXPECT_EQ(GeneralOptions().tableData, (std::array<uint8_t, 3>{35, 5, 1})); }},
      {"DropCapProps reads as hexadecimal", "[General]\r\nDropCapProps=0205680100000000\r\n",
       [] { EXPECT_EQ(GeneralOptions().dropCapData, (std::array<uint8_t, 8>{2, 5, 0x68, 1, 0, 0, 0, 0})); }},
      {"a damaged DropCapProps reads as the defaults", "[General]\r\nDropCapProps=02Z5680100000000\r\n",
       [] { EXPECT_EQ(GeneralOptions().dropCapData, (std::array<uint8_t, 8>{1, 3, 0, 0, 0, 0, 0, 0})); }},
      {"DropCapProps with 40 lines reads as the defaults", "[General]\r\nDropCapProps=0128000000000000\r\n",
       [] { EXPECT_EQ(GeneralOptions().dropCapData, (std::array<uint8_t, 8>{1, 3, 0, 0, 0, 0, 0, 0})); }},
      {"default lists: a damaged or negative index reads as 0", "[General]\r\nDefBulList=x3\r\nDefNumList=-2\r\nDefOutlList=4\r\n",
       [] {
         // Two different kinds of bad input, text that is no number and a number below zero, end
         // at the same 0; the good index beside them is kept.
         EXPECT_EQ(GeneralOptions().defaultBulletList, 0);
         EXPECT_EQ(GeneralOptions().defaultNumberList, 0);
         EXPECT_EQ(GeneralOptions().defaultOutlineList, 4);
       }},
      {"Measurements -1 follows the locale", "[General]\r\nMeasurements=-1\r\n",
       [] { EXPECT_EQ(GeneralOptions().measurements, -1); }},
      {"Measurements 2 are points", "[General]\r\nMeasurements=2\r\n",
       [] {
         EXPECT_EQ(MeasurementUnit(), TMeasureUnit::Points);
         // The unit is set back by hand, since fresh option records for the next case do not cover
         // it.
         SetMeasurementUnit(TMeasureUnit::Centimeters);
       }},
      {"ClipFmts 15 leaves nothing out", "[Edit]\r\nClipFmts=15\r\n",
       [] { EXPECT_EQ(EditOptions().clipboardFormatsLeftOut, 0); }},
      {"ClipFmts 3 stays", "[Edit]\r\nClipFmts=3\r\n", [] { EXPECT_EQ(EditOptions().clipboardFormatsLeftOut, 3); }},
      {"eleven hidden Control Board pages show page 0", "[View]\r\nDisCBTabs=2047\r\nCBTab=5\r\n",
       [] {
         // 2047 has the eleven bits 0 to 10 set, which would hide every page. Bit 0 is cleared,
         // giving 2046, so one page is left to show, and the first page moves there although CBTab
         // asked for another.
         EXPECT_EQ(ViewOptions().hiddenPages, 2046u);
         EXPECT_EQ(ViewOptions().firstBoardPage, 0);
       }},
      {"a hidden first page gives way to the highest shown", "[View]\r\nDisCBTabs=2\r\nCBTab=1\r\n",
       [] { EXPECT_EQ(ViewOptions().firstBoardPage, 10); }},
      {"page id 7 is index 2", "[View]\r\nCBTab=7\r\n", [] { EXPECT_EQ(ViewOptions().firstBoardPage, 2); }},
      {"CBTab 0x000A0005 is Format Palette and Find/Replace",
       "[View]\r\nControlBoard=513\r\nCBTab=655365\r\nCBTabs2=1024\r\n",
       [] {
         // CBTab holds two page ids, the first board's in the low word and the second's in the
         // high word: 655365 is 0x000A0005, so id 5 becomes index 9 and id 10 becomes index 8.
         // CBTabs2 is a set of ids, and 1024 is the bit of id 10. ControlBoard 513 is 0x0201,
         // whose upper byte is the layout 2.
         EXPECT_EQ(ViewOptions().firstBoardPage, 9);
         EXPECT_EQ(ViewOptions().secondBoardPage, 8);
         EXPECT_EQ(ViewOptions().controlBoardLayout, 2);
       }},
      {"an unknown page key reads as page 0", "[View]\r\nCBTab=65535\r\n", [] { EXPECT_EQ(ViewOptions().firstBoardPage, 0); }},
      {"old settings keep the board's place in CBAlign",
       "[General]\r\nLastRunVer=40200003\r\n[View]\r\nControlBoard=0\r\nCBAlign=1\r\n",
       [] {
         // With version 40200003 the layout comes from CBAlign, and ControlBoard only says whether
         // the board is shown. A hidden board still keeps its place.
         EXPECT_FALSE(ViewOptions().controlBoardShown);
         EXPECT_EQ(ViewOptions().controlBoardLayout, 1);
       }},
      {"a second board without pages is one board", "[View]\r\nControlBoard=513\r\nCBTabs2=1\r\nCBTab=0\r\n",
       [] { EXPECT_EQ(ViewOptions().controlBoardLayout, 0); }},
      {"DefZoom 5 and SpotlightH 10 read as 0", "[View]\r\nDefZoom=5\r\nSpotlightH=10\r\n",
       [] {
         // Values outside their range are not moved to the nearest bound here but turned into 0,
         // unlike BookletSize below, where 100 becomes 64.
         EXPECT_EQ(ViewOptions().defaultZoom, 0);
         EXPECT_EQ(ViewOptions().spotlightHeight, 0);
       }},
      {"BookletSize 10 reads as 8", "[Print]\r\nBookletSize=10\r\n", [] { EXPECT_EQ(PrintOptions().bookletSize, 8); }},
      {"BookletSize 100 reads as 64", "[Print]\r\nBookletSize=100\r\n", [] { EXPECT_EQ(PrintOptions().bookletSize, 64); }},
      {"packed bytes outside their range take the default's", "[General]\r\nOSDlgData=16843018\r\n",
       [] { EXPECT_EQ(GeneralOptions().dialogFilters, (std::array<uint8_t, 4>{8, 1, 1, 1})); }},
      {"Flags always get bit 0", "[General]\r\nFlags=0\r\n",
       [] {
         // Bit 0 is added to the stored 0, while the bits that are missing still count as off, as
         // the dispatcher's start option shows.
         EXPECT_EQ(GeneralOptions().flags, 1u);
         EXPECT_FALSE(DispatcherOptions().newDocumentAtStart);
       }},
      {"the backup keys reach the backup options", "[LoadSave]\r\nFlags=16432\r\nBackup_MaxFiles=12\r\n",
       [] {
         // 16432 is 0x4030, three bits, one for each of the three switches. The stored file limit
         // 12 arrives as index 9, so the option holds an index and not the number in the key.
         EXPECT_TRUE(BackupOptions().enabled);
         EXPECT_TRUE(BackupOptions().separateSubfolders);
         EXPECT_TRUE(BackupOptions().removeOld);
         EXPECT_EQ(BackupOptions().maxFilesIndex, 9);
       }},
      {"the previous run's documents only with bit 0x40", "[LoadSave]\r\nFlags=0\r\nDocsToReload=a.rtf\r\n",
       [] { EXPECT_TRUE(DispatcherOptions().docsToReload.empty()); }},
      {"the previous run's documents", "[LoadSave]\r\nFlags=64\r\nDocsToReload=a.rtf;b.rtf\r\nPaths=||x\r\n",
       [] {
         // The list of documents is passed on as one string with its semicolons, while Paths is
         // split at the bars. ||x gives two entries, the first of them empty, so an empty path
         // keeps its position in the list.
         EXPECT_EQ(DispatcherOptions().docsToReload, u"a.rtf;b.rtf");
         EXPECT_EQ(DispatcherOptions().paths, (std::vector<std::u16string>{u"", u"x"}));
       }},
      {"empty find history entries are skipped", "[FindReplace]\r\nFindCount=3\r\nF0=a\r\nF1=\r\nF2=c\r\n",
       [] { EXPECT_EQ(FindReplaceOptions().findHistory, (std::vector<std::string>{"a", "c"})); }},
      {"the old layout reads the first general keys from Internal",
       "[General]\r\nLastRunVer=0\r\nRunCount=9\r\n[Internal]\r\nLastRunVer=40200003\r\nRunCount=4\r\n"
       "SaveSelAsFmt=DOC\r\n[FontHistory]\r\nCount=2\r\n0=Zeta||\r\n1=Alpha\r\n[Internal\\Envelopes]\r\nWidth=2000\r\n"
       "[Internal\\FindReplace]\r\nSize=1\r\nFindTextFlags=9\r\nFindCount=1\r\nF0=fox\r\n",
       [] {
         // Both sections have a RunCount; the 4 of [Internal] wins over the 9 of [General] because
         // the version found in [Internal] is an old one. The other sections are likewise found
         // below Internal.
         EXPECT_EQ(GeneralOptions().runCount, 4);
         EXPECT_EQ(FindReplaceOptions().size, 1);
         EXPECT_EQ(FindReplaceOptions().findTextFlags, 9);
         EXPECT_EQ(FindReplaceOptions().findHistory, (std::vector<std::string>{"fox"}));
         EXPECT_EQ(GeneralOptions().saveSelectionFormat, "DOC");
         // The font history is changed on the way in: the bars after Zeta are cut off and the
         // names come out sorted, although Zeta was stored first.
         EXPECT_EQ(GeneralOptions().favoriteFonts, (std::vector<std::string>{"Alpha", "Zeta"}));
         EXPECT_EQ(EnvelopeOptions().width, 2000);
       }},
      {"damaged envelope values read as their defaults or bounds",
       "[General]\r\nLastRunVer=40400000\r\n[Envelopes]\r\nFlags=67329\r\nDA_Top=3000\r\nWidth=x\r\nRA_Left=99999\r\n",
       [] {
         // 67329 is 0x010701, so the bytes from the low end are 1, 7 and 1, and only the 7 is
         // replaced by its default 5. The numbers below are handled one by one too: text reads as
         // the default, and numbers out of range are brought to an accepted value.
         EXPECT_EQ(EnvelopeTexts().flags, (std::array<uint8_t, 3>{1, 5, 1}));
         EXPECT_EQ(EnvelopeOptions().deliveryTop, 4000);
         EXPECT_EQ(EnvelopeOptions().width, 9360);
         EXPECT_EQ(EnvelopeOptions().returnLeft, 8000);
       }},
      {"40200004 reads them from General",
       "[General]\r\nLastRunVer=40200004\r\nRunCount=9\r\n[Internal]\r\nRunCount=4\r\n[Internal\\FindReplace]\r\nFindCount=1\r\nF0=x\r\n",
       [] {
         // This version is one higher than the old layout above, and that is enough to make
         // [General] count and the leftover Internal sections be ignored.
         EXPECT_EQ(GeneralOptions().runCount, 9);
         EXPECT_TRUE(FindReplaceOptions().findHistory.empty()) << "no Internal\\FindReplace";
         // With no font list stored, the favourites are these four names.
         EXPECT_EQ(GeneralOptions().favoriteFonts,
                   (std::vector<std::string>{"Arial", "Calibri", "Times New Roman", "Verdana"}));
       }},
  };
  // Every case gets new records, so no value read by an earlier case can make a later one pass.
  // The shared records are installed again before fresh goes out of scope. The checks use EXPECT,
  // which does not leave the loop, so that step is reached after a failed check too.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TOptionRecords fresh;
    SetOptionRecords(&fresh);
    Read(c.ini);
    c.check();
    SetOptionRecords(&records);
  }
}

// The order is set through the bookmark function, but it is stored as one bit of the general Flags
// key. The last check makes sure that the function and the flag agree after the second read.
TEST_F(OptionKeysTest, TheBookmarkSortOrderIsAGeneralFlagThatSurvivesARun) {
  Read("[General]\r\nFlags=1\r\n");
  EXPECT_FALSE(BookmarksSortedByName()) << "by location unless the bit is stored";
  SetBookmarksSortedByName(true);
  const std::string written = Written();
  Read(written);
  EXPECT_TRUE(BookmarksSortedByName());
  EXPECT_EQ(GeneralOptions().flags & kGeneralFlagSortBookmarksByName, kGeneralFlagSortBookmarksByName);
}

TEST_F(OptionKeysTest, AnOddLengthOptMsgIsIgnored) {
  // Cleared at both ends of the test, because the first half has to tell an ignored key from an
  // old answer and later tests should find no answers left.
  OptionalMessageAnswers().fill(0);
  // Seven digits cannot be split into whole bytes, so even the complete pairs at the front are not
  // used. The same beginning with an even length, 0181, does set answer 1 to 0x81.
  Read("[General]\r\nLastRunVer=40400000\r\nOptMsg=0181020\r\n");
  EXPECT_EQ(OptionalMessageAnswers()[1], 0);
  Read("[General]\r\nLastRunVer=40400000\r\nOptMsg=0181\r\n");
  EXPECT_EQ(OptionalMessageAnswers()[1], 0x81);
  OptionalMessageAnswers().fill(0);
}

// The two monitors lie side by side, the second one smaller. The table moves a window from fully
// visible to fully gone; at 1150, 850 only a corner of 50 by 50 pixels is on the first monitor,
// which is too little, while at -500, -300 a part of 200 by 200 remains and is enough.
TEST_F(OptionKeysTest, AMainWindowOffEveryMonitorReturnsToTheDefaultPlace) {
  const platform::TScreenRect screen{0, 0, 1200, 900};
  const std::vector<platform::TScreenRect> monitors{screen, {1200, 0, 800, 600}};
  struct TCase {
    platform::TScreenRect stored;
    bool kept;
  };
  const TCase cases[] = {
      {{100, 100, 600, 400}, true},
      {{1500, 100, 600, 400}, true},    // on the second monitor
      {{3000, 100, 600, 400}, false},   // on a monitor that is gone
      {{1150, 850, 600, 400}, false},   // only its outer 100 pixels touch a monitor
      {{-500, -300, 700, 500}, true},
  };
  for (const TCase& c : cases) {
    const platform::TScreenRect placed = PlaceMainWindow(c.stored, screen, monitors);
    if (c.kept) {
      EXPECT_EQ(placed.left, c.stored.left);
    } else {
      // The default place is worked out from the screen of 1200 by 900: a sixth of it as the
      // margin, 200 and 150, and two thirds as the size, 800 and 600.
      EXPECT_EQ(placed.left, 200);
      EXPECT_EQ(placed.top, 150);
      EXPECT_EQ(placed.width, 800);
      EXPECT_EQ(placed.height, 600);
    }
  }
  // Through the keys of the screen's size.
  const std::string suffix = GetScreenSizeSuffix();
  // The position keys carry a suffix for the screen size, so the names are built with the current
  // one; keys with another suffix would not be the ones read. 100000 lies beyond any real monitor
  // and forces the default place.
  Read("[MainWnd]\r\nState=1\r\nx" + suffix + "=100000\r\ny" + suffix + "=100000\r\n");
  const platform::TScreenRect real = platform::ScreenRect();
  EXPECT_EQ(MainWindowPlace().left, real.width / 6);
  EXPECT_EQ(MainWindowPlace().state, 0);  // never minimised at start
}

// Starts from an empty file, so every value is a default. Keys in the first list are written even
// then, the others only once their value differs from the default, which the second half brings
// about for three of them.
TEST_F(OptionKeysTest, OnlyChangedKeysAndTheAlwaysKeysAreWritten) {
  Read("");
  std::string text = Written();
  // The entries with a section header also fix the position: Flags has to be the first key of its
  // section.
  for (const char* always : {"LastRunVer=40400000", "RunCount=1", "LastChkForUpd=", "[View]\r\nFlags=41740",
                             "SBarPanels3=", "CBTab=0", "[Edit]\r\nFlags=2135487", "[LoadSave]\r\nFlags=23219",
                             "kindlegen_cmdline=\"%1\"", "[Print]\r\nFlags=5", "[ClipLib]\r\nFlags=3",
                             "NewDoc_Index=1"}) {
    EXPECT_NE(text.find(always), std::string::npos) << always;
  }
  // These are searched as parts of the text, so a short entry covers several keys: Template_
  // stands for all the template keys, and Zoom= would be found in DefZoom= as well.
  for (const char* never : {"FontSizes", "SaveSelAsFmt", "Measurements", "FavFonts", "InsSymbol_Char", "BookletSize",
                            "ClipFmts", "DefDocFmt", "Template_", "Zoom=", "Paths"}) {
    EXPECT_EQ(text.find(never), std::string::npos) << never;
  }
  GeneralOptions().fontSizes = {10, 12};
  GeneralOptions().insertSymbolChar = 0x263A;
  PrintOptions().bookletSize = 16;
  text = Written();
  // Sizes are written as they are read, 32 bits each with the low byte first, so 10 and 12 become
  // 0a000000 and 0c000000. The symbol 0x263A is written in decimal, 9786.
  EXPECT_NE(text.find("FontSizes=0a0000000c000000"), std::string::npos);
  EXPECT_NE(text.find("InsSymbol_Char=9786"), std::string::npos);
  EXPECT_NE(text.find("BookletSize=16"), std::string::npos);
}

// In memory the pages are indexes, in the file ids, so a mistake in either direction of the
// mapping shows up when the written text is read again. 458759 is 0x00070007, id 7 for both
// boards, and 1152 is 1024 + 128, the bits of ids 10 and 7.
TEST_F(OptionKeysTest, ControlBoardPagesSurviveARoundTripAsPageIds) {
  Read("[View]\r\nControlBoard=513\r\nCB_cx=3276850\r\nCBTab=458759\r\nDisCBTabs=8\r\nCBTabs2=1152\r\n");
  // First board id 7 (index 2), second board id 7 | id 10 in its set: ids 7 and 10 are indexes 2 and 8.
  const TViewOptions view = ViewOptions();
  EXPECT_EQ(view.controlBoardLayout, 2);
  const std::string text = Written();
  Read(text);
  EXPECT_EQ(ViewOptions().firstBoardPage, view.firstBoardPage);
  EXPECT_EQ(ViewOptions().secondBoardPages, view.secondBoardPages);
  EXPECT_EQ(ViewOptions().hiddenPages, view.hiddenPages);
  // 3276850 is 0x00320032, 50 in each half.
  EXPECT_EQ(ViewOptions().controlBoardWidth, 50 << 16 | 50) << "the extra widths, first board low";
  // Hiding the board must not lose its layout, as both are stored in the ControlBoard key.
  ViewOptions().controlBoardShown = false;
  Read(Written());
  EXPECT_FALSE(ViewOptions().controlBoardShown);
  EXPECT_EQ(ViewOptions().controlBoardLayout, 2);
}

}  // namespace

namespace {

// The bytes are written in their order as two capital digits each, so 0x2C, 0x01 becomes 2C01.
// Values from 0x80 up, such as 0xDE, show that no sign gets in.
TEST_F(OptionKeysTest, DropCapPropsSurviveARoundTripAsHexadecimal) {
  Read("[General]\r\nLastRunVer=40400000\r\n");
  GeneralOptions().dropCapData = {2, 7, 0x2C, 0x01, 0xDE, 0xAD, 0xBE, 0xEF};
  const std::string text = Written();
  EXPECT_NE(text.find("DropCapProps=02072C01DEADBEEF"), std::string::npos) << text;
  // Emptied first, so that the values compared below can only come from the text.
  GeneralOptions().dropCapData = {};
  Read(text);
  EXPECT_EQ(GeneralOptions().dropCapData, (std::array<uint8_t, 8>{2, 7, 0x2C, 0x01, 0xDE, 0xAD, 0xBE, 0xEF}));
}

// CaretFlags packs four bytes, from the low end: the flags with the indicator in bit 0, the insert
// thickness, the overwrite thickness and the indicator size. 50725377 is 0x03060201, which gives
// indicator on, 2, 6 and 3. 169416960 is 0x0A191900: both thicknesses are 25 and read as their own
// defaults 0 and 5, and the size 10 reads as 1. The colours have keys of their own.
TEST_F(OptionKeysTest, TheCaretKeysReachTheDrawnCaretAndDamagedOnesReadTheirDefaults) {
  struct TCase {
    const char* edit;
    int32_t insertThickness, overwriteThickness, indicatorSize;
    uint32_t insertColor, indicatorColor;
    bool indicator;
  };
  // Thickness byte 25 (0x19) reads that cursor's default; an indicator size of 10 reads 1.
  for (const TCase& c : std::vector<TCase>{
           {"CaretFlags=50725377\r\nCaretCol=255\r\nCaretIndCol=16711680\r\n", 2, 6, 3, 255, 0xFF0000, true},
           {"CaretFlags=169416960\r\n", 0, 5, 1, 0, 0x00FF00, false},
           {"CaretFlags=202964992\r\nCaretCol=abc\r\nCaretIndCol=\r\n", 0, 5, 1, 0, 0x00FF00, false},
       }) {
    SCOPED_TRACE(c.edit);
    Read(std::string("[General]\r\nLastRunVer=40400000\r\n[Edit]\r\n") + c.edit);
    const TTextCursorOptions& caret = TextCursorOptions();
    EXPECT_EQ(caret.insertThickness, c.insertThickness);
    EXPECT_EQ(caret.overwriteThickness, c.overwriteThickness);
    EXPECT_EQ(caret.indicatorSize, c.indicatorSize);
    EXPECT_EQ(caret.insertColor, c.insertColor);
    EXPECT_EQ(caret.indicatorColor, c.indicatorColor);
    EXPECT_EQ(caret.indicator, c.indicator);
  }
  // What the Text Cursor Options dialog changed is written; the flags' other bits stay.
  Read("[General]\r\nLastRunVer=40400000\r\n[Edit]\r\nCaretFlags=17105411\r\n");
  TextCursorOptions().indicator = false;
  TextCursorOptions().insertThickness = 4;
  TextCursorOptions().overwriteColor = 0x123456;
  const std::string text = Written();
  // 17105411 is 0x01050203. Switching the indicator off clears bit 0 and leaves bit 1, and the new
  // thickness 4 replaces the second byte, which gives 0x01050402 = 17105922. The colour 0x123456
  // is 1193046.
  EXPECT_NE(text.find("CaretFlags=17105922"), std::string::npos) << text;
  EXPECT_NE(text.find("CaretOvrCol=1193046"), std::string::npos) << text;
}

}  // namespace
