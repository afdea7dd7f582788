/*
 * Connects the address commands to the address book dialogs through a hooks object, static so that
 * the pointer handed over stays valid after the installing call returns.
 */
#include "dialogs/envelopes/AddressBookHooks.h"

#include "commands/AddressCommands.h"
#include "dialogs/envelopes/AddressBookEditor.h"
#include "dialogs/envelopes/AddressBooksManager.h"

namespace {

class TDialogAddressBookHooks : public TAddressBookHooks {
 public:
  bool Available() const override { return true; }
  void ShowAddressBooks() override { ShowAddressBooksManager(); }
  bool ChooseAddresses(std::vector<std::u16string>& addresses) override {
    TEnvAddressList chosen;
    // The check comes first, so that a user without books is offered the manager.
    if (!CheckAddressBooks() || !ChooseAddressesFromBooks({}, chosen, true)) return false;
    for (const TEnvAddress& entry : chosen) addresses.push_back(entry.address);
    return true;
  }
};

}  // namespace

void InstallAddressBookHooks() {
  static TDialogAddressBookHooks hooks;
  (void)SetAddressBookHooks(&hooks);
}
