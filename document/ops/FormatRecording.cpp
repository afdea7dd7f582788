/*
 * Turns a requested format into undoable steps over ranges of text. Paragraph attributes are
 * compared with what the paragraphs hold and the differences go into a TFormatParsOperation, which
 * exchanges values on every run. Character slots go into a TFormatFontOperation, whose first run
 * rewrites the property tokens inside the paragraphs' content and remembers the ones it took out.
 * Its Undo needs the tokens and end values that Redo gathered, so Redo must have run before it.
 * Header and footer links are swapped whole.
 */
#include "document/ops/FormatRecording.h"

#include <algorithm>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "document/model/CaretAttributes.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"

namespace {

constexpr int32_t kBodyTextLevel = 9;
constexpr int32_t kAnyHighlight = static_cast<int32_t>(0xFE000000);

void DropLines(TDoc& doc, int32_t par) { doc.Layout().RebuildParLines(doc.Par(par), TRebreak::DropOnly, 0); }

bool IsRowEndPar(const TPar& par) { return par.CharCount() == 1 && par.GetEndObject(ttRowEnd) != kNoHandle; }

// A character-property token's tag is its slot number, so a tag that passes this test can index
// TCharProps directly.
bool IsPropertyTag(uint8_t tag) { return tag < kCharPropCount; }


void SetSelectionAndCaret(TDoc& doc) {
  TPostActions& post = doc.CurrentPostActions();
  post.selection->Assign(doc.Selection());
  post.caret = doc.caret;
}

// Records the attribute changes the format makes to one paragraph.
void CollectParChanges(TFormatParsOperation& op, TDoc& doc, int32_t index, const TParFormat& given) {
  const TPar& par = doc.Par(index);
  TParFormat format = given;
  // A row-end paragraph does not take the caller's attributes: it gets the default format with the
  // table attribute set to 1, unless the document flag asks for the format as given.
  if (IsRowEndPar(par) && !doc.Flags().Test(TDocFlag::RowEndFormatAsGiven)) {
    format = DefaultParFormat();
    SetParProp(format, ppInTable, 1);
  }
  const TParFormat& old = par.Format();
  const bool firstGiven = !IsParPropUnset(format, ppFirstIndent);
  const bool leftGiven = !IsParPropUnset(format, ppLeftIndent);
  if (firstGiven || leftGiven) {
    const int32_t oldFirst = GetParProp(old, ppFirstIndent);
    const int32_t oldLeft = GetParProp(old, ppLeftIndent);
    int32_t first = oldFirst;
    int32_t left = oldLeft;
    if (firstGiven && leftGiven) {
      first = GetParProp(format, ppFirstIndent);
      left = GetParProp(format, ppLeftIndent);
    } else if (firstGiven) {
      // The paragraph's leftmost edge stays where it is.
      first = GetParProp(format, ppFirstIndent);
      // With an old first indent of -200, an old left indent of 500 and a new first indent of 100,
      // left becomes 500 - 200 - 0 = 300: the edge was at 300 and still is.
      left = oldLeft + std::min(0, oldFirst) - std::min(0, first);
    } else {
      // A left indent given alone is taken as the wanted leftmost edge. Given 300 with an old
      // first indent of -200, the stored left indent is 500, so the hanging first line starts at
      // 300.
      left = GetParProp(format, ppLeftIndent) - std::min(0, oldFirst);
    }
    if (first != oldFirst) op.AddChange(index, ppFirstIndent, first);
    if (left != oldLeft) op.AddChange(index, ppLeftIndent, left);
  }
  // Values the paragraph already has are not recorded, so a format that changes nothing leaves the
  // operation empty and the caller drops it.
  for (int n = ppLineSpacing; n < kParPropCount; ++n) {
    if (n == ppCollapsed || IsParPropUnset(format, n)) continue;
    if (GetParProp(format, n) != GetParProp(old, n)) op.AddChange(index, n, GetParProp(format, n));
  }
}

}  // namespace

TFragmentPtr FormatWorkingCopy(const TCompoundFragment* fragments, const TTextRange* range) {
  TFragmentPtr copy = NewCompoundFragment();
  if (range != nullptr) {
    copy->SetRange(range->start.paragraph, range->start.character, range->end.paragraph, range->end.character);
  } else if (fragments != nullptr) {
    // Normalize works on the copy, so the caller's fragments stay as they were.
    copy->Assign(*fragments);
    copy->Normalize();
  }
  return copy;
}

// ---- Paragraph formats

void TFormatParsOperation::AddChange(int32_t par, int n, int32_t value) {
  m_changes.push_back({.par = par, .attribute = n, .value = value});
}

// Serves both directions: applying 300 over 500 leaves 500 in the change for the next run. The
// changes are walked forward both ways, so an attribute may be recorded once per paragraph: with 1
// and then 2 recorded over 0, the second run would end at 1 instead of 0. Changes of one paragraph
// must also stand together for its layout to be dropped once.
void TFormatParsOperation::Undo() {
  TDocStateFlags& flags = m_doc.Flags();
  // Attribute 20 decides what belongs to a table.
  m_doc.ResetTableCaches();
  for (size_t i = 0; i < m_changes.size();) {
    const int32_t index = m_changes[i].par;
    TPar& par = m_doc.Par(index);
    bool indentChanged = false;
    bool borderChanged = false;
    for (; i < m_changes.size() && m_changes[i].par == index; ++i) {
      TChange& change = m_changes[i];
      const int32_t old = GetParProp(par.Format(), change.attribute);
      SetParProp(par.Format(), change.attribute, change.value);
      change.value = old;
      switch (change.attribute) {
        case ppFirstIndent:
        case ppLeftIndent:
        case ppRightIndent:
          indentChanged = true;
          flags.Set(TDocFlag::ListNumbersStale);
          break;
        case ppTabTable:
        case ppList:
        case ppListLevel:
          flags.Set(TDocFlag::ListNumbersStale);
          break;
        case ppOutlineLevel:
          // Tested after the exchange: a paragraph that has just become body text cannot stay
          // collapsed.
          if (GetParProp(par.Format(), ppCollapsed) != 0 && GetParProp(par.Format(), ppOutlineLevel) == kBodyTextLevel) {
            SetParProp(par.Format(), ppCollapsed, 0);
            flags.Set(TDocFlag::CollapsedRangesStale);
          }
          break;
        case ppStyle:
          flags.Set(TDocFlag::CollapsedRangesStale);
          break;
        case ppBorderSet:
          borderChanged = true;
          break;
        default:
          break;
      }
    }
    // This reads the new value, so a border that was just removed gives false here and is caught
    // by borderChanged instead. An indent change matters to the neighbours just when the paragraph
    // has a border.
    const bool bordered = GetParProp(par.Format(), ppBorderSet) != 0;
    if (!borderChanged && !(indentChanged && bordered)) {
      MarkRepaginateFrom(m_doc, index);
      DropLines(m_doc, index);
      continue;
    }
    // Neighbouring borders are drawn as one group: their paragraphs are laid out again too.
    const TStory story = m_doc.StoryOfPar(index);
    // Clamped to the story, so the first paragraph of a header, say, does not pull in the last
    // paragraph of the story before it.
    const int32_t first = std::max(index - 1, m_doc.StoryFirstPar(story));
    const int32_t last = std::min(index + 1, m_doc.StoryLastPar(story));
    for (int32_t p = first; p <= last; ++p) DropLines(m_doc, p);
    MarkRepaginateFrom(m_doc, first);
  }
  flags.Set(TDocFlag::DocumentMapStale);
  // The second reset drops whatever was cached while the paragraphs were part way through the
  // exchange.
  m_doc.ResetTableCaches();
}

void FormatParagraphs(TDoc& doc, const TCompoundFragment* fragments, const TTextRange* range, const TParFormat& format) {
  bool anyGiven = false;
  for (int n = 0; n < kParPropCount && !anyGiven; ++n) anyGiven = !IsParPropUnset(format, n);
  if (!anyGiven) return;
  TFragmentPtr ranges = FormatWorkingCopy(fragments, range);
  for (int32_t r = 0; r < ranges->GetCount(); ++r) {
    const TTextRange& target = ranges->GetRange(r);
    auto op = std::make_unique<TFormatParsOperation>(doc);
    // A range may reach past the last paragraph; the part beyond it is ignored.
    const int32_t last = std::min(target.end.paragraph, doc.ParCount() - 1);
    for (int32_t p = target.start.paragraph; p <= last; ++p) CollectParChanges(*op, doc, p, format);
    // One range is performed before the next is compared, so a paragraph that two ranges share is
    // measured the second time against its new format.
    if (!op->IsEmpty()) Perform(std::move(op));
  }
  SetSelectionAndCaret(doc);
}

// ---- Character formats

TFormatFontOperation::TFormatFontOperation(TDoc& doc, const TTextRange& range, const TCharProps& props)
    : TSubOperation(doc),
      m_startPar(range.start.paragraph),
      m_startChar(range.start.character),
      m_endPar(range.end.paragraph),
      m_endChar(range.end.character),
      m_newProps(props) {}

// Redo and Undo both use this to find the same characters, which works because formatting leaves
// the character counts alone. For a range from paragraph 3, character 5 to paragraph 5, character
// 2, paragraph 3 gives 5 to its end, paragraph 4 all of it and paragraph 5 gives 0 to 2. Row-end
// and empty paragraphs give false.
bool TFormatFontOperation::ParSpan(int32_t par, int32_t& from, int32_t& to) const {
  const TPar& p = m_doc.Par(par);
  if (IsRowEndPar(p)) return false;
  from = par == m_startPar ? m_startChar : 0;
  to = par == m_endPar ? std::min(m_endChar, p.CharCount()) : p.CharCount();
  return from < p.CharCount() && from < to;
}

// Called first in both directions, before tokens are read or moved, because lines, word list and
// spelling state belong to the old content. The end paragraph is not clamped here, so the range
// must lie inside the document.
void TFormatFontOperation::PrepareParagraphs() {
  MarkRepaginateFrom(m_doc, m_startPar);
  for (int32_t par = m_startPar; par <= m_endPar; ++par) {
    TPar& p = m_doc.Par(par);
    DropLines(m_doc, par);
    p.Normalize();
    p.ClearFlags(pfWordListValid);
    if (TParSpellData* spell = p.SpellData()) {
      spell->generation = 0;
      spell->countWord = 0;
    }
  }
}

// Copies the content into a new buffer, leaving out tokens of the changed slots inside the span.
// For a six-character paragraph with the span 2 to 4, the new values go in before character 2 and
// the old ones come back before character 4. A span that runs to the paragraph's end needs no
// closing values.
void TFormatFontOperation::ApplyToPar(int32_t par, int32_t from, int32_t to) {
  TPar& p = m_doc.Par(par);
  const TMemory& content = p.Content();
  TMemory rebuilt;
  int32_t counter = 0;
  auto emitProps = [&](const TCharProps& values) {
    for (int slot = 0; slot < kCharPropCount; ++slot)
      if (IsChanged(slot)) AppendContentToken(rebuilt, static_cast<uint8_t>(slot), values[slot]);
  };
  // Before each character: the new values at the range start, the old ones back after its end.
  auto beforeChar = [&] {
    // The counter rises straight after this call, so it equals from, and later to, for one
    // character each and the tokens are written once.
    if (counter == from) emitProps(m_newProps);
    if (counter == to && to < p.CharCount()) emitProps(m_endProps);
  };
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (!item.isToken) {
      // Characters are counted in 16-bit units, so the text is copied two bytes at a time to let
      // tokens in between any two of them.
      for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2) {
        beforeChar();
        rebuilt.AppendWord(ReadTextUnit(content.Data(), offset));
        ++counter;
      }
      continue;
    }
    if (TokenCountsAsCharacter(item.token.tag)) {
      beforeChar();
      ++counter;
    } else if (IsPropertyTag(item.token.tag) && IsChanged(item.token.tag) && counter >= from && counter < to) {
      // The position is the index of the character that follows the token, which is how Undo finds
      // the place again.
      m_runs.push_back({.par = par, .character = counter, .slot = item.token.tag, .value = item.token.value});
      continue;
    }
    rebuilt.Append(content.Data() + item.offset, item.size);
  }
  // The walker reads the old content up to here, so the paragraph can be overwritten just now.
  p.EditContent().Assign(rebuilt);
  p.RecountChars();
  p.ContentChanged(0);
}

void TFormatFontOperation::Redo() {
  PrepareParagraphs();
  m_runs.clear();
  const TPar& last = m_doc.Par(m_endPar);
  // The values in force at the range end must be read before ApplyToPar removes the tokens that
  // may set them. Slots that are not being changed stay unset in m_endProps.
  TCharProps atEnd;
  CharPropsAt(last, std::min(m_endChar, last.CharCount()), atEnd);
  for (int slot = 0; slot < kCharPropCount; ++slot) m_endProps[slot] = IsChanged(slot) ? atEnd[slot] : kUnsetProp;
  for (int32_t par = m_startPar; par <= m_endPar; ++par) {
    int32_t from = 0;
    int32_t to = 0;
    if (ParSpan(par, from, to)) ApplyToPar(par, from, to);
  }
  m_doc.Flags().Set(TDocFlag::ListNumbersStale);
  m_doc.Flags().Set(TDocFlag::DocumentMapStale);
}

// Works in passes: the new tokens are stripped from every paragraph, then the removed ones and the
// end values are put back, and the counts are refreshed last, when the content is complete.
void TFormatFontOperation::Undo() {
  PrepareParagraphs();
  for (int32_t par = m_startPar; par <= m_endPar; ++par) {
    int32_t from = 0;
    int32_t to = 0;
    if (!ParSpan(par, from, to)) continue;
    // The tokens put at the range start go; range marks and other slots stay.
    TPar& p = m_doc.Par(par);
    TMemory& content = p.EditContent();
    // The scan starts right after the character before the span, where ApplyToPar's tokens stand,
    // and stops at the next character.
    int32_t offset = from > 0 ? p.CharEndOffset(from - 1) : 0;
    TMemory kept;
    kept.Append(content.Data(), offset);
    // Stays at the content's end when no further character follows, so nothing is copied twice.
    int32_t resume = content.Length();
    for (const TContentItem& item : TContentWalker(content.Data() + offset, content.Length() - offset)) {
      if (!item.isToken || TokenCountsAsCharacter(item.token.tag)) {
        resume = offset + item.offset;
        break;
      }
      if (IsPropertyTag(item.token.tag) && IsChanged(item.token.tag)) continue;
      kept.Append(content.Data() + offset + item.offset, item.size);
    }
    kept.Append(content.Data() + resume, content.Length() - resume);
    content.Assign(kept);
  }
  // The removed tokens were not counted as characters, so putting one back does not shift the
  // character positions of the others.
  for (const TRemovedToken& token : m_runs) {
    TPar& p = m_doc.Par(token.par);
    InsertContentToken(p.EditContent(), p.CharToOffset(token.character), token.slot, token.value);
  }
  InsertEndProps();
  for (int32_t par = m_startPar; par <= m_endPar; ++par) {
    m_doc.Par(par).RecountChars();
    m_doc.Par(par).ContentChanged(0);
  }
  m_doc.Flags().Set(TDocFlag::ListNumbersStale);
  m_doc.Flags().Set(TDocFlag::DocumentMapStale);
}

void TFormatFontOperation::InsertEndProps() {
  TPar& last = m_doc.Par(m_endPar);
  // These are the cases in which ApplyToPar wrote no closing values: the range ends before the
  // paragraph's first character, at or past its end, or in a row-end paragraph.
  if (m_endChar <= 0 || m_endChar >= last.CharCount() || IsRowEndPar(last)) return;
  TMemory tokens;
  AppendCharPropTokens(tokens, m_endProps, nullptr);
  last.EditContent().Insert(tokens.Data(), last.CharEndOffset(m_endChar - 1), tokens.Length());
}

void ResolveExclusiveCharProps(TCharProps& props) {
  if (props[cpHighlight] == kAnyHighlight) props[cpHighlight] = kUnsetProp;
  auto clear = [&](std::initializer_list<int> slots) {
    for (int slot : slots) props[slot] = 0;
  };
  // Going down from the highest slot lets it win: it sets its rival to 0, and the rival is then
  // skipped when its turn comes. Rivals get 0 and not unset, so applying strike also switches off
  // double strike already in the text.
  for (int slot = kCharPropCount - 1; slot >= 0; --slot) {
    if (props[slot] == kUnsetProp || props[slot] <= 0) continue;
    switch (slot) {
      case cpStrike: clear({cpDoubleStrike}); break;
      case cpDoubleStrike: clear({cpStrike}); break;
      case cpSmallCaps: clear({cpAllCaps}); break;
      case cpAllCaps: clear({cpSmallCaps}); break;
      case cpShadow:
      case cpOutline: clear({cpEmboss, cpEngrave}); break;
      case cpEmboss: clear({cpShadow, cpOutline, cpEngrave}); break;
      case cpEngrave: clear({cpShadow, cpOutline, cpEmboss}); break;
      default: break;
    }
  }
}

bool FormatCharacterRange(TDoc& doc, const TTextRange& range, const TCharProps& props) {
  TCharProps applied = props;
  ResolveExclusiveCharProps(applied);
  // Tested after resolving, because a format that held just the "any" highlight has nothing set by
  // now.
  const bool anyGiven = std::any_of(applied.begin(), applied.end(), [](int32_t v) { return v != kUnsetProp; });
  if (!anyGiven || IsRangeEmpty(range)) return false;
  Perform(std::make_unique<TFormatFontOperation>(doc, range, applied));
  return true;
}

// ---- Header and footer links

TChangeSectHeadersOperation::TChangeSectHeadersOperation(TDoc& doc, TSection& section, const THeaderLinks& links)
    : TSubOperation(doc), m_section(section), m_links(links) {}

// The swap makes one method serve both directions. The section is held by reference and must
// outlive the operation. Section ranges are updated before firstPar is read, and the index is
// clamped to the last paragraph.
void TChangeSectHeadersOperation::Undo() {
  std::swap(m_section.headers, m_links);
  m_doc.UpdateSectionRanges();
  if (m_doc.ParCount() > 0) MarkRepaginateFrom(m_doc, std::min(m_section.firstPar, m_doc.ParCount() - 1));
  SectionFormattingChanged = true;
}

void SetSectionHeaders(TDoc& doc, TSection& section, const THeaderLinks& links) {
  if (section.headers == links) return;
  Perform(std::make_unique<TChangeSectHeadersOperation>(doc, section, links));
}
