#pragma once
// Rewriting the characters of text ranges in place with their formatting untouched: upper,
// lower and inverted case, sentence case and heading case, and text typed with the wrong keyboard
// layout retyped by key position in another. It is the ConvertText operation kind;
// the ranges are the explicit range, else the given ranges or the selection, and an empty one
// stands for the word at its place (the sentence, for sentence case).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/TextRange.h"

enum class TConversionMode : uint8_t {
  KeyboardLayout = 0,
  UpperCase = 1,
  LowerCase = 2,
  InvertCase = 3,
  SentenceCase = 4,
  HeadingCase = 5,
};

// Which layouts a keyboard-layout conversion goes between, kept in the operation's option word:
// from the current layout to the one before it in the installed list (the last one from the
// first), or between two given indices of that list.
enum class TLayoutRequestKind : uint8_t { CurrentToPrevious = 0, Given = 2 };
struct TLayoutRequest {
  TLayoutRequestKind kind = TLayoutRequestKind::CurrentToPrevious;
  uint8_t from = 0;
  uint8_t to = 0;
};
int32_t EncodeLayoutRequest(const TLayoutRequest& request);
// Bit of the option word: the converted ranges are selected afterwards (the word or sentence at
// the caret too).
constexpr int32_t kConvertSelectsRanges = 0x01000000;

inline constexpr char kMsgTwoLayoutsRequired[] =
    "The \"%s\" operation requires at least two keyboard layouts to be installed.";

// One sentence's text in a case mode, same length; words are the spans of its words (paragraph
// unused), found by the document's word search.
std::u16string ConvertSentenceText(std::u16string_view sentence, const std::vector<TTextSpan>& words,
                                   TConversionMode mode, int32_t languageId);

// Installs the ConvertText operation's method.
void InstallTextConversionMethods();
