#pragma once
// TAssignSectOperation: a section takes over another section's whole format (format block, page
// settings, header and footer links, page numbering and note options); undo gives back its own.

#include "document/model/Section.h"
#include "document/ops/SubOperation.h"

class TAssignSectOperation : public TSubOperation {
 public:
  // target takes source's format on the first run.
  TAssignSectOperation(TDoc& doc, TSection& target, const TSection& source);
  void Undo() override;

 private:
  struct TSectionState {
    TSectionFormat format;
    TPageSettings pageSettings;
    uint8_t pageNumberFormat = 0;
    int32_t pageNumberStart = -1;
    TNoteOptions footnotes;
    TNoteOptions endnotes;
    THeaderLinks headers{};
  };
  static TSectionState StateOf(const TSection& section);
  static void Apply(const TSectionState& state, TSection& section);

  TSection& m_target;
  TSectionState m_state;
};
