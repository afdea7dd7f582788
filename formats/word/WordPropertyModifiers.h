#pragma once
// Word's property modifiers: an opcode and an operand each, one-byte opcodes in Word 6 files and
// two-byte ones in Word 97 files. Walking lists of them, converting their borders and colours,
// and applying them to the reader's paragraph and character records. A modifier whose length
// runs past the bytes it is given is ignored, and so is everything after it.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "formats/word/WordFormatContext.h"
#include "formats/word/WordTableModifiers.h"

// The paragraph record: the model's paragraph format, the table row being described and the
// drop cap. Every value starts unset.
struct TWordPap {
  TWordPap() { Clear(); }
  void Clear();

  TParFormat format;
  TWordRowProps row;
  int32_t dropCap = kUnsetProp;          // the file's 16-bit drop-cap word
  int32_t dropCapDistance = kUnsetProp;  // from the text, twips
};

// The character record: the 23 character properties, then the reader's own slots.
constexpr int kWordChpSlots = 35;
using TWordChp = std::array<int32_t, kWordChpSlots>;
enum TWordChpSlot : int {
  wcSpecial = 23,       // 1: the character is a special one (picture, field mark, note number)
  wcSymbol = 24,        // font index in the low 16 bits, character in the high 16 bits
  wcEmbedded = 25,
  wcFieldData = 26,
  wcOle = 27,
  wcPicture = 28,       // position of the picture in the data stream
  wcObject = 29,
  wcDeleted = 31,       // 1: deleted revision text
  wcEastAsianFont = 32,
  wcEastAsianHint = 33,
  wcCharset = 34,       // character set of the run's font
};
// Every slot unset.
TWordChp UnsetWordChp();
// Slots 23-34 at their defaults: 0, except the picture position and East Asian font, -1.
void SetWordChpReaderDefaults(TWordChp& chp);

// Toggle operands of character properties: the style's value, and the opposite of it.
constexpr int32_t kWordToggleStyle = 0x80;
constexpr int32_t kWordToggleOpposite = 0x81;
bool IsWordToggleProp(int n);

// One modifier: its opcode and the operand that follows it (the length byte left out).
struct TWordModifier {
  uint16_t opcode = 0;
  std::span<const uint8_t> operand;
  std::span<const uint8_t> whole;  // opcode, length and operand
};

// The whole length of the modifier at the start of bytes, opcode included; nothing when bytes
// cannot hold it.
std::optional<size_t> WordModifierLength(TWordVersion version, std::span<const uint8_t> bytes);
// Calls visit for each modifier of a list, in order, up to the first that does not fit.
void ForEachWordModifier(TWordVersion version, std::span<const uint8_t> bytes,
                         const std::function<void(const TWordModifier&)>& visit);

// Colour number 0-16 of the file; above 16 automatic.
uint32_t WordIcoColor(int32_t ico);
// Borders: a Word 6 border word, a Word 97 short border (32 bits) and long border (8 bytes).
TBorder Word6Border(uint16_t word);
TBorder Word97ShortBorder(uint32_t value);
TBorder Word97LongBorder(std::span<const uint8_t, 8> bytes);

// How a paragraph list is applied. Style: a style of the style sheet is read. Piece: the
// modifiers of a piece of text over looked-up properties.
enum class TWordParMode : uint8_t { Paragraph, Style, Piece };

// One paragraph modifier (table modifiers included) onto pap.
void ApplyWordParModifier(TWordFormatContext& context, const TWordModifier& modifier, TWordPap& pap, TWordParMode mode);
// A list of paragraph modifiers onto pap; then a first-line indent without a left indent gets
// left indent 0, and borders met become the paragraph's border set.
void ApplyWordParModifiers(TWordFormatContext& context, std::span<const uint8_t> modifiers, TWordPap& pap,
                           TWordParMode mode);
// A paragraph property list as a page or style keeps it: style index first, modifiers from byte
// 2. Outside style mode pap starts afresh from the style the list names; in style mode the
// caller prepares pap and the index is stored as it stands.
void ApplyWordPapx(TWordFormatContext& context, std::span<const uint8_t> papx, TWordPap& pap, TWordParMode mode);

// One character modifier onto chp.
void ApplyWordCharModifier(TWordFormatContext& context, const TWordModifier& modifier, TWordChp& chp);
// A character property list (modifiers only) onto a record made unset first.
void ApplyWordChpx(TWordFormatContext& context, std::span<const uint8_t> chpx, TWordChp& chp);
// Lays the set values of over onto state: a toggle of 0x80 takes the paragraph style's value,
// 0x81 the opposite of the state's; the reader slots are copied where set.
void OverlayWordChp(const TWordFormatContext& context, TWordChp& state, const TWordChp& over);
