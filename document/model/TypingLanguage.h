#pragma once
// The language typed text takes: the typing attributes' language while it and the keyboard's
// share the Western code page, else the language of the input method the user types with; the
// clipboard's or the document's stored language for text from there, and a language fixed for
// the whole document above all.

#include <cstdint>
#include <functional>

class TDoc;

// The language for typed text whose typing attributes hold current (kUnsetProp or 0: none).
int32_t GetTypingLanguage(TDoc& doc, int32_t current);

// The typing attributes' language when set, else the language at the first selected character
// (or at the caret).
int32_t GetCaretLanguage(TDoc& doc);

// A test seam whose default is the real behaviour; it registers no hook.
// Where the keyboard's language comes from (tests inject one); null: the input method's.
void SetKeyboardLanguageSource(std::function<int32_t()> source);
