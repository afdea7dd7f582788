// The rules of "Style", "Edit Style", "Import Styles" and the language chooser, headless.

#include "dialogs/StyleDialogsModel.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/LangManager.h"
#include "commands/Command.h"
#include "commands/FontDialogs.h"
#include "commands/HotKeys.h"
#include "commands/StyleDialogHooks.h"
#include "document/model/AutoList.h"
#include "document/ops/StyleListFormat.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextDocument.h"

namespace {

// Modifier bits for MakeHotKey. Each is a bit of its own, so they can be combined with |: all
// three together give 7.
constexpr uint8_t kCtrl = 4;
constexpr uint8_t kAlt = 2;
constexpr uint8_t kShift = 1;

// A document of two paragraphs with the user styles "Quote" (on Normal), "Quote Small" and
// "Quote Wide" (on Quote).
class StyleDialogsTest : public ::testing::Test {
 protected:
  // Adding in this order gives the three styles consecutive indexes, with small = quote + 1 and
  // wide = quote + 2. The deletion tests rely on that. The base 0 given to "Quote" is the index of
  // Normal.
  StyleDialogsTest() : text({{Text(u"One")}, {Text(u"Two")}}) {
    CreateCommandManager();
    CreateHotKeyManager();
    quote = AddStyle(u"Quote", 0);
    small = AddStyle(u"Quote Small", quote);
    wide = AddStyle(u"Quote Wide", quote);
  }
  // The hot key manager is shared state, and one test below takes Ctrl+C away from its command.
  // Creating the manager anew here keeps that change from reaching tests that run later.
  ~StyleDialogsTest() override { CreateHotKeyManager(); }

  // Appends a style and returns its index. The base is an index into the same list, so a parent
  // has to be added before its children.
  int32_t AddStyle(const std::u16string& name, int32_t base) {
    TStyleList& styles = doc().Styles();
    auto style = std::make_unique<TStyle>(styles);
    style->Name = name;
    style->DisplayName = name;
    style->BaseIndex = base;
    // Read before the append, Count() is the index this style is about to get, so each style added
    // here names itself as the next style. After the append the same index is Count() - 1.
    style->NextIndex = styles.Count();
    styles.AddStyle(std::move(style));
    return styles.Count() - 1;
  }
  TDoc& doc() { return text.doc(); }
  std::vector<std::string> Asked(const platform::TScriptedPrompts& prompts) const {
    std::vector<std::string> asked;
    for (const platform::TPrompt& prompt : prompts.Asked()) asked.push_back(prompt.text);
    return asked;
  }

  TTextDoc text;
  int32_t quote = -1;
  int32_t small = -1;
  int32_t wide = -1;
};

// Takes the names of the given level only. Children are left out, which lets the tests tell a root
// from a nested node.
std::vector<std::u16string> Texts(const std::vector<TStyleNode>& nodes) {
  std::vector<std::u16string> texts;
  for (const TStyleNode& node : nodes) texts.push_back(node.text);
  return texts;
}

// Searches depth first and gives null when no node has that text. The result points into the
// vector passed in, so that vector must outlive it.
const TStyleNode* FindNode(const std::vector<TStyleNode>& nodes, const std::u16string& text) {
  for (const TStyleNode& node : nodes) {
    if (node.text == text) return &node;
    if (const TStyleNode* inner = FindNode(node.children, text)) return inner;
  }
  return nullptr;
}

}  // namespace

TEST_F(StyleDialogsTest, ListViewShowsEveryStyleAtTheTopAndTreeViewUnderItsBase) {
  // True asks for the flat list: one node for each style, whatever its base.
  const std::vector<TStyleNode> list = BuildStyleNodes(doc().Styles(), true);
  EXPECT_EQ(list.size(), static_cast<size_t>(doc().Styles().Count()));
  const std::vector<std::u16string> names = Texts(list);
  EXPECT_NE(std::find(names.begin(), names.end(), u"Quote Small"), names.end()) << "a derived style is a top-level node";

  const std::vector<TStyleNode> tree = BuildStyleNodes(doc().Styles(), false);
  const TStyleNode* node = FindNode(tree, u"Quote");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(Texts(node->children), (std::vector<std::u16string>{u"Quote Small", u"Quote Wide"}));
  // Being found under "Quote" is not enough: the derived style must also be absent from the roots,
  // or it would be shown twice.
  const std::vector<std::u16string> roots = Texts(tree);
  EXPECT_EQ(std::find(roots.begin(), roots.end(), u"Quote Small"), roots.end());
}

TEST_F(StyleDialogsTest, NewThenCancelLeavesNoTraceAndOkAppliesNothing) {
  const int before = doc().Styles().Count();
  TStyleListDialogModel model(doc(), false);
  bool shown = false;
  // The callback plays the part of the Edit Style dialog, and returning false stands for Cancel.
  // The flag proves that it ran; without it, the checks inside could be skipped unnoticed.
  EXPECT_FALSE(model.New([&shown](TEditStyleModel& edit) {
    shown = true;
    EXPECT_EQ(edit.Caption(), "New Style");
    EXPECT_EQ(edit.Style().BaseIndex, 0);
    return false;
  }));
  EXPECT_TRUE(shown);
  EXPECT_EQ(model.Styles().Count(), before);
  // Even with no edits OK gives an info object, unlike Cancel, which gives null. Its style list is
  // empty rather than a copy of the document's, so code that reads the info must not index into it
  // without checking.
  std::unique_ptr<TFormatStyleListInfo> info = model.Finish(TStyleDialogEnd::Ok);
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->ChangedNames.empty());
  EXPECT_EQ(info->Styles->Count(), 0) << "nothing changed: only the style to apply matters";
  EXPECT_EQ(info->StyleToApply, -1);
}

TEST_F(StyleDialogsTest, OkAppliesNothingApplyTheHighlightedAndCancelGivesNoInfo) {
  {
    TStyleListDialogModel model(doc(), false);
    model.Highlight(wide);
    EXPECT_EQ(model.Finish(TStyleDialogEnd::Apply)->StyleToApply, wide);
  }
  {
    TStyleListDialogModel model(doc(), false);
    model.Highlight(wide);
    model.MarkToApply();
    EXPECT_EQ(model.Finish(TStyleDialogEnd::Ok)->StyleToApply, -1) << "OK clears a double click's mark";
  }
  // Without a style highlighted or marked, Cancel still ends in a null pointer, the sign that
  // there is nothing to carry out.
  TStyleListDialogModel cancelled(doc(), false);
  EXPECT_EQ(cancelled.Finish(TStyleDialogEnd::Cancel), nullptr);
}

TEST_F(StyleDialogsTest, DeletingAStyleAskedAboutItsDerivedStyles) {
  struct TCase {
    const char* name;
    const char* answer;
    bool deleted;
    std::vector<std::u16string> left;
  };
  for (const TCase& c : std::vector<TCase>{
           {"No deletes it alone, its children take its base", "No", true, {u"Quote Small", u"Quote Wide"}},
           {"Yes deletes it with its children", "Yes", true, {}},
           {"Cancel deletes nothing", "Cancel", false, {u"Quote", u"Quote Small", u"Quote Wide"}},
       }) {
    SCOPED_TRACE(c.name);
    // The info works on its own copy of the styles. Deletions stay in it and do not reach the
    // document, so each case starts again with all three "Quote" styles.
    TFormatStyleListInfo info(&doc());
    platform::TScriptedPrompts prompts;
    // The answer is queued before the call because the question is put and answered while the
    // deletion runs.
    prompts.PushChoice(c.answer);
    // Passed by reference: a deletion moves the highlight from the removed style to its base, here
    // from quote to 0.
    int32_t highlighted = quote;
    EXPECT_EQ(DeleteStyleWithDerivatives(info, highlighted, false), c.deleted);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text,
              "The following styles are based on the \"Quote\" style:\n\n\nQuote Wide, Quote Small\n\n\nClick \"Yes\" to "
              "delete \"Quote\" with all its derivatives.\n\nClick \"No\" to delete \"Quote\" alone.");
    std::vector<std::u16string> left;
    for (int i = 0; i < info.Styles->Count(); ++i)
      if ((*info.Styles)[i].Name.starts_with(u"Quote")) left.push_back((*info.Styles)[i].Name);
    EXPECT_EQ(left, c.left);
    // When "Quote" goes alone, its child must be rebased from quote to 0, or its base index would
    // point at a removed entry. In the "Yes" case the child is gone too, so this loop checks
    // nothing.
    for (int i = 0; i < info.Styles->Count(); ++i)
      if ((*info.Styles)[i].Name == u"Quote Small" && c.deleted) {
        EXPECT_EQ((*info.Styles)[i].BaseIndex, 0);
      }
    if (c.deleted) {
      EXPECT_EQ(highlighted, 0) << "the deleted style's base";
    }
  }
}

TEST_F(StyleDialogsTest, NormalCannotBeDeletedAndTheStyleToApplyFollowsDeletions) {
  TFormatStyleListInfo info(&doc());
  platform::TScriptedPrompts prompts;
  // A variable rather than a literal 0, since the function takes the highlight by reference.
  int32_t normal = 0;
  EXPECT_FALSE(DeleteStyleWithDerivatives(info, normal, false));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "This style cannot be deleted.");

  // Styles are referred to by index, so a deletion renumbers those after it. Removing small, at
  // quote + 1, moves wide from quote + 2 to quote + 1, and the mark must follow it or it would
  // name another style.
  info.StyleToApply = wide;
  int32_t highlighted = small;
  EXPECT_TRUE(DeleteStyleWithDerivatives(info, highlighted, true));
  EXPECT_EQ(info.StyleToApply, wide - 1) << "a style below it shifts it down";
  // The highlight is now on "Quote Wide" itself, at its new index.
  highlighted = info.StyleToApply;
  EXPECT_TRUE(DeleteStyleWithDerivatives(info, highlighted, true));
  EXPECT_EQ(info.StyleToApply, -1) << "deleting it clears it";
}

// Each case edits "Quote Small" and checks both the field that Confirm refuses and the full list
// of prompts, so a surplus question fails as well. The name cases carry no key, which leaves the
// name as the only possible cause of refusal.
TEST_F(StyleDialogsTest, EditStyleChecksTheNameAndHotKeyInOrder) {
  const uint32_t styleKey = MakeHotKey(kCtrl | kAlt | kShift, 'J');
  doc().Styles()[wide].HotKey = styleKey;
  const uint32_t commandKey = MakeHotKey(kCtrl, 'C');
  // The command's name is looked up rather than written out, so the expected question follows
  // whichever command holds the key.
  const std::string commandName = CommandManager().GetHint(HotKeyManager().FindCommandByKey(commandKey), 0);
  struct TCase {
    const char* name;
    std::u16string styleName;
    uint32_t key;
    std::vector<const char*> answers;
    TEditStyleField refused;
    std::vector<std::string> asked;
  };
  // The length limit is tested on both sides, 255 and 256. "quote wide" in lower case collides
  // with "Quote Wide", so names are compared without regard to case. A key held by another style
  // is refused outright, while one held by a command may be taken over after a question.
  for (const TCase& c : std::vector<TCase>{
           {"an empty name", u"", 0, {"OK"}, TEditStyleField::Name, {"This value cannot be blank."}},
           {"255 characters pass", std::u16string(255, u'n'), 0, {}, TEditStyleField::None, {}},
           {"256 characters are refused", std::u16string(256, u'n'), 0, {"OK"}, TEditStyleField::Name,
            {"Style name cannot be longer than 255 characters."}},
           {"a name in use", u"quote wide", 0, {"OK"}, TEditStyleField::Name,
            {"Style \"quote wide\" is already present in the style list."}},
           {"another style's key, no question", u"Mine", styleKey, {"OK"}, TEditStyleField::HotKey,
            {"The \"" + HotKeyToText(styleKey) + "\" hot key is already assigned to style \"Quote Wide\"."}},
           {"a command's key asks; No refuses", u"Mine", commandKey, {"No"}, TEditStyleField::HotKey,
            {"The \"" + HotKeyToText(commandKey) + "\" hot key is already assigned to the \"" + commandName +
             "\" command.\nWould you like to reassign this hot key to style \"Mine\"?"}},
       }) {
    SCOPED_TRACE(c.name);
    TFormatStyleListInfo info(&doc());
    TStyleEditLists lists(doc());
    TEditStyleModel model(*info.Styles, small, false, lists);
    model.SetName(c.styleName);
    model.SetHotKey(c.key);
    platform::TScriptedPrompts prompts;
    for (const char* answer : c.answers) prompts.PushChoice(answer);
    EXPECT_EQ(model.Confirm(), c.refused);
    std::vector<std::string> asked;
    for (const platform::TPrompt& prompt : prompts.Asked()) asked.push_back(prompt.text);
    EXPECT_EQ(asked, c.asked);
    if (c.refused == TEditStyleField::HotKey) {
      // "Quote Small" has no key of its own, so going back to the style's key means 0.
      EXPECT_EQ(model.HotKey(), 0u) << "the box returns to the style's key";
    }
  }
}

TEST_F(StyleDialogsTest, ACommandsKeyMovesOnlyWhenTheOperationTakesTheStyle) {
  const uint32_t commandKey = MakeHotKey(kCtrl, 'C');
  const int32_t owner = HotKeyManager().FindCommandByKey(commandKey);
  ASSERT_GE(owner, 0);
  // Stands for a user who enters Ctrl+C and presses OK. Confirm asks about the command that holds
  // the key, so each run needs one "Yes" queued beforehand.
  const auto runEdit = [&](TEditStyleModel& edit) {
    edit.SetHotKey(commandKey);
    return edit.Confirm() == TEditStyleField::None;
  };
  {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("Yes");
    TStyleListDialogModel cancelled(doc(), false);
    cancelled.Highlight(small);
    EXPECT_TRUE(cancelled.Modify(runEdit));
    EXPECT_EQ(cancelled.Finish(TStyleDialogEnd::Cancel), nullptr);
  }
  EXPECT_EQ(HotKeyManager().FindCommandByKey(commandKey), owner) << "a cancelled dialog leaves the key with its command";

  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Yes");
  // The hook takes the place of the dialog and returns the finished info to RunStyleListDialog.
  // The key is still the command's inside the hook and is the style's once the run returns, so the
  // transfer belongs to the operation and not to the model.
  SetStyleListDialog([&](TDoc& target) {
    TStyleListDialogModel model(target, false);
    model.Highlight(small);
    EXPECT_TRUE(model.Modify(runEdit));
    EXPECT_EQ(HotKeyManager().FindCommandByKey(commandKey), owner) << "still the command's while the dialog is open";
    return model.Finish(TStyleDialogEnd::Ok);
  });
  RunStyleListDialog(doc());
  // The hook captures locals of this test by reference, so it must be removed before they go out
  // of scope.
  SetStyleListDialog({});
  // -1 means that no command holds the key any more.
  EXPECT_EQ(HotKeyManager().FindCommandByKey(commandKey), -1);
  EXPECT_EQ(doc().Styles()[small].HotKey, commandKey);
}

TEST_F(StyleDialogsTest, BasedOnNeverOffersTheStyleOrItsDerivativesAndIsFixedForNormal) {
  TFormatStyleListInfo info(&doc());
  TStyleEditLists lists(doc());
  TEditStyleModel editQuote(*info.Styles, quote, false, lists);
  std::vector<std::u16string> offered;
  for (const auto& [name, index] : editQuote.BasedOnChoices()) offered.push_back(name);
  EXPECT_EQ(offered.front(), u"(None)");
  // Basing "Quote" on itself or on one of its descendants would close a circle in the chain of
  // bases.
  for (const char16_t* refused : {u"Quote", u"Quote Small", u"Quote Wide"})
    EXPECT_EQ(std::find(offered.begin(), offered.end(), refused), offered.end());
  EXPECT_TRUE(editQuote.BasedOnEnabled());
  TEditStyleModel editNormal(*info.Styles, 0, false, lists);
  EXPECT_FALSE(editNormal.BasedOnEnabled());
}

TEST_F(StyleDialogsTest, ACancelledListChoiceLeavesTheDocumentsListsAlone) {
  const size_t before = doc().AutoLists().size();
  // Stands for the list dialog. The new list is owned by request.lists, and request.list only
  // points at it, so the pointer is taken after the list has been moved in.
  const TListFormatDialog previous = SetListFormatDialog([](TListFormatRequest& request) {
    request.lists.push_back(CreateAutoList());
    request.list = request.lists.back().get();
    return true;
  });
  {
    TStyleListDialogModel model(doc(), false);
    model.Highlight(quote);
    EXPECT_TRUE(model.Modify([](TEditStyleModel& edit) { return edit.EditList(); }));
    EXPECT_EQ(model.Finish(TStyleDialogEnd::Cancel), nullptr);
  }
  EXPECT_EQ(doc().AutoLists().size(), before);
  TStyleListDialogModel model(doc(), false);
  model.Highlight(quote);
  EXPECT_TRUE(model.Modify([](TEditStyleModel& edit) { return edit.EditList(); }));
  std::unique_ptr<TFormatStyleListInfo> info = model.Finish(TStyleDialogEnd::Ok);
  EXPECT_EQ(doc().AutoLists().size(), before + 1) << "the list the dialog made joins the document on OK";
  // The style refers to its list by handle, not by position. The new list is the last in the
  // document, so its handle must be the one stored in the style.
  EXPECT_EQ(GetParProp((*info->Styles)[quote].ParFormat, ppList), static_cast<int32_t>(doc().AutoLists().back()->Handle()));
  SetListFormatDialog(previous);
}

TEST(ImportStyles, SourcesAreTemplatesOpenDocumentsAndTheZoridaVuroNeverTheActiveDocument) {
  namespace fs = std::filesystem;
  const fs::path templates = testsupport::TempDir() / "import-templates";
  fs::create_directories(templates / "Letters");
  // Each temporary stream closes at the end of its statement, so the files are complete before the
  // folder is read. The picture is there to show that files of other types are passed over.
  for (const char* name : {"Normal.rtf", "Letters/Invoice.docx", "notes.png"}) std::ofstream(templates / name) << "x";
  const fs::path active = testsupport::TempDir() / "active.rtf";
  const fs::path other = testsupport::TempDir() / "other.odt";
  // "Normal.rtf" is both a template and an open document but must be listed once, as a template.
  // The active document is passed among the open ones and has to be filtered out.
  const std::vector<TImportSource> sources = ListImportSources(templates, {active, other, templates / "Normal.rtf"}, active);
  std::vector<std::string> shown;
  for (const TImportSource& source : sources) shown.push_back(platform::Utf16ToUtf8(source.shown));
  EXPECT_EQ(shown, (std::vector<std::string>{"Template \"Letters/Invoice.docx\"", "Template \"Normal.rtf\"", "other.odt",
                                             "Zorida Vuro"}));
  EXPECT_TRUE(sources.back().zoridaVuro);
}

TEST(ImportStyles, NothingTickedIsRefusedAndASourceThatFailsGivesAnEmptyList) {
  TTextDoc source({{Text(u"x")}});
  // The loader reports failure by leaving the document null, as it does here for "bad.rtf".
  TImportStylesModel model({{"good.rtf", u"good.rtf", false}, {"bad.rtf", u"bad.rtf", false}},
                           [&source](const TImportSource& chosen) {
                             TImportSourceDocument result;
                             if (chosen.path == "good.rtf") result.doc = &source.doc();
                             return result;
                           });
  model.ChooseSource(0);
  ASSERT_FALSE(model.StyleNames().empty());
  platform::TScriptedPrompts prompts;
  EXPECT_FALSE(model.Confirm());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Please select the styles to be imported.");
  model.SetTicked(0, true);
  EXPECT_TRUE(model.Confirm());
  EXPECT_EQ(LastImportSource(), "good.rtf");
  // Changing to a source that fails must also drop the names of the previous one, or styles could
  // be ticked that no longer have a document behind them.
  model.ChooseSource(1);
  EXPECT_TRUE(model.StyleNames().empty());
  EXPECT_EQ(model.SourceStyles(), nullptr);
}

TEST(ImportStyles, ADamagedFileGivesTheLoadersMessage) {
  const std::filesystem::path damaged = testsupport::TempDir() / "damaged.docx";
  // The bytes begin like a ZIP archive, the container of a .docx, but no archive follows. The
  // space after \x04 also ends the hex escape.
  std::ofstream(damaged, std::ios::binary) << "PK\x03\x04 not a package";
  const testsupport::TInstalledLoader loader;
  platform::TScriptedPrompts prompts;
  TImportStylesModel model({{damaged, u"damaged.docx", false}}, LoadImportSource);
  model.ChooseSource(0);
  EXPECT_TRUE(model.StyleNames().empty());
  EXPECT_FALSE(prompts.Asked().empty()) << "the loader told why";
}

TEST_F(StyleDialogsTest, ImportedStylesSharingAListShareOneCopy) {
  TTextDoc source({{Text(u"x")}});
  std::unique_ptr<TAutoList> list = CreateAutoList();
  // The handle is read before the list is moved away, as the pointer is null afterwards.
  const auto handle = static_cast<int32_t>(list->Handle());
  source.doc().AutoLists().push_back(std::move(list));
  TStyleList& styles = source.doc().Styles();
  for (const char16_t* name : {u"Listed A", u"Listed B"}) {
    auto style = std::make_unique<TStyle>(styles);
    style->Name = name;
    style->DisplayName = name;
    style->BaseIndex = 0;
    SetParProp(style->ParFormat, ppList, handle);
    SetParProp(style->ParFormat, ppListLevel, 0);
    styles.AddStyle(std::move(style));
  }
  TStyleListDialogModel model(doc(), false);
  const size_t before = doc().AutoLists().size();
  EXPECT_TRUE(model.Import(
      [](TImportStylesModel& import) {
        // Ticks go by position in StyleNames, so the two styles are found by their prefix among
        // the others the source document has.
        for (size_t i = 0; i < import.StyleNames().size(); ++i)
          if (import.StyleNames()[i].starts_with(u"Listed")) import.SetTicked(static_cast<int32_t>(i), true);
        return import.Confirm();
      },
      [&source](const TImportSource&) { return TImportSourceDocument{&source.doc(), nullptr}; }));
  const int a = model.Styles().IndexOfName(u"Listed A");
  const int b = model.Styles().IndexOfName(u"Listed B");
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);
  // A handle belongs to its own document, so the import must give the style a new one. Both styles
  // used the same list in the source and must share one copy here; a copy for each would split
  // their common numbering.
  const int32_t copyA = GetParProp(model.Styles()[a].ParFormat, ppList);
  EXPECT_NE(copyA, handle);
  EXPECT_EQ(copyA, GetParProp(model.Styles()[b].ParFormat, ppList));
  std::unique_ptr<TFormatStyleListInfo> info = model.Finish(TStyleDialogEnd::Ok);
  // Two styles were imported, but the document grows by a single list.
  EXPECT_EQ(doc().AutoLists().size(), before + 1);
}

TEST(ChooseLanguage, RecentLanguagesComeFirstNoneIsOfferedAndOptionTwoReportsTheSameLanguage) {
  TLangManager& languages = LangManager();
  // The recent languages are shared state, so they are cleared before and after the test.
  languages.ClearRecentLanguages();
  // The latest addition comes first: 0x040C and then 0x0407 are added, and the entries start with
  // 0x0407.
  languages.AddRecentLanguage(0x040C);
  languages.AddRecentLanguage(0x0407);
  TChooseLangModel offered(languages, 0x0409, kChooseLanguageOfferNone);
  ASSERT_GE(offered.Entries().size(), 3u);
  EXPECT_EQ(offered.Entries()[0].id, 0x0407);
  EXPECT_EQ(offered.Entries()[1].id, 0x040C);
  EXPECT_EQ(offered.RecentCount(), 2u);
  EXPECT_EQ(offered.Entries()[2].id, kNoProofingLanguage) << "option 1 offers \"<none>\"";
  int32_t chosen = 0;
  // False means there is nothing to apply, yet the output is still written: chosen goes from 0 to
  // 0x0409.
  EXPECT_FALSE(offered.Finish(chosen)) << "the same language without option 2";
  EXPECT_EQ(chosen, 0x0409);
  TChooseLangModel reporting(languages, 0x0409, kChooseLanguageReportUnchanged);
  EXPECT_TRUE(reporting.Finish(chosen));
  // With no entry selected, Finish returns false even under the option that reports an unchanged
  // language, and the output becomes kUnsetLanguage instead of keeping its earlier value.
  reporting.Select(-1);
  EXPECT_FALSE(reporting.Finish(chosen));
  EXPECT_EQ(chosen, kUnsetLanguage);
  languages.ClearRecentLanguages();
}
