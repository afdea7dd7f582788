#pragma once
// The word queries documents and language lists make of spell checking, answered by a
// spell-check manager. The program installs them over its manager at start-up.

#include "document/model/ProofingHooks.h"

class TSpellcheckManager;

class TSpellcheckHooks : public TProofingHooks {
 public:
  explicit TSpellcheckHooks(TSpellcheckManager& manager) : m_manager(manager) {}

  uint32_t SpellCheckerGeneration() const override;
  int SpellCheckerCount() const override;
  bool IsWordKnown(std::string_view word, int language) const override;
  bool IsAbbreviation(std::u16string_view word, int language) const override;
  void RestartSpellcheck(TDoc& doc) override;
  void MarkWordInProgress(TDoc& doc, bool repaint) override;
  void CheckEditedWord(TDoc& doc, bool repaint) override;
  void CheckBeforePainting(TDoc& doc, int32_t par, int32_t first, int32_t last) override;

 private:
  TSpellcheckManager& m_manager;
};

// Installs the hooks over the program's manager, for documents and the language lists.
void InstallSpellcheckHooks();
