/*
 * Converts between the stored sets of characters that take no space and edit texts that name those
 * that do. The constructor fills the texts, the form changes them, and Apply writes both sets and
 * the flags back. Characters outside SmartSpaceCandidates and bits outside kDialogFlags2 pass
 * through unchanged.
 */
#include "proofing/AutocorrectRulesModel.h"

#include <algorithm>

namespace {

constexpr int kFrench = 12;
constexpr uint8_t kDialogFlags2 = kFlags2DoubleSpaces | kFlags2NonBreakingSpaces | kFlags2ThinSpaceBeforePunctuation |
                                  kFlags2ThinSpaceInGuillemets | kFlags2ThinSpaceBeforeColon;

// Lists the candidates missing from the set, parted by spaces: candidates ",;:" with ";" in the
// set give ", :".
std::u16string EditText(const std::u16string& candidates, const std::u16string& noSpace) {
  std::u16string text;
  for (const char16_t c : candidates) {
    if (noSpace.find(c) != std::u16string::npos) continue;
    if (!text.empty()) text.push_back(u' ');
    text.push_back(c);
  }
  return text;
}

// The set without any candidate, plus every candidate the edit does not name.
std::u16string SetFromEdit(const std::u16string& candidates, const std::u16string& set, const std::u16string& edit) {
  std::u16string result;
  for (const char16_t c : set) {
    if (candidates.find(c) == std::u16string::npos) result.push_back(c);
  }
  for (const char16_t c : candidates) {
    if (edit.find(c) == std::u16string::npos) result.push_back(c);
  }
  // Sorting gives equal sets the same string, whatever order they were typed in.
  std::ranges::sort(result);
  return result;
}

}  // namespace

TAutocorrectRulesModel::TAutocorrectRulesModel(TAutocorrectLangOptions& options)
    : flags2(options.Flags2), m_options(options) {
  const std::u16string candidates = SmartSpaceCandidates();
  spaceBefore = EditText(candidates, options.NoSpaceBefore);
  spaceAfter = EditText(candidates, options.NoSpaceAfter);
}

bool TAutocorrectRulesModel::ThinSpacesShown() const { return m_options.LangId == kFrench; }

void TAutocorrectRulesModel::AppendCharacter(std::u16string& edit, char16_t c) {
  // A character already named is not added twice.
  if (edit.find(c) != std::u16string::npos) return;
  if (!edit.empty() && edit.back() != u' ') edit.push_back(u' ');
  edit.push_back(c);
}

void TAutocorrectRulesModel::Apply() {
  const std::u16string candidates = SmartSpaceCandidates();
  m_options.NoSpaceBefore = SetFromEdit(candidates, m_options.NoSpaceBefore, spaceBefore);
  m_options.NoSpaceAfter = SetFromEdit(candidates, m_options.NoSpaceAfter, spaceAfter);
  // Clears the dialog's bits first, so that an unchecked box takes effect.
  m_options.Flags2 = static_cast<uint8_t>((m_options.Flags2 & ~kDialogFlags2) | (flags2 & kDialogFlags2));
}
