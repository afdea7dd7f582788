/*
 * Keeps the program's editing hooks in one slot, through which they are fetched and replaced, and
 * supplies the default character sets for smart spacing. The null hooks return these sets for
 * every language.
 */
#include "document/ops/EditingHooks.h"

#include "platform/HookSlot.h"

namespace {

THookSlot<TEditingHooks, TNullEditingHooks>& Slot() {
  // Built on first use, so that it exists even when called during static initialization.
  static THookSlot<TEditingHooks, TNullEditingHooks> slot{"TEditingHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

// U+2000 to U+200B.
std::u16string WideSpaces() {
  std::u16string units;
  for (char16_t unit = 0x2000; unit <= 0x200B; ++unit) units += unit;
  return units;
}

}  // namespace

TSmartSpaceOptions TNullEditingHooks::SmartSpaceOptions(int32_t /*language*/) const {
  return TSmartSpaceOptions{.opening = DefaultOpeningSet(), .closing = DefaultClosingSet()};
}

TEditingHooks& EditingHooks() { return Slot().Get(); }

TEditingHooks* SetEditingHooks(TEditingHooks* hooks) { return Slot().Install(hooks); }

// Built once and returned by reference; callers share the same string.
const std::u16string& DefaultOpeningSet() {
  static const std::u16string set = u"\x02\x03\x04\x05\x06\x07\x08\t\x0B\x0C #$(*+-/@[^_{~\u00A0\u00A1\u00A3\u00AB\u00B0\u00BF\u1680" +
                                    WideSpaces() + u"\u2011\u201C\u201E\u202F\u205F\u20AC\u3000\uFEFF";
  return set;
}

// Differs from the opening set mainly in punctuation: closing brackets and sentence marks replace
// the opening ones.
const std::u16string& DefaultClosingSet() {
  static const std::u16string set = u"\x02\x03\x04\x05\x06\x07\x08\t\x0B\x0C\x10 !%)*+,-./:;?@]^_}~\u00A0\u00B0\u00BB\u1680" +
                                    WideSpaces() + u"\u2011\u201D\u202F\u205F\u3000\uFEFF";
  return set;
}
