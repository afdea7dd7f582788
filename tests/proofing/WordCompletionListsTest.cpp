// The word-completion lists: their case-blind order and prefix runs, the ".cache" file and its
// damaged forms, and the loader thread of a spell checker.

#include "proofing/WordCompletionLists.h"

#include <gtest/gtest.h>

#include <fstream>

#include "base/WordLists.h"
#include "platform/ByteOrder.h"
#include "platform/FileIo.h"
#include "proofing/Spellchecker.h"
#include "proofing/WordCompletionCache.h"
#include "tests/support/TestSupport.h"

namespace {

constexpr int kEnglishUs = 1033;

std::vector<std::string> Texts(std::span<const TCountedWord> entries) {
  std::vector<std::string> texts;
  for (const TCountedWord& entry : entries) texts.push_back(entry.text);
  return texts;
}

// The result is a view and owns nothing, so the string passed in must outlive every use of it.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// A cache file of the given header sizes over the given inflated bytes.
std::string CacheFile(uint32_t t1, uint32_t v1, uint32_t t2, uint32_t v2, const std::string& body,
                      uint32_t magic = kWordCompletionCacheMagic) {
  // The five values written below take 20 bytes, so the header constant must be at least that
  // large, or the loop would write past the end of the string.
  std::string file(kWordCompletionHeaderSize, '\0');
  auto* p = reinterpret_cast<uint8_t*>(file.data());
  for (const uint32_t value : {magic, t1, v1, t2, v2}) {
    platform::WriteU32LE(p, value);
    p += 4;
  }
  // The body is deflated without regard to the sizes in the header, which is what lets a case pair
  // truthful bytes with a header that lies about them.
  return file + *DeflateZlibStream(body);
}

// Packs each count into 4 little-endian bytes, the form of the cache's count arrays: Counts({1,
// 2}) gives 8 bytes, 01 00 00 00 02 00 00 00.
std::string Counts(std::initializer_list<uint32_t> counts) {
  std::string bytes;
  for (const uint32_t count : counts) {
    uint8_t raw[4];
    platform::WriteU32LE(raw, count);
    bytes.append(reinterpret_cast<const char*>(raw), 4);
  }
  return bytes;
}

// Emptied first, so that a cache or settings file left by an earlier run cannot be loaded by the
// test.
std::filesystem::path MakeFolder(const std::string& name) {
  const std::filesystem::path folder = testsupport::TempDir() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Binary mode keeps CR LF and 0 bytes as they are. The temporary stream closes at the end of the
// statement, so the file is complete before a loader is started on it.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A spell checker of its own word list, with a settings file naming it.
std::filesystem::path WriteChecker(const std::filesystem::path& folder) {
  std::ofstream(folder / "us.tlx", std::ios::binary) << "word\r\n";
  const std::filesystem::path settings = folder / "us.csc";
  // The cache belonging to these settings is "us.cache" in the same folder: the tests place it
  // there and read it back from there after a save.
  std::ofstream(settings, std::ios::binary) << "[General]\nLanguage=1033\n[Fixed Lexicons]\nCount=1\nLexicon1=us.tlx\n";
  return settings;
}

TEST(CountedWordList, EntriesKeepACaseBlindOrderAndPrefixesFindTheirRunInAnyCase) {
  TCountedWordList list;
  list.SetLanguage(kEnglishUs);
  // Seven unsorted inputs leave six entries: the two "apple" merge to 3 + 6 = 9, while "Apple"
  // differs in case, stays an entry of its own and keeps its 2.
  list.Assign({{"zebra", 1}, {"Apple", 2}, {"apple", 3}, {"applesauce", 4}, {"apply", 5}, {"apple", 6}, {"ap", 7}});
  EXPECT_EQ(Texts(list.Entries()), (std::vector<std::string>{"ap", "Apple", "apple", "applesauce", "apply", "zebra"}));
  EXPECT_EQ(list.CountOf("apple"), 9u) << "an entry met twice keeps the sum";
  EXPECT_EQ(list.CountOf("APPLE"), std::nullopt) << "counts are looked up as spelt";

  // A prefix matches without regard to case and yields one contiguous run. "applesauces" is longer
  // than the entry it resembles, and "b" falls between "apply" and "zebra", so both give an empty
  // run.
  const struct {
    const char* prefix;
    std::vector<std::string> run;
  } cases[] = {
      {"APPL", {"Apple", "apple", "applesauce", "apply"}},
      {"apple", {"Apple", "apple", "applesauce"}},
      {"applesauces", {}},
      {"b", {}},
      {"ZE", {"zebra"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Texts(list.WithPrefix(c.prefix)), c.run) << c.prefix;

  // The second argument is the count a new entry starts with, the third what a known entry gains.
  // The first call enters "banana" with 0 and the second adds 1; "Zoo" is new and starts at 1.
  list.Count("banana", 0, 1);
  list.Count("banana", 0, 1);
  list.Count("Zoo", 1, 1);
  EXPECT_EQ(list.CountOf("banana"), 1u);
  EXPECT_EQ(list.CountOf("Zoo"), 1u);
  // "Zoo" comes after "zebra" because o follows e. A plain byte comparison would have put the
  // capital Z before every lower-case entry.
  EXPECT_EQ(Texts(list.Entries()).back(), "Zoo");
}

TEST(WordCompletionCache, TheListsRoundTripThroughTheFile) {
  // Both lists are already in the order the cache must return. The entries cover a blank inside a
  // word, a count of 0, a byte above 0x7F and a count too large for 16 bits.
  const std::vector<TCountedWord> dictionary{{"apple", 3}, {"banana split", 0}, {"caf\xe9", 70000}};
  const std::vector<TCountedWord> typed{{"Dear Sir", 2}, {"the apple", 1}};
  const std::optional<std::string> file = WriteWordCompletionCache(dictionary, typed);
  ASSERT_TRUE(file);
  EXPECT_EQ(platform::ReadU32LE(reinterpret_cast<const uint8_t*>(file->data())), kWordCompletionCacheMagic);
  // 5 + 2 for "apple" and its line end, 12 + 2 for "banana split", 4 for the last word, which has
  // no line end, and 1 for the closing 0 byte make 26.
  EXPECT_EQ(platform::ReadU32LE(reinterpret_cast<const uint8_t*>(file->data()) + 4), 26u) << "the words, CR LF, a 0 byte";
  // Three counts of 4 bytes each.
  EXPECT_EQ(platform::ReadU32LE(reinterpret_cast<const uint8_t*>(file->data()) + 8), 12u);
  const std::optional<TWordCompletionCacheLists> read = ReadWordCompletionCache(Bytes(*file));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->dictionaryWords, dictionary);
  EXPECT_EQ(read->typedWords, typed);
}

TEST(WordCompletionCache, DamagedFilesAreRefusedWhole) {
  // The explicit lengths keep the 0 byte, at which a plain literal would end. The parts take 9, 8,
  // 4 and 4 bytes, 25 together, in the order of the sizes in the header.
  const std::string goodBody = std::string("one\r\ntwo\0", 9) + Counts({1, 2}) + std::string("x y\0", 4) + Counts({5});
  const std::string good = CacheFile(9, 8, 4, 4, goodBody);
  // The undamaged file has to be accepted first; otherwise the refusals below would prove nothing
  // about the faults.
  ASSERT_TRUE(ReadWordCompletionCache(Bytes(good)));
  // Where a part is made longer or shorter, its size in the header is changed with it, so that
  // only the named fault is left to find. The odd count array, for example, drops byte 16 of the
  // body and declares 7 bytes. In the last case a 32-bit sum of the sizes would wrap to 15, less
  // than the 25 bytes present.
  const struct {
    const char* fault;
    std::string file;
  } cases[] = {
      {"a foreign magic", CacheFile(9, 8, 4, 4, goodBody, 0x12345678)},
      {"only the header", good.substr(0, kWordCompletionHeaderSize)},
      {"a stream cut short", good.substr(0, good.size() - 6)},
      {"more counts than lines", CacheFile(9, 12, 4, 4, std::string("one\r\ntwo\0", 9) + Counts({1, 2, 3}) +
                                                           std::string("x y\0", 4) + Counts({5}))},
      {"fewer counts than lines", CacheFile(9, 4, 4, 4, std::string("one\r\ntwo\0", 9) + Counts({1}) +
                                                           std::string("x y\0", 4) + Counts({5}))},
      {"a count array of odd size", CacheFile(9, 7, 4, 4, goodBody.substr(0, 16) + goodBody.substr(17))},
      {"a text without its 0 byte", CacheFile(8, 8, 4, 4, std::string("one\r\ntwo", 8) + Counts({1, 2}) +
                                                             std::string("x y\0", 4) + Counts({5}))},
      {"sizes past what the stream holds", CacheFile(9, 8, 4, 400, goodBody)},
      {"a stream longer than the sizes", CacheFile(9, 8, 4, 4, goodBody + "extra")},
      {"a size past the cap", CacheFile(kMaxWordCompletionPartBytes + 1, 8, 4, 4, goodBody)},
      {"sizes that wrap around", CacheFile(0xFFFFFFFF, 8, 4, 4, goodBody)},
  };
  for (const auto& c : cases) EXPECT_FALSE(ReadWordCompletionCache(Bytes(c.file))) << c.fault;
}

TEST(WordCompletionLists, TheLoaderThreadFillsTheListsAndEveryUseWaitsForIt) {
  const std::filesystem::path folder = MakeFolder("completion-loader");
  std::vector<TCountedWord> dictionary;
  // Starting at 100000 gives every number six digits, so the order of creation is also the sorted
  // order and the lists can be compared directly. The rising counts would show a count attached to
  // the wrong word.
  for (int i = 0; i < 20000; ++i) dictionary.push_back({"word" + std::to_string(100000 + i), static_cast<uint32_t>(i)});
  WriteFile(folder / "us.cache", *WriteWordCompletionCache(dictionary, {{"a word", 4}}));
  TWordCompletionLists lists;
  lists.StartLoad(folder / "us.cache", kEnglishUs);
  // No sleep or polling is needed, because the access itself blocks until the loader is done. That
  // is also why LoadFinished may be expected to be true right after it.
  EXPECT_EQ(lists.DictionaryWords().Entries(), dictionary);
  EXPECT_TRUE(lists.LoadFinished());
  EXPECT_EQ(lists.TypedWords().CountOf("a word"), 4u);
}

TEST(WordCompletionLists, ForeignShortOrDamagedCachesGiveEmptyLists) {
  const std::filesystem::path folder = MakeFolder("completion-bad");
  // The first 20 bytes of this file are its header. Cutting at 12 leaves less than a header, while
  // the damaged case keeps a valid header and replaces only the compressed stream, at the same
  // length.
  const std::string good = *WriteWordCompletionCache({{"apple", 1}}, {{"an apple", 1}});
  const struct {
    const char* fault;
    std::string bytes;
  } cases[] = {
      {"a foreign file", "Not a cache at all, but long enough to pass the header size"},
      {"a short file", good.substr(0, 12)},
      {"a damaged stream", good.substr(0, 20) + std::string(good.size() - 20, 'x')},
  };
  for (const auto& c : cases) {
    WriteFile(folder / "us.cache", c.bytes);
    // Declared inside the loop, so the loader of one case is joined before the next case
    // overwrites the file it reads.
    TWordCompletionLists lists;
    lists.StartLoad(folder / "us.cache", kEnglishUs);
    EXPECT_TRUE(lists.DictionaryWords().Empty()) << c.fault;
    EXPECT_TRUE(lists.TypedWords().Empty()) << c.fault;
  }
  TWordCompletionLists missing;
  missing.StartLoad(folder / "missing.cache", kEnglishUs);
  // Asked before any access could have waited, so a file that does not exist has to be settled
  // within StartLoad itself.
  EXPECT_TRUE(missing.LoadFinished());
  EXPECT_TRUE(missing.DictionaryWords().Empty());
}

TEST(WordCompletionLists, ClosingWhileTheLoaderRunsWaitsForIt) {
  const std::filesystem::path folder = MakeFolder("completion-exit");
  std::vector<TCountedWord> dictionary;
  // The many entries are there to give the loader enough work to be likely still running when the
  // lists go. Nothing is asserted; a crash or a hang would be the failure.
  for (int i = 0; i < 30000; ++i) dictionary.push_back({"entry" + std::to_string(1000000 + i), 1});
  WriteFile(folder / "us.cache", *WriteWordCompletionCache(dictionary, {{"an entry", 1}}));
  for (int i = 0; i < 3; ++i) {
    // Destroyed at once: the destructor joins the loader, which must not outlive its lists.
    TWordCompletionLists lists;
    lists.StartLoad(folder / "us.cache", kEnglishUs);
  }
}

TEST(WordCompletionLists, ASpellCheckerLoadsItsCacheAndSavesItWithItsSettings) {
  const std::filesystem::path folder = MakeFolder("completion-checker");
  const std::filesystem::path settings = WriteChecker(folder);
  WriteFile(folder / "us.cache", *WriteWordCompletionCache({{"apple", 5}}, {{"an apple", 2}}));
  {
    // The pool is declared before the checker that refers to it, so it is destroyed after it.
    TLexiconPool pool;
    TSpellchecker checker(settings, pool);
    checker.LoadSettings();
    EXPECT_EQ(checker.WordCompletion().DictionaryWords().CountOf("apple"), 5u);
    // A known word gains one, so "apple" goes from 5 to 6. "banana" is new and enters with 0, and
    // the typed phrase goes from 2 to 3.
    checker.CountDictionaryWord("apple");
    checker.CountDictionaryWord("ox");  // too short to complete
    checker.CountDictionaryWord("banana");
    checker.CountTypedPhrase("an apple");
    EXPECT_TRUE(checker.Changed());
    ASSERT_TRUE(checker.SaveSettings());
  }
  // Read from the disk again, so that only what the save really wrote can satisfy the comparisons.
  const std::optional<TWordCompletionCacheLists> saved =
      ReadWordCompletionCache(platform::ReadWholeFile(folder / "us.cache"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->dictionaryWords, (std::vector<TCountedWord>{{"apple", 6}, {"banana", 0}}));
  EXPECT_EQ(saved->typedWords, (std::vector<TCountedWord>{{"an apple", 3}}));
}

TEST(WordCompletionLists, AForeignCacheIsRewrittenAtTheNextSave) {
  const std::filesystem::path folder = MakeFolder("completion-foreign");
  const std::filesystem::path settings = WriteChecker(folder);
  WriteFile(folder / "us.cache", "Some other program's file that happens to have this name");
  {
    TLexiconPool pool;
    TSpellchecker checker(settings, pool);
    checker.LoadSettings();
    // The unreadable cache leaves empty lists and does not stop the checker from loading; the
    // words counted next give it something to save over that file.
    EXPECT_TRUE(checker.WordCompletion().DictionaryWords().Empty());
    checker.CountDictionaryWord("apple");
    checker.CountTypedPhrase("an apple");
  }  // the checker saves when it goes
  const std::optional<TWordCompletionCacheLists> saved =
      ReadWordCompletionCache(platform::ReadWholeFile(folder / "us.cache"));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->dictionaryWords, (std::vector<TCountedWord>{{"apple", 0}}));
}

}  // namespace
