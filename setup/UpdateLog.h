#pragma once
// "Update.log" in the common data folder: blocks of public files, each under a header line "*"
// with the 16 hexadecimal digits of its installation time, that the word processor copies into
// the user's folder once per installation newer than the user's own stamp.

#include <filesystem>
#include <string>
#include <vector>

// "*" and the 8 bytes of the time (little-endian double) in memory order, high digit first.
std::string UpdateLogHeader(double installTime);
// The 8 bytes of "install_stamp".
std::vector<uint8_t> InstallStampBytes(double installTime);

// The old log's lines tidied for a new block: empty lines and files listed again go, of two
// adjacent headers the earlier (emptied) one goes, and a header left last goes.
std::vector<std::string> TidyUpdateLog(std::vector<std::string> lines, const std::vector<std::string>& publicFiles);

// Appends this installation's block (the public files sorted without regard to case) to the log
// in the folder; false when it could not be written. Nothing is written for no files.
[[nodiscard]] bool WriteUpdateLog(const std::filesystem::path& commonDataFolder, double installTime,
                                  std::vector<std::string> publicFiles);
