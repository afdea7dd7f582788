#pragma once
// What the installer asks of the machine it runs on, as replaceable hooks: tests swap single
// answers (a running copy, free space, removable media, administrator rights) without touching
// the real system.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TSetupSystem {
  // Whether the installer may install for every user (it runs as root).
  std::function<bool()> isAdministrator;
  // Whether a copy of the word processor runs.
  std::function<bool()> isProgramRunning;
  // Bytes free for the user where the folder is (or would be created); none when unknown.
  std::function<std::optional<uint64_t>(const std::filesystem::path&)> freeSpace;
  // Bytes per cluster there; 0 when unknown.
  std::function<uint64_t(const std::filesystem::path&)> clusterSize;
  // Whether the folder lies on removable media.
  std::function<bool(const std::filesystem::path&)> isRemovable;
  // The mount points of the media, sorted.
  std::function<std::vector<std::filesystem::path>()> volumes;
  // Starts the installed program; false when it could not be started.
  std::function<bool(const std::filesystem::path&)> startProgram;
  // Opens a web address in the user's browser; false when nothing was started.
  std::function<bool(const std::string&)> openAddress;
};

// The hooks answered by the real system.
TSetupSystem DefaultSetupSystem();

// The channel name of the word processor's single-instance sockets.
constexpr const char* kProgramInstanceChannel = "13153147-9930-4619-81c5-1a58244c2799";
// True when a copy of the word processor answers on its channel.
bool ProgramInstanceAnswers();
