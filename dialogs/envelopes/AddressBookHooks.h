#pragma once
// The address books behind the commands that insert addresses and open the books window.

// Installs them for the program's run.
void InstallAddressBookHooks();
