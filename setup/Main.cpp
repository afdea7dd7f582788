// The installer's entry point.

#include <cstdio>

int main() {
  std::puts("corvanta4en: the installer of Corvanta Word Zozavadiz.");
  std::puts("It cannot install anything yet; build and start the word processor with scripts/run.sh.");
  return 0;
}
