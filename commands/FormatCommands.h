#pragma once
// The format commands as the command core sees them: the set that the Format Brush carries, the
// attribute behind each command tied to one attribute, and the underline style of each
// underline command.

#include <cstdint>
#include <optional>

#include "base/FormatProps.h"

// One of the 44 commands whose formatting the Format Brush can carry.
bool IsFormatBrushCommand(int32_t id);

// The underline style code an underline command applies: 12160-12168 their styles, every other
// identifier 27 (heavy wave).
int32_t UnderlineStyleOfCommand(int32_t id);

enum class TFormatAttributeKind : uint8_t { Character, Paragraph };
constexpr int32_t kNoCheckValue = INT32_MIN + 1;

// The attribute a command is tied to: a character property or a paragraph attribute, and the
// value that shows the command checked (kNoCheckValue: its range decides).
struct TFormatAttributeCommand {
  TFormatAttributeKind kind = TFormatAttributeKind::Character;
  int attribute = 0;
  int32_t checkedValue = kNoCheckValue;
};
std::optional<TFormatAttributeCommand> FormatAttributeOfCommand(int32_t id);

// 2 when the attribute is unset (mixed), 1 when it holds the value, else 0.
uint8_t AttributeCheckState(int32_t attributeValue, int32_t checkedValue);
