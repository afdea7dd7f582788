// The spelling dialog and the string-list editor on a real display, for their end-to-end test.
// Each window, once shown, is photographed and the screen points the user should click are
// written to a ready file; when it closes, what it answered goes to a status file.
//
//   qel_proofing_dialogs FOLDER
//     FOLDER/spelling.png, FOLDER/ready1 (third suggestion, Change), FOLDER/status1
//     FOLDER/stringlist.png, FOLDER/ready2 (the entry field), FOLDER/status2

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWindow>
#include <filesystem>
#include <fstream>

#include "dialogs/SpellcheckForm.h"
#include "dialogs/StringListEditForm.h"
#include "platform/ui/ListBox.h"
#include "proofing/SpellcheckDialogModel.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/StringListEditModel.h"

namespace {

void WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  QTextStream(&file) << text;
}

QString Point(const QWidget* widget, QPoint local) {
  const QPoint global = widget->mapToGlobal(local);
  return QStringLiteral("%1 %2").arg(global.x()).arg(global.y());
}

// Once the modal window is on the screen and painted, photographs it and writes where to click.
void WhenShown(const QString& shot, const QString& ready, std::function<QString(QWidget&)> points) {
  QTimer::singleShot(100, [=] {
    QWidget* form = QApplication::activeModalWidget();
    if (!form || !form->windowHandle() || !form->windowHandle()->isExposed()) return WhenShown(shot, ready, points);
    QTimer::singleShot(500, [=] {
      form->screen()->grabWindow(0).save(shot, "PNG");
      WriteFile(ready, points(*form) + QStringLiteral("\n"));
    });
  });
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const std::filesystem::path dictionaries = std::filesystem::path(argv[1]) / "dictionaries";
  std::filesystem::create_directories(dictionaries);
  std::ofstream(dictionaries / "words.tlx", std::ios::binary) << "the\r\n";
  std::ofstream(dictionaries / "us.csc", std::ios::binary)
      << "[General]\nLanguage=1033\n[Fixed Lexicons]\nCount=1\nLexicon1=words.tlx\n";
  TSpellcheckManager manager(dictionaries, {});
  TSpellchecker* checker = manager.GetSpellchecker(1033, true);
  if (!checker) return 3;
  QTimer::singleShot(30000, &app, [] { QApplication::exit(4); });  // nobody clicked

  TSpellcheckDialogModel spelling(manager, *checker, {"teh", {"the", "ten", "tea"}, false, 1033}, false);
  WhenShown(folder + "/spelling.png", folder + "/ready1", [](QWidget& form) {
    auto* list = form.findChild<platform::ui::TListBox*>(QStringLiteral("SuggestLstBx"));
    auto* change = form.findChild<QPushButton*>(QStringLiteral("ChangeBtn"));
    return Point(list->viewport(), list->visualItemRect(list->item(2)).center()) + " " +
           Point(change, change->rect().center());
  });
  RunSpellcheckForm(spelling);
  WriteFile(folder + "/status1", QStringLiteral("answer=%1 replacement=%2\n")
                                     .arg(static_cast<int>(spelling.Answer()))
                                     .arg(QString::fromStdString(spelling.ReplacementText())));

  TStringListEditModel list({"Dictionary \"My Dictionary 1.tlx\"", "&Words:"}, {u"alpha", u"gamma"});
  WhenShown(folder + "/stringlist.png", folder + "/ready2", [](QWidget& form) {
    auto* entry = form.findChild<QWidget*>(QStringLiteral("EntryEdt"));
    auto* add = form.findChild<QPushButton*>(QStringLiteral("AddBtn"));
    return Point(entry, entry->rect().center()) + " " + Point(add, add->rect().center());
  });
  const bool ok = RunStringListEditForm(list);
  QString entries;
  for (const std::u16string& entry : list.Entries()) entries += QString::fromStdU16String(entry) + ",";
  WriteFile(folder + "/status2", QStringLiteral("ok=%1 entries=%2\n").arg(ok).arg(entries));
  return 0;
}
