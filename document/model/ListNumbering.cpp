/*
 * Numbers a document's list paragraphs in one pass and keeps a separate label paragraph for each
 * up to date. RenumberLists visits the paragraphs in order; NumberPar derives the level numbers
 * from the paragraphs its list has already numbered, puts them into the level's text and compares
 * the resulting content with the label's. Only a label that changes or is emptied drops lines and
 * asks for repagination. Each list's numberedPars, up to numberedCount, is the state the pass
 * builds on, so the visiting order decides the numbers.
 */
#include "document/model/ListNumbering.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/NumberWords.h"
#include "base/TextFormat.h"
#include "document/model/AutoList.h"
#include "document/model/ControlBoardHooks.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/PostActions.h"
#include "document/model/Shape.h"
#include "platform/Utf.h"

namespace {

std::u16string Ascii(const std::string& text) { return platform::Utf8ToUtf16(text); }

std::u16string Lowered(std::u16string text) {
  for (char16_t& c : text)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return text;
}

constexpr char16_t kObjectChar = 0x000A;

}  // namespace

std::u16string FormatListNumber(const TPar& par, int32_t n, int32_t format) {
  // Only the low ten bits are kept, so languages that differ above them get the same wording.
  const auto language = [&par] { return ParMarkCharProps(par)[cpLanguage] & 0x3FF; };
  // Widened first because INT32_MIN has no positive int32 counterpart; the mask then turns it into
  // 0. The worded formats drop the sign: -3 is written as 3.
  const int magnitude = static_cast<int>(std::llabs(static_cast<long long>(n)) & 0x7FFFFFFF);
  switch (format) {
    case kListFormatDecimal:
      return Ascii(std::to_string(n));
    case kListFormatUpperRoman:
      return Ascii(IntToRoman(n));
    case kListFormatLowerRoman:
      return Lowered(Ascii(IntToRoman(n)));
    case kListFormatUpperLetter:
      return Ascii(ListLetters(n));
    case kListFormatLowerLetter:
      return Lowered(Ascii(ListLetters(n)));
    case kListFormatOrdinal:
      return Ascii(NumberWithOrdinalSuffix(magnitude, language()));
    case kListFormatCardinalText:
      return Ascii(NumberToWordsA(magnitude, language()));
    case kListFormatOrdinalText:
      return Ascii(OrdinalToWords(magnitude, language()));
    case kListFormatLeadingZero: {
      char digits[16];
      // At least two digits: 7 gives "07", 12 gives "12" and 123 stays "123".
      std::snprintf(digits, sizeof digits, "%.2d", n);
      return Ascii(digits);
    }
    default:
      // Other formats give empty text, which makes NumberPar remove the placeholder.
      return {};
  }
}

int32_t PictureBulletScale(int32_t fontSize, int32_t pictureHeight) {
  // Both heights in pixels at 96 dpi: half points x 2/3, twips / 15.
  if (pictureHeight <= 0 || fontSize <= 0) return 100;
  // A picture as tall as the font gets 85. Size 24 is 16 pixels and 480 twips are 32, so the scale
  // is 85 * 16 / 32 = 42.5, rounded to 43.
  const double fontPixels = fontSize * 2.0 / 3.0;
  const double picturePixels = pictureHeight / 15.0;
  return static_cast<int32_t>(std::lround(85.0 * fontPixels / picturePixels));
}

namespace {

// The format a level's number is shown in: decimal under legal numbering, except the
// two-digit format and bullets.
int32_t ShownFormat(int32_t format, bool legal) {
  return legal && format != kListFormatLeadingZero && IsNumberNumberFormat(format) ? kListFormatDecimal : format;
}

// The number of level u for a paragraph at that level or below it: counts on from the nearest
// earlier paragraph of the level unless a higher level restarted it.
int32_t OwnLevelNumber(const TAutoList& list, const TListLevel& level, int e) {
  int32_t number = level.startNumber;
  bool seenSame = false;
  bool seenDeeper = false;
  // With start number 1 and earlier items at levels 0, 1, 0, a new level 1 item stops at the
  // second 0 and gets 1. With noRestart the walk passes that item, finds the level 1 item and gets
  // 2.
  for (int32_t j = list.numberedCount - 1; j >= 0; --j) {
    const TPar* earlier = list.numberedPars[j];
    const int l = earlier->listState.level;
    if (l == e) {
      seenSame = true;
      number = earlier->listState.number + 1;
      break;
    }
    if (l > e) seenDeeper = true;
    else if (!level.noRestart) break;
  }
  // A deeper item before the first one of this level counts as its first.
  if (!seenSame && seenDeeper) ++number;
  return number;
}

// The number an item shows for a level other than its own: the nearest earlier one of that level,
// or the start number when there is none or a higher level came in between and the level restarts.
int32_t OtherLevelNumber(const TAutoList& list, int u) {
  const TListLevel& level = list.levels[u];
  for (int32_t j = list.numberedCount - 1; j >= 0; --j) {
    const TPar* earlier = list.numberedPars[j];
    const int l = earlier->listState.level;
    if (l == u) return earlier->listState.number;
    if (l < u && !level.noRestart) break;
  }
  return level.startNumber;
}

// Empties the label but keeps its paragraph for reuse. An already empty label returns early, so
// paragraphs outside lists cause no repagination on every pass.
void ClearLabel(TDoc& doc, int32_t index, TPar& par) {
  TPar* label = par.ListLabel();
  if (!label || label->CharCount() == 0) return;
  label->EditContent().Clear();
  label->ContentChanged(-label->CharCount());
  MarkRepaginateFrom(doc, index);
  doc.Layout().RebuildParLines(*label, TRebreak::DropOnly, 0);
  ListLabelsChanged = true;
}

// The label's content: number or bullet with its properties, then the follower with the mark's.
int32_t BuildLabelContent(TMemory& content, TPar& par, TPar& label, const TListLevel& level, const std::u16string& s) {
  // Counts characters, not bytes: property tokens add to the content but not to the count, while a
  // picture, a tab or a space adds one.
  int32_t count = 0;
  if (s.empty() && level.follower == TListFollower::Nothing) return count;
  TCharProps a = ParMarkCharProps(par);
  a[cpUnderline] = 0;
  if (IsBulletNumberFormat(level.numberFormat)) {
    for (int slot : {cpBold, cpItalic, cpStrike, cpDoubleStrike, cpSmallCaps, cpAllCaps, cpVerticalPosition, cpSpacing,
                     cpKerning})
      a[slot] = 0;
    if (const TShape* picture = ShapeHandles().Lookup(level.pictureBullet)) {
      // The level's own size wins; the paragraph mark's size stands in when the level leaves it
      // unset.
      const int32_t size = level.charProps[cpSize] != kUnsetProp ? level.charProps[cpSize] : a[cpSize];
      label.listState.pictureScale = PictureBulletScale(size, picture->Props().naturalHeight);
    }
  }
  TCharProps l = a;
  ApplyCharProps(l, level.charProps);
  const TCharProps& defaults = DefaultCharProps();
  if (!s.empty()) {
    for (int slot = kCharPropCount - 1; slot >= 0; --slot)
      if (l[slot] != defaults[slot] && l[slot] != kUnsetProp) AppendContentToken(content, static_cast<uint8_t>(slot), l[slot]);
    if (ShapeHandles().Lookup(level.pictureBullet)) {
      AppendContentToken(content, ttShape, static_cast<int32_t>(level.pictureBullet));
      count += 1;
    } else {
      content.AppendText(s);
      count += static_cast<int32_t>(s.size());
    }
  }
  if (level.follower != TListFollower::Nothing) {
    // The follower's tokens switch from the properties in force to the mark's: from l after a
    // number, from the defaults when none was written. Size is left out, so the follower keeps the
    // size in force.
    const TCharProps& base = s.empty() ? defaults : l;
    for (int slot = kCharPropCount - 1; slot >= 0; --slot)
      if (slot != cpSize && base[slot] != a[slot] && a[slot] != kUnsetProp)
        AppendContentToken(content, static_cast<uint8_t>(slot), a[slot]);
    if (level.follower == TListFollower::Tab) AppendContentToken(content, ttSpecialChar, scTab);
    else content.AppendText(u" ");
    count += 1;
  }
  return count;
}

// The content bytes cover text and character properties; the indents, tabs and number alignment
// are compared apart because they move the label's line without changing its bytes. A false
// "unchanged" would leave a stale label on display.
bool LabelUnchanged(const TPar& par, const TPar& label, const TMemory& content, const TListLevel& level) {
  const TMemory& old = label.Content();
  return old.Length() == content.Length() && std::equal(old.Data(), old.Data() + old.Length(), content.Data()) &&
         GetParProp(label.Format(), ppFirstIndent) == GetParProp(par.Format(), ppFirstIndent) &&
         GetParProp(label.Format(), ppLeftIndent) == GetParProp(par.Format(), ppLeftIndent) &&
         GetParProp(label.Format(), ppTabTable) == GetParProp(par.Format(), ppTabTable) &&
         label.listState.numberAlignment == level.alignment;
}

// Centred and right-aligned numbers stand left of their position by half or all their width.
void ShiftLabelLine(TPar& label, const TListLevel& level, bool numberShown) {
  label.listState.shift = 0;
  if (level.alignment == 0 || !numberShown || label.Lines().empty()) return;
  TLinePositions& x = label.Lines().front()->Positions;
  int32_t end = label.CharCount();
  if (level.follower == TListFollower::Tab) --end;
  // The end can lie beyond the first line's positions, for instance when the label broke into
  // several lines; the number then stays unshifted.
  if (end <= 0 || end >= static_cast<int32_t>(x.size())) return;
  // For positions 0, 10, 20, 60 with a tab as third character, end is 2 and the width 20: centred
  // shifts by 10, right-aligned by 20.
  int32_t shift = x[static_cast<size_t>(end)] - x[0];
  if (level.alignment == 1) shift /= 2;
  label.listState.shift = shift;
  x.Shift(-shift);
}

void NumberPar(TDoc& doc, int32_t index, TPar& par, TAutoList& list) {
  // A single-level list uses level 0 whatever the paragraph says; other values are clamped to
  // index levels.
  const int e = list.IsSingleLevel() ? 0 : std::clamp(GetParProp(par.Format(), ppListLevel), 0, kListLevelCount - 1);
  const TListLevel& level = list.levels[e];
  par.listState.level = static_cast<uint8_t>(e);
  // Stands when the level's text has no placeholder for its own number, as OwnLevelNumber is not
  // called then.
  par.listState.number = level.startNumber;
  std::u16string s = level.numberText;
  // Runs from the end so that a replacement of another length does not move the placeholders still
  // to come, and inserted text is not scanned again. At level 1, placeholders 0 and 1 joined by a
  // dot, with numbers 2 and 3, become "2.3".
  for (size_t k = s.size(); k-- > 0;) {
    const char16_t u = s[k];
    if (u >= kListLevelCount) continue;
    std::u16string text;
    if (u == e) {
      par.listState.number = OwnLevelNumber(list, level, e);
      text = FormatListNumber(par, par.listState.number, ShownFormat(level.numberFormat, level.legal));
    } else {
      // The legal flag is that of the paragraph's level, not of level u, so it governs every
      // number in this label.
      text = FormatListNumber(par, OtherLevelNumber(list, u), ShownFormat(list.levels[u].numberFormat, level.legal));
    }
    s.replace(k, 1, text);
  }
  // One character replaces the whole text, so that BuildLabelContent sees a number to show and
  // writes the picture even where the level's text is empty.
  if (ShapeHandles().Lookup(level.pictureBullet)) s = std::u16string(1, kObjectChar);

  if (!par.ListLabel()) {
    auto label = NewPar(doc);
    label->SetFlags(pfListLabel);
    label->listState.owner = &par;
    label->Format() = par.Format();
    // The label itself has alignment 0; the number's alignment is applied by ShiftLabelLine.
    SetParProp(label->Format(), ppAlignment, 0);
    par.SetListLabel(std::move(label));
  }
  TPar& label = *par.ListLabel();
  TMemory content;
  const int32_t count = BuildLabelContent(content, par, label, level, s);
  if (!LabelUnchanged(par, label, content, level)) {
    label.EditContent().Assign(content);
    // ContentChanged takes the difference in characters, not the new count.
    label.ContentChanged(count - label.CharCount());
    label.listState.numberAlignment = level.alignment;
    label.Normalize();
    if (count == 0) {
      label.EditContent().Clear();
      label.RecountChars();
      doc.Layout().RebuildParLines(label, TRebreak::DropOnly, 0);
    } else {
      for (int attribute : {ppFirstIndent, ppLeftIndent, ppTabTable}) CopyParProp(label.Format(), attribute, par.Format());
      doc.Layout().RebuildParLines(label, TRebreak::Rebreak, 0);
    }
    // Has to follow the re-breaking, which makes the positions that are shifted here.
    ShiftLabelLine(label, level, !s.empty());
    MarkRepaginateFrom(doc, index);
    doc.Layout().RebuildParLines(par, TRebreak::DropOnly, 0);
    ListLabelsChanged = true;
  }
  // numberedPars keeps its length between passes, so old slots are overwritten before it grows;
  // entries from numberedCount on belong to an earlier pass and must not be read.
  if (list.numberedCount < static_cast<int32_t>(list.numberedPars.size())) list.numberedPars[list.numberedCount] = &par;
  else list.numberedPars.push_back(&par);
  ++list.numberedCount;
}

}  // namespace

void RenumberLists(TDoc& doc) {
  if (!doc.AutoLists().empty()) {
    for (auto& list : doc.AutoLists()) list->numberedCount = 0;
    for (int32_t i = 0; i < doc.ParCount(); ++i) {
      TPar& par = doc.Par(i);
      TAutoList* list = AutoListHandles().Lookup(static_cast<THandle>(GetParProp(par.Format(), ppList)));
      // An empty paragraph shows no number and is not recorded, so the next item counts on as if
      // it were not there.
      if (!list || par.CharCount() == 0) ClearLabel(doc, i, par);
      else NumberPar(doc, i, par, *list);
    }
    if (!doc.Flags().Test(TDocFlag::Refreshing)) {
      TPostActions& post = doc.CurrentPostActions();
      post.selection->Clear();
      post.caret = doc.caret;
    }
  }
  doc.Flags().Clear(TDocFlag::ListNumbersStale);
}
