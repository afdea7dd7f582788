/*
 * Answers questions about one paragraph from its content tokens, its format record and its
 * laid-out lines, and keeps its note numbers and spell-check data current. Content questions walk
 * the token stream and carry the state the tokens set, such as font or language; line questions
 * rely on the lines being ordered by first character. Some queries bring stale data up to date
 * before they read it, by normalising the paragraph or renumbering the lists, and so take it
 * non-const. The spell-check functions share one record that counts only for the current checker
 * generation and text revision.
 */
#include "document/model/ParagraphQueries.h"

#include "base/CharClasses.h"
#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/DocView.h"
#include "document/model/FieldCodes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/ListNumbering.h"
#include "document/model/Paragraph.h"
#include "document/model/ProofingHooks.h"

// Null when the format's style index is not in the document's style list, so callers must check.
const TStyle* GetParStyle(const TPar& par) {
  const TStyleList& styles = par.Owner().Styles();
  const int index = GetParProp(par.Format(), ppStyle);
  return styles.IsValidIndex(index) ? &styles[index] : nullptr;
}

int32_t FindLine(const TPar& par, int32_t character, int32_t lineHint, TPreferPrevious prefer) {
  const std::vector<TLine*>& lines = const_cast<TPar&>(par).Lines();
  if (lines.empty()) return -1;
  int32_t low = 0;
  int32_t high = static_cast<int32_t>(lines.size()) - 1;
  // Finds the last line that starts at or before the character. The middle rounds up because low
  // moves to middle itself: with low 0 and high 1, rounding down would pick 0 again and never end.
  while (low < high) {
    const int32_t middle = (low + high + 1) / 2;
    if (lines[middle]->FirstChar <= character) low = middle;
    else high = middle - 1;
  }
  if (low > 0 && lines[low]->FirstChar == character && lineHint < low) {
    const TLine& previous = *lines[low - 1];
    const char16_t last = previous.CharCount > 0 ? GetParChar(par, previous.FirstChar + previous.CharCount - 1) : 0;
    const bool endsWithBreak = last == scColumnBreak || last == scLineBreak || last == scPageBreak;
    if (prefer == TPreferPrevious::Yes || !endsWithBreak) return low - 1;
  }
  return low;
}

namespace {

// Calls visit(token) for every token of the content until it answers true; true then.
template <typename TVisit>
bool AnyToken(const TPar& par, TVisit visit) {
  // Text runs are passed over. A visitor that always answers false sees every token, which turns
  // the search into a plain walk.
  const TMemory& content = par.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length()))
    if (item.isToken && visit(item.token)) return true;
  return false;
}

bool IsSpecial(const TContentToken& token, int32_t code) {
  return token.tag == ttSpecialChar && (token.value & 0xFF) == code;
}

// Primary language ids, the low ten bits of a language id, so regional variants match too: 0x0C0C
// & 0x3FF is 12.
constexpr int kFrenchLanguage = 12;
constexpr int kItalianLanguage = 16;

bool IsApostrophe(char16_t c) { return c == u'\'' || c == u'`' || c == 0x91 || c == 0x92 || c == 0xB4; }

}  // namespace

bool OnlyBreaksBefore(const TPar& par, int32_t i) {
  for (int32_t k = 0; k < i; ++k) {
    const char16_t c = GetParChar(par, k);
    if (c != scColumnBreak && c != scPageBreak) return false;
  }
  return true;
}

// Looks at the first line only: a paragraph whose later lines have no box yet still counts as
// placed.
bool IsPlaced(const TPar& par) {
  if (!par.HasFlag(pfLinesValid)) return false;
  const std::vector<TLine*>& lines = const_cast<TPar&>(par).Lines();
  return !lines.empty() && lines.front()->Box != nullptr;
}

namespace {

// The unset marker is a number like any other and would otherwise enter the sums below.
int32_t ParPropOrZero(const TParFormat& format, int n) {
  const int32_t value = GetParProp(format, n);
  return value == kUnsetProp ? 0 : value;
}

}  // namespace

// The format holds twips, the result is pixels. A line behind nothing but page or column breaks
// still gets the first-line indent. In draft view a hang left of zero shifts all lines right: left
// 0 and first -360 give 0 for the first line and 360 for the others, while left 720 and first -360
// stay as they are.
int32_t GetLineIndent(const TPar& par, int32_t firstChar) {
  const int32_t left = ParPropOrZero(par.Format(), ppLeftIndent);
  const int32_t first = ParPropOrZero(par.Format(), ppFirstIndent);
  int32_t indent = left;
  if (firstChar == 0 || OnlyBreaksBefore(par, firstChar)) indent += first;
  const TDocView& view = par.Owner().View();
  // Draft views have no page margin to hang into.
  if (view.IsDraft() && !par.HasFlag(pfListLabel)) indent -= std::min({0, left, left + first});
  return view.TwipsToPixelsX(indent);
}

int32_t GetBottomBorderSpace(const TPar& par) {
  if (par.HasFlag(pfListLabel)) return 0;
  const int32_t borderSet = ParPropOrZero(par.Format(), ppBorderSet);
  if (borderSet == 0) return 0;
  const TDoc& doc = par.Owner();
  const int32_t index = par.GetIndex();
  // Neighbours in one story with the same border set form a group: inner paragraphs use the
  // between border, the last one the bottom border. A paragraph outside the document's list has no
  // neighbour and counts as last.
  bool lastOfGroup = true;
  if (index >= 0 && index + 1 < doc.ParCount() && doc.StoryOfPar(index + 1) == doc.StoryOfPar(index))
    lastOfGroup = ParPropOrZero(doc.Par(index + 1).Format(), ppBorderSet) != borderSet;
  const TBorder& border = GetBorderSet(borderSet).borders[lastOfGroup ? bsBottom : bsBetween];
  return border.style == kBorderStyleNone ? 0 : border.width + border.spacing;
}

bool HasListLabel(const TPar& par) { return !par.HasFlag(pfListLabel) && par.ListLabel() != nullptr; }

bool IsNumberedListPar(const TPar& par) {
  const TAutoList* list = AutoListHandles().Lookup(static_cast<THandle>(GetParProp(par.Format(), ppList)));
  if (!list) return false;
  // An unset or out-of-range level is read as level 0.
  const int32_t level = GetParProp(par.Format(), ppListLevel);
  return list->IsNumberedLevel(level >= 0 && level < kListLevelCount ? level : 0);
}

std::u16string GetListLabelText(TPar& par) {
  if (!IsNumberedListPar(par)) return {};
  if (par.Owner().Flags().Test(TDocFlag::ListNumbersStale)) RenumberLists(par.Owner());
  const TPar* label = par.ListLabel();
  if (!label) return {};
  const TAutoList* list = AutoListHandles().Lookup(static_cast<THandle>(GetParProp(par.Format(), ppList)));
  const TListFollower follower = list->EffectiveLevel(par.listState.level).follower;
  std::u16string text;
  label->BuildText(text);
  if (follower == TListFollower::Nothing) return text;
  // With a follower, the label's last character gives way to a space, and only if the paragraph
  // holds more than one character. A label of "1." and a tab becomes "1. " before text and "1." in
  // a paragraph with just its end character.
  if (!text.empty()) text.pop_back();
  if (par.CharCount() > 1) text += u' ';
  return text;
}

bool HasPageOrColumnBreak(const TPar& par, TCountSectionBreak countSectionBreak) {
  if (countSectionBreak == TCountSectionBreak::Yes && par.GetSectionBreak() != kNoHandle) return true;
  return AnyToken(par, [](const TContentToken& t) { return IsSpecial(t, scColumnBreak) || IsSpecial(t, scPageBreak); });
}

bool ContainsNoteMark(const TPar& par) {
  return AnyToken(par, [](const TContentToken& t) { return IsSpecial(t, scNoteNumber); });
}

bool HasTextBeforeEnd(const TPar& par) {
  // The end character is part of the count, but content still being built may lack it: a count of
  // 1 is text without an end token and none with one.
  const int32_t ends = AnyToken(par, [](const TContentToken& t) { return IsParagraphEndToken(t); }) ? 1 : 0;
  return par.CharCount() > ends;
}

std::vector<int32_t> GetSymbolCharIndexes(TPar& par) {
  // The symbol flag is recomputed by normalisation, so it can't be trusted to rule the paragraph
  // out before this.
  par.Normalize();
  std::vector<int32_t> indexes;
  if (!par.HasFlag(pfSymbolText)) return indexes;
  bool symbol = IsSymbolFont(static_cast<THandle>(DefaultCharProps()[cpFont]));
  const TField* symbolField = nullptr;
  bool symbolBeforeField = false;
  int32_t index = 0;
  const TMemory& content = par.Content();
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (!item.isToken) {
      // Run sizes are in bytes, two per UTF-16 unit. Character tokens advance the index without
      // being reported, so three symbol units, an object and two more units give 0, 1, 2, 4, 5.
      const int32_t units = item.size / 2;
      if (symbol)
        for (int32_t k = 0; k < units; ++k) indexes.push_back(index + k);
      index += units;
      continue;
    }
    const TContentToken& token = item.token;
    if (TokenCountsAsCharacter(token.tag)) {
      ++index;
    } else if (token.tag == cpFont) {
      // A SYMBOL field's text is symbol text whatever its fonts.
      if (!symbolField) symbol = IsSymbolFont(static_cast<THandle>(token.value));
    } else if (token.tag == ttFieldStart && !symbolField) {
      // Only the outermost SYMBOL field is tracked; its end is recognised by handle, so the end of
      // a field nested inside does not stop it.
      const TField* field = FieldHandles().Lookup(static_cast<THandle>(token.value));
      if (field && field->Kind() == TFieldKind::Field && field->FieldType() == kFieldTypeSymbol) {
        symbolField = field;
        symbolBeforeField = symbol;
        symbol = true;
      }
    } else if (token.tag == ttFieldEnd && symbolField && static_cast<THandle>(token.value) == symbolField->Handle()) {
      symbolField = nullptr;
      symbol = symbolBeforeField;
    }
  }
  return indexes;
}

// Each counter holds the number the next automatic reference of its kind will get and is carried
// on for the caller. References from the line's start to the paragraph's end are numbered, not
// just those in the line. True when a number or its text changed.
bool UpdateNoteNumbers(TPar& par, const TLine& line, int32_t& footnote, int32_t& endnote) {
  TDoc& doc = par.Owner();
  const int32_t index = par.GetIndex();
  if (index < 0) return false;
  // Asked on every page of a long paragraph: one without references is not walked.
  par.Normalize();
  if (!par.HasFlag(pfNoteReference)) return false;
  // Gathered first, so that the line rebuilding below happens outside the walk over the content.
  std::vector<TField*> references;
  // Marks right before the line's first character belong to it.
  ForEachRangeMark(par, [&](bool isStart, THandle handle, int32_t character) {
    TField* field = FieldHandles().Lookup(handle);
    if (isStart && character >= line.FirstChar && field && field->Kind() == TFieldKind::NoteReference)
      references.push_back(field);
  });
  bool changed = false;
  for (TField* reference : references) {
    const TField* note = reference->partner;
    const bool isEndnote = (note ? note->noteKind : reference->noteKind) == TNoteKind::Endnote;
    int32_t& counter = isEndnote ? endnote : footnote;
    // A reference without automatic numbering uses up no number: at counter 5 it stores 4, and the
    // next automatic one still gets 5.
    if ((reference->flags & ffAutoNumber) == 0) {
      reference->noteNumber = counter - 1;
      continue;
    }
    const TSection& section = doc.SectionOfPar(index);
    const std::u16string text = FormatNoteNumber(counter, (isEndnote ? section.endnotes : section.footnotes).numberFormat);
    // The text is compared as well, since a new number format changes it while the number stays.
    if (reference->noteNumber != counter || reference->noteNumberText != text) {
      reference->noteNumber = counter;
      reference->noteNumberText = text;
      changed = true;
      if (note) {
        const TTextRange range = FieldRange(doc, *note);
        for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p)
          doc.Layout().RebuildParLines(doc.Par(p), TRebreak::DropOnly, 0);
      }
    }
    ++counter;
  }
  return changed;
}

// Copies the number text from the reference into the marks within the note, so it gives current
// results only after UpdateNoteNumbers has handled that reference.
bool UpdateNoteNumberMarks(TPar& par) {
  TDoc& doc = par.Owner();
  const int32_t index = par.GetIndex();
  if (index < 0 || !doc.IsNotePar(index)) return false;
  TTextPos start;
  SetTextPos(start, index, 0);
  const TField* note = FieldAt(doc, start, TFieldKind::NoteText);
  const TField* reference = note ? note->partner : nullptr;
  if (!reference || (reference->flags & ffAutoNumber) == 0) return false;
  bool changed = false;
  ForEachRangeMark(par, [&](bool isStart, THandle handle, int32_t) {
    TField* mark = FieldHandles().Lookup(handle);
    if (!isStart || !mark || mark->Kind() != TFieldKind::NoteNumberMark) return;
    if (mark->noteNumberText == reference->noteNumberText) return;
    mark->noteNumberText = reference->noteNumberText;
    changed = true;
  });
  return changed;
}

// Later tokens overwrite earlier ones, leaving the properties in effect at the end of the content,
// where the end character stands.
TCharProps ParMarkCharProps(const TPar& par) {
  TCharProps props = DefaultCharProps();
  AnyToken(par, [&props](const TContentToken& t) {
    if (t.tag < kCharPropCount) props[t.tag] = t.value;
    return false;
  });
  return props;
}

// The position matters only for an apostrophe, whose language decides: French "l'eau" breaks into
// two words, English "don't" does not break there.
bool IsWordBreakChar(const TPar& par, char16_t c, int32_t position) {
  if (IsNonWordChar(c)) return true;
  if (!IsApostrophe(c)) return false;
  const TMemory& content = par.Content();
  const auto location = LocateChar(content.Data(), content.Length(), position, DefaultCharProps()[cpLanguage]);
  const int language = (location ? location->language : DefaultCharProps()[cpLanguage]) & 0x3FF;
  return language == kFrenchLanguage || language == kItalianLanguage;
}

// Both writers below call this first, so new results never mix with those of an older text or
// checker set. The checker arrays are resized to one zero entry per current checker.
void ResetSpellMarksIfCheckersChanged(TPar& par) {
  const uint32_t generation = Proofing().SpellCheckerGeneration();
  TParSpellData& spell = par.Spell();
  if (spell.generation == generation && spell.textRevision == par.TextRevision()) return;
  spell.generation = generation;
  spell.textRevision = par.TextRevision();
  spell.checkedFirst = spell.checkedLast = 0;
  spell.countWord = 0;
  spell.marks.clear();
  spell.checkerData1.assign(static_cast<size_t>(Proofing().SpellCheckerCount()), 0);
  spell.checkerData2.assign(static_cast<size_t>(Proofing().SpellCheckerCount()), 0);
}

void AddCheckedSpan(TPar& par, int32_t a, int32_t b) {
  if (a == b) return;
  ResetSpellMarksIfCheckersChanged(par);
  TParSpellData& spell = par.Spell();
  if (spell.checkedFirst == 0 && spell.checkedLast == 0) {
    spell.checkedFirst = a;
    spell.checkedLast = b;
    return;
  }
  // Only one unbroken span is kept. With 10 to 20 checked, adding 20 to 30 gives 10 to 30, but 25
  // to 30 is dropped, because joining it would claim the unchecked gap.
  if (b < spell.checkedFirst || a > spell.checkedLast) return;
  spell.checkedFirst = std::min(spell.checkedFirst, a);
  spell.checkedLast = std::max(spell.checkedLast, b);
}

void AddSpellMark(TPar& par, uint32_t key, uint32_t key2, uint32_t value) {
  ResetSpellMarksIfCheckersChanged(par);
  TParSpellData& spell = par.Spell();
  // A repeated key pair is ignored and the first value stays.
  for (const TSpellMark& mark : spell.marks)
    if (mark.key == key && mark.key2 == key2) return;
  constexpr uint32_t kCountMask = (1u << 30) - 1;
  constexpr uint32_t kPlainMarkValue = 0x800000;
  spell.marks.push_back({key, key2, value});
  // The count is replaced but the two top bits accumulate: one plain mark and one with another
  // value give 0xC0000002.
  spell.countWord = (spell.countWord & ~kCountMask) | (static_cast<uint32_t>(spell.marks.size()) & kCountMask);
  spell.countWord |= value == kPlainMarkValue ? (1u << 30) : (1u << 31);
}

// Unlike the writers, this neither creates nor resets the record; stale data simply fail the
// comparison. The whole range must lie in the checked span: 10 to 30 covers 12 to 30 but not 5 to
// 12.
bool IsSpellCheckValid(const TPar& par, int32_t a, int32_t b) {
  static const TParSpellData kUnchecked;
  const TParSpellData& spell = par.SpellData() ? *par.SpellData() : kUnchecked;
  return spell.generation == Proofing().SpellCheckerGeneration() && spell.textRevision == par.TextRevision() &&
         spell.checkedFirst <= a && b <= spell.checkedLast;
}
