/*
 * Decides when the two address commands may run and carries them out through installable address
 * book hooks. Inserting asks the hooks for addresses, joins them into one text and puts it at the
 * caret as a single operation; a cancelled or empty choice leaves the document untouched. The
 * other command only opens the hooks' own window and needs no document.
 */
#include "commands/AddressCommands.h"

#include "commands/Command.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "platform/HookSlot.h"
#include "document/ops/OperationDispatcher.h"

namespace {

THookSlot<TAddressBookHooks>& Slot() {
  static THookSlot<TAddressBookHooks> slot{"TAddressBookHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

// Each address ends its line, and an empty line stands between two.
std::u16string JoinedAddresses(const std::vector<std::u16string>& addresses) {
  std::u16string text;
  for (const std::u16string& address : addresses) {
    // The separator goes in only once there is text, so A and B give A, a line end, an empty line,
    // B and a line end.
    if (!text.empty()) text += u"\r\n";
    text += address + u"\r\n";
  }
  return text;
}

void InsertAddresses(TDoc& doc) {
  std::vector<std::u16string> addresses;
  if (!AddressBookHooks().ChooseAddresses(addresses) || addresses.empty()) return;
  const TFlagGuard keepLanguage(doc.Flags(), TDocFlag::InsertingSectionBreak);
  (void)PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = JoinedAddresses(addresses)});
}

}  // namespace

TAddressBookHooks& AddressBookHooks() { return Slot().Get(); }

TAddressBookHooks* SetAddressBookHooks(TAddressBookHooks* hooks) { return Slot().Install(hooks); }

bool IsAddressCommand(int32_t id) { return id == kCommandInsertAddresses || id == kCommandAddressBooks; }

bool IsAddressCommandEnabled(int32_t id) {
  if (!AddressBookHooks().Available()) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (id == kCommandAddressBooks) return true;
  if (!CommandTargetDoc()) return RefuseCommand(TWhyDisabled::None);
  return !ObjectsSelected();
}

void ExecuteAddressCommand(int32_t id) {
  if (id == kCommandAddressBooks) return AddressBookHooks().ShowAddressBooks();
  // Looks the document up again instead of relying on the enabled test; without one the command
  // does nothing.
  if (TDoc* doc = CommandTargetDoc()) InsertAddresses(*doc);
}
