/*
 * Reads notes, headers and footers into paragraph lists of their own, then moves those lists into
 * the load context's story lists. While a story is read, TStoryScope points m_list, the current
 * paragraph and the table context at it, and its end brings back the main text's. The group
 * parser's state is pushed before the body and popped after it. The story's text lies between the
 * start and end tokens of a field: a note's is partnered with the reference in the text, a
 * header's or footer's is stored in the current section.
 */
#include "formats/rtf/RtfStories.h"

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "formats/rtf/RtfGroupParser.h"
#include "formats/rtf/RtfInput.h"
#include "formats/rtf/RtfParagraphWords.h"
#include "formats/rtf/RtfSectionWords.h"
#include "formats/rtf/RtfTableWords.h"
#include "formats/rtf/RtfTextRuns.h"

namespace {

// The plain words share a slot with those for right-hand pages; "\header" and "\headerr" both come
// out through the default.
int HeaderFooterSlot(int keyword) {
  switch (keyword) {
    case kwHeaderl: return hlEvenHeader;
    case kwFooterl: return hlEvenFooter;
    case kwFooter:
    case kwFooterr: return hlFooter;
    case kwHeaderf: return hlFirstHeader;
    case kwFooterf: return hlFirstFooter;
    default: return hlHeader;
  }
}

// Puts a paragraph list in place of the current one for the life of the scope, with the
// current paragraph and the table context kept for afterwards.
class TStoryScope {
 public:
  // The current argument refers to the caller's own pointer, so StoryList and ParBeforeCurrent see
  // the new list at once. The outer values are copied before the body replaces that pointer.
  TStoryScope(TDocLoadContext& context, std::vector<std::unique_ptr<TPar>>*& current,
              std::vector<std::unique_ptr<TPar>>& list, TRtfTableWords& tables)
      : m_context(context), m_current(current), m_outer(current), m_outerPar(context.CurPar), m_tables(tables),
        m_table(tables.TakeContext()) {
    m_current = &list;
  }
  // Without this the current paragraph would go on pointing into the story, and the main text
  // would continue there.
  ~TStoryScope() {
    m_current = m_outer;
    m_context.CurPar = m_outerPar;
    m_tables.RestoreContext(std::move(m_table));
  }
  // A copy would restore the outer state a second time, from a table context already moved away.
  TStoryScope(const TStoryScope&) = delete;
  TStoryScope& operator=(const TStoryScope&) = delete;

 private:
  TDocLoadContext& m_context;
  std::vector<std::unique_ptr<TPar>>*& m_current;
  std::vector<std::unique_ptr<TPar>>* m_outer;
  TPar* m_outerPar;
  TRtfTableWords& m_tables;
  TRtfTableWords::TContext m_table;
};

}  // namespace

TRtfStories::TRtfStories(TDocLoadContext& context, const TParts& parts) : m_context(context), m_parts(parts) {}

TPar* TRtfStories::ParBeforeCurrent() const {
  // The current paragraph is the last of its list, so in a list of two the one before it is at
  // index 0.
  if (m_list != nullptr) return m_list->size() >= 2 ? (*m_list)[m_list->size() - 2].get() : nullptr;
  const int32_t count = m_context.Doc.ParCount();
  return count >= 2 ? &m_context.Doc.Par(count - 2) : nullptr;
}

std::unique_ptr<TPar> TRtfStories::NewStoryPar() const {
  std::unique_ptr<TPar> par = NewPar(m_context.Doc);
  par->Format() = m_context.DefaultParProps;
  SetParProp(par->Format(), ppWidowControl, m_parts.paragraphs.DefaultWidowControl());
  return par;
}

void TRtfStories::ReadNote(size_t openingLength) {
  // Stories do not nest, and a note whose surrounding text is being dropped goes with it.
  if (m_inNote || m_inHeaderFooter || m_parts.text.Discarding()) {
    m_parts.input.SkipGroup();
    return;
  }
  m_parts.input.Advance(openingLength);
  m_inNote = true;
  // Character and other group state set inside the note must not reach the text after it;
  // PopGroupState below is the other half and has to run on the same path.
  m_parts.parser.PushGroupState();
  TDoc& doc = m_context.Doc;

  // The reference covers the paragraph's last character, the note mark.
  TPar& referencePar = *m_context.CurPar;
  // An empty paragraph has no last character to cover, and CharCount() - 1 below would be -1.
  if (referencePar.CharCount() == 0) RtfReaderAppendSpecial(m_context, scNoteNumber);
  TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  doc.AddRangeObject(reference);
  // Only the automatic number sets the flag; another character as the mark is kept as the writer
  // gave it.
  if (referencePar.GetLastChar() == scNoteNumber) reference->flags |= ffAutoNumber;
  const auto referenceHandle = static_cast<int32_t>(reference->Handle());
  // The start token goes in before the last character and the end token after it: with "abc" and a
  // mark, CharCount is 4 and the start goes to the offset of character 3.
  InsertContentToken(referencePar.EditContent(), referencePar.CharToOffset(referencePar.CharCount() - 1), ttFieldStart,
                     referenceHandle);
  // The content was edited directly, so the paragraph has to be told; 0, because a field token
  // adds no character.
  referencePar.ContentChanged(0);
  referencePar.AppendToken(ttFieldEnd, referenceHandle);

  std::vector<std::unique_ptr<TPar>> list;
  TField* noteText = CreateFieldOfKind(TFieldKind::NoteText).release();
  doc.AddRangeObject(noteText);
  // The link runs both ways, so text and reference can each be found from the other.
  noteText->partner = reference;
  reference->partner = noteText;
  {
    TStoryScope scope(m_context, m_list, list, m_parts.tables);
    list.push_back(NewStoryPar());
    m_context.CurPar = list.back().get();
    m_context.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(noteText->Handle()));
    m_parts.parser.ParseGroupBody(false);
    // The body may have added paragraphs, so the last one is looked up only now; the field that
    // began in the first paragraph ends here.
    TPar& last = *list.back();
    SetParProp(last.Format(), ppInTable, 0);
    last.AppendToken(ttSpecialChar, scParagraphMark);
    last.AppendToken(ttFieldEnd, static_cast<int32_t>(noteText->Handle()));
  }
  // Decided only after the body, since "\ftnalt" may stand inside the note's own group.
  const TNoteKind kind = m_endnote ? TNoteKind::Endnote : TNoteKind::Footnote;
  noteText->noteKind = reference->noteKind = kind;
  auto& story = m_context.StoryPars[static_cast<size_t>(kind == TNoteKind::Endnote ? TStoryList::Endnotes : TStoryList::Footnotes)];
  for (std::unique_ptr<TPar>& par : list) story.push_back(std::move(par));
  m_parts.parser.PopGroupState();
  // Otherwise the next footnote would be taken for an endnote too.
  m_endnote = false;
  m_inNote = false;
}

void TRtfStories::ReadHeaderFooter(int keyword, size_t openingLength) {
  if (m_inNote || m_inHeaderFooter) {
    m_parts.input.SkipGroup();
    return;
  }
  m_parts.input.Advance(openingLength);
  m_inHeaderFooter = true;
  m_parts.parser.PushGroupState();
  std::vector<std::unique_ptr<TPar>> list;
  std::unique_ptr<TField> container = CreateFieldOfKind(TFieldKind::HeaderFooter);
  {
    TStoryScope scope(m_context, m_list, list, m_parts.tables);
    list.push_back(NewStoryPar());
    m_context.CurPar = list.back().get();
    m_context.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(container->Handle()));
    m_parts.parser.ParseGroupBody(false);
    // The paragraph the final mark opened is not part of the text, unless it ends a table; text
    // after the last mark stays, and the marks of objects there go to the paragraph before.
    if (list.size() > 1 && list.back()->CharCount() == 0 && GetParProp(list[list.size() - 2]->Format(), ppInTable) == 0) {
      // "Title\par" leaves "Title" and an empty paragraph. The empty one is removed, and its
      // tokens, which hold no characters, are added to the end of "Title".
      std::unique_ptr<TPar> empty = std::move(list.back());
      list.pop_back();
      list.back()->EditContent().AppendMemory(empty->Content());
      list.back()->ContentChanged(0);
    }
    TPar& last = *list.back();
    SetParProp(last.Format(), ppInTable, 0);
    // The paragraph that a final "\par" closed already has its mark; text after the last "\par"
    // still needs one.
    if (last.GetLastChar() != scParagraphMark) last.AppendToken(ttSpecialChar, scParagraphMark);
    last.AppendToken(ttFieldEnd, static_cast<int32_t>(container->Handle()));
  }
  TField* field = container.release();
  m_context.Doc.AddRangeObject(field);
  // Goes to the section current at this moment, so the story belongs to the section whose words
  // are being read. A second group for the same slot takes the place of the first.
  m_parts.sections.Current().headers[static_cast<size_t>(HeaderFooterSlot(keyword))] = field;
  auto& story = m_context.StoryPars[static_cast<size_t>(TStoryList::HeadersFooters)];
  for (std::unique_ptr<TPar>& par : list) story.push_back(std::move(par));
  m_parts.parser.PopGroupState();
  m_inHeaderFooter = false;
}

void TRtfStories::ReadNoteSeparator(int keyword, size_t openingLength) {
  TRtfInput& input = m_parts.input;
  input.Advance(openingLength);
  bool hasMark = false;
  // Starts at 1 for the group's own brace, which the opening length has already passed. Nested
  // groups are searched as well, as the mark word often stands inside one.
  for (int depth = 1; depth > 0;) {
    const int c = input.Peek(0);
    if (c < 0) break;
    if (c == '\\' && IsRtfLetter(input.Peek(1))) {
      TRtfToken token;
      const int word = input.ReadControlWord(token);
      hasMark = hasMark || word == kwChftnsep || word == kwChftnsepc;
    } else {
      if (c == '{') ++depth;
      if (c == '}') --depth;
      // An escaped brace is passed together with its backslash and so does not change the depth.
      input.Advance(c == '\\' ? 2 : 1);
    }
    input.KeepFilled();
  }
  // "\ftnsep" clears bit 0 and the other word bit 1: from 3, the first leaves 2 and the second
  // leaves 1.
  if (!hasMark) m_context.Doc.noteSeparators &= static_cast<uint8_t>(keyword == kwFtnsep ? ~1u : ~2u);
}
