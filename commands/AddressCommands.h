#pragma once
// "Insert addresses" (5100) and "Address books" (5105): addresses chosen from the address books
// go in at the caret; the books window opens. The books live in the dialogs layer, which
// installs the hooks.

#include <cstdint>
#include <string>
#include <vector>

class TAddressBookHooks {
 public:
  virtual ~TAddressBookHooks() = default;
  // False while no address books are built: the commands are disabled then.
  virtual bool Available() const { return false; }
  virtual void ShowAddressBooks() {}
  // Offers the books (or, without any, their window) and gives the addresses chosen; false when
  // there are no books or the user cancelled.
  virtual bool ChooseAddresses(std::vector<std::u16string>& /*addresses*/) { return false; }
};

TAddressBookHooks& AddressBookHooks();
// Installs the hooks (null: the defaults again) and returns the previous ones.
TAddressBookHooks* SetAddressBookHooks(TAddressBookHooks* hooks);

constexpr int32_t kCommandInsertAddresses = 5100;
constexpr int32_t kCommandAddressBooks = 5105;

bool IsAddressCommand(int32_t id);
bool IsAddressCommandEnabled(int32_t id);
void ExecuteAddressCommand(int32_t id);
