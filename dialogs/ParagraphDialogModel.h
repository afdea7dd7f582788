#pragma once
// The state and rules of the Paragraph Format dialog, apart from its widgets: a working copy of
// a paragraph format record, what each control shows for it, and how each control's change
// writes back. The left indent box shows where the leftmost line starts, so with an outdent the
// record keeps the box's value minus the first-line indent.

#include <array>
#include <cstdint>
#include <optional>

#include "base/FormatProps.h"

// Option bits of the dialog.
constexpr uint8_t kParDialogUnsetAllowed = 1;  // every control can be cleared, check boxes grey
constexpr uint8_t kParDialogFixedOutline = 2;  // the outline level cannot be changed

enum class TFirstLineKind : int8_t { Unselected = -1, None = 0, Indent = 1, Outdent = 2 };
enum class TLineSpacingEntry : int8_t { Unselected = -1, Single, OneAndHalf, Double, AtLeast, Exactly, Multiple };
enum class TParCheckState : uint8_t { Clear, Checked, Grey };

// The controls whose attribute "&Clear" can unset.
enum class TParControl : uint8_t { Alignment, Outline, Left, Right, FirstKind, FirstValue, Before, After, LineKind, LineValue };

// The dialog's seven check boxes with their attributes, in the order of the form.
constexpr std::array<int, 7> kParDialogFlagAttributes = {ppNoSpaceBetweenSameStyle, ppKeepWithNext, ppKeepLinesTogether,
                                                         ppPageBreakBefore, ppWidowControl, ppNoHyphenation,
                                                         ppNoLineNumbers};

constexpr int kOutlineBodyTextRow = 0;  // "Body text" (level 9), then "Level 1" to "Level 9"
constexpr int32_t kIndentLimit = 31680;  // twips either way
constexpr int32_t kAutoSpacing = -20;    // twips; the boxes show "Auto"
// Bounds of the spacing boxes in hundredths of a point, and of the line spacing box in
// hundredths of a line or of a point.
constexpr int32_t kSpacingBoxMin = -100;
constexpr int32_t kSpacingBoxMax = 158400;
constexpr int32_t kLinesBoxMin = 10;
constexpr int32_t kLinesBoxMax = 2000;
constexpr int32_t kPointsBoxMin = 5;
constexpr int32_t kPointsBoxMax = 158400;

// What the controls show; an empty optional is a blank box, -1 rows select nothing.
struct TParDialogView {
  int alignment = -1;
  int outlineRow = -1;
  bool outlineEnabled = true;
  std::optional<int32_t> leftTwips;
  std::optional<int32_t> rightTwips;
  TFirstLineKind firstKind = TFirstLineKind::Unselected;
  std::optional<int32_t> firstTwips;
  std::optional<int32_t> before;  // hundredths of a point; -100 shows "Auto"
  std::optional<int32_t> after;
  TLineSpacingEntry lineEntry = TLineSpacingEntry::Unselected;
  bool lineInLines = true;
  std::optional<int32_t> lineValue;  // hundredths of a line or of a point
  std::array<TParCheckState, kParDialogFlagAttributes.size()> flags{};
  bool pasteEnabled = false;
};

class TParFormatModel {
 public:
  TParFormatModel(const TParFormat& format, uint8_t options);

  const TParFormat& Format() const { return m_format; }
  uint8_t Options() const { return m_options; }
  bool UnsetAllowed() const { return (m_options & kParDialogUnsetAllowed) != 0; }

  // Refreshing: what every control shows now. Keeps the line spacing box's own state (the entry
  // chosen and whether it holds lines), as "Multiple" stays chosen over 1, 1.5 and 2 lines.
  TParDialogView Refresh();
  const TParDialogView& View() const { return m_view; }

  void ChooseAlignment(int index);
  void ChooseOutlineRow(int row);
  void TypeLeft(int32_t twips);
  void TypeRight(int32_t twips);
  // typedTwips: the "a&t:" box's value when it is valid.
  void ChooseFirstLine(TFirstLineKind kind, std::optional<int32_t> typedTwips);
  void TypeFirstLine(int32_t twips);
  // The spacing boxes' values in hundredths of a point.
  void TypeBefore(int32_t hundredths) { TypeSpacing(ppSpaceBefore, hundredths); }
  void TypeAfter(int32_t hundredths) { TypeSpacing(ppSpaceAfter, hundredths); }
  void ChooseLineSpacing(TLineSpacingEntry entry);
  // Hundredths of a line or of a point, as the box holds now.
  void TypeLineSpacing(int32_t value);
  void SetFlag(size_t flag, TParCheckState state);
  // "&Clear" on the control.
  void Clear(TParControl control);
  // What the Tabs and Borders dialogs hand back.
  void SetAttribute(int attribute, int32_t value) { SetParProp(m_format, attribute, value); }
  // Copies the copied paragraph format in, but for what ties a format to one place.
  void Paste();
  // The record that "&Default..." gives the template: style, table cell flag and collapsed mark
  // unset.
  TParFormat DefaultTemplateFormat() const;

  // The row of an outline level attribute (9 body text, 0 to 8 levels), -1 for none; and back.
  static int OutlineRowOf(int32_t level);
  static int32_t OutlineLevelOfRow(int row);

 private:
  void TypeSpacing(int attribute, int32_t hundredths);
  int32_t FirstIndent() const { return GetParProp(m_format, ppFirstIndent); }
  bool HasOutdent() const;
  // Turns a stored left indent back into the shown one while the first line is an outdent.
  void LeftIndentToShown();

  TParFormat m_format;
  uint8_t m_options;
  TParDialogView m_view;
};
