#pragma once
// What a document keeps of its spell checking: the background pass (its state, where it goes on
// and what it found so far) and the word being typed that is not judged until the user leaves it.

#include <cstdint>

#include "document/model/TextRange.h"

// The background state the status bar's icon shows.
enum class TSpellState : uint8_t {
  Off = 0,         // automatic checking switched off
  NotStarted = 1,  // no marks are painted until the first restart
  Clean = 2,
  Unchecked = 3,  // words of no language or of a language without spell checker
  Misspelt = 4,
  Running = 5,
};

struct TDocSpellState {
  TSpellState state = TSpellState::NotStarted;
  TTextPos position;  // where the background pass goes on
  bool hasMisspellings = false;
  bool hasUnchecked = false;
  // The word being typed; not reported until the caret leaves it or typing pauses.
  bool wordInProgress = false;
  TTextSpan pendingWord;
  uint32_t lastTypingTick = 0;
  bool typingCheck = false;  // the word just left is being checked
  bool marksNeedRepaint = false;
  // The check for text marked with a language it is not written in: asked at most once per
  // document, due after a complete pass, and its paragraph cursor (kOpenCheckersFirst until the
  // spell checkers are open; negative once every paragraph is counted).
  bool wrongLanguageAsked = false;
  bool wrongLanguageDue = false;
  int32_t wrongLanguageCursor = 0;
};

constexpr int32_t kOpenCheckersFirst = 0x7FFFFFFF;
