/*
 * Keeps a paragraph's content stream together with what is derived from it: character count,
 * flags, layout lines and optional extras. Edits go through the append and set methods, which
 * raise the text revision and clear pfNormalized; Normalize later tidies the tokens and rebuilds
 * the count, the content flags and the shape anchors. Reading works by walking the stream, so
 * finding a character takes longer the further back it stands, unless the text is pinned.
 * SaveState and RestoreState move the lines between paragraph and state and release them through
 * the layout, so a line has one owner at a time.
 */
#include "document/model/Paragraph.h"

#include <algorithm>
#include <array>
#include <functional>

#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/LayoutServices.h"
#include "document/model/ParWordList.h"
#include "document/model/Shape.h"
#include "platform/ByteOrder.h"
#include "platform/Utf.h"
#include "platform/CodePage.h"

namespace {

// Property tags are the lowest tags, so a tag also serves as the index of its slot in TCharProps.
bool IsPropertyTag(uint8_t tag) { return tag < kCharPropCount; }
bool IsRangeMark(uint8_t tag) { return tag == ttFieldStart || tag == ttFieldEnd; }

// True when the 9 bytes before offset are a token (its closing 1 right before offset).
bool TokenEndsAt(const TMemory& content, int32_t offset) {
  // The unit 1 is barred from text by the append and admission checks, which is what makes reading
  // backwards possible; the form of all 9 bytes is checked as well.
  return offset >= kTokenSize && ReadTextUnit(content.Data(), offset - 2) == 1 &&
         IsWellFormedToken(content.Data() + offset - kTokenSize);
}

// Whether range mark `mark` goes before the token `previous` directly in front of it: marks
// stand before property tokens at their position, and note marks nest inside the other objects
// that open or close at the same place.
bool MarkGoesBefore(const TContentToken& mark, const TContentToken& previous) {
  if (IsPropertyTag(previous.tag)) return true;
  if (!IsRangeMark(previous.tag)) return false;
  // A mark whose object no longer exists passes property tokens but stays behind other range
  // marks.
  const TField* object = FieldHandles().Find(static_cast<THandle>(mark.value));
  if (!object) return false;
  const TField* other = FieldHandles().Find(static_cast<THandle>(previous.value));
  if (mark.tag == ttFieldStart) {
    if (!other) return false;
    // Of two starts, that of a note part goes in front; of two ends, the case below puts the other
    // object's in front. The note part thus encloses the other object.
    if (object->IsNotePart() && previous.tag == ttFieldStart && !other->IsNotePart()) return true;
    return object->Kind() == TFieldKind::NoteText && previous.tag == ttFieldEnd &&
           (other->Kind() == TFieldKind::Bookmark || other->IsIndexEntry());
  }
  if (other && !object->IsNotePart() && previous.tag == ttFieldEnd && other->IsNotePart()) return true;
  // An index entry's end moves ahead of other marks but stops at its own start, so an empty entry
  // does not turn inside out.
  return object->IsIndexEntry() && !(previous.tag == ttFieldStart && previous.value == mark.value);
}

}  // namespace

TParState::~TParState() {
  // layout is null until SaveState has run, and a state that was never filled has nothing to
  // release.
  if (!layout) return;
  for (TLine* line : lines) layout->ReleaseLine(line);
}

// Takes a revision at once, so it is never 0, the value a pin uses for tokens not gathered yet.
TPar::TPar(TDoc& owner) : m_owner(owner) { TouchText(); }

void TPar::TouchText() {
  // One counter serves all paragraphs, so a new paragraph at the address of a destroyed one cannot
  // be taken for it by address and revision.
  static uint64_t lastRevision = 0;  // paragraphs are edited on the main thread only
  m_textRevision = ++lastRevision;
}

TPar::~TPar() {
  // The text pool keeps plain pointers to paragraphs, so it has to forget this one before it goes.
  // Releasing the lines needs the owner's layout, so the document must still exist.
  UnpinPar(*this);
  ReleaseLines();
}

std::unique_ptr<TPar> NewPar(TDoc& doc) { return std::make_unique<TPar>(doc); }

void TPar::ContentChanged(int32_t charDelta) {
  TouchText();
  m_charCount += charDelta;
  // The next Normalize does its work again instead of returning at once.
  ClearFlags(pfNormalized);
}

void TPar::AppendToken(uint8_t tag, int32_t value) {
  AppendContentToken(m_content, tag, value);
  ContentChanged(TokenCountsAsCharacter(tag) ? 1 : 0);
}

void TPar::AppendText(std::u16string_view text) {
  // Readers append a character at a time: no copy of the text, unless it lies in the content
  // that the growth may move.
  const uint8_t* data = m_content.Data();
  const auto* from = reinterpret_cast<const uint8_t*>(text.data());
  // std::less orders unrelated pointers reliably, which a plain < does not promise.
  if (std::less_equal<const uint8_t*>()(data, from) && std::less<const uint8_t*>()(from, data + m_content.Length())) {
    // The copy lies outside the content, so this calls itself once at most.
    AppendText(std::u16string(text));
    return;
  }
  TouchText();
  uint8_t* p = m_content.Extend(static_cast<int32_t>(2 * text.size()));
  for (char16_t unit : text) {
    platform::WriteU16LE(p, IsForbiddenTextUnit(unit) ? platform::kReplacementChar : unit);
    p += 2;
  }
  // Forbidden units are replaced and not dropped, so the count grows by the full length of the
  // text.
  ContentChanged(static_cast<int32_t>(text.size()));
}

TParContentError TPar::SetOutsideContent(const uint8_t* data, int32_t length) {
  // The check rewrites units in place, so it works on a copy: the caller's bytes stay as they are,
  // and refused content leaves the paragraph untouched.
  TMemory admitted;
  admitted.SetData(data, length);
  if (auto error = AdmitOutsideContent(admitted.Data(), admitted.Length()); error != TParContentError::None)
    return error;
  TouchText();
  m_content.Assign(admitted);
  RecountChars();
  ClearFlags(pfNormalized);
  return TParContentError::None;
}

// Uses the same rule as LocateChar, BuildText and Normalize: one per text unit, one per token that
// counts as a character. They must agree, or character positions would point to the wrong place.
void TPar::RecountChars() {
  int32_t count = 0;
  for (const TContentItem& item : TContentWalker(m_content.Data(), m_content.Length())) {
    if (!item.isToken) count += item.size / 2;
    else if (TokenCountsAsCharacter(item.token.tag)) ++count;
  }
  m_charCount = count;
}

int32_t TPar::GetIndex() const {
  const int32_t count = m_owner.ParCount();
  // The cached index is a hint that is checked against the document before use, so inserting or
  // removing paragraphs need not reset it.
  if (m_cachedIndex >= 0 && m_cachedIndex < count && &m_owner.Par(m_cachedIndex) == this) return m_cachedIndex;
  for (int32_t i = 0; i < count; ++i) {
    if (&m_owner.Par(i) != this) continue;
    m_cachedIndex = i;
    return i;
  }
  return -1;
}

char16_t TPar::GetLastChar() const {
  int32_t offset = m_content.Length();
  while (offset >= 2) {
    const char16_t unit = ReadTextUnit(m_content.Data(), offset - 2);
    // With a followed by a property token the content is 11 bytes: the unit 1 at its end leads to
    // the token, which is no character, so the search goes back to offset 2 and returns a.
    if (unit != 1 || !TokenEndsAt(m_content, offset)) return unit;
    const TContentToken token = ReadContentToken(m_content.Data() + offset - kTokenSize);
    if (TokenCountsAsCharacter(token.tag)) return PlainCode(token);
    offset -= kTokenSize;
  }
  return 0;
}

std::optional<TCharLocation> TPar::LocateClampedChar(int32_t i) const {
  // An index past the end means the last character: with 3 characters, 7 becomes 2. An empty
  // paragraph finds nothing, and the callers then return the content length.
  i = std::clamp(i, 0, std::max(m_charCount - 1, 0));
  return LocateChar(m_content.Data(), m_content.Length(), i, 0);
}

int32_t TPar::CharToOffset(int32_t i) const {
  const auto location = LocateClampedChar(i);
  return location ? location->offset : m_content.Length();
}

int32_t TPar::CharEndOffset(int32_t i) const {
  const auto location = LocateClampedChar(i);
  return location ? location->offset + (location->isToken ? kTokenSize : 2) : m_content.Length();
}

// Looks through the tokens at the very end and passes over range marks, so a section break
// followed by a field's end mark is still found. Text or any other token ends the search with
// kNoHandle.
THandle TPar::GetEndObject(uint8_t tag) const {
  int32_t offset = m_content.Length();
  while (TokenEndsAt(m_content, offset)) {
    const TContentToken token = ReadContentToken(m_content.Data() + offset - kTokenSize);
    if (token.tag == tag) return static_cast<THandle>(token.value);
    if (!IsRangeMark(token.tag)) break;
    offset -= kTokenSize;
  }
  return kNoHandle;
}

TParAnsiText TPar::GetAnsiText() const { return GetParAnsiText(*this); }

// Position i in the result is character i of the paragraph; GetParChar relies on this when it
// reads pinned text.
void TPar::BuildText(std::u16string& out) const {
  out.clear();
  out.reserve(static_cast<size_t>(m_charCount));
  const uint8_t* data = m_content.Data();
  for (const TContentItem& item : TContentWalker(data, m_content.Length())) {
    if (!item.isToken) {
      for (int32_t offset = item.offset; offset < item.offset + item.size; offset += 2)
        out.push_back(ReadTextUnit(data, offset));
    } else if (TokenCountsAsCharacter(item.token.tag)) {
      out.push_back(PlainCode(item.token));
    }
  }
}

namespace {

// Appends a run of text converted to the code page of language; ASCII is the same in every
// ANSI page and needs no converter.
void AppendAnsiRun(std::string& out, const uint8_t* data, const TContentItem& run, int32_t language) {
  static std::u16string units;  // reused: text access runs on the main thread only
  units.clear();
  bool ascii = true;
  for (int32_t offset = run.offset; offset < run.offset + run.size; offset += 2) {
    const char16_t unit = ReadTextUnit(data, offset);
    ascii = ascii && unit < 0x80;
    units.push_back(unit);
  }
  if (ascii) {
    out.append(units.begin(), units.end());
    return;
  }
  out += platform::EncodeCodePage(units, platform::AnsiCodePageForLanguage(language)).bytes;
}

}  // namespace

// Language tokens choose the code page for the runs after them. A character may take more than one
// byte, so byte positions here need not be character positions.
void TPar::BuildAnsiText(std::string& out) const {
  out.clear();
  out.reserve(static_cast<size_t>(m_charCount));
  int32_t language = DefaultCharProps()[cpLanguage];
  const uint8_t* data = m_content.Data();
  for (const TContentItem& item : TContentWalker(data, m_content.Length())) {
    if (!item.isToken) {
      AppendAnsiRun(out, data, item, language);
    } else if (item.token.tag == cpLanguage) {
      language = item.token.value;
    } else if (TokenCountsAsCharacter(item.token.tag)) {
      out.push_back(static_cast<char>(PlainCode(item.token)));
    }
  }
}

char TPar::GetAnsiChar(int32_t i) const {
  // LocateChar must not get a negative index.
  if (i < 0 || i >= m_charCount) return 0;
  const auto location = LocateChar(m_content.Data(), m_content.Length(), i, DefaultCharProps()[cpLanguage]);
  if (!location) return 0;
  if (location->isToken || location->code < 0x80) return static_cast<char>(location->code);
  const platform::TEncodedText encoded = platform::EncodeCodePage(
      std::u16string(1, location->code), platform::AnsiCodePageForLanguage(location->language));
  // The result has room for one byte, so a character that needs more, or yields none, becomes '?'.
  return encoded.bytes.size() == 1 ? encoded.bytes[0] : '?';
}

char16_t GetParChar(const TPar& par, int32_t i) {
  if (i < 0 || i >= par.CharCount()) return 0;
  // Pinned text makes this a plain index instead of a walk from the start. It was built when the
  // pin was set, so its own size is checked in addition to the character count.
  if (const std::u16string* pinned = PinnedTextOf(par)) return i < static_cast<int32_t>(pinned->size()) ? (*pinned)[i] : 0;
  const auto location = LocateChar(par.Content().Data(), par.Content().Length(), i, 0);
  return location ? location->code : 0;
}

void TPar::SaveState(TParState& state) {
  state.layout = &m_owner.Layout();
  // A state may be used again; the lines it still holds are released before new ones take their
  // place.
  for (TLine* line : state.lines) state.layout->ReleaseLine(line);
  state.lines = std::move(m_lines);
  m_lines.clear();
  state.content.Assign(m_content);
  state.charCount = m_charCount;
  // Saved before pfLinesValid is cleared, so that a restore brings the flag back with the lines it
  // speaks of. The paragraph keeps its content but has no lines from here on.
  state.flags = m_flags;
  ClearFlags(pfLinesValid);
}

void TPar::RestoreState(TParState& state) {
  ReleaseLines();
  m_lines = std::move(state.lines);
  // The paragraph owns the lines again; clearing the list keeps the state's destructor from
  // releasing them too. The content is cleared as well, so a state can be restored once.
  state.lines.clear();
  TouchText();
  m_content.Assign(state.content);
  state.content.Clear();
  m_charCount = state.charCount;
  m_flags = state.flags;
}

TParExtras& TPar::Extras() {
  if (!m_extras) m_extras = std::make_unique<TParExtras>();
  return *m_extras;
}

TParWordList& TPar::WordList() {
  std::unique_ptr<TParWordList>& list = Extras().wordList;
  if (!list) list = std::make_unique<TParWordList>();
  return *list;
}

TParSpellData& TPar::Spell() {
  std::unique_ptr<TParSpellData>& spell = Extras().spell;
  if (!spell) spell = std::make_unique<TParSpellData>();
  return *spell;
}

const std::vector<TShape*>& TPar::AnchoredShapes() const {
  // Paragraphs without extras share this empty list, so asking for shapes allocates nothing.
  static const std::vector<TShape*> none;
  return m_extras ? m_extras->anchoredShapes : none;
}

void TPar::ReleaseLines() {
  for (TLine* line : m_lines) m_owner.Layout().ReleaseLine(line);
  m_lines.clear();
}

void TPar::SetListLabel(std::unique_ptr<TPar> label) {
  if (label) label->SetFlags(pfListLabel);
  // Removing a label from a paragraph without extras creates none.
  if (label || m_extras) Extras().listLabel = std::move(label);
}

// ---- Normalisation

void NormalizeParContent(TPar& par) { par.Normalize(); }

void TPar::Normalize() {
  if (HasFlag(pfNormalized)) return;
  // Flags and anchored shapes are cleared here because DropRedundantPropertyTokens collects both
  // anew; without this, those of removed objects would stay.
  ClearFlags(kNormalizationFlags);
  if (m_extras) m_extras->anchoredShapes.clear();
  // Has to precede the trimming: in a, property, end mark, the property token becomes the last one
  // after the move and can then be cut off.
  MoveRangeMarksForward();
  DropRedundantPropertyTokens();
  DropTrailingPropertyTokens();
  // Swapping with an empty vector also gives the memory back, which clear would not.
  if (m_extras) std::vector<uint8_t>().swap(m_extras->screenPositions);
  SetFlags(pfNormalized);
}

void TPar::MoveRangeMarksForward() {
  // Swaps keep the length, so this pointer holds for the whole loop.
  uint8_t* data = m_content.Data();
  for (const TContentItem& item : TContentWalker(data, m_content.Length())) {
    if (!item.isToken || !IsRangeMark(item.token.tag)) continue;
    // Swaps move only bytes the walker has passed, so it goes on behind the mark's old place.
    int32_t offset = item.offset;
    while (TokenEndsAt(m_content, offset)) {
      uint8_t* previous = data + offset - kTokenSize;
      if (!MarkGoesBefore(item.token, ReadContentToken(previous))) break;
      std::array<uint8_t, kTokenSize> swap;
      std::copy_n(previous, kTokenSize, swap.begin());
      std::copy_n(data + offset, kTokenSize, previous);
      std::copy_n(swap.begin(), kTokenSize, data + offset);
      offset -= kTokenSize;
    }
  }
}

// Leaves at most one token per property between two characters, and none where the value does not
// change. current is the value after the tokens read so far, segmentStart the value at the last
// character. If a slot goes from 0 to 1 and back to 0 with no character between, the second token
// deletes the first and then itself, as 0 is where the segment began.
void TPar::DropRedundantPropertyTokens() {
  TCharProps current = DefaultCharProps();
  TCharProps segmentStart = current;  // a segment is the stretch between two characters
  std::array<int32_t, kCharPropCount> segmentToken;  // offset of the segment's token per slot
  segmentToken.fill(-1);
  int32_t chars = 0;

  auto endSegment = [&] {
    segmentStart = current;
    segmentToken.fill(-1);
  };
  auto deleteToken = [&](int32_t offset) {
    m_content.Delete(offset, kTokenSize);
    // Tokens behind the deleted one have moved up by 9 bytes, and their remembered offsets must
    // follow.
    for (int32_t& remembered : segmentToken)
      if (remembered > offset) remembered -= kTokenSize;
  };

  int32_t offset = 0;
  while (true) {
    // A new walker for each item, since deleting shifts the bytes. Its item offsets count from
    // here, so the code below uses its own offset.
    TContentWalker walker(m_content.Data() + offset, m_content.Length() - offset);
    TContentItem item;
    if (!walker.Next(item)) break;
    if (!item.isToken) {
      chars += item.size / 2;
      endSegment();
      offset += item.size;
      continue;
    }
    const TContentToken token = item.token;
    if (IsPropertyTag(token.tag)) {
      const int k = token.tag;
      if (token.value == current[k]) {
        deleteToken(offset);
        // The next item has moved to this offset, so it is not advanced.
        continue;
      }
      current[k] = token.value;
      if (k == cpFont && IsSymbolFont(static_cast<THandle>(token.value))) SetFlags(pfSymbolText);
      if (k == cpVerticalOffset && token.value != 0) SetFlags(pfVerticalOffset);
      if (segmentToken[k] >= 0) {
        deleteToken(segmentToken[k]);
        // The deleted token stood in front of this one, which therefore now starts 9 bytes
        // earlier.
        offset -= kTokenSize;
        segmentToken[k] = -1;
      }
      if (token.value == segmentStart[k]) {
        deleteToken(offset);  // the segment ends up with no change of k
        continue;
      }
      segmentToken[k] = offset;
    } else if (TokenCountsAsCharacter(token.tag)) {
      if (token.tag == ttShape) {
        if (TShape* shape = ShapeHandles().Find(static_cast<THandle>(token.value))) {
          // chars is raised further down, so the shape gets its own character position.
          shape->SetAnchorPosition(this, chars);
          SetFlags(shape->IsHorizontalRule() ? pfHorizontalRule : pfInlineShape);
        }
      }
      ++chars;
      // Range marks do not end a segment, so property tokens on both sides of one are still
      // merged.
      endSegment();
    } else if (token.tag == ttFieldStart) {
      if (TField* field = FieldHandles().Find(static_cast<THandle>(token.value))) {
        if (field->Kind() == TFieldKind::ShapeAnchor) {
          SetFlags(pfShapeAnchor);
          if (TShape* shape = ShapeHandles().Find(field->AnchoredShape())) {
            Extras().anchoredShapes.push_back(shape);
            shape->SetAnchorPosition(this, chars);
            shape->SetAnchorObject(field);
          }
        } else if (field->Kind() == TFieldKind::DropCap && chars == 0) {
          SetFlags(pfDropCap);
        } else if (field->Kind() == TFieldKind::Field && field->FieldType() == kFieldTypeSymbol) {
          SetFlags(pfSymbolText);
        } else if (field->Kind() == TFieldKind::NoteReference) {
          SetFlags(pfNoteReference);
        }
      }
    }
    offset += kTokenSize;
  }
  m_charCount = chars;
}

void TPar::DropTrailingPropertyTokens() {
  constexpr int32_t kTrimmedAbove = 17;  // bytes; shorter content keeps its trailing tokens
  // The tag is the third byte of a token, behind the opening zero unit. Five characters and a
  // property token make 19 bytes and are cut to 10; a property token alone in an empty paragraph
  // has 9 and stays.
  while (m_content.Length() > kTrimmedAbove && TokenEndsAt(m_content, m_content.Length()) &&
         IsPropertyTag(m_content.Data()[m_content.Length() - kTokenSize + 2]))
    m_content.SetLength(m_content.Length() - kTokenSize);
}
