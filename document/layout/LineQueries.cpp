/*
 * Answers questions about one laid-out line from its character span, its content span and its
 * paragraph's line list. The tests on closing characters go through LineChar, which gives 0
 * outside the line, so empty and one-character lines need no checks of their own. The row walks
 * expect Index to be the line's place in the list and the pieces of a row to be neighbours with
 * the same VisualLine. CollectLineNotes walks the stored content instead, because note references
 * are field tokens there.
 */
#include "document/layout/LineQueries.h"

#include <algorithm>
#include <vector>

#include "base/ContentToken.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Section.h"

namespace {

bool IsColumnOrPageBreak(char16_t c) { return c == scColumnBreak || c == scPageBreak; }

constexpr char16_t kSectionBreakCode = 3;

}  // namespace

int32_t GetParLineCount(const TPar& par) { return static_cast<int32_t>(const_cast<TPar&>(par).Lines().size()); }

bool IsFirstTextLine(const TLine& line) {
  if (!OnlyBreaksBefore(*line.Par, line.FirstChar)) return false;
  return !(line.CharCount == 1 && IsColumnOrPageBreak(LineChar(line, 0)));
}

bool LineShowsListLabel(const TLine& line) {
  const TPar* label = line.Par->ListLabel();
  return label && label->CharCount() > 0 && IsFirstTextLine(line) && !line.HasFlag(lfDropCap);
}

TLine& FirstPieceOfRow(TLine& line) {
  std::vector<TLine*>& lines = line.Par->Lines();
  TLine* first = &line;
  // The size test keeps an Index beyond the list from being read; the line itself is returned
  // then.
  for (int32_t i = line.Index - 1; i >= 0 && i < static_cast<int32_t>(lines.size()); --i) {
    if (lines[i]->VisualLine != line.VisualLine) break;
    first = lines[i];
  }
  return *first;
}

TLine& LastPieceOfRow(TLine& line) {
  std::vector<TLine*>& lines = line.Par->Lines();
  TLine* last = &line;
  for (int32_t i = line.Index + 1; i < static_cast<int32_t>(lines.size()); ++i) {
    if (lines[i]->VisualLine != line.VisualLine) break;
    last = lines[i];
  }
  return *last;
}

bool IsLastLineOfPar(const TLine& line) { return line.FirstChar + line.CharCount >= line.Par->CharCount(); }

char16_t LineChar(const TLine& line, int32_t k) {
  if (k < 0 || k >= line.CharCount) return 0;
  return GetParChar(*line.Par, line.FirstChar + k);
}

bool LineEndsWithBreak(const TLine& line) {
  const char16_t last = LineChar(line, line.CharCount - 1);
  // The character before the last is tested too, so a page break followed by one closing character
  // still counts.
  return last == scColumnBreak || last == scLineBreak || last == scPageBreak ||
         LineChar(line, line.CharCount - 2) == scPageBreak;
}

bool LineEndsWithPageOrColumnBreak(const TLine& line) {
  const char16_t last = LineChar(line, line.CharCount - 1);
  if (IsColumnOrPageBreak(last) || LineChar(line, line.CharCount - 2) == scPageBreak) return true;
  if (last != kSectionBreakCode) return false;
  const TSection* section = SectionHandles().Lookup(line.Par->GetSectionBreak());
  // A handle that finds no section counts as no break.
  return section && section->format.breakType != TSectionBreak::Continuous;
}

// A lone section break passes too when its section is not continuous.
bool IsLoneBreakLine(const TLine& line) { return line.CharCount == 1 && LineEndsWithPageOrColumnBreak(line); }

bool LineEndsWithSectionBreak(const TLine& line) { return LineChar(line, line.CharCount - 1) == kSectionBreakCode; }

bool IsLoneFitPictureLine(const TLine& line) {
  if (!line.HasFlag(lfFitPicture)) return false;
  TPar& par = *line.Par;
  const int32_t index = par.GetIndex();
  if (index < 0 || GetParProp(par.Format(), ppInTable) != 0) return false;
  TDoc& doc = par.Owner();
  return doc.StoryOfPar(index) == TStory::Main && doc.SectionOfPar(index).format.columnCount <= 1;
}

bool IsDirectWriteLine(const TLine& line) { return line.Par->Owner().View().UsesDirectWrite(); }

void CollectLineNotes(const TLine& line, TNoteKind noteKind, TFragmentPtr& fragment) {
  TPar& par = *line.Par;
  TDoc& doc = par.Owner();
  // The drop-cap line's references count with the line after it.
  const bool fromStart = line.Index == 1 && noteKind == TNoteKind::Footnote && !par.Lines().empty() &&
                         par.Lines().front()->HasFlag(lfDropCap);
  const int32_t first = fromStart ? 0 : line.ContentOffset;
  const int32_t end = std::min(line.ContentOffset + line.ContentLength, par.Content().Length());
  for (const TContentItem& item : TContentWalker(par.Content().Data() + first, end - first)) {
    // A reference belongs to the line that holds its field end, so a field spread over two lines
    // is not taken from the first.
    if (!item.isToken || item.token.tag != ttFieldEnd) continue;
    const TField* reference = FieldHandles().Lookup(static_cast<THandle>(item.token.value));
    if (!reference || reference->Kind() != TFieldKind::NoteReference || reference->noteKind != noteKind) continue;
    if (!reference->partner) continue;
    const TTextRange note = FieldRange(doc, *reference->partner);
    if (!fragment) fragment = NewCompoundFragment();
    if (fragment->IsEmpty()) {
      fragment->SetRange(note.start.paragraph, note.start.character, note.end.paragraph, note.end.character);
    } else if (note.start.paragraph == fragment->Current().end.paragraph + 1) {
      // A range ending in paragraph 4 and a note starting in paragraph 5 become one range; a note
      // starting elsewhere is inserted as a range of its own.
      fragment->Current().end = note.end;
    } else {
      fragment->InsertRange(fragment->GetCount(), note);
    }
  }
}
