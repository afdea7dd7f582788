#pragma once
// The undoable steps that change paragraph formats, character formats and a section's header
// and footer links, and the methods that record them over ranges of text. The formatting
// commands build on these; insertion and deletion call them directly inside their operations.

#include <cstdint>
#include <memory>
#include <vector>

#include "base/FormatProps.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Section.h"
#include "document/model/TextRange.h"
#include "document/ops/SubOperation.h"

class TDoc;

// Recorded paragraph attributes: each run writes the stored values into the paragraphs and
// keeps the values it replaced.
class TFormatParsOperation : public TSubOperation {
 public:
  using TSubOperation::TSubOperation;
  // Records that attribute n of the paragraph takes the value on the first run.
  void AddChange(int32_t par, int n, int32_t value);
  bool IsEmpty() const { return m_changes.empty(); }
  void Undo() override;

 private:
  struct TChange {
    int32_t par = 0;
    int attribute = 0;
    int32_t value = 0;
  };
  std::vector<TChange> m_changes;
};

// Character-property tokens over a range: the first run puts the changed slots over the range
// and keeps the tokens it removed, undo puts those back.
class TFormatFontOperation : public TSubOperation {
 public:
  // props: the slots to apply; kUnsetProp leaves a slot alone.
  TFormatFontOperation(TDoc& doc, const TTextRange& range, const TCharProps& props);
  void Redo() override;
  void Undo() override;

 private:
  struct TRemovedToken {
    int32_t par = 0;
    int32_t character = 0;  // the token stood just before it
    uint8_t slot = 0;
    int32_t value = 0;
  };
  bool IsChanged(int slot) const { return m_newProps[slot] != kUnsetProp; }
  // Characters from .. to of the paragraph that the range covers; false when none.
  bool ParSpan(int32_t par, int32_t& from, int32_t& to) const;
  void PrepareParagraphs();
  void ApplyToPar(int32_t par, int32_t from, int32_t to);
  void InsertEndProps();

  int32_t m_startPar;
  int32_t m_startChar;
  int32_t m_endPar;
  int32_t m_endChar;
  TCharProps m_newProps;
  TCharProps m_endProps{};
  std::vector<TRemovedToken> m_runs;
};

// A section's header and footer links, exchanged with the stored ones on every run.
class TChangeSectHeadersOperation : public TSubOperation {
 public:
  TChangeSectHeadersOperation(TDoc& doc, TSection& section, const THeaderLinks& links);
  void Undo() override;

 private:
  TSection& m_section;
  THeaderLinks m_links;
};

// The ranges a formatting method works on: the range when given, else a normalised copy of the
// fragments (one empty range when neither is given).
TFragmentPtr FormatWorkingCopy(const TCompoundFragment* fragments, const TTextRange* range);

// Sets the attributes of the format that are set on the paragraphs of every range (the range
// when given, else the normalised fragments): indents keep the paragraph's leftmost edge when
// only one is given, a row-end paragraph takes the default format in its table. One
// TFormatParsOperation per range that changes anything. Post-actions: selection and caret.
void FormatParagraphs(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range, const TParFormat& format);

// The conflicting slots a positive slot clears (strike and double strike, small and all caps,
// shadow or outline against emboss and engrave); of two, the higher-numbered slot wins. A
// highlight of "any" counts as not given.
void ResolveExclusiveCharProps(TCharProps& props);
// Applies the given slots over a non-empty range as one TFormatFontOperation after resolving
// exclusive slots; false when no slot is given or the range is empty.
bool FormatCharacterRange(TDoc& doc, const TTextRange& range, const TCharProps& props);

// Gives the section these six header and footer links as an undoable step.
void SetSectionHeaders(TDoc& doc, TSection& section, const THeaderLinks& links);
