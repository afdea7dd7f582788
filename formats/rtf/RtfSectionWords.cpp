/*
 * Applies section-level RTF words to the document's sections while the text is being read. The
 * sections are listed in reading order, starting with the one the document already has; a section
 * break appends a copy of the current section, and the words that follow change that copy.
 * HandleWord is the entry for words: it deals with page, break and page number words itself and
 * passes the rest to the note, column and line number handlers, returning false if none takes the
 * word. PutSectionsInOrder belongs after the last break, when the list is complete.
 */
#include "formats/rtf/RtfSectionWords.h"

#include <algorithm>

#include "base/ContentToken.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"

namespace {

constexpr int32_t kMaxColumns = 64;
constexpr int32_t kMaxNoteNumber = 16383;
constexpr int32_t kMaxLineNumberDistance = 31680;
constexpr int32_t kMaxLineNumberStep = 100;
constexpr int32_t kMaxFirstLineNumber = 32767;

// Footnote and endnote words share one set of codes, in both their plain and section spellings.
// The "nar" words have no case and get 0 from the default, as would an unrelated keyword, so
// callers must pass number format words only.
uint8_t NoteNumberFormat(int keyword) {
  switch (keyword) {
    case kwFtnnruc: case kwSftnnruc: case kwAftnnruc: case kwSaftnnruc: return 1;
    case kwFtnnrlc: case kwSftnnrlc: case kwAftnnrlc: case kwSaftnnrlc: return 2;
    case kwFtnnauc: case kwSftnnauc: case kwAftnnauc: case kwSaftnnauc: return 3;
    case kwFtnnalc: case kwSftnnalc: case kwAftnnalc: case kwSaftnnalc: return 4;
    case kwFtnnchi: case kwSftnnchi: case kwAftnnchi: case kwSaftnnchi: return 9;
    default: return 0;
  }
}

}  // namespace

TRtfSectionWords::TRtfSectionWords(TDocLoadContext& context) : m_context(context) {
  // Seeding the list with the existing section gives words read before the first break a section
  // to write to.
  m_sections.push_back(context.Doc.Sections().back());
  Current().pageSettings.endnotesNotHere = 1;
}

void TRtfSectionWords::BreakSection() {
  TSection& closing = Current();
  // The break token carries the handle of the section it ends, not of the one it opens.
  m_context.CurPar->AppendToken(ttSectionBreak, static_cast<int32_t>(closing.Handle()));
  auto* next = new TSection(m_context.Doc);
  // The new section starts with the settings of the closed one and keeps them unless a later word
  // or Sectd changes them.
  next->Assign(closing);
  m_context.Doc.AddSectionFront(next);
  m_sections.push_back(next);
  // Zero means that no column has been chosen yet, so a choice made in the closed section does not
  // carry over.
  m_column = 0;
}

// BreakSection adds new sections at the front of the document, so m_sections is the record of
// reading order. The leading :: is needed because this method hides the free function of the same
// name.
void TRtfSectionWords::PutSectionsInOrder() { ::PutSectionsInOrder(m_context, m_sections); }

void TRtfSectionWords::Sectd() {
  // The only section so far also holds the document-wide page and note settings read up to now,
  // and a reset would lose them.
  if (m_sections.size() < 2) return;
  TSection& section = Current();
  // These must be copies, not references, because SetDefaults overwrites the originals.
  const TPageSettings kept = section.pageSettings;
  const TNoteOptions footnotes = section.footnotes;
  const TNoteOptions endnotes = section.endnotes;
  section.SetDefaults();
  TPageSettings& page = section.pageSettings;
  page.mirrorMargins = kept.mirrorMargins;
  page.facingPages = kept.facingPages;
  section.footnotes = footnotes;
  section.endnotes = endnotes;
  // Page size and margins return to the first section's values, not to those inherited from the
  // section before.
  const TPageSettings& first = First().pageSettings;
  page.pageWidth = first.pageWidth;
  page.pageHeight = first.pageHeight;
  page.marginLeft = first.marginLeft;
  page.marginRight = first.marginRight;
  page.marginTop = first.marginTop;
  page.marginBottom = first.marginBottom;
}

bool TRtfSectionWords::HandleNoteWord(int keyword, int32_t n) {
  TNoteOptions& foot = Current().footnotes;
  TNoteOptions& end = Current().endnotes;
  switch (keyword) {
    case kwFtnbj: case kwSftnbj: foot.placement = 1; return true;
    case kwFtntj: case kwSftntj: foot.placement = 2; return true;
    case kwFtnnar: case kwFtnnruc: case kwFtnnrlc: case kwFtnnauc: case kwFtnnalc: case kwFtnnchi:
    case kwSftnnar: case kwSftnnruc: case kwSftnnrlc: case kwSftnnauc: case kwSftnnalc: case kwSftnnchi:
      foot.numberFormat = NoteNumberFormat(keyword);
      return true;
    case kwFtnstart: case kwSftnstart: foot.startNumber = std::clamp(n, 1, kMaxNoteNumber); return true;
    case kwFtnrstcont: case kwSftnrstcont: foot.restart = 0; return true;
    case kwFtnrestart: case kwSftnrestart: foot.restart = 1; return true;
    case kwFtnrstpg: case kwSftnrstpg: foot.restart = 2; return true;
    case kwAendnotes: end.placement = 0; return true;
    case kwAenddoc: end.placement = 3; return true;
    case kwAftnnar: case kwAftnnruc: case kwAftnnrlc: case kwAftnnauc: case kwAftnnalc: case kwAftnnchi:
    case kwSaftnnar: case kwSaftnnruc: case kwSaftnnrlc: case kwSaftnnauc: case kwSaftnnalc: case kwSaftnnchi:
      end.numberFormat = NoteNumberFormat(keyword);
      return true;
    case kwAftnstart: case kwSaftnstart: end.startNumber = std::clamp(n, 1, kMaxNoteNumber); return true;
    case kwAftnrstcont: case kwSaftnrstcont: end.restart = 0; return true;
    case kwAftnrestart: case kwSaftnrestart: end.restart = 1; return true;
    default: return false;
  }
}

bool TRtfSectionWords::HandleColumnWord(int keyword, int32_t n) {
  TSectionFormat& format = Current().format;
  // Finds the entry for the chosen column, growing the list as needed, and marks the widths as
  // unequal. With column 3 chosen and an empty list, the index is 2 and the list grows to three
  // entries. With none chosen, the first entry is used.
  const auto column = [&]() -> TColumnFormat& {
    const size_t index = static_cast<size_t>(std::max(m_column, 1) - 1);
    if (format.columns.size() <= index) format.columns.resize(index + 1);
    format.equalWidth = 0;
    return format.columns[index];
  };
  switch (keyword) {
    case kwCols: format.columnCount = std::clamp(n, 1, kMaxColumns); return true;
    case kwColsx: format.columnGap = n; return true;
    // The limit is the current column count, so kwCols has to come first: with a count of 2,
    // column 5 becomes 2.
    case kwColno: m_column = std::clamp(n, 1, format.columnCount); return true;
    case kwColw: column().width = n; return true;
    case kwColsr: column().spaceAfter = n; return true;
    case kwLinebetcol: format.lineBetween = 1; return true;
    default: return false;
  }
}

bool TRtfSectionWords::HandleLineNumberWord(int keyword, int32_t n) {
  TLineNumbering& numbering = Current().lineNumbering;
  switch (keyword) {
    // Values out of range are replaced by a fallback here, not clamped as note numbers are: a step
    // of 150 gives 0, not 100.
    case kwLinemod: numbering.countBy = n >= 0 && n <= kMaxLineNumberStep ? n : 0; return true;
    case kwLinex: numbering.distance = n >= 0 && n <= kMaxLineNumberDistance ? n : 0; return true;
    case kwLinestarts: numbering.start = n >= 1 && n <= kMaxFirstLineNumber ? n : 1; return true;
    case kwLinerestart: numbering.restart = 1; return true;
    case kwLineppage: numbering.restart = 0; return true;
    case kwLinecont: numbering.restart = 2; return true;
    default: return false;
  }
}

bool TRtfSectionWords::HandleWord(int keyword, const TRtfToken& token, bool inStory) {
  const int32_t n = RtfParamValue(token);
  TSection& section = Current();
  TPageSettings& page = section.pageSettings;
  // The break kind belongs to the section the break closes.
  TSection* previous = m_sections.size() >= 2 ? m_sections[m_sections.size() - 2] : nullptr;
  const auto setBreak = [previous](TSectionBreak kind) {
    // In the first section there is no previous one, so the word has no effect but still counts as
    // handled.
    if (previous != nullptr) previous->format.breakType = kind;
  };
  switch (keyword) {
    case kwSectd:
      // Inside a story the word is accepted without a reset, which would otherwise hit the current
      // section.
      if (!inStory) Sectd();
      return true;
    case kwPaperw: case kwPgwsxn: page.pageWidth = n; return true;
    case kwPaperh: case kwPghsxn: page.pageHeight = n; return true;
    case kwMargl: case kwMarglsxn: page.marginLeft = n; return true;
    case kwMargr: case kwMargrsxn: page.marginRight = n; return true;
    case kwMargt: case kwMargtsxn: page.marginTop = n; return true;
    case kwMargb: case kwMargbsxn: page.marginBottom = n; return true;
    case kwHeadery: page.headerDistance = n; return true;
    case kwFootery: page.footerDistance = n; return true;
    case kwLandscape: case kwLndscpsxn: page.orientation = 1; return true;
    case kwTitlepg: page.differentFirstPage = 1; return true;
    case kwEndnhere: page.endnotesNotHere = 0; return true;
    // This and the next word go to the first section wherever they are read; sections already
    // copied from it do not change.
    case kwMargmirror: First().pageSettings.mirrorMargins = 1; return true;
    case kwFacingp: First().pageSettings.facingPages = 1; return true;
    case kwSbknone: setBreak(TSectionBreak::Continuous); return true;
    case kwSbkpage: setBreak(TSectionBreak::NewPage); return true;
    case kwSbkeven: setBreak(TSectionBreak::EvenPage); return true;
    case kwSbkodd: setBreak(TSectionBreak::OddPage); return true;
    case kwPgnstarts: section.pageNumberStart = n; return true;
    case kwPgnrestart: section.pageNumberStart = 1; return true;
    case kwPgncont: section.pageNumberStart = -1; return true;
    case kwPgndec: section.pageNumberFormat = 0; return true;
    case kwPgnlcltr: section.pageNumberFormat = 1; return true;
    case kwPgnucltr: section.pageNumberFormat = 2; return true;
    case kwPgnlcrm: section.pageNumberFormat = 3; return true;
    case kwPgnucrm: section.pageNumberFormat = 4; return true;
    case kwSectfullsaved: section.completeFormat = true; return true;
    default: break;
  }
  return HandleNoteWord(keyword, n) || HandleColumnWord(keyword, n) || HandleLineNumberWord(keyword, n);
}
