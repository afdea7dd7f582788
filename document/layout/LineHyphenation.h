#pragma once
// What the line formatter asks when it hyphenates: the word and link queries of the text
// boundaries (served by them unless a test installs its own) and the hyphenation points of the
// proofing tools, which those install; without hyphenation points nothing is hyphenated.

#include <cstdint>
#include <string_view>
#include <vector>

#include "document/model/TextRange.h"

class TPar;

class TLineWordQueries {
 public:
  virtual ~TLineWordQueries();
  // The word that holds character index of the paragraph (empty: length 0 at index); with
  // apostrophesBreak, apostrophes count as non-word characters.
  virtual TTextSpan GetWordAt(const TPar& par, int32_t index, bool apostrophesBreak) = 0;
  // True when an Internet address or file name lies at the index.
  virtual bool HasLinkAt(const TPar& par, int32_t index) = 0;
};

class THyphenationData {
 public:
  virtual ~THyphenationData();
  // The language has hyphenation patterns or exceptions.
  virtual bool HasLanguageData(int32_t language) = 0;
  // The hyphenation points of a word: a point p breaks after the word's p-th character.
  virtual std::vector<int32_t> GetHyphenPositions(int32_t language, std::u16string_view word) = 0;
};

// Without the proofing tools no language has hyphenation points.
class TNullHyphenationData : public THyphenationData {
 public:
  bool HasLanguageData(int32_t /*language*/) override { return false; }
  std::vector<int32_t> GetHyphenPositions(int32_t /*language*/, std::u16string_view /*word*/) override { return {}; }
};

// A test seam whose default is the real behaviour (the text boundaries); it registers no hook.
// Null puts the text boundaries back.
void SetLineWordQueries(TLineWordQueries* queries);
// The installed queries, else the text boundaries'; never null.
TLineWordQueries* LineWordQueries();
// Null uninstalls.
void SetHyphenationData(THyphenationData* data);
// The installed data, else the null data; never null.
THyphenationData* HyphenationData();
