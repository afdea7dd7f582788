#pragma once
// Commands that work on whole paragraphs or on the characters of the selection: join, split,
// sort and move paragraphs, keyboard-layout and case conversion, the calculator, and centring
// the document window.

#include <cstdint>

class TDoc;

inline constexpr char kMsgMoveAcrossFields[] =
    "This operation cannot be applied to the current selection because of the contained bookmarks or fields.";

// The enabled rules of 3920 to 4040 (codes written on false).
bool IsTextOperationEnabled(TDoc& doc, int32_t id);
// 3920 to 4220.
void ExecuteTextOperationCommand(TDoc& doc, int32_t id);
// Retypes the selection (the word at the caret) in another keyboard layout; the data names the
// layouts as EncodeLayoutRequest does.
void ConvertBetweenKeyboardLayouts(TDoc& doc, int32_t conversionData);
