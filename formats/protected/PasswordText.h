#pragma once
// Passwords of protected documents are 8-bit texts of the ANSI code page, at most 64 characters
// and case-sensitive; what the user types arrives as UTF-8 and is turned into those bytes here,
// so that a password opens the same files whatever the interface's encoding.

#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t kMaxPasswordLength = 64;

// The first character of the typed text that the ANSI code page cannot hold (as UTF-8); empty
// when every character can be held.
std::string FirstNon8BitCharacter(std::string_view typed);
// The typed text as the cipher's bytes, cut to kMaxPasswordLength characters.
std::string PasswordBytes(std::string_view typed);
// The typed length in characters.
size_t PasswordLength(std::string_view typed);
