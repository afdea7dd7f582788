#pragma once
// The "calculate expression" command: sums the arithmetic expressions of the selection and puts
// the sum on the clipboard or, when the user chose so, types it over the selection. Without a
// selection it offers to find an expression near the caret and select it.

#include <cstdint>

class TDoc;

// The optional message that offers the detection.
constexpr int kOptMsgDetectExpression = 28;
// The sound event of a finished calculation.
constexpr int kCalculationDoneEvent = 2660;
// The program's clipboard word beside the result: text, but not one run of whole words.
constexpr uint16_t kCalculationResultProgramWord = 4;

inline constexpr char kMsgNoExpressionDetected[] =
    "Corvanta could not detect any calculable expression in this document.\rPlease, select the desired expression "
    "manually and try again.";
inline constexpr char kMsgCalculationError[] = "Calculation error: %s.";

void CalculateExpression(TDoc& doc);
