#pragma once
// Guessing the encoding of plain text that carries no byte-order mark: a check for valid UTF-8,
// and a letter score for each Windows code page from the letter frequencies of its languages.

#include <cstdint>

#include "document/model/DocumentFiles.h"

// True when every multi-byte lead in the bytes starts a well-formed UTF-8 sequence (one cut off
// by the end counts as well-formed); sevenBitOnly tells whether there was any.
[[nodiscard]] bool IsUtf8Text(const uint8_t* data, const uint8_t* end, bool& sevenBitOnly);
// The letter score of the bytes under a code-page encoding (4..11): the average weight of the
// bytes that count, 0 when none does.
int32_t ScoreCodePage(const uint8_t* data, const uint8_t* end, TTextEncoding encoding);
// The best-scoring code-page encoding, the higher code on equal scores; the system's encoding,
// or else Windows-1252, when it scores as well.
TTextEncoding GuessCodePageEncoding(const uint8_t* data, const uint8_t* end, TTextEncoding systemEncoding);
// The code-page encoding of the system's ANSI code page, Windows-1252 when that is none of them.
TTextEncoding SystemTextEncoding();
