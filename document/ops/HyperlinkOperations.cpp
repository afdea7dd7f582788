/*
 * Carries out the bookmark and hyperlink commands as operation methods and finds the hyperlinks
 * that a selection touches. InstallHyperlinkOperationMethods registers the methods; each gets its
 * arguments as a variant and returns whether it did anything. TargetRanges lets the inserting
 * methods and SelectedHyperlinks treat a bare caret as one empty range. The hyperlink methods that
 * handle several ranges or links go from the last to the first, so an edit does not shift the
 * positions still to come.
 */
#include "document/ops/HyperlinkOperations.h"

#include <algorithm>
#include <string>

#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/StyleSheet.h"
#include "document/model/Bookmarks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/NavigationOptions.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/PostActions.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/TextDeletion.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/Typing.h"

namespace {

// The selected ranges, or the caret as one empty range.
std::vector<TTextRange> TargetRanges(TDoc& doc) {
  // The ranges are copies, so a caller may clear or change the selection while working through
  // them.
  std::vector<TTextRange> ranges;
  const TCompoundFragment& selection = doc.Selection();
  if (!selection.IsEmpty())
    for (int32_t i = 0; i < selection.GetCount(); ++i) ranges.push_back(selection.GetRange(i));
  if (ranges.empty()) {
    TTextRange caret;
    MakeTextRange(caret, doc.caret, doc.caret);
    ranges.push_back(caret);
  }
  return ranges;
}

// Stores the present caret and selection in the post actions, for methods whose edits should leave
// both where they are.
void KeepCaretAndSelection(TDoc& doc) {
  TPostActions& post = doc.CurrentPostActions();
  post.caret = doc.caret;
  post.selection->Assign(doc.Selection());
}

bool InsertBookmarkMethod(TDoc& doc, const TOperationArgs& args) {
  const std::u16string& name = std::get<TBookmarkArgs>(args).name;
  if (name.empty()) return false;
  // A name stays unique: inserting it again moves the bookmark.
  if (TField* old = FindBookmark(doc, name)) RemoveField(doc, *old);
  // Read after the old bookmark is gone, so the positions fit the document as it now stands.
  const std::vector<TTextRange> ranges = TargetRanges(doc);
  for (size_t i = 0; i < ranges.size(); ++i) {
    // The first range gets the name itself. Further ones get a numbered name that is asked for one
    // at a time, when the document already holds the bookmarks inserted before.
    const std::u16string thisName = i == 0 ? name : NumberedBookmarkName(doc, name, 2);
    InsertFieldAt(doc, CreateBookmark(thisName), ranges[i].start, ranges[i].end, TMarkPlacement::Enclosing);
  }
  KeepCaretAndSelection(doc);
  return true;
}

bool InsertHyperlinkMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<THyperlinkArgs>(args);
  if (a.address.empty()) return false;
  // Noted now, because the selection is cleared before the loop needs the answer.
  const bool caretOnly = doc.Selection().IsEmpty();
  const std::vector<TTextRange> ranges = TargetRanges(doc);
  doc.Selection().Clear();
  for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
    TTextRange span = *it;
    // Selected text stays as the link's text unless a display text replaces it. A bare caret has
    // no text to enclose, so the address is written, or the bookmark when the address part is
    // empty.
    if (caretOnly || !a.displayText.empty()) {
      std::u16string text = a.displayText;
      if (text.empty()) text = ParseHyperlinkField(a.address).address;
      if (text.empty()) text = ParseHyperlinkField(a.address).bookmark;
      if (!IsRangeEmpty(span)) DeleteRange(doc, nullptr, span.start, 0, span.end);
      UpdateTypingAttrs(doc, span.start, true);
      // The span now ends behind the new text, so the field and the link's format below cover just
      // that text.
      span.end = InsertPlainText(doc, text, span.start, 0);
    }
    auto link = CreateField(kFieldTypeHyperlink);
    link->text = a.address;
    InsertFieldAt(doc, std::move(link), span.start, span.end, TMarkPlacement::Innermost);
    FormatCharacterRange(doc, span, NavigationOptions().hyperlinkFormat);
    // The loop ends with the first range, so the caret finally stands behind the first link.
    doc.caret = span.end;
  }
  doc.CurrentPostActions().caret = doc.caret;
  return true;
}

// Underline and colour as the text around the link has them, else as its paragraph style.
TCharProps SurroundingLook(TDoc& doc, const TTextRange& range) {
  TCharProps around;
  const TPar& first = doc.Par(range.start.paragraph);
  const TPar& last = doc.Par(range.end.paragraph);
  // The character in front of the link decides the look, at a paragraph's start the one behind it.
  // Position CharCount() - 1 is the paragraph mark and does not count as text behind; a link that
  // fills its paragraph falls back to the style.
  if (range.start.character > 0) {
    CharPropsAt(first, range.start.character - 1, around);
  } else if (range.end.character < last.CharCount() - 1) {
    CharPropsAt(last, range.end.character, around);
  } else if (const TStyle* style = GetParStyle(first)) {
    ResolveStyleFormats(*style, &around, nullptr);
  } else {
    around = DefaultCharProps();
  }
  // Slots other than underline and colour stay unset, so bold or a font size within the link's
  // text is kept.
  TCharProps look;
  look.fill(kUnsetProp);
  // An unset value here would leave the link's own underline or colour in place, so both slots get
  // a definite value.
  look[cpUnderline] = around[cpUnderline] == kUnsetProp ? 0 : around[cpUnderline];
  look[cpColor] = around[cpColor] == kUnsetProp ? static_cast<int32_t>(0xFF000000u) : around[cpColor];
  return look;
}

void RemoveHyperlink(TDoc& doc, TField& link) {
  // The range comes from the field, so it is read before the field is removed.
  const TTextRange range = FieldRange(doc, link);
  RemoveField(doc, link);
  FormatCharacterRange(doc, range, SurroundingLook(doc, range));
}

bool RemoveHyperlinkMethod(TDoc& doc, const TOperationArgs&) {
  TField* link = FieldOfTypeAtCaret(doc, kFieldTypeHyperlink);
  if (link == nullptr) return false;
  RemoveHyperlink(doc, *link);
  doc.Selection().Clear();
  doc.CurrentPostActions().caret = doc.caret;
  return true;
}

bool DeactivateHyperlinksMethod(TDoc& doc, const TOperationArgs&) {
  const std::vector<TField*> links = SelectedHyperlinks(doc);
  for (auto it = links.rbegin(); it != links.rend(); ++it) RemoveHyperlink(doc, **it);
  KeepCaretAndSelection(doc);
  return !links.empty();
}

// The range reaches the paragraph mark that ends a note's text.
bool IncludesNoteLastMark(TDoc& doc, const TTextRange& range) {
  if (!doc.IsNotePar(range.end.paragraph)) return false;
  // CharCount() includes the paragraph mark: in a paragraph with a count of 5, an end at 5 takes
  // in the mark and an end at 4 stops before it.
  if (range.end.character < doc.Par(range.end.paragraph).CharCount()) return false;
  TTextPos inside = range.end;
  inside.character = 0;
  TField* note = FieldAt(doc, inside, TFieldKind::NoteText);
  // The mark is the note's last when the note's field ends in this same paragraph. Without a note
  // field around the paragraph's start, the answer is yes as well.
  return note == nullptr || FieldRange(doc, *note).end.paragraph == range.end.paragraph;
}

bool ShowHyperlinkAddressesMethod(TDoc& doc, const TOperationArgs&) {
  const std::vector<TField*> links = SelectedHyperlinks(doc);
  bool changed = false;
  for (auto it = links.rbegin(); it != links.rend(); ++it) {
    const THyperlinkTarget target = ParseHyperlinkField((*it)->text);
    // The address "page.htm" with the bookmark "top" is written as "page.htm#top".
    const std::u16string address = target.bookmark.empty() ? target.address : target.address + u"#" + target.bookmark;
    const TTextRange range = FieldRange(doc, **it);
    if (IncludesNoteLastMark(doc, range)) {
      // This link is passed over with a message, and the remaining links are still handled.
      ShowInfo(kMsgNoteLastMarkInSelection);
      continue;
    }
    if (RangeText(doc, range) == address) continue;
    // Typing over the whole range would take the link's marks with it: the link is put back
    // over the new text.
    auto replacement = CreateField(kFieldTypeHyperlink);
    // Copied before RemoveField, since the old link is not to be used after that call.
    replacement->text = (*it)->text;
    RemoveField(doc, **it);
    const TTextPos after = TypeText(doc, range.start, range.end, 0, address);
    InsertFieldAt(doc, std::move(replacement), range.start, after, TMarkPlacement::Innermost);
    changed = true;
  }
  doc.CurrentPostActions().caret = doc.caret;
  return changed;
}

}  // namespace

std::vector<TField*> SelectedHyperlinks(TDoc& doc) {
  std::vector<TField*> links;
  for (const TTextRange& range : TargetRanges(doc)) {
    // An empty range is no use for collecting overlapping fields, so the link around the position
    // is looked up. The search in the list keeps a link from being added twice by two empty
    // ranges.
    if (IsRangeEmpty(range)) {
      if (TField* link = FieldOfTypeAt(doc, range.start, kFieldTypeHyperlink))
        if (std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
      continue;
    }
    CollectFields(doc, range, links, kFieldTypeHyperlink, static_cast<uint8_t>(TFieldKind::Field));
  }
  // Ascending order is what lets the methods above walk the list backwards through the document.
  std::sort(links.begin(), links.end(),
            [](const TField* a, const TField* b) { return ComparePositions(a->range.start, b->range.start) < 0; });
  return links;
}

void InstallHyperlinkOperationMethods() {
  SetOperationMethods(TOperationKind::InsertBookmark, {.method = InsertBookmarkMethod});
  SetOperationMethods(TOperationKind::InsertHyperlink, {.method = InsertHyperlinkMethod});
  SetOperationMethods(TOperationKind::RemoveHyperlink, {.method = RemoveHyperlinkMethod});
  SetOperationMethods(TOperationKind::DeactivateHyperlinks, {.method = DeactivateHyperlinksMethod});
  SetOperationMethods(TOperationKind::ShowHyperlinkAddresses, {.method = ShowHyperlinkAddressesMethod});
}
