// The word processor's entry point.

#include <QApplication>
#include <QMainWindow>

#include "base/Folders.h"
#include "base/OptionRecords.h"
#include "base/StartupManagers.h"
#include "commands/Command.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvanta Word Zozavadiz"));
  // The program's folders, its per-user data file and the desktop measures at its interface scale.
  InitSystemServices();
  CreateCommandManager();

  // The options every open document reads, for the life of the program's windows.
  TOptionRecords options;
  SetOptionRecords(&options);
  CreateDrawingManagers();

  int result = 0;
  {
    QMainWindow mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Corvanta Word Zozavadiz"));
    mainWindow.resize(1024, 768);
    mainWindow.show();
    result = QApplication::exec();
  }
  // Late: only once the main window is gone.
  FreeDrawingManagers();
  SetOptionRecords(nullptr);
  return result;
}
