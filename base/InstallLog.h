#pragma once
// "Install.log" in the program folder: one line per file the installer copied ("File Copy: "
// and the path) or folder it made ("Made Dir: " and the path), in the order of installation.
// The installer writes it; the uninstaller reads it.

#include <filesystem>
#include <optional>
#include <vector>

constexpr const char* kInstallLogName = "Install.log";

enum class TInstallLogKind { FileCopy, MadeDir };

struct TInstallLogEntry {
  TInstallLogKind kind;
  std::filesystem::path path;
};

// The entries of a log in UTF-8 (with or without a byte-order mark) or the ANSI code page;
// other lines are skipped. None when the file cannot be read.
std::optional<std::vector<TInstallLogEntry>> ReadInstallLog(const std::filesystem::path& file);
// Appends one entry (UTF-8, a byte-order mark starting a new file); false when it cannot.
[[nodiscard]] bool AppendInstallLog(const std::filesystem::path& file, const TInstallLogEntry& entry);
