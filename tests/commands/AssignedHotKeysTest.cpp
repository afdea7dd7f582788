// The Hot Keys dialog's rules and the Assigned Hot Keys list, on the live hot-key tables.

#include "commands/AssignedHotKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

#include "base/Colors.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/commands/CommandFixture.h"

namespace {

// Drives the dialog's model and the assigned-keys listing against the manager that HotKeyManager()
// returns, so a key assigned through the model shows up in direct lookups and the other way round.
// A test picks a category and a row, sets a key and calls Assign, with the answers to the expected
// questions queued beforehand. The fixture rebuilds the manager around each test and puts the
// hooks back, since both outlive a test.
constexpr uint8_t kShift = 1, kAlt = 2, kCtrl = 4;
constexpr uint32_t kCtrlB = MakeHotKey(kCtrl, 'B');
// Modifiers are single bits joined with OR, so Ctrl+Shift is 4 | 1 = 5.
constexpr uint32_t kCtrlShiftQ = MakeHotKey(kCtrl | kShift, 'Q');
constexpr int32_t kBold = 12120;

// Folds case byte by byte for the order checks. The lambda takes unsigned char because
// std::tolower is undefined for negative values other than EOF, which a plain char holding a
// non-ASCII byte can give.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

class HotKeysDialogModel : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    CreateHotKeyManager();
  }
  void TearDown() override {
    // The hooks go back before the manager is rebuilt, because a test may have installed lambdas
    // that refer to its own local variables, gone by now.
    HotKeyHooks() = savedHooks;
    CreateHotKeyManager();
    CommandTest::TearDown();
  }
  static THotKeyParamSources Sources() { return {{u"Liberation Serif", u"DejaVu Sans"}, {16, 21, 24}, {0x0000FF, 0x00FF00}}; }
  // Looks the category up by value, because the model selects by position and the two differ: with
  // 7 to 9 left out, value 10 stands at index 7. A failed ASSERT here returns from this helper
  // only, so the calling test would still run on.
  void SelectCategory(THotKeysModel& model, int32_t value) {
    const auto& categories = model.Categories();
    const auto found = std::find_if(categories.begin(), categories.end(), [value](const auto& c) { return c.value == value; });
    ASSERT_NE(found, categories.end());
    model.SelectCategory(static_cast<int>(found - categories.begin()));
  }
  // Goes through All Commands so that a test needs just the command id and not the category the
  // command belongs to.
  void SelectCommand(THotKeysModel& model, int32_t id) {
    SelectCategory(model, THotKeysModel::kAllCommands);
    const auto& rows = model.Rows();
    const auto found = std::find_if(rows.begin(), rows.end(), [id](const auto& r) { return r.command == id; });
    ASSERT_NE(found, rows.end()) << id;
    model.SelectRow(static_cast<int>(found - rows.begin()));
  }

  // Copied while the fixture is constructed, before a test body can change the hooks.
  THotKeyHooks savedHooks = HotKeyHooks();
  platform::TScriptedPrompts prompts;
};

TEST_F(HotKeysDialogModel, CategoriesLeaveOutTheCustomToolbarsAndAllCommandsListsEachCommandOnceSorted) {
  THotKeysModel model(Sources());
  const auto& categories = model.Categories();
  std::vector<int32_t> values;
  for (const auto& c : categories) values.push_back(c.value);
  std::vector<int32_t> expected;
  // Values 0 to 30 without 7, 8 and 9 give 28 entries; with 32 and the four negative ones the list
  // has 33.
  for (int32_t i = 0; i <= 30; ++i)
    if (i < 7 || i > 9) expected.push_back(i);
  expected.insert(expected.end(), {32, -1, -2, -3, -4});
  EXPECT_EQ(values, expected);
  // The separator index points at the All Commands entry itself, not at an entry of its own.
  EXPECT_EQ(categories[static_cast<size_t>(model.SeparatorIndex())].text, "All Commands");
  EXPECT_EQ(categories.back().text, "Highlight Colors");
  for (const auto& c : categories) EXPECT_EQ(c.text.find('\r'), std::string::npos) << "line breaks become blanks";
  EXPECT_EQ(model.CategoryIndex(), 0);
  EXPECT_EQ(model.RowIndex(), 0) << "the first row is selected";

  SelectCategory(model, THotKeysModel::kAllCommands);
  std::set<int32_t> ids;
  for (size_t i = 0; i < model.Rows().size(); ++i) {
    const auto& row = model.Rows()[i];
    // insert reports false for an id already in the set, so a repeated command fails here with its
    // number. The order check below lets equal texts stand side by side.
    EXPECT_TRUE(ids.insert(row.command).second) << "listed twice: " << row.command;
    EXPECT_LT(row.command, 200000);
    if (i > 0) {
      EXPECT_LE(Lower(model.Rows()[i - 1].text), Lower(row.text));
    }
  }
  EXPECT_TRUE(ids.count(kBold));
  EXPECT_TRUE(ids.count(845)) << "the Tools commands are there too";

  struct TCase {
    int32_t category;
    std::vector<std::string> texts;
  };
  // Sizes are given in half points, so 16, 21 and 24 read as 8, 10.5 and 12 pt. Each colour
  // category puts an entry of its own before the two colours supplied.
  for (const TCase& c : std::vector<TCase>{{THotKeysModel::kFonts, {"Liberation Serif", "DejaVu Sans"}},
                                           {THotKeysModel::kFontSizes, {"8 pt", "10.5 pt", "12 pt"}},
                                           {THotKeysModel::kFontColors, {"Auto", GetColorName(0x0000FF), GetColorName(0x00FF00)}},
                                           {THotKeysModel::kHighlightColors, {"(None)", GetColorName(0x0000FF), GetColorName(0x00FF00)}}}) {
    SelectCategory(model, c.category);
    std::vector<std::string> texts;
    for (const auto& row : model.Rows()) texts.push_back(row.text);
    EXPECT_EQ(texts, c.texts) << c.category;
  }
}

TEST_F(HotKeysDialogModel, ChordsReservedKeysAndTheCloseCheck) {
  THotKeysModel model(Sources());
  // Show next misspelling is a key of the whole program: no chord.
  SelectCommand(model, 845);
  model.SetKey(MakeHotKey(kCtrl, 'K', 'Q'));
  // CanAssign does not apply the chord rule: it is true here, and the refusal with its message
  // comes from Assign.
  ASSERT_TRUE(model.CanAssign());
  EXPECT_FALSE(model.Assign());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "The \"Show next misspelling\" operation cannot be associated with a hot key containing any of the following "
            "components:\n\nCtrl+K\nCtrl+Shift+K\nShift+Alt+K")
      << "the message box shows each CR as a line break";
  // Holds whether or not the command has default keys; what matters is that the refused chord was
  // not added.
  EXPECT_TRUE(model.CurrentKeys().empty() || model.CurrentKeys() == model.DefaultKeys());
  SelectCommand(model, 180);
  model.SetKey(MakeHotKey(kCtrl, 'K', 'Q'));
  EXPECT_TRUE(model.Assign()) << "any other command takes the chord";
  // The manager holds the key as soon as Assign returns, with no closing step in between.
  EXPECT_EQ(HotKeyManager().FindCommandByKey(MakeHotKey(kCtrl, 'K', 'Q')), 180);

  // 0x73 is the key code of F4, as the expected message shows.
  model.SetKey(MakeHotKey(kAlt, 0x73));
  EXPECT_FALSE(model.Assign());
  EXPECT_EQ(prompts.Asked().back().text, "The \"Alt+F4\" hot key is reserved. Please choose another hot key.");

  // OK with a key in the box that is not assigned asks; No keeps the dialog open.
  const size_t asked = prompts.Asked().size();
  model.SetKey(kCtrlShiftQ);
  prompts.PushChoice("No");
  EXPECT_FALSE(model.CheckClose());
  EXPECT_EQ(prompts.Asked().back().text,
            "Are you sure that you want to close this dialog without assigning the \"Ctrl+Shift+Q\" hot key to the \"Save "
            "document\" command?");
  prompts.PushChoice("Yes");
  EXPECT_TRUE(model.CheckClose());
  model.SetKey(0);
  EXPECT_TRUE(model.CheckClose());
  EXPECT_EQ(prompts.Asked().size(), asked + 2) << "no key, no question";
}

TEST_F(HotKeysDialogModel, CtrlBMovesToAFontAndRestoreGivesItBackToBold) {
  THotKeysModel model(Sources());
  SelectCategory(model, THotKeysModel::kFonts);
  model.SetKey(kCtrlB);
  // Ctrl+B belongs to Bold, so Assign asks before moving it; the answer has to be queued before
  // the call.
  prompts.PushChoice("Yes");
  ASSERT_TRUE(model.Assign());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "The \"Ctrl+B\" hot key is already assigned to the \"Bold\" command.\nWould you like to reassign this hot key "
            "to the \"Font (Liberation Serif)\" command?");
  EXPECT_EQ(model.CurrentKeys(), std::vector<uint32_t>{kCtrlB});
  EXPECT_FALSE(model.CanRestore() && model.DefaultKeys().size() > 0) << "parameters have no original keys";

  SelectCommand(model, kBold);
  EXPECT_TRUE(model.CurrentKeys().empty()) << "(None)";
  // Bold has lost its one key while its default list still names it, and that difference is what
  // makes Restore available.
  EXPECT_EQ(model.DefaultKeys(), std::vector<uint32_t>{kCtrlB});
  EXPECT_TRUE(model.CanRestore());
  // Restore gives Ctrl+B back to Bold without taking it from the font, so both hold the key from
  // here on.
  model.Restore();
  EXPECT_EQ(model.CurrentKeys(), std::vector<uint32_t>{kCtrlB});
  EXPECT_FALSE(model.CanRestore());
  // Starts at -1 so that the check passes only if the lookup writes a line number of zero or more.
  int line = -1;
  HotKeyManager().FindParamKey(THotKeyParamKind::Font, {u"Liberation Serif", 0}, line);
  EXPECT_GE(line, 0) << "the font keeps its line";
  EXPECT_TRUE(HotKeyManager().ExecuteKey(kCtrlB));
  EXPECT_EQ(AllExecuted(), std::vector<int32_t>{kBold}) << "commands are found before parameters";

  // No leaves everything as it was.
  SelectCategory(model, THotKeysModel::kFontSizes);
  model.SetKey(kCtrlB);
  prompts.PushChoice("No");
  EXPECT_FALSE(model.Assign());
  EXPECT_TRUE(model.CurrentKeys().empty());
  EXPECT_EQ(HotKeyManager().FindCommandByKey(kCtrlB), kBold);
}

TEST_F(HotKeysDialogModel, RestoreAllAsksAndKeepsSymbolKeys) {
  THotKeyManager& manager = HotKeyManager();
  // A symbol entry is tab-separated text: the font name, the character number and the packed hot
  // key in decimal.
  const std::u16string symbol = u"Symbol\t169\t" + platform::Utf8ToUtf16(std::to_string(kCtrlShiftQ));
  manager.symbolList = {symbol};
  manager.AddCommandKey(180, MakeHotKey(kCtrl | kShift, 'W'));
  manager.AddParamHotKey(THotKeyParamKind::FontSize, {{}, 24}, MakeHotKey(kCtrl | kShift, 'E'));
  THotKeysModel model(Sources());
  // No comes first and must leave the added key in place, so the second call still has something
  // to clear.
  prompts.PushChoice("No");
  model.RestoreAll();
  EXPECT_EQ(prompts.Asked().back().text, "Do you want to restore the original hot keys of Corvanta?");
  EXPECT_EQ(manager.FindCommandByKey(MakeHotKey(kCtrl | kShift, 'W')), 180);
  prompts.PushChoice("Yes");
  model.RestoreAll();
  EXPECT_EQ(manager.OverrideBlob(), (std::vector<uint8_t>{0, 0, 0, 0}));
  for (const auto& list : manager.paramLists) EXPECT_TRUE(list.empty());
  EXPECT_EQ(manager.symbolList, std::vector<std::u16string>{symbol});
}

TEST_F(HotKeysDialogModel, CancelPutsBackTheSymbolAndPaletteKeysAReassignmentTook) {
  THotKeyManager& manager = HotKeyManager();
  // A key nothing else has.
  std::vector<uint32_t> free;
  manager.ListFreeHotKeys(free, false);
  // The symbol list gets Ctrl+Shift+Q below, so the palette item needs a different key.
  std::erase(free, kCtrlShiftQ);
  ASSERT_FALSE(free.empty());
  const uint32_t paletteKey = free.front();
  // Palette items count from 1 here. Slot 0 is a filler, which is why the search below starts at
  // begin() + 1 and why the item's key is read from index 1.
  std::vector<uint32_t> paletteKeys{0, paletteKey};
  // The hooks refer to the local vector, so the test sees what the model clears and what Restore
  // writes back.
  HotKeyHooks().paletteItemKeys = [&paletteKeys] { return paletteKeys; };
  HotKeyHooks().setPaletteItemKey = [&paletteKeys](int item, uint32_t key) { paletteKeys[static_cast<size_t>(item)] = key; };
  HotKeyHooks().findPaletteItem = [&paletteKeys](uint32_t key) {
    const auto found = std::find(paletteKeys.begin() + 1, paletteKeys.end(), key);
    return found == paletteKeys.end() ? -1 : static_cast<int>(found - paletteKeys.begin());
  };
  HotKeyHooks().paletteItemName = [](int) { return std::u16string(u"Bold Red"); };
  HotKeyHooks().clearPaletteItemKey = [&paletteKeys](int item) { paletteKeys[static_cast<size_t>(item)] = 0; };
  const std::u16string symbol = u"Symbol\t169\t" + platform::Utf8ToUtf16(std::to_string(kCtrlShiftQ));
  manager.symbolList = {symbol};

  // Has to be taken after the symbol and palette keys are in place and before the model changes
  // them, since Restore brings back the state of this moment.
  const THotKeyTablesCopy before;
  THotKeysModel model(Sources());
  SelectCommand(model, 180);
  // The symbol holds the first key and the palette item the second, so each Assign asks once and
  // the questions land at indexes 0 and 1.
  for (const uint32_t key : {kCtrlShiftQ, paletteKey}) {
    model.SetKey(key);
    prompts.PushChoice("Yes");
    ASSERT_TRUE(model.Assign());
  }
  EXPECT_TRUE(manager.symbolList.empty());
  EXPECT_EQ(paletteKeys[1], 0u);
  EXPECT_NE(prompts.Asked()[0].text.find("'Symbol' symbol #169"), std::string::npos);
  EXPECT_NE(prompts.Asked()[1].text.find("Format Palette item (Bold Red)"), std::string::npos);

  before.Restore();
  EXPECT_EQ(manager.symbolList, std::vector<std::u16string>{symbol});
  EXPECT_EQ(paletteKeys[1], paletteKey);
  EXPECT_EQ(manager.FindCommandByKey(kCtrlShiftQ), -1);
  // The copy covers the command table too: command 180 loses both keys it gained.
  EXPECT_EQ(manager.GetCommandKeys(180), manager.GetDefaultCommandKeys(180));
}

TEST_F(HotKeysDialogModel, AssignedListHoldsEachRowOnceSortedWithTheUsersKeysMarked) {
  THotKeyManager& manager = HotKeyManager();
  // One key of the user's own for a command, a font and a symbol, on top of the default keys.
  manager.AddCommandKey(180, kCtrlShiftQ);
  manager.AddParamHotKey(THotKeyParamKind::Font, {u"DejaVu Sans", 0}, MakeHotKey(kCtrl | kShift, 'D'));
  manager.symbolList = {u"Symbol\t169\t" + platform::Utf8ToUtf16(std::to_string(MakeHotKey(kCtrl | kShift, 'Y')))};
  const std::vector<TAssignedHotKeyRow> rows = AssignedHotKeyRows();
  std::set<std::string> seen;
  for (size_t i = 0; i < rows.size(); ++i) {
    // Key and description together identify a row, because a command can have several keys: Save
    // document is listed with Ctrl+S and with Ctrl+Shift+Q.
    const std::string text = rows[i].key + "\t" + rows[i].description;
    EXPECT_TRUE(seen.insert(text).second) << "twice: " << text;
    if (i > 0) {
      EXPECT_LE(Lower(rows[i - 1].key + "\t" + rows[i - 1].description), Lower(text));
    }
  }
  // Gives the end iterator when no row matches, so ASSERT_NE has to come before the flag is read
  // through the result.
  auto find = [&rows](const std::string& key, const std::string& description) {
    return std::find_if(rows.begin(), rows.end(), [&](const TAssignedHotKeyRow& r) { return r.key == key && r.description == description; });
  };
  ASSERT_NE(find("Ctrl+S", "Save document"), rows.end());
  EXPECT_FALSE(find("Ctrl+S", "Save document")->userDefined);
  ASSERT_NE(find("Ctrl+Shift+Q", "Save document"), rows.end());
  EXPECT_TRUE(find("Ctrl+Shift+Q", "Save document")->userDefined);
  ASSERT_NE(find("Ctrl+Shift+D", "Font (DejaVu Sans)"), rows.end());
  ASSERT_NE(find("Ctrl+Shift+Y", "'Symbol' symbol #169"), rows.end());

  const std::vector<TAssignedHotKeyRow> two{{"Ctrl+A", "Select all", false}, {"Ctrl+B", "Bold", true}};
  // CR LF stands between the rows and not after the last one, and the user-defined flag leaves no
  // trace in the text.
  EXPECT_EQ(AssignedHotKeysText(two), "Ctrl+A\tSelect all\r\nCtrl+B\tBold");
}

}  // namespace
