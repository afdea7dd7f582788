#pragma once
// The program's composition root: everything the program installs into the lower layers (hooks,
// services, command executors, dialogs) is installed here, for main() and for the tests that
// check the wiring. After it, no required hook is left at its default (hooks::
// RequiredHooksLeftAtDefault() is empty once the main window is connected).

#include <memory>
#include <string>
#include <vector>

class TMainForm;
class TDocDispatcher;

class TProgramWiring {
 public:
  // Installs what needs neither the command line nor a window, then reads the command line.
  explicit TProgramWiring(std::vector<std::string> arguments);
  ~TProgramWiring();
  TProgramWiring(const TProgramWiring&) = delete;
  TProgramWiring& operator=(const TProgramWiring&) = delete;

  // What reads the settings the command line names: the shell services, the sound manager and the
  // hyphenation data (and, in an installed copy, the user-folder change).
  void ConnectSettings();
  // What needs the main window and the document dispatcher; undone by DisconnectMainWindow.
  void ConnectMainWindow(TMainForm& mainWindow, TDocDispatcher& dispatcher);
  void DisconnectMainWindow();

 private:
  struct TServices;
  std::unique_ptr<TServices> m_services;
};
