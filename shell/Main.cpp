// The word processor's entry point.

#include "platform/HugePageHeap.h"
#include "shell/Startup.h"

int main(int argc, char* argv[]) {
  RestartWithHugePageHeap(argv);
  return RunProgram(argc, argv);
}
