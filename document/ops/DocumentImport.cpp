#include "document/ops/DocumentImport.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/AssignSectOperation.h"
#include "document/ops/FormatStyleListOperation.h"
#include "document/ops/InsDelOperation.h"
#include "document/ops/ShapeOperations.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/SubOperation.h"
#include "document/ops/TextInsertion.h"

uint32_t ProgramEditFlags = 0;

namespace {

// The destination's section for a source section that ends in an arriving paragraph (a section
// belongs to its document for life): formats, page, numbering, notes and the header and footer
// containers, which come over with the headers. The inserted text holds it.
THandle HandOverSection(TDoc& doc, const TSection& source) {
  auto* section = new TSection(doc);
  section->Assign(source);
  section->headers = source.headers;
  section->completeFormat = source.completeFormat;
  return section->Handle();
}

// Appends a paragraph's content. A section break comes as a section of sectionsTo, or as a
// paragraph mark without it. Without withEnd the paragraph's end token is left out.
void AppendContent(TMemory& buffer, const TPar& par, bool withEnd, TDoc* sectionsTo = nullptr) {
  const TMemory& content = par.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (item.isToken && IsParagraphEndToken(item.token)) {
      if (!withEnd) continue;
      if (item.token.tag == ttSectionBreak) {
        const TSection* section = SectionHandles().Lookup(static_cast<THandle>(item.token.value));
        if (sectionsTo != nullptr && section != nullptr)
          AppendContentToken(buffer, ttSectionBreak, static_cast<int32_t>(HandOverSection(*sectionsTo, *section)));
        else
          AppendContentToken(buffer, ttSpecialChar, scParagraphMark);
        continue;
      }
    }
    buffer.Append(content.Data() + item.offset, item.size);
  }
}

// Appends paragraph content and its end; the format record only where it changes. Readers may
// leave property tokens after the paragraph's end token, which formatted text does not allow:
// the canonical form drops them.
void AppendParagraph(TMemory& buffer, TPar& par, const TParFormat*& previous, TDoc* sectionsTo = nullptr) {
  par.Normalize();
  AppendContent(buffer, par, true, sectionsTo);
  buffer.AppendWord(kParagraphEndUnit);
  if (!previous || std::memcmp(previous, &par.Format(), sizeof(TParFormat)) != 0) {
    buffer.Delete(buffer.Length() - 2, 2);
    AppendParagraphEnd(buffer, par.Format());
  }
  previous = &par.Format();
}

// The destination's main text is one empty paragraph, or all of it is selected.
bool ReplacesWholeMainText(TDoc& doc) {
  const int32_t last = doc.StoryLastPar(TStory::Main);
  if (last == 0 && doc.Par(0).CharCount() <= 1) return true;
  const TCompoundFragment& selection = doc.Selection();
  if (selection.GetCount() != 1) return false;
  const TTextRange r = selection.GetOuterRange();
  return r.start.paragraph == 0 && r.start.character == 0 && r.end.paragraph == last &&
         r.end.character >= doc.Par(last).CharCount() - 1;
}

// Source style index -> the destination's style of that name (Normal when it has none).
std::vector<int> MapStyles(const TStyleList& from, const TStyleList& to) {
  std::vector<int> map(static_cast<size_t>(from.Count()), 0);
  for (int i = 0; i < from.Count(); ++i) map[static_cast<size_t>(i)] = std::max(0, to.FindByName(from[i].Name));
  return map;
}

// The source's list of that handle moves to this document.
void MoveList(TDoc& doc, TDoc& source, int32_t handle) {
  auto* list = AutoListHandles().Lookup(static_cast<THandle>(handle));
  if (!list) return;
  auto& from = source.AutoLists();
  const auto it = std::find_if(from.begin(), from.end(), [list](const auto& owned) { return owned.get() == list; });
  if (it == from.end()) return;
  doc.AutoLists().push_back(std::move(*it));
  from.erase(it);
}

// A paragraph's own list is noted as brought in, to be joined with a list nearby after a paste.
void MoveLists(TDoc& doc, TDoc& source, TPar& par) {
  const int32_t handle = GetParProp(par.Format(), ppList);
  const size_t before = doc.AutoLists().size();
  MoveList(doc, source, handle);
  if (doc.AutoLists().size() > before) doc.pastedLists.push_back(doc.AutoLists().back().get());
}

// The styles of the arriving paragraphs that this document lacks come over by name, with the
// lists they name.
void ImportUsedStyles(TDoc& doc, TDoc& source, int32_t whole) {
  const TStyleList& from = source.Styles();
  std::vector<bool> used(static_cast<size_t>(from.Count()), false);
  for (int32_t i = 0; i < whole; ++i) {
    const int32_t style = GetParProp(source.Par(i).Format(), ppStyle);
    if (from.IsValidIndex(style)) used[static_cast<size_t>(style)] = true;
  }
  auto info = std::make_unique<TFormatStyleListInfo>(&doc);
  TImportStylesInfo import(from);
  for (int style = 0; style < from.Count(); ++style)
    if (used[static_cast<size_t>(style)] && info->Styles->FindByName(from[style].Name) < 0) import.Queue.push_back(style);
  if (import.Queue.empty()) return;
  TFormatStyleListInfo& edited = *info;
  if (!edited.Styles->ImportStyles(import, [&edited](int index) { edited.AddChangedStyle(index); }, false)) return;
  for (const int index : import.Imported) MoveList(doc, source, GetParProp((*edited.Styles)[index].ParFormat, ppList));
  FormatDocumentStyles(doc, nullptr, nullptr, std::move(info));
}

// The note texts of one kind, in the order of the source's range objects, as formatted text.
int32_t CollectNotes(TDoc& source, TNoteKind kind, TMemory& out) {
  int32_t count = 0;
  const TParFormat* previous = nullptr;
  for (const TField* field : source.RangeObjects()) {
    if (field->Kind() != TFieldKind::NoteText || field->noteKind != kind) continue;
    const TTextRange range = FieldRange(source, *field);
    for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < source.ParCount(); ++p, ++count)
      AppendParagraph(out, source.Par(p), previous);
  }
  return count;
}

int32_t CollectHeaders(TDoc& source, TMemory& out) {
  int32_t count = 0;
  const TParFormat* previous = nullptr;
  for (const TField* field : source.RangeObjects()) {
    if (field->Kind() != TFieldKind::HeaderFooter) continue;
    const TTextRange range = FieldRange(source, *field);
    for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < source.ParCount(); ++p, ++count)
      AppendParagraph(out, source.Par(p), previous);
  }
  return count;
}

}  // namespace

void InsertAtStoryStart(TDoc& doc, TStory story, TMemory& text, int32_t parEnds) {
  if (parEnds == 0) return;
  TTextPos caret = doc.caret;
  const TCharProps typing = doc.typingAttrs;
  TTextPos at;
  SetTextPos(at, doc.StoryFirstPar(story), 0);
  // A caret in or after the story keeps its place in the text (whole paragraphs come in front).
  if (caret.paragraph >= at.paragraph) caret.paragraph += parEnds;
  if (at.paragraph == doc.ParCount()) {
    // An empty last story has no paragraph to insert in front of: the paragraphs are appended.
    Perform(TInsDelOperation::Insertion(doc, story, at.paragraph, 0, text, TTextObjects::Held));
  } else {
    TFlagGuard keepObjects(doc.Flags(), TDocFlag::KeepAllRangeObjects);
    TFlagGuard noReordering(doc.Flags(), TDocFlag::NoNoteReordering);
    InsertFragment(doc, text, at, 0, story, parEnds);
  }
  doc.caret = caret;
  doc.typingAttrs = typing;
}

void ImportDocumentContent(TDoc& doc, TDoc& source, int32_t parEnds, TMemory& buffer) {
  if (source.ParCount() == 0 || (parEnds == 0 && source.Par(0).Content().Length() == 0)) return;
  doc.BeginGuardedChange();
  doc.pastedLists.clear();
  const int32_t mainCount = source.StoryParCount(TStory::Main);
  const int32_t whole = std::min(parEnds, mainCount);
  const bool structured = parEnds > 0 || source.ParCount() > 1;

  if (structured) ImportUsedStyles(doc, source, whole);
  std::vector<int> styleMap = MapStyles(source.Styles(), doc.Styles());
  if (structured && !source.Sections().empty()) {
    const TSection& last = *source.Sections().back();
    if (last.completeFormat && !(ProgramEditFlags & kEditFlagPreparedInsertion) && whole >= mainCount &&
        doc.StoryOfPar(doc.caret.paragraph) != TStory::HeadersFooters && ReplacesWholeMainText(doc) &&
        !doc.Sections().empty())
      Perform(std::make_unique<TAssignSectOperation>(doc, doc.SectionOfPar(doc.StoryLastPar(TStory::Main)), last));
  }

  // Shapes join this document's z-order and list.
  for (TShape* shape : std::vector<TShape*>(source.Shapes())) {
    source.TakeShape(shape);
    SetTopZOrder(doc, *shape);
    doc.AddShape(shape);
  }

  // Paragraphs that arrive whole take the destination's styles and bring their lists.
  for (int32_t i = whole - 1; i >= 0; --i) {
    TPar& par = source.Par(i);
    const int32_t style = GetParProp(par.Format(), ppStyle);
    const int mapped = style >= 0 && style < static_cast<int32_t>(styleMap.size()) ? styleMap[static_cast<size_t>(style)] : 0;
    SetParProp(par.Format(), ppStyle, mapped);
    if (doc.Styles().IsValidIndex(mapped) && doc.Styles()[mapped].HasList())
      SetParProp(par.Format(), ppList, GetParProp(doc.Styles()[mapped].ParFormat, ppList));
    else
      MoveLists(doc, source, par);
  }

  // Section breaks can stand only in the main text outside tables.
  const bool takesSections = doc.StoryOfPar(doc.caret.paragraph) == TStory::Main && !IsTablePar(doc, doc.caret.paragraph);
  AppendCharPropTokens(buffer, DefaultCharProps(), nullptr);
  const TParFormat* previous = nullptr;
  for (int32_t i = 0; i < whole; ++i) AppendParagraph(buffer, source.Par(i), previous, takesSections ? &doc : nullptr);
  if (mainCount > whole) AppendContent(buffer, source.Par(whole), false);

  for (const auto& [kind, story] : {std::pair{TNoteKind::Footnote, TStory::Footnotes}, std::pair{TNoteKind::Endnote, TStory::Endnotes}}) {
    TMemory notes;
    InsertAtStoryStart(doc, story, notes, CollectNotes(source, kind, notes));
  }
  TMemory headers;
  InsertAtStoryStart(doc, TStory::HeadersFooters, headers, CollectHeaders(source, headers));

  // The range objects and rows now belong to this document's text.
  for (int list = 0; list < kRangeObjectListCount; ++list) source.EditRangeObjects(list).clear();
  for (TTableRow* row : std::vector<TTableRow*>(source.TableRows())) source.TakeTableRow(row);
  doc.EndGuardedChange();
}
