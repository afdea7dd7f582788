#pragma once
// The payload appended to the installer's program file: the compressed bytes, then their length
// (64 bits, little-endian) and the eight bytes "CORVPAYL" as the file's last sixteen bytes.

#include <filesystem>
#include <optional>
#include <span>
#include <vector>

// The appended payload of the file; none when the file ends in no trailer. Throws
// platform::EFileError when the file cannot be read.
std::optional<std::vector<uint8_t>> ReadAppendedPayload(const std::filesystem::path& program);
// The trailer for a payload of that many bytes.
std::vector<uint8_t> PayloadTrailer(uint64_t payloadSize);
