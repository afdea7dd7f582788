#pragma once
// The rules of the "Go To" window apart from its widgets: the target kinds the active document
// offers, the current target and the number of targets of the chosen kind, the state of the
// buttons, and moving the caret to a target by number (absolute, "-n" back, "+n" forward), by
// bookmark name, or to the next or previous one.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "document/model/TextRange.h"

class TDoc;

enum class TGoToKind : uint8_t {
  Page = 0, Section = 1, Paragraph = 2, Line = 3, Bookmark = 4, Footnote = 5, Endnote = 6, Table = 7,
};

// The list item's text and the number field's prompt of a kind.
const char* GoToKindName(TGoToKind kind);
const char* GoToKindPrompt(TGoToKind kind);

// A number as typed in the field: the sign, and the number without it (at least 1).
enum class TGoToSign : uint8_t { Absolute, Back, Forward };
struct TGoToNumber {
  TGoToSign sign = TGoToSign::Absolute;
  int32_t value = 0;
};
// None when the text is not a whole number of at least 1 after its sign.
std::optional<TGoToNumber> ReadGoToNumber(std::u16string_view text);
// The target index (from 0) a number leads to from the current target (-1: none) with that many
// targets; an empty field is the next target. Never past the last target.
int32_t GoToTargetIndex(const std::optional<TGoToNumber>& number, int32_t current, int32_t count);

// What the window shows.
struct TGoToControls {
  std::vector<TGoToKind> kinds;  // the list's items
  int chosenKind = 0;            // index into kinds
  std::string prompt;
  bool bookmarkMode = false;  // name list and sort buttons shown, number field hidden
  std::vector<std::u16string> names;
  int chosenName = -1;
  bool sortByName = false;
  bool previousEnabled = false;
  std::string goCaption = "&Next";  // "&Go" with text in the field
  bool goEnabled = false;
};

enum class TGoToResult : uint8_t { Moved, Nothing, InvalidNumber };

class TGoToModel {
 public:
  TGoToModel();

  // Chooses the kind (the first item when the list lacks it) and empties the number field.
  void SelectKind(TGoToKind kind);
  void SelectKindAt(int index);
  TGoToKind Kind() const;
  void SetNumberText(std::u16string text) { m_number = std::move(text); }
  const std::u16string& NumberText() const { return m_number; }
  void ChooseName(int index) { m_controls.chosenName = index; }
  // Sets the bookmark sort option.
  void SetSortByName(bool byName);

  // Brings the kinds, the current target and the count up to date with the document (none: no
  // active document) and works out the controls.
  void Update(TDoc* doc);
  const TGoToControls& Controls() const { return m_controls; }
  int32_t Current() const { return m_current; }
  int32_t Count() const { return m_count; }

  // The default button ("&Go" or "&Next"), and "&Previous".
  TGoToResult Go(TDoc& doc);
  TGoToResult Previous(TDoc& doc);

 private:
  // The position of target index of the kind; none when there is no such target. A page search
  // goes on in the direction given to a page that has lines.
  std::optional<TTextPos> TargetPosition(TDoc& doc, int32_t index, int step);
  void MoveTo(TDoc& doc, const TTextPos& pos);

  TGoToControls m_controls;
  std::u16string m_number;
  int32_t m_current = -1;
  int32_t m_count = 0;
};
