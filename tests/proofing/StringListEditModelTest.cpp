// The string-list editor's model as the user works it: typing, clicking, adding, deleting,
// loading and saving, and closing with a text not added.

#include "proofing/StringListEditModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/MessageBox.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"

namespace {

using TList = std::vector<std::u16string>;

// Binary mode keeps the line ends exactly as given, which the loading cases depend on. A file of
// the same name from an earlier run is overwritten.
std::filesystem::path Fixture(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = testsupport::TempDir() / "string-list" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Reads in binary so that line ends and a byte-order mark take part in the comparison. A file that
// does not open gives an empty string.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each row starts a new model, runs its steps and then compares the whole visible state, so a step
// that changes the list but leaves a button or the field behind fails too.
TEST(StringListEditModel, EditsAsTheUserWorksTheDialog) {
  // Refuses the empty text as well as any text with an x, so "xenon" and "six" are the ones turned
  // away below.
  const auto noLetterX = [](const std::u16string& text) { return !text.empty() && text.find(u'x') == std::u16string::npos; };
  // Mixes both kinds of line end and holds "beta" twice. Repeats are found by exact text, so one
  // "beta" goes while "alpha" and "Alpha" both stay.
  const std::filesystem::path repeats = Fixture("repeats.txt", "beta\r\n\r\nalpha\r\nbeta\nAlpha\r\n\r\n");
  const std::filesystem::path rejected = Fixture("rejected.txt", "one\r\nsix\r\ntwo\r\n");
  // In UTF-8 the byte E9 must be followed by continuation bytes; here a carriage return follows,
  // so the file cannot be UTF-8. The last line has no line end and still counts as an entry.
  const std::filesystem::path ansi = Fixture("ansi.txt", "caf\xE9\r\nna\xEFve");
  // The mark must not end up in the first entry. The literal is split because the "c" of "caf"
  // would otherwise be read as a further hex digit.
  const std::filesystem::path bom = Fixture("bom.txt", "\xEF\xBB\xBF" "caf\xC3\xA9");
  const struct {
    const char* name;
    TList start;
    // An empty function means that there is no entry check: rows without one still add and load
    // texts.
    std::function<bool(const std::u16string&)> accepts;
    std::function<void(TStringListEditModel&)> work;
    TList entries;
    // The index in the sorted list, or -1 when nothing is selected. Typing a text that the list
    // holds does not select it, as the "GAMMA" row shows.
    int selected;
    std::u16string entryText;
    // False in all these rows, since the field is empty, holds a listed text in some case, or
    // fails the check. The test with predefined values covers the true case.
    bool canAdd;
    // Follows the text in the field rather than the selection: "GAMMA" enables it with nothing
    // selected, because "gamma" is listed.
    bool canDelete;
  } cases[] = {
      {"the caller's list comes sorted, nothing selected",
       {u"gamma", u"Alpha", u"beta"}, {}, [](TStringListEditModel&) {},
       {u"Alpha", u"beta", u"gamma"}, -1, u"", false, false},
      {"Beta goes between alpha and gamma and is selected",
       {u"alpha", u"gamma"}, {}, [](TStringListEditModel& m) { m.SetEntryText(u"Beta"); m.Add(); },
       {u"alpha", u"Beta", u"gamma"}, 1, u"Beta", false, true},
      {"a text held in another case enables Delete, not Add",
       {u"alpha", u"gamma"}, {}, [](TStringListEditModel& m) { m.SetEntryText(u"GAMMA"); },
       {u"alpha", u"gamma"}, -1, u"GAMMA", false, true},
      {"the entry check refuses a text",
       {u"alpha"}, noLetterX, [](TStringListEditModel& m) { m.SetEntryText(u"xenon"); },
       {u"alpha"}, -1, u"xenon", false, false},
      {"Delete removes the typed entry and selects the one now at its place",
       {u"alpha", u"beta", u"gamma"}, {}, [](TStringListEditModel& m) { m.SetEntryText(u"beta"); m.Delete(); },
       {u"alpha", u"gamma"}, 1, u"gamma", false, true},
      {"deleting the last entry selects the new last one",
       {u"alpha", u"beta"}, {}, [](TStringListEditModel& m) { m.ClickEntry(1); m.Delete(); },
       {u"alpha"}, 0, u"alpha", false, true},
      {"a click copies the entry into the field",
       {u"alpha", u"beta"}, {}, [](TStringListEditModel& m) { m.ClickEntry(1); },
       {u"alpha", u"beta"}, 1, u"beta", false, true},
      {"loading keeps each text once, both of a case pair, and drops blank lines",
       {u"old"}, {}, [&](TStringListEditModel& m) { EXPECT_TRUE(m.LoadFromFile(repeats)); },
       {u"alpha", u"Alpha", u"beta"}, -1, u"", false, false},
      {"loading drops what the entry check refuses",
       {}, noLetterX, [&](TStringListEditModel& m) { EXPECT_TRUE(m.LoadFromFile(rejected)); },
       {u"one", u"two"}, -1, u"", false, false},
      {"a file that is no UTF-8 reads in the ANSI code page",
       {}, {}, [&](TStringListEditModel& m) { EXPECT_TRUE(m.LoadFromFile(ansi)); },
       {u"caf\u00E9", u"na\u00EFve"}, -1, u"", false, false},
      {"a file with the byte-order mark reads as UTF-8",
       {}, {}, [&](TStringListEditModel& m) { EXPECT_TRUE(m.LoadFromFile(bom)); },
       {u"caf\u00E9"}, -1, u"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TStringListEditModel model({"Caption", "&Words:", 0, c.accepts}, c.start);
    c.work(model);
    EXPECT_EQ(model.Entries(), c.entries);
    EXPECT_EQ(model.Selected(), c.selected);
    EXPECT_EQ(model.EntryText(), c.entryText);
    EXPECT_EQ(model.CanAdd(), c.canAdd);
    EXPECT_EQ(model.CanDelete(), c.canDelete);
    // Needs no column of its own, as it depends only on whether any entry is left.
    EXPECT_EQ(model.CanDeleteAll(), !c.entries.empty());
  }
}

TEST(StringListEditModel, AFileThatCannotBeReadSaysSoAndKeepsTheList) {
  // Set up before the load so that the message is recorded instead of shown to a user.
  platform::TScriptedPrompts prompts;
  TStringListEditModel model({"Caption", "&Words:"}, {u"alpha", u"beta"});
  const std::filesystem::path missing = testsupport::TempDir() / "string-list" / "missing.txt";
  // An earlier run may have left the file behind; removing one that does not exist is no error.
  std::filesystem::remove(missing);
  EXPECT_FALSE(model.LoadFromFile(missing));
  EXPECT_EQ(model.Entries(), (TList{u"alpha", u"beta"}));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Cannot open file \"" + missing.string() + "\".");
}

// The return value tells whether the list was emptied. Each answer is queued before the call that
// asks, because the question is answered within that call.
TEST(StringListEditModel, DeleteAllOnlyAfterYes) {
  platform::TScriptedPrompts prompts;
  TStringListEditModel model({"Caption", "&Words:"}, {u"alpha", u"beta"});
  prompts.PushChoice("No");
  EXPECT_FALSE(model.DeleteAll());
  EXPECT_EQ(model.Entries().size(), 2u);
  prompts.PushChoice("Yes");
  EXPECT_TRUE(model.DeleteAll());
  EXPECT_TRUE(model.Entries().empty());
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text, "Are you sure that you want to delete all items in this list?");
}

TEST(StringListEditModel, OkWithATextNotAddedAsksAndNoKeepsTheDialog) {
  // The stored answers live outside this test. They are reset so that one kept from before cannot
  // stand in for the question expected here.
  OptionalMessageAnswers().fill(0);
  platform::TScriptedPrompts prompts;
  bool closingChecked = false;
  TStringListRequest request{"Caption", "&Words:"};
  // The assignment also yields true, so the callback both records that it was called and permits
  // closing. It must not run while the user still answers No to the pending text.
  request.mayClose = [&] { return closingChecked = true; };
  TStringListEditModel model(request, {u"alpha"});
  model.SetEntryText(u"pending");
  prompts.PushChoice("No");
  EXPECT_FALSE(model.MayCloseWithOk());
  EXPECT_EQ(model.EntryText(), u"pending");
  EXPECT_FALSE(closingChecked);
  prompts.PushChoice("Yes");
  EXPECT_TRUE(model.MayCloseWithOk());
  EXPECT_TRUE(closingChecked);
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text, "Are you sure that you want close this dialog without adding \"pending\" to the list?");
}

// Entries are saved in sorted order with a line end between them but none after the last. The
// proposed file name is the caption without its colon, as a colon is not allowed in Windows file
// names.
TEST(StringListEditModel, SavesUtf8WithAMarkOnlyBeyondAsciiUnderTheCaptionsName) {
  TStringListEditModel model({"Words to ignore: English", "&Words:"}, {u"beta", u"alpha"});
  EXPECT_EQ(model.ProposedFileName(), "Words to ignore English.txt");
  const std::filesystem::path plain = testsupport::TempDir() / "string-list" / "saved.txt";
  ASSERT_TRUE(model.SaveToFile(plain));
  EXPECT_EQ(FileBytes(plain), "alpha\r\nbeta");

  TStringListEditModel accented({"Caption", "&Words:"}, {u"caf\u00E9"});
  // Writes over the file saved above, so the exact comparison also shows that nothing of the old
  // list remains.
  ASSERT_TRUE(accented.SaveToFile(plain));
  EXPECT_EQ(FileBytes(plain), "\xEF\xBB\xBF" "caf\xC3\xA9");
  TStringListEditModel reread({"Caption", "&Words:"}, {});
  ASSERT_TRUE(reread.LoadFromFile(plain));
  EXPECT_EQ(reread.Entries(), TList{u"caf\u00E9"});
}

// With predefined values the field is a drop-down, and Delete goes by the list selection instead
// of the field's text. "Arial" is listed and stands in the field, yet cannot be deleted until it
// is clicked.
TEST(StringListEditModel, PredefinedValuesAreChosenAndDeletedBySelection) {
  TStringListRequest request{"Favorite Fonts", "&Favorite Fonts:"};
  request.predefined = TList{u"Arial", u"Courier New", u"Times New Roman"};
  request.fileButtons = false;
  TStringListEditModel model(request, {u"Arial"});
  model.SetEntryText(u"Arial");
  EXPECT_FALSE(model.CanAdd());
  EXPECT_FALSE(model.CanDelete());  // nothing selected in the list
  model.SetEntryText(u"Courier New");
  EXPECT_TRUE(model.CanAdd());
  model.Add();
  EXPECT_EQ(model.Entries(), (TList{u"Arial", u"Courier New"}));
  model.ClickEntry(0);
  EXPECT_EQ(model.EntryText(), u"Courier New");  // choosing in the list leaves the drop-down alone
  // Removes "Arial", the entry clicked, although the field still shows "Courier New".
  model.Delete();
  EXPECT_EQ(model.Entries(), TList{u"Courier New"});
}

}  // namespace
