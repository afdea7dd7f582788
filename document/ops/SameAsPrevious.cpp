#include "document/ops/SameAsPrevious.h"

#include <memory>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/FormattedText.h"
#include "base/Memory.h"
#include "document/model/Bookmarks.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/ParContent.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "document/model/SectionQueries.h"
#include "document/ops/DocumentImport.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/TextDeletion.h"

namespace {

struct TLinkedSlot {
  TSection* owner = nullptr;
  int slot = -1;
};

// The section before this one's page group; null for the first.
TSection* EarlierSection(TDoc& doc, const TSection& section) {
  if (section.firstPar <= 0) return nullptr;
  TSection* earlier = &doc.PageSectionOfPar(section.firstPar - 1);
  return earlier == &section ? nullptr : earlier;
}

// The slot that links the container, in the section or else in the nearest earlier one.
TLinkedSlot FindLinkedSlot(TDoc& doc, TSection& section, const TField& container) {
  for (TSection* s = &section; s != nullptr; s = EarlierSection(doc, *s))
    for (int k = 0; k < kHeaderLinkCount; ++k)
      if (s->headers[static_cast<size_t>(k)] == &container) return {s, k};
  return {};
}

// The container an earlier section has in the slot; null when none has one.
TField* LinkedBefore(TDoc& doc, const TSection& section, int slot) {
  for (TSection* s = EarlierSection(doc, section); s != nullptr; s = EarlierSection(doc, *s))
    if (TField* container = s->headers[static_cast<size_t>(slot)]) return container;
  return nullptr;
}

// The section the edited container shows in and where it is linked from.
TLinkedSlot EditedSlot(TDoc& doc, TSection*& shownIn) {
  TField* container = EditedContainer(doc);
  if (container == nullptr) return {};
  doc.UpdateSectionRanges();
  shownIn = &SectionOfPage(doc, doc.Navigation().headerFooter.page);
  return FindLinkedSlot(doc, *shownIn, *container);
}

// The container's content as formatted text, written out and read back by the document files
// so that the copy has fields, bookmarks and pictures of its own.
bool CopyContent(TDoc& doc, const TField& container, TMemory& text) {
  TMemory written;
  TDocSavingOptions saving;
  saving.flags = sfCopy | sfNoInfo;
  saving.range = FieldRange(doc, container);
  saving.format = TDocFormat::Rtf;
  saving.target = &written;
  if (!DocumentFiles().WriteToFile(doc, saving).Ok()) return false;
  std::unique_ptr<TDoc> copy = CreateWindowlessDocument();
  TDocOpeningOptions opening;
  InitOpeningOptionsFromMemory(opening, written.Data(), written.Length());
  opening.format = TDocFormat::Rtf;
  opening.bookmarkNamesToAvoid = AllBookmarkNames(doc);
  if (!DocumentFiles().Load(*copy, opening).Ok()) return false;
  ImportDocumentContent(doc, *copy, opening.mainTextParEnds, text);
  return true;
}

bool HoldsCharacters(const uint8_t* data, int32_t length) {
  for (const TContentItem& item : TContentWalker(data, length))
    if (!item.isToken) return true;
  return false;
}

// Encloses the text in the container's marks: the start before everything, the end after the
// last paragraph's end token. Text after the last paragraph end becomes a paragraph of its own,
// so that nothing joins the paragraph it is inserted in front of. Returns the paragraph count.
int32_t EncloseInContainer(TMemory& text, const TField& container) {
  TFormattedText parsed;
  if (ParseFormattedText(text, parsed) != TFormattedTextError::None) return 0;
  if (parsed.paragraphs.empty() || HoldsCharacters(text.Data() + parsed.tailOffset, parsed.tailLength)) {
    AppendContentToken(text, ttSpecialChar, scParagraphMark);
    AppendParagraphEnd(text, DefaultParFormat());
    if (ParseFormattedText(text, parsed) != TFormattedTextError::None) return 0;
  }
  const TFormattedParagraph& last = parsed.paragraphs.back();
  const auto handle = static_cast<int32_t>(container.Handle());
  InsertContentToken(text, last.contentOffset + last.contentLength, ttFieldEnd, handle);
  InsertContentToken(text, 0, ttFieldStart, handle);
  return static_cast<int32_t>(parsed.paragraphs.size());
}

}  // namespace

TField* CopyInheritedHeader(TDoc& doc, TSection& section, int slot, const TField& inherited) {
  TMemory text;
  if (!CopyContent(doc, inherited, text)) return nullptr;
  std::unique_ptr<TField> own = CreateFieldOfKind(TFieldKind::HeaderFooter);
  const int32_t parEnds = EncloseInContainer(text, *own);
  if (parEnds == 0) return nullptr;
  TField* container = own.release();  // the inserted text holds it from here
  InsertAtStoryStart(doc, TStory::HeadersFooters, text, parEnds);
  THeaderLinks links = section.headers;
  links[static_cast<size_t>(slot)] = container;
  SetSectionHeaders(doc, section, links);
  return container;
}

namespace {

// The section drops its own container in the slot and shows the earlier one's again.
TField* Relink(TDoc& doc, TSection& section, int slot) {
  TField* earlier = LinkedBefore(doc, section, slot);
  if (earlier == nullptr || !DropOwnHeader(doc, section, slot)) return nullptr;
  return earlier;
}

}  // namespace

bool DropOwnHeader(TDoc& doc, TSection& section, int slot) {
  TField* own = section.headers[static_cast<size_t>(slot)];
  if (own == nullptr) return false;
  THeaderLinks links = section.headers;
  links[static_cast<size_t>(slot)] = nullptr;
  SetSectionHeaders(doc, section, links);
  const TTextRange range = FieldRange(doc, *own);
  DeleteRange(doc, nullptr, TextPosAt(range.start.paragraph, 0), dfLeaveNotes | dfDetachFromEnd | dfKeepRangeAsIs,
              TextPosAt(range.end.paragraph + 1, 0));
  return true;
}

bool IsSameAsPrevious(TDoc& doc) {
  TSection* shownIn = nullptr;
  const TLinkedSlot linked = EditedSlot(doc, shownIn);
  return linked.owner != nullptr && linked.owner != shownIn;
}

bool ToggleSameAsPrevious(TDoc& doc) {
  TSection* shownIn = nullptr;
  const TLinkedSlot linked = EditedSlot(doc, shownIn);
  if (linked.owner == nullptr) return false;
  TField* edited = linked.owner != shownIn ? CopyInheritedHeader(doc, *shownIn, linked.slot, *EditedContainer(doc))
                                           : Relink(doc, *shownIn, linked.slot);
  if (edited == nullptr) return false;
  doc.Navigation().headerFooter.container = edited->Handle();
  TPostActions& post = doc.CurrentPostActions();
  post.caret = TextPosAt(FieldRange(doc, *edited).start.paragraph, 0);
  post.selection->Clear();
  return true;
}
