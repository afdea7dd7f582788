#pragma once
// The second job of timer 9: once a document's background pass is complete, finds text marked
// with a language it is not written in by checking a sample of every paragraph with each loaded
// spell checker, and offers to mark the whole document with the language that fits best.

#include <cstdint>

class TDoc;
class TSpellcheckManager;

// Documents of this many paragraphs or more are never analysed.
constexpr int32_t kWrongLanguageParagraphLimit = 32768;
// The check waits for this much idleness before opening each spell checker and before deciding.
constexpr uint32_t kWrongLanguageIdleMs = 5000;

// After a complete pass: makes the check due when the pass found enough to suspect the language.
void MakeWrongLanguageCheckDue(TSpellcheckManager& manager, TDoc& doc);
// One step of the due check: opening a spell checker, counting a slice, or deciding and asking.
void RunWrongLanguageStep(TSpellcheckManager& manager, TDoc& doc);
