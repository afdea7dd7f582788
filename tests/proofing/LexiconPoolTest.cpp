/*
 * Checks the pool that shares loaded lexicons between users, counts their references and writes
 * changed ones back to their files. Tests write real files to the temporary folder, load them
 * through a pool and compare the bytes on disk before and after release. Load returns the lexicon,
 * which may be null, and whether its entry should be kept. Failures to read or save reach the user
 * through prompts, which are scripted here.
 */
#include "proofing/LexiconPool.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/UserPrompt.h"
#include "proofing/ZlxEncoder.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kEnglishUs = 1033;

// Binary mode keeps the line ends as given, and the temporary stream closes the file at the end of
// its statement, before a pool opens it.
std::filesystem::path WriteFile(const std::string& name, const std::string& bytes) {
  const std::filesystem::path path = testsupport::TempDir() / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LexiconPool, AFileNamedTwiceIsLoadedOnceAndSavedWhenItsLastUserLetsGo) {
  const std::filesystem::path path = WriteFile("shared.tlx", "alpha\r\nbeta");
  TLexiconPool pool;
  const TLexiconLoad first = pool.Load(path, kEnglishUs, TLexiconEntry::Editable);
  const TLexiconLoad second = pool.Load(path, kEnglishUs, TLexiconEntry::Editable);
  ASSERT_NE(first.lexicon, nullptr);
  // Both loads return the same object, so a word added through one is seen through the other.
  EXPECT_EQ(first.lexicon, second.lexicon);
  EXPECT_EQ(first.lexicon->References(), 2);

  first.lexicon->AddWord("gamma");
  // Drops the count from 2 to 1. The lexicon stays in the pool and the file is still untouched,
  // although a word has been added.
  pool.Release(first.lexicon);
  EXPECT_TRUE(pool.Holds(path));
  EXPECT_EQ(ReadFile(path), "alpha\r\nbeta");
  // The last release writes the file and drops the lexicon. Words are joined by line ends, with
  // none after the last.
  pool.Release(second.lexicon);
  EXPECT_FALSE(pool.Holds(path));
  EXPECT_EQ(ReadFile(path), "alpha\r\nbeta\r\ngamma");
}

TEST(LexiconPool, ShortOrForeignZlxFilesReadAsTextAndMissingUserFilesAreCreated) {
  TLexiconPool pool;
  // The extension does not decide the kind: a file too short to be a real image is read as a word
  // list.
  const TLexiconLoad shortFile = pool.Load(WriteFile("short.zlx", "\x02\x4C\xE5\xBF" "word"), kEnglishUs, TLexiconEntry::Fixed);
  ASSERT_NE(shortFile.lexicon, nullptr);
  EXPECT_EQ(shortFile.lexicon->Kind(), TLexiconKind::Text);
  const std::vector<uint8_t> image = EncodeZlx({"word"}, kEnglishUs);
  const TLexiconLoad fixed = pool.Load(WriteFile("real.zlx", std::string(image.begin(), image.end())), kEnglishUs,
                                       TLexiconEntry::Fixed);
  ASSERT_NE(fixed.lexicon, nullptr);
  EXPECT_EQ(fixed.lexicon->Kind(), TLexiconKind::Fixed);

  const std::filesystem::path missing = testsupport::TempDir() / "new-user.tlx";
  // No answer is scripted, since a missing editable file is created empty without asking.
  platform::TScriptedPrompts prompts;
  const TLexiconLoad created = pool.Load(missing, kEnglishUs, TLexiconEntry::Editable);
  ASSERT_NE(created.lexicon, nullptr);
  EXPECT_EQ(created.lexicon->WordCount(), 0u);
  EXPECT_TRUE(std::filesystem::exists(missing));
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST(LexiconPool, UnreadableFilesAskWhetherToKeepThem) {
  const std::vector<uint8_t> image = EncodeZlx({"alpha", "beta"}, kEnglishUs);
  // Cutting the last 4 bytes leaves the image's beginning intact, so it does not pass for a text
  // list but fails to load.
  const std::string truncated(image.begin(), image.end() - 4);
  // "No" drops the entry and "Yes" keeps it. Only an editable lexicon gets an empty one to stand
  // in for it, so that the user can go on adding words; a fixed one that is kept still yields
  // null.
  const struct {
    const char* name;
    std::string bytes;
    TLexiconEntry entry;
    const char* answer;
    bool keepEntry;
    bool standIn;
  } cases[] = {
      {"bad1.zlx", truncated, TLexiconEntry::Fixed, "No", false, false},
      {"bad2.zlx", truncated, TLexiconEntry::Fixed, "Yes", true, false},
      {"bad3.tlx", std::string("\x01\x00\x02", 3), TLexiconEntry::Editable, "Yes", true, true},
      {"bad4.tlx", std::string("\x01\x00\x02", 3), TLexiconEntry::Editable, "No", false, false},
  };
  for (const auto& c : cases) {
    const std::filesystem::path path = WriteFile(c.name, c.bytes);
    TLexiconPool pool;
    platform::TScriptedPrompts prompts;
    prompts.PushChoice(c.answer);
    const TLexiconLoad load = pool.Load(path, kEnglishUs, c.entry);
    ASSERT_EQ(prompts.Asked().size(), 1u) << c.name;
    EXPECT_EQ(prompts.Asked()[0].text,
              "Error loading spellcheck dictionary \"" + path.string() +
                  "\".\n\nDo you wish to retain this dictionary and make another attempt later?");
    EXPECT_EQ(load.keepEntry, c.keepEntry) << c.name;
    EXPECT_EQ(load.lexicon != nullptr, c.standIn) << c.name;
    // There is nothing to release when no lexicon was returned.
    if (!load.lexicon) continue;
    // The stand-in takes words but never replaces the file the user chose to keep.
    load.lexicon->AddWord("word");
    // For an ordinary lexicon the last release would save the added word, so this is where the
    // kept file could be overwritten.
    pool.Release(load.lexicon);
    EXPECT_EQ(ReadFile(path), c.bytes) << c.name;
  }
}

TEST(LexiconPool, AFailedSaveIsReportedOnceAndTheWordsStayToBeSavedLater) {
  const std::filesystem::path folder = testsupport::TempDir() / "gone";
  std::filesystem::create_directories(folder);
  const std::filesystem::path path = folder / "user.tlx";
  TLexiconPool pool;
  // The load creates the missing file, so the folder has to exist up to this point.
  const TLexiconLoad load = pool.Load(path, kEnglishUs, TLexiconEntry::Editable);
  ASSERT_NE(load.lexicon, nullptr);
  load.lexicon->AddWord("kept");
  // With the folder gone, the save below has nowhere to write.
  std::filesystem::remove_all(folder);

  platform::TScriptedPrompts prompts;
  pool.SaveAll();
  // The second attempt fails as well but stays silent, so the user sees one message and not one
  // for each attempt.
  pool.SaveAll();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("Error saving spellcheck dictionary"), std::string::npos);
  // The changed state survives the failure; it is what makes a later SaveAll try again.
  EXPECT_TRUE(load.lexicon->Changed());

  std::filesystem::create_directories(folder);
  // The same pool saves the word once the folder is back, and only then does the lexicon count as
  // unchanged.
  pool.SaveAll();
  EXPECT_EQ(ReadFile(path), "kept");
  EXPECT_FALSE(load.lexicon->Changed());
  pool.Release(load.lexicon);
}

}  // namespace
