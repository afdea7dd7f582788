#pragma once
// Revealed formatting: every distinct character property value, paragraph attribute value and
// special character that occurs in a fragment, each with the places where it occurs; and
// selecting all text formatted like the caret.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "document/model/CompoundFragment.h"
#include "document/model/TextRange.h"

class TDoc;
class TField;
class TShape;

enum class TRevealedList : uint8_t { Characters = 0, Paragraphs = 1, Specials = 2 };
constexpr int kRevealedListCount = 3;

// One (property, value) pair and where it occurs; attributes 1 and 2 also keep their partner
// (first-line indent, line-spacing mode).
struct TRevealedEntry {
  int32_t property = 0;
  int32_t value = 0;
  int32_t partner = 0;
  TFragmentPtr places;
};

class TRevealedFormatting {
 public:
  const std::vector<TRevealedEntry>& Entries() const { return m_entries; }
  const TRevealedEntry* Find(int32_t property, int32_t value, int32_t partner = 0) const;
  // Adds the range to the pair's places; with continuable, a range that goes on from the
  // pair's last one (in the same paragraph, or from the end of the paragraph before) extends it.
  // A style other than kAnyStyle keeps a pair apart per run of paragraphs of that style.
  static constexpr int32_t kAnyStyle = -1;
  void Add(TDoc& doc, int32_t property, int32_t value, int32_t partner, const TTextRange& range, bool continuable,
           int32_t style = kAnyStyle);
  void Clear() { m_entries.clear(); }

 private:
  std::vector<TRevealedEntry> m_entries;
};

struct TRevealedState {
  std::array<TRevealedFormatting, kRevealedListCount> lists;
  std::vector<TTextRange> tables;         // each table touched, first paragraph to last, once
  std::vector<TField*> rangeObjects;      // every range object overlapping the fragment
  std::vector<TShape*> anchoredShapes;    // floating shapes anchored in paragraphs covered whole
  std::vector<TField*> missingBookmarks;  // PAGEREF, NOTEREF and address-less HYPERLINK fields
                                          // whose bookmark does not exist
  TFragmentPtr revealed;  // the fragment collected last; an unchanged one is not collected again
};

// The formatting pane's switches, program-wide.
struct TRevealSwitches {
  bool showAll = true;           // off: with nothing selected the typing properties are listed
  bool differencesOnly = false;  // values equal to those of the paragraph's style are left out
};
TRevealSwitches& RevealSwitches();

constexpr std::string_view kMsgNoSimilarFormatting =
    "The document contains no fragments formatted similarly to the current selection.";
constexpr std::string_view kMsgSimilarFormattingFound = "%d similarly formatted fragment(s) found.";

// Collects the values and their places over the fragment's ranges, as the switches ask.
void RevealFormatting(TDoc& doc, const TCompoundFragment& fragment, const TRevealSwitches& switches = RevealSwitches());
const TRevealedFormatting& RevealedList(TDoc& doc, TRevealedList list);
enum class TSimilarBy : uint8_t { Characters = 1, Paragraphs = 2, Both = 3 };
// Selects all text formatted like the caret (by character properties, paragraph attributes or
// both) and reports how many fragments it found. Returns that number.
int32_t SelectSimilarFormatting(TDoc& doc, TSimilarBy by);
