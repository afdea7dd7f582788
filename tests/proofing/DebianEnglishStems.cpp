/*
 * Reads the stems of the installed dictionary, cutting each line at the "/" before its affix
 * flags; the set sorts them and drops duplicates.
 */
#include "tests/proofing/DebianEnglishStems.h"

#include <fstream>
#include <set>

namespace testsupport {

std::vector<std::string> DebianEnglishStems() {
  std::ifstream dictionary("/usr/share/hunspell/en_US.dic");
  std::string line;
  std::getline(dictionary, line);  // the count
  std::set<std::string> stems;
  while (std::getline(dictionary, line)) {
    // Without a "/" the whole line is the stem.
    const std::string stem = line.substr(0, line.find('/'));
    if (!stem.empty()) stems.insert(stem);
  }
  return {stems.begin(), stems.end()};
}

}  // namespace testsupport
