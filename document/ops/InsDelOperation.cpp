/*
 * Inserts text or removes it, with one object that swaps direction after each run, so a further
 * Undo() reverses the last. While the text is out of the document it waits in m_text; an insertion
 * empties m_text and records where the text ends, and a removal fills it again from that range.
 * Edits without a paragraph break stay in one paragraph, others split, join, add or drop
 * paragraphs. The range marks found at an insertion point are remembered in m_boundaryMarks, so
 * that the next removal leaves them in place. Objects the text refers to enter and leave the
 * document with it if the operation holds them.
 */
#include "document/ops/InsDelOperation.h"

#include <algorithm>
#include <stdexcept>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/FormattedText.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/EditPositionRing.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/ProofingHooks.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"

namespace {

constexpr int32_t kBodyTextLevel = 9;
constexpr int32_t kLongContent = 256;  // bytes from which a split moves the block and copies the head

bool IsRangeMarkTag(uint8_t tag) { return tag == ttFieldStart || tag == ttFieldEnd; }

// The range mark at offset, if one starts there.
const TField* MarkAt(const TMemory& content, int32_t offset, bool& isMark) {
  // A mark whose handle resolves to nothing gives isMark true and a null result, so callers step
  // along a run by isMark and not by the pointer.
  isMark = false;
  if (offset + kTokenSize > content.Length() || !IsWellFormedToken(content.Data() + offset)) return nullptr;
  const TContentToken token = ReadContentToken(content.Data() + offset);
  if (!IsRangeMarkTag(token.tag)) return nullptr;
  isMark = true;
  return FieldHandles().Lookup(static_cast<THandle>(token.value));
}

// Gives the first offset at or after the given one where no range mark starts, which is the given
// offset itself if there is none.
int32_t SkipMarks(const TMemory& content, int32_t offset) {
  bool isMark = false;
  while (true) {
    MarkAt(content, offset, isMark);
    if (!isMark) return offset;
    offset += kTokenSize;
  }
}


int32_t CountChars(const uint8_t* data, int32_t length) {
  int32_t chars = 0;
  for (const TContentItem& item : TContentWalker(data, length)) {
    // Text is stored as two-byte units, so 6 bytes of text and one token that counts as a
    // character make 4; range marks and property tokens must not shift character positions.
    if (!item.isToken) chars += item.size / 2;
    else if (TokenCountsAsCharacter(item.token.tag)) ++chars;
  }
  return chars;
}

bool HoldsSpecialChar(const uint8_t* data, int32_t length, std::initializer_list<int32_t> codes) {
  for (const TContentItem& item : TContentWalker(data, length)) {
    if (item.isToken && item.token.tag == ttSpecialChar && std::find(codes.begin(), codes.end(), item.token.value) != codes.end())
      return true;
  }
  return false;
}

bool HoldsPageOrColumnBreak(const uint8_t* data, int32_t length) {
  return HoldsSpecialChar(data, length, {scColumnBreak, scPageBreak});
}

bool IsListPar(const TPar& par) { return GetParProp(par.Format(), ppList) != 0; }

bool IsHeadingPar(const TPar& par) { return GetParProp(par.Format(), ppOutlineLevel) != kBodyTextLevel; }

TFormattedText ParseOwnText(const TMemory& text) {
  TFormattedText parsed;
  if (ParseFormattedText(text, parsed) != TFormattedTextError::None)
    throw std::logic_error("formatted text of an insertion is not well formed");
  return parsed;
}

// Calls fn with every token of formatted text (paragraph ends and format records skipped).
template <typename TFn>
void ForEachToken(const TMemory& text, TFn fn) {
  const TFormattedText parsed = ParseOwnText(text);
  auto walk = [&](int32_t offset, int32_t length) {
    for (const TContentItem& item : TContentWalker(text.Data() + offset, length))
      if (item.isToken) fn(item.token);
  };
  // The tail is what follows the last paragraph end; text without a paragraph end is all tail.
  for (const TFormattedParagraph& par : parsed.paragraphs) walk(par.contentOffset, par.contentLength);
  walk(parsed.tailOffset, parsed.tailLength);
}

void SetContent(TPar& par, const uint8_t* data, int32_t length) {
  par.EditContent().SetData(data, length);
  // The characters are counted afresh here, so ContentChanged() is told of a change of 0.
  par.RecountChars();
  par.ContentChanged(0);
}

void DropLines(TDoc& doc, TPar& par) { doc.Layout().RebuildParLines(par, TRebreak::DropOnly, 0); }

}  // namespace

TInsDelOperation::TInsDelOperation(TDoc& doc, TStory story, TInsDelDirection direction, TTextObjects objects)
    : TSubOperation(doc), m_story(story), m_direction(direction), m_holdsObjects(objects == TTextObjects::Held) {}

std::unique_ptr<TInsDelOperation> TInsDelOperation::Removal(TDoc& doc, TStory story, const TTextRange& range,
                                                            TTextObjects objects) {
  std::unique_ptr<TInsDelOperation> op(new TInsDelOperation(doc, story, TInsDelDirection::Remove, objects));
  op->m_startPar = range.start.paragraph;
  op->m_startChar = range.start.character;
  op->m_endPar = range.end.paragraph;
  op->m_endChar = range.end.character;
  // The number of paragraph ends in the range: from paragraph 3 to paragraph 5 it is 2, within one
  // paragraph 0. Undo() chooses the in-paragraph or the across path by it.
  op->m_breakCount = op->m_endPar - op->m_startPar;
  return op;
}

std::unique_ptr<TInsDelOperation> TInsDelOperation::Insertion(TDoc& doc, TStory story, int32_t par, int32_t character,
                                                              const TMemory& text, TTextObjects objects) {
  std::unique_ptr<TInsDelOperation> op(new TInsDelOperation(doc, story, TInsDelDirection::Insert, objects));
  // The end equals the start until the first run has inserted the text and knows where it ends.
  op->m_startPar = op->m_endPar = par;
  op->m_startChar = op->m_endChar = character;
  op->m_text.Assign(text);
  // Each parsed paragraph stands for one paragraph end; the tail has none and is not counted.
  op->m_breakCount = static_cast<int32_t>(ParseOwnText(op->m_text).paragraphs.size());
  return op;
}

TInsDelOperation::~TInsDelOperation() {
  // An insertion clears m_text, so an empty text means the document has the objects and nothing
  // may be freed here.
  if (!m_holdsObjects || m_text.Length() == 0) return;
  // The text is out of the document: the objects it refers to belong to nobody else.
  ForEachToken(m_text, [this](const TContentToken& token) {
    const auto handle = static_cast<THandle>(token.value);
    switch (token.tag) {
      case ttSectionBreak:
        delete SectionHandles().Lookup(handle);
        break;
      case ttRowEnd:
        delete TableRowHandles().Lookup(handle);
        break;
      case ttShape:
        if (TShape* shape = ShapeHandles().Lookup(handle)) m_doc.RemoveShape(shape);
        break;
      case ttFieldStart:
        if (TField* field = FieldHandles().Lookup(handle)) {
          // The anchored shape is looked up through the field, so it has to go before the field is
          // deleted.
          if (field->Kind() == TFieldKind::ShapeAnchor)
            if (TShape* shape = ShapeHandles().Lookup(field->AnchoredShape())) m_doc.RemoveShape(shape);
          delete field;
        }
        break;
      default:
        break;
    }
  });
}

TTextPos TInsDelOperation::PositionAfter() const {
  TTextPos pos;
  // The direction names the next run, so Remove means the text was just inserted and the position
  // is behind it; otherwise it is where the text was taken out.
  if (m_direction == TInsDelDirection::Remove) SetTextPos(pos, m_endPar, m_endChar);  // inserted last
  else SetTextPos(pos, m_startPar, m_startChar);
  return pos;
}

void TInsDelOperation::Undo() {
  if (m_trackEditPos) {
    // Computed before the run, while the direction and the range still describe the last one; this
    // is the same place PositionAfter() gives at this moment.
    TTextPos edited;
    if (m_direction == TInsDelDirection::Remove) SetTextPos(edited, m_endPar, m_endChar);
    else SetTextPos(edited, m_startPar, m_startChar);
    RemoveEditPos(m_doc, edited);
  }
  // The paragraphs this run replaces, and how many stand in their place.
  const bool remove = m_direction == TInsDelDirection::Remove;
  // An edit whose end is one past the last paragraph has no paragraph to join with, so whole
  // paragraphs come or go.
  const bool atDocEnd = (remove ? m_endPar : m_startPar) == m_doc.ParCount();
  // Removing from paragraph 3 to 5 replaces 3 paragraphs by 1, as the first and last are joined.
  // With the end at the document's end it replaces paragraphs 3 and 4 by none.
  const int32_t oldCount = remove ? m_breakCount + (atDocEnd ? 0 : 1) : (atDocEnd ? 0 : 1);
  const int32_t newCount = remove ? (atDocEnd ? 0 : 1) : m_breakCount + (atDocEnd ? 0 : 1);
  // The marks are gathered before the edit, and only if the range objects' positions are not
  // already stale; otherwise an empty list is passed on.
  const bool positionsFresh = !m_doc.Flags().Test(TDocFlag::RangeObjectsStale);
  const std::vector<TRangeMark> marksBefore =
      positionsFresh ? RangeMarksOf(m_doc, m_startPar, oldCount) : std::vector<TRangeMark>{};
  if (m_direction == TInsDelDirection::Remove) {
    // The character properties at both ends are read while the text still stands; the removal uses
    // them to write the tokens that keep the formatting on either side of the cut.
    CharPropsAt(m_doc.Par(m_startPar), m_startChar, m_propsAtStart);
    if (m_endPar == m_doc.ParCount()) {
      // No paragraph stands at the end position, so the properties are those at the end of the
      // last paragraph.
      const TPar& last = m_doc.Par(m_doc.ParCount() - 1);
      CharPropsAt(last, last.CharCount(), m_propsAfter);
    } else {
      CharPropsAt(m_doc.Par(m_endPar), m_endChar, m_propsAfter);
    }
    if (m_breakCount == 0) RemoveInParagraph();
    else RemoveAcross();
  } else {
    if (m_breakCount == 0) InsertInParagraph();
    else InsertAcross();
  }
  // Must precede PositionAfter(), which reads the direction as already swapped.
  m_direction = m_direction == TInsDelDirection::Remove ? TInsDelDirection::Insert : TInsDelDirection::Remove;
  FollowParagraphEdit(m_doc, m_startPar, oldCount, newCount, marksBefore);
  Proofing().RestartSpellcheck(m_doc);
  m_doc.ResetTableCaches();  // a cell or row end may have come or gone
  if (m_trackEditPos) RememberEditPos(m_doc, PositionAfter());
}

// ---- Boundary marks

void TInsDelOperation::RebuildBoundaryMarks(int32_t parIndex, int32_t character) {
  // Must run before the new text goes in, since marks at the front of that text would otherwise
  // join the same run and be taken for marks of the document.
  m_boundaryMarks.clear();
  const TPar& par = m_doc.Par(parIndex);
  int32_t offset = character > 0 ? par.CharEndOffset(character - 1) : 0;
  bool isMark = false;
  while (true) {
    const TField* field = MarkAt(par.Content(), offset, isMark);
    if (!isMark) return;
    // A mark whose object cannot be found is not recorded, but the walk goes on behind it.
    if (field) m_boundaryMarks.push_back(const_cast<TField*>(field));
    offset += kTokenSize;
  }
}

bool TInsDelOperation::IsBoundaryMark(const TField* field) const {
  return field && std::find(m_boundaryMarks.begin(), m_boundaryMarks.end(), field) != m_boundaryMarks.end();
}

// ---- Objects

bool TInsDelOperation::KeepObjects(TInsDelDirection run) {
  // Reads the tokens from m_text, so an insertion calls it before clearing the text and a removal
  // after filling it. The result is true only for an insertion that brings in a shape anchor or a
  // drop cap.
  if (!m_holdsObjects) return false;
  const bool insert = run == TInsDelDirection::Insert;
  bool sectionInserted = false;
  bool wraps = false;
  ForEachToken(m_text, [&](const TContentToken& token) {
    const auto handle = static_cast<THandle>(token.value);
    switch (token.tag) {
      case ttSectionBreak:
        if (TSection* section = SectionHandles().Lookup(handle)) {
          // The object changes lists but is not freed; that is left to the destructor, for text
          // that is out of the document.
          if (insert) m_doc.AddSectionFront(section);
          else m_doc.TakeSection(section);
          sectionInserted = sectionInserted || insert;
        }
        break;
      case ttRowEnd:
        if (TTableRow* row = TableRowHandles().Lookup(handle)) {
          if (insert) m_doc.AddTableRow(row);
          else m_doc.TakeTableRow(row);
        }
        break;
      case ttShape:
        if (TShape* shape = ShapeHandles().Lookup(handle)) shape->SetRemoved(!insert);
        break;
      case ttFieldStart:
        if (TField* field = FieldHandles().Lookup(handle)) {
          if (insert) m_doc.AddRangeObject(field);
          else m_doc.TakeRangeObject(field);
          if (field->Kind() == TFieldKind::ShapeAnchor)
            if (TShape* shape = ShapeHandles().Lookup(field->AnchoredShape())) shape->SetRemoved(!insert);
          wraps = wraps || (insert && (field->Kind() == TFieldKind::ShapeAnchor || field->Kind() == TFieldKind::DropCap));
        }
        break;
      default:
        break;
    }
  });
  if (sectionInserted) m_doc.View().UpdatePageMetrics();
  return wraps;
}

// ---- Within one paragraph

void TInsDelOperation::InsertInParagraph() {
  const bool wraps = KeepObjects(TInsDelDirection::Insert);
  TPar& par = m_doc.Par(m_startPar);
  par.Normalize();
  par.ClearFlags(pfWordListValid);
  // The text goes behind the range marks already at this place. At character 0 the search starts
  // from the first character's offset, so tokens at the head of the paragraph stay in front of the
  // text.
  const int32_t at = SkipMarks(par.Content(), m_startChar > 0 ? par.CharEndOffset(m_startChar - 1) : par.CharToOffset(0));
  RebuildBoundaryMarks(m_startPar, m_startChar);
  // The count sets the end of the range for the next removal: 3 characters put in at character 5
  // give an end of 8.
  const int32_t count = CountChars(m_text.Data(), m_text.Length());
  par.EditContent().Insert(m_text.Data(), at, m_text.Length());
  par.ContentChanged(count);
  m_endPar = m_startPar;
  m_endChar = m_startChar + count;
  if (wraps) par.SetFlags(pfWrapsAround);
  m_doc.InvalidateParLayout(m_startPar);
  m_text.Clear();
  if (IsListPar(par) && HoldsPageOrColumnBreak(par.Content().Data(), par.Content().Length()))
    m_doc.Flags().Set(TDocFlag::ListNumbersStale);
  if (IsHeadingPar(par)) m_doc.Flags().Set(TDocFlag::DocumentMapStale);
}

void TInsDelOperation::AppendRemovedBytes(const TMemory& content, int32_t from, int32_t end) {
  // m_text may already hold property tokens, so the check starts at the appended bytes. It covers
  // just the run of marks at their front and ends at the first other item.
  const int32_t appended = m_text.Length();
  m_text.Append(content.Data() + from, end - from);
  // The marks that stood at the last insertion point stay in the document, not in the text.
  bool isMark = false;
  for (int32_t offset = appended;;) {
    const TField* field = MarkAt(m_text, offset, isMark);
    if (!isMark) return;
    if (IsBoundaryMark(field)) m_text.Delete(offset, kTokenSize);
    else offset += kTokenSize;
  }
}

// Takes out of the paragraph the marks before the cut that were copied into the text, as they
// would otherwise stand in both. Boundary marks and property tokens are stepped over. Each
// deletion moves the cut back by one token, and the moved cut is returned.
int32_t TInsDelOperation::DeleteMovedMarks(TMemory& content, int32_t from, int32_t cut) {
  bool isMark = false;
  for (int32_t offset = from; offset < cut;) {
    const TField* field = MarkAt(content, offset, isMark);
    if (isMark && !IsBoundaryMark(field)) {
      content.Delete(offset, kTokenSize);  // it went into the text
      cut -= kTokenSize;
    } else {
      offset += kTokenSize;
    }
  }
  return cut;
}

void TInsDelOperation::RemoveInParagraph() {
  TPar& par = m_doc.Par(m_startPar);
  par.Normalize();
  // Asked before the deletion, because the break may be part of the removed text.
  const bool listWithBreak = IsListPar(par) && HoldsPageOrColumnBreak(par.Content().Data(), par.Content().Length());
  par.ClearFlags(pfWordListValid);
  TMemory& content = par.EditContent();
  int32_t cut = par.CharToOffset(m_startChar);
  // The removed stretch runs from the first removed character past the marks that follow the last
  // one; property tokens behind those marks stay in the paragraph.
  const int32_t stop = SkipMarks(content, par.CharEndOffset(m_endChar - 1));
  // The copy starts right behind the previous character, not at the cut, so marks and property
  // tokens in front of the first removed character are taken along.
  const int32_t from = m_startChar > 0 ? par.CharEndOffset(m_startChar - 1) : 0;
  const int32_t textEnd = par.CharToOffset(m_endChar);
  // At character 0 the text will later go in behind the paragraph's leading tokens, which by then
  // set m_propsAfter, so it has to begin by switching back to m_propsAtStart. Elsewhere it goes in
  // right behind the previous character and the copied tokens do this.
  if (m_startChar == 0) AppendCharPropTokens(m_text, m_propsAtStart, &m_propsAfter);
  AppendRemovedBytes(content, from, textEnd);
  const bool removedBreak = HoldsPageOrColumnBreak(content.Data() + cut, stop - cut);
  content.Delete(cut, stop - cut);
  cut = DeleteMovedMarks(content, from, cut);
  // The deletion may have taken tokens that the remaining text relied on. If bold began inside the
  // removed text and still holds behind it, these tokens turn it on again at the cut.
  TMemory restore;
  AppendCharPropTokens(restore, m_propsAfter, &m_propsAtStart);
  content.Insert(restore.Data(), cut, restore.Length());
  par.ContentChanged(-(m_endChar - m_startChar));
  // The note number is looked for in what remains of the paragraph, the break in what was removed;
  // either one leads to repagination from here and dropped lines.
  if (!removedBreak && !HoldsSpecialChar(content.Data(), content.Length(), {scNoteNumber})) {
    m_doc.InvalidateParLayout(m_startPar);
  } else {
    MarkRepaginateFrom(m_doc, m_startPar);
    DropLines(m_doc, par);
  }
  if (listWithBreak) m_doc.Flags().Set(TDocFlag::ListNumbersStale);
  if (IsHeadingPar(par)) m_doc.Flags().Set(TDocFlag::DocumentMapStale);
  // Comes last, since m_text holds the removed tokens only now.
  KeepObjects(TInsDelDirection::Remove);
}

// ---- Across paragraphs

void TInsDelOperation::InsertAcross() {
  // Counted before KeepObjects() adds sections, so that the comparison further down notices them.
  const int32_t sectionsBefore = static_cast<int32_t>(m_doc.Sections().size());
  KeepObjects(TInsDelDirection::Insert);
  const TFormattedText parsed = ParseOwnText(m_text);
  // Points into m_text, as do the offsets in parsed, so m_text must stay unchanged until every
  // piece has been copied.
  const uint8_t* text = m_text.Data();
  if (m_startPar == m_doc.ParCount()) {
    MarkRepaginateFrom(m_doc, m_doc.ParCount() - 1);
    m_doc.OpenParSlots(m_startPar, m_breakCount, m_story);
    // A paragraph stored without a format takes that of the one before it; for the first this is
    // the paragraph that ends the document now.
    TParFormat format = m_startPar > 0 ? m_doc.Par(m_startPar - 1).Format() : DefaultParFormat();
    for (int32_t k = 0; k < m_breakCount; ++k) {
      const TFormattedParagraph& piece = parsed.paragraphs[k];
      std::unique_ptr<TPar> par = NewPar(m_doc);
      SetContent(*par, text + piece.contentOffset, piece.contentLength);
      format = piece.format.value_or(format);
      par->Format() = format;
      m_doc.SetPar(m_startPar + k, std::move(par));
    }
    // ParCount() includes the new paragraphs here, so the end is again one past the last and the
    // next removal drops them whole.
    m_endPar = m_doc.ParCount();
    m_endChar = 0;
  } else {
    MarkRepaginateFrom(m_doc, m_startPar);
    TPar& first = m_doc.Par(m_startPar);
    first.Normalize();
    DropLines(m_doc, first);
    first.ClearFlags(pfWordListValid);
    const int32_t at =
        SkipMarks(first.Content(), m_startChar > 0 ? first.CharEndOffset(m_startChar - 1) : first.CharToOffset(0));
    RebuildBoundaryMarks(m_startPar, m_startChar);
    m_endPar = m_startPar + m_breakCount;
    m_doc.OpenParSlots(m_startPar + 1, m_breakCount, m_story);
    for (int32_t k = 1; k <= m_breakCount; ++k) m_doc.SetPar(m_startPar + k, NewPar(m_doc));
    TPar& p = m_doc.Par(m_startPar);
    TPar& r = m_doc.Par(m_endPar);
    // The original paragraph end moves to R with the rest of the text, so R takes the format
    // before P is given that of the first inserted piece.
    r.Format() = p.Format();
    SetParProp(p.Format(), ppCollapsed, 0);  // no longer a collapsed heading

    // Split: the rest of P goes to R. A long content moves as a block and its head is copied back.
    TMemory& head = p.EditContent();
    TMemory& rest = r.EditContent();
    // With 1000 bytes split at 100, the block changes hands and 100 bytes are copied back instead
    // of 900 being copied over. Short contents, or a split in the second half, are copied
    // directly.
    if (head.Length() >= kLongContent && at < head.Length() / 2) {
      const int32_t length = head.Length();
      rest.Attach(head.Detach(), length);
      // The head must be copied back before the next line deletes those bytes from the moved
      // block.
      head.SetData(rest.Data(), at);
      rest.Delete(0, at);
    } else {
      rest.SetData(head.Data() + at, head.Length() - at);
      head.SetLength(at);
    }

    // Exists because this path runs only with at least one break. Putting "X", a paragraph end and
    // "Y" between "ab" and "cd" gives "abX" and "Ycd", with m_endChar 1.
    const TFormattedParagraph& firstPiece = parsed.paragraphs[0];
    head.Append(text + firstPiece.contentOffset, firstPiece.contentLength);
    if (firstPiece.format) p.Format() = *firstPiece.format;
    TParFormat format = p.Format();
    for (int32_t k = 1; k < m_breakCount; ++k) {
      const TFormattedParagraph& piece = parsed.paragraphs[k];
      TPar& middle = m_doc.Par(m_startPar + k);
      SetContent(middle, text + piece.contentOffset, piece.contentLength);
      format = piece.format.value_or(format);
      middle.Format() = format;
    }
    rest.Insert(text + parsed.tailOffset, 0, parsed.tailLength);
    for (TPar* changed : {&p, &r}) {
      changed->RecountChars();
      changed->ContentChanged(0);
    }
    // Only the tail's characters count, as the end lies in R, where the tail comes first.
    m_endChar = CountChars(text + parsed.tailOffset, parsed.tailLength);
  }
  m_text.Clear();
  m_doc.Flags().Set(TDocFlag::SectionRangesStale);
  if (m_story == TStory::Main) {
    const TSection& section = m_doc.SectionOfPar(m_startPar);
    // True if the section ends before the last paragraph touched and is not the last of the main
    // story; pagination then restarts at the section's first paragraph.
    const bool breakInside = section.lastPar < m_startPar + m_breakCount && section.lastPar < m_doc.StoryLastPar(TStory::Main);
    if (breakInside || static_cast<int32_t>(m_doc.Sections().size()) != sectionsBefore) {
      MarkRepaginateFrom(m_doc, section.firstPar);
      ReapplyZoomMode();
    }
  }
  // Text added at the document's end has no joined paragraph behind it, so the index is held to
  // the last existing one.
  const int32_t lastTouched = std::min(m_startPar + m_breakCount, m_doc.ParCount() - 1);
  for (int32_t i = m_startPar; i <= lastTouched; ++i) {
    if (!IsListPar(m_doc.Par(i))) continue;
    m_doc.Flags().Set(TDocFlag::ListNumbersStale);
    break;
  }
  m_doc.RenumberParIndexes(m_startPar);
  m_doc.Flags().Set(TDocFlag::DocumentMapStale);
  m_doc.Flags().Set(TDocFlag::CollapsedRangesStale);
}

void TInsDelOperation::RemoveAcross() {
  const int32_t sectionsBefore = static_cast<int32_t>(m_doc.Sections().size());
  int32_t markFrom = m_startPar;
  if (m_story == TStory::Main) {
    const TSection& section = m_doc.SectionOfPar(m_startPar);
    // If the section covers paragraphs 0 to 4 and the removal runs from 3 to 6, the section's end
    // is removed too, and repagination starts at 0 instead of 3.
    if (section.lastPar < m_endPar && section.lastPar < m_doc.StoryLastPar(TStory::Main)) markFrom = section.firstPar;
  }
  MarkRepaginateFrom(m_doc, markFrom);
  // Looked up before the removal, while the paragraphs still exist.
  bool touchesList = false;
  for (int32_t i = m_startPar; i <= std::min(m_endPar, m_doc.ParCount() - 1) && !touchesList; ++i)
    touchesList = IsListPar(m_doc.Par(i));

  if (m_endPar == m_doc.ParCount()) RemoveTrailingParagraphs();
  else RemoveAcrossIntoJoin();

  m_doc.Flags().Set(TDocFlag::SectionRangesStale);
  if (touchesList) m_doc.Flags().Set(TDocFlag::ListNumbersStale);
  m_doc.RenumberParIndexes(m_startPar);
  // Sections are taken out of the document here, so the count below is compared after this call.
  KeepObjects(TInsDelDirection::Remove);
  if (static_cast<int32_t>(m_doc.Sections().size()) != sectionsBefore) ReapplyZoomMode();
  m_doc.Flags().Set(TDocFlag::DocumentMapStale);
  m_doc.Flags().Set(TDocFlag::CollapsedRangesStale);
}

void TInsDelOperation::RemoveTrailingParagraphs() {
  // Null for the first paragraph, so its format is written in every case. It points into the
  // document's paragraphs, which are therefore deleted only after the loop.
  const TParFormat* written = nullptr;
  for (int32_t i = m_startPar; i < m_doc.ParCount(); ++i) {
    const TPar& par = m_doc.Par(i);
    m_text.AppendMemory(par.Content());
    // A format is written only where it differs from the one before.
    if (written && *written == par.Format()) {
      m_text.AppendWord(kParagraphEndUnit);
    } else {
      AppendParagraphEnd(m_text, par.Format());
    }
    written = &par.Format();
  }
  m_doc.DeletePars(m_startPar, m_breakCount, m_story);
}

void TInsDelOperation::RemoveAcrossIntoJoin() {
  TPar& p = m_doc.Par(m_startPar);
  p.Normalize();
  TMemory& head = p.EditContent();
  int32_t cut = p.CharToOffset(m_startChar);
  const int32_t from = m_startChar > 0 ? p.CharEndOffset(m_startChar - 1) : 0;
  if (m_startChar == 0) AppendCharPropTokens(m_text, m_propsAtStart, &m_propsAfter);
  AppendRemovedBytes(head, from, head.Length());
  head.SetLength(cut);
  cut = DeleteMovedMarks(head, from, cut);
  // P's own format is written in full, because P takes the last paragraph's format below and a
  // later insertion has to give it back.
  AppendParagraphEnd(m_text, p.Format());
  const TParFormat* written = &p.Format();
  for (int32_t i = m_startPar + 1; i < m_endPar; ++i) {
    const TPar& middle = m_doc.Par(i);
    m_text.AppendMemory(middle.Content());
    if (*written == middle.Format()) m_text.AppendWord(kParagraphEndUnit);
    else AppendParagraphEnd(m_text, middle.Format());
    written = &middle.Format();
  }
  // The kept head ends with the properties at the start of the removal; these tokens switch to
  // those the remaining text of the last paragraph had.
  AppendCharPropTokens(head, m_propsAfter, &m_propsAtStart);

  TPar& last = m_doc.Par(m_endPar);
  last.Normalize();
  TMemory& tail = last.EditContent();
  // Copies up to the next kept character, so marks and property tokens behind the last removed one
  // go into the text; only the marks among them are then deleted from the tail.
  m_text.Append(tail.Data(), last.CharToOffset(m_endChar));
  const int32_t taken = SkipMarks(tail, m_endChar > 0 ? last.CharEndOffset(m_endChar - 1) : 0);
  tail.Delete(0, taken);

  head.AppendMemory(tail);
  // The paragraph end that survives is the last paragraph's, so its format wins. Content and
  // format are both taken over before DeletePars() removes that paragraph.
  p.Format() = last.Format();
  SetParProp(p.Format(), ppCollapsed, 0);  // no longer a collapsed heading
  p.RecountChars();
  p.ContentChanged(0);
  m_doc.DeletePars(m_startPar + 1, m_breakCount, m_story);
  DropLines(m_doc, p);
  p.ClearFlags(pfWordListValid);
}

void TInsDelOperation::ReapplyZoomMode() {
  // Both guards stand before the view calls, so the metrics update and the setting of the zoom
  // mode the view already has run under these flags.
  TFlagGuard noRulerUpdate(m_doc.Flags(), TDocFlag::UpdateRulersAfterScroll, false);
  TFlagGuard quiet(m_doc.Flags(), {TDocFlag::NoRepaint, TDocFlag::NoWindow});
  m_doc.View().UpdatePageMetrics();
  m_doc.View().SetZoomMode(m_doc.View().ZoomMode());
}
