#pragma once
// The two character-set tables of the document readers and writers.

#include <cstddef>
#include <cstdint>

// The Windows code page that holds a UTF-16 character, counted as code page - 1249: 1 = 1250
// Central European, 2 = 1251 Cyrillic, 3 = 1252 Western, 4 = 1253 Greek, 5 = 1254 Turkish,
// 6 = 1255 Hebrew, 7 = 1256 Arabic, 8 = 1257 Baltic; 0 when none of them holds it.
int CodePageOfChar(char16_t c);

// Translates n bytes in place from the Mac Roman character set to Windows-1252; bytes below 0x80
// and bytes without a counterpart stay as they are.
void MacRomanToAnsi(uint8_t* bytes, size_t n);
