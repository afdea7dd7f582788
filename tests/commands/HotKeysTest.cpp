// The hot-key manager's tables, stored form and key dispatch, on recording command ranges.

#include "commands/HotKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/MessageBox.h"
#include "base/SettingsStorage.h"
#include "platform/Utf.h"
#include "platform/UserPrompt.h"
#include "resources/Resources.h"
#include "tests/commands/CommandFixture.h"

namespace {

// A hot key holds these modifier bits in its low byte, the key code in the next byte and the
// second key of a chord above that. Ctrl+K, Y is therefore 0x594B04, and F2 alone is 0x7100.
constexpr uint8_t kShift = 1, kAlt = 2, kCtrl = 4;
constexpr uint32_t kCtrlS = MakeHotKey(kCtrl, 'S');
constexpr uint32_t kF2 = MakeHotKey(0, 0x71);
constexpr uint32_t kCtrlB = MakeHotKey(kCtrl, 'B');

// A settings store in memory: "section/name" -> text.
class TMemoryStore : public TSettingsStorage {
 public:
  // Knows only the section opened last, so OpenSection has to come before a Load or Save; the name
  // of that section becomes the first part of each stored key.
  bool SectionExists(std::string_view name) override { return name == m_section; }
  void OpenSection(std::string_view name) override { m_section = name; }
  std::string ReadString(std::string_view name, std::string_view def) override {
    const auto it = values.find(Key(name));
    return it == values.end() ? std::string(def) : it->second;
  }
  // Names that are never written stay out of the map, which lets a test tell an absent setting
  // from an empty one.
  void WriteString(std::string_view name, std::string_view value) override { values[Key(name)] = value; }

  std::map<std::string, std::string> values;

 private:
  std::string Key(std::string_view name) const { return m_section + "/" + std::string(name); }
  std::string m_section;
};

std::vector<uint8_t> Words(std::initializer_list<uint32_t> words) {
  std::vector<uint8_t> bytes;
  for (const uint32_t word : words) {
    // Low byte first, whatever the machine's own order: 180 becomes B4 00 00 00, the form in which
    // the override records are stored.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(word >> shift));
  }
  return bytes;
}

TEST(HotKeyTableTest, CompiledTableBindsKeysToAscendingIds) {
  EXPECT_EQ(FindResource("HOTKEYTABLE", "HOTKEYTABLE").size(), 1344u);
  // A manager with nothing loaded has no user records, so these lookups are answered by the
  // compiled table alone.
  const THotKeyManager manager;
  EXPECT_EQ(manager.FindCommandByKey(kCtrlS), 180);
  EXPECT_EQ(manager.FindCommandByKey(kF2), 180);
  EXPECT_EQ(manager.GetDefaultCommandKeys(180), (std::vector<uint32_t>{kCtrlS, kF2}));
  // Rows of one id keep the table's order: the first is the key menus show.
  EXPECT_EQ(manager.GetDefaultCommandKeys(3860),
            (std::vector<uint32_t>{MakeHotKey(kCtrl, 'Y'), MakeHotKey(kCtrl | kShift, 'Z'), MakeHotKey(kShift | kAlt, 8)}));
  EXPECT_EQ(manager.FindCommandByKey(MakeHotKey(kCtrl, 'K', 'Y')), 3280);
  // The lookup has two different misses. 0 means the key begins a chord and more is to come, while
  // -1, as for Ctrl+K, Q below, means that nothing is bound.
  EXPECT_EQ(manager.FindCommandByKey(MakeHotKey(kCtrl, 'K')), 0);
  EXPECT_EQ(manager.FindCommandByKey(MakeHotKey(kAlt, 0x3D)), 4120);
  EXPECT_EQ(manager.FindCommandByKey(MakeHotKey(kCtrl, 0x65)), 3740);
  EXPECT_EQ(manager.FindCommandByKey(MakeHotKey(kCtrl, 0xBD)), 3012);
  EXPECT_EQ(manager.FindCommandByKey(MakeHotKey(kShift, 0x70)), 100070);
  EXPECT_EQ(manager.FindCommandByKey(MakeHotKey(kCtrl, 'K', 'Q')), -1);
  // The command's first key follows a tab, the usual split between a menu's text and its shortcut.
  // A command without keys gets its caption back unchanged, with no tab.
  EXPECT_EQ(manager.AppendHotKeyToCaption("&Save", 180), "&Save\tCtrl+S");
  EXPECT_EQ(manager.AppendHotKeyToCaption("Exit", 360), "Exit");
  // Calculate's first key is the code that "=" gives, which no key sends itself.
  EXPECT_EQ(manager.AppendHotKeyToCaption("Calculate", 4120), "Calculate\tAlt+=");
}

TEST(HotKeyTextTest, KeysReadAsMenusShowThem) {
  // The raw numbers pin the layout: 0x007B07 has all three modifier bits, which read in the order
  // Ctrl, Shift, Alt, and the key code 0x7B for F12. Codes 0x65 and 12 both name the 5 of the
  // number pad, the second being what it sends without Num Lock.
  const std::pair<uint32_t, const char*> cases[] = {
      {0x002E04, "Ctrl+Del"},           {0x594B04, "Ctrl+K, Y"},       {0x006504, "Ctrl+5 (NumPad)"},
      {0x007B07, "Ctrl+Shift+Alt+F12"}, {MakeHotKey(kShift, 0x79), "Shift+F10"}, {MakeHotKey(kCtrl, 12), "Ctrl+5 (NumPad)"},
      {MakeHotKey(kCtrl, 0x6F), "Ctrl+/ (NumPad)"}, {MakeHotKey(kAlt, 8), "Alt+BkSp"},
      {MakeHotKey(kAlt, 0x3D), "Alt+="},
  };
  for (const auto& [key, text] : cases) EXPECT_EQ(HotKeyToText(key), text) << std::hex << key;
}

TEST(HotKeyReservedTest, NavigationAndSystemKeysCannotBeAssigned) {
  // A chord is judged by the key that ends it, taken with the chord's modifiers: Ctrl+K, F4 would
  // arrive as Ctrl+F4 and is refused, while Ctrl+K, Y is allowed. Modifiers matter for the same
  // key as well: Shift+Home is reserved, Alt+Home is not.
  const std::pair<uint32_t, bool> cases[] = {
      {MakeHotKey(kShift, 0x79), true},        // Shift+F10
      {MakeHotKey(0, 27), true},               // Esc
      {MakeHotKey(kCtrl, 27), true},           // Ctrl+Esc
      {MakeHotKey(kShift, 36), true},          // Shift+Home
      {MakeHotKey(kCtrl, 'K', 0x73), true},    // Ctrl+K, F4 ends as Ctrl+F4
      {MakeHotKey(kAlt, 0x73), true},          // Alt+F4
      {MakeHotKey(kAlt, 36), false},           // Alt+Home
      {kCtrlB, false},
      {MakeHotKey(kCtrl, 'K', 'Y'), false},
  };
  for (const auto& [key, reserved] : cases) EXPECT_EQ(IsReservedHotKey(key), reserved) << HotKeyToText(key);
}

TEST(HotKeyOverridesTest, RecordsReplaceDefaultsNewestFirst) {
  THotKeyManager manager;
  EXPECT_EQ(manager.OverrideBlob(), Words({0}));
  manager.SetCommandKeys(180, {});
  // A record is an id, a count and that many keys, and a zero id ends the list. Here it is id 180
  // with no keys, which is not the same as having no record: it takes the default keys away, so
  // both lookups below give -1.
  EXPECT_EQ(manager.OverrideBlob(), Words({180, 0, 0}));
  EXPECT_EQ(manager.FindCommandByKey(kCtrlS), -1);
  EXPECT_EQ(manager.FindCommandByKey(kF2), -1);
  // Ctrl+B moved to Save: records are searched before the defaults.
  manager.AddCommandKey(180, kCtrlB);
  // The new record goes in front of the older one, so the stored form lists 12140 before 180.
  // Adding a key to 180 changed its existing record and did not make a second one.
  manager.SetCommandKeys(12140, {MakeHotKey(kCtrl, 'I'), MakeHotKey(kAlt, 'I')});
  EXPECT_EQ(manager.OverrideBlob(),
            Words({12140, 2, MakeHotKey(kCtrl, 'I'), MakeHotKey(kAlt, 'I'), 180, 1, kCtrlB, 0}));
  EXPECT_EQ(manager.FindCommandByKey(kCtrlB), 180);
  // Bold still lists Ctrl+B among its keys, because it has no record and falls back to its
  // defaults, although pressing that key now finds Save. The two directions of lookup can disagree
  // in this way.
  EXPECT_EQ(manager.GetCommandKeys(12120), std::vector<uint32_t>{kCtrlB});
  manager.RemoveCommandKey(12140, MakeHotKey(kCtrl, 'I'));
  EXPECT_EQ(manager.FindCommandByKey(MakeHotKey(kCtrl, 'I')), -1);
  EXPECT_EQ(manager.FindCommandByKey(MakeHotKey(kAlt, 'I')), 12140);
  // Removing a record is how a command gets its defaults back; setting an empty key list would
  // leave it with none.
  manager.RemoveCommandKeys(12140);
  manager.RemoveCommandKeys(180);
  EXPECT_EQ(manager.OverrideBlob(), Words({0}));
  EXPECT_EQ(manager.FindCommandByKey(kCtrlS), 180);
}

TEST(HotKeyOverridesTest, DamagedBlobKeepsTheRecordsThatFit) {
  struct TCase {
    const char* what;
    std::vector<uint8_t> stored;
    std::vector<uint8_t> kept;
    bool wellFormed;
  };
  // In the torn case the count 2 makes the first record take F2 and the number 12120 as its keys;
  // the final 1 is then an id without a count and is dropped. A count of 5000 loses only its own
  // record. A zero where an id is due ends the list, so whatever follows is ignored and the data
  // counts as damaged.
  const TCase cases[] = {
      {"empty", {}, Words({0}), true},
      {"well-formed", Words({180, 1, kF2, 0}), Words({180, 1, kF2, 0}), true},
      {"count past the end", Words({180, 1, kF2, 12120, 5000, kCtrlB}), Words({180, 1, kF2, 0}), false},
      {"no terminator", Words({180, 1, kF2}), Words({180, 1, kF2, 0}), false},
      {"torn record", Words({180, 2, kF2, 12120, 1}), Words({180, 2, kF2, 12120, 0}), false},
      {"odd bytes", {0xB4, 0, 0}, Words({0}), false},
      {"zero id inside", Words({180, 0, 0, 12120, 1, kF2, 0}), Words({180, 0, 0}), false},
  };
  for (const TCase& c : cases) {
    THotKeyManager manager;
    // The result tells only whether the bytes were well formed. The manager keeps the readable
    // records either way, and writes them back with the terminator even where the input had none.
    EXPECT_EQ(manager.SetOverrideBlob(c.stored), c.wellFormed) << c.what;
    EXPECT_EQ(manager.OverrideBlob(), c.kept) << c.what;
    // A key that no record and no default binds makes the lookup walk the whole kept list, which
    // shows that it still ends after damaged input.
    EXPECT_EQ(manager.FindCommandByKey(MakeHotKey(0, 0x55)), -1) << c.what;
  }
}

TEST(HotKeySettingsTest, KeysSymbolsAndFavouritesLoadAndSaveWithBarsForLineBreaks) {
  TMemoryStore store;
  // The records as hex text, low byte first: id 180, one key, F2 and the closing zero.
  store.values["General/HotKeyOverridesEx"] = "b4000000" "01000000" "00710000" "00000000";
  // The digit in the name is the kind of value: 0 for fonts, 1 for sizes, 2 for colours. Each
  // entry is a value, a tab and the key as a decimal number, with two bars between entries.
  store.values["General/ComplexCmdHotKeys0"] = "Arial\t1348||Times New Roman\t1349";
  store.values["General/ComplexCmdHotKeys2"] = "255\t1350";
  store.values["General/SymbolHotKeys"] = "Symbol\t169\t1351";
  store.values["General/FavSymbols"] = "Symbol\t169||Wingdings\t74";
  THotKeyManager manager;
  store.OpenSection("General");
  manager.Load(store);
  EXPECT_EQ(manager.GetCommandKeys(180), std::vector<uint32_t>{kF2});
  THotKeyParamKind kind{};
  TVarCommand_Param param;
  // The result is the entry's place within its own kind: Times New Roman is the second font, so 1,
  // and the only colour below is 0.
  EXPECT_EQ(manager.FindParamCommandByKey(1349, kind, param), 1);
  EXPECT_EQ(kind, THotKeyParamKind::Font);
  EXPECT_EQ(param.Text, u"Times New Roman");
  EXPECT_EQ(manager.FindParamCommandByKey(1350, kind, param), 0);
  EXPECT_EQ(kind, THotKeyParamKind::FontColor);
  EXPECT_EQ(param.Value, 255);
  EXPECT_EQ(manager.favoriteSymbols, (std::vector<std::u16string>{u"Symbol\t169", u"Wingdings\t74"}));
  manager.AddParamHotKey(THotKeyParamKind::FontSize, {{}, 24}, 1352);
  TMemoryStore saved;
  saved.OpenSection("General");
  manager.Save(saved);
  // Loading and saving must give back the same text, so settings nobody changed do not alter in
  // the store.
  EXPECT_EQ(saved.values["General/HotKeyOverridesEx"], store.values["General/HotKeyOverridesEx"]);
  EXPECT_EQ(saved.values["General/ComplexCmdHotKeys0"], store.values["General/ComplexCmdHotKeys0"]);
  EXPECT_EQ(saved.values["General/ComplexCmdHotKeys1"], "24\t1352");
  EXPECT_EQ(saved.values["General/SymbolHotKeys"], store.values["General/SymbolHotKeys"]);
  EXPECT_EQ(saved.values["General/FavSymbols"], store.values["General/FavSymbols"]);
  // A kind without entries writes nothing at all, whereas the override records are written even
  // when there are none, as a lone terminator; the empty store below shows that.
  EXPECT_FALSE(saved.values.contains("General/ComplexCmdHotKeys3"));

  TMemoryStore empty;
  THotKeyManager fresh;
  empty.OpenSection("General");
  fresh.Load(empty);
  TMemoryStore savedEmpty;
  savedEmpty.OpenSection("General");
  fresh.Save(savedEmpty);
  EXPECT_EQ(savedEmpty.values["General/HotKeyOverridesEx"], "00000000");
}

TEST(HotKeySymbolsTest, MalformedSymbolLinesGoWhenALookupMeetsThem) {
  THotKeyManager manager;
  // Five of the seven lines are unusable: no font name, code 31 as too low, code 70000 as more
  // than 16 bits hold, no key, and a key that is not a number.
  manager.symbolList = {u"Symbol\t169\t1351", u"\t65\t1352", u"Symbol\t31\t1353", u"Symbol\t70000\t1354",
                        u"Symbol\t66", u"Wingdings\t74\tkey", u"Wingdings\t74\t1355"};
  int32_t code = 0;
  std::u16string font;
  EXPECT_EQ(manager.FindSymbolByKey(1351, code, font), 0);
  EXPECT_EQ(code, 169);
  EXPECT_EQ(font, u"Symbol");
  // The match is the very first line, yet the bad lines after it are gone too, so the lookup does
  // not stop at its match.
  EXPECT_EQ(manager.symbolList, (std::vector<std::u16string>{u"Symbol\t169\t1351", u"Wingdings\t74\t1355"}));
  int index = -1;
  EXPECT_EQ(manager.FindSymbolKey(74, u"Wingdings", index), 1355u);
  // The place is counted after the bad lines have gone: this entry was at 6 in the list as given
  // and is now at 1. Callers must not keep a place across a lookup.
  EXPECT_EQ(index, 1);
  EXPECT_EQ(manager.FindSymbolKey(74, u"Symbol", index), 0u);
  // A miss gives key 0 and place -1, and overwrites the 1 left by the lookup before.
  EXPECT_EQ(index, -1);
}

TEST(HotKeyFreeKeysTest, FreeKeysLeaveOutBoundReservedAndTypingKeys) {
  THotKeyManager manager;
  // The symbol's key is stored as a decimal number in text, so the packed key has to be turned
  // into digits first.
  manager.symbolList = {u"Symbol\t169\t" + platform::Utf8ToUtf16(std::to_string(MakeHotKey(kCtrl | kShift, 'A')))};
  std::vector<uint32_t> free;
  manager.ListFreeHotKeys(free, false);
  // Looks at the list by reference, so after the second listing below the same helper searches the
  // new contents.
  auto has = [&](uint32_t key) { return std::find(free.begin(), free.end(), key) != free.end(); };
  EXPECT_FALSE(has(kCtrlB));                            // bound to Bold
  EXPECT_FALSE(has(MakeHotKey(0, 'A')));                 // types a letter
  EXPECT_FALSE(has(MakeHotKey(kCtrl | kAlt, 'A')));      // AltGr's letters
  EXPECT_FALSE(has(MakeHotKey(kCtrl | kShift, 'A')));    // a symbol's key
  EXPECT_FALSE(has(MakeHotKey(kAlt, 0x73)));             // Alt+F4 is reserved
  EXPECT_TRUE(has(MakeHotKey(kCtrl | kShift, 'Q')));
  EXPECT_TRUE(has(MakeHotKey(kCtrl, '3')));
  EXPECT_FALSE(has(MakeHotKey(kCtrl, 'K', 'Q')));
  // The flag adds two-key chords. Those already bound, such as Ctrl+K, Y, are still left out.
  manager.ListFreeHotKeys(free, true);
  EXPECT_TRUE(has(MakeHotKey(kCtrl, 'K', 'Q')));
  EXPECT_FALSE(has(MakeHotKey(kCtrl, 'K', 'Y')));
}

// Uses a manager of its own with recording command ranges, so a test can check which ids ran
// without any command doing its work. The scripted prompts catch the messages shown for disabled
// commands.
class HotKeyDispatchTest : public CommandTest {
 protected:
  THotKeyManager manager;
  platform::TScriptedPrompts prompts;
};

TEST_F(HotKeyDispatchTest, ChordPrefixWaitsForTheKeyThatCompletesIt) {
  // True means that the key was used up, not that a command ran: the prefix is only remembered
  // here.
  EXPECT_TRUE(manager.ProcessKey({kCtrl, 'K'}));
  EXPECT_EQ(manager.PendingKey(), MakeHotKey(kCtrl, 'K'));
  EXPECT_TRUE(AllExecuted().empty());
  // Ctrl was released before the second key: the chord completes all the same.
  EXPECT_TRUE(manager.ProcessKey({0, 'Y'}));
  EXPECT_EQ(manager.PendingKey(), 0u);
  EXPECT_EQ(Range(TCommandRangeKind::Edit).executed, std::vector<int32_t>{3280});
  // A prefix twice is a chord whose second key is K; nothing is bound to it and no document
  // takes it.
  EXPECT_TRUE(manager.ProcessKey({kCtrl, 'K'}));
  // The failed chord must clear the waiting key as well as return false. Otherwise the Ctrl+S that
  // follows would be taken as the second key of another chord and Save would not run.
  EXPECT_FALSE(manager.ProcessKey({kCtrl, 'K'}));
  EXPECT_EQ(manager.PendingKey(), 0u);
  EXPECT_TRUE(manager.ProcessKey({kCtrl, 'S'}));
  EXPECT_EQ(Range(TCommandRangeKind::File).executed, std::vector<int32_t>{180});
}

TEST_F(HotKeyDispatchTest, ModifiersAndAltGrAloneRunNothing) {
  // Code 17 is the Ctrl key itself, which arrives before the key it modifies and must neither run
  // a command nor start a chord.
  EXPECT_FALSE(manager.ProcessKey({kCtrl, 17}));
  // The last field marks AltGr as held. The same key without it runs Save, so the refusal comes
  // from that field alone.
  EXPECT_FALSE(manager.ProcessKey({kCtrl, 'S', false, true}));
  EXPECT_TRUE(AllExecuted().empty());
  EXPECT_EQ(manager.PendingKey(), 0u);
}

TEST_F(HotKeyDispatchTest, DisabledCommandShowsWhyUnlessItIsOneOfTheSilentOnes) {
  // Two reasons with different manners: for Bold the user is told why nothing happened, while Save
  // on a saved document stays silent, since there is nothing to do.
  Range(TCommandRangeKind::Font).reasons[12120] = TWhyDisabled::ObjectsSelected;
  Range(TCommandRangeKind::File).reasons[180] = TWhyDisabled::DocumentSaved;
  EXPECT_TRUE(manager.ProcessKey({kCtrl, 'B'}));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "The \"Bold\" command is currently unavailable because " + CommandManager().GetDisabledReason() + ".");
  EXPECT_NE(CommandManager().GetDisabledReason(), "");
  // A disabled command still uses up its key, so the press is not passed on as text. The prompt
  // count stays at 1.
  EXPECT_TRUE(manager.ProcessKey({kCtrl, 'S'}));
  EXPECT_EQ(prompts.Asked().size(), 1u);
  EXPECT_TRUE(AllExecuted().empty());
  EXPECT_TRUE(manager.LastKeyUsed());
}

TEST_F(HotKeyDispatchTest, UserRecordWithoutKeysLeavesSaveKeysUnbound) {
  manager.SetCommandKeys(180, {});
  // An unbound key gives false and is left to others, unlike the key of a disabled command, which
  // is used up. Both default keys of Save go, since the empty record stands for all of them.
  EXPECT_FALSE(manager.ProcessKey({kCtrl, 'S'}));
  EXPECT_FALSE(manager.ProcessKey({0, 0x71}));
  EXPECT_TRUE(AllExecuted().empty());
}

}  // namespace

namespace {

TEST(HotKeyHintTest, HintsShowTheManagersKeys) {
  CreateCommandManager();
  CreateHotKeyManager();
  EXPECT_EQ(CommandManager().GetHint(12120, kHintWithHotKey), "Bold (Ctrl+B)");
  // The hint looks the key up when it is asked for, so a changed assignment shows at once without
  // making the command manager again.
  HotKeyManager().SetCommandKeys(12120, {MakeHotKey(kCtrl | kShift, 'Q')});
  EXPECT_EQ(CommandManager().GetHint(12120, kHintWithHotKey), "Bold (Ctrl+Shift+Q)");
  // Replaces the program-wide manager, so the key given to Bold here does not reach later tests.
  CreateHotKeyManager();
}

}  // namespace
