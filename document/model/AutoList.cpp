/*
 * Keeps list formats that paragraphs reach through handles: creating, copying and comparing them,
 * telling bullets from numbers, and reading typed markers. Each list registers itself in one
 * shared handle table for its lifetime, and picture bullets are handles too, so a plain copy
 * shares the picture while a copy for another document clones it.
 */
#include "document/model/AutoList.h"

#include <algorithm>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/TextFormat.h"
#include "document/model/Shape.h"

TAutoList::TAutoList() : m_handle(AutoListHandles().Register(this)) {
  for (TListLevel& level : levels) {
    level.charProps.fill(kUnsetProp);
    level.parFormat = AllUnsetParFormat();
  }
}

TAutoList::~TAutoList() { AutoListHandles().Unregister(m_handle); }

void TAutoList::AssignFormat(const TAutoList& other) {
  flags = other.flags;
  for (int n = 0; n < kListLevelCount; ++n) {
    // The whole level is overwritten below, so the mark is saved first and put back after.
    const uint8_t mark = levels[n].scratchMark;
    levels[n] = other.levels[n];
    levels[n].scratchMark = mark;
  }
}

void TAutoList::AssignFormatForDoc(const TAutoList& other, TDoc& doc) {
  AssignFormat(other);
  // The flags are already copied, so the source decides how many levels are used. In a
  // single-level list, levels 1 to 8 keep the source's picture handles.
  for (int n = 0; n < UsedLevelCount(); ++n) {
    TShape* bullet = ShapeHandles().Lookup(levels[n].pictureBullet);
    if (!bullet) continue;
    TShape* copy = CloneShape(doc, *bullet);
    levels[n].pictureBullet = copy ? copy->Handle() : kNoHandle;
  }
}

namespace {

// Both absent, the same picture, or pictures with equal data.
bool SamePictureBullet(THandle a, THandle b) {
  // Equal handles also cover two levels without a picture; different handles need both shapes to
  // exist before their properties are compared.
  if (a == b) return true;
  const TShape* first = ShapeHandles().Lookup(a);
  const TShape* second = ShapeHandles().Lookup(b);
  return first && second && first->Props().SameAs(second->Props());
}

bool SameLevelFormat(const TListLevel& a, const TListLevel& b, uint8_t options) {
  if (a.numberFormat != b.numberFormat) return false;
  // Takes precedence over lcoIgnoreStartNumbers, as nothing after the number format is looked at.
  if (options & lcoNumberFormatsOnly) return true;
  if (!(options & lcoIgnoreStartNumbers) && a.startNumber != b.startNumber) return false;
  return a.charProps == b.charProps && a.parFormat == b.parFormat && a.alignment == b.alignment &&
         a.numberText == b.numberText && a.follower == b.follower && a.legal == b.legal &&
         a.noRestart == b.noRestart && SamePictureBullet(a.pictureBullet, b.pictureBullet);
}

}  // namespace

bool TAutoList::SameFormat(const TAutoList& other, uint8_t options) const {
  // All flag bits must match, whatever the options. Equal flags also give both lists the same used
  // level count.
  if (flags != other.flags) return false;
  for (int n = 0; n < UsedLevelCount(); ++n)
    if (!SameLevelFormat(levels[n], other.levels[n], options)) return false;
  return true;
}

TListKind TAutoList::GetListKind() const {
  if (!IsSingleLevel()) return TListKind::MultiLevel;
  return IsBulletLevel(0) ? TListKind::Bulleted : TListKind::Numbered;
}

// A level with kListFormatNone is not a bullet, so it counts as numbered and makes IsBulletList
// false.
bool TAutoList::IsBulletLevel(int n) const { return IsBulletNumberFormat(EffectiveLevel(n).numberFormat); }

bool TAutoList::IsNumberedLevel(int n) const { return !IsBulletLevel(n); }

bool TAutoList::IsBulletList() const {
  for (int n = 0; n < UsedLevelCount(); ++n)
    if (IsNumberedLevel(n)) return false;
  return true;
}

std::unique_ptr<TAutoList> CreateAutoList() { return std::make_unique<TAutoList>(); }

void InstallListLevelFormatService() {
  // The handle is looked up on each call, so a list destroyed meanwhile gives no format. The clamp
  // keeps the level within the array, where at() would otherwise throw: 12 becomes 8.
  SetListLevelFormatService([](THandle handle, int styleLevel) -> std::optional<TParFormat> {
    const TAutoList* list = AutoListHandles().Lookup(handle);
    if (list == nullptr) return std::nullopt;
    return list->EffectiveLevel(std::clamp(styleLevel, 0, kListLevelCount - 1)).parFormat;
  });
}

// The clone gets its own handle but shares the picture bullets; its file number and renumbering
// state start fresh.
std::unique_ptr<TAutoList> CloneAutoList(const TAutoList& other) {
  auto list = CreateAutoList();
  list->AssignFormat(other);
  return list;
}

bool IsBulletNumberFormat(int32_t code) { return code >= kListFormatBullet && code != kListFormatNone; }

bool IsNumberNumberFormat(int32_t code) { return !IsBulletNumberFormat(code); }

std::string BuildLevelNumbers(std::u16string_view numberText) {
  std::string positions;
  for (char16_t level = 0; level < kListLevelCount; ++level) {
    // Placeholders are the characters 0 to 8 themselves. For placeholder 0, a dot, placeholder 1,
    // the result is bytes 1 and 3. Positions stop at 255, the most one byte holds.
    const size_t at = numberText.find(level);
    if (at != std::u16string_view::npos && at < 255) positions += static_cast<char>(at + 1);
  }
  return positions;
}

namespace {

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsAsciiUpper(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool IsAsciiLower(char16_t c) { return c >= u'a' && c <= u'z'; }

// Letters of one case, or nothing.
enum class TLetterCase { None, Upper, Lower };
// Empty text would count as Upper, so the caller rules it out first.
TLetterCase CaseOf(std::u16string_view text) {
  if (std::all_of(text.begin(), text.end(), IsAsciiUpper)) return TLetterCase::Upper;
  if (std::all_of(text.begin(), text.end(), IsAsciiLower)) return TLetterCase::Lower;
  return TLetterCase::None;
}

}  // namespace

bool ParseListMarker(std::u16string_view text, std::u16string* markerText, std::vector<int32_t>& formats,
                     std::vector<int32_t>& values) {
  if (text.size() <= 1) return false;
  const char16_t last = text.back();
  if (last != u')' && last != u'.') return false;
  const bool opened = text.front() == u'(';
  if (opened && last != u')') return false;
  // An opening bracket requires a closing one, so "(1." has already failed; "()" leaves nothing
  // here and is refused next.
  const std::u16string_view rest = text.substr(opened ? 1 : 0, text.size() - (opened ? 2 : 1));
  if (rest.empty()) return false;
  // The vectors may already hold candidates, so success is judged by growth from this size.
  const size_t found = formats.size();

  // Nine digits at most keep the value in range.
  if (rest.size() <= 9 && std::all_of(rest.begin(), rest.end(), IsAsciiDigit)) {
    int32_t n = 0;
    for (char16_t c : rest) n = n * 10 + (c - u'0');
    const bool leadingZero = rest.size() == 2 && rest[0] == u'0';
    formats.push_back(leadingZero ? kListFormatLeadingZero : kListFormatDecimal);
    values.push_back(n);
    // "12" fits both decimal and leading zero, decimal first; "05" gives only leading zero with
    // value 5, and "7" only decimal.
    if (rest.size() > 1 && !leadingZero) {
      formats.push_back(kListFormatLeadingZero);
      values.push_back(n);
    }
  } else if (const TLetterCase letterCase = CaseOf(rest); letterCase != TLetterCase::None) {
    std::string upper;
    for (char16_t c : rest) upper += static_cast<char>(IsAsciiLower(c) ? c - u'a' + u'A' : c);
    // Roman goes before letters, so "i" yields roman 1 first and then letter 9.
    if (const int roman = RomanToInt(upper, 0); roman > 0) {
      formats.push_back(letterCase == TLetterCase::Lower ? kListFormatLowerRoman : kListFormatUpperRoman);
      values.push_back(roman);
    }
    const bool repeated = std::all_of(rest.begin(), rest.end(), [&rest](char16_t c) { return c == rest[0]; });
    if (repeated && rest.size() <= 1000) {
      formats.push_back(letterCase == TLetterCase::Upper ? kListFormatUpperLetter : kListFormatLowerLetter);
      // Repeated letters continue past z: "bb" is 2 + 26 = 28.
      values.push_back(upper[0] - 'A' + 1 + 26 * static_cast<int32_t>(rest.size() - 1));
    }
  }
  if (formats.size() == found) return false;
  // Written only on success, so a refused text leaves the caller's string alone. "(1)" becomes a
  // bracket, character 0 and a bracket.
  if (markerText) {
    *markerText = opened ? u"(" : u"";
    *markerText += char16_t{0};
    *markerText += last;
  }
  return true;
}

THandleTable<TAutoList>& AutoListHandles() {
  // Built on first use, so even a list constructed during static initialization finds the table
  // ready.
  static THandleTable<TAutoList> table(THandleKind::AutoList);
  return table;
}
