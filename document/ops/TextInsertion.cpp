/*
 * Puts text into a document at a position, either as a ready fragment of tokens or as plain text
 * turned into one. InsertPlainText translates control characters, line ends and fonts into a
 * buffer and passes it to InsertFragment, which runs the insertion as an undo sub-operation.
 * Around it InsertFragment detaches and reattaches the field marks at the place, adjusts spaces
 * and sets the caret and selection of the post actions. If note marks came in, ReorderNotes then
 * brings the note texts into the order of their references. AdmitOutsideFragment checks a
 * fragment's contents and is called by none of the others.
 */
#include "document/ops/TextInsertion.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>
#include <unordered_set>

#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/FormattedText.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/Section.h"
#include "document/ops/DropCaps.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/HyperlinkSync.h"
#include "document/ops/MoveParsOperation.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/SmartSpaces.h"
#include "document/ops/InsDelOperation.h"
#include "document/ops/UndoHistory.h"

namespace {

// Tried in this order after the document's own fonts and the favorites, and before the full font
// list.
constexpr std::array<std::u16string_view, 9> kFallbackFonts = {
    u"Arial",   u"Times New Roman", u"Verdana", u"Tahoma",          u"Microsoft Sans Serif",
    u"Georgia", u"Cambria",         u"Calibri", u"Arial Unicode MS"};

bool Covers(TRegFont* font, char32_t code) {
  return font != nullptr && font->Installed && FontManager().FontCoversChar(font->Name, code);
}

// The special character a control unit of plain text stands for; 0 when it is dropped.
uint8_t SpecialCharOf(char16_t unit, bool inCell) {
  switch (unit) {
    case 9: return scTab;
    case 11: return scLineBreak;
    case 12: return inCell ? scLineBreak : scPageBreak;
    case 15: return inCell ? scLineBreak : scColumnBreak;
    case 16:
    case 0x2011: return scNonBreakingHyphen;
    case 31:
    case 0xAD: return scOptionalHyphen;
    case 0xA0: return scNonBreakingSpace;
    default: return 0;
  }
}

// Works once per arming: the state moves on here, so later insertions leave the noted position
// alone.
void NoteAnimatedCharPos(TDoc& doc, const TTextPos& at) {
  TTypingAnimation& animation = doc.typingAnimation;
  if (animation.state != TTypingAnimation::kArmed) return;
  animation.position = at;
  animation.state = TTypingAnimation::kPositionKnown;
}

// Only text that brings note marks in can put the notes out of the order of their references.
bool HoldsNoteMarks(const TMemory& text) {
  TFormattedText parsed;
  // Text that cannot be parsed counts as holding notes, which costs at most a needless reordering.
  if (ParseFormattedText(text, parsed) != TFormattedTextError::None) return true;
  auto holds = [&text](int32_t offset, int32_t length) {
    for (const TContentItem& item : TContentWalker(text.Data() + offset, length)) {
      if (!item.isToken || item.token.tag != ttFieldStart) continue;
      const TField* field = FieldHandles().Lookup(static_cast<THandle>(item.token.value));
      if (field != nullptr && field->IsNotePart()) return true;
    }
    return false;
  };
  return std::any_of(parsed.paragraphs.begin(), parsed.paragraphs.end(),
                     [&holds](const TFormattedParagraph& par) { return holds(par.contentOffset, par.contentLength); }) ||
         holds(parsed.tailOffset, parsed.tailLength);
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// With takeLinks the header links move rather than being copied: the current section ends with
// none, so no container hangs on two sections. The caller has to put the new section's handle into
// the text.
TSection& NewSectionAt(TDoc& doc, const TTextPos& at, TSectionBreak kind, bool takeLinks) {
  TSection& current = doc.SectionOfPar(at.paragraph);
  auto* section = new TSection(doc);
  section->Assign(current);
  section->format.breakType = kind;
  if (takeLinks) {
    SetSectionHeaders(doc, *section, current.headers);
    SetSectionHeaders(doc, current, THeaderLinks{});
  }
  return *section;
}

// The passed text is changed unless ifEndsWithProps is set, as closing properties are appended to
// it. What counts about parEnds is zero or not: zero turns on the hyperlink update, more keeps
// bookmarks in the insertion.
TTextPos InsertFragment(TDoc& doc, TMemory& text, const TTextPos& at, uint32_t flags, TStory story, int32_t parEnds) {
  std::vector<TField*> links;
  if (parEnds == 0) {
    TTextRange place;
    SetTextRange(place, at.paragraph, at.character, at.paragraph, at.character + 1);
    links = HyperlinksShowingAddress(doc, place);
  }
  const bool bringsNotes = HoldsNoteMarks(text);
  NoteAnimatedCharPos(doc, at);
  // Range objects at the place stay outside the new text or take it in, as their kinds want.
  const bool ownObjects = !doc.Flags().Test(TDocFlag::InsertingReplacement);
  std::vector<TDetachedMark> detached;
  if (ownObjects) {
    TFlagGuard paragraphs(doc.Flags(), TDocFlag::KeepBookmarksInInsertion, parEnds > 0 || doc.Flags().Test(TDocFlag::KeepBookmarksInInsertion));
    TTextRange place;
    MakeTextRange(place, at, at);
    detached = DetachFieldsForEdit(doc, place, TDetachMode::Insertion);
  }
  // Properties run on until the next token, so without these closing ones the text behind the
  // insertion would take on the look of the fragment's end.
  if ((flags & ifEndsWithProps) == 0) {
    TCharProps after;
    CharPropsAt(doc.Par(at.paragraph), at.character, after);
    AppendCharPropTokens(text, after, nullptr);
  }
  auto sub = TInsDelOperation::Insertion(doc, story, at.paragraph, at.character, text,
                                         (flags & ifNoObjects) != 0 ? TTextObjects::None : TTextObjects::Held);
  if (doc.Flags().Test(TDocFlag::EditAtUserPlace) && !doc.Flags().Test(TDocFlag::AdjustingSpaces))
    sub->TrackEditPositions();
  sub->Redo();
  TTextPos end = sub->PositionAfter();
  end.page = 0;
  end.line = 0;
  doc.History().AddSubOperation(std::move(sub));
  if (ownObjects) ReattachFields(doc, detached, end, end);
  TPostActions& post = doc.CurrentPostActions();
  post.selection->Clear();
  TTextPos caret = end;
  if ((flags & ifSmartSpaces) != 0) {
    const TSmartSpaceResult atEnd = AdjustSpacesAt(doc, end);
    // False when the spaces removed at the end were the whole insertion; the two places are then
    // one and must not be adjusted twice.
    const bool startApart = end.paragraph != at.paragraph || at.character < end.character - atEnd.before;
    const TSmartSpaceResult atStart = startApart ? AdjustSpacesAt(doc, at) : TSmartSpaceResult{};
    // Example in one paragraph: text put in at 5 ends at 9, and each side gains one space. The
    // caret becomes 9 + 1 + 1 = 11 and the selection runs from 5 + 1 = 6 to 11 - 1 = 10, which is
    // the inserted text without the added spaces.
    caret.character += atEnd.inserted - atEnd.before;
    if (end.paragraph == at.paragraph) caret.character += atStart.inserted - atStart.before - atStart.after;
    if ((flags & ifSelectInserted) != 0) {
      TTextPos first = at;
      if (startApart) first.character += atStart.inserted - atStart.before;
      else first = TTextPos{caret.paragraph, caret.character - atEnd.inserted, 0, 0};
      post.selection->SetRange(first.paragraph, first.character, caret.paragraph, caret.character - atEnd.inserted);
    }
  } else if ((flags & ifSelectInserted) != 0) {
    post.selection->SetRange(at.paragraph, at.character, end.paragraph, end.character);
  }
  post.caret = caret;
  UpdateHyperlinkAddresses(doc, links);
  CheckDropCaps(doc, at.paragraph);
  if (caret.paragraph != at.paragraph) CheckDropCaps(doc, caret.paragraph);
  if (bringsNotes) ReorderNotes(doc);
  return caret;
}

// Takes the two note stories in turn, lists the notes in the order of their references, and moves
// just the texts that are out of place.
void ReorderNotes(TDoc& doc) {
  // Marks held apart for an edit would be missed.
  if (doc.detachNesting > 0 || doc.Flags().Test(TDocFlag::NoNoteReordering)) return;
  // Without notes the range objects need no refresh.
  if (doc.StoryParCount(TStory::Footnotes) == 0 && doc.StoryParCount(TStory::Endnotes) == 0) return;
  RefreshFieldList(doc);
  for (TStory story : {TStory::Footnotes, TStory::Endnotes}) {
    if (doc.StoryParCount(story) == 0) continue;
    // The note texts by the paragraph they start at.
    std::map<int32_t, TField*> textsAt;
    for (TField* field : doc.RangeObjects())
      if (field->Kind() == TFieldKind::NoteText && doc.StoryOfPar(field->range.start.paragraph) == story)
        textsAt.emplace(field->range.start.paragraph, field);
    struct TNote {
      TField* reference;
      // A pointer and not a number, because each move shifts the paragraph numbers.
      const TPar* first;
      int32_t count;
    };
    std::vector<TNote> notes;
    for (int32_t par = doc.StoryFirstPar(story); par <= doc.StoryLastPar(story);) {
      auto it = textsAt.find(par);
      if (it == textsAt.end()) {
        ++par;
        continue;
      }
      const int32_t last = it->second->range.end.paragraph;
      if (it->second->partner != nullptr) notes.push_back({it->second->partner, &doc.Par(par), last - par + 1});
      par = last + 1;
    }
    std::stable_sort(notes.begin(), notes.end(), [](const TNote& a, const TNote& b) {
      return ComparePositions(a.reference->range.start, b.reference->range.start) < 0;
    });
    // Example: A with two paragraphs stands at 10 and B with one at 12, but B is referenced first.
    // B moves to 10 and target becomes 11; A is now at 11, equal to target, and stays.
    int32_t target = doc.StoryFirstPar(story);
    for (const TNote& note : notes) {
      const int32_t at = note.first->GetIndex();
      if (at > target) {
        TMoveParsInfo info{.from = at, .count = note.count, .to = target};
        Perform(std::make_unique<TMoveParsOperation>(doc, info));
      }
      target += note.count;
    }
  }
}


bool AdmitOutsideFragment(TMemory& text) {
  TFormattedText parsed;
  if (ParseFormattedText(text, parsed) != TFormattedTextError::None) return false;
  // Each paragraph's content and the tail must obey the rules of paragraph content.
  for (const TFormattedParagraph& par : parsed.paragraphs)
    if (AdmitOutsideContent(text.Data() + par.contentOffset, par.contentLength) != TParContentError::None) return false;
  // The tail belongs to no paragraph of the parsed list, so the loop above has not seen it.
  return AdmitOutsideContent(text.Data() + parsed.tailOffset, parsed.tailLength) == TParContentError::None;
}

// Builds one token buffer and inserts it in a single call. When nothing in the text survives the
// translation, no insertion takes place and the document's caret is returned.
TTextPos InsertPlainText(TDoc& doc, std::u16string_view text, const TTextPos& at, uint32_t flags,
                         const TCharProps* typing) {
  const TPar& par = doc.Par(at.paragraph);
  const bool inCell = GetParProp(par.Format(), ppInTable) != 0 && (flags & ifCellAsText) == 0;
  const TCharProps start = typing != nullptr ? *typing : doc.typingAttrs;
  const bool sectionBreaks = (flags & ifSectionBreaks) != 0 && !inCell;
  bool sectionMade = false;
  // The font in current follows the switches made below, while start keeps the wanted font to
  // return to.
  TCharProps current = start;
  TMemory buffer;
  AppendCharPropTokens(buffer, current, nullptr);
  const int32_t empty = buffer.Length();
  int32_t parEnds = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // The text a CR LF CR LF b yields two paragraph ends, since the pair test refuses two equal
    // units in a row.
    if (unit == u'\r' || unit == u'\n') {
      // CR LF and LF CR are one line end; every paragraph starts from the defaults.
      if (i + 1 < text.size() && (text[i + 1] == u'\r' || text[i + 1] == u'\n') && text[i + 1] != unit) ++i;
      AppendContentToken(buffer, ttSpecialChar, scParagraphMark);
      buffer.AppendWord(kParagraphEndUnit);
      AppendCharPropTokens(buffer, current, &DefaultCharProps());
      ++parEnds;
      continue;
    }
    // A section break arrives as three units: 12, 0 and the kind, which is capped at 3, so a 7
    // there gives 3. It counts as a paragraph end, and the first section made takes over the
    // header links.
    if (unit == 12 && sectionBreaks && i + 2 < text.size() && text[i + 1] == 0) {
      const auto kind = static_cast<TSectionBreak>(std::min<char16_t>(text[i + 2], 3));
      AppendContentToken(buffer, ttSectionBreak, static_cast<int32_t>(NewSectionAt(doc, at, kind, !sectionMade).Handle()));
      buffer.AppendWord(kParagraphEndUnit);
      AppendCharPropTokens(buffer, current, &DefaultCharProps());
      ++parEnds;
      sectionMade = true;
      i += 2;
      continue;
    }
    if (const uint8_t special = SpecialCharOf(unit, inCell); special != 0) {
      AppendContentToken(buffer, ttSpecialChar, special);
      continue;
    }
    if (unit < 32 || IsForbiddenTextUnit(unit)) continue;
    // Fonts are chosen per code point so that no font token falls inside a surrogate pair.
    const bool pair = IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
    // Example: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    const char32_t code = pair ? 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00) : unit;
    char32_t shown = code;
    if ((flags & ifNoFallbackFonts) == 0) {
      // The start font is taken back as soon as it covers a character again, so a fallback lasts
      // no longer than needed.
      TRegFont* startFont = TFontManager::FontOfHandle(static_cast<THandle>(start[cpFont]));
      TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(current[cpFont]));
      TRegFont* chosen = nullptr;
      // A font this system lacks is shown through substitution; the text keeps it.
      if (font != startFont && Covers(startFont, code))
        chosen = startFont;
      else if (font != nullptr && font->Installed && !Covers(font, code))
        chosen = ChooseFallbackFont(doc, shown, font);
      if (chosen != nullptr && chosen != font) {
        current[cpFont] = static_cast<int32_t>(chosen->Handle);
        AppendContentToken(buffer, cpFont, current[cpFont]);
      }
    }
    // The two codes differ when a symbol font was chosen: F041 is then written as 0041. Such codes
    // are 16-bit, so no half of a pair is replaced.
    buffer.AppendWord(shown != code ? static_cast<char16_t>(shown) : unit);
    if (pair) buffer.AppendWord(text[++i]);
  }
  TPostActions& post = doc.CurrentPostActions();
  if (buffer.Length() == empty) {
    post.caret = doc.caret;
    return doc.caret;
  }
  TCharProps after;
  CharPropsAt(par, at.character, after);
  // The buffer closes with the properties of the text behind it, written as the difference from
  // current; ifEndsWithProps tells InsertFragment not to add them a second time.
  AppendCharPropTokens(buffer, after, &current);
  uint32_t fragmentFlags = (flags & 0xFF) | ifEndsWithProps;
  if (sectionMade) fragmentFlags &= ~static_cast<uint32_t>(ifNoObjects);  // the new sections go in with the text
  return InsertFragment(doc, buffer, at, fragmentFlags, doc.StoryOfPar(at.paragraph), parEnds);
}

// Searches the current font, the document, the favorites, the fixed list and last the whole
// registry. The code may come back lowered by F000 for a symbol font, so the caller must write the
// returned one. Null means that no font shows the character, and the caller stays with its font.
TRegFont* ChooseFallbackFont(TDoc& doc, char32_t& code, TRegFont* current) {
  TFontManager& fonts = FontManager();
  // A font refused once is not tested again, however many tokens name it.
  std::unordered_set<const TRegFont*> tried;
  auto shows = [&](TRegFont* font) {
    if (font == nullptr || !tried.insert(font).second || !font->Installed) return false;
    if (Covers(font, code)) return true;
    // A symbol font shows the private-use code of a character at the character's own code; the
    // code points past the 16-bit range are no such codes.
    if (font->IsSymbol && code >= 0xF000 && code <= 0xFFFF && Covers(font, code - 0xF000)) {
      code -= 0xF000;
      return true;
    }
    return false;
  };
  if (shows(current)) return current;
  // The fonts the document uses, from its end.
  for (int32_t par = doc.ParCount() - 1; par >= 0; --par) {
    const TMemory& content = doc.Par(par).Content();
    for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
      if (!item.isToken || item.token.tag != cpFont) continue;
      if (TRegFont* font = TFontManager::FontOfHandle(static_cast<THandle>(item.token.value)); shows(font)) return font;
    }
  }
  for (const std::u16string& name : fonts.Favorites)
    if (TRegFont* font = fonts.FindFont(name); shows(font)) return font;
  for (std::u16string_view name : kFallbackFonts)
    if (TRegFont* font = fonts.FindFont(name); shows(font)) return font;
  for (const auto& font : fonts.Fonts())
    if (shows(font.get())) return font.get();
  return nullptr;
}
