/*
 * Places bookmarks, notes, headers, text boxes and fields of a Word file into paragraphs, mostly
 * as start and end tokens. The constructor turns the file's tables into sorted event lists; a
 * story is read between BeginStory and EndStory, with ProcessEvents called at rising positions and
 * the field methods at field marks. The main story must come before the note stories, as NoteText
 * looks up the references that NoteReference stored, and NormalizeHeaders must run before the
 * header story. Text box paragraphs wait in lists until InlineTextBox moves them into place.
 */
#include "formats/word/WordStoryRanges.h"

#include <algorithm>
#include <utility>

#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "formats/word/WordStringTable.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"

namespace {

constexpr size_t kMaxFieldLevels = 16;
constexpr uint8_t kFieldBeginMark = 0x13;
constexpr int kHeaderSlots = 6;
constexpr size_t kSeparatorEntries = 6;
// A separator story of exactly this many characters is Word's own default separator.
constexpr uint32_t kDefaultSeparatorLength = 2;
// The document's flags of its own footnote and endnote separators.
constexpr uint8_t kFootnoteSeparatorFlag = 1;
constexpr uint8_t kEndnoteSeparatorFlag = 2;

// The character positions at the start of a table: count of them, each 32 bits.
std::vector<uint32_t> ReadCps(std::span<const uint8_t> table, size_t count) {
  std::vector<uint32_t> cps;
  count = std::min(count, table.size() / 4);
  cps.reserve(count);
  for (size_t i = 0; i < count; ++i) cps.push_back(platform::ReadU32LE(table.data() + 4 * i));
  return cps;
}

// Entries of a table of CPs followed by descriptors of the size: n + 1 CPs and n descriptors.
size_t EntryCount(std::span<const uint8_t> table, size_t descriptorSize) {
  // A table of 28 bytes with 4-byte descriptors has (28 - 4) / 8 = 3 entries: four positions and
  // three descriptors.
  return table.size() >= 4 ? (table.size() - 4) / (4 + descriptorSize) : 0;
}

std::vector<uint32_t> Shifted(std::vector<uint32_t> cps, uint32_t by) {
  for (uint32_t& cp : cps) cp += by;
  return cps;
}


}  // namespace

TWordStoryRanges::TWordStoryRanges(TDocLoadContext& context, const TWordFib& fib, const TTables& tables)
    : m_context(context), m_fib(fib) {
  const size_t starts = EntryCount(tables.bookmarkStarts, 4);
  m_bookmarkStartCps = ReadCps(tables.bookmarkStarts, starts);
  // The descriptors follow all starts + 1 positions; the first 16 bits of each say which end
  // position closes the bookmark.
  for (size_t j = 0; j < m_bookmarkStartCps.size(); ++j)
    m_bookmarkEndIndex.push_back(platform::ReadU16LE(tables.bookmarkStarts.data() + 4 * (starts + 1) + 4 * j));
  m_bookmarkEndCps = ReadCps(tables.bookmarkEnds, tables.bookmarkEnds.size() / 4);
  // The last end position closes no bookmark, so one bookmark needs at least two of them.
  // m_bookmarks and m_bookmarkByEnd are indexed by end position, not by start.
  if (m_bookmarkEndCps.size() >= 2) {
    m_bookmarkEndCps.pop_back();
    for (size_t j = 0; j < m_bookmarkEndCps.size(); ++j) m_bookmarks.push_back(CreateBookmark(u""));
  } else {
    m_bookmarkEndCps.clear();
  }
  m_bookmarkByEnd.assign(m_bookmarkEndCps.size(), nullptr);
  TWordStringTable names(tables.bookmarkNames, fib.version, platform::kCodePageDefaultAnsi);
  for (std::unique_ptr<TField>& bookmark : m_bookmarks)
    if (!names.Next(bookmark->text)) break;

  const size_t footnotes = EntryCount(tables.footnoteRefs, 2);
  m_footnoteRefCps = ReadCps(tables.footnoteRefs, footnotes);
  for (size_t j = 0; j < footnotes; ++j) m_footnoteAuto.push_back(platform::ReadU16LE(tables.footnoteRefs.data() + 4 * (footnotes + 1) + 2 * j));
  const size_t endnotes = EntryCount(tables.endnoteRefs, 2);
  m_endnoteRefCps = ReadCps(tables.endnoteRefs, endnotes);
  for (size_t j = 0; j < endnotes; ++j) m_endnoteAuto.push_back(platform::ReadU16LE(tables.endnoteRefs.data() + 4 * (endnotes + 1) + 2 * j));
  m_footnoteTextCps = Shifted(ReadCps(tables.footnoteTexts, tables.footnoteTexts.size() / 4), fib.StoryStart(TWordStory::Footnotes));
  m_endnoteTextCps = Shifted(ReadCps(tables.endnoteTexts, tables.endnoteTexts.size() / 4), fib.StoryStart(TWordStory::Endnotes));
  // Kept relative to the story, as NormalizeHeaders still edits them; BuildEventLists shifts a
  // copy.
  m_headerCps = ReadCps(tables.headers, tables.headers.size() / 4);
  const auto boxCps = [](std::span<const uint8_t> table, uint32_t start) {
    std::vector<uint32_t> cps = ReadCps(table, EntryCount(table, 22) + 1);
    // Only the boundaries between boxes mark anything.
    if (cps.size() < 2) return std::vector<uint32_t>{};
    // Of the positions 0, 10, 25, 30 only 10 and 25 stay; TextBoxBoundary cuts off a box at each
    // of them.
    cps.pop_back();
    cps.erase(cps.begin());
    return Shifted(std::move(cps), start);
  };
  m_textBoxCps = boxCps(tables.textBoxes, fib.StoryStart(TWordStory::TextBoxes));
  m_headerTextBoxCps = boxCps(tables.headerTextBoxes, fib.StoryStart(TWordStory::HeaderTextBoxes));
  BuildEventLists();
}

TWordStoryRanges::~TWordStoryRanges() = default;

void TWordStoryRanges::BeginStory(TWordStory story, std::span<const uint8_t> fieldTable) {
  m_story = story;
  m_storyStart = m_fib.StoryStart(story);
  m_fieldTable = fieldTable;
  m_nextEvent = kNoEventYet;
  m_levels.clear();
  m_overflowLevels.clear();
  m_openNoteText = nullptr;
}

// Closes the header or note text that no later entry of the story has closed.
void TWordStoryRanges::EndStory() {
  if (m_story == TWordStory::Headers) CloseHeaderContainer();
  if ((m_story == TWordStory::Footnotes || m_story == TWordStory::Endnotes) && m_openNoteText != nullptr) {
    AppendEndToken(*m_openNoteText, true);
    m_openNoteText = nullptr;
  }
}

// Pairs each position with its index in the table, since the handlers need that index after
// sorting; entries at equal positions keep their table order because the index sorts second.
TWordStoryRanges::TEvents::TEvents(const std::vector<uint32_t>& cps) {
  sorted.reserve(cps.size());
  for (size_t j = 0; j < cps.size(); ++j) sorted.emplace_back(cps[j], static_cast<uint32_t>(j));
  std::sort(sorted.begin(), sorted.end());
}

template <typename F>
void TWordStoryRanges::TEvents::ForEntriesAt(uint32_t cp, F handle) const {
  const auto first = std::lower_bound(sorted.begin(), sorted.end(), std::pair<uint32_t, uint32_t>{cp, 0});
  for (auto it = first; it != sorted.end() && it->first == cp; ++it) handle(it->second);
}

uint32_t TWordStoryRanges::TEvents::NextAfter(uint32_t cp, uint32_t best) const {
  // UINT32_MAX as the index puts the search behind all entries at cp, so the result is strictly
  // later than cp and the same event is not found again.
  const auto next = std::upper_bound(sorted.begin(), sorted.end(), std::pair<uint32_t, uint32_t>{cp, UINT32_MAX});
  return next != sorted.end() ? std::min(best, next->first) : best;
}

void TWordStoryRanges::BuildEventLists() {
  m_events[evBookmarkStarts] = TEvents(m_bookmarkStartCps);
  m_events[evBookmarkEnds] = TEvents(m_bookmarkEndCps);
  m_events[evFootnoteRefs] = TEvents(m_footnoteRefCps);
  m_events[evEndnoteRefs] = TEvents(m_endnoteRefCps);
  m_events[evFootnoteTexts] = TEvents(m_footnoteTextCps);
  m_events[evEndnoteTexts] = TEvents(m_endnoteTextCps);
  m_events[evHeaders] = TEvents(Shifted(m_headerCps, m_fib.StoryStart(TWordStory::Headers)));
  m_events[evTextBoxes] = TEvents(m_textBoxCps);
  m_events[evHeaderTextBoxes] = TEvents(m_headerTextBoxCps);
}

void TWordStoryRanges::ComputeNextEvent(uint32_t cp) {
  uint32_t next = kNoMoreEvents;
  for (const TEvents& events : m_events) next = events.NextAfter(cp, next);
  if (m_pendingReferenceEnd != kNoEventYet && m_pendingReferenceEnd > cp) next = std::min(next, m_pendingReferenceEnd);
  m_nextEvent = next;
}

bool TWordStoryRanges::ProcessEvents(uint32_t cp, bool deleted) {
  if (NoEventAt(cp)) return true;
  // The reference that ends here is closed before anything else, because a new one at the same cp
  // overwrites m_lastReference and m_pendingReferenceEnd: with marks at 10 and 11, the first ends
  // at 11 just where the second begins.
  if (m_pendingReferenceEnd == cp && m_lastReference != nullptr) {
    m_context.CurPar->AppendToken(ttFieldEnd, static_cast<int32_t>(m_lastReference->Handle()));
    m_pendingReferenceEnd = kNoEventYet;
  }
  // Starts come before ends so that a bookmark with both at one position gets its two tokens; the
  // other way round BookmarkEnd would discard it as never begun.
  m_events[evBookmarkStarts].ForEntriesAt(cp, [&](size_t j) { BookmarkStart(j); });
  m_events[evBookmarkEnds].ForEntriesAt(cp, [&](size_t j) { BookmarkEnd(j); });
  if (m_story == TWordStory::Main) {
    m_events[evFootnoteRefs].ForEntriesAt(cp, [&](size_t j) { NoteReference(false, j, deleted); });
    m_events[evEndnoteRefs].ForEntriesAt(cp, [&](size_t j) { NoteReference(true, j, deleted); });
  }
  bool ok = true;
  if (m_story == TWordStory::Footnotes) m_events[evFootnoteTexts].ForEntriesAt(cp, [&](size_t j) { ok = ok && NoteText(false, j); });
  if (m_story == TWordStory::Endnotes) m_events[evEndnoteTexts].ForEntriesAt(cp, [&](size_t j) { ok = ok && NoteText(true, j); });
  if (m_story == TWordStory::Headers) m_events[evHeaders].ForEntriesAt(cp, [&](size_t i) { HeaderEntry(i); });
  if (m_story == TWordStory::TextBoxes) m_events[evTextBoxes].ForEntriesAt(cp, [&](size_t) { TextBoxBoundary(m_story); });
  if (m_story == TWordStory::HeaderTextBoxes) m_events[evHeaderTextBoxes].ForEntriesAt(cp, [&](size_t) { TextBoxBoundary(m_story); });
  // Comes last, since NoteReference may have set a new m_pendingReferenceEnd that must count as an
  // event.
  ComputeNextEvent(cp);
  return ok;
}

// ---- Bookmarks

void TWordStoryRanges::BookmarkStart(size_t j) {
  if (m_story == TWordStory::Headers) return;
  const size_t end = m_bookmarkEndIndex[j];
  if (end >= m_bookmarks.size() || !m_bookmarks[end] || m_bookmarkByEnd[end] != nullptr) return;
  TField* bookmark = m_bookmarks[end].release();
  m_context.Doc.AddRangeObject(bookmark);
  m_context.OpenRanges.push_back(bookmark);
  m_bookmarkByEnd[end] = bookmark;
  m_context.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(bookmark->Handle()));
}

void TWordStoryRanges::BookmarkEnd(size_t j) {
  TField* bookmark = m_bookmarkByEnd[j];
  if (bookmark == nullptr) {
    // A bookmark of the header story, or one that never began, is dropped.
    if (j < m_bookmarks.size()) m_bookmarks[j].reset();
    return;
  }
  m_bookmarkByEnd[j] = nullptr;
  const auto open = std::find(m_context.OpenRanges.begin(), m_context.OpenRanges.end(), bookmark);
  if (open == m_context.OpenRanges.end()) return;
  m_context.OpenRanges.erase(open);
  // At the start of a paragraph the end token moves to the paragraph before, so the bookmark does
  // not reach into the new one. If the bookmark also began at this paragraph's start the token
  // stays here, or the end would lie before the start.
  AppendEndToken(*bookmark, m_context.CurPar->CharCount() == 0 && !IsRangeStartAtParStart(m_context, *bookmark));
}

// ---- Notes

void TWordStoryRanges::NoteReference(bool endnote, size_t j, bool deleted) {
  auto& notes = endnote ? m_endnotes : m_footnotes;
  if (deleted) {
    // The empty place keeps later references in step with their texts, which NoteText matches by
    // index.
    notes.push_back({});
    return;
  }
  TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  const auto& autoNumbered = endnote ? m_endnoteAuto : m_footnoteAuto;
  if (j < autoNumbered.size() && autoNumbered[j] != 0) reference->flags |= ffAutoNumber;
  reference->noteKind = endnote ? TNoteKind::Endnote : TNoteKind::Footnote;
  m_context.Doc.AddRangeObject(reference);
  notes.push_back({reference});
  m_context.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(reference->Handle()));
  m_lastReference = reference;
  // The reference covers one character: a mark at 40 is closed at 41 by ProcessEvents, unless
  // FieldEnd moves the end.
  m_pendingReferenceEnd = (endnote ? m_endnoteRefCps : m_footnoteRefCps)[j] + 1;
}

bool TWordStoryRanges::NoteText(bool endnote, size_t j) {
  if (m_openNoteText != nullptr) {
    AppendEndToken(*m_openNoteText, true);
    m_openNoteText = nullptr;
  }
  const auto& cps = endnote ? m_endnoteTextCps : m_footnoteTextCps;
  // n notes have n + 2 positions: the last two only end the last note.
  if (cps.size() < 2 || j + 2 >= cps.size()) return true;
  const auto& notes = endnote ? m_endnotes : m_footnotes;
  // A text with no stored reference makes ProcessEvents fail, while the text of a deleted
  // reference just gets no field.
  if (j >= notes.size()) return false;
  TField* reference = notes[j].reference;
  if (reference == nullptr) return true;
  TField* text = CreateFieldOfKind(TFieldKind::NoteText).release();
  text->noteKind = endnote ? TNoteKind::Endnote : TNoteKind::Footnote;
  text->partner = reference;
  reference->partner = text;
  m_context.Doc.AddRangeObject(text);
  m_context.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(text->Handle()));
  m_openNoteText = text;
  return true;
}

// ---- Headers and footers

void TWordStoryRanges::NormalizeHeaders(uint8_t documentPresence, const std::vector<int32_t>& sectionPresence) {
  // Brings the header table to six entries per section, so that HeaderEntry can get section and
  // slot from an index. Six separator entries are cut from the front on each call, so it must run
  // just once.
  std::vector<uint32_t>& cps = m_headerCps;
  if (!m_fib.IsWord97() && !cps.empty()) {
    // Word 6 lists only the stories a block has; an absent one becomes empty, starting where
    // the next present one starts.
    std::vector<uint32_t> expanded;
    size_t next = 0;
    const auto block = [&](uint32_t presence) {
      // With positions 0, 10, 25 and more, and presence bits 0 and 2 set, slots 0 to 2 get 0, 10,
      // 10 and slots 3 to 5 get 25: slot 1 is empty, and slot 2 runs from 10 to 25.
      for (int k = 0; k < kHeaderSlots; ++k) {
        const uint32_t cp = cps[std::min(next, cps.size() - 1)];
        expanded.push_back(cp);
        if ((presence & (1u << k)) != 0 && next + 1 < cps.size()) ++next;
      }
    };
    block(documentPresence & 0xE0u);
    for (int32_t presence : sectionPresence) block(static_cast<uint32_t>(presence));
    // The positions left over are kept, the one that ends the last story among them, as
    // HeaderEntry opens an entry only when another position follows it.
    for (; next < cps.size(); ++next) expanded.push_back(cps[next]);
    cps = std::move(expanded);
  }
  if (cps.size() < kSeparatorEntries) return;
  if (cps[1] - cps[0] == kDefaultSeparatorLength) m_context.Doc.noteSeparators &= static_cast<uint8_t>(~kFootnoteSeparatorFlag);
  if (cps[4] - cps[3] == kDefaultSeparatorLength) m_context.Doc.noteSeparators &= static_cast<uint8_t>(~kEndnoteSeparatorFlag);
  // With the separators gone, entry 0 is the first slot of the first section; the event lists are
  // rebuilt because they hold the old indexes.
  cps.erase(cps.begin(), cps.begin() + kSeparatorEntries);
  BuildEventLists();
}

uint32_t TWordStoryRanges::HeaderTextStart() const { return m_headerCps.empty() ? 0 : m_headerCps.front(); }

void TWordStoryRanges::CloseHeaderContainer() {
  if (m_openContainer == nullptr) return;
  if (m_target->StoryParCount() == m_containerStartCount) {
    DropEmptyContainer();
    return;
  }
  // Each header story ends with a paragraph mark of its own that is not part of the text; a
  // story that holds nothing else keeps it as its one paragraph.
  if (m_target->StoryParCount() - m_containerStartCount >= 2) m_target->RemoveParBeforeCurrent();
  AppendEndToken(*m_openContainer, true);
  m_openContainer = nullptr;
}

// A header or footer without a paragraph of its own is no header at all: the section keeps
// none in that place.
void TWordStoryRanges::DropEmptyContainer() {
  TField* container = std::exchange(m_openContainer, nullptr);
  TPar& par = *m_context.CurPar;
  const TMemory& content = par.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (!item.isToken || item.token.tag != ttFieldStart || static_cast<THandle>(item.token.value) != container->Handle()) continue;
    // The loop must stop after this deletion, as the walker runs over the content that has just
    // changed.
    par.EditContent().Delete(item.offset, kTokenSize);
    par.RecountChars();
    break;
  }
  // The section slots and the document must both let go of the container before it is deleted, or
  // they would point to freed memory.
  for (TSection* section : m_target->Sections())
    for (TField*& slot : section->headers)
      if (slot == container) slot = nullptr;
  m_context.Doc.TakeRangeObject(container);
  delete container;
}

void TWordStoryRanges::HeaderEntry(size_t i) {
  CloseHeaderContainer();
  const auto& sections = m_target->Sections();
  // Entry 8 is slot 2 of section 1. The last position only ends the story before it, so it opens
  // nothing.
  const size_t sectionIndex = i / kHeaderSlots;
  if (sectionIndex >= sections.size() || i + 1 >= m_headerCps.size()) return;
  TField* container = CreateFieldOfKind(TFieldKind::HeaderFooter).release();
  m_context.Doc.AddRangeObject(container);
  sections[sectionIndex]->headers[i % kHeaderSlots] = container;
  m_context.CurPar->AppendToken(ttFieldStart, static_cast<int32_t>(container->Handle()));
  m_openContainer = container;
  m_containerStartCount = m_target->StoryParCount();
}

// ---- Text boxes

void TWordStoryRanges::TextBoxBoundary(TWordStory story) {
  auto& boxes = story == TWordStory::TextBoxes ? m_textBoxes : m_headerTextBoxes;
  // A box is stored even when it has no paragraphs, so that k in InlineTextBox still counts the
  // boxes correctly.
  boxes.push_back(m_target->TakeParsBeforeCurrent());
}

void TWordStoryRanges::InlineTextBox(TWordStory story, int32_t k) {
  auto& boxes = story == TWordStory::TextBoxes ? m_textBoxes : m_headerTextBoxes;
  if (k < 0 || static_cast<size_t>(k) >= boxes.size() || boxes[static_cast<size_t>(k)].empty()) return;
  // Moving the paragraphs out leaves the slot empty, so a second call for the same box does
  // nothing. The box's own story must have been read before this call.
  std::vector<std::unique_ptr<TPar>> pars = std::move(boxes[static_cast<size_t>(k)]);
  TPar& current = *m_context.CurPar;
  // Read first, because the current format is replaced below; the box's paragraphs take the table
  // state of the place where they land.
  const int32_t inTable = GetParProp(current.Format(), ppInTable);
  for (auto& par : pars) SetParProp(par->Format(), ppInTable, inTable);
  TCharProps defaults{};
  GetDefaultCharProps(defaults);
  // Default character properties are written first so that the box's text does not go on in the
  // formatting of the text before it.
  AppendCharPropTokens(current.EditContent(), defaults, nullptr);
  // The first box paragraph merges into the current one, which is ended before the others are
  // added behind it.
  current.EditContent().AppendMemory(pars.front()->Content());
  current.Format() = pars.front()->Format();
  current.RecountChars();
  pars.erase(pars.begin());
  m_target->EndParagraphWithoutMark();
  m_target->AppendFinishedPars(std::move(pars));
}

// ---- Fields

bool TWordStoryRanges::EnclosingBeforeSeparator() const {
  for (size_t i = 0; i + 1 < m_levels.size(); ++i)
    if (m_levels[i].beforeSeparator) return true;
  return false;
}

bool TWordStoryRanges::LevelInFieldCode() const {
  if (!m_overflowLevels.empty() && m_overflowLevels.back()) return true;
  return std::any_of(m_levels.begin(), m_levels.end(), [](const TLevel& level) { return level.beforeSeparator; });
}

void TWordStoryRanges::AppendFieldCode(char16_t c) {
  // A character goes to each level still in its code, so an outer code also receives the code and
  // the result of a field nested in it.
  for (TLevel& level : m_levels)
    if (level.beforeSeparator) level.code.push_back(c);
}

void TWordStoryRanges::FieldBegin(uint32_t cp) {
  // Deeper fields keep their result text; nothing of them is stored.
  if (m_levels.size() >= kMaxFieldLevels) {
    m_overflowLevels.push_back(true);
    return;
  }
  TLevel level;
  const size_t count = EntryCount(m_fieldTable, 2);
  // The field table counts from the story's start. A begin mark without a matching entry keeps the
  // level's default type.
  const uint32_t relative = cp - m_storyStart;
  const size_t descriptors = 4 * (count + 1);
  for (size_t i = 0; i < count; ++i) {
    if (platform::ReadU32LE(m_fieldTable.data() + 4 * i) != relative) continue;
    const uint8_t* fld = m_fieldTable.data() + descriptors + 2 * i;
    if ((fld[0] & 0x1F) == kFieldBeginMark) level.type = fld[1];
    break;
  }
  m_levels.push_back(std::move(level));
}

void TWordStoryRanges::SetFieldFormData(std::optional<TFormFieldRecord> record) {
  if (m_overflowLevels.empty() && !m_levels.empty() && m_levels.back().beforeSeparator) m_levels.back().formField = std::move(record);
}

TField* TWordStoryRanges::CreateLevelField(TLevel& level, uint8_t type) {
  level.field = NewFieldFromCode(m_context, level.code, type, m_story == TWordStory::Headers);
  if (level.field != nullptr && IsFormField(level.field->FieldType())) level.field->formField = std::move(level.formField);
  // Noted after the field is made, so that FieldEnd can tell whether any result text followed.
  level.resultPar = m_context.CurPar;
  level.resultChars = m_context.CurPar->CharCount();
  return level.field;
}

void TWordStoryRanges::FieldSeparator() {
  if (!m_overflowLevels.empty()) {
    m_overflowLevels.back() = false;
    return;
  }
  if (m_levels.empty()) return;
  TLevel& level = m_levels.back();
  if (!level.beforeSeparator) return;
  level.beforeSeparator = false;
  // Inside another field's code no field is made; the characters are already part of the outer
  // code.
  if (!EnclosingBeforeSeparator()) CreateLevelField(level, level.type);
}

void TWordStoryRanges::InsertSymbolResult(TLevel& level) {
  const TField* field = CreateLevelField(level, kFieldTypeSymbol);
  if (field == nullptr) return;
  std::u16string fontName;
  const int32_t code = ParseSymbolField(field->text, fontName);
  // Control codes and values beyond 16 bits insert nothing; the field stays, and FieldEnd gives it
  // a space.
  if (code < 32 || code > 0xFFFF) return;
  TPar& par = *m_context.CurPar;
  if (fontName.empty()) {
    par.AppendText(std::u16string(1, static_cast<char16_t>(code)));
    return;
  }
  const TRegFont& font = FontManager().FindOrAddFont(fontName, kDefaultCharset);
  par.AppendToken(cpFont, static_cast<int32_t>(font.Handle));
  par.AppendText(std::u16string(1, static_cast<char16_t>(code)));
  par.AppendToken(cpFont, m_target->RunFont());
}

void TWordStoryRanges::InsertFormFieldResult(const TField& field) {
  TPar& par = *m_context.CurPar;
  const bool wingdings = FormFieldResultInWingdings(field);
  if (wingdings) par.AppendToken(cpFont, static_cast<int32_t>(FontManager().WingdingsFont().Handle));
  par.AppendText(FormFieldResultText(field));
  if (wingdings) par.AppendToken(cpFont, m_target->RunFont());
}

void TWordStoryRanges::FieldEnd(uint32_t cp) {
  if (!m_overflowLevels.empty()) {
    m_overflowLevels.pop_back();
    return;
  }
  if (m_levels.empty()) return;
  TLevel& level = m_levels.back();
  // This must be checked before the next line clears beforeSeparator. A symbol field that met no
  // separator has no result text, so its character is made from the field code.
  if (m_levels.size() == 1 && level.beforeSeparator && level.type == kFieldTypeSymbol) InsertSymbolResult(level);
  level.beforeSeparator = false;
  if (!EnclosingBeforeSeparator()) {
    // A field that met no separator is made only here, and one that FieldSeparator could not make
    // is tried again.
    if (level.field == nullptr) CreateLevelField(level, kAnyFieldType);
    if (TField* field = level.field) {
      const bool indexEntry = field->FieldType() == kFieldTypeIndexEntry;
      const bool emptyResult = m_context.CurPar == level.resultPar && m_context.CurPar->CharCount() == level.resultChars;
      // A form field without result text gets it from its record; other fields, except index
      // entries, get a space so that their result is not empty.
      if (emptyResult && field->formField) InsertFormFieldResult(*field);
      else if (!indexEntry && emptyResult) m_context.CurPar->AppendText(u" ");
      // When the current paragraph is still empty the end token goes to the one before, so the
      // field does not reach into a paragraph that holds none of its text.
      AppendEndToken(*field, m_context.CurPar->CharCount() == 0 && m_target->StoryParCount() > 1 && !indexEntry);
      std::erase(m_context.OpenRanges, field);
    }
  }
  // The reference level points into m_levels and must not be used after this.
  m_levels.pop_back();
  m_target->RestartParagraphState();
  if (m_pendingReferenceEnd != kNoEventYet) {
    // A note reference still open closes right after this field's end; m_nextEvent is lowered as
    // well, or ProcessEvents could pass over that position.
    m_pendingReferenceEnd = cp + 1;
    m_nextEvent = std::min(m_nextEvent, m_pendingReferenceEnd);
  }
}

void TWordStoryRanges::AppendEndToken(TField& field, bool toParBefore) {
  TPar* target = m_context.CurPar;
  if (toParBefore) {
    if (TPar* before = m_target->ParBeforeCurrent()) target = before;
  }
  target->AppendToken(ttFieldEnd, static_cast<int32_t>(field.Handle()));
}
