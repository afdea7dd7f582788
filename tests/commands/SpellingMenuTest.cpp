// The spelling menu of the document window over a spell checker of a small word list, the clock
// injected: what a right click on a marked word offers (in body text and in a heading), in which
// order, what choosing does, and where the menu opens.

#include "commands/SpellingMenu.h"

#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "base/LangManager.h"
#include "base/ProgramOptions.h"
#include "base/ResourceMenus.h"
#include "commands/Command.h"
#include "commands/CommandMenus.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "platform/TickClock.h"
#include "platform/Utf.h"
#include "platform/ui/WindowTimers.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "tests/commands/CommandFixture.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/editor/MouseEvents.h"
#include "tests/support/TestSupport.h"

namespace {

// These are Windows language identifiers. The settings file written by Dictionaries names its
// language with the same number, 1033, so text marked with this constant is the text that the
// checker covers.
constexpr int kEnglishUs = 1033;
constexpr int kGerman = 1031;

// Runs the real menu over a real form, but with the surroundings under control: the lexicon files
// are written to a temporary folder, time moves only when a test changes ticks, and the command
// ranges record what they are told to execute. Tests build a document, right-click a word and
// examine the menu while it is open.
class SpellingMenuTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    CreateCommandManager();
    previousCommandHooks = SetCommandHooks(&commandHooks);
    for (int kind = 0; kind < kCommandRangeKindCount; ++kind)
      previousRanges[kind] = SetCommandRange(static_cast<TCommandRangeKind>(kind), &ranges[kind]);
    folder = testsupport::TempDir() / "spelling-menu";
    // Clears what an earlier run may have left, so that the user dictionaries start without added
    // words.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The list holds "the", "ten", "tea" and "they" but not "teh", which makes "teh" misspelt and
    // gives it near matches. The other words of the English test sentences are listed too, so they
    // are not marked.
    std::ofstream(folder / "words.tlx", std::ios::binary) << "I\r\nmail\r\nthe\r\nten\r\ntea\r\nthey\r\nsee\r\n";
    Dictionaries(1);
    // Connects the click in the form with the menu under test.
    DocFormHooks().showSpellingMenu = [](TDocForm& form, const TTextPos& click) { ShowSpellingMenu(form, click); };
    records.Get<TGeneralOptions>().spellCheckFlags = 0x1F0;
    platform::SetTickSource([this] { return ticks; });
  }
  // The order matters. The tick source captures this fixture, and the mouse helper refers to the
  // form, so both go before the base class takes the form down. The checker is unregistered before
  // it is destroyed, so that nobody is left with a dangling pointer.
  void TearDown() override {
    platform::SetTickSource({});
    mouse.reset();
    FreeSpellingMenu();
    SetSpellcheckManager(nullptr);
    manager.reset();
    for (int kind = 0; kind < kCommandRangeKindCount; ++kind)
      SetCommandRange(static_cast<TCommandRangeKind>(kind), previousRanges[kind]);
    SetCommandHooks(previousCommandHooks);
    DocFormTest::TearDown();
  }

  // The spell checker of US English with that many user dictionaries, "First.tlx", "Second.tlx".
  void Dictionaries(int count) {
    SetSpellcheckManager(nullptr);
    manager.reset();
    std::string settings = "[General]\nLanguage=1033\n[Fixed Lexicons]\nCount=1\nLexicon1=words.tlx\n";
    if (count > 0) settings += "[Editable Lexicons]\nCount=" + std::to_string(count) + "\n";
    const char* names[] = {"First.tlx", "Second.tlx"};
    for (int i = 0; i < count; ++i) {
      // The keys count from 1, so index 0 gives "Lexicon1".
      settings += "Lexicon" + std::to_string(i + 1) + "=" + names[i] + "\n";
      std::ofstream(folder / names[i], std::ios::binary) << "";
    }
    std::ofstream(folder / "us.csc", std::ios::binary) << settings;
    // Created last, once the settings file and the lexicons it names are on disk.
    manager = std::make_unique<TSpellcheckManager>(folder, std::filesystem::path());
    SetSpellcheckManager(manager.get());
  }

  // Makes a one-paragraph document in the given language with a form and a mouse of its own. The
  // helpers of an earlier document are replaced, so RightClick acts on the newest one.
  TDoc& Text(std::u16string text, int language = kEnglishUs) {
    TDoc& doc = NewDoc({{TContentBuilder().Token(cpLanguage, language).Text(text).Mark()}});
    form = &Form(doc);
    mouse.emplace(*form, doc);
    return doc;
  }

  // A right click on character k of the first paragraph; `look` sees the menu while it is open.
  void RightClick(int32_t k, const std::function<void(QMenu&)>& look) {
    bool shown = false;
    // Registered before the press, because `look` has to run while the menu is open and not after
    // the click has been handled.
    OnNextMenu([&](QMenu& menu) {
      shown = true;
      look(menu);
    });
    const platform::TPoint point = mouse->CharPoint(0, k);
    mouse->RightPress(point);
    mouse->RightRelease(point);
    // Without this check a menu that never opened would let the test pass, since the expectations
    // inside `look` would simply not run.
    EXPECT_TRUE(shown) << "no menu opened";
  }

  // Lists what the user would see, top to bottom: hidden items are left out and a separator
  // becomes "-".
  static std::vector<std::string> Captions(const QMenu& menu) {
    std::vector<std::string> captions;
    for (const QAction* item : menu.actions())
      if (item->isVisible()) captions.push_back(item->isSeparator() ? "-" : item->text().toStdString());
    return captions;
  }
  // Finds the first item whose caption starts with the given text, so trailing dots or a shortcut
  // do not matter, but the "&" of the access key does. Returns null when there is none, which the
  // callers check.
  static QAction* Item(QMenu& menu, const QString& caption) {
    for (QAction* item : menu.actions())
      if (item->text().startsWith(caption)) return item;
    return nullptr;
  }
  // Chooses by keyboard, so the item is triggered through the menu itself and the menu closes as
  // it does for a user.
  static void Choose(QMenu& menu, QAction* item) {
    ASSERT_NE(item, nullptr);
    menu.setActiveAction(item);
    QTest::keyClick(&menu, Qt::Key_Return);
  }
  std::u16string Paragraph(TDoc& doc) {
    std::u16string content;
    doc.Par(0).BuildText(content);
    // Drops the paragraph mark that ends the text, so tests can compare with the plain sentence.
    content.pop_back();
    return content;
  }

  uint32_t ticks = 1000;
  std::filesystem::path folder;
  std::unique_ptr<TSpellcheckManager> manager;
  TDocForm* form = nullptr;
  std::optional<testsupport::TMouseEvents> mouse;
  TFakeCommandHooks commandHooks;
  TRecordingRange ranges[kCommandRangeKindCount];
  TCommandHooks* previousCommandHooks = nullptr;
  TCommandRange* previousRanges[kCommandRangeKindCount] = {};
};

// Character 7 is the "e" of "teh", which covers 6 to 9. The three suggestions must stand first, in
// the checker's own order, with a separator after them.
TEST_F(SpellingMenuTest, SuggestionsStandFirstTheFirstIsHighlightedWhenIdleAndChoosingReplaces) {
  TDoc& doc = Text(u"I see teh mail");
  RightClick(7, [&](QMenu& menu) {
    const std::vector<std::string>& suggestions = manager->CaretSuggestions();
    ASSERT_EQ(suggestions.size(), 3u);
    const std::vector<std::string> captions = Captions(menu);
    ASSERT_GE(captions.size(), 4u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(captions[i], suggestions[i]);
    EXPECT_EQ(captions[3], "-");
    // Stops 10 ms short of the idle time, where nothing may be highlighted yet; the next 10 ms
    // reach it exactly. The timers are fired by hand because the injected clock does not move by
    // itself.
    ticks += kSuggestionHighlightIdleMs - 10;
    platform::ui::FireDueTimers();
    EXPECT_EQ(menu.activeAction(), nullptr) << "highlighted before the user was idle for 100 ms";
    ticks += 10;
    platform::ui::FireDueTimers();
    EXPECT_EQ(menu.activeAction(), menu.actions().front());
    Choose(menu, menu.actions().front());
  });
  EXPECT_EQ(Paragraph(doc), u"I see " + platform::Utf8ToUtf16(manager->CaretSuggestions().front()) + u" mail");
}

TEST_F(SpellingMenuTest, WithoutSuggestionsAddToAutoCorrectRunsItsCommand) {
  Text(u"I see qqqqxz mail");
  RightClick(8, [&](QMenu& menu) {
    EXPECT_EQ(Captions(menu).front(), "(no spelling suggestions)");
    QAction* autoCorrect = Item(menu, "Add to AutoCo&rrect...");
    ASSERT_NE(autoCorrect, nullptr);
    // With no suggestions there are no replacements to list, so the item is a plain command and
    // not a submenu.
    EXPECT_EQ(autoCorrect->menu(), nullptr);
    Choose(menu, autoCorrect);
  });
  // The range only records the commands, so the check sees that the choice reached the File range
  // without a dialog opening.
  const std::vector<int32_t>& run = ranges[static_cast<int>(TCommandRangeKind::File)].executed;
  EXPECT_NE(std::ranges::find(run, 819), run.end());
}

TEST_F(SpellingMenuTest, ALanguageWithoutSpellCheckerIsNamedAndOfferedLastChecked) {
  // The submenu begins with the recent languages, so they are reset to English alone. German is
  // not among them and must still appear, after them and checked, because it is the language of
  // the clicked word.
  LangManager().ClearRecentLanguages();
  LangManager().AddRecentLanguage(kEnglishUs);
  Text(u"Ich sehe Haus", kGerman);
  RightClick(5, [&](QMenu& menu) {
    EXPECT_EQ(Captions(menu).front(), "< no spellchecker for " + LangManager().NameOf(kGerman) + " >");
    QAction* language = Item(menu, "&Language");
    ASSERT_NE(language, nullptr);
    ASSERT_NE(language->menu(), nullptr);
    const QList<QAction*> items = language->menu()->actions();
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[0]->text().toStdString(), LangManager().NameOf(kEnglishUs));
    EXPECT_FALSE(items[0]->isChecked());
    EXPECT_EQ(items[1]->text().toStdString(), LangManager().NameOf(kGerman));
    EXPECT_TRUE(items[1]->isChecked());
  });
}

// With two dictionaries the user has to pick one, so both items become submenus that name the
// files without their extension. With one there is nothing to pick: they are plain items, and the
// edit caption ends in dots.
TEST_F(SpellingMenuTest, TwoUserDictionariesMakeSubmenusNamedAfterTheirFiles) {
  struct TCase {
    int dictionaries;
    bool submenus;
    const char* editCaption;
  };
  for (const TCase& c : {TCase{2, true, "&Edit Dictionary"}, TCase{1, false, "&Edit Dictionary..."}}) {
    SCOPED_TRACE(c.dictionaries);
    Dictionaries(c.dictionaries);
    // A new document for each case, made after the checker has been replaced, so its words are
    // checked by the new one.
    Text(u"I see teh mail");
    RightClick(7, [&](QMenu& menu) {
      QAction* add = Item(menu, "&Add to Dictionary");
      QAction* edit = Item(menu, "&Edit Dictionary");
      ASSERT_NE(add, nullptr);
      ASSERT_NE(edit, nullptr);
      // A menu text can carry a shortcut after a tab; only the part before the tab is compared.
      EXPECT_EQ(edit->text().section(u'\t', 0, 0).toStdString(), c.editCaption);
      EXPECT_EQ(add->menu() != nullptr, c.submenus);
      EXPECT_EQ(edit->menu() != nullptr, c.submenus);
      if (c.submenus) {
        EXPECT_EQ(Captions(*add->menu()), (std::vector<std::string>{"First", "Second"}));
        // The item that opens the submenu must not run a command itself; only the entries below it
        // do.
        EXPECT_EQ(MenuItemCommand(add), 0);
      }
    });
  }
}

TEST_F(SpellingMenuTest, ASelectedMisspeltWordAddsTheClipboardCommandsAndTheMenuLeavesTheLineFree) {
  TDoc& doc = Text(u"I see teh mail");
  // Selects exactly "teh", characters 6 to 9, so that the click at 7 falls inside the selection.
  SelectRange(doc, PosAt(0, 6), PosAt(0, 9), sfReplace);
  const TCaretMetrics& metrics = doc.caretState.metrics;
  RightClick(7, [&](QMenu& menu) {
    std::vector<int32_t> tail;
    const QList<QAction*> items = menu.actions();
    // Reads the last four items in order; the item before them, the fifth from the end, must be
    // the separator that sets them apart.
    for (qsizetype i = items.size() - 4; i < items.size(); ++i) tail.push_back(MenuItemCommand(items[i]));
    EXPECT_EQ(tail, (std::vector<int32_t>{3420, 3340, 3360, 3200}));
    EXPECT_TRUE(items[items.size() - 5]->isSeparator());
    const platform::TPoint word = form->DocumentToWindow({doc.caretState.x, doc.caretState.y});
    // The caret's position is in document coordinates and the menu's geometry in screen
    // coordinates, so the top of the line goes through the window to the screen before the two are
    // compared.
    const int lineTop = form->Widget()->mapToGlobal(QPoint(0, word.y)).y();
    const QRect shown = menu.geometry();
    // The menu may open below the line or above it. QRect's bottom is the last row inside the
    // rectangle, so above the line means strictly less than its top.
    EXPECT_TRUE(shown.top() >= lineTop + metrics.height || shown.bottom() < lineTop) << "the menu covers the word's line";
  });
  EXPECT_TRUE(HasSelection(doc));
}

// A heading (a paragraph with an outline level, in a larger font, whose collapse mark shows under
// the pointer) gives its misspelt words the same menu as body text.
TEST_F(SpellingMenuTest, AMisspeltWordInAHeadingGetsSuggestionsIgnoreAllAndAddToDictionary) {
  TDoc& doc = NewDoc({{TContentBuilder().Token(cpLanguage, kEnglishUs).Token(cpSize, 32).Text(u"I see teh mail").Mark()},
                      {TContentBuilder().Token(cpLanguage, kEnglishUs).Text(u"I see the mail").Mark()}});
  // The level is set after the document was built, so the layout is worked out again and the form
  // repainted before the click.
  SetParProp(doc.Par(0).Format(), ppOutlineLevel, 0);
  Paginate(doc, 0, INT_MAX);
  form = &Form(doc);
  form->RepaintAll();
  // Makes sure that the paragraph really counts as a collapsible heading; otherwise the test would
  // only repeat the case of body text.
  ASSERT_TRUE(IsCollapsibleHeading(doc, 0));
  mouse.emplace(*form, doc);
  RightClick(7, [&](QMenu& menu) {
    const std::vector<std::string>& suggestions = manager->CaretSuggestions();
    ASSERT_FALSE(suggestions.empty());
    const std::vector<std::string> captions = Captions(menu);
    ASSERT_GT(captions.size(), suggestions.size());
    EXPECT_EQ(captions.front(), suggestions.front());
    EXPECT_NE(Item(menu, "&Ignore All"), nullptr);
    EXPECT_NE(Item(menu, "&Add to Dictionary"), nullptr);
  });
}

}  // namespace
