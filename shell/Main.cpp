// The word processor's entry point.

#include <QApplication>
#include <QMainWindow>

#include "base/OptionRecords.h"
#include "commands/Command.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvanta Word Zozavadiz"));
  CreateCommandManager();

  // The options every open document reads, for the life of the program's windows.
  TOptionRecords options;
  SetOptionRecords(&options);

  QMainWindow mainWindow;
  mainWindow.setWindowTitle(QStringLiteral("Corvanta Word Zozavadiz"));
  mainWindow.resize(1024, 768);
  mainWindow.show();
  const int result = QApplication::exec();
  SetOptionRecords(nullptr);
  return result;
}
