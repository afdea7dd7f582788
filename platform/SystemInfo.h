#pragma once
// Facts about the running program and its user.

#include <filesystem>
#include <string>

namespace platform {

// The login name of the user the program runs as (UTF-8); empty when it cannot be read.
std::string UserName();
// The full path of the running program file.
std::filesystem::path ExecutablePath();

}  // namespace platform
