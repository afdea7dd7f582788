// Adding favorites (new subfolders, free names, the menu after the next refresh) and following
// hyperlink targets through the program's link opener.

#include "commands/FavoritesCommands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <fstream>
#include <optional>

#include "base/Hyperlinks.h"
#include "base/MessageBox.h"
#include "base/Shortcuts.h"
#include "commands/DynamicMenus.h"
#include "commands/SmallDialogHooks.h"
#include "platform/UserPrompt.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Drives the favorites and hyperlink commands against a real folder tree under the temporary
// directory, then checks the links on disk, the menu's text and the prompts. Two fakes take the
// program's place: one names the favorites folder, the other records each file the link opener
// asks about. Adding a favorite writes a link file and raises the rebuild flag in
// ProgramStateFlags, and the tests call RebuildFavoritesMenu themselves before they look at the
// menu. The tree is removed before and after each test, so free-name numbering starts afresh.
class TFavoritesSource : public TNullDynamicMenuSource {
 public:
  fs::path FavoritesFolder() const override { return favorites; }
  fs::path favorites;
};

// Open documents by file: activating one is what the link opener tries first.
class TOpenDocuments : public TNullHyperlinkHooks {
 public:
  // Records the request before answering, so a file that is not open shows up in asked too. Paths
  // compare by their text, so open must be spelled just as the opener builds it.
  bool ActivateOpenDocument(const fs::path& file) override {
    asked.push_back(file);
    return file == open;
  }
  fs::path open;
  std::vector<fs::path> asked;
};

// The visible captions of the menu, a submenu's in brackets after its caption.
std::string Shown(const QMenu* menu) {
  std::string text;
  for (const QAction* item : menu->actions()) {
    // A hidden item drops its whole submenu with it, because the recursion below is never reached
    // for it.
    if (!item->isVisible() || item->isSeparator()) continue;
    if (!text.empty()) text += '|';
    text += item->text().toStdString();
    if (item->menu()) text += '[' + Shown(item->menu()) + ']';
  }
  return text;
}

// Lends its own source and links members to the program by pointer. They live only as long as the
// test object, so TearDown has to withdraw both.
class FavoritesCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallFavoritesCommands();
    SetDynamicMenuSource(&source);
    m_previousLinks = SetHyperlinkHooks(&links);
    // These answers are shared by the whole program; zeroing them keeps an earlier test's answers
    // from affecting the prompts counted here.
    OptionalMessageAnswers().fill(0);
    root = testsupport::TempDir() / "favorites-commands";
    // An interrupted run may have left links behind, and a leftover Letter.lnk would shift the
    // numbering that the tests expect.
    fs::remove_all(root);
    source.favorites = root / "Favorites";
    fs::create_directories(source.favorites);
    menu = bar.addMenu(QStringLiteral("F&avorites"));
    QAction* placeholder = menu->addAction(QStringLiteral("?"));
    // The item is identified by this number rather than by its caption. It is hidden as well, so
    // Shown skips it and an empty menu reads as empty text.
    placeholder->setData(kCmdFavoritesPlaceholder);
    placeholder->setVisible(false);
  }
  void TearDown() override {
    SetHyperlinkHooks(m_previousLinks);
    SetDynamicMenuSource(nullptr);
    fs::remove_all(root);
    CommandTest::TearDown();
  }
  static void Add(const fs::path& target, const std::u16string& subfolder) {
    // The command receives a pointer to this local record, which is valid only until Add returns.
    const TAddToFavorites_Options options{target.u16string(), subfolder};
    ExecuteVarCommand(kCommandAddToFavorites, &options);
  }
  // Lists one folder without descending, and folders count as entries too. The sort is needed
  // because directory iteration has no defined order.
  static std::vector<fs::path> Links(const fs::path& folder) {
    std::vector<fs::path> links;
    for (const auto& entry : fs::directory_iterator(folder)) links.push_back(entry.path().filename());
    std::sort(links.begin(), links.end());
    return links;
  }

  TFavoritesSource source;
  TOpenDocuments links;
  fs::path root;
  QMenuBar bar;
  QMenu* menu = nullptr;

 private:
  THyperlinkHooks* m_previousLinks = nullptr;
};

TEST_F(FavoritesCommandsTest, NewSubfolderIsMadeAndShownAfterTheNextRefresh) {
  ProgramStateFlags |= kStateRebuildFavorites;
  RebuildFavoritesMenu(&bar);
  EXPECT_EQ(Shown(menu), "");

  Add(root / "docs" / "Letter.rtf", u"Work/Letters");
  EXPECT_TRUE(fs::is_directory(source.favorites / "Work" / "Letters"));
  // Adding only requests the refresh; the menu is read after the next explicit rebuild.
  EXPECT_NE(ProgramStateFlags & kStateRebuildFavorites, 0u);
  EXPECT_EQ(ResolveShortcut(source.favorites / "Work" / "Letters" / "Letter.rtf.lnk"), root / "docs" / "Letter.rtf");

  RebuildFavoritesMenu(&bar);
  // The caption leaves out the link's own ending: Letter.rtf.lnk on disk is shown as Letter.rtf.
  EXPECT_EQ(Shown(menu), "Work[Letters[Letter.rtf]]");

  // A subfolder that would lead out of the favorites folder is refused; a rooted one stays inside.
  platform::TScriptedPrompts prompts;
  Add(root / "docs" / "Letter.rtf", u"../Outside");
  EXPECT_FALSE(fs::exists(root / "Outside"));
  Add(root / "docs" / "Letter.rtf", (root / "Rooted").u16string());
  EXPECT_FALSE(fs::exists(root / "Rooted"));
  // relative_path drops the root, so /tmp/x/Rooted ends up as tmp/x/Rooted below the favorites
  // folder.
  EXPECT_TRUE(fs::exists(source.favorites / (root / "Rooted").relative_path() / "Letter.rtf.lnk"));
  // Two adds but one prompt: the rooted subfolder is accepted silently, so the message belongs to
  // ../Outside.
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("Cannot create file"), std::string::npos);
}

TEST_F(FavoritesCommandsTest, ANameTakenByAnotherTargetGetsTheNextFreeOne) {
  // Both targets end in Letter and so compete for Letter.lnk. Neither is created on disk, since a
  // link can be made to a missing file.
  const fs::path first = root / "home" / "Letter";
  const fs::path second = root / "office" / "Letter";
  Add(first, u"");
  Add(second, u"");
  Add(second, u"");  // the same favorite again replaces itself
  // The numbered name comes first because a space sorts before a dot.
  EXPECT_EQ(Links(source.favorites), (std::vector<fs::path>{"Letter (2).lnk", "Letter.lnk"}));
  EXPECT_EQ(ResolveShortcut(source.favorites / "Letter.lnk"), first);
  EXPECT_EQ(ResolveShortcut(source.favorites / "Letter (2).lnk"), second);

  // Something that is not a link keeps its name too.
  fs::create_directories(source.favorites / "Notes.lnk");
  const fs::path notes = AddToFavorites({(root / "Notes").u16string(), u""});
  EXPECT_EQ(notes.filename(), "Notes (2).lnk");
}

TEST_F(FavoritesCommandsTest, HyperlinkTargetsGoThroughTheLinkOpener) {
  TShownDocument shown;
  // This path supplies the base folder: notes/Reply.rtf becomes letters/notes/Reply.rtf under
  // root, which is what links.open holds.
  shown.doc->fileName = root / "letters" / "Letter.rtf";
  hooks.active = shown.doc.get();
  platform::TScriptedPrompts prompts;

  // A relative target belongs to the document's folder; an open document is activated.
  links.open = root / "letters" / "notes" / "Reply.rtf";
  const std::u16string reply = u"notes/Reply.rtf";
  ExecuteVarCommand(kCommandOpenHyperlink, &reply);
  EXPECT_EQ(links.asked, std::vector<fs::path>{links.open});
  EXPECT_TRUE(prompts.Asked().empty());

  // A program is never started: the user is told the link cannot be opened.
  fs::create_directories(root / "letters");
  const fs::path tool = root / "letters" / "tool";
  std::ofstream(tool) << "#!/bin/sh\ntouch started\n";
  // The script must be executable; otherwise its failure to start would not show that the opener
  // declined to run it.
  fs::permissions(tool, fs::perms::owner_all);
  const std::u16string program = u"tool";
  ExecuteVarCommand(kCommandOpenHyperlink, &program);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("Unable to open"), std::string::npos);
  EXPECT_FALSE(fs::exists(root / "letters" / "started"));
}

TEST_F(FavoritesCommandsTest, AFolderIsAskedOnlyWhenTheFavoritesHaveSubfolders) {
  int asked = 0;
  std::optional<std::u16string> answer;
  TSmallDialogs dialogs;
  // Captures by reference, so each case can change the answer and reset the counter without
  // installing the dialogs again.
  dialogs.favoritesFolder = [&] {
    ++asked;
    return answer;
  };
  SetSmallDialogs(dialogs);
  const fs::path letter = root / "docs" / "Letter.rtf";
  const fs::path memo = root / "docs" / "Memo.rtf";
  struct TCase {
    const char* situation;
    const char* subfolder;                 // made before adding; empty for none
    std::optional<std::u16string> answer;  // the dialog's
    int asked;
    std::vector<fs::path> links;  // under the favorites folder
  };
  const TCase cases[] = {
      {"no subfolders: straight into the folder", "", std::nullopt, 0, {"Letter.rtf.lnk", "Memo.rtf.lnk"}},
      {"a subfolder: the chosen one", "Work/2024", u"Work/2024", 1, {"Work/2024/Letter.rtf.lnk", "Work/2024/Memo.rtf.lnk"}},
      {"a subfolder, Cancel: none added", "Work", std::nullopt, 1, {}},
  };
  for (const TCase& c : cases) {
    fs::remove_all(source.favorites);
    fs::create_directories(source.favorites / c.subfolder);
    asked = 0;
    answer = c.answer;
    AddFavorites({letter, memo});
    // Two files are added in one call, yet the expected count is at most 1: the folder is chosen
    // once for the batch, not per file.
    EXPECT_EQ(asked, c.asked) << c.situation;
    std::vector<fs::path> made;
    for (const auto& entry : fs::recursive_directory_iterator(source.favorites))
      if (entry.is_regular_file()) made.push_back(entry.path().lexically_relative(source.favorites));
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, c.links) << c.situation;
  }
  // Every case wipes the folder first, so only the last case's Work is left here.
  EXPECT_EQ(FavoritesSubfolders(source.favorites), (std::vector<fs::path>{"Work"}));
  fs::create_directories(source.favorites / "Archive" / "Old");
  EXPECT_EQ(FavoritesSubfolders(source.favorites), (std::vector<fs::path>{"Archive", "Archive/Old", "Work"}));
  // The callback refers to the local asked and answer, so it must be gone before they are.
  SetSmallDialogs({});
}

TEST_F(FavoritesCommandsTest, RemoveObsoleteDeletesOnlyLinksWhoseTargetIsGone) {
  const fs::path kept = root / "docs" / "Kept.rtf";
  fs::create_directories(kept.parent_path());
  std::ofstream(kept) << "{\\rtf1}";
  Add(kept, u"");
  // Gone.rtf is never created, so its link is obsolete from the start. It sits in a subfolder to
  // show that the search descends.
  Add(root / "docs" / "Gone.rtf", u"Old");
  std::ofstream(source.favorites / "Readme.txt") << "not a link";
  // Both adds raised this flag; clearing it makes the later check prove that the removal raises it
  // by itself.
  ProgramStateFlags &= ~kStateRebuildFavorites;
  EXPECT_EQ(RemoveObsoleteFavorites(), 1);
  EXPECT_TRUE(fs::exists(source.favorites / "Kept.rtf.lnk"));
  EXPECT_FALSE(fs::exists(source.favorites / "Old" / "Gone.rtf.lnk"));
  EXPECT_TRUE(fs::exists(source.favorites / "Readme.txt"));
  EXPECT_NE(ProgramStateFlags & kStateRebuildFavorites, 0u) << "the menu is rebuilt";
  EXPECT_EQ(RemoveObsoleteFavorites(), 0) << "nothing obsolete: nothing deleted";
  EXPECT_TRUE(fs::exists(source.favorites / "Kept.rtf.lnk"));
}

}  // namespace
