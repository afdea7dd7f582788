/*
 * Builds, keeps and frees a document's contents and answers where a paragraph belongs. The
 * paragraphs form one list, and four story counts alone divide it into main text, footnotes,
 * endnotes and headers, so edits to the list and to the counts must go together. Section ranges
 * and column fits are derived lazily: edits to the section list set a stale flag and SectionOfPar
 * recomputes before it looks anything up. Two program-wide lists of borrowed pointers record the
 * documents with a window and those being changed; the destructor takes the document out of both.
 */
#include "document/model/Document.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <stdexcept>
#include <unordered_set>

#include "base/FormatRecords.h"
#include "base/ShellServices.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/DocGraphic.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocWindow.h"
#include "document/model/EditingTime.h"
#include "document/model/Field.h"
#include "document/model/NullLayout.h"
#include "document/model/Paragraph.h"
#include "document/model/PictureMemory.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"

namespace {

int32_t g_documentCounter = 0;
// The documents being changed, innermost last (an undo may follow a link into another one).
std::vector<TDoc*>& ChangingDocuments() {
  static std::vector<TDoc*> documents;
  return documents;
}

std::vector<TDoc*>& OpenDocumentList() {
  static std::vector<TDoc*> documents;
  return documents;
}

}  // namespace

TDoc::TDoc(TLayoutServices* layout, TDocWindowing windowing)
    : m_layout(layout ? layout : &NullLayout()), m_number(++g_documentCounter), m_view(*this) {
  // The caches must exist before the first InsertPar below, which clears them through this
  // pointer.
  m_tableCaches = std::make_unique<TTableCaches>();
  m_tableEditState = std::make_unique<TTableEditState>();
  m_flags.Set(TDocFlag::Constructing);
  m_flags.Set(TDocFlag::EndWithParagraphMark);
  const TDocumentOptions& options = DocumentOptions();
  // A negative default means that none is set, and encoding 1 is used.
  textEncoding = options.defaultTextEncoding < 0 ? 1 : options.defaultTextEncoding;
  lineEnds = options.defaultLineEnds;
  for (TFragmentPtr& fragment : m_fragments) fragment = NewCompoundFragment();
  m_styleList = std::make_unique<TStyleList>(TStyleListContents::BuiltIn, this);
  InstallListLevelFormatService();
  m_navigation = std::make_unique<TDocNavigation>();
  creationTime = static_cast<int64_t>(std::time(nullptr));
  typingAttrs = leftAttrs = rightAttrs = pendingTypingFormat = DefaultCharProps();
  defaultLanguage = DefaultCharProps()[cpLanguage];

  std::unique_ptr<TPar> first = NewPar(*this);
  first->Format() = DefaultParFormat();
  InsertPar(0, std::move(first), TStory::Main);

  // The document owns this section through a raw pointer and frees it in FreeOwnedObjects. At
  // least one section must stay in the list, because UpdateSectionRanges and SectionOfPar take its
  // last element without a check.
  auto* section = new TSection(*this);
  section->SetDefaults();
  m_sections.push_back(section);

  ClearCharProps(footnoteReferenceFormat);
  footnoteReferenceFormat[cpVerticalPosition] = 1;  // superscript
  endnoteReferenceFormat = footnoteReferenceFormat;

  m_flags.Set(TDocFlag::NoWindow);
  m_flags.Set(TDocFlag::SectionRangesStale);
  m_view.SetZoom(100);
  // NoWindow stays set while the factory runs. Without a factory, or when it returns null, the
  // document remains windowless and is not entered in the list of open documents.
  if (windowing == TDocWindowing::WithWindow && DocWindowFactory()) m_window = DocWindowFactory()(*this);
  if (m_window) {
    m_flags.Clear(TDocFlag::NoWindow);
    m_flags.Set(TDocFlag::HasWindow);
    OpenDocumentList().push_back(this);
    m_view.RefreshClientRect();
  }
  // Marks the derived data stale once the contents and the window are in place, so that anything
  // worked out earlier during construction is worked out again on demand.
  for (TDocFlag flag : {TDocFlag::SectionRangesStale, TDocFlag::ColumnFitsStale, TDocFlag::RangeObjectsStale,
                        TDocFlag::DocumentMapStale})
    m_flags.Set(flag);
  m_flags.Clear(TDocFlag::Constructing);
}

TDoc::~TDoc() {
  // Nested guarded changes may have entered this document several times; erasing by value removes
  // all its entries, so DocumentBeingChanged cannot return a freed document.
  std::erase(ChangingDocuments(), this);
  std::erase(OpenDocumentList(), this);
  ForgetEditingTime(*this);
  if (m_flags.Test(TDocFlag::TempSourceFile) && !tempSourceFile.empty()) {
    std::error_code ignored;  // a temporary file that is already gone needs nothing
    std::filesystem::remove(tempSourceFile, ignored);
  }
  FreeOwnedObjects();
}

void TDoc::FreeOwnedObjects() {
  // The undo records go first: they free the objects that text outside the document holds and
  // take shapes out of the document's list for that.
  m_history.reset();
  // Sections, shapes, range objects and rows are raw pointers that nothing else here would free,
  // while page boxes go back through the layout. The style list is released last, after the
  // paragraphs, although the member order alone would destroy it before them.
  m_window.reset();
  for (TPage* page : m_pages) m_layout->FreePageBox(page);
  m_pages.clear();
  m_pars.clear();
  for (TShape* shape : m_shapes) delete shape;
  m_shapes.clear();
  // A range object may sit in several lists; each is freed once.
  std::unordered_set<TField*> fields;
  for (const std::vector<TField*>& list : m_rangeObjects) fields.insert(list.begin(), list.end());
  for (TField* field : fields) delete field;
  for (TSection* section : m_sections) delete section;
  m_sections.clear();
  m_sortedSections.clear();
  for (TTableRow* row : m_tableRows) delete row;
  m_tableRows.clear();
  m_styleList.reset();
}

void TDoc::ActivateWindow() {
  if (m_window) m_window->Activate();
}

// ---- Paragraphs and stories

void TDoc::InsertPar(int32_t index, std::unique_ptr<TPar> par, TStory story) {
  // An index equal to the count appends. At a border between stories the index fits both, and the
  // story argument decides: with 5 main and 2 footnote paragraphs, inserting at 5 as Main gives 6
  // and 2, as Footnotes 5 and 3.
  if (index < 0 || index > ParCount()) throw std::out_of_range("paragraph index");
  m_pars.insert(m_pars.begin() + index, std::move(par));
  AdjustStoryCount(story, 1);
  ResetTableCaches();
}

std::unique_ptr<TPar> TDoc::RemovePar(int32_t index) {
  if (index < 0 || index >= ParCount()) throw std::out_of_range("paragraph index");
  AdjustStoryCount(StoryOfPar(index), -1);
  std::unique_ptr<TPar> par = std::move(m_pars[index]);
  m_pars.erase(m_pars.begin() + index);
  ResetTableCaches();
  return par;
}

void TDoc::OpenParSlots(int32_t index, int32_t count, TStory story) {
  if (index < 0 || index > ParCount() || count < 0) throw std::out_of_range("paragraph index");
  // The new slots hold null until SetPar fills them. They already count as part of the story, but
  // Par must not be called on them before that, since it dereferences the slot.
  std::vector<std::unique_ptr<TPar>> slots(static_cast<size_t>(count));
  m_pars.insert(m_pars.begin() + index, std::make_move_iterator(slots.begin()), std::make_move_iterator(slots.end()));
  AdjustStoryCount(story, count);
  ResetTableCaches();
}

// Frees the paragraph that was in the slot, if any. The number of slots is unchanged, so the story
// counts stay right; an index outside the list throws.
void TDoc::SetPar(int32_t index, std::unique_ptr<TPar> par) { m_pars.at(index) = std::move(par); }

std::unique_ptr<TPar> TDoc::ReleasePar(int32_t index) { return std::move(m_pars.at(index)); }

void TDoc::ExchangePars(int32_t a, int32_t b) { std::swap(m_pars.at(a), m_pars.at(b)); }

void TDoc::DeletePars(int32_t first, int32_t count, TStory story) {
  if (first < 0 || count < 0 || first + count > ParCount()) throw std::out_of_range("paragraph index");
  // The range must lie within the one story named, because the whole count is taken from that
  // story. Slots already emptied by ReleasePar may be part of it.
  m_pars.erase(m_pars.begin() + first, m_pars.begin() + first + count);
  AdjustStoryCount(story, -count);
  ResetTableCaches();
}

TStory TDoc::StoryOfPar(int32_t i) const {
  if (i < 0) return TStory::HeadersFooters;
  // Adds up the counts until the running end passes i. With counts 5, 2, 0, 1, paragraph 6 is a
  // footnote (6 < 7), and paragraph 7 skips the empty endnotes and belongs to the headers and
  // footers (7 < 8).
  int32_t end = 0;
  for (int s = 0; s < kStoryCount; ++s) {
    end += m_storyCounts[s];
    if (i < end) return static_cast<TStory>(s);
  }
  return TStory::HeadersFooters;
}

bool TDoc::IsNotePar(int32_t i) const {
  const TStory story = StoryOfPar(i);
  return story == TStory::Footnotes || story == TStory::Endnotes;
}

int32_t TDoc::StoryFirstPar(TStory story) const {
  int32_t first = 0;
  for (int s = 0; s < static_cast<int>(story); ++s) first += m_storyCounts[s];
  return first;
}

// For an empty story this is one less than its first index, so a loop from first to last does
// nothing: with counts 5, 2, 0, 1 the endnotes run from 7 to 6.
int32_t TDoc::StoryLastPar(TStory story) const { return StoryFirstPar(story) + StoryParCount(story) - 1; }

void TDoc::InvalidateParLayout(int32_t parIndex) {
  ResetTableCaches();
  // When the layout can redo the paragraph in place, the pages after it are left alone; only
  // otherwise is re-pagination marked and the paragraph invalidated.
  if (m_layout->RelayoutParInPlace(*this, parIndex)) return;
  MarkRepaginateFrom(*this, parIndex);
  m_layout->InvalidateParLayout(*this, parIndex);
}

void TDoc::RenumberParIndexes(int32_t first) {
  ResetTableCaches();
  for (int32_t i = std::max({first, StoryFirstPar(TStory::Footnotes), 0}); i < ParCount(); ++i) {
    const TPar& par = Par(i);
    par.CacheIndex(i);
    if (TTableRow* row = TableRowHandles().Lookup(par.GetEndObject(ttRowEnd))) row->parIndex = i;
  }
}

// ---- Sections

void TDoc::AddSectionFront(TSection* section) {
  // Goes to the front because the last element must remain the section without a break, which
  // UpdateSectionRanges gives the rest of the main text.
  m_sections.insert(m_sections.begin(), section);
  m_flags.Set(TDocFlag::SectionRangesStale);
}

void TDoc::TakeSection(TSection* section) {
  // Leaves both lists, so that no lookup meets the section before the next refresh; it is not
  // freed, as the caller now owns it.
  std::erase(m_sections, section);
  std::erase(m_sortedSections, section);
  m_flags.Set(TDocFlag::SectionRangesStale);
}

void TDoc::UpdateSectionRanges() {
  if (!m_flags.Test(TDocFlag::SectionRangesStale)) return;
  // Cleared before the work, so that a call that comes back here from the steps below returns at
  // once.
  m_flags.Clear(TDocFlag::SectionRangesStale);
  const int32_t mainCount = StoryParCount(TStory::Main);
  int32_t number = 0;
  int32_t first = 0;
  // A section ends with the paragraph that holds its break. In 10 main paragraphs with breaks in 3
  // and 6 the ranges are 0 to 3, 4 to 6 and, for the last section, 7 to 9. A single section has no
  // break to look for.
  if (m_sections.size() >= 2) {
    for (int32_t i = 0; i < mainCount; ++i) {
      TSection* section = SectionHandles().Lookup(Par(i).GetSectionBreak());
      if (!section) continue;
      section->number = number++;
      section->firstPar = first;
      section->lastPar = i;
      first = i + 1;
    }
  }
  TSection* last = m_sections.back();
  last->number = number;
  // If the final main paragraph itself holds a break, this range is empty: firstPar is then one
  // more than lastPar.
  last->firstPar = first;
  last->lastPar = mainCount - 1;
  m_sortedSections = m_sections;
  std::stable_sort(m_sortedSections.begin(), m_sortedSections.end(),
                   [](const TSection* a, const TSection* b) { return a->firstPar < b->firstPar; });
  m_view.UpdatePageMetrics();
}

namespace {

// The handle of the last range object of that kind whose start mark the paragraph holds.
THandle LastStartedObject(const TPar& par, TFieldKind kind) {
  // Later matches overwrite earlier ones, so the last start mark in the paragraph wins. Handles
  // that no longer resolve are passed over.
  THandle found = kNoHandle;
  const TMemory& content = par.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (!item.isToken || item.token.tag != ttFieldStart) continue;
    const auto handle = static_cast<THandle>(item.token.value);
    const TField* field = FieldHandles().Lookup(handle);
    if (field && field->Kind() == kind) found = handle;
  }
  return found;
}

bool HoldsStartOf(const TPar& par, THandle object) {
  const TMemory& content = par.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length()))
    if (item.isToken && item.token.tag == ttFieldStart && static_cast<THandle>(item.token.value) == object) return true;
  return false;
}

}  // namespace

int32_t TDoc::NoteReferenceParOf(int32_t notePar) const {
  const int32_t first = StoryFirstPar(StoryOfPar(notePar));
  THandle noteText = kNoHandle;
  // A note may span several paragraphs, and only the one where it begins holds the start mark, so
  // the search goes backwards but not beyond the note story. The note's partner is then looked for
  // in the main text.
  for (int32_t j = notePar; j >= first && noteText == kNoHandle; --j) noteText = LastStartedObject(Par(j), TFieldKind::NoteText);
  const TField* text = FieldHandles().Lookup(noteText);
  if (!text || !text->partner) return -1;
  const int32_t mainCount = StoryParCount(TStory::Main);
  for (int32_t j = 0; j < mainCount; ++j)
    if (HoldsStartOf(Par(j), text->partner->Handle())) return j;
  return -1;
}

TSection& TDoc::SectionOfPar(int32_t i) {
  UpdateSectionRanges();
  if (m_flags.Test(TDocFlag::ColumnFitsStale)) {
    // Must be cleared before the loop: PageSectionOfPar calls SectionOfPar again, which would
    // otherwise enter this block without end.
    m_flags.Clear(TDocFlag::ColumnFitsStale);
    for (TSection* section : m_sections)
      FitColumnWidthsToPage(section->format, PageSectionOfPar(section->firstPar).pageSettings);
  }
  if (IsNotePar(i)) {
    // In draft view, or for endnotes when the first section has placement 3, a note takes the
    // section of the last main paragraph. Other notes take the section of their reference, or the
    // same fallback when none is found.
    const bool atEnd = m_view.IsDraft() ||
                       (StoryOfPar(i) == TStory::Endnotes && m_sortedSections.front()->endnotes.placement == 3);
    const int32_t reference = atEnd ? -1 : NoteReferenceParOf(i);
    i = reference >= 0 ? reference : StoryLastPar(TStory::Main);
  }
  // Finds the first section that starts after i and steps back one. With sections at 0, 4 and 7,
  // paragraph 5 finds the one at 7 and takes the one at 4. Header and footer paragraphs lie beyond
  // every lastPar, and negative indexes before every firstPar, so both fall through to the last
  // section.
  auto it = std::upper_bound(m_sortedSections.begin(), m_sortedSections.end(), i,
                             [](int32_t index, const TSection* s) { return index < s->firstPar; });
  if (it != m_sortedSections.begin() && i <= (*std::prev(it))->lastPar) return **std::prev(it);
  return *m_sections.back();
}

TSection& TDoc::PageSectionOfPar(int32_t i) {
  // This call also refreshes m_sortedSections, which the walk below needs. A section's breakType
  // describes the break at its end, so the walk tests the preceding section: if A ends with a
  // continuous break, B after it uses A's page settings.
  TSection* section = &SectionOfPar(i);
  auto it = std::find(m_sortedSections.begin(), m_sortedSections.end(), section);
  while (it != m_sortedSections.begin() && (*std::prev(it))->format.breakType == TSectionBreak::Continuous) --it;
  return it == m_sortedSections.end() ? *section : **it;
}

// ---- Range objects, shapes, rows, pages

void TDoc::AddRangeObject(TField* field) { m_rangeObjects[kAllRangeObjects].push_back(field); }

void TDoc::TakeRangeObject(TField* field) {
  for (std::vector<TField*>& list : m_rangeObjects) std::erase(list, field);
}

void TDoc::AddShape(TShape* shape) {
  shape->SetDoc(this);
  TDocGraphic& graphic = shape->Graphic();
  if (!graphic.IsUnloaded()) {
    // The size is brought up to date before the memory check so that the new picture is counted in
    // it.
    graphic.UpdateLoadedSize();
    if (IsPictureMemoryHigh()) graphic.SetUnloaded(true);
  }
  m_shapes.push_back(shape);
}

void TDoc::RemoveShape(TShape* shape) {
  TakeShape(shape);
  // The selection only borrows the pointer and must drop it before the shape is freed.
  std::erase(selectedShapes, shape);
  delete shape;
}

void TDoc::TakeShape(TShape* shape) { std::erase(m_shapes, shape); }

bool TDoc::HasFloatingShapes() const {
  // Goes by the anchors among the range objects rather than by m_shapes, so a shape without an
  // anchor there does not count.
  return std::any_of(m_rangeObjects[kAllRangeObjects].begin(), m_rangeObjects[kAllRangeObjects].end(), [](const TField* f) {
    if (f->Kind() != TFieldKind::ShapeAnchor) return false;
    const TShape* shape = ShapeHandles().Lookup(f->AnchoredShape());
    return shape && !shape->IsRemoved();
  });
}

void TDoc::CheckWrapPointsEditing() {
  if (!wrapPointsShape) return;
  const int32_t kind = wrapPointsShape->Props().wrapKind;
  const bool selected = std::find(selectedShapes.begin(), selectedShapes.end(), wrapPointsShape) != selectedShapes.end();
  if (selected && (kind == swTight || kind == swThrough)) return;
  // Cleared before painting, so that the repaint already sees the editing as ended.
  wrapPointsShape = nullptr;
  Layout().Paint(*this, nullptr);
}

void TDoc::ResetTableCaches() { m_tableCaches->Clear(); }

void TDoc::AddTableRow(TTableRow* row) { m_tableRows.push_back(row); }

void TDoc::TakeTableRow(TTableRow* row) { std::erase(m_tableRows, row); }

int32_t TDoc::PageOfPar(int32_t parIndex) const {
  const std::vector<TLine*>& lines = Par(parIndex).Lines();
  if (lines.empty() || !lines.front()->Box) return kNoPage;
  const TBox* box = lines.front()->Box;
  // A line may sit directly in the page, whose box is the page object itself, or in an inner box
  // that points to its page. A page no longer in the list gives kNoPage.
  const TPage* page = box->kind == TBoxKind::Page ? static_cast<const TPage*>(box) : box->page;
  const auto it = std::find(m_pages.begin(), m_pages.end(), page);
  return it == m_pages.end() ? kNoPage : static_cast<int32_t>(it - m_pages.begin());
}

TPostActions& TDoc::CurrentPostActions() { return m_recording.CurrentPostActions(); }

TPostActions& TDoc::PostActions() { return m_recording.PostActions(); }

// ---- Modified state and guarded changes

bool TDoc::Load(TDocOpeningOptions& options) { return DocumentFiles().Load(*this, options).Ok(); }

void TDoc::SetModified(bool modified) {
  // Only a real change refreshes the user interface. The CountsAsModified flag is untouched, so
  // IsModified can still be true after SetModified(false).
  if (modified == m_modified) return;
  m_modified = modified;
  ShellServices().InvalidateUserInterface();
}

bool TDoc::IsModified() const { return m_modified || m_flags.Test(TDocFlag::CountsAsModified); }

bool TDoc::IsTemplateDocument() const {
  // Only files directly in the folder match, not those in subfolders. The paths are compared as
  // text, without access to the disk.
  const std::filesystem::path& folder = DocumentOptions().templatesFolder;
  return !m_flags.Test(TDocFlag::CountsAsModified) && !folder.empty() && !fileName.empty() &&
         fileName.parent_path().lexically_normal() == folder.lexically_normal();
}

void TDoc::BeginGuardedChange() { ChangingDocuments().push_back(this); }

void TDoc::EndGuardedChange() {
  std::vector<TDoc*>& documents = ChangingDocuments();
  // Removes the innermost entry of this document only: from A, B, A, ending A leaves A, B. The
  // base of a reverse iterator lies one past its element, hence the std::next. Nothing happens if
  // the list was cleared meanwhile.
  const auto last = std::find(documents.rbegin(), documents.rend(), this);
  if (last != documents.rend()) documents.erase(std::next(last).base());
}

TDoc* DocumentBeingChanged() { return ChangingDocuments().empty() ? nullptr : ChangingDocuments().back(); }

void ForgetDocumentBeingChanged() { ChangingDocuments().clear(); }

// ---- Program-wide

std::unique_ptr<TDoc> CreateDocument(TLayoutServices* layout) {
  return std::make_unique<TDoc>(layout, TDocWindowing::WithWindow);
}

std::unique_ptr<TDoc> CreateWindowlessDocument(TLayoutServices* layout) {
  return std::make_unique<TDoc>(layout, TDocWindowing::Windowless);
}

const std::vector<TDoc*>& OpenDocuments() { return OpenDocumentList(); }

void FreeUnlessOpenDoc(TDoc* doc) {
  // Windowless documents are never in the open list, so they are deleted here. The caller must
  // have given up ownership, for example by releasing its unique_ptr.
  if (!doc || std::find(OpenDocumentList().begin(), OpenDocumentList().end(), doc) != OpenDocumentList().end()) return;
  delete doc;
}

void TrimDocumentPools() {
  // Trims the shared null layout, which documents made without a layout use; pools of other
  // layouts are not reached from here.
  NullLayout().TrimPools();
  TrimFragmentPool();
}
