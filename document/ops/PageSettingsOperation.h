#pragma once
// Page settings of sections as one undoable step, and the page-settings command that merges
// the given fields into each touched section's settings.

#include <vector>

#include "document/model/SectionQueries.h"

#include "document/model/Section.h"
#include "document/ops/SubOperation.h"

struct TTextRange;

// Each listed section's page settings, exchanged with the stored ones on every run. Mirror
// margins and facing pages hold for the whole document: every section takes those of the
// first listed one.
class TChangePageParamsOperation : public TSubOperation {
 public:
  TChangePageParamsOperation(TDoc& doc, std::vector<TSection*> sections, std::vector<TPageSettings> settings);
  void Undo() override;

 private:
  std::vector<TSection*> m_sections;
  std::vector<TPageSettings> m_settings;
};

// The given fields over the current settings (unset fields: 0x80000000, 0x80 for bytes): margins
// leave 180 twips of text, header and footer distances at most 40 % of the height, and a page
// turned by its orientation alone gets width and height exchanged.
TPageSettings MergePageSettings(const TPageSettings& current, const TPageSettings& given);

// Each listed section's line numbering, exchanged with the stored one on every run.
class TChangeLineNumberingOperation : public TSubOperation {
 public:
  TChangeLineNumberingOperation(TDoc& doc, std::vector<TSection*> sections, std::vector<TLineNumbering> numbering);
  void Undo() override;

 private:
  std::vector<TSection*> m_sections;
  std::vector<TLineNumbering> m_numbering;
};

// The given line-numbering fields over the current ones (unset: 0x80000000, 0x80 for the restart).
TLineNumbering MergeLineNumbering(const TLineNumbering& current, const TLineNumbering& given);

// The page-settings dialog's job: the settings and the line numbering applied to the scope as
// one operation, as ApplySectionFormatting does; true when anything changed.
bool ApplyPageSettings(TDoc& doc, TApplyTo scope, const TPageSettings& settings, const TLineNumbering& lineNumbering);

// Gives the sections the range touches the merged settings / the merged line numbering.
void ChangePageSettings(TDoc& doc, const TPageSettings& given, const TTextRange& range);
void ChangeLineNumbering(TDoc& doc, const TLineNumbering& given, const TTextRange& range);
