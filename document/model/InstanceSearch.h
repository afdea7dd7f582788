#pragma once
// The instance search: when a single word or phrase is selected, the other places where the same
// text occurs are collected during idle time; the user can select all of them at once or switch
// between them and the selection. Also the remembered start of a Find run.

#include <cstdint>
#include <string>

#include "document/model/CompoundFragment.h"
#include "document/model/TextRange.h"

class TDoc;

constexpr int32_t kInstanceSearchIdle = -1;
constexpr int32_t kInstanceSearchFinished = -2;
constexpr size_t kMaxInstanceText = 1024;
constexpr uint32_t kInstanceSliceMs = 100;
constexpr uint32_t kInstanceProgressMs = 301;

struct TInstanceSearchState {
  TInstanceSearchState();
  int32_t state = kInstanceSearchIdle;  // else the next paragraph to scan
  std::u16string text;
  TFragmentPtr found;
  uint32_t tick = 0;
  int32_t progressCounter = 0;   // advances every 301 ms while the search runs
  uint32_t progressTick = 0;
  TTextRange saved;       // the selection to switch back to; empty when none
  bool swappedHighlights = false;  // the selection and the instances exchanged their highlights
};

struct TFindStart {
  TTextRange range;
  bool stored = false;
};

// Starts collecting the places of the selected text when the option is on, one range within one
// paragraph of whole words and at most 1024 characters is selected, and it holds a letter or
// digit.
void StartInstanceSearch(TDoc& doc);
void StopInstanceSearch(TDoc& doc);
// The idle handling: scans paragraphs for up to 100 ms when the last slice is over 100 ms ago,
// and advances the progress counter every 301 ms. True when what the status bar shows of the
// search changed: it finished, or the counter moved.
bool RunInstanceSearchIdle(TDoc& doc);
bool InstanceSearchRunning(TDoc& doc);
// Finished with at least two places while exactly one range is selected (not in Print Preview).
bool CanToggleInstances(TDoc& doc);
// Selects every other place, or goes back to the selection saved before.
void ToggleInstanceSelection(TDoc& doc);
void SelectAllInstances(TDoc& doc);

// Remembers the caret as where Find started, unless a start is stored.
void MarkFindStart(TDoc& doc);
void ResetFindStart(TDoc& doc);
