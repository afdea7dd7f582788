// The word processor's entry point.

#include <QApplication>
#include <QMainWindow>

#include "commands/Command.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Corvanta Word Zozavadiz"));
  CreateCommandManager();

  QMainWindow mainWindow;
  mainWindow.setWindowTitle(QStringLiteral("Corvanta Word Zozavadiz"));
  mainWindow.resize(1024, 768);
  mainWindow.show();
  return QApplication::exec();
}
