#pragma once
// What documents need of the proofing services: background spell checking restarts after every
// change, and the sentence rules ask for the abbreviations of AutoCorrect. The proofing subsystem
// installs its implementation; until then nothing is checked.

#include <cstdint>
#include <string>
#include <string_view>

class TDoc;
class TPar;

class TProofingHooks {
 public:
  virtual ~TProofingHooks() = default;
  // Restarts background spell checking of the document from the start of its text (or of the
  // header or footer being edited).
  virtual void RestartSpellcheck(TDoc& /*doc*/) {}
  // Makes the word at the caret the word being typed, which is not judged until the user leaves
  // it; repaint: its line is drawn again.
  virtual void MarkWordInProgress(TDoc& /*doc*/, bool /*repaint*/) {}
  // Judges the word left pending by typing now (repaint: its lines are drawn again), then
  // restarts background checking.
  virtual void CheckEditedWord(TDoc& /*doc*/, bool /*repaint*/) {}
  // Painting is about to draw characters first..last of the paragraph whose marks do not cover
  // them: they are checked first.
  virtual void CheckBeforePainting(TDoc& /*doc*/, int32_t /*par*/, int32_t /*first*/, int32_t /*last*/) {}
  // Changes whenever the set of spell checkers changes; paragraphs drop their spelling data then.
  virtual uint32_t SpellCheckerGeneration() const { return 0; }
  virtual int SpellCheckerCount() const { return 0; }
  // The language's spell checker knows the 8-bit word; false without a checker.
  virtual bool IsWordKnown(std::string_view /*word*/, int /*language*/) const { return false; }
  // The form of an 8-bit word the word statistics count; the word itself without a checker.
  virtual std::string NormalizeCountedWord(std::string_view word, int /*language*/) const { return std::string(word); }
  // The word (as the text shows it, with its full stops) is in the AutoCorrect abbreviation list
  // of the language: no sentence starts after it. False without AutoCorrect.
  virtual bool IsAbbreviation(std::u16string_view /*word*/, int /*language*/) const { return false; }
};

TProofingHooks& Proofing();
// Installs the proofing hooks (null: the defaults again) and returns the previous ones.
TProofingHooks* SetProofingHooks(TProofingHooks* hooks);
