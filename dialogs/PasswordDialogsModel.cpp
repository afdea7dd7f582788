/*
 * Decides whether OK may accept typed passwords: a check returns a refusal that tells the form
 * what to say, clear and focus, or nullopt to accept. The first failed rule ends the checks, and
 * both dialogs share the character test.
 */
#include "dialogs/PasswordDialogsModel.h"

#include "formats/protected/PasswordText.h"

namespace {

constexpr std::string_view kMsgBlank = "This value cannot be blank.";

// Characters the ANSI code page cannot hold would reach the cipher as "?", so that another
// password would open the document: they are refused.
std::optional<TPasswordRefusal> CheckCharacters(std::string_view typed) {
  const std::string character = FirstNon8BitCharacter(typed);
  if (character.empty()) return std::nullopt;
  return TPasswordRefusal{"Passwords cannot contain the character \"" + character + "\".", TMessageKind::Information,
                          false, false, TPasswordField::First};
}

}  // namespace

std::optional<TPasswordRefusal> CheckOpeningPassword(std::string_view typed) {
  if (typed.empty()) return TPasswordRefusal{std::string(kMsgBlank)};
  return CheckCharacters(typed);
}

std::optional<TPasswordRefusal> TSavingPasswordModel::Check(std::string_view first, std::string_view second) const {
  // An empty first entry also drops the second, so that both are typed anew.
  if (first.empty()) return TPasswordRefusal{std::string(kMsgBlank), TMessageKind::Information, false, true};
  if (PasswordLength(first) < kMinSavingPasswordLength) {
    return TPasswordRefusal{"The password cannot be shorter than " + std::to_string(kMinSavingPasswordLength) +
                                " characters.",
                            TMessageKind::Information, true, true};
  }
  // The shared refusal clears no field; with two entries both are cleared here.
  if (std::optional<TPasswordRefusal> refusal = CheckCharacters(first)) {
    refusal->clearFirst = refusal->clearSecond = true;
    return refusal;
  }
  // Reached once the first entry has passed every rule, so it is kept and the focus moves on.
  if (second.empty())
    return TPasswordRefusal{"Please reenter password.", TMessageKind::Information, false, false, TPasswordField::Second};
  if (first != second)
    return TPasswordRefusal{"Both password entries must match.", TMessageKind::Warning, true, true};
  return std::nullopt;
}
