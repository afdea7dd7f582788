#pragma once
// What insertion, deletion and typing need of operations and settings built elsewhere (styles,
// lists, table repair, section formats, the insert mode, AutoCorrect options). The program
// installs its implementation at start-up; TNullEditingHooks, the default until then and what
// unit tests derive from, changes nothing and answers neutrally.

#include <cstdint>
#include <string>

#include "document/model/TextRange.h"

class TDoc;
struct TPageSettings;
struct TSectionFormat;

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
  virtual void FixUpTable(TDoc& doc, int32_t par) = 0;
  // Applies the style, with its formats, to the caret's paragraph.
  virtual void ApplyStyle(TDoc& doc, int32_t style) = 0;
  // Resets the format of the paragraphs of the range to their styles' formats.
  virtual void ResetParagraphsToStyle(TDoc& doc, const TTextRange& range) = 0;
  // Takes the paragraphs of the selection or the caret's out of their list.
  virtual void RemoveListFromSelection(TDoc& doc) = 0;
  // Gives the whole main text the format and page settings the first section had before a
  // deletion merged it away.
  virtual void ApplyFirstSectionToMainText(TDoc& doc, const TSectionFormat& format, const TPageSettings& settings) = 0;
  // The program-wide insert mode is overtype.
  virtual bool OvertypeMode() const = 0;
  // The AutoCorrect options of the language (language id).
  virtual TSmartSpaceOptions SmartSpaceOptions(int32_t language) const = 0;
};

// Nothing changes, insert mode, the built-in character sets.
class TNullEditingHooks : public TEditingHooks {
 public:
  void FixUpTable(TDoc&, int32_t) override {}
  void ApplyStyle(TDoc&, int32_t) override {}
  void ResetParagraphsToStyle(TDoc&, const TTextRange&) override {}
  void RemoveListFromSelection(TDoc&) override {}
  void ApplyFirstSectionToMainText(TDoc&, const TSectionFormat&, const TPageSettings&) override {}
  bool OvertypeMode() const override { return false; }
  TSmartSpaceOptions SmartSpaceOptions(int32_t language) const override;
};

TEditingHooks& EditingHooks();
// Installs the hooks (null: the defaults again) and returns the previous ones.
TEditingHooks* SetEditingHooks(TEditingHooks* hooks);

// The built-in SL and SR sets (of every language but French).
const std::u16string& DefaultOpeningSet();
const std::u16string& DefaultClosingSet();
