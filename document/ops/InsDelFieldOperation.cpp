/*
 * Moves a range object's start and end marks, together or singly, into the text or out of it, each
 * Undo() run reversing the one before. A mark is a token holding the object's handle, and several
 * can stand between two characters, so its place is a paragraph, a character and a rank in that
 * run. Removing a mark records the rank and inserting uses it again.
 */
#include "document/ops/InsDelFieldOperation.h"

#include "base/ContentToken.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/ProofingHooks.h"
#include "document/model/Shape.h"

namespace {

// Where the marks at a character's place begin: just after the character before it.
int32_t MarkRunStart(const TPar& par, int32_t character) { return character > 0 ? par.CharEndOffset(character - 1) : 0; }

bool RangeMarkAt(const TMemory& content, int32_t offset, TContentToken& token) {
  if (offset + kTokenSize > content.Length() || !IsWellFormedToken(content.Data() + offset)) return false;
  token = ReadContentToken(content.Data() + offset);
  return token.tag == ttFieldStart || token.tag == ttFieldEnd;
}

}  // namespace

TInsDelFieldOperation::TInsDelFieldOperation(TDoc& doc, bool inDocument, TField* field)
    : TSubOperation(doc), m_inDocument(inDocument), m_field(field) {}

TInsDelFieldOperation::~TInsDelFieldOperation() {
  // The object is freed only while it is out of the document and this operation moves both of its
  // marks.
  if (!m_inDocument && marks == fmBoth && !(options & fmoNotOwned)) delete m_field;
}

// Walks the marks before the character until tag and handle both match; skip ends as the number of
// marks passed.
void TInsDelFieldOperation::RemoveMark(uint8_t tag, int32_t parIndex, int32_t character, int32_t& skip) {
  TPar& par = m_doc.Par(parIndex);
  par.Normalize();
  TMemory& content = par.EditContent();
  TContentToken token;
  skip = 0;
  for (int32_t offset = MarkRunStart(par, character); RangeMarkAt(content, offset, token); offset += kTokenSize) {
    if (token.tag == tag && static_cast<THandle>(token.value) == m_field->Handle()) {
      content.Delete(offset, kTokenSize);
      par.ContentChanged(0);
      return;
    }
    ++skip;
  }
}

void TInsDelFieldOperation::InsertMark(uint8_t tag, int32_t parIndex, int32_t character, int32_t skip) {
  TPar& par = m_doc.Par(parIndex);
  par.Normalize();
  TMemory& content = par.EditContent();
  TContentToken token;
  int32_t offset = MarkRunStart(par, character);
  // Stops at the end of the run too, so a skip larger than the marks now present puts the mark
  // behind the last one.
  for (int32_t skipped = 0; skipped < skip && RangeMarkAt(content, offset, token); ++skipped) offset += kTokenSize;
  InsertContentToken(content, offset, tag, static_cast<int32_t>(m_field->Handle()));
  par.ContentChanged(0);
}

void TInsDelFieldOperation::Undo() {
  MarkRepaginateFrom(m_doc, (marks & fmStart) ? startPar : endPar);
  TShape* anchored = (options & fmoShapeAnchor) ? ShapeHandles().Lookup(m_field->AnchoredShape()) : nullptr;
  if (m_inDocument) {
    // The end goes out first and the start comes in first. With start and end at one place,
    // endSkip is counted as 1 while the start still stands, and fits again once the start is back.
    if (marks & fmEnd) RemoveMark(ttFieldEnd, endPar, endChar, endSkip);
    if (marks & fmStart) RemoveMark(ttFieldStart, startPar, startChar, startSkip);
    if (marks == fmBoth) m_doc.TakeRangeObject(m_field);
    if (anchored) anchored->SetRemoved(true);
  } else {
    if (marks & fmStart) InsertMark(ttFieldStart, startPar, startChar, startSkip);
    if (marks & fmEnd) InsertMark(ttFieldEnd, endPar, endChar, endSkip);
    if (marks == fmBoth) m_doc.AddRangeObject(m_field);
    if (anchored) anchored->SetRemoved(false);
  }
  m_inDocument = !m_inDocument;
  const int32_t first = (marks & fmStart) ? startPar : endPar;
  const int32_t last = (marks & fmEnd) ? endPar : startPar;
  for (int32_t i : {first, last}) {
    TPar& par = m_doc.Par(i);
    par.Normalize();
    m_doc.Layout().RebuildParLines(par, TRebreak::DropOnly, 0);
  }
  Proofing().RestartSpellcheck(m_doc);
  m_doc.Flags().Set(TDocFlag::RangeObjectsStale);
}
