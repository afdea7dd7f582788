// The word processor's entry point.

#include "shell/Startup.h"

int main(int argc, char* argv[]) { return RunProgram(argc, argv); }
