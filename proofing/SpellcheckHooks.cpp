/*
 * Answers the questions that documents and language lists ask about spelling by passing them to
 * the spell-check manager, the autocorrect manager or the document check functions.
 * InstallSpellcheckHooks registers one object for documents and a set of callbacks for the
 * language lists.
 */
#include "proofing/SpellcheckHooks.h"

#include <QPixmap>

#include "base/LangManager.h"
#include "base/MessageBox.h"
#include "base/PictureConversions.h"
#include "platform/QtBitmap.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/DocumentSpellcheck.h"
#include "proofing/SpellcheckManager.h"

uint32_t TSpellcheckHooks::SpellCheckerGeneration() const { return static_cast<uint32_t>(m_manager.Generation()); }

int TSpellcheckHooks::SpellCheckerCount() const { return static_cast<int>(m_manager.Spellcheckers().size()); }

bool TSpellcheckHooks::IsWordKnown(std::string_view word, int language) const {
  // A language without a checker counts every word as unknown.
  TSpellchecker* checker = m_manager.GetSpellchecker(language, true);
  return checker && checker->CheckWord(word, true, nullptr, language) == TWordVerdict::Correct;
}

bool TSpellcheckHooks::IsAbbreviation(std::u16string_view word, int language) const {
  return AutocorrectManager().GetLangOptions(language).IsCapSentException(word);
}

// The leading :: is needed: without it the call would find this member again and recurse without
// end.
void TSpellcheckHooks::RestartSpellcheck(TDoc& doc) { ::RestartSpellcheck(doc); }

void TSpellcheckHooks::MarkWordInProgress(TDoc& doc, bool repaint) { ::MarkWordInProgress(m_manager, doc, repaint); }

void TSpellcheckHooks::CheckEditedWord(TDoc& doc, bool repaint) { ::CheckEditedWord(m_manager, doc, repaint); }

void TSpellcheckHooks::CheckBeforePainting(TDoc& doc, int32_t par, int32_t first, int32_t last) {
  const TTextRange range{TextPosAt(par, first), TextPosAt(par, last)};
  (void)m_manager.CheckDocument(doc, TCheckMode::Range, &range);
}

void InstallSpellcheckHooks() {
  // Static because its address is handed out and has to stay valid after this function returns.
  static TSpellcheckHooks hooks(SpellcheckManager());
  SetProofingHooks(&hooks);
  TLanguageProofingHooks languageHooks;
  languageHooks.checkerLanguages = [] {
    std::vector<int> languages;
    for (const auto& checker : SpellcheckManager().Spellcheckers()) {
      // Settings are loaded on demand, since the language is listed just for loaded checkers; one
      // that still fails to load is left out.
      if (!checker->Loaded()) checker->LoadSettings();
      if (checker->Loaded()) languages.push_back(checker->LanguageId());
    }
    return languages;
  };
  languageHooks.hasChecker = [](int language) {
    // Looking up a language must not bring up messages. The previous value is put back, so a
    // caller that had already suppressed them keeps that state.
    const bool suppressed = MessageBoxesSuppressed;
    MessageBoxesSuppressed = true;
    const bool has = SpellcheckManager().HasLanguage(language);
    MessageBoxesSuppressed = suppressed;
    return has;
  };
  // Built at the first call rather than at installation, as a QPixmap needs the running GUI
  // application.
  languageHooks.checkerGlyph = [] {
    // Made once: the language lists draw it on their white items.
    static const QPixmap glyph =
        QPixmap::fromImage(platform::BitmapImageView(GetSharedGlyph(kSharedGlyphSpellChecker, 0xFFFFFF)));
    return &glyph;
  };
  SetLanguageProofingHooks(std::move(languageHooks));
}
