// The text entry, Insert Page Numbers, Choose Hot Key and Hot Key dialogs.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "commands/Command.h"
#include "commands/HotKeys.h"
#include "dialogs/HotKeyDialogs.h"
#include "dialogs/PageNumbersDialog.h"
#include "dialogs/StrEditForm.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "platform/ui/ListBox.h"
#include "tests/support/ArtifactFolder.h"

namespace {

// Tests the small dialogs at three levels: the model rules, the forms built over them, and the
// Show functions, which take a scripted answer as text in place of a window. The hot-key tests
// share a fixture, because commands, symbols, parameter lists and palette hooks live in global
// objects that a reassignment changes. A key goes through MakeHotKey(), is stored as decimal text
// in the manager's lists and comes back as a number from the dialogs. Some tests also save a
// picture of the form.
constexpr uint8_t kShift = 1;
// The modifiers are single bits, so they combine with |: Ctrl, Shift and Alt together give 7.
constexpr uint8_t kAlt = 2;
constexpr uint8_t kCtrl = 4;

void SaveShot(QWidget& form, const char* name) {
  // The form has not been shown, so nothing has laid it out yet; without this the picture could
  // have the wrong size. grab() then draws it without a window on screen.
  form.adjustSize();
  EXPECT_TRUE(form.grab().save(QString::fromStdString((testsupport::ArtifactDir() / name).string())));
}

// A fresh hot-key manager and Format Palette hooks for one test.
class HotKeyDialogsTest : public ::testing::Test {
 protected:
  // Both managers are global. Building them anew gives the test the default keys, whatever an
  // earlier test assigned.
  HotKeyDialogsTest() {
    CreateCommandManager();
    CreateHotKeyManager();
  }
  // Puts the hooks back before the test object goes away, since one of them holds a pointer to it.
  // The new manager drops the symbol and parameter entries the test added.
  ~HotKeyDialogsTest() override {
    HotKeyHooks() = saved;
    CreateHotKeyManager();
  }
  // Palette item 0 owns just this key; -1 means that no item has it. Clearing only sets the flag,
  // so the lookup goes on reporting the key as owned even after a reassignment.
  void PaletteItemOwns(uint32_t key) {
    HotKeyHooks().findPaletteItem = [key](uint32_t asked) { return asked == key ? 0 : -1; };
    HotKeyHooks().paletteItemName = [](int) { return std::u16string(u"Bold Red"); };
    HotKeyHooks().clearPaletteItemKey = [this](int) { paletteKeyCleared = true; };
  }

  // Copied while the members are initialised, so before the test can replace a hook.
  THotKeyHooks saved = HotKeyHooks();
  bool paletteKeyCleared = false;
};

TEST(StringEditDialog, TheCheckKeepsItOpenAndTheMaximumLengthHoldsForOneCall) {
  int checks = 0;
  // The check returns true to accept the text. It runs on OK, so "a|b" costs one call and leaves
  // the dialog open.
  TStrEditForm form(u"a|b", "Rename", [&checks](const std::u16string& text) {
    ++checks;
    return text.find(u'|') == std::u16string::npos;
  });
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone) << "refused: the dialog stays open";
  EXPECT_EQ(checks, 1);
  form.Edit().setText("ab");
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk);
  SaveShot(form, "string-edit-dialog.png");

  SetStringEditMaxLength(3);
  TStrEditForm limited(u"", "Name", {});
  EXPECT_EQ(limited.Edit().maxLength(), 3);
  // Building the form above used up the limit of 3, so this one is compared with a fresh QLineEdit
  // to show that Qt's own default is back.
  TStrEditForm next(u"", "Name", {});
  EXPECT_EQ(next.Edit().maxLength(), QLineEdit().maxLength()) << "the next dialog has no limit";

  platform::TScriptedPrompts prompts;
  SetStringEditMaxLength(4);
  prompts.Push({0, false, "abcdefg"});
  std::u16string text = u"start";
  ASSERT_TRUE(ShowStringEditDialog(text, "Name"));
  // The limit applies to a scripted answer too: of seven letters the first four remain. The second
  // call, with no new limit, takes all seven.
  EXPECT_EQ(text, u"abcd");
  EXPECT_EQ(prompts.Asked()[0].value, "start");
  prompts.Push({0, false, "abcdefg"});
  ASSERT_TRUE(ShowStringEditDialog(text, "Name"));
  EXPECT_EQ(text, u"abcdefg");
  prompts.PushChoice("Cancel");
  EXPECT_FALSE(ShowStringEditDialog(text, "Name"));
  // Cancel returns false and leaves the caller's text as it was.
  EXPECT_EQ(text, u"abcdefg");
}

TEST(PageNumbersDialog, FacingPagesSwapInsideAndOutsideAndFormatTurnsCancelIntoClose) {
  TPageSettings single;
  single.pageWidth = 11906;
  single.pageHeight = 16838;
  single.marginLeft = single.marginRight = single.marginTop = single.marginBottom = 1440;
  TPageSettings facing = single;
  facing.mirrorMargins = 1;
  using A = TPageNumberAlignment;
  struct TCase {
    const char* name;
    const TPageSettings& page;
    uint8_t alignment;
    std::vector<A> sides;
  };
  // On facing pages, inside is the edge at the binding: right on the left-hand page and left on
  // the right-hand one. Outside is the reverse, and the centre is the same on both. A single page
  // gets the side that the first of two facing pages would have.
  for (const TCase& c : std::vector<TCase>{
           {"facing, inside", facing, 3, {A::Right, A::Left}},
           {"facing, outside", facing, 4, {A::Left, A::Right}},
           {"facing, centre", facing, 1, {A::Center, A::Center}},
           {"single, inside", single, 3, {A::Right}},
           {"single, outside", single, 4, {A::Left}},
       }) {
    SCOPED_TRACE(c.name);
    TPageNumbersModel model({1, c.alignment, 1}, c.page);
    EXPECT_EQ(model.PreviewSides(), c.sides);
  }
  TPageNumbersModel model({0, 3, 0}, facing);
  TPageNumForm form(model);
  SaveShot(form, "insert-page-numbers-dialog.png");
  EXPECT_EQ(form.DlgButtons()->Button(TDlgButtonKind::Cancel)->text(), "Cancel");
  model.FormatRan(false);
  EXPECT_STREQ(model.CancelCaption(), "Cancel") << "nothing applied";
  model.FormatRan(true);
  // Once a format has been applied the caption stays "Close": a later run that applies nothing
  // does not turn it back, because Cancel could no longer undo the change.
  model.FormatRan(false);
  EXPECT_STREQ(model.CancelCaption(), "Close");

  platform::TScriptedPrompts prompts;
  TPageNumberBytes choice{1, 2, 1};
  // The three bytes travel as text separated by commas: the current choice is offered as "1,2,1"
  // and the answer is read in the same form.
  prompts.Push({0, false, "0,4,0"});
  ASSERT_TRUE(ShowPageNumbersDialog(choice));
  EXPECT_EQ(choice, (TPageNumberBytes{0, 4, 0}));
  EXPECT_EQ(prompts.Asked()[0].value, "1,2,1");
  // Refused are a first number above 1, a second above 4, too few or too many parts, and text that
  // is not a number. The call then returns false, and the choice keeps its last good value, as
  // checked after the loop.
  for (const char* bad : {"2,0,0", "0,5,0", "0,0", "a,b,c", "0,0,0,0"}) {
    prompts.Push({0, false, bad});
    EXPECT_FALSE(ShowPageNumbersDialog(choice)) << bad;
  }
  EXPECT_EQ(choice, (TPageNumberBytes{0, 4, 0}));
}

TEST_F(HotKeyDialogsTest, ChooseHotKeyListsOnlyKeysNothingUses) {
  THotKeyManager& manager = HotKeyManager();
  const uint32_t commandKey = MakeHotKey(kCtrl, 'C');
  // Makes sure that Ctrl+C really belongs to a command; otherwise its absence from the list would
  // prove nothing.
  ASSERT_GE(manager.FindCommandByKey(commandKey), 0);
  const uint32_t symbolKey = MakeHotKey(kCtrl | kAlt | kShift, 'Q');
  const uint32_t paramKey = MakeHotKey(kCtrl | kShift | kAlt, 'W');
  const uint32_t paletteKey = MakeHotKey(kCtrl | kShift | kAlt, 'Y');
  const uint32_t freeKey = MakeHotKey(kCtrl | kShift | kAlt, 'X');
  // A symbol entry is font, character code and key, separated by tabs. A parameter entry has just
  // the value and the key.
  manager.symbolList.push_back(u"Symbol\t169\t" + platform::Utf8ToUtf16(std::to_string(symbolKey)));
  manager.paramLists[0].push_back(u"Arial\t" + platform::Utf8ToUtf16(std::to_string(paramKey)));
  PaletteItemOwns(paletteKey);

  const std::vector<uint32_t> unused = UnusedHotKeys(true);
  for (const uint32_t used : {commandKey, symbolKey, paramKey, paletteKey, MakeHotKey(kAlt, 0x73)}) {
    EXPECT_EQ(std::count(unused.begin(), unused.end(), used), 0) << HotKeyToText(used);
  }
  // Guards the checks around it, which an empty list would also pass.
  EXPECT_EQ(std::count(unused.begin(), unused.end(), freeKey), 1);
  for (const uint32_t key : unused) EXPECT_FALSE(IsReservedHotKey(key)) << HotKeyToText(key);

  TChooseHotKeyFrm form(true);
  ASSERT_EQ(form.List().Count(), static_cast<int>(unused.size()));
  EXPECT_EQ(form.List().ItemIndex(), 0) << "the first row is selected";
  // The rows follow the order of UnusedHotKeys(), so the selected first row gives its first key.
  EXPECT_EQ(form.ChosenKey(), unused.front());
  EXPECT_TRUE(form.DlgButtons()->Button(TDlgButtonKind::Ok)->isEnabled());
  SaveShot(form, "choose-hot-key-dialog.png");

  // Every key taken: nothing to choose, OK disabled.
  HotKeyHooks().findPaletteItem = [](uint32_t) { return 0; };
  TChooseHotKeyFrm full(true);
  EXPECT_EQ(full.List().Count(), 0);
  EXPECT_FALSE(full.DlgButtons()->Button(TDlgButtonKind::Ok)->isEnabled());
  // Without a row there is no key to return, so the result tests as false.
  EXPECT_FALSE(full.ChosenKey());
}

TEST_F(HotKeyDialogsTest, HotKeyAsksOnlyForAChangedKeyWithAnOwner) {
  THotKeyManager& manager = HotKeyManager();
  const uint32_t commandKey = MakeHotKey(kCtrl, 'C');
  const uint32_t paletteKey = MakeHotKey(kCtrl | kShift | kAlt, 'Y');
  const uint32_t symbolKey = MakeHotKey(kCtrl | kShift | kAlt, 'Q');
  const uint32_t freeKey = MakeHotKey(kCtrl | kShift | kAlt, 'X');
  manager.symbolList.push_back(u"Symbol\t169\t" + platform::Utf8ToUtf16(std::to_string(symbolKey)));
  // The palette item and a symbol share a key: the palette item is named first.
  manager.symbolList.push_back(u"Wingdings\t74\t" + platform::Utf8ToUtf16(std::to_string(paletteKey)));
  PaletteItemOwns(paletteKey);
  // The expected question names the present owner first and the new target second. The Wingdings
  // entry has the same key but must not appear.
  const std::string owned = "The \"" + HotKeyToText(paletteKey) +
                            "\" hot key is already assigned to the \"Format Palette item (Bold Red)\" command.\n"
                            "Would you like to reassign this hot key to the \"'Arial' symbol #65\" command?";
  struct TCase {
    const char* name;
    uint32_t given;
    uint32_t typed;
    std::vector<const char*> answers;
    bool closes;
    uint32_t result;
    std::vector<std::string> asked;
  };
  // Confirm() goes from the cheapest case to the costliest: an unchanged or empty key passes at
  // once, a reserved one is refused with a message, and only then is an owner looked for. The
  // first row shows why the comparison with the given key matters: Ctrl+C has an owner, yet
  // keeping it asks nothing.
  for (const TCase& c : std::vector<TCase>{
           {"an unchanged owned key asks nothing", commandKey, commandKey, {}, true, commandKey, {}},
           {"a cleared box gives 0 without a question", commandKey, 0, {}, true, 0, {}},
           {"a free key is taken as it is", 0, freeKey, {}, true, freeKey, {}},
           {"a reserved key is refused", 0, MakeHotKey(kCtrl, 0x24), {"OK"}, false, 0,
            {"The \"" + HotKeyToText(MakeHotKey(kCtrl, 0x24)) + "\" hot key is reserved. Please choose another hot key."}},
           {"No keeps the dialog open", 0, paletteKey, {"No"}, false, 0, {owned}},
           {"Yes takes the key from the palette item", 0, paletteKey, {"Yes"}, true, paletteKey, {owned}},
       }) {
    SCOPED_TRACE(c.name);
    platform::TScriptedPrompts prompts;
    for (const char* answer : c.answers) prompts.PushChoice(answer);
    THotKeyModel model(c.given, u"'Arial' symbol #65", true);
    model.SetKey(c.typed);
    EXPECT_EQ(model.Confirm(), c.closes);
    // The key is the dialog's result only if it closes, so it is not compared after a refusal or a
    // No.
    if (c.closes) {
      EXPECT_EQ(model.Key(), c.result);
    }
    std::vector<std::string> asked;
    for (const platform::TPrompt& prompt : prompts.Asked()) asked.push_back(prompt.text);
    // Comparing the whole list also proves that no further question was asked.
    EXPECT_EQ(asked, c.asked);
  }
  EXPECT_TRUE(paletteKeyCleared);

  // A key of a command: named by its hint; Yes takes it from the command.
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Yes");
  THotKeyModel command(0, u"'Arial' symbol #65", true);
  command.SetKey(commandKey);
  EXPECT_TRUE(command.Confirm());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("Ctrl+C"), std::string::npos) << prompts.Asked()[0].text;
  // The command has lost the key: -1 means that no command is found for it.
  EXPECT_EQ(manager.FindCommandByKey(commandKey), -1);

  // A parameterised command comes before a symbol with the same key.
  const uint32_t paramKey = MakeHotKey(kCtrl | kShift | kAlt, 'W');
  manager.paramLists[0].push_back(u"Arial\t" + platform::Utf8ToUtf16(std::to_string(paramKey)));
  manager.symbolList.push_back(u"Symbol\t170\t" + platform::Utf8ToUtf16(std::to_string(paramKey)));
  prompts.PushChoice("Yes");
  THotKeyModel param(0, u"target", true);
  param.SetKey(paramKey);
  EXPECT_TRUE(param.Confirm());
  // These prompts last to the end of the test and collect the earlier questions too, so the newest
  // is read with back().
  EXPECT_NE(prompts.Asked().back().text.find("\"Font (Arial)\" command"), std::string::npos) << prompts.Asked().back().text;
  EXPECT_TRUE(manager.paramLists[0].empty()) << "Yes deleted the entry of its list";

  // A key of a symbol only.
  prompts.PushChoice("Yes");
  THotKeyModel symbol(0, u"Format Palette item (Italic)", true);
  symbol.SetKey(symbolKey);
  EXPECT_TRUE(symbol.Confirm());
  EXPECT_NE(prompts.Asked().back().text.find("\"'Symbol' symbol #169\""), std::string::npos) << prompts.Asked().back().text;
  int32_t code = 0;
  std::u16string font;
  // code and font are outputs of the lookup and do not matter here, since -1 says that no symbol
  // has the key.
  EXPECT_EQ(manager.FindSymbolByKey(symbolKey, code, font), -1) << "Yes deleted the symbol's key";

  // Esc, Caps Lock, Num Lock and Scroll Lock count as no key.
  for (const uint8_t vk : {0x1B, 0x14, 0x90, 0x91}) {
    THotKeyModel noKey(0, u"x", true);
    // SetKey() turns such a key into 0, the same value as a cleared box.
    noKey.SetKey(MakeHotKey(0, vk));
    EXPECT_EQ(noKey.Key(), 0u) << static_cast<int>(vk);
  }
}

TEST_F(HotKeyDialogsTest, HotKeyFormClearsAndScriptedKeysMeetTheChecks) {
  THotKeyModel model(MakeHotKey(kCtrl | kShift | kAlt, 'X'), u"target", false);
  THotKeyForm form(model);
  SaveShot(form, "hot-key-dialog.png");
  // Clear empties the box and OK then accepts 0, so the key the dialog opened with is gone from
  // the model.
  form.ClearBtnClick();
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk);
  EXPECT_EQ(model.Key(), 0u);

  platform::TScriptedPrompts prompts;
  uint32_t key = 0;
  // The answers are used in the order they are pushed: a reserved key, OK for the refusal message,
  // then a free key. That makes three prompts, and only the last key reaches the caller.
  prompts.Push({0, false, std::to_string(MakeHotKey(kCtrl, 0x24))});
  prompts.PushChoice("OK");
  prompts.Push({0, false, std::to_string(MakeHotKey(kCtrl | kShift | kAlt, 'X'))});
  ASSERT_TRUE(ShowHotKeyDialog(key, u"target", false));
  EXPECT_EQ(key, MakeHotKey(kCtrl | kShift | kAlt, 'X'));
  ASSERT_EQ(prompts.Asked().size(), 3u) << "the reserved key was refused and the dialog asked again";
}

}  // namespace
