#pragma once
// The stems of Debian's en_US Hunspell dictionary, a large real word list for the lexicon tests.

#include <string>
#include <vector>

namespace testsupport {

// Empty when hunspell-en-us is not installed.
std::vector<std::string> DebianEnglishStems();

}  // namespace testsupport
