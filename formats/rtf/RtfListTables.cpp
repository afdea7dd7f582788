/*
 * Builds the numbering lists of a document from RTF words. Definitions in the list table fill
 * source lists level by level; each override then becomes either another number for an existing
 * document list or an edited copy of its source. Paragraphs find their list by that number, so the
 * tables must be read before the paragraphs that use them. A level's formatting passes through the
 * current paragraph, the tab stops and the character state, which BeginLevel resets and EndLevel
 * collects. Old-style numbering takes a separate path and makes a one-level list for its
 * paragraph.
 */
#include "formats/rtf/RtfListTables.h"

#include <algorithm>
#include <memory>

#include "base/FormatRecords.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "formats/rtf/RtfCharacterWords.h"
#include "formats/rtf/RtfParagraphWords.h"

namespace {

constexpr size_t kMaxLevelTextLength = 255;

// The number format an old-style numbering word names.
int32_t OldStyleNumberFormat(int keyword) {
  switch (keyword) {
    case kwPnucrm: return kListFormatUpperRoman;
    case kwPnlcrm: return kListFormatLowerRoman;
    case kwPnucltr: return kListFormatUpperLetter;
    case kwPnlcltr: return kListFormatLowerLetter;
    case kwPnord: return kListFormatOrdinal;
    case kwPncard: return kListFormatCardinalText;
    case kwPnordt: return kListFormatOrdinalText;
    default: return kListFormatDecimal;
  }
}

}  // namespace

// An override's replacement of one level: only what it sets replaces the list's.
struct TRtfListTables::TOverrideLevel {
  TListLevel level;
  // Start number and format are stored as the file gives them, so no value is free to mean "not
  // set" and each needs a flag.
  bool startSet = false;
  bool formatSet = false;
  // These three hold only small values, 0 to 2 at most, which leaves kUnsetByte to mark what the
  // override did not name.
  uint8_t alignment = kUnsetByte;
  uint8_t follower = kUnsetByte;
  uint8_t noRestart = kUnsetByte;
  // Set by EndLevel; without it the list's own character and paragraph formatting stays untouched.
  bool propsSet = false;
};

TRtfListTables::TRtfListTables(TDocLoadContext& context, TRtfCharacterWords& characters, TRtfParagraphWords& paragraphs)
    : m_context(context), m_characters(characters), m_paragraphs(paragraphs) {
  // Takes index 0 of a fresh load's source lists. LastSourceList and EndOverride pass over that
  // index, so lists from the file count from 1.
  m_context.SourceLists.push_back(CreateAutoList());
}

// Defined here because destroying the members needs the full types TOverrideLevel and TListLevel,
// which the header only declares.
TRtfListTables::~TRtfListTables() = default;

// A counter and not a flag, so InTable stays true until each BeginTable has had its EndTable.
void TRtfListTables::BeginTable() { ++m_tableDepth; }

void TRtfListTables::EndTable() {
  --m_tableDepth;
  // The document's lists are made here, not by the merging after the load.
  m_context.ListsMerged = true;
}

// Null until BeginList has added a list, since the entry made by the constructor does not count.
TAutoList* TRtfListTables::LastSourceList() {
  return m_context.SourceLists.size() > 1 ? m_context.SourceLists.back().get() : nullptr;
}

void TRtfListTables::BeginList() {
  m_context.SourceLists.push_back(CreateAutoList());
  m_levelsRead = 0;
}

// Picks where level words go: the current override level inside an override, otherwise the next
// unread level of the last list. Null when there is neither, so callers must test the result.
TListLevel* TRtfListTables::TargetLevel() {
  if (m_inOverride) {
    if (m_overrideLevels.empty()) return nullptr;
    return &m_overrideLevels[static_cast<size_t>(m_overrideLevel)].level;
  }
  TAutoList* list = LastSourceList();
  // A list with more levels than kListLevelCount writes the surplus ones over the last level
  // instead of past the array.
  return list != nullptr ? &list->levels[static_cast<size_t>(std::min(m_levelsRead, kListLevelCount - 1))] : nullptr;
}

// Formatting starts fully unset, so that EndLevel picks up only what the level's own words state.
// The current paragraph's format is overwritten as scratch space on the way.
void TRtfListTables::BeginLevel() {
  m_inLevel = true;
  TCharProps unset;
  unset.fill(kUnsetProp);
  m_characters.Restore(unset, kDefaultCharset);
  m_context.CurPar->Format() = AllUnsetParFormat();
  m_context.TabStops.Clear();
}

void TRtfListTables::EndLevel() {
  m_inLevel = false;
  // Must run before the format is copied below, as it writes the tab table into the current
  // paragraph's format. Clearing afterwards keeps the stops out of whatever is read next.
  m_paragraphs.InternPendingTabs();
  m_context.TabStops.Clear();
  if (TListLevel* level = TargetLevel()) {
    level->charProps = m_characters.Props();
    level->parFormat = m_context.CurPar->Format();
    if (m_inOverride) m_overrideLevels[static_cast<size_t>(m_overrideLevel)].propsSet = true;
  }
  // Inside an override EndOverrideLevel moves on instead, so the count of the last source list is
  // left alone.
  if (!m_inOverride) ++m_levelsRead;
}

void TRtfListTables::SetLevelText(std::u16string text) {
  TListLevel* level = TargetLevel();
  if (level == nullptr) return;
  // The closing semicolon goes first, then the length character, whose value is not compared with
  // the text. The characters 2, 0, ".", ";" become 0 and ".", a placeholder for the first level
  // followed by a full stop.
  if (!text.empty() && text.back() == u';') text.pop_back();
  if (!text.empty()) text.erase(0, 1);
  if (text.size() > kMaxLevelTextLength) text.resize(kMaxLevelTextLength);
  level->numberText = std::move(text);
}

void TRtfListTables::BeginOverride() {
  m_inOverride = true;
  m_overrideListId = 0;
  m_overrideNumber = 0;
  m_overrideStartSeen = false;
  m_overrideLevel = 0;
  // Fresh entries for all levels, so nothing set by the previous override carries over.
  m_overrideLevels.assign(kListLevelCount, TOverrideLevel{});
}

// Stays at the last level once it is reached, which keeps the index valid however many levels the
// file gives.
void TRtfListTables::EndOverrideLevel() { m_overrideLevel = std::min(m_overrideLevel + 1, kListLevelCount - 1); }

void TRtfListTables::EndOverride() {
  m_inOverride = false;
  const auto& sources = m_context.SourceLists;
  const TAutoList* source = nullptr;
  // Runs from the newest list down to index 1, so the later of two lists with the same id wins.
  // With 3 entries it visits 2 and then 1; with only the first entry it visits none.
  for (size_t i = sources.size(); i-- > 1;) {
    if (sources[i]->fileNumber == m_overrideListId) {
      source = sources[i].get();
      break;
    }
  }
  // An override that names an unknown list is dropped, and a later "\ls" with its number finds
  // nothing.
  if (source == nullptr) return;
  // Overrides that start nothing anew share one list.
  if (!m_overrideStartSeen && AddListIdAlias(m_context, m_overrideListId, m_overrideNumber)) return;
  // A copy, because other overrides may name the same source and must find it unchanged.
  std::unique_ptr<TAutoList> list = CloneAutoList(*source);
  list->fileNumber = m_overrideListId;
  list->overrideNumbers.push_back(m_overrideNumber);
  for (int n = 0; n < list->UsedLevelCount(); ++n) {
    const TOverrideLevel& change = m_overrideLevels[static_cast<size_t>(n)];
    TListLevel& level = list->levels[static_cast<size_t>(n)];
    if (change.startSet) level.startNumber = change.level.startNumber;
    if (change.formatSet) level.numberFormat = change.level.numberFormat;
    if (change.alignment != kUnsetByte) level.alignment = change.alignment;
    if (change.follower != kUnsetByte) level.follower = static_cast<TListFollower>(change.follower);
    if (change.noRestart != kUnsetByte) level.noRestart = change.noRestart;
    // An empty text means that the override gave none, so the list's text remains.
    if (!change.level.numberText.empty()) level.numberText = change.level.numberText;
    if (!change.propsSet) continue;
    ApplyCharProps(level.charProps, change.level.charProps);
    OverlayParFormat(level.parFormat, change.level.parFormat);
  }
  m_context.Doc.AutoLists().push_back(std::move(list));
}

void TRtfListTables::AttachPictures() {
  for (const TPendingPicture& pending : m_pendingPictures) {
    // An index outside the pictures is passed over. The entries point straight at levels, so this
    // has to run while those levels still exist.
    if (pending.index >= 0 && pending.index < static_cast<int32_t>(m_pictures.size()))
      pending.level->pictureBullet = m_pictures[static_cast<size_t>(pending.index)]->Handle();
  }
  m_pendingPictures.clear();
}

void TRtfListTables::BeginNumbering() {
  m_inNumbering = true;
  m_numbering = std::make_unique<TListLevel>();
  // Counting starts at 1 unless "\pnstart" says otherwise.
  m_numbering->startNumber = 1;
  m_numbering->charProps.fill(kUnsetProp);
  m_numbering->parFormat = AllUnsetParFormat();
  m_textBefore.clear();
  m_textAfter.clear();
  m_numberShown = false;
  m_continuation = false;
}

void TRtfListTables::SetNumberingText(bool before, std::u16string text) {
  if (!m_inNumbering) return;
  (before ? m_textBefore : m_textAfter) = std::move(text);
}

void TRtfListTables::EndNumbering() {
  m_inNumbering = false;
  TParFormat& target = m_context.CurPar->Format();
  // A number needs no text around it to be shown; a bullet is its text.
  if (m_continuation || (!m_numberShown && m_textBefore.empty() && m_textAfter.empty()) || IsParPropUnset(target, ppListLevel))
    return;
  TListLevel& level = *m_numbering;
  // The paragraph's indents are copied to the level, so list and paragraph agree on them.
  SetParProp(level.parFormat, ppFirstIndent, GetParProp(target, ppFirstIndent));
  SetParProp(level.parFormat, ppLeftIndent, GetParProp(target, ppLeftIndent));
  // A number goes between the texts; a bullet is its texts alone.
  level.numberText = m_textBefore;
  // Character 0 is the placeholder for the first level's number, the only level filled here. A
  // decimal format with "(" before and ")" after gives "(", 0, ")"; a bullet with "*" before gives
  // just "*".
  if (!IsBulletNumberFormat(level.numberFormat)) level.numberText.push_back(u'\0');
  level.numberText += m_textAfter;
  std::unique_ptr<TAutoList> list = CreateAutoList();
  list->flags |= TAutoList::kSingleLevelFlag;
  list->levels[0] = level;
  // The handle has to be read before the list is moved away on the next line.
  SetParProp(target, ppList, static_cast<int32_t>(list->Handle()));
  m_context.Doc.AutoLists().push_back(std::move(list));
}

// Tries the words of an open "\pn" group first, then words for paragraphs and whole lists, then
// level words. A known word returns true even when there is no list or level to receive it, so the
// caller does not go on to treat it as unknown.
bool TRtfListTables::HandleWord(int keyword, const TRtfToken& token) {
  const int32_t n = RtfParamValue(token);
  if (m_inNumbering) {
    TParFormat& target = m_context.CurPar->Format();
    switch (keyword) {
      case kwPnf: m_numbering->charProps[cpFont] = m_characters.FontRecord(n); return true;
      // Old-style levels count from 1, stored ones from 0: "\pnlvl1" gives 0, and values out of
      // range go to the nearest end.
      case kwPnlvl: SetParProp(target, ppListLevel, std::clamp(n - 1, 0, kListLevelCount - 1)); return true;
      case kwPnlvlblt:
        m_numbering->numberFormat = kListFormatBullet;
        // A bullet counts as shown only if a text comes with it, which EndNumbering checks.
        m_numberShown = false;
        SetParProp(target, ppListLevel, 0);
        return true;
      case kwPnlvlbody:
        m_numberShown = true;
        SetParProp(target, ppListLevel, 0);
        return true;
      // A paragraph that goes on in a list shows no number, whatever format its group names.
      case kwPnlvlcont: m_continuation = true; return true;
      case kwPndec:
      case kwPnucrm:
      case kwPnlcrm:
      case kwPnucltr:
      case kwPnlcltr:
      case kwPnord:
      case kwPncard:
      case kwPnordt:
        m_numbering->numberFormat = OldStyleNumberFormat(keyword);
        m_numberShown = true;
        return true;
      case kwPnstart: m_numbering->startNumber = n; return true;
      default: break;
    }
  }
  switch (keyword) {
    case kwLs: {
      if (m_inOverride) {
        // Kept at 1 or more, because a paragraph's "\ls0" means no list and could never refer to
        // an override numbered 0.
        m_overrideNumber = std::max(n, 1);
        return true;
      }
      if (n == 0) {
        // Stored as a mark of its own, so a list that was switched off differs from one that was
        // never stated.
        SetParProp(m_context.CurPar->Format(), ppList, kParListSwitchedOff);
        return true;
      }
      const auto& lists = m_context.Doc.AutoLists();
      // The newest list is tried first. One list can carry several numbers when overrides share
      // it, hence the search inside each; a number found nowhere leaves the property as it was.
      for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
        const std::vector<int32_t>& numbers = (*it)->overrideNumbers;
        if (std::find(numbers.begin(), numbers.end(), n) == numbers.end()) continue;
        SetParProp(m_context.CurPar->Format(), ppList, static_cast<int32_t>((*it)->Handle()));
        break;
      }
      return true;
    }
    // Counts from 0 already, unlike "\pnlvl", so nothing is subtracted.
    case kwIlvl: SetParProp(m_context.CurPar->Format(), ppListLevel, std::clamp(n, 0, kListLevelCount - 1)); return true;
    case kwListid:
      // The same word names the list an override refers to, but gives the id of the list being
      // defined elsewhere.
      if (m_inOverride) {
        m_overrideListId = n;
      } else if (TAutoList* list = LastSourceList()) {
        list->fileNumber = n;
      }
      return true;
    case kwListsimple:
    case kwListhybrid:
      if (TAutoList* list = LastSourceList(); list != nullptr && !m_inOverride) {
        // "\listsimple" and "\listsimple1" set the flag; "\listsimple0" and any "\listhybrid"
        // clear it.
        const bool simple = keyword == kwListsimple && RtfFlagValue(token) != 0;
        list->flags = static_cast<uint8_t>(simple ? list->flags | TAutoList::kSingleLevelFlag
                                                  : list->flags & ~TAutoList::kSingleLevelFlag);
      }
      return true;
    case kwListoverridestartat:
      if (m_inOverride) m_overrideStartSeen = true;
      return true;
    default: break;
  }
  TListLevel* level = TargetLevel();
  // Inside an override, level points into this same entry; change is needed to record which values
  // were stated, so that EndOverride copies only those.
  TOverrideLevel* change = m_inOverride && !m_overrideLevels.empty() ? &m_overrideLevels[static_cast<size_t>(m_overrideLevel)] : nullptr;
  switch (keyword) {
    case kwLevelstartat:
      if (level != nullptr) level->startNumber = n;
      if (change != nullptr) change->startSet = true;
      return true;
    case kwLevelnfc:
      if (level != nullptr) level->numberFormat = n;
      if (change != nullptr) change->formatSet = true;
      return true;
    case kwLeveljc:
      if (level != nullptr) level->alignment = static_cast<uint8_t>(std::clamp(n, 0, 2));
      if (change != nullptr) change->alignment = static_cast<uint8_t>(std::clamp(n, 0, 2));
      return true;
    case kwLevelfollow:
      if (level != nullptr) level->follower = static_cast<TListFollower>(std::clamp(n, 0, 2));
      if (change != nullptr) change->follower = static_cast<uint8_t>(std::clamp(n, 0, 2));
      return true;
    case kwLevellegal:
      if (level != nullptr) level->legal = RtfFlagValue(token) != 0 ? 1 : 0;
      return true;
    case kwLevelnorestart:
      if (level != nullptr) level->noRestart = RtfFlagValue(token) != 0 ? 1 : 0;
      if (change != nullptr) change->noRestart = RtfFlagValue(token) != 0 ? 1 : 0;
      return true;
    case kwLevelpicture:
      if (level == nullptr) return true;
      if (n >= 0 && n < static_cast<int32_t>(m_pictures.size())) {
        // Used at once when the pictures are already read. If none are, the level waits for
        // AttachPictures; an index outside a filled list is ignored.
        level->pictureBullet = m_pictures[static_cast<size_t>(n)]->Handle();
      } else if (m_pictures.empty()) {
        m_pendingPictures.push_back({level, n});
      }
      return true;
    default: return false;
  }
}
