#pragma once
// The Reveal formatting report: the formatting, styles, languages, objects, special characters and
// fields of the selection, the text at the caret or the whole story being edited, written as
// hyperlink-box markup with links that select fragments, open the formatting dialogs or remove
// direct formatting; and, while two fragments are compared, the comparison text.
//
// A link's second number indexes the report's own table of objects (copies of the fragments, a
// style number), so a link clicked after an edit never reaches freed memory: the pane checks the
// object against the document when it uses it, and a stale one does nothing.

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "document/model/CompoundFragment.h"

class TDoc;

// Report categories, by their bit in the expansion set.
enum TRevealCategory : uint8_t {
  rcFont = 0,
  rcParagraph = 1,
  rcStyles = 2,
  rcLanguage = 3,
  rcObjects = 4,
  rcFields = 5,
  rcUnusedStyles = 6,
  rcBrokenLinks = 7,
};

// What the report examines.
enum class TRevealScope : uint8_t { Document = 0, Header = 1, Footer = 2, Selection = 3, Caret = 4 };

// Link action ids the pane acts on.
namespace reveal {
constexpr int32_t kDirectOnlyBox = 50;
constexpr int32_t kCaretStyle = 60;
constexpr int32_t kUnusedStyle = 61;
constexpr int32_t kStyleFontHeading = 62;
constexpr int32_t kStyleParHeading = 63;
constexpr int32_t kDeleteUnusedStyle = 65;
constexpr int32_t kDeleteUnusedStyles = 66;
constexpr int32_t kChooseStyle = 70;
constexpr int32_t kChooseStyleOfRange = 71;
constexpr int32_t kSelectFragments = 200;
constexpr int32_t kSelectObjects = 1000;  // plus the kind
constexpr int32_t kSelectFields = 3000;   // plus the field type
constexpr int32_t kSelectShapes = 4100;
constexpr int32_t kSelectShape = 4101;
constexpr int32_t kScopeFont = 4900;
constexpr int32_t kFragmentFont = 5000;
constexpr int32_t kStyleParagraphsFont = 5100;
constexpr int32_t kRemoveDirectFont = 6000;
constexpr int32_t kRemoveDirectParagraph = 6100;
constexpr int32_t kAdoptFont = 6200;
constexpr int32_t kAdoptParagraph = 6220;
constexpr int32_t kScopeParagraph = 6250;
constexpr int32_t kFragmentParagraph = 6350;
constexpr int32_t kStyleParagraphsParagraph = 6400;
constexpr int32_t kExpandFragments = 7000;
constexpr int32_t kCollapseFragments = 7001;
constexpr int32_t kSelectRange = 8000;
constexpr int32_t kRangeFont = 9000;
constexpr int32_t kRemoveRangeFont = 10000;
constexpr int32_t kRangeParagraph = 10100;
constexpr int32_t kRemoveRangeParagraph = 10200;
constexpr int32_t kSelectStyleParagraphs = 10500;
constexpr int32_t kScopeLanguage = 11000;
constexpr int32_t kGroupLanguage = 12000;
constexpr int32_t kRangeLanguage = 13000;
constexpr int32_t kRecordSelection = 20000;
constexpr int32_t kEndComparison = 20001;
constexpr int32_t kApplyFormatting = 20005;
}  // namespace reveal

// What the report needs of the program; tests give their own.
struct TRevealServices {
  std::function<std::u16string(int32_t font)> fontName;
  std::function<bool(int32_t font)> fontInstalled;
  std::function<std::string(int32_t language)> languageName;
  std::function<bool(int32_t language)> hasSpellChecker;
  uint32_t windowColor = 0xFFFFFF;
  bool highContrast = false;
};
// The program's: the font manager, the language manager and the interface colours.
TRevealServices ProgramRevealServices();
// The background of every other stripe of a list: the window colour a little darker.
uint32_t ShadedWindowColor(uint32_t windowColor, bool highContrast);

// The pane's switches and the document's expansion keys.
struct TRevealOptions {
  bool wholeDocument = false;
  bool directOnly = false;
  uint8_t expandedCategories = 0xFF;
  std::set<std::string> expandedKeys;
};

// An object a link names: a fragment list (a single range is a list of one) or a style number.
struct TRevealLinkObject {
  TFragmentPtr fragment;
  int32_t style = -1;
};

class TRevealLinks {
 public:
  // The link's second number for the object (from 1; 0 names nothing).
  uint32_t Add(TRevealLinkObject object);
  uint32_t AddFragment(const TCompoundFragment& fragment);
  uint32_t AddRange(const TTextRange& range);
  uint32_t AddStyle(int32_t style);
  // The object, when the number names one whose ranges still lie inside the document.
  const TRevealLinkObject* Find(uint32_t number, const TDoc& doc) const;
  size_t Count() const { return m_objects.size(); }

 private:
  std::vector<TRevealLinkObject> m_objects;
};

struct TRevealReport {
  std::u16string text;
  TRevealLinks links;
  TRevealScope scope = TRevealScope::Caret;
  TFragmentPtr examined;
  TCharProps commonChars{};
  TParFormat commonPar{};
  // The unused styles of the report: name and number.
  std::vector<std::pair<std::u16string, int32_t>> unusedStyles;
  // The fragment lists of the object kinds and field ids, by action id.
  std::vector<std::pair<int32_t, uint32_t>> objectLinks;
  uint32_t ObjectOfId(int32_t actionId) const;
};

// The scope the report examines for the document and switches.
TRevealScope RevealScopeOf(TDoc& doc, bool wholeDocument);
// The fragment the scope examines: the story being edited, the selection, or the characters
// around the caret.
TFragmentPtr RevealExaminedFragment(TDoc& doc, TRevealScope scope);

// The page's text: the comparison while one runs, else the report.
TRevealReport BuildRevealText(TDoc& doc, const TRevealOptions& options, const TRevealServices& services);
