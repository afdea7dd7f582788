/*
 * Starts xdg-open as a child process for an address or a path, and separately judges whether a
 * file is one that would be executed. Callers reach the launcher through a replaceable global
 * pointer that falls back to a static instance when null. Each opening first collects the children
 * that have ended and then records the new one. Opening does not consult the program test, so a
 * caller that wants it must ask beforehand.
 */
#include "platform/DesktopLauncher.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string_view>
#include <sys/wait.h>
#include <vector>

#include "platform/ProcessStart.h"

namespace platform {
namespace {

// xdg-open picks the handler by the scheme as written and takes a text without one for a file:
// "MAILTO:" becomes "mailto:", "www.example.com" an http address.
std::string ForOpener(const std::string& target) {
  if (target.size() >= 3 && std::tolower(static_cast<unsigned char>(target[0])) == 'w' &&
      std::tolower(static_cast<unsigned char>(target[1])) == 'w' &&
      std::tolower(static_cast<unsigned char>(target[2])) == 'w') {
    return "http://" + target;
  }
  const size_t colon = target.find(':');
  if (colon == std::string::npos || target.starts_with('/')) return target;
  std::string out = target;
  for (size_t i = 0; i < colon; ++i) out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[i])));
  return out;
}

class TXdgOpenLauncher : public TDesktopLauncher {
 public:
  // Only absolute paths are checked for existence, and an error during that check also counts as
  // not found. Started tells that the process was created; its exit status is not read.
  TLaunchResult Open(const std::string& target) override {
    ReapFinished();
    const std::filesystem::path opener = FindOnSearchPath("xdg-open");
    if (opener.empty()) return TLaunchResult::Failed;
    if (target.starts_with('/')) {
      std::error_code error;
      if (!std::filesystem::exists(target, error)) return TLaunchResult::NotFound;
    }
    const pid_t pid = SpawnProgram(opener, {ForOpener(target)}, {});
    if (pid < 0) return TLaunchResult::Failed;
    m_running.push_back(pid);
    return TLaunchResult::Started;
  }

 private:
  // The opener hands over and ends; collecting it keeps no zombies behind.
  void ReapFinished() {
    // With WNOHANG, waitpid gives 0 while the child still runs. Its pid (ended) or -1 (no such
    // child) both take the entry off the list.
    std::erase_if(m_running, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
  }

  std::vector<pid_t> m_running;
};

TXdgOpenLauncher& DefaultLauncher() {
  static TXdgOpenLauncher launcher;
  return launcher;
}

// Not owned: nothing here deletes it, so an installed launcher must outlive its use.
TDesktopLauncher* g_launcher = nullptr;

// Only the last extension counts, so "a.txt.SH" gives ".sh".
std::string LowerExtension(const std::filesystem::path& file) {
  std::string extension = file.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Names that desktops run with an interpreter, a compatibility layer or as a desktop entry.
constexpr std::array<std::string_view, 26> kProgramExtensions = {
    ".desktop", ".exe", ".com", ".bat", ".cmd", ".msi", ".scr", ".pif", ".jar", ".appimage", ".run", ".bin", ".sh",
    ".bash",    ".zsh", ".csh", ".ksh", ".py",  ".pl",  ".rb",  ".php", ".cgi", ".asp",      ".js",  ".vbs", ".ps1"};

bool StartsLikeProgram(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(512, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than 512 bytes ends the read early; cutting to the count drops the zero
  // filling. An unreadable file leaves an empty head, which matches nothing.
  head.resize(static_cast<size_t>(in.gcount()));
  // The ELF literal is split because the E would otherwise be read as another hex digit of \x7f.
  return head.starts_with("#!") || head.starts_with("\x7f" "ELF") || head.starts_with("MZ") ||
         head.find("[Desktop Entry]") != std::string::npos;
}

}  // namespace

TDesktopLauncher& DesktopLauncher() { return g_launcher ? *g_launcher : DefaultLauncher(); }

TDesktopLauncher* SetDesktopLauncher(TDesktopLauncher* launcher) {
  TDesktopLauncher* previous = g_launcher;
  g_launcher = launcher;
  return previous;
}

// The given name is judged before the disk is touched, so "setup.exe" answers true even when
// absent. Then the link is resolved, which catches a "notes.txt" that points to "run.sh".
bool IsProgramOrScript(const std::filesystem::path& file) {
  const auto isProgramName = [](const std::filesystem::path& name) {
    return std::ranges::find(kProgramExtensions, LowerExtension(name)) != kProgramExtensions.end();
  };
  if (isProgramName(file)) return true;
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(file, error);
  if (error) return false;
  if (isProgramName(real)) return true;
  const std::filesystem::file_status status = std::filesystem::status(real, error);
  // Folders normally carry execute bits too, so anything but a regular file must leave before the
  // bits are tested.
  if (error || !std::filesystem::is_regular_file(status)) return false;
  using std::filesystem::perms;
  if ((status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) != perms::none) return true;
  return StartsLikeProgram(real);
}

}  // namespace platform
