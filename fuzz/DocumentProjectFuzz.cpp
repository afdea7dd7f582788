// Document projects are files a user may be sent: any bytes must be read from the file and decoded
// into at most the project's lines, or refused, without a read out of bounds; each line's path is
// then moved to the project's medium as the program does when it opens them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzInputFile.h"
#include "shell/DocProjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  TDocProject project;
  std::vector<uint8_t> bytes;
  if (!ReadDocumentProjectFile(project, WriteFuzzInputFile("project.cdpr", data, size), bytes)) return 0;
  std::vector<std::u16string> lines;
  if (!DecodeDocumentProject(bytes, lines)) return 0;
  if (lines.size() > kMaxProjectLines) __builtin_trap();
  for (const std::u16string& line : lines) (void)MoveToProjectDrive(project, std::filesystem::path(line));
  return 0;
}
