// The Options dialog on each of its pages and the smaller option dialogs on a real display, for
// their screenshots: each is opened modally, photographed once it is painted, and closed.
//
//   qel_options_dialog_shots FOLDER
//     FOLDER/options-<page>.png for the eight pages, FOLDER/font-sizes.png,
//     optional-messages.png, plain-text.png and default-zoom.png; FOLDER/done at the end

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "base/MessageBox.h"
#include "dialogs/OptionsEditorForm.h"
#include "dialogs/SmallOptionForms.h"

namespace {

// Photographs the modal window once it is on the screen and painted, then closes it.
void ShootWhenShown(const QString& shot) {
  QTimer::singleShot(100, [shot] {
    QWidget* form = QApplication::activeModalWidget();
    if (!form || !form->windowHandle() || !form->windowHandle()->isExposed()) return ShootWhenShown(shot);
    QTimer::singleShot(400, [shot, form] {
      form->screen()->grabWindow(0, form->x(), form->y(), form->frameGeometry().width(), form->frameGeometry().height())
          .save(shot, "PNG");
      static_cast<QDialog*>(form)->reject();
    });
  });
}

void Shoot(const QString& folder, const QString& name, QDialog& form) {
  ShootWhenShown(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
  form.exec();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  const QString folder = QString::fromLocal8Bit(argv[1]);
  for (int page = 0; page < kOptionsPageCount; ++page) {
    TOptionsEditorModel model(CopyOptionRecords());
    TOptionsEditorForm form(model, page);
    Shoot(folder, QStringLiteral("options-%1").arg(page), form);
  }
  {
    TFontSizesForm form({});
    Shoot(folder, QStringLiteral("font-sizes"), form);
  }
  {
    std::array<uint8_t, kOptionalMessageCount> answers{};
    answers[0] = 0x80;
    TOptionalMsgForm form(answers);
    Shoot(folder, QStringLiteral("optional-messages"), form);
  }
  {
    TTxtSettingsForm form({6, 2});
    Shoot(folder, QStringLiteral("plain-text"), form);
  }
  {
    TDefZoomForm form(-1);
    Shoot(folder, QStringLiteral("default-zoom"), form);
  }
  QFile done(folder + QStringLiteral("/done"));
  (void)done.open(QIODevice::WriteOnly);
  return 0;
}
