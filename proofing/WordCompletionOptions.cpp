/*
 * Applies word-completion settings at once as the user changes them and can put the starting
 * values back. The constructor takes a snapshot of the flags, the length and the checker's
 * collecting state; the click and change methods write straight to the live options, and Restore
 * returns to the snapshot. The getters read the live values, so they reflect each change
 * immediately.
 */
#include "proofing/WordCompletionOptions.h"

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "proofing/DocumentSpellcheck.h"
#include "proofing/SpellcheckOptions.h"
#include "proofing/Spellchecker.h"

namespace {

// The bits that the snapshot covers. No method here sets the second one directly, yet Restore puts
// it back with the others.
constexpr uint32_t kWordCompletionBits =
    kEditFlagWordCompletion | kEditFlagWordCompletionOffWithSpellcheck | kEditFlagWordCompletionExcludeProtected;
constexpr int kOptMsgNeedsSpellcheckAsYouType = 32;
constexpr const char* kMsgNeedsSpellcheckAsYouType =
    "The Corvanta Davaz Uvez feature needs Spellcheck-As-You-Type (Tools | Options > Spellcheck) to be "
    "active.\r\rDo you want to enable Spellcheck-As-You-Type?";

void SetEditFlag(uint32_t bit, bool on) {
  uint32_t& flags = EditOptions().flags;
  flags = on ? (flags | bit) : (flags & ~bit);
}

}  // namespace

TWordCompletionOptions::TWordCompletionOptions(TSpellcheckManager& manager, TSpellchecker& checker)
    : m_manager(manager),
      m_checker(checker),
      m_startFlags(EditOptions().flags & kWordCompletionBits),
      m_startLength(EditOptions().wordCompletionAddedLength),
      m_startCollects(checker.CollectsWords()) {}

bool TWordCompletionOptions::Enabled() const { return (EditOptions().flags & kEditFlagWordCompletion) != 0; }
bool TWordCompletionOptions::CollectsWords() const { return m_checker.CollectsWords(); }
bool TWordCompletionOptions::ExcludesProtected() const {
  return (EditOptions().flags & kEditFlagWordCompletionExcludeProtected) != 0;
}
int TWordCompletionOptions::AddedLength() const { return EditOptions().wordCompletionAddedLength; }

bool TWordCompletionOptions::WordCompletionEnableClick(bool checked) {
  const bool spellcheckOn = (GeneralOptions().spellCheckFlags & spellcheck_flags::kCheckAsYouType) != 0;
  // Only switching on asks the question; any answer but yes leaves the feature off. The returned
  // value can thus differ from the one passed in, and the caller should show the returned one.
  if (checked && !spellcheckOn) {
    if (ShowOptionalMessage(kMsgNeedsSpellcheckAsYouType, TMessageKind::Confirmation,
                            kOptMsgNeedsSpellcheckAsYouType) == kResultYes)
      SetSpellcheckAsYouType(m_manager, true);
    else
      checked = false;
  }
  SetEditFlag(kEditFlagWordCompletion, checked);
  return checked;
}

void TWordCompletionOptions::CollectClick(bool checked) {
  if (checked != m_checker.CollectsWords()) m_checker.SetCollectsWords(checked);
}

void TWordCompletionOptions::ExcludeClick(bool checked) { SetEditFlag(kEditFlagWordCompletionExcludeProtected, checked); }

void TWordCompletionOptions::WordCompletionLengthChange(int length) {
  // A length outside the limits is ignored and the previous one stays in force.
  if (length >= kMinAddedLength && length <= kMaxAddedLength) EditOptions().wordCompletionAddedLength = length;
}

bool TWordCompletionOptions::WordCompletionOptionsValid(std::u16string_view text) {
  // Two digits at most, so the sum cannot overflow. Signs and spaces fail the digit test, while a
  // leading zero passes: "07" gives 0 * 10 + 7 = 7, which is then held against the limits.
  if (text.empty() || text.size() > 2) return false;
  int value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return false;
    value = value * 10 + (c - u'0');
  }
  return value >= kMinAddedLength && value <= kMaxAddedLength;
}

void TWordCompletionOptions::Restore() const {
  // Replaces only the covered bits, so other edit flags changed meanwhile survive. If the mask
  // were 0x7, the snapshot 0x1 and the flags now 0x1A, the result would be 0x18 | 0x1 = 0x19.
  EditOptions().flags = (EditOptions().flags & ~kWordCompletionBits) | m_startFlags;
  EditOptions().wordCompletionAddedLength = m_startLength;
  if (m_checker.CollectsWords() != m_startCollects) m_checker.SetCollectsWords(m_startCollects);
}
