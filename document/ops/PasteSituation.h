#pragma once
// The describe phase of a paste: the facts of the destination and the loaded content that the
// choice of paste command looks at, and that choice. Neither changes the document.

#include <cstdint>

#include "document/ops/Paste.h"

class TDoc;
struct TLoadedContent;

// What the choice of paste command looks at.
struct TPasteSituation {
  TPasteKind kind = TPasteKind::Clipboard;
  uint8_t flags = 0;
  int32_t command = kCmdPaste;
  bool plainText = false;
  bool onlyFloatingShapes = false;
  uint16_t programWord = 0;
  bool editingHeaderFooter = false;
  bool structureLocked = false;  // no selection dropping or table repair
  bool hasSelection = false;
  bool caretInTable = false;
  bool caretRowIsFirst = false;
  bool caretParIsRowEnd = false;
  uint8_t contentTableType = 255;  // 0 text in a table, 1 columns, 2 rows, 3 the table, 255 none
  bool contentIsOneTable = false;
  bool selectionInTable = false;
  int32_t rangeCount = 0;
  uint8_t selectionTableType = 0;
  bool rangeEndsAtRowEnd = false;
  bool selectsCells = false;
  bool firstAndLastInOneCell = false;
};

struct TPasteDecision {
  int32_t command = kCmdPaste;
  bool repairTable = false;
};

TPasteDecision ChoosePasteCommand(const TPasteSituation& situation);

// The situation of pasting content into doc at its caret and selection; programWord is the
// clipboard's program word (0 for other sources). Only reads (a table's pagination may be
// brought up to date).
TPasteSituation DescribePaste(TDoc& doc, const TPasteData& data, const TLoadedContent& content,
                              uint16_t programWord);
