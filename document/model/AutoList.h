#pragma once
// TAutoList: a numbered or bulleted list format shared by the paragraphs that name it in
// paragraph attributes 18 (list) and 19 (list level). It holds nine level formats; a
// single-level list uses only level 0. The numbers themselves are computed by list numbering.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/FormatProps.h"
#include "base/HandleTable.h"

class TPar;

constexpr int kListLevelCount = 9;

// Number format codes of list levels (those of the Word formats).
constexpr int32_t kListFormatDecimal = 0;
constexpr int32_t kListFormatUpperRoman = 1;
constexpr int32_t kListFormatLowerRoman = 2;
constexpr int32_t kListFormatUpperLetter = 3;
constexpr int32_t kListFormatLowerLetter = 4;
constexpr int32_t kListFormatOrdinal = 5;
constexpr int32_t kListFormatCardinalText = 6;
constexpr int32_t kListFormatOrdinalText = 7;
constexpr int32_t kListFormatLeadingZero = 22;
constexpr int32_t kListFormatBullet = 23;  // and every code above but 255
constexpr int32_t kListFormatNone = 255;

enum class TListFollower : uint8_t { Tab = 0, Space = 1, Nothing = 2 };

// One level of a list; the layout is shared with the readers and writers.
struct TListLevel {
  int32_t startNumber = 1;
  int32_t numberFormat = kListFormatDecimal;
  THandle pictureBullet = kNoHandle;  // a TShape shown as the bullet
  TCharProps charProps;               // of the number or bullet, laid over the paragraph mark's
  TParFormat parFormat;               // indents and attributes the level gives its paragraphs
  uint8_t alignment = 0;              // of the number at its position: 0 left, 1 centre, 2 right
  TListFollower follower = TListFollower::Tab;
  uint8_t legal = 0;      // 1: higher levels' numbers shown as decimal
  uint8_t noRestart = 0;  // 1: does not restart after a higher level
  std::u16string numberText;  // literal text with placeholders 0..8 for each level's number
  std::string extraText1;     // kept and copied for the readers and writers
  std::string extraText2;
  uint8_t scratchMark = 0;  // marks of the label font-size steps
};

// What SameFormat may leave out.
enum TListCompareOption : uint8_t {
  lcoIgnoreStartNumbers = 0x01,
  lcoNumberFormatsOnly = 0x02,
};

class TDoc;

enum class TListKind : uint8_t { Bulleted = 0, Numbered = 1, MultiLevel = 2 };

class TAutoList {
 public:
  // Every level starts at 1, everything else 0 or empty, properties and paragraph format unset.
  TAutoList();
  ~TAutoList();
  TAutoList(const TAutoList&) = delete;
  TAutoList& operator=(const TAutoList&) = delete;

  THandle Handle() const { return m_handle; }

  static constexpr uint8_t kSingleLevelFlag = 0x01;
  bool IsSingleLevel() const { return (flags & kSingleLevelFlag) != 0; }
  // Levels that count: 1 for a single-level list, else 9.
  int UsedLevelCount() const { return IsSingleLevel() ? 1 : kListLevelCount; }
  // The level that paragraphs of level n use: level 0 in a single-level list.
  TListLevel& EffectiveLevel(int n) { return levels.at(IsSingleLevel() ? 0 : n); }
  const TListLevel& EffectiveLevel(int n) const { return levels.at(IsSingleLevel() ? 0 : n); }

  // Copies the flags and all nine levels; the renumbering scratch stays; pictures are shared.
  void AssignFormat(const TAutoList& other);
  // The same for a list of another document: each used level's picture bullet becomes a copy
  // of that document's own (no picture when its file cannot be copied).
  void AssignFormatForDoc(const TAutoList& other, TDoc& doc);
  // Same flags and, on every used level, the same format (see TListCompareOption).
  bool SameFormat(const TAutoList& other, uint8_t options = 0) const;
  // Single-level lists: bulleted or numbered by level 0; others multilevel.
  TListKind GetListKind() const;
  bool IsBulletLevel(int n) const;
  // A number, or nothing, on level n.
  bool IsNumberedLevel(int n) const;
  // No used level is numbered.
  bool IsBulletList() const;

  uint8_t flags = 0;  // bit 0 single level; the other bits are kept for the files
  std::array<TListLevel, kListLevelCount> levels;
  // Renumbering scratch: the paragraphs numbered so far in this pass.
  std::vector<TPar*> numberedPars;
  int32_t numberedCount = 0;
  int32_t fileNumber = 0;  // identifies the list in files (the list id)
  // The numbers by which a file's paragraphs and styles name the list (RTF "\ls", Word's
  // override indexes); a format copy starts without them.
  std::vector<int32_t> overrideNumbers;
  int32_t renumberCounter = 0;

 private:
  THandle m_handle;
};

// Lets the style sheet give a style linked to a list the indents of the list's level.
void InstallListLevelFormatService();
// A new list / one with the other's format.
std::unique_ptr<TAutoList> CreateAutoList();
std::unique_ptr<TAutoList> CloneAutoList(const TAutoList& other);

// Codes 23 and above other than 255 show a bullet.
bool IsBulletNumberFormat(int32_t code);
bool IsNumberNumberFormat(int32_t code);

// For levels 0..8 in order, the 1-based position of the level's first placeholder in the number
// text, one byte each; levels without a placeholder are left out.
std::string BuildLevelNumbers(std::u16string_view numberText);

// A typed list marker ("1.", "(1)", "b)", "iv."): appends the candidate number formats and
// values in order of preference and, when markerText is given, writes the marker with its
// number replaced by the level-0 placeholder. True when there is any candidate.
bool ParseListMarker(std::u16string_view text, std::u16string* markerText, std::vector<int32_t>& formats,
                     std::vector<int32_t>& values);

// The lists of the run by handle.
THandleTable<TAutoList>& AutoListHandles();
