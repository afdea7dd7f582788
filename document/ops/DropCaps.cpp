/*
 * Sizes, inserts, removes and rechecks drop caps, each a range object over a paragraph's first
 * characters together with the character formatting that enlarges them. FormatDropCaps picks the
 * paragraphs and MakeDropCap takes off an old cap before building the new one, since measuring
 * reads the paragraph's current tokens. Lengths stay in enlarged device units until a result is
 * stored, which keeps rounding small. Suspending and restoring reuse the stored record and
 * formatting without measuring again. Operations that look up a cap through the document refresh
 * or classify its object lists first; CheckDropCaps reads the paragraph's tokens instead.
 */
#include "document/ops/DropCaps.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "base/ContentToken.h"
#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/ScreenMeasures.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/TableStructure.h"
#include "document/ops/FormatRecording.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/RangeObjectEditing.h"

namespace {

// Sizing measures in device units at 16 times the screen resolution, as layout does.
constexpr int32_t kSizingScale = 16;
constexpr int32_t kLargestSize = 2000;  // half points
constexpr uint8_t kDefaultType = 1;
constexpr uint8_t kDefaultLines = 3;

TSharedFont& SelectSizingFont(const TCharProps& props, int32_t halfPoints) {
  TCharProps state = props;
  state[cpSize] = halfPoints * kSizingScale;
  return FontManager().SelectFont(state, HalfPointsToFontHeight(state[cpSize]));
}

// A device-unit length in twips at the sizing scale, still 16 times too large.
int32_t ScaledTwips(int32_t units) { return MulDiv(units, 1440, ScreenDpi); }

// The keep values leave the given record's fields alone, so the same merge serves a new cap,
// starting from the defaults, and an existing one.
TDropCapRecord Overridden(TDropCapRecord record, const TDropCapSettings& settings) {
  if (settings.type != kKeepDropCapByte) record.type = settings.type;
  if (settings.lines != kKeepDropCapByte) record.lines = settings.lines;
  if (settings.distance != kKeepDropCapDistance) record.distance = settings.distance;
  return record;
}

// The largest line height of the text after the drop cap, and the font it was last measured in.
struct TTextHeight {
  int32_t lineHeight = 0;
  TSharedFont* lastFont = nullptr;
};

// Replays the paragraph's property tokens from the defaults and measures a font only when text
// beyond the given character count uses changed properties. Formatting within the cap is tracked
// but not measured. If nothing follows the cap, lastFont stays null and callers must stop there.
TTextHeight MeasureTextAfter(const TPar& par, int32_t characters) {
  TTextHeight result;
  TCharProps props = DefaultCharProps();
  bool changed = true;
  auto measure = [&] {
    if (!changed) return;
    changed = false;
    result.lastFont = &SelectSizingFont(props, props[cpSize]);
    result.lineHeight = std::max(result.lineHeight, result.lastFont->LineHeight());
  };
  const TMemory& content = par.Content();
  int32_t chars = 0;
  for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
    if (!item.isToken) {
      // Two bytes per UTF-16 unit. The count is advanced before the test, so with one cap
      // character a run of 1 is skipped, while a run of 5 reaches past the cap and is measured.
      chars += item.size / 2;
      if (chars > characters) measure();
    } else if (item.token.tag < kCharPropCount) {
      changed = changed || props[item.token.tag] != item.token.value;
      props[item.token.tag] = item.token.value;
    } else if (TokenCountsAsCharacter(item.token.tag)) {
      // This token is one character at position chars, not yet counted, hence >= here against >
      // for runs.
      if (chars >= characters) measure();
      ++chars;
    }
  }
  return result;
}

// The distance from one line's baseline to the next: the paragraph's line spacing applied to
// the text's line height, which an exact or minimum spacing replaces.
int32_t LinePitch(const TPar& par, int32_t& lineHeight) {
  const int32_t value = GetParProp(par.Format(), ppLineSpacing);
  // In this mode 240 means single spacing: a line height of 100 with value 360 gives 100 + 100 *
  // 120 / 240 = 150. The line height itself is left as it was.
  if (GetParProp(par.Format(), ppLineSpacingMode) != 0) {
    int32_t pitch = lineHeight;
    if (value != 240) pitch += MulDiv(lineHeight, value - 240, 240);
    return std::max(pitch, 1);
  }
  // Here the value is in twips, negative for exact and otherwise a minimum. At 96 dpi, 480 becomes
  // 480 * 1536 / 1440 = 512 units: -480 forces 512, while +480 leaves a line height of 600 alone.
  // The caller's line height is overwritten.
  const int32_t spacing = MulDiv(std::abs(value), kSizingScale * ScreenDpi, 1440);
  lineHeight = value < 0 ? spacing : std::max(lineHeight, spacing);
  return lineHeight;
}

struct TInk {
  int32_t above = 0;  // the highest glyph top over the baseline
  int32_t below = 0;  // the lowest glyph bottom under it
};

TInk InkOf(TSharedFont& font, const std::u16string& text) {
  TInk ink;
  for (const char16_t c : text) {
    const TGlyphExtent extent = font.GetGlyphExtent(c);
    ink.above = std::max(ink.above, extent.originHeight);
    // A glyph that floats over the baseline gives a negative value, which the zero start discards:
    // origin height 70 with a box of 25 yields -45, with a box of 90 it yields 20.
    ink.below = std::max(ink.below, extent.blackBoxHeight - extent.originHeight);
  }
  return ink;
}

// Inserts the drop cap over the paragraph's first characters and sizes them so that their ink
// spans the record's lines.
void InsertSizedDropCap(TDoc& doc, int32_t parIndex, int32_t characters, TDropCapRecord record, THandle font) {
  const TPar& par = doc.Par(parIndex);
  TTextHeight text = MeasureTextAfter(par, characters);
  if (!text.lastFont) return;
  // Must run before the target is computed, because it may replace text.lineHeight.
  const int32_t pitch = LinePitch(par, text.lineHeight);
  const TTextMetrics& metrics = text.lastFont->Metrics();
  const int32_t leading = metrics.internalLeading;
  const int32_t halfDescent = metrics.descent / 2;
  // The ink to fill, from under the first line's leading to the last spanned baseline. Three lines
  // with pitch and line height 300, leading 40 and descent 60 give 300 * 2 + 300 - 40 - 60 = 800.
  const int32_t target = pitch * (std::max<int32_t>(record.lines, 1) - 1) + text.lineHeight - leading -
                         text.lastFont->Descent2();

  std::u16string letters;
  for (int32_t i = 0; i < characters; ++i) letters += GetParChar(par, i);
  TCharProps capProps;
  CharPropsAt(par, 0, capProps);
  capProps[cpFont] = static_cast<int32_t>(font);
  int32_t size = 2;
  TInk ink = InkOf(SelectSizingFont(capProps, size), letters);
  // Goes up one half point at a time and keeps the last size whose ink stays below the target. The
  // smallest size, 2, is used even if it already reaches it.
  for (int32_t s = size + 1; s <= kLargestSize; ++s) {
    const TInk next = InkOf(SelectSizingFont(capProps, s), letters);
    if (next.above + next.below >= target) break;
    size = s;
    ink = next;
  }
  // With leading 40, ink 790 above and 0 below, and half descent 30, the height is 860 units; at
  // 96 dpi that is 12900 scaled twips, stored as 12900 / 16 = 806.
  const int32_t height = leading + ink.above + ink.below + halfDescent;
  record.height = ScaledTwips(height) / kSizingScale;

  auto field = CreateFieldOfKind(TFieldKind::DropCap);
  field->dropCap = record;
  const TTextRange range{TextPosAt(parIndex, 0), TextPosAt(parIndex, characters)};
  InsertFieldAt(doc, std::move(field), range.start, range.end);
  TCharProps applied;
  // Only font, size and vertical offset are given; the other properties keep the unset value.
  applied.fill(kUnsetProp);
  applied[cpFont] = static_cast<int32_t>(font);
  applied[cpSize] = size;
  // Dividing by 16 and by 20 turns scaled twips into whole points. Continuing the numbers above:
  // 30 + 0 - 172 = -142 units, -2130 scaled twips, and -2130 / 320 truncates to -6.
  applied[cpVerticalOffset] = ScaledTwips(halfDescent + ink.below - height * 20 / 100) / (kSizingScale * 20);
  FormatCharacterRange(doc, range, applied);
}

bool MakeDropCap(TDoc& doc, int32_t parIndex, const TDropCapSettings& settings, const std::u16string* fontName) {
  RefreshFieldList(doc);
  const TPar& par = doc.Par(parIndex);
  TField* old = DropCapOfPar(par);
  int32_t characters = 1;
  TDropCapRecord record = Overridden({.type = kDefaultType, .lines = kDefaultLines}, settings);
  if (old) {
    // Extent and record are read before the removal, which takes the field out of the document.
    characters = FieldRange(doc, *old).end.character;
    record = Overridden(old->dropCap, settings);
    RemoveDropCap(doc, *old);
  }
  // An old cap in a place that allows none has just been removed, and that alone counts as a
  // change.
  if (doc.StoryOfPar(parIndex) != TStory::Main || IsTablePar(doc, parIndex)) return old != nullptr;
  // A new cap needs a first character above the space and something after it, so an empty
  // paragraph or one that begins with a blank or control character is refused.
  if (!old && (par.CharCount() <= characters || GetParChar(par, 0) <= u' ')) return false;
  TCharProps start;
  // An old cap's characters have taken on the following text's formatting by now, so without a
  // font name the new cap gets that text's font.
  CharPropsAt(par, 0, start);
  THandle font = static_cast<THandle>(start[cpFont]);
  if (fontName && !fontName->empty()) font = FontManager().FindOrAddFont(*fontName, kDefaultCharset).Handle;
  InsertSizedDropCap(doc, parIndex, characters, record, font);
  return true;
}

// The paragraphs to give drop caps: the list's, else each selected range's first, else the
// caret's.
std::vector<int32_t> TargetParagraphs(TDoc& doc, const std::vector<TField*>* dropCaps) {
  std::vector<int32_t> pars;
  if (dropCaps) {
    for (const TField* cap : *dropCaps) pars.push_back(FieldRange(doc, *cap).start.paragraph);
  } else if (!doc.Selection().IsEmpty()) {
    for (int32_t i = 0; i < doc.Selection().GetCount(); ++i) pars.push_back(doc.Selection().GetRange(i).start.paragraph);
  } else {
    pars.push_back(doc.caret.paragraph);
  }
  // Two selected ranges that start in the same paragraph must not make its cap twice.
  std::sort(pars.begin(), pars.end());
  pars.erase(std::unique(pars.begin(), pars.end()), pars.end());
  return pars;
}

// Copies the list first: removal may refill the selection lists.
void RemoveLastFirst(TDoc& doc, std::vector<TField*> caps) {
  for (auto it = caps.rbegin(); it != caps.rend(); ++it) RemoveDropCap(doc, **it);
}

bool FormatDropCapsMethod(TDoc& doc, const TOperationArgs& args) {
  const auto& a = std::get<TDropCapsArgs>(args);
  return FormatDropCaps(doc, a.dropCaps, a.settings, a.fontName);
}

}  // namespace

bool FormatDropCaps(TDoc& doc, const std::vector<TField*>* dropCaps, const TDropCapSettings* settings,
                    const std::u16string* fontName) {
  RefreshFieldList(doc);
  bool changed = false;
  if (!settings) {
    if (!dropCaps) ClassifySelectionObjects(doc, kAnyFieldType);
    // A copy, because removing the caps may refill the list it comes from.
    const std::vector<TField*> caps = dropCaps ? *dropCaps : doc.selectionObjects.dropCaps;
    RemoveLastFirst(doc, caps);
    changed = !caps.empty();
  } else {
    // The paragraph numbers are all resolved before the first cap is replaced, so the passed
    // fields are not consulted after their removal. MakeDropCap stands left of the || so that it
    // runs for each paragraph even after one has changed.
    for (const int32_t par : TargetParagraphs(doc, dropCaps)) changed = MakeDropCap(doc, par, *settings, fontName) || changed;
  }
  TPostActions& post = doc.CurrentPostActions();
  post.selection->Assign(doc.Selection());
  post.caret = doc.caret;
  return changed;
}

void RemoveDropCap(TDoc& doc, TField& dropCap) {
  const TTextRange range = FieldRange(doc, dropCap);
  TCharProps after;
  // Range and formatting must be read while the field still exists; afterwards its position can no
  // longer be asked for.
  CharPropsAt(doc.Par(range.end.paragraph), range.end.character, after);
  RemoveField(doc, dropCap);
  if (!IsRangeEmpty(range)) FormatCharacterRange(doc, range, after);
}

void RemoveDropCaps(TDoc& doc) {
  ClassifySelectionObjects(doc, kAnyFieldType);
  RemoveLastFirst(doc, doc.selectionObjects.dropCaps);
}

void CheckDropCaps(TDoc& doc, int32_t par) {
  // Read from the paragraph's own tokens: the document's range-object lists are not refreshed
  // in the middle of an edit.
  struct TCapMarks {
    TField* cap = nullptr;
    int32_t start = -1;  // -1: the token lies in another paragraph
    int32_t end = -1;
  };
  // The caret's paragraph may be gone by now (note texts deleted with their references).
  if (par < 0 || par >= doc.ParCount()) return;
  std::vector<TCapMarks> caps;
  const TPar& p = doc.Par(par);
  ForEachRangeMark(p, [&](bool isStart, THandle handle, int32_t character) {
    TField* field = FieldHandles().Lookup(handle);
    if (!field || field->Kind() != TFieldKind::DropCap) return;
    auto it = std::find_if(caps.begin(), caps.end(), [&](const TCapMarks& marks) { return marks.cap == field; });
    // Start and end marks arrive separately and are joined by their field. A cap with only one
    // mark here keeps -1 for the other and fails the check below.
    if (it == caps.end()) it = caps.insert(caps.end(), TCapMarks{.cap = field});
    (isStart ? it->start : it->end) = character;
  });
  const bool wrongPlace = doc.StoryOfPar(par) != TStory::Main || IsTablePar(doc, par);
  for (size_t k = caps.size(); k-- > 0;) {
    const TCapMarks& marks = caps[k];
    // The end must also lie before the paragraph's last position, so that the cap never covers all
    // of its characters.
    bool invalid = wrongPlace || marks.start != 0 || marks.end < 0 || marks.end >= p.CharCount();
    for (int32_t i = 0; i < marks.end && !invalid; ++i) {
      const char16_t c = GetParChar(p, i);
      // Refuses control characters but lets a tab (9) through.
      invalid = c <= 8 || (c >= 10 && c <= 13);
    }
    // Only the first of two drop caps at the paragraph's start stays.
    for (size_t j = 0; j < k && !invalid; ++j) invalid = caps[j].start >= 0;
    if (invalid) RemoveField(doc, *marks.cap);
  }
}

TSuspendedDropCap SuspendDropCap(TDoc& doc, const TTextPos& pos) {
  TSuspendedDropCap suspended;
  RefreshFieldList(doc);
  TField* cap = DropCapOfPar(doc.Par(pos.paragraph));
  if (!cap) return suspended;
  const TTextRange range = FieldRange(doc, *cap);
  // The end is exclusive: for a cap over one character, position 0 lifts it off and position 1
  // leaves it on.
  if (pos.character >= range.end.character) return suspended;
  suspended.par = pos.paragraph;
  suspended.characters = range.end.character;
  suspended.record = cap->dropCap;
  // Taken before RemoveDropCap, which overwrites the enlarged formatting that RestoreDropCap
  // needs.
  CharPropsAt(doc.Par(pos.paragraph), 0, suspended.props);
  RemoveDropCap(doc, *cap);
  return suspended;
}

void RestoreDropCap(TDoc& doc, const TSuspendedDropCap& suspended) {
  if (suspended.par < 0 || suspended.par >= doc.ParCount()) return;
  // At least one character must remain outside the cap.
  if (doc.StoryOfPar(suspended.par) != TStory::Main || doc.Par(suspended.par).CharCount() <= suspended.characters) return;
  auto field = CreateFieldOfKind(TFieldKind::DropCap);
  field->dropCap = suspended.record;
  // The count is restored, not the letters: after typing B before a one-letter cap A, the cap
  // covers B and A becomes ordinary text.
  const TTextRange range{TextPosAt(suspended.par, 0), TextPosAt(suspended.par, suspended.characters)};
  InsertFieldAt(doc, std::move(field), range.start, range.end);
  FormatCharacterRange(doc, range, suspended.props);
}

void SizeReadDropCaps(TDoc& doc) {
  for (TField* field : doc.RangeObjects()) {
    // Caps that already have a height are skipped, so running this again does not disturb them.
    if (field == nullptr || field->Kind() != TFieldKind::DropCap || field->dropCap.height > 0) continue;
    TDropCapRecord& record = field->dropCap;
    if (record.lineHeight < 0) {
      // A negative line height is an exact one: -1200 gives a height of 1200.
      record.height = -record.lineHeight;
      continue;
    }
    const TTextRange range = FieldRange(doc, *field);
    if (range.start.paragraph < 0 || range.start.paragraph >= doc.ParCount()) continue;
    const TPar& par = doc.Par(range.start.paragraph);
    TTextHeight text = MeasureTextAfter(par, range.end.character);
    if (!text.lastFont) continue;
    const int32_t pitch = LinePitch(par, text.lineHeight);
    // Whole lines, without taking off leading or descent: three lines at pitch and line height 300
    // make 900 units, at 96 dpi 13500 / 16 = 843 twips.
    record.height = ScaledTwips(pitch * (std::max<int32_t>(record.lines, 1) - 1) + text.lineHeight) / kSizingScale;
  }
}

void InstallDropCapOperationMethods() {
  SetOperationMethods(TOperationKind::FormatDropCaps, {.method = FormatDropCapsMethod});
}
