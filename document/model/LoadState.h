#pragma once
// Program-wide state around document loads: what callers set before a load (the open mode),
// whether loads show progress, and the files opened read-only because writing was refused.

#include <cstdint>
#include <filesystem>
#include <vector>

// Bits of OpenModeFlags.
constexpr uint16_t kOpenAtStartup = 0x01;
constexpr uint16_t kOpenByDispatcher = 0x02;
constexpr uint16_t kOpenPreviousSession = 0x04;  // the status-bar message is left alone
constexpr uint16_t kOpenReadOnly = 0x08;
constexpr uint16_t kOpenTemplate = 0x20;
constexpr uint16_t kOpenCopyLockedFiles = 0x40;  // inserting a file: copy a held file without asking
constexpr uint16_t kOpenForPaste = 0x80;         // the load serves a paste or an insertion

// Transient flags that callers set around a load.
extern uint16_t OpenModeFlags;
// Loading shows a progress bar; set at start.
extern bool ProgressOnLoad;
// Set while a batch conversion runs: no progress bars and no status messages.
extern bool BatchConversionRunning;

// Files opened read-only because write access was denied, each once.
std::vector<std::filesystem::path>& AccessDeniedFiles();
