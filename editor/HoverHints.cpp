// Hover hints of the document window.

#include "editor/HoverHints.h"

#include <algorithm>

#include "base/ProgramOptions.h"
#include "base/TextFormat.h"
#include "document/layout/PageMarks.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TextBoundaries.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "platform/ui/Capture.h"

namespace {

// Serves both as the greatest distance to the paragraph's end that still extends the sentence and
// as the length at which the text is cut.
constexpr size_t kBookmarkTextLimit = 128;
constexpr size_t kNoteTextLimit = 1024;
// The note's first paragraph and this many after it.
constexpr int32_t kNoteFollowingParagraphs = 16;
// Asked again that soon after a move, so the next link or note shows its own hint.
constexpr int kLinkReshowMs = 50;
constexpr int kPageGapReshowMs = 200;

// The sentence at the bookmark's start, to its paragraph's end when that is near.
std::u16string TextAtBookmark(TDoc& doc, const TField& bookmark) {
  const TTextRange at = FieldRange(doc, bookmark);
  TTextRange sentence = GetSentenceAt(doc, at.start);
  TPar& par = doc.Par(sentence.start.paragraph);
  // The position just before the paragraph mark, which CharCount includes: 49 for a count of 50,
  // and never below 0.
  const int32_t beforeMark = std::max(0, par.CharCount() - 1);
  const bool empty = sentence.start.paragraph == sentence.end.paragraph && sentence.start.character == sentence.end.character;
  // With a sentence starting at 20, a paragraph ending at 100 is taken to its end (80 characters
  // on), while one ending at 200 gives the sentence alone. An empty sentence is not extended.
  if (!empty && beforeMark - sentence.start.character <= static_cast<int32_t>(kBookmarkTextLimit))
    SetTextPos(sentence.end, sentence.start.paragraph, beforeMark);
  std::u16string text = GetFragmentText(doc, sentence, rtPlain);
  // The list label stands before the paragraph's first character, so it is added only when the
  // text starts there.
  if (sentence.start.character == 0) text = GetListLabelText(par) + text;
  text = TrimBlanks(text);
  if (text.size() > kBookmarkTextLimit) text.resize(kBookmarkTextLimit);
  return text;
}

}  // namespace

// Parts are tried in a fixed order: the screen tip, the address (with "#" and the bookmark when
// both exist), then the text at the bookmark. Only that last case searches the document.
std::u16string HyperlinkHintText(TDoc& doc, const TField& link) {
  THyperlinkTarget target;
  // A field of another type is parsed as a PAGEREF and so can only yield a bookmark.
  if (link.FieldType() == kFieldTypeHyperlink) target = ParseHyperlinkField(link.text);
  else target.bookmark = ParsePageRefField(link.text).bookmark;
  if (!target.screenTip.empty()) return target.screenTip;
  if (target.bookmark.empty()) return target.address;
  if (!target.address.empty()) return target.address + u"#" + target.bookmark;
  RefreshFieldList(doc);
  const TField* bookmark = FindBookmark(doc, target.bookmark);
  std::u16string text = bookmark ? TextAtBookmark(doc, *bookmark) : std::u16string();
  // A bookmark that is missing or has no text is shown by name, so "intro" gives "#intro".
  return text.empty() ? u"#" + target.bookmark : text;
}

std::u16string NoteHintText(TDoc& doc, const TField& reference) {
  // The partner is the note's own field; without it there is no text to fetch.
  if (!reference.partner) return {};
  const TTextRange note = FieldRange(doc, *reference.partner);
  const int32_t first = note.start.paragraph;
  TTextRange firstPar = note;
  // Ends before the paragraph mark, but not before the note's start, so the range cannot turn
  // round in a short paragraph.
  SetTextPos(firstPar.end, first, std::max(note.start.character, doc.Par(first).CharCount() - 1));
  std::u16string text = GetFragmentText(doc, firstPar, rtPlain);
  // A custom note mark is a symbol, which the text shows as its first character.
  if (!text.empty() && FieldOfTypeAt(doc, note.start, kFieldTypeSymbol)) text.erase(0, 1);
  // A range that ends at the start of a paragraph does not reach into it.
  const int32_t noteLast = note.end.character == 0 && note.end.paragraph > first ? note.end.paragraph - 1 : note.end.paragraph;
  // For a note from paragraph 10 to 40 of a 100-paragraph document this is 26, so 17 paragraphs
  // are shown. A note ending at character 0 of paragraph 13 counts as ending in 12.
  const int32_t last = std::min({first + kNoteFollowingParagraphs, noteLast, doc.ParCount() - 1});
  for (int32_t p = first + 1; p <= last; ++p) {
    TTextRange par;
    SetTextRange(par, p, 0, p, std::max(0, doc.Par(p).CharCount() - 1));
    text += u"\r" + GetFragmentText(doc, par, rtPlain);
  }
  text = TrimBlanks(text);
  // Trimming comes first, so blanks at the ends don't use up the limit. The dots are added beyond
  // it.
  if (text.size() > kNoteTextLimit) {
    text.resize(kNoteTextLimit);
    text += u"...";
  }
  return text;
}

// Answers for the object under the pointer: a link first, then a note reference, and the gap above
// a page only when no paragraph is hit. The text, data and reshow time go back through info.
platform::ui::THintAnswer TDocForm::CMHintShow(platform::ui::THintInfo& info) {
  using platform::ui::THintAnswer;
  if (!CanEdit()) return THintAnswer::NoHint;
  // A running gesture owns the pointer: it gets no hint.
  const QWidget* capture = platform::ui::CaptureHolder();
  // The hooks may be unset, and an unset one counts as not busy. The mouse captured by the
  // document window itself does not block hints by this last test.
  const bool busy = (DocFormHooks().isCustomizing && DocFormHooks().isCustomizing()) || IsMouseOrRulerTracking(*Doc) ||
                    (DocFormHooks().mouseModeIsSpecial && DocFormHooks().mouseModeIsSpecial()) ||
                    (capture && capture != Widget());
  if (busy) return THintAnswer::NoHint;
  TDoc& doc = *Doc;
  TDocHitInfo hit;
  HitTest(info.cursor.x, info.cursor.y, hit);
  // Cleared first, so values from an earlier hint don't survive when nothing is found below.
  info.reshowTimeoutMs = 0;
  info.data = nullptr;
  std::u16string text;
  THintAnswer answer = THintAnswer::NoHint;
  if (hit.Pos.paragraph != kNoHitParagraph && !IsParDimmed(doc, hit.Pos.paragraph)) {
    TField* link = hit.Hyperlink;
    // NOTEREF fields are kept out although they can act as hyperlinks: they should show the note's
    // text, which the next step finds.
    if (!link && hit.Field && hit.Field->FieldType() != kFieldTypeNoteRef && hit.Field->IsHyperlinkRef()) link = hit.Field;
    TField* noteReference = hit.NoteRef;
    if (!link && !noteReference && hit.Field && hit.Field->FieldType() == kFieldTypeNoteRef && hit.Field->IsHyperlinkRef())
      noteReference = FindReferencedNote(doc, *hit.Field);
    if (link) {
      if (!HasSelection(doc)) {
        text = HyperlinkHintText(doc, *link);
        if (!text.empty() && (EditOptions().flags & kEditCtrlClickFollowsHyperlink))
          text += u"\r\rUse Ctrl+Click to follow hyperlink";
      }
      answer = THintAnswer::Show;
      info.reshowTimeoutMs = kLinkReshowMs;
      info.data = link;
    } else if (noteReference) {
      // The data is set even when the note is empty, but then the answer remains NoHint.
      text = NoteHintText(doc, *noteReference);
      info.data = noteReference;
      if (!text.empty()) {
        answer = THintAnswer::Show;
        info.reshowTimeoutMs = kLinkReshowMs;
      }
    }
  } else if (hit.Pos.paragraph == kNoHitParagraph && !hit.Box && hit.AbovePage) {
    // The hint offers the opposite of the current setting.
    text = PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages) ? u"Double-click to show white space"
                                                                          : u"Double-click to hide white space";
    answer = THintAnswer::Show;
    info.reshowTimeoutMs = kPageGapReshowMs;
  }
  info.text = text;
  return answer;
}
