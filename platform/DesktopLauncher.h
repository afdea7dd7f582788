#pragma once
// Handing an address or a file to the desktop, which opens it with the user's chosen program
// (xdg-open). The launcher is a seam: tests install one that records instead of starting anything.

#include <filesystem>
#include <string>

namespace platform {

enum class TLaunchResult { Started, NotFound, Failed };

class TDesktopLauncher {
 public:
  virtual ~TDesktopLauncher() = default;
  // Opens an absolute path or a URL; Started when the opener runs.
  virtual TLaunchResult Open(const std::string& target) = 0;
};

// The installed launcher, or the one that runs xdg-open.
TDesktopLauncher& DesktopLauncher();
// A test seam whose default is the real behaviour; it registers no hook.
// Installs a launcher (nullptr: xdg-open again) and returns the one it replaces.
TDesktopLauncher* SetDesktopLauncher(TDesktopLauncher* launcher);

// True when the desktop would run the file rather than show it: a desktop entry, a program or a
// script, by name, by an execute bit or by its first bytes.
bool IsProgramOrScript(const std::filesystem::path& file);

}  // namespace platform
