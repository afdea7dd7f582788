// qel_convert: starts the converter program beside it with the allocator's huge-page heap
// chosen. The converter, linked with the whole toolkit, takes about as long to start as a
// short conversion; choosing here, in a program that loads next to no library, spares it the
// second start it would otherwise make for the choice.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/HugePageHeap.h"

int main(int, char** argv) {
  ChooseHugePageHeap();
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    std::fprintf(stderr, "qel_convert: cannot find its own file: %s\n", error.message().c_str());
    return 127;
  }
  const std::filesystem::path program = self.parent_path() / "qel_convert_program";
  execv(program.c_str(), argv);
  std::perror(program.c_str());
  return 127;
}
