#pragma once
// One word list that a spell checker consults: a fixed lexicon decoded from a compressed,
// front-coded ".zlx" file into one packed block with an index, or a text lexicon (".tlx" user
// dictionaries and the spell checker's internal lists) held as a sorted list. Words are 8-bit
// text in the code page of the lexicon's language and compare without regard to case.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class TLanguageCodePage;

enum class TLexiconKind : uint8_t { Fixed = 0, Text = 1 };

// A lexicon file that cannot be read: damaged, truncated, or neither a word list nor text.
class ELexiconDamaged : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Indices [first, last) of the entries equal to a word but for case.
struct TLexiconRange {
  size_t first = 0;
  size_t last = 0;
  bool empty() const { return first == last; }
};

class TSpellcheckLexicon {
 public:
  static constexpr uint32_t kFixedMagic = 0xBFE54C02;
  static constexpr size_t kFixedHeaderSize = 24;
  static constexpr uint32_t kNoWord = 0x80000000;

  // True when the bytes start like a ".zlx" file; anything else is read as text.
  static bool IsFixedImage(std::span<const uint8_t> bytes);
  // Decodes a ".zlx" image. Throws ELexiconDamaged.
  static std::unique_ptr<TSpellcheckLexicon> ReadFixed(std::span<const uint8_t> bytes, std::filesystem::path path);
  // Reads a ".tlx" file: UTF-8 after a byte-order mark, else the language's code page; empty
  // lines and those starting with "#" or ";" are dropped (and the lexicon marked changed).
  // Throws ELexiconDamaged for bytes that are no text.
  static std::unique_ptr<TSpellcheckLexicon> ReadText(std::span<const uint8_t> bytes, int languageId,
                                                      std::filesystem::path path);
  // An empty text lexicon; without a path it is an internal list that is never saved.
  static std::unique_ptr<TSpellcheckLexicon> MakeText(int languageId, std::filesystem::path path = {});

  TLexiconKind Kind() const { return m_kind; }
  const std::filesystem::path& Path() const { return m_path; }
  int LanguageId() const { return m_languageId; }
  const TLanguageCodePage& CodePage() const { return *m_codePage; }
  bool Changed() const { return m_changed; }
  int& References() { return m_references; }

  // Entries: the words of a text lexicon, the packed entries of a fixed one.
  size_t WordCount() const;
  // The entry's word (its first part).
  std::string_view Word(size_t index) const;
  // The replacements stored with a known misspelling (a fixed entry carrying tab-separated parts).
  bool HasReplacements(size_t index) const;
  std::vector<std::string_view> Replacements(size_t index) const;
  // The entries that equal the word but for case, in sorted order.
  TLexiconRange Find(std::string_view word) const;
  // Every byte value from 32 up that occurs in a fixed lexicon's words, in increasing order.
  const std::string& Characters() const { return m_characters; }

  // Text lexicons: adds a word in its sorted place (false when it is there in this spelling).
  bool AddWord(std::string_view word);
  bool RemoveWord(std::string_view word);

  // The ".tlx" bytes: the words joined with CR LF in UTF-8, with a byte-order mark only when a
  // character above 127 occurs.
  std::string TextFileBytes() const;
  // Writes a changed text lexicon that has a file beside it and renames it over the file, so a
  // failed write keeps the old file; true when nothing needed writing or the write succeeded.
  // A failure leaves the lexicon changed.
  [[nodiscard]] bool Save();

 private:
  TSpellcheckLexicon(TLexiconKind kind, int languageId, std::filesystem::path path);
  void DecodeWords(std::span<const uint8_t> stream, uint32_t wordCount, uint32_t blockSize);
  void IndexFirstBytes();
  size_t EntryEnd(size_t index) const;

  TLexiconKind m_kind;
  std::filesystem::path m_path;
  int m_languageId;
  const TLanguageCodePage* m_codePage;
  bool m_changed = false;
  int m_references = 0;
  // Fixed: every entry followed by a 0 byte, replacement parts 0-separated after the word.
  std::string m_block;
  std::vector<uint32_t> m_index;  // start of each entry, and the end of the block last
  uint32_t m_firstIndex[256];
  uint32_t m_lastIndex[256];
  std::string m_characters;
  // Text: sorted without regard to case.
  std::vector<std::string> m_words;
};
