/*
 * Inserts footnotes and endnotes and converts one kind into the other. A note consists of a
 * reference field in the main text and a note text field in a note story, joined by partner
 * pointers. InsertNote builds both as token streams, adds the note's paragraph at the document's
 * end and moves it into its story, while ConvertNotes moves existing paragraphs between the two
 * stories and then flips their kind. Both fetch the note text style through EnsureBuiltinStyle,
 * finish with ReorderNotes and leave the caret in a note. Paragraph indexes go stale with each
 * move, so positions are looked up again afterwards.
 */
#include "document/ops/NoteOperations.h"

#include <algorithm>
#include <memory>

#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/StyleManager.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/ops/BuiltinStyleImport.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/MoveParsOperation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"

namespace {

// The mark of a note: the automatic number, else the custom text. A custom mark in a symbol font
// stands in a SYMBOL field that sets the font; the font around it follows.
void AppendNoteMark(TMemory& text, const TInsertNoteOptions& options, int32_t fontAround) {
  if (options.customMark.empty()) {
    AppendContentToken(text, ttSpecialChar, scNoteNumber);
    return;
  }
  if (options.symbolFont.empty()) {
    text.AppendText(options.customMark);
    return;
  }
  std::unique_ptr<TField> symbol = CreateField(kFieldTypeSymbol);
  symbol->text = BuildSymbolField(options.customMark.front(), options.symbolFont);
  const TRegFont& font = FontManager().FindOrAddFont(options.symbolFont, kSymbolCharset);
  AppendContentToken(text, ttFieldStart, static_cast<int32_t>(symbol->Handle()));
  AppendContentToken(text, cpFont, static_cast<int32_t>(font.Handle));
  text.AppendText(options.customMark);
  // The symbol font must not run on into the text after the mark, so the surrounding font is set
  // again, or the default one if the surrounding font is unset.
  AppendContentToken(text, cpFont, fontAround != kUnsetProp ? fontAround : DefaultCharProps()[cpFont]);
  AppendContentToken(text, ttFieldEnd, static_cast<int32_t>(symbol->Handle()));
  symbol.release();  // the insertion hands it to the document
}

}  // namespace

int32_t EnsureBuiltinStyle(TDoc& doc, int32_t builtInId) {
  const int32_t present = doc.Styles().IndexOfBuiltIn(builtInId);
  if (present >= 0) return present;
  // The format's template comes first, then the program's default styles.
  const std::shared_ptr<TDoc> formatTemplate = DocShell().FormatTemplate(doc);
  const TStyleList* from = &StyleManager().Styles();
  if (formatTemplate != nullptr && formatTemplate->Styles().IndexOfBuiltIn(builtInId) >= 0) from = &formatTemplate->Styles();
  // Neither source has the style. Callers must test for a negative index before applying it.
  if (from->IndexOfBuiltIn(builtInId) < 0) return -1;
  auto info = std::make_unique<TFormatStyleListInfo>(&doc);
  const int ids[] = {builtInId};
  ImportBuiltinStyles(doc, *info, *from, ids, TExistingStyles::Keep);
  FormatDocumentStyles(doc, nullptr, nullptr, std::move(info));
  // The import can add styles to the document's sheet, so the index is looked up afresh there
  // instead of being taken from the source.
  return doc.Styles().IndexOfBuiltIn(builtInId);
}

void InsertNote(TDoc& doc, const TInsertNoteOptions& options) {
  // Story 2 means endnotes; any other value gives a footnote.
  const TStory story = options.story == 2 ? TStory::Endnotes : TStory::Footnotes;
  // The reference replaces the selection.
  TTextPos at = doc.caret;
  if (!doc.Selection().IsEmpty()) {
    TFragmentPtr selection = CloneCompoundFragment(doc.Selection());
    selection->Normalize();
    at = selection->GetRange(0).start;
    DeleteRange(doc, selection.get(), at, 0, at);
    // The deletion sets the caret, and the reference goes where it stands now.
    at = doc.caret;
  }
  // Read before the reference goes in; the same properties are written again behind it, so the
  // text that follows does not take on the mark's format.
  const TCharProps around = TypingAttributesAt(doc, at);
  const TCharProps& markFormat = story == TStory::Footnotes ? doc.footnoteReferenceFormat : doc.endnoteReferenceFormat;

  std::unique_ptr<TField> reference = CreateFieldOfKind(TFieldKind::NoteReference);
  std::unique_ptr<TField> noteText = CreateFieldOfKind(TFieldKind::NoteText);
  std::unique_ptr<TField> number = CreateFieldOfKind(TFieldKind::NoteNumberMark);
  if (options.customMark.empty()) reference->flags |= ffAutoNumber;
  noteText->noteKind = story == TStory::Footnotes ? TNoteKind::Footnote : TNoteKind::Endnote;
  // The two fields point at each other, so either can lead to its counterpart.
  reference->partner = noteText.get();
  noteText->partner = reference.get();

  TMemory referenceText;
  AppendContentToken(referenceText, ttFieldStart, static_cast<int32_t>(reference->Handle()));
  AppendCharPropTokens(referenceText, around, nullptr);
  AppendCharPropTokens(referenceText, markFormat, nullptr);
  // The mark's format is laid over the surrounding one to find the font really in force at the
  // mark. AppendNoteMark returns to that font after a symbol.
  TCharProps referenceLook = around;
  ApplyCharProps(referenceLook, markFormat);
  AppendNoteMark(referenceText, options, referenceLook[cpFont]);
  AppendContentToken(referenceText, ttFieldEnd, static_cast<int32_t>(reference->Handle()));
  AppendCharPropTokens(referenceText, around, nullptr);
  // The insertion hands the objects to the document; the undo step frees them when undone.
  const THandle noteHandle = noteText->Handle();
  reference.release();
  InsertFragment(doc, referenceText, at, ifEndsWithProps, TStory::Main, 0);

  const int32_t styleIndex =
      EnsureBuiltinStyle(doc, story == TStory::Footnotes ? kFootnoteTextStyleId : kEndnoteTextStyleId);
  // If the style cannot be had, the note text keeps the default character properties.
  TCharProps look = DefaultCharProps();
  if (doc.Styles().IsValidIndex(styleIndex)) ResolveStyleFormats(doc.Styles()[styleIndex], &look, nullptr);
  TMemory body;
  // The note text field encloses the entire note up to its paragraph mark. The number field inside
  // it encloses the mark alone, so the blank after the mark is ordinary note text.
  AppendContentToken(body, ttFieldStart, static_cast<int32_t>(noteHandle));
  AppendContentToken(body, ttFieldStart, static_cast<int32_t>(number->Handle()));
  AppendCharPropTokens(body, look, nullptr);
  AppendNoteMark(body, options, look[cpFont]);
  AppendContentToken(body, ttFieldEnd, static_cast<int32_t>(number->Handle()));
  AppendCharPropTokens(body, look, nullptr);
  body.AppendText(u" ");
  AppendContentToken(body, ttSpecialChar, scParagraphMark);
  AppendContentToken(body, ttFieldEnd, static_cast<int32_t>(noteHandle));
  AppendParagraphEnd(body, DefaultParFormat());
  noteText.release();
  number.release();
  // The text goes in as a paragraph of its own after the last one, where no marks of other
  // objects stand, and moves from there into its story among the notes in reference order.
  const int32_t last = doc.ParCount();
  TTextPos end;
  SetParStartPos(end, last);
  InsertFragment(doc, body, end, ifEndsWithProps, TStory::HeadersFooters, 1);
  TMoveParsInfo move;
  move.from = last;
  move.count = 1;
  // The paragraph first lands at the head of its story; ReorderNotes then puts it in its proper
  // place.
  move.to = doc.StoryFirstPar(story);
  move.changeStory = true;
  move.fromStory = TStory::HeadersFooters;
  move.toStory = story;
  Perform(std::make_unique<TMoveParsOperation>(doc, move));
  ReorderNotes(doc);

  // The note's paragraph: the default format, the note text style and the mark in the mark format.
  RefreshFieldList(doc);
  // Reordering may have moved the note, so its paragraph is found through the handle, which was
  // saved before the pointer was released.
  const TField* inserted = FieldHandles().Lookup(noteHandle);
  const int32_t notePar = inserted != nullptr ? inserted->range.start.paragraph : doc.StoryFirstPar(story);
  TTextRange paragraph;
  SetTextRange(paragraph, notePar, 0, notePar, doc.Par(notePar).CharCount());
  FormatParagraphs(doc, nullptr, &paragraph, DefaultParFormat());
  if (styleIndex >= 0) ApplyStyle(doc, nullptr, &paragraph, nullptr, nullptr, TApplyFormats::Yes, styleIndex);
  // An automatic number takes up one character, whereas a custom mark such as "**" takes two.
  const int32_t markLength = std::max(static_cast<int32_t>(options.customMark.size()), 1);
  TTextRange mark;
  SetRangeInPar(mark, notePar, 0, markLength);
  FormatCharacterRange(doc, mark, markFormat);

  TPostActions& post = doc.CurrentPostActions();
  // One past the mark is behind the blank, where typing of the note begins: character 2 for an
  // automatic number.
  SetTextPos(post.caret, notePar, markLength + 1);
  post.caret.line = 0;
  post.selection->Clear();
  doc.caret = post.caret;
}

// Flipping the kind is its own inverse, so the same call converts, undoes and repeats.
void TConvertNotesOperation::Undo() {
  for (TField* note : m_notes) {
    note->noteKind = note->noteKind == TNoteKind::Footnote ? TNoteKind::Endnote : TNoteKind::Footnote;
    const TTextRange range = FieldRange(m_doc, *note);
    if (range.start.paragraph < m_doc.ParCount())
      m_doc.Layout().RebuildParLines(m_doc.Par(range.start.paragraph), TRebreak::DropOnly, 0);
  }
  MarkRepaginateFrom(m_doc, 0);
}


void ConvertNotes(TDoc& doc, const std::vector<TField*>& noteTexts) {
  if (noteTexts.empty()) return;
  // Going backwards keeps the order, since each note is placed in front of its new story: of notes
  // 1, 2 and 3, the third goes first, then 2 before it, then 1 before both. Ranges are read anew
  // for each note because the moves shift the indexes.
  for (auto it = noteTexts.rbegin(); it != noteTexts.rend(); ++it) {
    const TTextRange range = FieldRange(doc, **it);
    const TStory from = doc.StoryOfPar(range.start.paragraph);
    if (from != TStory::Footnotes && from != TStory::Endnotes) continue;
    const TStory to = from == TStory::Footnotes ? TStory::Endnotes : TStory::Footnotes;
    const int32_t style = EnsureBuiltinStyle(doc, to == TStory::Footnotes ? kFootnoteTextStyleId : kEndnoteTextStyleId);
    TTextRange pars;
    // The style is applied before the move, while these paragraph indexes still hold.
    SetTextRange(pars, range.start.paragraph, 0, range.end.paragraph, doc.Par(range.end.paragraph).CharCount());
    if (style >= 0) ApplyStyle(doc, nullptr, &pars, nullptr, nullptr, TApplyFormats::Yes, style);
    TMoveParsInfo info;
    info.from = range.start.paragraph;
    // Both ends are included: a note on paragraphs 4 to 5 has a count of 2.
    info.count = range.end.paragraph - range.start.paragraph + 1;
    info.to = doc.StoryFirstPar(to);
    info.changeStory = true;
    info.fromStory = from;
    info.toStory = to;
    Perform(std::make_unique<TMoveParsOperation>(doc, info));
  }
  Perform(std::make_unique<TConvertNotesOperation>(doc, noteTexts));
  ReorderNotes(doc);
  TPostActions& post = doc.CurrentPostActions();
  // The moves and the reordering have changed the positions, so the first note's range is looked
  // up again for the caret.
  post.caret = FieldRange(doc, *noteTexts.front()).start;
  post.selection->Clear();
  doc.caret = post.caret;
}

void InstallNoteOperationMethods() {
  SetOperationMethods(TOperationKind::InsertNote, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const TInsertNoteOptions* options = std::get<TInsertNoteArgs>(args).options;
                        if (options == nullptr) return false;
                        InsertNote(doc, *options);
                        return true;
                      }});
  SetOperationMethods(TOperationKind::ConvertNotes, {.method = [](TDoc& doc, const TOperationArgs& args) {
                        const std::vector<TField*>& notes = std::get<TConvertNotesArgs>(args).notes;
                        ConvertNotes(doc, notes);
                        // An empty vector changes nothing, and the method reports that by
                        // returning false.
                        return !notes.empty();
                      }});
}
