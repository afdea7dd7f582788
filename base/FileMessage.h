#pragma once
// File failures as the texts the user is shown. Readers and writers report them (as results or
// as EFileMessage) and leave showing them to their callers.

#include <filesystem>
#include <stdexcept>
#include <string>

constexpr const char* kMsgCannotOpenFile = "Cannot open file \"%s\".";
constexpr const char* kMsgErrorReadingFile = "Error reading file \"%s\".";
constexpr const char* kMsgErrorWritingFile = "Error writing file \"%s\".";
constexpr const char* kMsgCannotCreateFile = "Cannot create file \"%s\".";
constexpr const char* kMsgErrorOpeningPicture = "Error opening picture \"%s\".";
constexpr const char* kMsgInvalidDataPlugin = "File \"%s\" is not a valid data plugin.";

// The message with the path (as UTF-8) in place of its one "%s".
std::string FormatFileMessage(const char* message, const std::filesystem::path& path);
// The same with the system's reason for the failure (an errno value; none when 0) on a second line.
std::string FormatFileMessage(const char* message, const std::filesystem::path& path, int osError);

// A failure whose what() is the finished message for the user.
class EFileMessage : public std::runtime_error {
 public:
  EFileMessage(const char* message, const std::filesystem::path& path)
      : std::runtime_error(FormatFileMessage(message, path)) {}
  explicit EFileMessage(const std::string& finishedMessage) : std::runtime_error(finishedMessage) {}
};
