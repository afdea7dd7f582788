// The installer's entry point.

#include <QApplication>
#include <string>
#include <vector>

#include "setup/SetupProgram.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (ParseSetupCommandLine(arguments).silent) {
    // No window may show: the silent run gets no graphical application at all.
    QCoreApplication app(argc, argv);
    return RunSetup(arguments, DefaultSetupSystem());
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvanta Word Zozavadiz - Setup"));
  return RunSetup(arguments, DefaultSetupSystem());
}
