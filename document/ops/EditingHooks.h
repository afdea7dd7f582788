#pragma once
// What insertion, deletion and typing need of operations and settings built elsewhere (styles,
// lists, table repair, section formats, the insert mode, AutoCorrect options). Their
// owners install the hooks; until then the defaults change nothing and answer neutrally.

#include <cstdint>
#include <string>

#include "document/model/TextRange.h"

class TDoc;

// The AutoCorrect options of a language that smart spaces and quote classes read.
struct TSmartSpaceOptions {
  std::u16string opening;  // SL: characters before which a word starts (no space after them)
  std::u16string closing;  // SR: characters after which a word ends (no space before them)
  uint8_t quoteStyle = 0;  // 0..3
  uint32_t flags2 = 0x1F;  // bit 1: two spaces stay after a sentence end
};

class TEditingHooks {
 public:
  virtual ~TEditingHooks() = default;
  // The repair pass over the table that holds the paragraph.
  virtual void FixUpTable(TDoc& /*doc*/, int32_t /*par*/) {}
  // Applies the style to the paragraphs of the selection or the caret's.
  virtual void ApplyStyle(TDoc& /*doc*/, int32_t /*style*/) {}
  // Resets the format of the paragraphs of the range to their styles' formats.
  virtual void ResetParagraphsToStyle(TDoc& /*doc*/, const TTextRange& /*range*/) {}
  // Takes the paragraphs of the selection or the caret's out of their list.
  virtual void RemoveListFromSelection(TDoc& /*doc*/) {}
  // Gives the whole main text the first section's format and page settings.
  virtual void ApplyFirstSectionToMainText(TDoc& /*doc*/) {}
  // The program-wide insert mode is overtype.
  virtual bool OvertypeMode() const { return false; }
  // The AutoCorrect options of the language (language id).
  virtual TSmartSpaceOptions SmartSpaceOptions(int32_t language) const;
};

TEditingHooks& EditingHooks();
// Installs the hooks (null: the defaults again) and returns the previous ones.
TEditingHooks* SetEditingHooks(TEditingHooks* hooks);

// The built-in SL and SR sets (of every language but French).
const std::u16string& DefaultOpeningSet();
const std::u16string& DefaultClosingSet();
