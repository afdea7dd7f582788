#pragma once
// Section formatting as a whole (format block, page settings, header and footer links, page
// numbering and note options) taken over from another section, or exchanged between two.

#include "document/model/Section.h"
#include "document/ops/SubOperation.h"

// Everything a section's formatting holds.
struct TSectionFormatting {
  TSectionFormat format;
  TPageSettings pageSettings;
  uint8_t pageNumberFormat = 0;
  int32_t pageNumberStart = -1;
  TNoteOptions footnotes;
  TNoteOptions endnotes;
  THeaderLinks headers{};

  static TSectionFormatting Of(const TSection& section);
  void ApplyTo(TSection& section) const;
};

// A section takes over another section's whole formatting; each run exchanges the target's with
// the stored one.
class TAssignSectOperation : public TSubOperation {
 public:
  // target takes source's format on the first run.
  TAssignSectOperation(TDoc& doc, TSection& target, const TSection& source);
  void Undo() override;

 private:
  TSection& m_target;
  TSectionFormatting m_state;
};

// Two sections exchange their whole formatting; undo exchanges them back.
class TExchangeSectFormattingOperation : public TSubOperation {
 public:
  TExchangeSectFormattingOperation(TDoc& doc, TSection& sectionA, TSection& sectionB);
  void Undo() override;

 private:
  TSection& m_sectionA;
  TSection& m_sectionB;
};
