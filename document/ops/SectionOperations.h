#pragma once
// Section and document-property operations: section formats merged into the touched sections,
// break kinds, note options and separators, document properties, and the compound job of the
// section dialogs that applies page settings, section formats or note options to a chosen part
// of the document, inserting section breaks where that part needs them.

#include <cstdint>
#include <vector>

#include "base/FormatProps.h"
#include "document/model/DocProps.h"
#include "document/model/Section.h"
#include "document/model/SectionQueries.h"
#include "document/model/TextRange.h"
#include "document/ops/SubOperation.h"

class TDoc;

// Exchanges the format, or only the page numbering, of each listed section with the stored one.
class TFormatSectOperation : public TSubOperation {
 public:
  TFormatSectOperation(TDoc& doc, std::vector<TSection*> sections, std::vector<TSectionFormat> formats);
  TFormatSectOperation(TDoc& doc, std::vector<TSection*> sections, std::vector<TPageNumberSettings> pageNumbers);
  void Undo() override;

 private:
  std::vector<TSection*> m_sections;
  std::vector<TSectionFormat> m_formats;
  std::vector<TPageNumberSettings> m_pageNumbers;
};

// Exchanges the break kind of the section whose break ends paragraph par.
class TChangeSectBreakOperation : public TSubOperation {
 public:
  TChangeSectBreakOperation(TDoc& doc, int32_t par, TSectionBreak kind);
  void Undo() override;

 private:
  int32_t m_par;
  TSectionBreak m_kind;
};

// Exchanges the note options of the sections over firstPar..lastPar (one record pair each) and
// the two note-reference formats; changed tells whether the last run exchanged anything.
class TFormatNotesOperation : public TSubOperation {
 public:
  TFormatNotesOperation(TDoc& doc, int32_t firstPar, int32_t lastPar, std::vector<TNoteOptions> footnotes,
                        std::vector<TNoteOptions> endnotes, const TCharProps& footnoteRefFormat,
                        const TCharProps& endnoteRefFormat);
  void Undo() override;
  bool changed = false;

 private:
  int32_t m_firstPar;
  int32_t m_lastPar;
  std::vector<TNoteOptions> m_footnotes;
  std::vector<TNoteOptions> m_endnotes;
  TCharProps m_footnoteRefFormat;
  TCharProps m_endnoteRefFormat;
};

class TNoteSeparatorOperation : public TSubOperation {
 public:
  TNoteSeparatorOperation(TDoc& doc, uint8_t separators) : TSubOperation(doc), m_separators(separators) {}
  void Undo() override;

 private:
  uint8_t m_separators;
};

// Exchanges the user's document properties; the automatic part stays.
class TChangeDocPropsOperation : public TSubOperation {
 public:
  TChangeDocPropsOperation(TDoc& doc, const TDocProps& props) : TSubOperation(doc), m_props(props) {}
  void Undo() override;

 private:
  TDocProps m_props;
};

// Markers of a section format handed to FormatSections: count kUnsetProp keeps the columns,
// equalWidth and lineBetween kUnsetByte keep those flags, equalWidth kEqualWidthIfEqual keeps
// equal columns equal and makes others explicit, break kind kKeepBreak keeps the break.
constexpr uint8_t kEqualWidthIfEqual = 0xFF;
constexpr uint8_t kKeepBreak = 0xFF;

// Gives every section the range touches the format merged from the given one.
void FormatSections(TDoc& doc, const TTextRange& range, const TSectionFormat& format);
// After a deletion merged the first section into those after it: the whole main text takes the
// format and page settings that section had.
void ApplyFirstSectionToMainText(TDoc& doc, const TSectionFormat& format, const TPageSettings& settings);
// Gives the sections the selection touches (the caret's section without one) the page numbering.
void SetPageNumbers(TDoc& doc, const TPageNumberSettings& settings);
// Gives the break that ends the paragraph that kind; nothing when it has it already.
void ChangeSectionBreak(TDoc& doc, int32_t par, TSectionBreak kind);
// Note options of the sections over firstPar..lastPar and the two note-mark formats; false
// when nothing changed.
bool FormatNotes(TDoc& doc, int32_t firstPar, int32_t lastPar, const TNoteOptions& footnotes,
                 const TNoteOptions& endnotes, const TCharProps& footnoteRefFormat, const TCharProps& endnoteRefFormat);
void SetNoteSeparator(TDoc& doc, uint8_t separators);
// Joins two neighbouring sections: the first takes the second's formatting and links, and the
// break between them goes.
void RemoveSectionBreak(TDoc& doc, TSection& first, TSection& second);
void ChangeDocProps(TDoc& doc, const TDocProps& props);

// What ApplySectionFormatting applies.
enum class TSectionSettingsKind : uint8_t { PageSettings = 0, SectionFormat = 1, NoteOptions = 2 };
// Note options as the notes dialog hands them over.
struct TNoteSettings {
  TNoteOptions footnotes;
  TNoteOptions endnotes;
  TCharProps footnoteRefFormat{};
  TCharProps endnoteRefFormat{};
};
// The section dialogs' job: applies the settings of the kind to the scope (or to the range when
// given) as one operation; true when anything changed.
bool ApplySectionFormatting(TDoc& doc, TApplyTo scope, const TTextRange* range, const TNoteSettings* notes,
                            const TSectionFormat* format, const TPageSettings* settings, TSectionSettingsKind kind);
// Change Page Orientation: the pages of the first page-settings scope the selection offers (as
// the Page Settings dialog offers them) turn to the orientation opposite to the caret's (one undo
// step); true when anything changed.
bool TogglePageOrientation(TDoc& doc);
// Puts a continuous section break at the position (a paragraph end: the next paragraph's start);
// false when the position is the start of its section already.
bool InsertSectionBreakAt(TDoc& doc, TTextPos at);

// Installs the methods of the section, note-separator and document-property kinds.
void InstallSectionOperationMethods();
