#pragma once
// Where tests keep pictures for a person to look at after the run (screenshots, failed golden
// images): never the source tree or the current folder.

#include <filesystem>

namespace testsupport {

// $CORVANTA_TEST_ARTIFACTS when set, else "corvanta-test-artifacts" in the system's temporary
// folder (not the test process's private one, which goes when the process ends). Made when missing.
std::filesystem::path ArtifactDir();

}  // namespace testsupport
