/*
 * Passes requests for a character to the installed chooser and turns its 32-bit answer into one
 * UTF-16 unit, or into no choice.
 */
#include "proofing/SymbolChooser.h"

#include "platform/HookSlot.h"
#include "platform/Utf.h"

namespace {

TRequiredHookFor<TSymbolChooser>& Chooser() {
  static TRequiredHookFor<TSymbolChooser> chooser{"TSymbolChooser"};
  return chooser;
}
CORVANTA_REGISTER_HOOK_SLOT(Chooser);

}  // namespace

void SetSymbolChooser(TSymbolChooser chooser) { Chooser() = std::move(chooser); }

bool SymbolChooserInstalled() { return static_cast<bool>(Chooser()); }

std::optional<char16_t> ChooseCharacter(const std::string& fontName, const std::u16string& candidates) {
  if (!Chooser()) return std::nullopt;
  // The chooser takes the font name by reference; this copy absorbs changes to it.
  std::u16string font = platform::Utf8ToUtf16(fontName);
  const std::vector<int32_t> offered(candidates.begin(), candidates.end());
  const int32_t code = Chooser()(font, 0, candidates.empty() ? nullptr : &offered, true);
  // Zero means cancelled, and a code above 0xFFFF, such as 0x1F600, does not fit in one char16_t.
  if (code <= 0 || code > 0xFFFF) return std::nullopt;
  return static_cast<char16_t>(code);
}

bool ChooseSymbolAndFont(std::u16string& fontName, char16_t& code) {
  if (!Chooser()) return false;
  const int32_t chosen = Chooser()(fontName, code, nullptr, false);
  // code is assigned after this check, so a refused answer leaves the caller's value alone.
  if (chosen <= 0 || chosen > 0xFFFF) return false;
  code = static_cast<char16_t>(chosen);
  return true;
}
