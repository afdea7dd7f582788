#pragma once
// Why a command is disabled (texts of the command state).

#include <cstdint>

enum class TWhyDisabled : uint8_t {
  None = 0,
  DocumentSaved = 1,
  NothingToSave = 2,
  NothingSelected = 7,
  OnlyRowEnds = 8,
  SelectionHasTables = 13,
  ZoridaVuro = 17,
  FormatBrushOn = 21,
  HeaderFooterEdited = 22,
  NotesSelected = 23,
  PrintPreviewOn = 24,
  NotMultipleCells = 45,
  CannotMerge = 46,
  NotDistributable = 50,
  NoClipChosen = 72,
  DocumentIsNew = 73,
  NoMisspeltWord = 75,
  DifferentLanguages = 76,
  ObjectsSelected = 104,
  NoLetterForDropCap = 107,
  NoDeletableDocuments = 109,
  // What the command opens or does is not part of this version yet.
  NotBuilt = 110,
};
